// RubyValues: the one table of conversions between Operation values and Ruby values, used by the
// wrapper (parameters in, result out) and the proxy (arguments out, result in).
#include "orvane/sca/ruby/RubyValues.h"

#include "orvane/sca/model/Composite.h"
#include "orvane/sca/ruby/RubyInterpreter.h"
#include "orvane/sca/ruby/RubyProtect.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/XMLDocument.h"
#include "commonj/sdo/XMLHelper.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace orvane {
namespace sca {
namespace ruby {

namespace {

using commonj::sdo::DataObjectPtr;

[[noreturn]] void unsupportedRubyType(VALUE value) {
    throw ConversionError{"Ruby type not supported: " + std::to_string(rb_type(value))};
}

[[noreturn]] void documentNotConverted() {
    throw ConversionError{"Document could not be converted to a DataObject"};
}

bool isDocument(VALUE value) {
    const VALUE documentClass = static_cast<VALUE>(RubyInterpreter::documentClass());
    return !NIL_P(documentClass) && !RB_SPECIAL_CONST_P(value) && rb_obj_class(value) == documentClass;
}

VALUE documentOf(const DataObjectPtr& object, model::Composite* composite) {
    const VALUE documentClass = static_cast<VALUE>(RubyInterpreter::documentClass());
    if (NIL_P(documentClass)) {
        throw ConversionError{"REXML is not available to carry a DataObject"};
    }
    const commonj::sdo::Type& type = object->getType();
    const std::string xml = composite->getXMLHelper()->save(
        object, type.getURI() != nullptr ? type.getURI() : "", type.getName(), -1);
    VALUE text = newRubyString(xml);
    return protect([&] { return rb_funcall(documentClass, rb_intern("new"), 1, text); });
}

DataObjectPtr dataObjectOf(VALUE document, model::Composite* composite) {
    const std::string xml = rubyText(document);
    commonj::sdo::XMLDocumentPtr loaded = composite->getXMLHelper()->load(xml);
    DataObjectPtr root = loaded ? loaded->getRootDataObject() : DataObjectPtr();
    if (!root) {
        documentNotConverted();
    }
    return root;
}

// A Ruby Integer beyond a Fixnum as a C number: a long when it fits one (Ruby makes Bignums of
// values from 2**62), else a double when that holds it exactly; anything else would arrive
// as another number, so it is refused.
struct WideInteger {
    bool fitsLong = false;
    long integer = 0;
    double real = 0;
};

WideInteger wideIntegerOf(VALUE value) {
    WideInteger wide;
    const int sign = rb_integer_pack(value, &wide.integer, 1, sizeof wide.integer, 0,
                                     INTEGER_PACK_LSWORD_FIRST | INTEGER_PACK_NATIVE_BYTE_ORDER |
                                         INTEGER_PACK_2COMP);
    if (sign >= -1 && sign <= 1) {
        wide.fitsLong = true;
        return wide;
    }
    const bool exact = protect([&] {
        wide.real = rb_big2dbl(value);
        return rb_big_eq(value, DBL2NUM(wide.real));
    }) == Qtrue;
    if (!exact) {
        const VALUE digits = protect([&] { return rb_big2str(value, 10); });
        throw ConversionError{"Ruby number out of range: " + rubyText(digits)};
    }
    return wide;
}

// The text as a C string, which ends at the first NUL: one inside is refused rather than cut.
const char* cStringOf(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        throw ConversionError{"Ruby string holds a NUL character, which a C string cannot carry"};
    }
    return text.c_str();
}

// A Ruby result reduced to the columns of the result table.
struct Scalar {
    enum Kind { Boolean, Integer, Real, Text } kind = Boolean;
    bool boolean = false;
    long integer = 0;
    double real = 0;
    bool bignum = false;
    std::string text;
};

Scalar scalarOf(VALUE value) {
    Scalar scalar;
    scalar.kind = Scalar::Boolean;
    switch (rb_type(value)) {
    case T_TRUE:
    case T_FALSE:
        scalar.boolean = RTEST(value);
        return scalar;
    case T_FIXNUM:
        scalar.kind = Scalar::Integer;
        scalar.integer = FIX2LONG(value);
        return scalar;
    case T_FLOAT:
        scalar.kind = Scalar::Real;
        scalar.real = RFLOAT_VALUE(value);
        return scalar;
    case T_BIGNUM: {
        const WideInteger wide = wideIntegerOf(value);
        if (wide.fitsLong) {
            scalar.kind = Scalar::Integer;
            scalar.integer = wide.integer;
        } else {
            scalar.kind = Scalar::Real;
            scalar.bignum = true;
            scalar.real = wide.real;
        }
        return scalar;
    }
    case T_STRING:
        scalar.kind = Scalar::Text;
        scalar.text.assign(RSTRING_PTR(value), static_cast<std::size_t>(RSTRING_LEN(value)));
        return scalar;
    default:
        unsupportedRubyType(value);
    }
}

// "%f" text (the result table's), or "%g" text when short is set (for messages).
std::string formatted(double value, bool shortForm = false) {
    char buffer[512];
    if (shortForm) {
        snprintf(buffer, sizeof buffer, "%g", value);
    } else {
        snprintf(buffer, sizeof buffer, "%f", value);
    }
    return buffer;
}

// "d truncated toward zero", refusing what no 64-bit integer holds.
long long truncated(double value) {
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0)) {
        throw ConversionError{"Ruby number out of range: " + formatted(value, true)};
    }
    return static_cast<long long>(value);
}

