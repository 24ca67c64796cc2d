// PythonInterface: a service or reference interface of a Python component.
#include "orvane/sca/python/PythonInterface.h"

#include "orvane/sca/model/ScaNamespace.h"

namespace orvane {
namespace sca {
namespace python {

const std::string PythonInterface::typeQName =
    std::string(model::scaNamespace) + "#PythonInterface";

PythonInterface::PythonInterface(bool remotable, bool conversational)
    : Interface(remotable, conversational) {}

PythonInterface::~PythonInterface() = default;

const std::string& PythonInterface::getInterfaceType() const {
    return typeQName;
}

} // namespace python
} // namespace sca
} // namespace orvane
