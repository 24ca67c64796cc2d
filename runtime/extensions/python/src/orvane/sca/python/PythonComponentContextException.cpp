// PythonComponentContextException: thrown for a Python component whose module cannot be loaded.
#include "orvane/sca/python/PythonComponentContextException.h"

namespace orvane {
namespace sca {
namespace python {

PythonComponentContextException::PythonComponentContextException(const char* message)
    : PythonServiceRuntimeException("PythonComponentContextException", Error, message) {}

PythonComponentContextException::PythonComponentContextException(
    const PythonComponentContextException& other) = default;

PythonComponentContextException&
PythonComponentContextException::operator=(const PythonComponentContextException& other) = default;

PythonComponentContextException::~PythonComponentContextException() = default;

} // namespace python
} // namespace sca
} // namespace orvane
