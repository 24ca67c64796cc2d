// ForwarderImpl: a C++ component that hands add to the adder wired to its reference.
#include "ForwarderImpl.h"

#include "osoa/sca/sca.h"

double ForwarderImpl::add(double a, double b) {
    // The reference's proxy is looked up once; it lives as long as the wire.
    if (adder == nullptr) {
        adder = static_cast<Adder*>(osoa::sca::ComponentContext::getCurrent().getService("adder"));
    }
    return adder->add(a, b);
}
