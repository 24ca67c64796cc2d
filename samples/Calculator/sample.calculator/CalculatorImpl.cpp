// CalculatorImpl: the implementation of CalculatorComponent.
#include "CalculatorImpl.h"

#include "Divide.h"

#include "osoa/sca/sca.h"

double CalculatorImpl::add(double a, double b) {
    return a + b;
}

double CalculatorImpl::sub(double a, double b) {
    return a - b;
}

double CalculatorImpl::mul(double a, double b) {
    return a * b;
}

double CalculatorImpl::div(double a, double b) {
    osoa::sca::ComponentContext context = osoa::sca::ComponentContext::getCurrent();
    // The reference is looked up by name on each call, and the unchecked cast relies on its target
    // having the Divide interface; a zero divisor is left to divide.
    auto* divide = static_cast<Divide*>(context.getService("divideService"));
    return divide->divide(a, b);
}
