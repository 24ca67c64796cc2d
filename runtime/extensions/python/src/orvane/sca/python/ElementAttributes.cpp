// ElementAttributes: reading the attributes of an implementation.python or interface.python
// element.
#include "orvane/sca/python/ElementAttributes.h"

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/Type.h"

#include <cstring>

namespace orvane {
namespace sca {
namespace python {

bool hasTypeName(const commonj::sdo::DataObjectPtr& element, const char* typeName) {
    const char* name = element->getType().getName();
    return name != nullptr && std::strcmp(name, typeName) == 0;
}

std::string stringAttribute(const commonj::sdo::DataObjectPtr& element, const char* name) {
    if (!element->isSet(name)) {
        return std::string();
    }
    const char* text = element->getCString(name);
    return text != nullptr ? std::string(text) : std::string();
}

bool booleanAttribute(const commonj::sdo::DataObjectPtr& element, const char* name) {
    return element->isSet(name) && element->getBoolean(name);
}

} // namespace python
} // namespace sca
} // namespace orvane
