// PythonComponentContextException: thrown for a Python component whose module cannot be loaded.
#ifndef ORVANE_SCA_PYTHON_PYTHONCOMPONENTCONTEXTEXCEPTION_H
#define ORVANE_SCA_PYTHON_PYTHONCOMPONENTCONTEXTEXCEPTION_H

#include "orvane/sca/python/PythonServiceRuntimeException.h"

namespace orvane {
namespace sca {
namespace python {

// Class name "PythonComponentContextException", severity Error.
class PythonComponentContextException : public PythonServiceRuntimeException {
public:
    explicit PythonComponentContextException(const char* message);
    PythonComponentContextException(const PythonComponentContextException& other);
    PythonComponentContextException& operator=(const PythonComponentContextException& other);
    ~PythonComponentContextException() override;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
