// CPPInterfaceExtension: turns an interface.cpp element into a CPPInterface.
#include "orvane/sca/cpp/CPPInterfaceExtension.h"

#include "orvane/sca/cpp/CPPInterface.h"
#include "orvane/sca/cpp/CPPTypeKeys.h"
#include "orvane/sca/cpp/ElementAttributes.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace cpp {

// Recognises a CPPInterface element and builds the model object for it. The extension holds no
// state of its own: getInterface checks the element, reads its attributes and passes them to the
// CPPInterface constructor, which derives the header stem. The type key reported here is the same
// string that the finished CPPInterface returns as its interface type.
CPPInterfaceExtension::CPPInterfaceExtension() = default;

CPPInterfaceExtension::~CPPInterfaceExtension() = default;

const std::string& CPPInterfaceExtension::getExtensionName() {
    return cppExtensionName();
}

const std::string& CPPInterfaceExtension::getExtensionType() {
    return cppInterfaceKey();
}

model::Interface*
CPPInterfaceExtension::getInterface(model::Composite*,
                                    commonj::sdo::DataObjectPtr interfaceElement) {
    TraceScope trace("CPPInterfaceExtension::getInterface");
    // The null test must come first, because hasTypeName is then reached only with a real element.
    if (!interfaceElement || !hasTypeName(interfaceElement, "CPPInterface")) {
        return nullptr;
    }
    const std::string header = stringAttribute(interfaceElement, "header");
    const std::string className = stringAttribute(interfaceElement, "class");
    const bool remotable = booleanAttribute(interfaceElement, "remotable");
    return new CPPInterface(header, className, remotable);
}

} // namespace cpp
} // namespace sca
} // namespace orvane
