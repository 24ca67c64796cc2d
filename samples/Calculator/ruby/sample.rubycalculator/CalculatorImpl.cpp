// CalculatorImpl: the C++ CalculatorComponent, which passes each operation to the Ruby
// component wired to its reference arithmetic.
#include "CalculatorImpl.h"

#include "Arithmetic.h"

#include "osoa/sca/sca.h"

namespace {

Arithmetic* arithmetic() {
    osoa::sca::ComponentContext context = osoa::sca::ComponentContext::getCurrent();
    return static_cast<Arithmetic*>(context.getService("arithmetic"));
}

} // namespace

double CalculatorImpl::add(double a, double b) {
    return arithmetic()->add(a, b);
}

double CalculatorImpl::sub(double a, double b) {
    return arithmetic()->sub(a, b);
}

double CalculatorImpl::mul(double a, double b) {
    return arithmetic()->mul(a, b);
}

double CalculatorImpl::div(double a, double b) {
    return arithmetic()->div(a, b);
}
