// PythonImplementation: the component type of a component implemented by a Python module.
#ifndef ORVANE_SCA_PYTHON_PYTHONIMPLEMENTATION_H
#define ORVANE_SCA_PYTHON_PYTHONIMPLEMENTATION_H

#include "orvane/sca/model/ComponentType.h"

#include <string>

namespace orvane {
namespace sca {
namespace python {

class PythonImplementation : public model::ComponentType {
public:
    enum Scope { COMPOSITE_SCOPE = 0, STATELESS_SCOPE = 1 };

    // The component type is named path + "/" + module; scope is COMPOSITE_SCOPE exactly for
    // "composite".
    PythonImplementation(model::Composite* composite, const std::string& module,
                         const std::string& path, const std::string& className,
                         const std::string& scope);
    ~PythonImplementation() override;

    // Gives every service a PythonServiceBinding (which imports the module and creates the
    // wrapper) and every reference a PythonReferenceBinding, each in name order. The
    // wrapper's exceptions pass through.
    void initializeComponent(model::Component* component) override;

    const std::string& getModule() const { return module; }
    const std::string& getPath() const { return path; }
    const std::string& getClassName() const { return className; }
    Scope getScope() const { return scope; }

private:
    std::string module;
    std::string path;
    std::string className;
    Scope scope;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
