// PythonImplementation: the component type of a component implemented by a Python module.
#include "orvane/sca/python/PythonImplementation.h"

#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/python/PythonReferenceBinding.h"
#include "orvane/sca/python/PythonServiceBinding.h"
#include "orvane/sca/util/TraceScope.h"

namespace orvane {
namespace sca {
namespace python {

PythonImplementation::PythonImplementation(model::Composite* composite, const std::string& module,
                                           const std::string& path, const std::string& className,
                                           const std::string& scope)
    : ComponentType(composite, path + "/" + module), module(module), path(path),
      className(className), scope(scope == "composite" ? COMPOSITE_SCOPE : STATELESS_SCOPE) {}

PythonImplementation::~PythonImplementation() = default;

void PythonImplementation::initializeComponent(model::Component* component) {
    TraceScope trace("PythonImplementation::initializeComponent");
    ComponentType::initializeComponent(component);
    try {
        for (const auto& entry : component->getServices()) {
            entry.second->setBinding(new PythonServiceBinding(entry.second));
        }
        for (const auto& entry : component->getReferences()) {
            entry.second->setBinding(new PythonReferenceBinding(entry.second));
        }
    } catch (...) {
        // The component's construction fails with this exception, which leaves nobody to own
        // the services and references it was given.
        for (const auto& entry : component->getServices()) {
            delete entry.second->getBinding();
            delete entry.second;
        }
        for (const auto& entry : component->getReferences()) {
            delete entry.second->getBinding();
            delete entry.second;
        }
        throw;
    }
}

} // namespace python
} // namespace sca
} // namespace orvane
