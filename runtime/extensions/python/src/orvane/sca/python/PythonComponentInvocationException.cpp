// PythonComponentInvocationException: thrown when an operation of a Python component cannot be
// called or fails.
#include "orvane/sca/python/PythonComponentInvocationException.h"

namespace orvane {
namespace sca {
namespace python {

PythonComponentInvocationException::PythonComponentInvocationException(const char* message)
    : PythonServiceRuntimeException("ComponentInvocationException", Error, message) {}

PythonComponentInvocationException::PythonComponentInvocationException(
    const PythonComponentInvocationException& other) = default;

PythonComponentInvocationException& PythonComponentInvocationException::operator=(
    const PythonComponentInvocationException& other) = default;

PythonComponentInvocationException::~PythonComponentInvocationException() = default;

} // namespace python
} // namespace sca
} // namespace orvane
