// ServiceProxy: the client side of a call, the base of every language's calling surface.
#ifndef ORVANE_SCA_CORE_SERVICEPROXY_H
#define ORVANE_SCA_CORE_SERVICEPROXY_H

namespace orvane {
namespace sca {

namespace model {
class Reference;
}

// Subclasses fill an Operation and hand it to the target's ServiceWrapper.
class ServiceProxy {
public:
    // The reference is not owned.
    explicit ServiceProxy(model::Reference* reference);
    ServiceProxy(const ServiceProxy& other);
    ServiceProxy& operator=(const ServiceProxy& other);
    virtual ~ServiceProxy();

    model::Reference* getReference() const { return reference; }

private:
    model::Reference* reference;
};

} // namespace sca
} // namespace orvane

#endif
