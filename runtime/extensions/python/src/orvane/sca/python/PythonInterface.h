// PythonInterface: a service or reference interface of a Python component.
#ifndef ORVANE_SCA_PYTHON_PYTHONINTERFACE_H
#define ORVANE_SCA_PYTHON_PYTHONINTERFACE_H

#include "orvane/sca/model/Interface.h"

#include <string>

namespace orvane {
namespace sca {
namespace python {

// Python interfaces name no operations: whatever the module or class defines is callable.
class PythonInterface : public model::Interface {
public:
    // The SCA namespace + "#PythonInterface": the type of every PythonInterface and the key of
    // PythonInterfaceExtension.
    static const std::string typeQName;

    PythonInterface(bool remotable, bool conversational);
    ~PythonInterface() override;

    // typeQName.
    const std::string& getInterfaceType() const override;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
