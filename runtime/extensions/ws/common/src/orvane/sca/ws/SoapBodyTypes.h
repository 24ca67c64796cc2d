// The SOAP Body as data-object types, so that a response Body converts into a data object.
#ifndef ORVANE_SCA_WS_SOAPBODYTYPES_H
#define ORVANE_SCA_WS_SOAPBODYTYPES_H

#include "commonj/sdo/RefCountingPointer.h"

namespace orvane {
namespace sca {
namespace ws {

// For each of the SOAP 1.2 and the SOAP 1.1 envelope namespaces whose "Body" type the factory
// does not have yet, defines "RootType" with the containment property "Body" of an open,
// sequenced type "Body": the type the SOAP envelope schemas give it (xs:any, repeated), so
// that such a schema among the application's own, read before or after, defines the same.
// Called while the model is loaded (types are defined on one thread).
void defineSoapBodyTypes(const commonj::sdo::DataFactoryPtr& factory);

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
