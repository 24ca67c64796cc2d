// ValueConversions: the one table of conversions between Operation values and Python values,
// used by the service wrapper (parameters in, result out) and by the module sca (arguments out,
// result in).
#ifndef ORVANE_SCA_PYTHON_VALUECONVERSIONS_H
#define ORVANE_SCA_PYTHON_VALUECONVERSIONS_H

#include "orvane/sca/python/Interpreter.h"

#include "orvane/sca/core/Operation.h"

#include <string>
#include <vector>

namespace orvane {
namespace sca {
namespace python {

// What a value is converted for: a parameter handed to a Python component, or the result of an
// operation handed back to a Python caller.
enum class ValueUse { Parameter, Result };

// The Python value of an Operation value of the given type (a new reference). Null with no
// Python error pending when the type has no Python form for this use (a result of such a type
// is None, so null is never returned for ValueUse::Result without an error); null with the
// Python error pending when the conversion fails. Needs the GIL.
PyObject* toPython(Operation::ParameterType type, const void* value, ValueUse use);

// Storage for values written into an Operation on behalf of Python code; each field is kept
// until the holder is reused, so the Operation may point at it.
struct ValueSlot {
    bool boolean = false;
    long integer = 0;
    double real = 0.0;
    std::string text;
    const char* cstring = nullptr;
};

// Adds the Python argument of a sca.invoke call as the Operation's next parameter, stored in
// slot (which must stay in place while the Operation is used). Returns false, with the reason
// in error and no Python error pending, when the argument has no parameter form. Needs the GIL.
bool addArgument(Operation& operation, PyObject* argument, unsigned int index, ValueSlot& slot,
                 std::string& error);

// The name of an Operation value type in messages ("long", "C string", "data object", ...).
const char* typeNameOf(Operation::ParameterType type);

// Writes a Python component's result into the Operation's return value: through the pointer the
// caller preset for its return type, or, when that type has no Python counterpart, by setting
// the return value to storage in slot (valid until slot is reused). None leaves the return value
// untouched; so do tuples, lists and other kinds when the caller preset no value of its type.
// Throws PythonComponentInvocationException when the value does not fit the return type (such a
// kind included). Needs the GIL.
void writeResult(Operation& operation, PyObject* result, ValueSlot& slot);

} // namespace python
} // namespace sca
} // namespace orvane

#endif
