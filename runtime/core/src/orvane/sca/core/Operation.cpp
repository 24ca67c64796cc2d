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
// The rows must follow the order of ParameterType: code 4, PARAM_INT, picks the fifth row, the one
// for int. The first row is a placeholder for PARAM_NONE.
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
// Codes 0 to 15 need 16 rows. This catches a missing row but not two swapped ones.
static_assert(sizeof valueLogTexts / sizeof valueLogTexts[0] == Operation::PARAM_DATAOBJECT + 1,
              "one text pair per type code");

// The value to store for a supplied pointer: for a data object, a new counted copy.
void* storedValue(const void* value, Operation::ParameterType type) {
    // Plain values are kept as the supplier's address; nothing is copied.
    if (type != Operation::PARAM_DATAOBJECT) {
        return const_cast<void*>(value);
    }
    const auto* dataObject = static_cast<const DataObjectPtr*>(value);
    // A null argument still yields an allocated DataObjectPtr that holds null, so the value stored
    // under PARAM_DATAOBJECT can be dereferenced.
    return dataObject ? new DataObjectPtr(*dataObject) : new DataObjectPtr();
}

// Counterpart of storedValue: deletes only what that function allocated. Plain values belong to
// their supplier and are left alone.
void releaseStoredValue(void* value, Operation::ParameterType type) {
    if (type == Operation::PARAM_DATAOBJECT) {
        delete static_cast<DataObjectPtr*>(value);
    }
}

} // namespace

Operation::Operation(const Operation& other) {
    TraceScope trace("Operation::copy contructor");
    copy(other);
}

Operation& Operation::operator=(const Operation& other) {
    TraceScope trace("Operation::operator=");
    // copy() begins by releasing this record's data objects, so on self-assignment it would go on
    // to read the ones it had just deleted.
    if (this != &other) {
        copy(other);
    }
    return *this;
}

// newCapacity must be at least count. The entries are copied before heapSlots is replaced, because
// slots may point into the old heap array, which that assignment frees.
void Operation::ParameterList::grow(unsigned int newCapacity) {
    std::unique_ptr<Parameter[]> grown(new Parameter[newCapacity]);
    std::copy(slots, slots + count, grown.get());
    heapSlots = std::move(grown);
    slots = heapSlots.get();
    capacity = newCapacity;
}

// The parameter entries stay in the list with pointers to deleted objects. A caller that keeps
// using the record has to clear the list next, as copy() does.
void Operation::clean() {
    TraceScope trace("Operation::clean");
    for (const Parameter& parameter : parameters) {
        releaseStoredValue(parameter.getValue(), parameter.getType());
    }
    releaseStoredValue(returnValue, returnType);
    returnValue = nullptr;
    returnType = PARAM_POINTER;
    holdsDataObjects = false;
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
    holdsDataObjects = other.holdsDataObjects;
}

void Operation::logAdded(ParameterType type) {
    Logger::log(4, valueLogTexts[type].added);
}

void Operation::logReturned(ParameterType type) {
    Logger::log(4, valueLogTexts[type].returned);
}

// holdsDataObjects stays set, since parameters may still hold copies; at worst the destructor runs
// clean() with nothing to release.
void Operation::releaseReturnedDataObject() {
    releaseStoredValue(returnValue, returnType);
    returnValue = nullptr;
    returnType = PARAM_POINTER;
}

void Operation::addParameter(const DataObjectPtr* value) {
    if (Logger::loggingLevel >= 4) {
        logAdded(PARAM_DATAOBJECT);
    }
    parameters.push_back(Parameter(storedValue(value, PARAM_DATAOBJECT), PARAM_DATAOBJECT));
    // Without this flag the destructor would skip clean() when logging is off, and the copy would
    // leak.
    holdsDataObjects = true;
}

void Operation::setReturnValue(const DataObjectPtr* value) {
    if (Logger::loggingLevel >= 4) {
        logReturned(PARAM_DATAOBJECT);
    }
    // The new copy is made before the old value is released, because value may point at the very
    // DataObjectPtr the return slot holds, as when getReturnValue() is passed back in.
    void* stored = storedValue(value, PARAM_DATAOBJECT);
    releaseStoredValue(returnValue, returnType);
    returnValue = stored;
    returnType = PARAM_DATAOBJECT;
    holdsDataObjects = true;
}

const Operation::Parameter& Operation::getParameter(unsigned int i) const {
    // The index is unsigned, so a negative argument turns into a very large number and is rejected
    // here too.
    if (i >= parameters.size()) {
        throw "index out of range";
    }
    return parameters[i];
}

} // namespace sca
} // namespace orvane
