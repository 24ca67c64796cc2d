// PythonServiceNotFoundException: thrown for a Python component that has no implementation to run.
#include "orvane/sca/python/PythonServiceNotFoundException.h"

namespace orvane {
namespace sca {
namespace python {

PythonServiceNotFoundException::PythonServiceNotFoundException(const char* message)
    : PythonServiceRuntimeException("PythonServiceNotFoundException", Error, message) {}

PythonServiceNotFoundException::PythonServiceNotFoundException(
    const PythonServiceNotFoundException& other) = default;

PythonServiceNotFoundException&
PythonServiceNotFoundException::operator=(const PythonServiceNotFoundException& other) = default;

PythonServiceNotFoundException::~PythonServiceNotFoundException() = default;

} // namespace python
} // namespace sca
} // namespace orvane
