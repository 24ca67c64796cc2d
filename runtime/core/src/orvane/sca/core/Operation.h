// Operation: the language-neutral invocation record that carries every call between components.
#ifndef ORVANE_SCA_CORE_OPERATION_H
#define ORVANE_SCA_CORE_OPERATION_H

#include "commonj/sdo/RefCountingPointer.h"

#include <cstddef>
#include <memory>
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
    explicit Operation(const char* name = nullptr);
    // Copies share the plain values and hold their own references on the data objects; the
    // name is carried over as well.
    Operation(const Operation& other);
    Operation& operator=(const Operation& other);
    virtual ~Operation();

    const std::string& getName() const { return name; }

    // Each appends {value, code}; each logs its text at level 4. Note that const char* means
    // one character (PARAM_CHAR) and const char** a string (PARAM_CSTRING). A data object is
    // stored as the record's own copy of *value (a null argument is taken as a null pointer).
    void addParameter(const void* value);
    void addParameter(const bool* value);
    void addParameter(const short* value);
    void addParameter(const int* value);
    void addParameter(const long* value);
    void addParameter(const unsigned short* value);
    void addParameter(const unsigned int* value);
    void addParameter(const unsigned long* value);
    void addParameter(const float* value);
    void addParameter(const double* value);
    void addParameter(const long double* value);
    void addParameter(const char** value);
    void addParameter(const char* value);
    void addParameter(const std::string* value);
    void addParameter(const commonj::sdo::DataObjectPtr* value);

    // Each sets the return slot to {value, code}, releasing a data object the slot held.
    void setReturnValue(const void* value);
    void setReturnValue(const bool* value);
    void setReturnValue(const short* value);
    void setReturnValue(const int* value);
    void setReturnValue(const long* value);
    void setReturnValue(const unsigned short* value);
    void setReturnValue(const unsigned int* value);
    void setReturnValue(const unsigned long* value);
    void setReturnValue(const float* value);
    void setReturnValue(const double* value);
    void setReturnValue(const long double* value);
    void setReturnValue(const char** value);
    void setReturnValue(const char* value);
    void setReturnValue(const std::string* value);
    void setReturnValue(const commonj::sdo::DataObjectPtr* value);

    unsigned int getNParms() const { return parameters.size(); }
    // Throws the string literal "index out of range" (type const char*) for i >= getNParms().
    const Parameter& getParameter(unsigned int i) const;
    // Null for an index out of range.
    void* getParameterValue(unsigned int i) const;
    // PARAM_POINTER for an index out of range.
    ParameterType getParameterType(unsigned int i) const;

    void* getReturnValue() const { return returnValue; }
    ParameterType getReturnType() const { return returnType; }

private:
    // The parameters in call order. The first few live inside the record, so that a typical
    // call allocates nothing; a longer list moves to the heap and grows by doubling.
    class ParameterList {
    public:
        ParameterList() = default;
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
            slots[count++] = parameter;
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

        Parameter inlineSlots[inlineCapacity];
        std::unique_ptr<Parameter[]> heapSlots;
        Parameter* slots = inlineSlots;
        unsigned int count = 0;
        unsigned int capacity = inlineCapacity;
    };

    void append(const void* value, ParameterType type);
    void setReturn(const void* value, ParameterType type);
    // Releases the record's data-object copies (parameters and return value).
    void clean();
    // Makes this record a copy of the other, which differs from it.
    void copy(const Operation& other);

    std::string name;
    ParameterList parameters;
    void* returnValue = nullptr;
    ParameterType returnType = PARAM_POINTER;
};

} // namespace sca
} // namespace orvane

#endif
