// PythonComponentInvocationException: thrown when an operation of a Python component cannot be
// called or fails.
#ifndef ORVANE_SCA_PYTHON_PYTHONCOMPONENTINVOCATIONEXCEPTION_H
#define ORVANE_SCA_PYTHON_PYTHONCOMPONENTINVOCATIONEXCEPTION_H

#include "orvane/sca/python/PythonServiceRuntimeException.h"

namespace orvane {
namespace sca {
namespace python {

// Class name "ComponentInvocationException", severity Error.
class PythonComponentInvocationException : public PythonServiceRuntimeException {
public:
    explicit PythonComponentInvocationException(const char* message);
    PythonComponentInvocationException(const PythonComponentInvocationException& other);
    PythonComponentInvocationException& operator=(const PythonComponentInvocationException& other);
    ~PythonComponentInvocationException() override;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
