// PythonImplementationExtension: turns an implementation.python element into a
// PythonImplementation.
#ifndef ORVANE_SCA_PYTHON_PYTHONIMPLEMENTATIONEXTENSION_H
#define ORVANE_SCA_PYTHON_PYTHONIMPLEMENTATIONEXTENSION_H

#include "orvane/sca/extension/ImplementationExtension.h"

namespace orvane {
namespace sca {
namespace python {

class PythonImplementationExtension : public ImplementationExtension {
public:
    PythonImplementationExtension();
    ~PythonImplementationExtension() override;

    // "python".
    const std::string& getExtensionName() override;
    // ...#PythonImplementation.
    const std::string& getExtensionType() override;
    // A new PythonImplementation from the element's "module", "path", "class" and "scope"
    // attributes (an absent one reads as empty); null when the element's type is not
    // PythonImplementation. The model owns the result.
    model::ComponentType* getImplementation(model::Composite* composite,
                                            commonj::sdo::DataObjectPtr implementation) override;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
