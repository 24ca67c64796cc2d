// DivideImpl: the implementation of DivideComponent.
#include "DivideImpl.h"

#include "osoa/sca/sca.h"

#include <cmath>

double DivideImpl::divide(double dividend, double divisor) {
    // Tested before dividing, since IEEE floating-point division by zero would yield an infinity
    // or NaN and no exception; -0.0 matches too.
    if (divisor == 0) {
        throw osoa::sca::ServiceRuntimeException("ServiceRuntimeException",
                                                 osoa::sca::ServiceRuntimeException::Error,
                                                 "Division by zero");
    }
    const double quotient = dividend / divisor;
    commonj::sdo::DataObjectPtr properties =
        osoa::sca::ComponentContext::getCurrent().getProperties();
    // std::round takes halves away from zero: 7 / 2 = 3.5 becomes 4, and -3.5 becomes -4.
    return properties->getBoolean("round") ? std::round(quotient) : quotient;
}
