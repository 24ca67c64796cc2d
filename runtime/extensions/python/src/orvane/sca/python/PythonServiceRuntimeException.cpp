// PythonServiceRuntimeException: the root of the Python extension's exceptions.
#include "orvane/sca/python/PythonServiceRuntimeException.h"

namespace orvane {
namespace sca {
namespace python {

PythonServiceRuntimeException::PythonServiceRuntimeException(const char* name,
                                                             severity_level severity,
                                                             const char* message)
    : OrvaneRuntimeException(name, severity, message) {}

PythonServiceRuntimeException::PythonServiceRuntimeException(
    const PythonServiceRuntimeException& other) = default;

PythonServiceRuntimeException&
PythonServiceRuntimeException::operator=(const PythonServiceRuntimeException& other) = default;

PythonServiceRuntimeException::~PythonServiceRuntimeException() = default;

} // namespace python
} // namespace sca
} // namespace orvane
