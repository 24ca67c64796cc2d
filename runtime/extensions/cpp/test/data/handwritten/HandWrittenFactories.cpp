// HandWrittenFactories: a component library whose factories fail: one returns null, another is
// missing, and a proxy factory without a destructor.
#include "orvane/sca/cpp/CPPServiceWrapper.h"

#include <atomic>

namespace {
// A proxy object with nothing behind it; counts the proxies alive.
std::atomic<int> liveProxies{0};
struct BareProxy {
    BareProxy() { ++liveProxies; }
    ~BareProxy() { --liveProxies; }
};
} // namespace

extern "C" {

orvane::sca::cpp::CPPServiceWrapper*
Hand_nullService_Wrapper_Factory(orvane::sca::model::Service*) {
    return nullptr;
}

void* Hand_nullService_Proxy_Factory(orvane::sca::ServiceWrapper*) {
    return nullptr;
}

// Without a destructor export: the object is the library's own.
void* Hand_bareService_Proxy_Factory(orvane::sca::ServiceWrapper*) {
    static int bareProxy;
    return &bareProxy;
}

void* Hand_countedService_Proxy_Factory(orvane::sca::ServiceWrapper*) {
    return new BareProxy();
}

void Hand_countedService_Proxy_Destructor(void* proxy) {
    delete static_cast<BareProxy*>(proxy);
}

int Hand_liveProxies() {
    return liveProxies;
}

} // extern "C"
