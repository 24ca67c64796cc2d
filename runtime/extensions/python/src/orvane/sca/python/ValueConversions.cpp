// ValueConversions: the one table of conversions between Operation values and Python values,
// used by the service wrapper (parameters in, result out) and by the module sca (arguments out,
// result in).
#include "orvane/sca/python/ValueConversions.h"

#include "orvane/sca/python/PythonComponentInvocationException.h"
#include "orvane/sca/util/Logger.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace orvane {
namespace sca {
namespace python {

namespace {

PyObject* textToPython(const char* characters, std::size_t size) {
    return PyUnicode_DecodeUTF8(characters, static_cast<Py_ssize_t>(size), "strict");
}

[[noreturn]] void throwUnconvertible(PyObject* result, const char* typeName,
                                     const std::string& reason) {
    const std::string message = "Cannot convert the Python result " + reprOf(result) +
                                " into the operation's " + typeName + " return value: " + reason;
    Logger::logArgs(0, "%s", message.c_str());
    throw PythonComponentInvocationException(message.c_str());
}

// The integer result's range and storage, by return type.
template <class T>
void storeInteger(void* target, long long value, PyObject* result, const char* typeName) {
    if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        (value > 0 && static_cast<unsigned long long>(value) > std::numeric_limits<T>::max())) {
        throwUnconvertible(result, typeName, "out of range");
    }
    *static_cast<T*>(target) = static_cast<T>(value);
}

// The Python int of a result as a 64-bit value; unsigned 64-bit values above the signed range
// are only accepted for PARAM_ULONG.
struct WholeNumber {
    long long value = 0;
    bool aboveLongRange = false; // value holds the bits of an unsigned 64-bit number
};

bool wholeNumberOf(PyObject* integer, WholeNumber& number) {
    int overflow = 0;
    number.value = PyLong_AsLongLongAndOverflow(integer, &overflow);
    if (overflow == 0) {
        return !(number.value == -1 && PyErr_Occurred() != nullptr);
    }
    if (overflow > 0) {
        const unsigned long long big = PyLong_AsUnsignedLongLong(integer);
        if (PyErr_Occurred() != nullptr) {
            PyErr_Clear();
            return false;
        }
        number.value = static_cast<long long>(big);
        number.aboveLongRange = true;
        return true;
    }
    return false;
}

} // namespace

const char* typeNameOf(Operation::ParameterType type) {
    switch (type) {
    case Operation::PARAM_NONE:
        return "none";
    case Operation::PARAM_POINTER:
        return "pointer";
    case Operation::PARAM_BOOL:
        return "bool";
    case Operation::PARAM_SHORT:
        return "short";
    case Operation::PARAM_INT:
        return "int";
    case Operation::PARAM_LONG:
        return "long";
    case Operation::PARAM_USHORT:
        return "unsigned short";
    case Operation::PARAM_UINT:
        return "unsigned int";
    case Operation::PARAM_ULONG:
        return "unsigned long";
    case Operation::PARAM_FLOAT:
        return "float";
    case Operation::PARAM_DOUBLE:
        return "double";
    case Operation::PARAM_LONGDOUBLE:
        return "long double";
    case Operation::PARAM_CSTRING:
        return "C string";
    case Operation::PARAM_CHAR:
        return "char";
    case Operation::PARAM_STRING:
        return "string";
    case Operation::PARAM_DATAOBJECT:
        return "data object";
    }
    return "unknown";
}

namespace {

// Writes a whole number through the preset pointer of an integer return type.
void storeWholeNumber(Operation::ParameterType type, void* target, const WholeNumber& number,
                      PyObject* result) {
    const char* typeName = typeNameOf(type);
    if (number.aboveLongRange && type != Operation::PARAM_ULONG) {
        throwUnconvertible(result, typeName, "out of range");
    }
    switch (type) {
    case Operation::PARAM_SHORT:
        storeInteger<short>(target, number.value, result, typeName);
        return;
    case Operation::PARAM_USHORT:
        storeInteger<unsigned short>(target, number.value, result, typeName);
        return;
    case Operation::PARAM_INT:
        storeInteger<int>(target, number.value, result, typeName);
        return;
    case Operation::PARAM_UINT:
        storeInteger<unsigned int>(target, number.value, result, typeName);
        return;
    case Operation::PARAM_LONG:
        storeInteger<long>(target, number.value, result, typeName);
        return;
    case Operation::PARAM_ULONG:
        if (!number.aboveLongRange && number.value < 0) {
            throwUnconvertible(result, typeName, "out of range");
        }
        *static_cast<unsigned long*>(target) = static_cast<unsigned long>(number.value);
        return;
    default:
        return;
    }
}

bool isIntegerType(Operation::ParameterType type) {
    return type == Operation::PARAM_SHORT || type == Operation::PARAM_USHORT ||
           type == Operation::PARAM_INT || type == Operation::PARAM_UINT ||
           type == Operation::PARAM_LONG || type == Operation::PARAM_ULONG;
}

bool isRealType(Operation::ParameterType type) {
    return type == Operation::PARAM_FLOAT || type == Operation::PARAM_DOUBLE ||
           type == Operation::PARAM_LONGDOUBLE;
}

void storeReal(Operation::ParameterType type, void* target, double value) {
    if (type == Operation::PARAM_FLOAT) {
        *static_cast<float*>(target) = static_cast<float>(value);
    } else if (type == Operation::PARAM_DOUBLE) {
        *static_cast<double*>(target) = value;
    } else {
        *static_cast<long double*>(target) = value;
    }
}

// Writes text through the preset pointer of a string return type; a C string points into slot.
void storeText(Operation::ParameterType type, void* target, const std::string& text,
               ValueSlot& slot, PyObject* result) {
    if (type == Operation::PARAM_STRING) {
        *static_cast<std::string*>(target) = text;
        return;
    }
    if (text.find('\0') != std::string::npos) {
        throwUnconvertible(result, typeNameOf(type), "it holds a NUL character");
    }
    slot.text = text;
    *static_cast<const char**>(target) = slot.text.c_str();
}

std::string realText(double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// The string result read as a number the way atoi, atol and atof read it (leading blanks, then
// as much as forms a number; 0 when nothing does), but refusing a number out of range.
void storeParsedNumber(Operation::ParameterType type, void* target, const std::string& text,
                       PyObject* result) {
    if (isRealType(type)) {
        storeReal(type, target, std::strtod(text.c_str(), nullptr));
        return;
    }
    errno = 0;
    WholeNumber number;
    if (type == Operation::PARAM_ULONG && text.find('-') == std::string::npos) {
        const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
        number.value = static_cast<long long>(value);
        number.aboveLongRange =
            value > static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    } else {
        number.value = std::strtoll(text.c_str(), nullptr, 10);
    }
    if (errno == ERANGE) {
        throwUnconvertible(result, typeNameOf(type), "out of range");
    }
    storeWholeNumber(type, target, number, result);
}

} // namespace

PyObject* toPython(Operation::ParameterType type, const void* value, ValueUse use) {
    const bool result = use == ValueUse::Result;
    if (value == nullptr) {
        if (result) {
            Py_RETURN_NONE;
        }
        return nullptr;
    }
    switch (type) {
    case Operation::PARAM_BOOL:
        return PyBool_FromLong(*static_cast<const bool*>(value));
    case Operation::PARAM_SHORT:
        return PyLong_FromLong(*static_cast<const short*>(value));
    case Operation::PARAM_USHORT:
        return PyLong_FromLong(*static_cast<const unsigned short*>(value));
    case Operation::PARAM_INT:
        return PyLong_FromLong(*static_cast<const int*>(value));
    case Operation::PARAM_UINT:
        return PyLong_FromUnsignedLong(*static_cast<const unsigned int*>(value));
    case Operation::PARAM_LONG:
        return PyLong_FromLong(*static_cast<const long*>(value));
    case Operation::PARAM_ULONG:
        return PyLong_FromUnsignedLong(*static_cast<const unsigned long*>(value));
    case Operation::PARAM_FLOAT:
        return PyFloat_FromDouble(*static_cast<const float*>(value));
    case Operation::PARAM_DOUBLE:
        return PyFloat_FromDouble(*static_cast<const double*>(value));
    case Operation::PARAM_LONGDOUBLE:
        return PyFloat_FromDouble(static_cast<double>(*static_cast<const long double*>(value)));
    case Operation::PARAM_CSTRING: {
        const char* text = *static_cast<const char* const*>(value);
        if (text == nullptr) {
            if (result) {
                Py_RETURN_NONE;
            }
            return nullptr;
        }
        return textToPython(text, std::strlen(text));
    }
    case Operation::PARAM_STRING: {
        const std::string& text = *static_cast<const std::string*>(value);
        return textToPython(text.data(), text.size());
    }
    case Operation::PARAM_CHAR:
        if (result) {
            return textToPython(static_cast<const char*>(value), 1);
        }
        return nullptr;
    case Operation::PARAM_DATAOBJECT:
        if (result) {
            PyErr_SetString(PyExc_TypeError, "a data object has no Python form");
        }
        return nullptr;
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
        if (result) {
            Py_RETURN_NONE;
        }
        return nullptr;
    }
    return nullptr;
}

bool addArgument(Operation& operation, PyObject* argument, unsigned int index, ValueSlot& slot,
                 std::string& error) {
    const bool logging = Logger::loggingLevel >= 3;
    if (PyBool_Check(argument)) {
        slot.boolean = argument == Py_True;
        if (logging) {
            Logger::logArgs(3, "sca_invoke Param %u is bool type: %d", index, slot.boolean ? 1 : 0);
        }
        operation.addParameter(&slot.boolean);
        return true;
    }
    if (PyLong_Check(argument)) {
        int overflow = 0;
        slot.integer = PyLong_AsLongAndOverflow(argument, &overflow);
        if (overflow != 0) {
            error = "sca_invoke Param " + std::to_string(index) +
                    " is out of range for a long: " + reprOf(argument);
            return false;
        }
        if (logging) {
            Logger::logArgs(3, "sca_invoke Param %u is int type: %ld", index, slot.integer);
        }
        operation.addParameter(&slot.integer);
        return true;
    }
    if (PyFloat_Check(argument)) {
        slot.real = PyFloat_AsDouble(argument);
        if (logging) {
            Logger::logArgs(3, "sca_invoke Param %u is float type: %f", index, slot.real);
        }
        operation.addParameter(&slot.real);
        return true;
    }
    if (PyUnicode_Check(argument)) {
        if (!textOf(argument, slot.text)) {
            error = "sca_invoke Param " + std::to_string(index) +
                    " cannot be encoded as UTF-8: " + reprOf(argument);
            return false;
        }
        if (slot.text.find('\0') != std::string::npos) {
            error = "sca_invoke Param " + std::to_string(index) +
                    " holds a NUL character, which a C string cannot carry: " + reprOf(argument);
            return false;
        }
        if (logging) {
            Logger::logArgs(3, "sca_invoke %u is string type: %s", index, slot.text.c_str());
        }
        slot.cstring = slot.text.c_str();
        operation.addParameter(&slot.cstring);
        return true;
    }
    error = "sca_invoke Param " + std::to_string(index) + "is of unknown type (" +
            reprOf(reinterpret_cast<PyObject*>(Py_TYPE(argument))) +
            ") and has repr: " + reprOf(argument);
    return false;
}

void writeResult(Operation& operation, PyObject* result, ValueSlot& slot) {
    const Operation::ParameterType type = operation.getReturnType();
    void* target = operation.getReturnValue();
    const bool logging = Logger::loggingLevel >= 3;
    // Types with a Python counterpart are written through the caller's pointer; any other
    // return value is replaced by storage of the slot.
    const bool preset = target != nullptr &&
                        (type == Operation::PARAM_BOOL || isIntegerType(type) || isRealType(type) ||
                         type == Operation::PARAM_CSTRING || type == Operation::PARAM_STRING);

    if (PyBool_Check(result)) {
        const bool value = result == Py_True;
        if (logging) {
            Logger::logArgs(3, "PythonServiceWrapper::invoke Return value is bool type: %d",
                            value ? 1 : 0);
        }
        if (!preset) {
            slot.boolean = value;
            operation.setReturnValue(&slot.boolean);
        } else if (type == Operation::PARAM_BOOL) {
            *static_cast<bool*>(target) = value;
        } else if (isIntegerType(type)) {
            storeWholeNumber(type, target, WholeNumber{value ? 1 : 0, false}, result);
        } else if (isRealType(type)) {
            storeReal(type, target, value ? 1.0 : 0.0);
        } else if (type == Operation::PARAM_CSTRING) {
            *static_cast<const char**>(target) = value ? "true" : "false";
        } else {
            *static_cast<std::string*>(target) = value ? "true" : "false";
        }
        return;
    }

    if (PyLong_Check(result)) {
        WholeNumber number;
        const bool whole = wholeNumberOf(result, number);
        PyErr_Clear();
        if (logging && whole && !number.aboveLongRange &&
            number.value >= std::numeric_limits<int>::min() &&
            number.value <= std::numeric_limits<int>::max()) {
            Logger::logArgs(3, "PythonServiceWrapper::invoke Return value is int type: %d",
                            static_cast<int>(number.value));
        } else if (logging) {
            Logger::logArgs(3, "PythonServiceWrapper::invoke Return value is long type: %s",
                            reprOf(result).c_str());
        }
        if (preset && type == Operation::PARAM_BOOL) {
            *static_cast<bool*>(target) = PyObject_IsTrue(result) == 1;
            return;
        }
        if (preset && (type == Operation::PARAM_CSTRING || type == Operation::PARAM_STRING)) {
            PyRef text(PyObject_Str(result));
            std::string decimal;
            if (!text || !textOf(text.get(), decimal)) {
                PyErr_Clear();
                throwUnconvertible(result, typeNameOf(type), "it has no decimal text");
            }
            storeText(type, target, decimal, slot, result);
            return;
        }
        if (preset && isRealType(type)) {
            const double value = PyLong_AsDouble(result);
            if (value == -1.0 && PyErr_Occurred() != nullptr) {
                PyErr_Clear();
                throwUnconvertible(result, typeNameOf(type), "out of range");
            }
            storeReal(type, target, value);
            return;
        }
        if (!whole) {
            throwUnconvertible(result, typeNameOf(preset ? type : Operation::PARAM_LONG),
                               "out of range");
        }
        if (!preset) {
            if (number.aboveLongRange) {
                throwUnconvertible(result, typeNameOf(Operation::PARAM_LONG), "out of range");
            }
            slot.integer = static_cast<long>(number.value);
            operation.setReturnValue(&slot.integer);
            return;
        }
        storeWholeNumber(type, target, number, result);
        return;
    }

    if (PyFloat_Check(result)) {
        const double value = PyFloat_AsDouble(result);
        if (logging) {
            Logger::logArgs(3, "PythonServiceWrapper::invoke Return value is float type: %f",
                            value);
        }
        if (!preset) {
            slot.real = value;
            operation.setReturnValue(&slot.real);
        } else if (type == Operation::PARAM_BOOL) {
            *static_cast<bool*>(target) = value != 0.0;
        } else if (isIntegerType(type)) {
            const double truncated = std::trunc(value);
            // Every whole double in this range converts exactly.
            if (!std::isfinite(truncated) || truncated < -9223372036854775808.0 ||
                truncated >= 18446744073709551616.0) {
                throwUnconvertible(result, typeNameOf(type), "out of range");
            }
            WholeNumber number;
            if (truncated >= 9223372036854775808.0) {
                number.value = static_cast<long long>(static_cast<unsigned long long>(truncated));
                number.aboveLongRange = true;
            } else {
                number.value = static_cast<long long>(truncated);
            }
            storeWholeNumber(type, target, number, result);
        } else if (isRealType(type)) {
            storeReal(type, target, value);
        } else {
            storeText(type, target, realText(value), slot, result);
        }
        return;
    }

    std::string text;
    if (PyUnicode_Check(result)) {
        if (!textOf(result, text)) {
            throwUnconvertible(result, typeNameOf(preset ? type : Operation::PARAM_CSTRING),
                               "it cannot be encoded as UTF-8");
        }
        if (logging) {
            Logger::logArgs(3, "PythonServiceWrapper::invoke Return value is string type: %s",
                            text.c_str());
        }
        if (!preset) {
            if (text.find('\0') != std::string::npos) {
                throwUnconvertible(result, typeNameOf(Operation::PARAM_CSTRING),
                                   "it holds a NUL character");
            }
            slot.text = text;
            slot.cstring = slot.text.c_str();
            operation.setReturnValue(&slot.cstring);
        } else if (type == Operation::PARAM_BOOL) {
            *static_cast<bool*>(target) = !(text.empty() || text == "0" || text == "false");
        } else if (isIntegerType(type) || isRealType(type)) {
            storeParsedNumber(type, target, text, result);
        } else {
            storeText(type, target, text, slot, result);
        }
        return;
    }

    if (logging) {
        Logger::logArgs(3,
                        "PythonServiceWrapper::invoke Return value is of unknown type (%s) and "
                        "has repr: %s",
                        reprOf(reinterpret_cast<PyObject*>(Py_TYPE(result))).c_str(),
                        reprOf(result).c_str());
    }
    // A caller that prepared a value of its type would otherwise get that value back as if it
    // were the result; None (a function without a return value) leaves it, as for a void call.
    if (preset && result != Py_None) {
        throwUnconvertible(result, typeNameOf(type),
                           std::string("a Python ") + Py_TYPE(result)->tp_name +
                               " has no conversion to it");
    }
}

} // namespace python
} // namespace sca
} // namespace orvane
