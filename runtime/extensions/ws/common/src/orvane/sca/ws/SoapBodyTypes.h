// The SOAP Body as data-object types, so that a response Body converts into a data object.
#ifndef ORVANE_SCA_WS_SOAPBODYTYPES_H
#define ORVANE_SCA_WS_SOAPBODYTYPES_H

#include "commonj/sdo/RefCountingPointer.h"

namespace orvane {
namespace sca {
namespace ws {

// Unless the factory has the SOAP 1.2 "Body" type already, defines for the SOAP 1.2 and the
// SOAP 1.1 envelope namespaces "RootType" with the containment property "Body" of an open
// type "Body". Called while the model is loaded (types are defined on one thread).
void defineSoapBodyTypes(const commonj::sdo::DataFactoryPtr& factory);

} // namespace ws
} // namespace sca
} // namespace orvane

#endif
