// CallerImpl: the implementation of Caller.
#include "CallerImpl.h"

#include "Adder.h"

#include "osoa/sca/sca.h"

namespace {

Adder* adder() {
    return static_cast<Adder*>(osoa::sca::ComponentContext::getCurrent().getService("adder"));
}

} // namespace

double CallerImpl::addThroughPython(double a, double b) {
    return adder()->add(a, b);
}

std::string CallerImpl::shoutThroughPython(const std::string& text) {
    return adder()->shout(text);
}

long CallerImpl::failThroughPython(const char* message) {
    return adder()->fail(message);
}
