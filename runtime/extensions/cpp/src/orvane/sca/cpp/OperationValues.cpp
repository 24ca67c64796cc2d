// OperationValues: conversions between Operation slots and C++ values, used by generated code.
#include "orvane/sca/cpp/OperationValues.h"

#include "osoa/sca/ServiceRuntimeException.h"

#include "commonj/sdo/DataObject.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace orvane {
namespace sca {
namespace cpp {

namespace {

using DataObjectPtr = commonj::sdo::DataObjectPtr;

// What a slot holds, read once through the one table of type codes below.
struct Value {
    // The kind says which of the fields below is meaningful; the others keep their defaults. Text
    // and Data only borrow from the slot, so a Value must not outlive what it was read from.
    enum Kind { None, Signed, Unsigned, Floating, Text, Data } kind = None;
    long long signedValue = 0;
    unsigned long long unsignedValue = 0;
    long double floating = 0;
    const char* text = nullptr; // Text: may be null (a null const char*)
    // Counts the characters at text, which need not end in a zero: it is 1 for a PARAM_CHAR and 0
    // for null text.
    std::size_t length = 0;
    bool fromChar = false; // PARAM_CHAR: a number to numeric types, one character to text
    const DataObjectPtr* data = nullptr;
};

Value signedValue(long long v) {
    Value value;
    value.kind = Value::Signed;
    value.signedValue = v;
    return value;
}

Value unsignedValue(unsigned long long v) {
    Value value;
    value.kind = Value::Unsigned;
    value.unsignedValue = v;
    return value;
}

// Widening float or double to long double is exact, so one field serves all three floating codes
// without loss.
Value floatingValue(long double v) {
    Value value;
    value.kind = Value::Floating;
    value.floating = v;
    return value;
}

Value textValue(const char* text, std::size_t length) {
    Value value;
    value.kind = Value::Text;
    value.text = text;
    value.length = length;
    return value;
}

// Fills both forms at once, so the reader chooses: 'A' in ASCII gives 65 to a numeric type and "A"
// to a string. The text is the single character at c, with no terminator, and c must stay alive as
// long as the Value.
Value charValue(const char* c) {
    Value value = textValue(c, 1);
    value.fromChar = true;
    value.signedValue = *c;
    return value;
}

Value dataValue(const DataObjectPtr* data) {
    Value value;
    value.kind = Value::Data;
    value.data = data;
    return value;
}

// Copies a value that travels under its own code; false when the code differs.
template <class T>
bool readExact(void* slot, Operation::ParameterType type, T& value) {
    // The last test matters for types without a code of their own, such as DataObjectPtr: their
    // exactCode is PARAM_NONE, which would otherwise match a slot of type PARAM_NONE and copy from
    // it.
    if (slot == nullptr || type != exactCode<T>() || exactCode<T>() == Operation::PARAM_NONE) {
        return false;
    }
    value = *static_cast<T*>(slot);
    return true;
}

// Reads the slot as the C++ type its code stands for, so a code that does not match the real
// storage is undefined behaviour. A null slot, PARAM_NONE and PARAM_POINTER all give kind None,
// which every convert overload refuses.
Value view(void* slot, Operation::ParameterType type) {
    if (slot == nullptr) {
        return Value();
    }
    switch (type) {
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
        return Value();
    case Operation::PARAM_BOOL:
        return signedValue(*static_cast<bool*>(slot) ? 1 : 0);
    case Operation::PARAM_SHORT:
        return signedValue(*static_cast<short*>(slot));
    case Operation::PARAM_INT:
        return signedValue(*static_cast<int*>(slot));
    case Operation::PARAM_LONG:
        return signedValue(*static_cast<long*>(slot));
    case Operation::PARAM_USHORT:
        return unsignedValue(*static_cast<unsigned short*>(slot));
    case Operation::PARAM_UINT:
        return unsignedValue(*static_cast<unsigned int*>(slot));
    case Operation::PARAM_ULONG:
        return unsignedValue(*static_cast<unsigned long*>(slot));
    case Operation::PARAM_FLOAT:
        return floatingValue(*static_cast<float*>(slot));
    case Operation::PARAM_DOUBLE:
        return floatingValue(*static_cast<double*>(slot));
    case Operation::PARAM_LONGDOUBLE:
        return floatingValue(*static_cast<long double*>(slot));
    case Operation::PARAM_CSTRING: {
        // The slot holds the address of a pointer, not the characters themselves. That inner
        // pointer may be null and is then kept as Text with length 0.
        const char* text = *static_cast<const char**>(slot);
        return textValue(text, text != nullptr ? std::char_traits<char>::length(text) : 0);
    }
    case Operation::PARAM_CHAR:
        return charValue(static_cast<const char*>(slot));
    case Operation::PARAM_STRING: {
        const std::string& text = *static_cast<std::string*>(slot);
        // The size comes from the string, so zeros embedded in it survive a conversion to
        // std::string.
        return textValue(text.c_str(), text.size());
    }
    case Operation::PARAM_DATAOBJECT:
        return dataValue(static_cast<DataObjectPtr*>(slot));
    }
    return Value();
}

// A text that is a whole number in C syntax (decimal or floating point).
bool parseNumber(const Value& text, Value& number) {
    if (text.text == nullptr || text.length == 0) {
        return false;
    }
    // The copy guarantees the terminator that strtoll and strtold need.
    const std::string copy(text.text, text.length);
    char* end = nullptr;
    errno = 0;
    // Whole numbers are tried first so that large ones keep every digit. "42" becomes Signed 42,
    // while "3.7" stops at the point and goes on to strtold.
    const long long integer = std::strtoll(copy.c_str(), &end, 10);
    // The end check refuses trailing characters, so "12x" fails here and below. Leading white
    // space is skipped by the library, so " 12" passes.
    if (errno == 0 && end == copy.c_str() + copy.size()) {
        number = signedValue(integer);
        return true;
    }
    // strtoll sets errno to ERANGE when the text is too large for it, so errno must be cleared
    // before the second attempt. "99999999999999999999" gets this far and becomes a floating
    // value.
    errno = 0;
    const long double floating = std::strtold(copy.c_str(), &end);
    if (errno == 0 && end == copy.c_str() + copy.size()) {
        number = floatingValue(floating);
        return true;
    }
    return false;
}

template <class T>
bool toNumber(const Value& value, T& out) {
    using limits = std::numeric_limits<T>;
    switch (value.kind) {
    case Value::None:
    case Value::Data:
        return false;
    case Value::Text: {
        if (value.fromChar) {
            return toNumber(signedValue(value.signedValue), out);
        }
        Value number;
        if (!parseNumber(value, number)) {
            return false;
        }
        // A text names its number exactly: "5.5" is no whole number, where a double that
        // travels as a double is truncated like any conversion.
        if constexpr (std::is_integral<T>::value && !std::is_same<T, bool>::value) {
            if (number.kind == Value::Floating && number.floating != std::trunc(number.floating)) {
                return false;
            }
        }
        return toNumber(number, out);
    }
    case Value::Signed:
        if constexpr (std::is_same<T, bool>::value) {
            out = value.signedValue != 0;
            return true;
        } else if constexpr (std::is_integral<T>::value) {
            if (limits::is_signed ? (value.signedValue < static_cast<long long>(limits::min()) ||
                                     value.signedValue > static_cast<long long>(limits::max()))
                                  : (value.signedValue < 0 ||
                                     static_cast<unsigned long long>(value.signedValue) >
                                         static_cast<unsigned long long>(limits::max()))) {
                return false;
            }
            out = static_cast<T>(value.signedValue);
            return true;
        } else {
            out = static_cast<T>(value.signedValue);
            return true;
        }
    case Value::Unsigned:
        if constexpr (std::is_same<T, bool>::value) {
            out = value.unsignedValue != 0;
            return true;
        } else if constexpr (std::is_integral<T>::value) {
            if (value.unsignedValue > static_cast<unsigned long long>(limits::max())) {
                return false;
            }
            out = static_cast<T>(value.unsignedValue);
            return true;
        } else {
            out = static_cast<T>(value.unsignedValue);
            return true;
        }
    case Value::Floating:
        if constexpr (std::is_same<T, bool>::value) {
            out = value.floating != 0;
            return true;
        } else if constexpr (std::is_integral<T>::value) {
            // Truncates toward zero; a value outside the type's range is refused.
            if (!std::isfinite(value.floating) ||
                value.floating <= static_cast<long double>(limits::min()) - 1 ||
                value.floating >= static_cast<long double>(limits::max()) + 1) {
                return false;
            }
            out = static_cast<T>(value.floating);
            return true;
        } else {
            if (std::isfinite(value.floating) &&
                std::fabs(value.floating) > static_cast<long double>(limits::max())) {
                return false;
            }
            out = static_cast<T>(value.floating);
            return true;
        }
    }
    return false;
}

std::string numberText(const Value& value) {
    std::ostringstream text;
    switch (value.kind) {
    case Value::Signed:
        text << value.signedValue;
        break;
    case Value::Unsigned:
        text << value.unsignedValue;
        break;
    case Value::Floating:
        // Enough digits for a long double to be read back unchanged. A double 0.5 prints as "0.5",
        // but 0.1 shows the digits of its binary rounding error.
        text.precision(std::numeric_limits<long double>::max_digits10);
        text << value.floating;
        break;
    case Value::None:
    case Value::Text:
    case Value::Data:
        break;
    }
    return text.str();
}

bool isNumber(const Value& value) {
    return value.kind == Value::Signed || value.kind == Value::Unsigned ||
           value.kind == Value::Floating;
}

// Null text is refused while empty text succeeds, since a std::string cannot tell the two apart.
// Assigning by length also handles the view of a single character, which has no terminator.
bool toText(const Value& value, std::string& out) {
    if (value.kind == Value::Text && value.text != nullptr) {
        out.assign(value.text, value.length);
        return true;
    }
    return false;
}

// Numbers are not turned into text here, so reading an int slot as a std::string fails. Only
// writeSlot formats numbers, when a result goes into a string slot.
bool convert(const Value& value, std::string& out) {
    return toText(value, out);
}

// One character as a terminated string; the texts are made once and never change.
const char* singleCharacterText(char c) {
    static const auto texts = [] {
        std::array<std::array<char, 2>, 256> made{};
        for (unsigned int i = 0; i < made.size(); ++i) {
            made[i][0] = static_cast<char>(i);
        }
        return made;
    }();
    return texts[static_cast<unsigned char>(c)].data();
}

bool convert(const Value& value, const char*& out) {
    if (value.kind != Value::Text) {
        return false;
    }
    // A PARAM_CHAR slot designates one character, which is not terminated.
    out = value.fromChar ? singleCharacterText(value.text[0]) : value.text;
    return true;
}

bool convert(const Value& value, DataObjectPtr& out) {
    if (value.kind != Value::Data) {
        return false;
    }
    out = *value.data;
    return true;
}

bool convert(const Value& value, char& out) {
    // A string must be exactly one character long and gives that character, so "7" yields '7' and
    // "12" is refused. Numbers and PARAM_CHAR go through toNumber, where 65 gives 'A' in ASCII and
    // 300 is out of range for an 8-bit char.
    if (value.kind == Value::Text && !value.fromChar) {
        if (value.text == nullptr || value.length != 1) {
            return false;
        }
        out = value.text[0];
        return true;
    }
    return toNumber(value, out);
}

// A text also reads as the XML Schema words, as the orvane command and SOAP peers write them.
bool convert(const Value& value, bool& out) {
    if (value.kind == Value::Text && !value.fromChar && value.text != nullptr) {
        const std::string_view text(value.text, value.length);
        if (text == "true" || text == "false") {
            out = text == "true";
            return true;
        }
    }
    return toNumber(value, out);
}

// Limited to arithmetic types so that it does not compete for strings and data objects. For char
// the plain overload above wins over this template.
template <class T>
std::enable_if_t<std::is_arithmetic<T>::value, bool> convert(const Value& value, T& out) {
    return toNumber(value, out);
}

// Storage for results that no caller slot received; one per type and thread.
template <class T>
T& threadStorage() {
    // The std::string instance is shared by the PARAM_CSTRING case of writeSlot and by the text
    // overloads of setResultConverting, so each of them overwrites text that another left on the
    // same thread.
    thread_local T storage;
    return storage;
}

// It never returns, which the switches over Written rely on: their Refused case would otherwise
// run on into NotApplicable.
[[noreturn]] void throwFailure(const std::string& message) {
    throw osoa::sca::ServiceRuntimeException(
        "ServiceRuntimeException", osoa::sca::ServiceRuntimeException::Error, message.c_str());
}

template <class Slot>
bool writeNumber(void* slot, const Value& value) {
    // Converting into a local first leaves the caller's slot unchanged when the value is refused.
    Slot converted;
    if (!toNumber(value, converted)) {
        return false;
    }
    *static_cast<Slot*>(slot) = converted;
    return true;
}

// NotApplicable means that there is no usable slot or that its kind does not suit the value, so
// the setters replace the return slot. Refused means that the slot takes this kind of value but
// not this one, such as 70000 for a 16-bit short.
enum class Written { Yes, NotApplicable, Refused };

// Writes the value through the caller's preset slot, converting to the slot's type.
Written writeSlot(Operation& operation, const Value& value) {
    void* slot = operation.getReturnValue();
    if (slot == nullptr || value.kind == Value::None) {
        return Written::NotApplicable;
    }
    // Turns the outcome of a numeric write into a Written. A failed number or text is Refused, but
    // a data object has no numeric form at all and counts as NotApplicable.
    auto numeric = [&](bool written) {
        return written ? Written::Yes
                       : (value.kind == Value::Data ? Written::NotApplicable : Written::Refused);
    };
    switch (operation.getReturnType()) {
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
        return Written::NotApplicable;
    case Operation::PARAM_DATAOBJECT:
        // Numbers and text cannot become a data object, so the setter replaces the slot instead of
        // failing.
        if (value.kind != Value::Data) {
            return Written::NotApplicable;
        }
        *static_cast<DataObjectPtr*>(slot) = *value.data;
        return Written::Yes;
    case Operation::PARAM_BOOL:
        return numeric(writeNumber<bool>(slot, value));
    case Operation::PARAM_SHORT:
        return numeric(writeNumber<short>(slot, value));
    case Operation::PARAM_INT:
        return numeric(writeNumber<int>(slot, value));
    case Operation::PARAM_LONG:
        return numeric(writeNumber<long>(slot, value));
    case Operation::PARAM_USHORT:
        return numeric(writeNumber<unsigned short>(slot, value));
    case Operation::PARAM_UINT:
        return numeric(writeNumber<unsigned int>(slot, value));
    case Operation::PARAM_ULONG:
        return numeric(writeNumber<unsigned long>(slot, value));
    case Operation::PARAM_FLOAT:
        return numeric(writeNumber<float>(slot, value));
    case Operation::PARAM_DOUBLE:
        return numeric(writeNumber<double>(slot, value));
    case Operation::PARAM_LONGDOUBLE:
        return numeric(writeNumber<long double>(slot, value));
    case Operation::PARAM_CHAR: {
        char c;
        // The comma expression stores c only after convert has succeeded and then yields true, so
        // a refused value never reaches the slot.
        return numeric(convert(value, c) && ((*static_cast<char*>(slot) = c), true));
    }
    case Operation::PARAM_CSTRING:
    case Operation::PARAM_STRING: {
        // Built in a local before the thread's storage is touched, because the value's text may
        // itself point into that storage.
        std::string text;
        if (isNumber(value)) {
            text = numberText(value);
        } else if (!toText(value, text)) {
            return value.kind == Value::Data ? Written::NotApplicable : Written::Refused;
        }
        if (operation.getReturnType() == Operation::PARAM_STRING) {
            *static_cast<std::string*>(slot) = std::move(text);
        } else {
            // The slot receives only a pointer, so the characters need a home that outlives this
            // call.
            std::string& storage = threadStorage<std::string>();
            storage = std::move(text);
            *static_cast<const char**>(slot) = storage.c_str();
        }
        return Written::Yes;
    }
    }
    return Written::NotApplicable;
}

// Indexed by the numeric value of the type code in codeName, so the order must match the enum
// exactly.
const char* const parameterTypeNames[] = {
    "PARAM_NONE",    "PARAM_POINTER", "PARAM_BOOL",   "PARAM_SHORT",
    "PARAM_INT",     "PARAM_LONG",    "PARAM_USHORT", "PARAM_UINT",
    "PARAM_ULONG",   "PARAM_FLOAT",   "PARAM_DOUBLE", "PARAM_LONGDOUBLE",
    "PARAM_CSTRING", "PARAM_CHAR",    "PARAM_STRING", "PARAM_DATAOBJECT"};

const char* codeName(Operation::ParameterType type) {
    // The unsigned cast makes a negative code a huge index, so the single upper bound catches both
    // ends.
    const auto index = static_cast<unsigned int>(type);
    return index < sizeof(parameterTypeNames) / sizeof(parameterTypeNames[0])
               ? parameterTypeNames[index]
               : "unknown type code";
}

template <class T>
void readParameterAs(const Operation& operation, unsigned int index, T& value,
                     const char* parameterName, const char* typeName) {
    // A lambda, so the text is built only on failure. Positions are counted from 1: index 0 is
    // reported as "parameter 1".
    auto where = [&] {
        return "Operation " + operation.getName() + ": parameter " + std::to_string(index + 1) +
               " (" + parameterName + ")";
    };
    // Checked before any slot is read, so a call with too few arguments fails with a clear
    // message.
    if (index >= operation.getNParms()) {
        throwFailure(where() + " is missing");
    }
    const Operation::ParameterType type = operation.getParameterType(index);
    if (readExact(operation.getParameterValue(index), type, value)) {
        return;
    }
    // A null slot is viewed as None and refused here too, so it is reported as a failed conversion
    // and not as missing.
    if (!convert(view(operation.getParameterValue(index), type), value)) {
        throwFailure(where() + " of type " + codeName(type) + " cannot be converted to " +
                     typeName);
    }
}

template <class T>
void readResultAs(const Operation& operation, T& value, const char* typeName) {
    if (readExact(operation.getReturnValue(), operation.getReturnType(), value)) {
        return;
    }
    const Value result = view(operation.getReturnValue(), operation.getReturnType());
    // Told apart from a failed conversion so the message is accurate. It covers a null slot as
    // well as the codes PARAM_NONE and PARAM_POINTER.
    if (result.kind == Value::None) {
        throwFailure("Operation " + operation.getName() + " returned no value");
    }
    if (!convert(result, value)) {
        throwFailure("Operation " + operation.getName() + ": result of type " +
                     codeName(operation.getReturnType()) + " cannot be converted to " + typeName);
    }
}

// Sets the result: through the caller's slot when it takes it, else in storage of this thread.
template <class Storage>
void setResultAs(Operation& operation, const Value& value, const Storage& stored) {
    // The result comes in two forms: stored for a slot of exactly its type, and value for
    // conversions. An exact match is copied directly, which avoids a detour through the widest
    // type.
    if (operation.getReturnValue() != nullptr &&
        operation.getReturnType() == exactCode<Storage>()) {
        *static_cast<Storage*>(operation.getReturnValue()) = stored;
        return;
    }
    switch (writeSlot(operation, value)) {
    case Written::Yes:
        return;
    case Written::Refused:
        throwFailure("Operation " + operation.getName() + ": result cannot be converted to " +
                     codeName(operation.getReturnType()));
    case Written::NotApplicable:
        break;
    }
    Storage& storage = threadStorage<Storage>();
    // Reached with no return slot, or with one whose code is PARAM_NONE, PARAM_POINTER or
    // PARAM_DATAOBJECT. The operation is pointed at the thread's storage, and the caller's own
    // variable is not written.
    storage = stored;
    operation.setReturnValue(&storage);
}

} // namespace

// Defines the two readers for one type as plain overloads that forward to the templates above.
// const char* is left out of the list because its result reader has to copy the text.
#define ORVANE_CPP_DEFINE_READERS(Type)                                                            \
    void readParameterConverting(const Operation& operation, unsigned int index, Type& value,      \
                                 const char* parameterName, const char* typeName) {                \
        readParameterAs(operation, index, value, parameterName, typeName);                         \
    }                                                                                              \
    void readResultConverting(const Operation& operation, Type& value, const char* typeName) {     \
        readResultAs(operation, value, typeName);                                                  \
    }

ORVANE_CPP_DEFINE_READERS(bool)
ORVANE_CPP_DEFINE_READERS(char)
ORVANE_CPP_DEFINE_READERS(unsigned char)
ORVANE_CPP_DEFINE_READERS(short)
ORVANE_CPP_DEFINE_READERS(unsigned short)
ORVANE_CPP_DEFINE_READERS(int)
ORVANE_CPP_DEFINE_READERS(unsigned int)
ORVANE_CPP_DEFINE_READERS(long)
ORVANE_CPP_DEFINE_READERS(unsigned long)
ORVANE_CPP_DEFINE_READERS(float)
ORVANE_CPP_DEFINE_READERS(double)
ORVANE_CPP_DEFINE_READERS(long double)
ORVANE_CPP_DEFINE_READERS(std::string)
ORVANE_CPP_DEFINE_READERS(commonj::sdo::DataObjectPtr)

#undef ORVANE_CPP_DEFINE_READERS

void readParameterConverting(const Operation& operation, unsigned int index, const char*& value,
                             const char* parameterName, const char* typeName) {
    readParameterAs(operation, index, value, parameterName, typeName);
}

namespace {

// A null const char* result, which reaches the caller as null.
bool isNullText(const Operation& operation) {
    return operation.getReturnType() == Operation::PARAM_CSTRING &&
           operation.getReturnValue() != nullptr &&
           *static_cast<const char* const*>(operation.getReturnValue()) == nullptr;
}

struct ProxyOperation {
    const void* proxy;
    unsigned int method;
    bool operator==(const ProxyOperation& other) const {
        return proxy == other.proxy && method == other.method;
    }
};

struct ProxyOperationHash {
    std::size_t operator()(const ProxyOperation& key) const {
        return std::hash<const void*>()(key.proxy) * 31 + key.method;
    }
};

// The calling thread's texts of const char* results, one per proxy and operation. An entry of
// a proxy that is gone stays until the thread ends or a new proxy at that address replaces it.
using ResultTexts = std::unordered_map<ProxyOperation, std::string, ProxyOperationHash>;

} // namespace

void readResultConverting(const Operation& operation, const char*& value, const char* typeName) {
    if (isNullText(operation)) {
        value = nullptr;
        return;
    }
    // Apart from the wrapper's storage, which the slot may point into.
    struct ResultText {
        std::string text;
    };
    ResultText& storage = threadStorage<ResultText>();
    std::string text;
    readResultAs(operation, text, typeName);
    storage.text = std::move(text);
    value = storage.text.c_str();
}

void readResult(const Operation& operation, const char*& value, const char* typeName,
                const void* proxy, unsigned int method) {
    if (isNullText(operation)) {
        value = nullptr;
        return;
    }
    std::string text;
    readResultAs(operation, text, typeName);
    std::string& kept = threadStorage<ResultTexts>()[ProxyOperation{proxy, method}];
    kept = std::move(text);
    value = kept.c_str();
}

void setResultConverting(Operation& operation, bool value) {
    // In a string slot a bool therefore appears as "1" or "0", not as a word.
    setResultAs(operation, signedValue(value ? 1 : 0), value);
}

void setResultConverting(Operation& operation, char value) {
    // The Value borrows the address of the parameter, which lives until setResultAs has returned.
    setResultAs(operation, charValue(&value), value);
}

void setResultConverting(Operation& operation, unsigned char value) {
    // unsigned char has no type code of its own, so it is stored as unsigned short, which holds
    // all its values on the usual platforms. In a string slot 65 is written as "65", not as a
    // letter.
    setResultAs(operation, unsignedValue(value), static_cast<unsigned short>(value));
}

void setResultConverting(Operation& operation, short value) {
    setResultAs(operation, signedValue(value), value);
}

void setResultConverting(Operation& operation, unsigned short value) {
    setResultAs(operation, unsignedValue(value), value);
}

void setResultConverting(Operation& operation, int value) {
    // As with the other integer overloads, a slot of another type gets a range-checked conversion:
    // -1 fits a long slot but throws for an unsigned int slot.
    setResultAs(operation, signedValue(value), value);
}

void setResultConverting(Operation& operation, unsigned int value) {
    setResultAs(operation, unsignedValue(value), value);
}

void setResultConverting(Operation& operation, long value) {
    setResultAs(operation, signedValue(value), value);
}

void setResultConverting(Operation& operation, unsigned long value) {
    setResultAs(operation, unsignedValue(value), value);
}

void setResultConverting(Operation& operation, float value) {
    setResultAs(operation, floatingValue(value), value);
}

void setResultConverting(Operation& operation, double value) {
    // An integer slot receives the truncated value, so 2.9 is stored as 2, while 1e10 throws for a
    // 32-bit int.
    setResultAs(operation, floatingValue(value), value);
}

void setResultConverting(Operation& operation, long double value) {
    setResultAs(operation, floatingValue(value), value);
}

void setResultConverting(Operation& operation, const char* value) {
    if (value == nullptr && operation.getReturnType() == Operation::PARAM_CSTRING &&
        operation.getReturnValue() != nullptr) {
        *static_cast<const char**>(operation.getReturnValue()) = nullptr;
        return;
    }
    const Value text =
        textValue(value, value != nullptr ? std::char_traits<char>::length(value) : 0);
    if (writeSlot(operation, text) == Written::Yes) {
        return;
    }
    const char*& pointer = threadStorage<const char*>();
    pointer = nullptr;
    if (value != nullptr) {
        std::string& storage = threadStorage<std::string>();
        storage = value;
        pointer = storage.c_str();
    }
    operation.setReturnValue(&pointer);
}

void setResultConverting(Operation& operation, std::string value) {
    // Only borrows from value, so the move into the thread's storage has to wait until writeSlot
    // has finished. For an int slot "42" is written as 42, and "abc" is refused and throws.
    switch (writeSlot(operation, textValue(value.c_str(), value.size()))) {
    case Written::Yes:
        return;
    case Written::Refused:
        throwFailure("Operation " + operation.getName() + ": result cannot be converted to " +
                     codeName(operation.getReturnType()));
    case Written::NotApplicable:
        break;
    }
    // A caller reading PARAM_CSTRING or PARAM_STRING both find the text here.
    std::string& storage = threadStorage<std::string>();
    storage = std::move(value);
    operation.setReturnValue(&storage);
}

void setResultConverting(Operation& operation, commonj::sdo::DataObjectPtr value) {
    // writeSlot never answers Refused for a data object: it is either stored in a PARAM_DATAOBJECT
    // slot or NotApplicable, so there is no failure to report here.
    if (writeSlot(operation, dataValue(&value)) == Written::Yes) {
        return;
    }
    operation.setReturnValue(&value);
}

void throwUnknownOperation(const Operation& operation, const char* serviceName) {
    throwFailure("Unknown operation " + operation.getName() + " on service " + serviceName);
}

} // namespace cpp
} // namespace sca
} // namespace orvane
