// Operation: the language-neutral invocation record that carries every call between components.
#ifndef ORVANE_SCA_CORE_OPERATION_H
#define ORVANE_SCA_CORE_OPERATION_H

#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include "commonj/sdo/RefCountingPointer.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>

namespace orvane {
namespace sca {

// An operation name, typed parameters in call order and one typed return slot. Plain values
// (codes 1 to 14) are pointers to storage of whoever supplied them, which must outlive the
// record's use. Data objects (code 15) are held by the record's own counted copy of the
// caller's pointer, released when the record is destroyed. Used by one thread at a time.
class Operation {
public:
    enum ParameterType {
        PARAM_NONE = 0, // never produced or accepted
        PARAM_POINTER = 1,
        PARAM_BOOL = 2,
        PARAM_SHORT = 3,
        PARAM_INT = 4,
        PARAM_LONG = 5,
        PARAM_USHORT = 6,
        PARAM_UINT = 7,
        PARAM_ULONG = 8,
        PARAM_FLOAT = 9,
        PARAM_DOUBLE = 10,
        PARAM_LONGDOUBLE = 11,
        PARAM_CSTRING = 12, // the value designates a const char*
        PARAM_CHAR = 13,    // the value designates one char
        PARAM_STRING = 14,
        PARAM_DATAOBJECT = 15 // the value designates the record's own DataObjectPtr
    };

    class Parameter {
    public:
        Parameter(void* value = nullptr, ParameterType type = PARAM_POINTER)
            : value(value), type(type) {}
        void* getValue() const { return value; }
        ParameterType getType() const { return type; }

    private:
        void* value;
        ParameterType type;
    };

    // A null name leaves the name empty.
    explicit Operation(const char* name = nullptr) : name(name != nullptr ? name : "") {
        TraceScope trace("Operation::constructor");
    }
    // Copies share the plain values and hold their own references on the data objects; the
    // name is carried over as well.
    Operation(const Operation& other);
    Operation& operator=(const Operation& other);
    virtual ~Operation() {
        TraceScope trace("Operation::destructor");
        // Only data objects need releasing; with tracing on, clean() always runs for its lines.
        if (holdsDataObjects || Logger::loggingLevel > 0) {
            clean();
        }
    }

    const std::string& getName() const { return name; }

    // Each appends {value, code}; each logs its text at level 4. Note that const char* means
    // one character (PARAM_CHAR) and const char** a string (PARAM_CSTRING). A data object is
    // stored as the record's own copy of *value (a null argument is taken as a null pointer).
    void addParameter(const void* value) { append(value, PARAM_POINTER); }
    void addParameter(const bool* value) { append(value, PARAM_BOOL); }
    void addParameter(const short* value) { append(value, PARAM_SHORT); }
    void addParameter(const int* value) { append(value, PARAM_INT); }
    void addParameter(const long* value) { append(value, PARAM_LONG); }
    void addParameter(const unsigned short* value) { append(value, PARAM_USHORT); }
    void addParameter(const unsigned int* value) { append(value, PARAM_UINT); }
    void addParameter(const unsigned long* value) { append(value, PARAM_ULONG); }
    void addParameter(const float* value) { append(value, PARAM_FLOAT); }
    void addParameter(const double* value) { append(value, PARAM_DOUBLE); }
    void addParameter(const long double* value) { append(value, PARAM_LONGDOUBLE); }
    void addParameter(const char** value) { append(value, PARAM_CSTRING); }
    void addParameter(const char* value) { append(value, PARAM_CHAR); }
    void addParameter(const std::string* value) { append(value, PARAM_STRING); }
    void addParameter(const commonj::sdo::DataObjectPtr* value);

