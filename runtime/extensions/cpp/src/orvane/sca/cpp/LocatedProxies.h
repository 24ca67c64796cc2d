// LocatedProxies: keeps the proxies that locateService hands out until their runtime is released.
#ifndef ORVANE_SCA_CPP_LOCATEDPROXIES_H
#define ORVANE_SCA_CPP_LOCATEDPROXIES_H

#include <memory>

namespace orvane {
namespace sca {

class SCARuntime;

namespace cpp {

class CPPServiceProxy;

class LocatedProxies {
public:
    // Keeps the proxy until the runtime is released and returns its generated proxy object.
    // Safe to call from several threads.
    static void* keep(SCARuntime* runtime, std::unique_ptr<CPPServiceProxy> proxy);
};

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
