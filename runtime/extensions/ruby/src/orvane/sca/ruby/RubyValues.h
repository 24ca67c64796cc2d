// RubyValues: the one table of conversions between Operation values and Ruby values, used by the
// wrapper (parameters in, result out) and the proxy (arguments out, result in).
#ifndef ORVANE_SCA_RUBY_RUBYVALUES_H
#define ORVANE_SCA_RUBY_RUBYVALUES_H

#include "orvane/sca/core/Operation.h"

#include <ruby.h>

#include <string>
#include <vector>

namespace orvane {
namespace sca {

namespace model {
class Composite;
}

namespace ruby {

// A value that has no conversion; the caller reports the message as its kind of error.
struct ConversionError {
    std::string message;
};

// An Operation value as Ruby sees it: booleans as the Integer 1 or 0, numbers as Integer or
// Float, texts as String, a data object as REXML::Document of its XML (root element named
// after its type, saved by the composite's XML helper); a null value is nil. Throws
// ConversionError "Operation parameter type not supported" + code for the other codes.
VALUE toRuby(const void* value, Operation::ParameterType type, model::Composite* composite);

// Holds what the parameters of one proxy call point at, for the length of the call.
class ArgumentStorage {
public:
    explicit ArgumentStorage(int count);
    ArgumentStorage(const ArgumentStorage&) = delete;
    ArgumentStorage& operator=(const ArgumentStorage&) = delete;

private:
    friend void addArgument(Operation&, VALUE, ArgumentStorage&, model::Composite*);
    struct Slot {
        bool boolean;
        long integer;
        double real;
        long double wide;
        const char* text;
    };
    std::vector<Slot> slots;
    std::vector<std::string> texts;
};

// Appends a Ruby argument to the operation: true/false as PARAM_BOOL, an Integer that fits a
// machine word as PARAM_LONG, a larger one that a double holds exactly as PARAM_LONGDOUBLE, a
// Float as PARAM_DOUBLE, a String as PARAM_CSTRING (a copy), a REXML::Document as its root data
// object, loaded by the composite's XML helper. Throws ConversionError "Ruby type not
// supported: " + the value's rb_type code, "Ruby number out of range: " + the digits of an
// Integer no C number holds exactly, "Ruby string holds a NUL character, which a C string
// cannot carry", or "Document could not be converted to a DataObject".
void addArgument(Operation& operation, VALUE argument, ArgumentStorage& storage,
                 model::Composite* composite);

// Values the wrapper returns from storage of its own; one per calling thread, valid until
// that thread's next call into a Ruby component.
struct ResultStorage {
    bool boolean = false;
    long integer = 0;
    double real = 0;
    long double wide = 0;
    std::string text;
    const char* textPointer = nullptr;
};

// Stores the result of a component method in the operation. A preset return slot of a
// numeric, boolean or text code receives the value converted to its type; otherwise the
// slot is replaced by one in storage under the code of the Ruby value. A REXML::Document
// always becomes the return value as its root data object. Throws ConversionError "Ruby type
// not supported: " + code (nil included), "Document could not be converted to a DataObject",
// "Ruby number out of range: " + value for a number an integer slot cannot take or an
// Integer no C number holds exactly, or the NUL message
// above for a String with a NUL that would leave as a C string.
void setResult(Operation& operation, VALUE result, ResultStorage& storage,
               model::Composite* composite);

} // namespace ruby
} // namespace sca
} // namespace orvane

#endif
