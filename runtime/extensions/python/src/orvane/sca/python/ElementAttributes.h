// ElementAttributes: reading the attributes of an implementation.python or interface.python
// element.
#ifndef ORVANE_SCA_PYTHON_ELEMENTATTRIBUTES_H
#define ORVANE_SCA_PYTHON_ELEMENTATTRIBUTES_H

#include "commonj/sdo/RefCountingPointer.h"

#include <string>

namespace orvane {
namespace sca {
namespace python {

// True when the element's data-object type has exactly this name.
bool hasTypeName(const commonj::sdo::DataObjectPtr& element, const char* typeName);
// The attribute's text; empty when it is not set.
std::string stringAttribute(const commonj::sdo::DataObjectPtr& element, const char* name);
// The attribute's value; false when it is not set.
bool booleanAttribute(const commonj::sdo::DataObjectPtr& element, const char* name);

} // namespace python
} // namespace sca
} // namespace orvane

#endif
