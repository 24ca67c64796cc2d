// PythonServiceBinding: the binding of a Python component's service, which holds its wrapper.
#ifndef ORVANE_SCA_PYTHON_PYTHONSERVICEBINDING_H
#define ORVANE_SCA_PYTHON_PYTHONSERVICEBINDING_H

#include "orvane/sca/model/ServiceBinding.h"

namespace orvane {
namespace sca {
namespace python {

class PythonServiceWrapper;

class PythonServiceBinding : public model::ServiceBinding {
public:
    // Creates the wrapper at once, which starts the interpreter and imports the component's
    // module; its exceptions pass through.
    explicit PythonServiceBinding(model::Service* service);
    PythonServiceBinding(const PythonServiceBinding&) = delete;
    PythonServiceBinding& operator=(const PythonServiceBinding&) = delete;
    // Deletes the wrapper.
    ~PythonServiceBinding() override;

    // The type key ...#PythonImplementationBinding.
    std::string getType() const override;
    // The wrapper, owned by the binding.
    ServiceWrapper* getServiceWrapper() override;

private:
    PythonServiceWrapper* wrapper;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
