// CPPImplementation: the component type of a component implemented by a C++ class.
#include "orvane/sca/cpp/CPPImplementation.h"

#include "orvane/sca/cpp/CPPReferenceBinding.h"
#include "orvane/sca/cpp/CPPServiceBinding.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace cpp {

// Holds the description of a C++ class that implements a component, and connects the component's
// services and references to it through C++ bindings. It also hands out the shared slot in which a
// composite-scoped component keeps its single instance, and splits header paths for the code that
// builds these objects. A scope text other than "composite", including an empty one, means
// stateless.
CPPImplementation::CPPImplementation(model::Composite* composite, const std::string& name,
                                     const std::string& library, const std::string& header,
                                     const std::string& headerStem, const std::string& headerPath,
                                     const std::string& className, const std::string& scope)
    : ComponentType(composite, name), library(library), header(header), headerStem(headerStem),
      headerPath(headerPath), className(className),
      scope(scope == "composite" ? COMPOSITE_SCOPE : STATELESS_SCOPE) {}

CPPImplementation::~CPPImplementation() = default;

void CPPImplementation::initializeComponent(model::Component* component) {
    TraceScope trace("CPPImplementation::initializeComponent");
    // Runs outside the try block, so the clean-up below applies only to failures while bindings
    // are created.
    ComponentType::initializeComponent(component);
    try {
        for (const auto& entry : component->getServices()) {
            entry.second->setBinding(new CPPServiceBinding(entry.second));
        }
        for (const auto& entry : component->getReferences()) {
            entry.second->setBinding(new CPPReferenceBinding(entry.second));
        }
    } catch (...) {
        // The component's construction fails with this exception, which leaves nobody to own
        // the services and references it was given.
        for (const auto& entry : component->getServices()) {
            // The binding goes first, since it is reached through the service deleted next.
            // Deleting a null binding does nothing.
            delete entry.second->getBinding();
            delete entry.second;
        }
        for (const auto& entry : component->getReferences()) {
            delete entry.second->getBinding();
            delete entry.second;
        }
        // Passes on the original exception with its type unchanged.
        throw;
    }
}

std::shared_ptr<CompositeScopeInstance>
CPPImplementation::getCompositeScopeInstance(model::Component* component) {
    // A component seen for the first time gets an empty entry here. The reference lets the
    // assignment below update the map itself.
    std::weak_ptr<CompositeScopeInstance>& slot = compositeInstances[component];
    // The map holds only weak pointers, so the slot lives as long as its callers keep it. After
    // the last one lets go, lock gives null and the next request makes a new slot.
    std::shared_ptr<CompositeScopeInstance> shared = slot.lock();
    if (!shared) {
        shared = std::make_shared<CompositeScopeInstance>();
        slot = shared;
    }
    return shared;
}

// For example, "inc/calc/Calculator.h" is cut at its last slash, position 8, into "inc/calc/" and
// "Calculator.h", and the stem becomes "Calculator".
void CPPImplementation::splitHeader(const std::string& header, std::string& headerPath,
                                    std::string& headerStem) {
    const std::string::size_type slash = header.rfind('/');
    std::string fileName = header;
    headerPath.clear();
    if (slash != std::string::npos) {
        headerPath = header.substr(0, slash);
        fileName = header.substr(slash + 1);
    }
    if (!headerPath.empty()) {
        headerPath += "/";
    }
    // Only ".h" is searched for, so "Calc.hpp" also gives "Calc", while "Calc.cpp" gives an empty
    // stem.
    const std::string::size_type extension = fileName.rfind(".h");
    headerStem = extension == std::string::npos ? std::string() : fileName.substr(0, extension);
}

} // namespace cpp
} // namespace sca
} // namespace orvane
