// WSDLTypes: the WSDL 1.1 vocabulary and its binding extensions as data-object types.
#ifndef ORVANE_SCA_MODEL_WSDLTYPES_H
#define ORVANE_SCA_MODEL_WSDLTYPES_H

#include "commonj/sdo/RefCountingPointer.h"

namespace orvane {
namespace sca {
namespace model {

// The namespaces the types are defined in.
extern const char* const wsdlNamespace;
extern const char* const wsdlSoap11Namespace;
extern const char* const wsdlSoap12Namespace;
extern const char* const wsdlHttpNamespace;
extern const char* const wsdlMimeNamespace;

// Defines the types in the helper's data factory, so that WSDL documents read through it
// become data objects that WSDLDefinition can walk. Exceptions of the data-object library
// propagate.
void defineWSDLTypes(commonj::sdo::XSDHelperPtr xsdHelper);

} // namespace model
} // namespace sca
} // namespace orvane

#endif
