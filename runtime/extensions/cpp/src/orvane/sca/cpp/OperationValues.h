// OperationValues: conversions between Operation slots and C++ values, used by generated code.
#ifndef ORVANE_SCA_CPP_OPERATIONVALUES_H
#define ORVANE_SCA_CPP_OPERATIONVALUES_H

#include "orvane/sca/core/Operation.h"

#include "commonj/sdo/RefCountingPointer.h"

#include <string>
#include <type_traits>
#include <utility>

namespace orvane {
namespace sca {
namespace cpp {

// Each supported C++ type has one overload of each of the three operations below.
//
// readParameter: parameter `index` of the operation converted to the declared type. A numeric
// type accepts every numeric code (a value out of the type's range is refused); char also
// accepts a one-character string; std::string and const char* accept PARAM_CSTRING,
// PARAM_STRING and PARAM_CHAR; DataObjectPtr accepts PARAM_DATAOBJECT. A missing or
// unconvertible parameter throws ServiceRuntimeException naming the operation and the
// parameter. A const char* result points into the record's value and lives as long as it.
//
// setResult: writes the value through the caller's preset return slot when it has a numeric
// or string code (converting; a value the slot cannot hold throws ServiceRuntimeException);
// otherwise sets the return slot to storage of the calling thread, valid until that thread's
// next result of the same type.
//
// readResult: the operation's return slot, whatever its code, converted to the declared type;
// throws ServiceRuntimeException when there is no value or it cannot be converted. A null
// const char* result gives nullptr; any other const char* result is copied into storage of the
// calling thread, valid until its next such result (generated proxies use the overload below,
// whose texts last longer).
//
// A const char* parameter given as PARAM_CHAR reads as a terminated one-character string.
//
// The templates below handle a number that travels under its own type code inline (the usual
// case between C++ components) and pass everything else to the out-of-line conversions.
#define ORVANE_CPP_VALUE_OPERATIONS(Type)                                                          \
    void readParameterConverting(const Operation& operation, unsigned int index, Type& value,      \
                                 const char* parameterName, const char* typeName);                 \
    void setResultConverting(Operation& operation, Type value);                                    \
    void readResultConverting(const Operation& operation, Type& value, const char* typeName);

ORVANE_CPP_VALUE_OPERATIONS(bool)
ORVANE_CPP_VALUE_OPERATIONS(char)
ORVANE_CPP_VALUE_OPERATIONS(unsigned char)
ORVANE_CPP_VALUE_OPERATIONS(short)
ORVANE_CPP_VALUE_OPERATIONS(unsigned short)
ORVANE_CPP_VALUE_OPERATIONS(int)
ORVANE_CPP_VALUE_OPERATIONS(unsigned int)
ORVANE_CPP_VALUE_OPERATIONS(long)
ORVANE_CPP_VALUE_OPERATIONS(unsigned long)
ORVANE_CPP_VALUE_OPERATIONS(float)
ORVANE_CPP_VALUE_OPERATIONS(double)
ORVANE_CPP_VALUE_OPERATIONS(long double)
ORVANE_CPP_VALUE_OPERATIONS(const char*)
ORVANE_CPP_VALUE_OPERATIONS(std::string)
ORVANE_CPP_VALUE_OPERATIONS(commonj::sdo::DataObjectPtr)

#undef ORVANE_CPP_VALUE_OPERATIONS

// The type code under which a C++ type travels unchanged, or PARAM_NONE.
template <class T>
constexpr Operation::ParameterType exactCode() {
    if constexpr (std::is_same<T, bool>::value) {
        return Operation::PARAM_BOOL;
    } else if constexpr (std::is_same<T, short>::value) {
        return Operation::PARAM_SHORT;
    } else if constexpr (std::is_same<T, int>::value) {
        return Operation::PARAM_INT;
    } else if constexpr (std::is_same<T, long>::value) {
        return Operation::PARAM_LONG;
    } else if constexpr (std::is_same<T, unsigned short>::value) {
        return Operation::PARAM_USHORT;
    } else if constexpr (std::is_same<T, unsigned int>::value) {
        return Operation::PARAM_UINT;
    } else if constexpr (std::is_same<T, unsigned long>::value) {
        return Operation::PARAM_ULONG;
    } else if constexpr (std::is_same<T, float>::value) {
        return Operation::PARAM_FLOAT;
    } else if constexpr (std::is_same<T, double>::value) {
        return Operation::PARAM_DOUBLE;
    } else if constexpr (std::is_same<T, long double>::value) {
        return Operation::PARAM_LONGDOUBLE;
    } else if constexpr (std::is_same<T, char>::value) {
        return Operation::PARAM_CHAR;
    } else if constexpr (std::is_same<T, const char*>::value) {
        return Operation::PARAM_CSTRING;
    } else if constexpr (std::is_same<T, std::string>::value) {
        return Operation::PARAM_STRING;
    } else {
        return Operation::PARAM_NONE;
    }
}

// A number of type T that travels under its own code: copied through the pointer as it is.
template <class T>
constexpr bool travelsUnchanged() {
    return std::is_arithmetic<T>::value && exactCode<T>() != Operation::PARAM_NONE;
}

template <class T>
void readParameter(const Operation& operation, unsigned int index, T& value,
                   const char* parameterName, const char* typeName) {
    if constexpr (travelsUnchanged<T>()) {
        const void* slot = operation.getParameterValue(index);
        if (slot != nullptr && operation.getParameterType(index) == exactCode<T>()) {
            value = *static_cast<const T*>(slot);
            return;
        }
    }
    readParameterConverting(operation, index, value, parameterName, typeName);
}

template <class T>
void setResult(Operation& operation, T value) {
    if constexpr (travelsUnchanged<T>()) {
        if (operation.getReturnValue() != nullptr && operation.getReturnType() == exactCode<T>()) {
            *static_cast<T*>(operation.getReturnValue()) = value;
            return;
        }
    }
    setResultConverting(operation, std::move(value));
}

template <class T>
void readResult(const Operation& operation, T& value, const char* typeName) {
    if constexpr (travelsUnchanged<T>()) {
        if (operation.getReturnValue() != nullptr && operation.getReturnType() == exactCode<T>()) {
            value = *static_cast<const T*>(operation.getReturnValue());
            return;
        }
    }
    readResultConverting(operation, value, typeName);
}

// readResult for the const char* result of the operation numbered `method` of a generated
// proxy: the text is kept in storage of the calling thread for that proxy and operation, so it
// stays valid until the same thread calls the same operation through the same proxy again (or
// the proxy is released). A null result gives nullptr.
void readResult(const Operation& operation, const char*& value, const char* typeName,
                const void* proxy, unsigned int method);

// Throws ServiceRuntimeException for an operation name the service does not have.
[[noreturn]] void throwUnknownOperation(const Operation& operation, const char* serviceName);

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
