// ConversionImpl: the implementation of ConversionComponent, which leaves the arithmetic to a
// remote SOAP service.
#include "ConversionImpl.h"

#include "RemoteCalculator.h"

#include "osoa/sca/sca.h"

namespace {

double multiplyThrough(const char* reference, double amount, double rate) {
    osoa::sca::ComponentContext context = osoa::sca::ComponentContext::getCurrent();
    auto* calculator = static_cast<RemoteCalculator*>(context.getService(reference));
    return calculator->mul(amount, rate);
}

} // namespace

double ConversionImpl::convert(double amount, double rate) {
    return multiplyThrough("calculator", amount, rate);
}

double ConversionImpl::convertWithoutWsdl(double amount, double rate) {
    return multiplyThrough("plainCalculator", amount, rate);
}
