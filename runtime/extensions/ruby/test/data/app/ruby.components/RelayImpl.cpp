// RelayImpl: passes add on to the Ruby component wired to its reference rubyAdder.
#include "RelayImpl.h"

#include "RubyAdder.h"

#include "osoa/sca/sca.h"

double RelayImpl::relay(double a, double b) {
    osoa::sca::ComponentContext context = osoa::sca::ComponentContext::getCurrent();
    return static_cast<RubyAdder*>(context.getService("rubyAdder"))->add(a, b);
}