    // Each sets the return slot to {value, code}, releasing a data object the slot held.
    void setReturnValue(const void* value) { setReturn(value, PARAM_POINTER); }
    void setReturnValue(const bool* value) { setReturn(value, PARAM_BOOL); }
    void setReturnValue(const short* value) { setReturn(value, PARAM_SHORT); }
    void setReturnValue(const int* value) { setReturn(value, PARAM_INT); }
    void setReturnValue(const long* value) { setReturn(value, PARAM_LONG); }
    void setReturnValue(const unsigned short* value) { setReturn(value, PARAM_USHORT); }
    void setReturnValue(const unsigned int* value) { setReturn(value, PARAM_UINT); }
    void setReturnValue(const unsigned long* value) { setReturn(value, PARAM_ULONG); }
    void setReturnValue(const float* value) { setReturn(value, PARAM_FLOAT); }
    void setReturnValue(const double* value) { setReturn(value, PARAM_DOUBLE); }
    void setReturnValue(const long double* value) { setReturn(value, PARAM_LONGDOUBLE); }
    void setReturnValue(const char** value) { setReturn(value, PARAM_CSTRING); }
    void setReturnValue(const char* value) { setReturn(value, PARAM_CHAR); }
    void setReturnValue(const std::string* value) { setReturn(value, PARAM_STRING); }
    void setReturnValue(const commonj::sdo::DataObjectPtr* value);

    unsigned int getNParms() const { return parameters.size(); }
    // Throws the string literal "index out of range" (type const char*) for i >= getNParms().
    const Parameter& getParameter(unsigned int i) const;
    // Null for an index out of range.
    void* getParameterValue(unsigned int i) const {
        return i < parameters.size() ? parameters[i].getValue() : nullptr;
    }
    // PARAM_POINTER for an index out of range.
    ParameterType getParameterType(unsigned int i) const {
        return i < parameters.size() ? parameters[i].getType() : PARAM_POINTER;
    }

    void* getReturnValue() const { return returnValue; }
    ParameterType getReturnType() const { return returnType; }

private:
    // The parameters in call order. The first few live inside the record, so that a typical
    // call allocates nothing; a longer list moves to the heap and grows by doubling.
    class ParameterList {
    public:
        // The inline slots are left unset; push_back constructs each one it fills.
        ParameterList() {}
        ParameterList(const ParameterList&) = delete;
        ParameterList& operator=(const ParameterList&) = delete;

        unsigned int size() const { return count; }
        const Parameter& operator[](unsigned int i) const { return slots[i]; }
        const Parameter* begin() const { return slots; }
        const Parameter* end() const { return slots + count; }
        void push_back(Parameter parameter) {
            if (count == capacity) {
                grow(capacity * 2);
            }
            new (slots + count) Parameter(parameter);
            ++count;
        }
        void clear() { count = 0; }
        void reserve(unsigned int wanted) {
            if (wanted > capacity) {
                grow(wanted);
            }
        }

    private:
        static constexpr unsigned int inlineCapacity = 4;
        void grow(unsigned int newCapacity);

        union {
            Parameter inlineSlots[inlineCapacity];
        };
        std::unique_ptr<Parameter[]> heapSlots;
        Parameter* slots = inlineSlots;
        unsigned int count = 0;
        unsigned int capacity = inlineCapacity;
    };

    // Plain values (codes 1 to 14); the logging level is compared before anything else.
    void append(const void* value, ParameterType type) {
        if (Logger::loggingLevel >= 4) {
            logAdded(type);
        }
        parameters.push_back(Parameter(const_cast<void*>(value), type));
    }
    void setReturn(const void* value, ParameterType type) {
        if (Logger::loggingLevel >= 4) {
            logReturned(type);
        }
        if (returnType == PARAM_DATAOBJECT) {
            releaseReturnedDataObject();
        }
        returnValue = const_cast<void*>(value);
        returnType = type;
    }
    static void logAdded(ParameterType type);
    static void logReturned(ParameterType type);
    void releaseReturnedDataObject();
    // Releases the record's data-object copies (parameters and return value).
    void clean();
    // Makes this record a copy of the other, which differs from it.
    void copy(const Operation& other);

    std::string name;
    ParameterList parameters;
    void* returnValue = nullptr;
    ParameterType returnType = PARAM_POINTER;
    // Set once a data-object copy is stored, so that destroying a plain record skips clean().
    bool holdsDataObjects = false;
};

} // namespace sca
} // namespace orvane

#endif
