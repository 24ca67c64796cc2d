// CPPImplementationExtension: turns an implementation.cpp element into a CPPImplementation.
#include "orvane/sca/cpp/CPPImplementationExtension.h"

#include "orvane/sca/cpp/CPPImplementation.h"
#include "orvane/sca/cpp/CPPTypeKeys.h"
#include "orvane/sca/cpp/ElementAttributes.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace cpp {

// Builds a CPPImplementation from the attributes of a matching element. The name and type key it
// reports come from shared functions, and the extension keeps no state between calls.
CPPImplementationExtension::CPPImplementationExtension() = default;

CPPImplementationExtension::~CPPImplementationExtension() = default;

const std::string& CPPImplementationExtension::getExtensionName() {
    return cppExtensionName();
}

const std::string& CPPImplementationExtension::getExtensionType() {
    return cppImplementationKey();
}

model::ComponentType*
CPPImplementationExtension::getImplementation(model::Composite* composite,
                                              commonj::sdo::DataObjectPtr implementation) {
    TraceScope trace("CPPImplementationExtension::getImplementation");
    // The null test comes first, so the type check gets a real element. A null or foreign element
    // is answered with null, not with an exception.
    if (!implementation || !hasTypeName(implementation, "CPPImplementation")) {
        return nullptr;
    }
    const std::string library = stringAttribute(implementation, "library");
    const std::string header = stringAttribute(implementation, "header");
    const std::string className = stringAttribute(implementation, "class");
    const std::string scope = stringAttribute(implementation, "scope");
    std::string headerPath;
    std::string headerStem;
    // Has to run before the constructor call, which takes both parts. For "inc/Calc.h" they are
    // "inc/" and "Calc", so the component type is named "inc/Calc".
    CPPImplementation::splitHeader(header, headerPath, headerStem);
    return new CPPImplementation(composite, headerPath + headerStem, library, header, headerStem,
                                 headerPath, className, scope);
}

} // namespace cpp
} // namespace sca
} // namespace orvane
