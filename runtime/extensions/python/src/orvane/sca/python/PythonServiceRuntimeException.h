// PythonServiceRuntimeException: the root of the Python extension's exceptions.
#ifndef ORVANE_SCA_PYTHON_PYTHONSERVICERUNTIMEEXCEPTION_H
#define ORVANE_SCA_PYTHON_PYTHONSERVICERUNTIMEEXCEPTION_H

#include "orvane/sca/core/OrvaneRuntimeException.h"

namespace orvane {
namespace sca {
namespace python {

// Thrown by value and caught by reference, like the rest of the runtime family.
class PythonServiceRuntimeException : public OrvaneRuntimeException {
public:
    explicit PythonServiceRuntimeException(const char* name = "PythonServiceRuntimeException",
                                           severity_level severity = Severe,
                                           const char* message = "");
    PythonServiceRuntimeException(const PythonServiceRuntimeException& other);
    PythonServiceRuntimeException& operator=(const PythonServiceRuntimeException& other);
    ~PythonServiceRuntimeException() override;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
