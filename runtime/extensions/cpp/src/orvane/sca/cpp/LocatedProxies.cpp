// LocatedProxies: keeps the proxies that locateService hands out until their runtime is released.
#include "orvane/sca/cpp/LocatedProxies.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/cpp/CPPServiceProxy.h"

#include <map>
#include <mutex>
#include <vector>

namespace orvane {
namespace sca {
namespace cpp {

namespace {

// Files each proxy under its runtime; the first one filed adds a release handler that drops the
// runtime's whole list, and one mutex guards the map.
struct Registry {
    std::mutex mutex;
    std::map<SCARuntime*, std::vector<std::unique_ptr<CPPServiceProxy>>> proxies;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

void releaseProxiesOf(SCARuntime* runtime) {
    // Declared outside the locked block so that the proxies are destroyed after the mutex is
    // unlocked.
    std::vector<std::unique_ptr<CPPServiceProxy>> released;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto found = registry().proxies.find(runtime);
        if (found == registry().proxies.end()) {
            return;
        }
        released = std::move(found->second);
        registry().proxies.erase(found);
    }
}

} // namespace

void* LocatedProxies::keep(SCARuntime* runtime, std::unique_ptr<CPPServiceProxy> proxy) {
    void* generated = proxy->getProxy();
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto& kept = registry().proxies[runtime];
    if (kept.empty()) {
        // Under the lock, so that threads locating their first services at once register one
        // handler.
        runtime->addReleaseHandler([runtime] { releaseProxiesOf(runtime); });
    }
    kept.push_back(std::move(proxy));
    return generated;
}

} // namespace cpp
} // namespace sca
} // namespace orvane
