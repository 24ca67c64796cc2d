// OperationValues: conversions between Operation slots and C++ values, used by generated code.
#ifndef ORVANE_SCA_CPP_OPERATIONVALUES_H
#define ORVANE_SCA_CPP_OPERATIONVALUES_H

#include "orvane/sca/core/Operation.h"

#include "commonj/sdo/RefCountingPointer.h"

#include <string>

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
// throws ServiceRuntimeException when there is no value or it cannot be converted. A const
// char* result is copied into storage of the calling thread, valid until its next such result.
#define ORVANE_CPP_VALUE_OPERATIONS(Type)                                                          \
    void readParameter(const Operation& operation, unsigned int index, Type& value,                \
                       const char* parameterName, const char* typeName);                           \
    void setResult(Operation& operation, Type value);                                              \
    void readResult(const Operation& operation, Type& value, const char* typeName);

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

// Throws ServiceRuntimeException for an operation name the service does not have.
[[noreturn]] void throwUnknownOperation(const Operation& operation, const char* serviceName);

} // namespace cpp
} // namespace sca
} // namespace orvane

#endif
