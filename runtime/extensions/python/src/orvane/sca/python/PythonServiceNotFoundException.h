// PythonServiceNotFoundException: thrown for a Python component that has no implementation to run.
#ifndef ORVANE_SCA_PYTHON_PYTHONSERVICENOTFOUNDEXCEPTION_H
#define ORVANE_SCA_PYTHON_PYTHONSERVICENOTFOUNDEXCEPTION_H

#include "orvane/sca/python/PythonServiceRuntimeException.h"

namespace orvane {
namespace sca {
namespace python {

// Class name "PythonServiceNotFoundException", severity Error.
class PythonServiceNotFoundException : public PythonServiceRuntimeException {
public:
    explicit PythonServiceNotFoundException(const char* message);
    PythonServiceNotFoundException(const PythonServiceNotFoundException& other);
    PythonServiceNotFoundException& operator=(const PythonServiceNotFoundException& other);
    ~PythonServiceNotFoundException() override;
};

} // namespace python
} // namespace sca
} // namespace orvane

#endif
