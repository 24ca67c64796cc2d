// The SOAP Body as data-object types, so that a response Body converts into a data object.
#include "orvane/sca/ws/SoapBodyTypes.h"

#include "commonj/sdo/DataFactory.h"

namespace orvane {
namespace sca {
namespace ws {

namespace {

constexpr const char* soap12EnvelopeNamespace = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* soap11EnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

void defineFor(const commonj::sdo::DataFactoryPtr& factory, const char* soapNamespace) {
    if (factory->findType(soapNamespace, "Body") != nullptr) {
        return;
    }
    factory->addType(soapNamespace, "RootType", false, false, false, false);
    factory->addType(soapNamespace, "Body", true, true, false, false);
    factory->addPropertyToType(soapNamespace, "RootType", "Body", soapNamespace, "Body", false,
                               false, true);
}

} // namespace

void defineSoapBodyTypes(const commonj::sdo::DataFactoryPtr& factory) {
    defineFor(factory, soap12EnvelopeNamespace);
    defineFor(factory, soap11EnvelopeNamespace);
}

} // namespace ws
} // namespace sca
} // namespace orvane