[[noreturn]] void integerOutOfRange(long long value) {
    throw ConversionError{"Ruby number out of range: " + std::to_string(value)};
}

long long integerOf(const Scalar& scalar) {
    switch (scalar.kind) {
    case Scalar::Boolean:
        return scalar.boolean ? 1 : 0;
    case Scalar::Integer:
        return scalar.integer;
    case Scalar::Real:
        return truncated(scalar.real);
    case Scalar::Text: {
        // As atol reads it (leading blanks, then as much as forms a number), without overflow.
        errno = 0;
        const long long value = std::strtoll(scalar.text.c_str(), nullptr, 10);
        if (errno == ERANGE) {
            throw ConversionError{"Ruby number out of range: " + scalar.text};
        }
        return value;
    }
    }
    return 0;
}

// The whole number for an integer slot, refused rather than wrapped when the slot's type
// cannot hold it.
template <class T>
T integerWithin(const Scalar& scalar) {
    const long long value = integerOf(scalar);
    if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        (value > 0 && static_cast<unsigned long long>(value) > std::numeric_limits<T>::max())) {
        integerOutOfRange(value);
    }
    return static_cast<T>(value);
}

double realOf(const Scalar& scalar) {
    switch (scalar.kind) {
    case Scalar::Boolean:
        return scalar.boolean ? 1.0 : 0.0;
    case Scalar::Integer:
        return static_cast<double>(scalar.integer);
    case Scalar::Real:
        return scalar.real;
    case Scalar::Text:
        return std::strtod(scalar.text.c_str(), nullptr);
    }
    return 0;
}

bool booleanOf(const Scalar& scalar) {
    switch (scalar.kind) {
    case Scalar::Boolean:
        return scalar.boolean;
    case Scalar::Integer:
        return scalar.integer != 0;
    case Scalar::Real:
        return scalar.real != 0.0;
    case Scalar::Text:
        return !(scalar.text.empty() || scalar.text == "0" || scalar.text == "false");
    }
    return false;
}

// The text of a scalar; constant texts for booleans, else kept in storage.
std::string textOf(const Scalar& scalar) {
    switch (scalar.kind) {
    case Scalar::Boolean:
        return scalar.boolean ? "true" : "false";
    case Scalar::Integer:
        return std::to_string(scalar.integer);
    case Scalar::Real:
        return formatted(scalar.real);
    case Scalar::Text:
        return scalar.text;
    }
    return std::string();
}

// A result for a slot the caller did not preset: under the code of the Ruby value.
void replaceResult(Operation& operation, const Scalar& scalar, ResultStorage& storage) {
    switch (scalar.kind) {
    case Scalar::Boolean:
        storage.boolean = scalar.boolean;
        operation.setReturnValue(&storage.boolean);
        return;
    case Scalar::Integer:
        storage.integer = scalar.integer;
        operation.setReturnValue(&storage.integer);
        return;
    case Scalar::Real:
        if (scalar.bignum) {
            storage.wide = scalar.real;
            operation.setReturnValue(&storage.wide);
        } else {
            storage.real = scalar.real;
            operation.setReturnValue(&storage.real);
        }
        return;
    case Scalar::Text:
        storage.text = scalar.text;
        storage.textPointer = cStringOf(storage.text);
        operation.setReturnValue(&storage.textPointer);
        return;
    }
}

} // namespace

VALUE toRuby(const void* value, Operation::ParameterType type, model::Composite* composite) {
    switch (type) {
    case Operation::PARAM_BOOL:
        return value == nullptr ? Qnil : INT2FIX(*static_cast<const bool*>(value) ? 1 : 0);
    case Operation::PARAM_SHORT:
        return value == nullptr ? Qnil : INT2FIX(*static_cast<const short*>(value));
    case Operation::PARAM_USHORT:
        return value == nullptr ? Qnil : INT2FIX(*static_cast<const unsigned short*>(value));
    case Operation::PARAM_INT:
        return value == nullptr ? Qnil : INT2FIX(*static_cast<const int*>(value));
    case Operation::PARAM_UINT:
        return value == nullptr ? Qnil
                                : protect([&] { return UINT2NUM(*static_cast<const unsigned int*>(value)); });
    case Operation::PARAM_LONG:
        return value == nullptr ? Qnil : protect([&] { return LONG2NUM(*static_cast<const long*>(value)); });
    case Operation::PARAM_ULONG:
        return value == nullptr
                   ? Qnil
                   : protect([&] { return ULONG2NUM(*static_cast<const unsigned long*>(value)); });
    case Operation::PARAM_FLOAT:
        return value == nullptr ? Qnil : protect([&] { return DBL2NUM(*static_cast<const float*>(value)); });
    case Operation::PARAM_DOUBLE:
        return value == nullptr ? Qnil
                                : protect([&] { return DBL2NUM(*static_cast<const double*>(value)); });
    case Operation::PARAM_LONGDOUBLE:
        return value == nullptr ? Qnil : protect([&] {
            return DBL2NUM(static_cast<double>(*static_cast<const long double*>(value)));
        });
    case Operation::PARAM_CSTRING: {
        const char* text = value == nullptr ? nullptr : *static_cast<const char* const*>(value);
        return text == nullptr ? Qnil : newRubyString(text, std::char_traits<char>::length(text));
    }
    case Operation::PARAM_STRING:
        return value == nullptr ? Qnil : newRubyString(*static_cast<const std::string*>(value));
    case Operation::PARAM_DATAOBJECT: {
        const DataObjectPtr* object = static_cast<const DataObjectPtr*>(value);
        return object == nullptr || !*object ? Qnil : documentOf(*object, composite);
    }
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
    case Operation::PARAM_CHAR:
        break;
    }
    throw ConversionError{"Operation parameter type not supported" + std::to_string(type)};
}

