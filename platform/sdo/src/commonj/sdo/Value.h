// Internal: how values are stored and converted between the data kinds.
#ifndef COMMONJ_SDO_VALUE_H
#define COMMONJ_SDO_VALUE_H

#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/Type.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace commonj {
namespace sdo {

class Property;

/// The representation a value has in storage and in transit. Text covers String, URI,
/// BigDecimal, BigInteger and data types of no built-in kind; Date holds seconds in `l`.
enum class Kind : uint8_t {
    Boolean,
    Byte,
    Character,
    Short,
    Integer,
    Long,
    Float,
    Double,
    Date,
    Text,
    Bytes,
    DataObject
};
constexpr int kKindCount = 12;

Kind storageKind(Type::Types typeEnum);
const char* kindName(Kind kind);

union Number {
    bool b;
    char c;
    wchar_t w;
    int16_t s;
    int32_t i;
    int64_t l;
    float f;
    double d;
};

/// A value in transit: text and object are borrowed, not owned.
struct Scalar {
    Kind kind = Kind::Text;
    Number n{};
    std::string_view text;
    DataObject* object = nullptr;

    static Scalar ofText(std::string_view t) {
        Scalar s;
        s.kind = Kind::Text;
        s.text = t;
        return s;
    }
};

/// A stored value: numbers in `n`, text and bytes in `text` (for the other kinds `text`
/// caches the text form handed out as const char*), data objects in `object`.
struct Value {
    Number n{};
    std::string text;
    DataObjectPtr object;
    bool isSet = false;
    /// A nil value (xsi:nil): set, reading as the zero value of its kind.
    bool isNull = false;

    Scalar view(Kind kind) const {
        Scalar s;
        s.kind = kind;
        s.n = n;
        s.text = text;
        s.object = object.get();
        return s;
    }
};

/// Converts `in` to kind `to` by the conversion rules; `toEnum` refines text kinds
/// (BigInteger and BigDecimal text is checked). Text and bytes results are written into
/// `buffer` and the result's text views it. `where` names the property in messages.
/// Throws SDOInvalidConversionException.
Scalar convert(const Scalar& in, Kind to, Type::Types toEnum, std::string& buffer,
               const Property* where);

void storeConverted(Value& value, Kind storage, Type::Types storageEnum, const Scalar& in,
                    const Property* where);

/// Stores `in` into `value` as kind `storage`, converting as needed; marks it set.
inline void store(Value& value, Kind storage, Type::Types storageEnum, const Scalar& in,
                  const Property* where) {
    value.isNull = false;
    if (in.kind == storage && storage < Kind::Text) {
        value.n = in.n;
        value.isSet = true;
    } else if (in.kind == storage && storage == Kind::Text && storageEnum != Type::BigIntegerType &&
               storageEnum != Type::BigDecimalType) {
        value.text.assign(in.text.data(), in.text.size());
        value.isSet = true;
    } else {
        storeConverted(value, storage, storageEnum, in, where);
    }
}

/// " for property NAME of type URI#TYPE", or "" without a property.
std::string describe(const Property* where);

/// Formats a time in the XML Schema dateTime form "YYYY-MM-DDThh:mm:ssZ" (UTC).
std::string formatDate(int64_t seconds);
/// Formats a time in the XML Schema date form: "YYYY-MM-DD" for a UTC midnight; for another
/// instant that is a whole minute, the day and zone at whose midnight it falls (e.g.
/// "1999-10-20+02:00" for 1999-10-19T22:00:00Z), so that reading it back gives the same
/// instant; otherwise the UTC day, the time of day dropped.
std::string formatDateOnly(int64_t seconds);
/// Parses the XML Schema date and dateTime forms (see SDODate for zones and fractions).
bool parseDate(std::string_view text, int64_t& seconds);

} // namespace sdo
} // namespace commonj

#endif
