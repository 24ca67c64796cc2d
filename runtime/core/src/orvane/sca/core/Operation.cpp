// Operation: parameters, the return slot and the record's own data-object references.
#include "orvane/sca/core/Operation.h"

#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include "commonj/sdo/DataObject.h"

#include <algorithm>

namespace orvane {
namespace sca {

namespace {

using commonj::sdo::DataObjectPtr;

// The level-4 texts of addParameter and setReturnValue, indexed by type code.
struct ValueLogTexts {
    const char* added;
    const char* returned;
};
const ValueLogTexts valueLogTexts[] = {
    {"", ""},
    {"Operation::addParameter(void*)", "Operation::setReturnValue(void*)"},
    {"Operation::addParameter(bool)", "Operation::setReturnValue(bool*)"},
    {"Operation::addParameter(short)", "Operation::setReturnValue(short*)"},
    {"Operation::addParameter(int)", "Operation::setReturnValue(int)"},
    {"Operation::addParameter(long)", "Operation::setReturnValue(long*)"},
    {"Operation::addParameter(unsigned short)", "Operation::setReturnValue(unsigned short*)"},
    {"Operation::addParameter(unsigned int)", "Operation::setReturnValue(unsigned int)"},
    {"Operation::addParameter(unsigned long)", "Operation::setReturnValue(unsigned long*)"},
    {"Operation::addParameter(float)", "Operation::setReturnValue(float*)"},
    {"Operation::addParameter(double)", "Operation::setReturnValue(double*)"},
    {"Operation::addParameter(long double)", "Operation::setReturnValue(long double*)"},
    {"Operation::addParameter(char*)", "Operation::setReturnValue(char*)"},
    {"Operation::addParameter(char)", "Operation::setReturnValue(char)"},
    {"Operation::addParameter(string)", "Operation::setReturnValue(string*)"},
    {"Operation::addParameter(DataObjectPtr)", "Operation::setReturnValue(DataObjectPtr*)"},
};
static_assert(sizeof valueLogTexts / sizeof valueLogTexts[0] == Operation::PARAM_DATAOBJECT + 1,
              "one text pair per type code");

// The value to store for a supplied pointer: for a data object, a new counted copy.
void* storedValue(const void* value, Operation::ParameterType type) {
    if (type != Operation::PARAM_DATAOBJECT) {
        return const_cast<void*>(value);
    }
    const auto* dataObject = static_cast<const DataObjectPtr*>(value);
    return dataObject ? new DataObjectPtr(*dataObject) : new DataObjectPtr();
}

void releaseStoredValue(void* value, Operation::ParameterType type) {
    if (type == Operation::PARAM_DATAOBJECT) {
        delete static_cast<DataObjectPtr*>(value);
    }
}

} // namespace

Operation::Operation(const char* name) : name(name != nullptr ? name : "") {
    TraceScope trace("Operation::constructor");
}

Operation::Operation(const Operation& other) {
    TraceScope trace("Operation::copy contructor");
    copy(other);
}

Operation& Operation::operator=(const Operation& other) {
    TraceScope trace("Operation::operator=");
    if (this != &other) {
        copy(other);
    }
    return *this;
}

Operation::~Operation() {
    TraceScope trace("Operation::destructor");
    clean();
}

void Operation::ParameterList::grow(unsigned int newCapacity) {
    std::unique_ptr<Parameter[]> grown(new Parameter[newCapacity]);
    std::copy(slots, slots + count, grown.get());
    heapSlots = std::move(grown);
    slots = heapSlots.get();
    capacity = newCapacity;
}

void Operation::clean() {
    TraceScope trace("Operation::clean");
    for (const Parameter& parameter : parameters) {
        releaseStoredValue(parameter.getValue(), parameter.getType());
    }
    releaseStoredValue(returnValue, returnType);
    returnValue = nullptr;
    returnType = PARAM_POINTER;
}

void Operation::copy(const Operation& other) {
    TraceScope trace("Operation::copy");
    clean();
    parameters.clear();
    name = other.name;
    parameters.reserve(other.parameters.size());
    for (const Parameter& parameter : other.parameters) {
        parameters.push_back(
            Parameter(storedValue(parameter.getValue(), parameter.getType()), parameter.getType()));
    }
    returnValue = storedValue(other.returnValue, other.returnType);
    returnType = other.returnType;
}

void Operation::append(const void* value, ParameterType type) {
    if (Logger::loggingLevel >= 4) {
        Logger::log(4, valueLogTexts[type].added);
    }
    parameters.push_back(Parameter(storedValue(value, type), type));
}

void Operation::setReturn(const void* value, ParameterType type) {
    if (Logger::loggingLevel >= 4) {
        Logger::log(4, valueLogTexts[type].returned);
    }
    void* stored = storedValue(value, type);
    releaseStoredValue(returnValue, returnType);
    returnValue = stored;
    returnType = type;
}

void Operation::addParameter(const void* value) {
    append(value, PARAM_POINTER);
}
void Operation::addParameter(const bool* value) {
    append(value, PARAM_BOOL);
}
void Operation::addParameter(const short* value) {
    append(value, PARAM_SHORT);
}
void Operation::addParameter(const int* value) {
    append(value, PARAM_INT);
}
void Operation::addParameter(const long* value) {
    append(value, PARAM_LONG);
}
void Operation::addParameter(const unsigned short* value) {
    append(value, PARAM_USHORT);
}
void Operation::addParameter(const unsigned int* value) {
    append(value, PARAM_UINT);
}
void Operation::addParameter(const unsigned long* value) {
    append(value, PARAM_ULONG);
}
void Operation::addParameter(const float* value) {
    append(value, PARAM_FLOAT);
}
void Operation::addParameter(const double* value) {
    append(value, PARAM_DOUBLE);
}
void Operation::addParameter(const long double* value) {
    append(value, PARAM_LONGDOUBLE);
}
void Operation::addParameter(const char** value) {
    append(value, PARAM_CSTRING);
}
void Operation::addParameter(const char* value) {
    append(value, PARAM_CHAR);
}
void Operation::addParameter(const std::string* value) {
    append(value, PARAM_STRING);
}
void Operation::addParameter(const DataObjectPtr* value) {
    append(value, PARAM_DATAOBJECT);
}

void Operation::setReturnValue(const void* value) {
    setReturn(value, PARAM_POINTER);
}
void Operation::setReturnValue(const bool* value) {
    setReturn(value, PARAM_BOOL);
}
void Operation::setReturnValue(const short* value) {
    setReturn(value, PARAM_SHORT);
}
void Operation::setReturnValue(const int* value) {
    setReturn(value, PARAM_INT);
}
void Operation::setReturnValue(const long* value) {
    setReturn(value, PARAM_LONG);
}
void Operation::setReturnValue(const unsigned short* value) {
    setReturn(value, PARAM_USHORT);
}
void Operation::setReturnValue(const unsigned int* value) {
    setReturn(value, PARAM_UINT);
}
void Operation::setReturnValue(const unsigned long* value) {
    setReturn(value, PARAM_ULONG);
}
void Operation::setReturnValue(const float* value) {
    setReturn(value, PARAM_FLOAT);
}
void Operation::setReturnValue(const double* value) {
    setReturn(value, PARAM_DOUBLE);
}
void Operation::setReturnValue(const long double* value) {
    setReturn(value, PARAM_LONGDOUBLE);
}
void Operation::setReturnValue(const char** value) {
    setReturn(value, PARAM_CSTRING);
}
void Operation::setReturnValue(const char* value) {
    setReturn(value, PARAM_CHAR);
}
void Operation::setReturnValue(const std::string* value) {
    setReturn(value, PARAM_STRING);
}
void Operation::setReturnValue(const DataObjectPtr* value) {
    setReturn(value, PARAM_DATAOBJECT);
}

const Operation::Parameter& Operation::getParameter(unsigned int i) const {
    if (i >= parameters.size()) {
        throw "index out of range";
    }
    return parameters[i];
}

void* Operation::getParameterValue(unsigned int i) const {
    return i < parameters.size() ? parameters[i].getValue() : nullptr;
}

Operation::ParameterType Operation::getParameterType(unsigned int i) const {
    return i < parameters.size() ? parameters[i].getType() : PARAM_POINTER;
}

} // namespace sca
} // namespace orvane