ArgumentStorage::ArgumentStorage(int count) : slots(count > 0 ? count : 0) {
    texts.reserve(slots.size());
}

void addArgument(Operation& operation, VALUE argument, ArgumentStorage& storage,
                 model::Composite* composite) {
    ArgumentStorage::Slot& slot = storage.slots.at(operation.getNParms());
    switch (rb_type(argument)) {
    case T_TRUE:
    case T_FALSE:
        slot.boolean = RTEST(argument);
        operation.addParameter(&slot.boolean);
        return;
    case T_FIXNUM:
        slot.integer = FIX2LONG(argument);
        operation.addParameter(&slot.integer);
        return;
    case T_BIGNUM: {
        const WideInteger wide = wideIntegerOf(argument);
        if (wide.fitsLong) {
            slot.integer = wide.integer;
            operation.addParameter(&slot.integer);
        } else {
            slot.wide = wide.real;
            operation.addParameter(&slot.wide);
        }
        return;
    }
    case T_FLOAT:
        slot.real = RFLOAT_VALUE(argument);
        operation.addParameter(&slot.real);
        return;
    case T_STRING:
        storage.texts.emplace_back(RSTRING_PTR(argument),
                                   static_cast<std::size_t>(RSTRING_LEN(argument)));
        slot.text = cStringOf(storage.texts.back());
        operation.addParameter(&slot.text);
        return;
    default:
        break;
    }
    if (!isDocument(argument)) {
        unsupportedRubyType(argument);
    }
    DataObjectPtr root = dataObjectOf(argument, composite);
    operation.addParameter(&root);
}

void setResult(Operation& operation, VALUE result, ResultStorage& storage,
               model::Composite* composite) {
    if (isDocument(result)) {
        DataObjectPtr root = dataObjectOf(result, composite);
        operation.setReturnValue(&root);
        return;
    }
    const Scalar scalar = scalarOf(result);
    void* slot = operation.getReturnValue();
    if (slot == nullptr) {
        replaceResult(operation, scalar, storage);
        return;
    }
    switch (operation.getReturnType()) {
    case Operation::PARAM_BOOL:
        *static_cast<bool*>(slot) = booleanOf(scalar);
        return;
    case Operation::PARAM_SHORT:
        *static_cast<short*>(slot) = integerWithin<short>(scalar);
        return;
    case Operation::PARAM_USHORT:
        *static_cast<unsigned short*>(slot) = integerWithin<unsigned short>(scalar);
        return;
    case Operation::PARAM_INT:
        *static_cast<int*>(slot) = integerWithin<int>(scalar);
        return;
    case Operation::PARAM_UINT:
        *static_cast<unsigned int*>(slot) = integerWithin<unsigned int>(scalar);
        return;
    case Operation::PARAM_LONG:
        *static_cast<long*>(slot) = integerWithin<long>(scalar);
        return;
    case Operation::PARAM_ULONG:
        *static_cast<unsigned long*>(slot) = integerWithin<unsigned long>(scalar);
        return;
    case Operation::PARAM_FLOAT:
        *static_cast<float*>(slot) = static_cast<float>(realOf(scalar));
        return;
    case Operation::PARAM_DOUBLE:
        *static_cast<double*>(slot) = realOf(scalar);
        return;
    case Operation::PARAM_LONGDOUBLE:
        *static_cast<long double*>(slot) = realOf(scalar);
        return;
    case Operation::PARAM_CSTRING:
        storage.text = textOf(scalar);
        *static_cast<const char**>(slot) = cStringOf(storage.text);
        return;
    case Operation::PARAM_STRING:
        *static_cast<std::string*>(slot) = textOf(scalar);
        return;
    case Operation::PARAM_NONE:
    case Operation::PARAM_POINTER:
    case Operation::PARAM_CHAR:
    case Operation::PARAM_DATAOBJECT:
        replaceResult(operation, scalar, storage);
        return;
    }
}

} // namespace ruby
} // namespace sca
} // namespace orvane
