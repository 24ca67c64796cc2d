// Internal: the one table of conversions between the data kinds, and its helpers.
#include "commonj/sdo/Value.h"

#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace commonj {
namespace sdo {

namespace {

// Converts scalars between the data kinds and writes them into stored values. storeConverted
// copies a scalar that already has the storage kind, big numbers excepted, and otherwise calls
// convert, which consults kAllowed first and then the helper for the target kind. The helpers lean
// on that check: kinds the table rules out fall through to a dummy result. Text and bytes results
// are views of the caller's buffer or of the input, so both must outlive the returned Scalar.
// Failed conversions throw SDOInvalidConversionException, while parseDate returns false and leaves
// the message to its caller.
constexpr bool T = true;
constexpr bool F = false;

// kAllowed[from][to], in the order of Kind: Boolean, Byte, Character, Short, Integer, Long,
// Float, Double, Date, Text, Bytes, DataObject.
constexpr bool kAllowed[kKindCount][kKindCount] = {
    /* Boolean    */ {T, F, F, F, F, F, F, F, F, T, F, F},
    /* Byte       */ {F, T, F, T, T, T, T, T, F, T, F, F},
    /* Character  */ {F, F, T, F, F, F, F, F, F, T, F, F},
    /* Short      */ {F, T, F, T, T, T, T, T, F, T, F, F},
    /* Integer    */ {F, T, F, T, T, T, T, T, F, T, F, F},
    /* Long       */ {F, T, F, T, T, T, T, T, T, T, F, F},
    /* Float      */ {F, T, F, T, T, T, T, T, F, T, F, F},
    /* Double     */ {F, T, F, T, T, T, T, T, F, T, F, F},
    /* Date       */ {F, F, F, F, F, T, F, F, T, T, F, F},
    /* Text       */ {T, T, T, T, T, T, T, T, T, T, T, F},
    /* Bytes      */ {F, F, F, F, F, F, F, F, F, T, T, F},
    /* DataObject */ {F, F, F, F, F, F, F, F, F, F, F, T},
};

// Returns a view into the same characters, so the result lives only as long as the text passed in.
std::string_view trimmed(std::string_view t) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && space(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && space(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

[[noreturn]] void badText(std::string_view text, Kind to, const Property* where) {
    throw SDOInvalidConversionException("Cannot convert the text \"" + std::string(text) +
                                        "\" to " + kindName(to) + describe(where));
}

[[noreturn]] void doesNotFit(const std::string& value, Kind to, const Property* where) {
    throw SDOInvalidConversionException("The value " + value + " does not fit in " + kindName(to) +
                                        describe(where));
}

// Date is left out although it is held as an integer, so callers that accept it name it
// separately.
bool isIntegral(Kind k) {
    return k == Kind::Byte || k == Kind::Short || k == Kind::Integer || k == Kind::Long;
}

// Date shares the 64-bit member with Long. Callers pass only the integral kinds or Date, so the 0
// at the end is no real value.
int64_t integralOf(const Scalar& s) {
    switch (s.kind) {
    case Kind::Byte:
        return s.n.c;
    case Kind::Short:
        return s.n.s;
    case Kind::Integer:
        return s.n.i;
    case Kind::Long:
    case Kind::Date:
        return s.n.l;
    case Kind::Boolean:
    case Kind::Character:
    case Kind::Float:
    case Kind::Double:
    case Kind::Text:
    case Kind::Bytes:
    case Kind::DataObject:
        break;
    }
    return 0;
}

// Reads a number that fills t, after an optional '+'; the error says why it could not
// (std::errc::invalid_argument for text left over).
template <typename Number>
std::errc readWhole(std::string_view t, Number& v) {
    // std::from_chars does not accept a leading plus sign itself.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops quietly at the first character it cannot use: "12x" yields 12 with end at
    // the x, which must count as an error.
    if (ec == std::errc() && end != t.data() + t.size()) {
        return std::errc::invalid_argument;
    }
    return ec;
}

int64_t parseInteger(std::string_view text, Kind to, const Property* where) {
    int64_t v = 0;
    const std::errc ec = readWhole(trimmed(text), v);
    // Digits beyond 64 bits are reported as a value that does not fit; text such as "12x" or an
    // empty string is reported as unconvertible.
    if (ec == std::errc::result_out_of_range) {
        doesNotFit(std::string(trimmed(text)), to, where);
    }
    if (ec != std::errc()) {
        badText(text, to, where);
    }
    return v;
}

double parseFloating(std::string_view text, Kind to, const Property* where) {
    std::string_view t = trimmed(text);
    // The upper-case spellings are matched by hand and are the ones formatInto writes for
    // infinities.
    if (t == "INF" || t == "+INF") {
        return std::numeric_limits<double>::infinity();
    }
    if (t == "-INF") {
        return -std::numeric_limits<double>::infinity();
    }
    double v = 0;
    // Every failure counts as bad text here, including a magnitude beyond double such as 1e999.
    if (readWhole(t, v) != std::errc()) {
        badText(text, to, where);
    }
    return v;
}

// to and where are used only for the error message when text is parsed.
double floatingOf(const Scalar& s, Kind to, const Property* where) {
    switch (s.kind) {
    case Kind::Float:
        return s.n.f;
    case Kind::Double:
        return s.n.d;
    case Kind::Text:
        return parseFloating(s.text, to, where);
    case Kind::Byte:
    case Kind::Short:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Date:
        return static_cast<double>(integralOf(s));
    case Kind::Boolean:
    case Kind::Character:
    case Kind::Bytes:
    case Kind::DataObject:
        break;
    }
    return 0;
}

// Brings every source to 64 bits first and then applies the limits of the target: 300 for Byte
// gets through the first stage and fails against 127.
int64_t toIntegral(const Scalar& in, Kind to, const Property* where) {
    int64_t v = 0;
    if (isIntegral(in.kind) || in.kind == Kind::Date) {
        v = integralOf(in);
    } else if (in.kind == Kind::Text) {
        v = parseInteger(in.text, to, where);
    } else {
        double d = floatingOf(in, to, where);
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!(d > -9223372036854775808.0 - 1.0 && d < 9223372036854775808.0)) {
            // NaN ends up here too, since comparisons with it are false and the condition is
            // negated.
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, d);
            doesNotFit(std::string(buf, r.ptr), to, where);
        }
        // The cast drops the fraction towards zero: 3.9 becomes 3 and -3.9 becomes -3.
        v = static_cast<int64_t>(d);
    }
    // Long keeps these full limits, so the check at the end cannot refuse it.
    int64_t lo = std::numeric_limits<int64_t>::min();
    int64_t hi = std::numeric_limits<int64_t>::max();
    switch (to) {
    case Kind::Byte:
        lo = std::numeric_limits<signed char>::min();
        hi = std::numeric_limits<signed char>::max();
        break;
    case Kind::Short:
        lo = std::numeric_limits<int16_t>::min();
        hi = std::numeric_limits<int16_t>::max();
        break;
    case Kind::Integer:
        lo = std::numeric_limits<int32_t>::min();
        hi = std::numeric_limits<int32_t>::max();
        break;
    case Kind::Long:
    case Kind::Date:
    case Kind::Boolean:
    case Kind::Character:
    case Kind::Float:
    case Kind::Double:
    case Kind::Text:
    case Kind::Bytes:
    case Kind::DataObject:
        break;
    }
    if (v < lo || v > hi) {
        doesNotFit(std::to_string(v), to, where);
    }
    return v;
}

// Matching is case-sensitive: " true " is accepted after trimming, "True" is not.
bool parseBoolean(std::string_view text, const Property* where) {
    std::string_view t = trimmed(text);
    if (t == "true" || t == "1") {
        return true;
    }
    if (t == "false" || t == "0") {
        return false;
    }
    badText(text, Kind::Boolean, where);
}

// Puts the high bits in the lead byte and six bits in each following byte: U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes text holding exactly one UTF-8 character.
wchar_t parseCharacter(std::string_view text, const Property* where) {
    // Read as unsigned, because bytes from 0x80 up could be negative as plain char and break the
    // comparisons below.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    uint32_t cp = 0;
    size_t len = 0;
    // The lead byte gives the length and the top bits of the code point; len stays 0 for empty
    // text, a stray continuation byte or a sequence cut short.
    if (n >= 1 && p[0] < 0x80) {
        cp = p[0];
        len = 1;
    } else if (n >= 2 && (p[0] & 0xE0) == 0xC0) {
        cp = p[0] & 0x1F;
        len = 2;
    } else if (n >= 3 && (p[0] & 0xF0) == 0xE0) {
        cp = p[0] & 0x0F;
        len = 3;
    } else if (n >= 4 && (p[0] & 0xF8) == 0xF0) {
        cp = p[0] & 0x07;
        len = 4;
    }
    // Text that goes on after the first character is refused too: "ab" has n 2 but len 1. Nothing
    // is trimmed, so a single space is a character.
    if (len == 0 || len != n) {
        badText(text, Kind::Character, where);
    }
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            badText(text, Kind::Character, where);
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return static_cast<wchar_t>(cp);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The trimmed text without its sign.
std::string_view unsignedPart(std::string_view t) {
    t = trimmed(t);
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        t.remove_prefix(1);
    }
    return t;
}

// Checks the form only, with no limit on length. A lone sign leaves an empty rest and fails.
bool isBigInteger(std::string_view t) {
    t = unsignedPart(t);
    if (t.empty()) {
        return false;
    }
    for (char c : t) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// At least one digit is needed and at most one point: "5." and ".5" pass, "." fails, and so does
// an exponent.
bool isBigDecimal(std::string_view t) {
    t = unsignedPart(t);
    bool digits = false;
    bool point = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

void formatInto(const Scalar& in, Type::Types toEnum, std::string& out) {
    char buf[64];
    switch (in.kind) {
    case Kind::Boolean:
        out = in.n.b ? "true" : "false";
        return;
    case Kind::Byte:
    case Kind::Short:
    case Kind::Integer:
    case Kind::Long: {
        auto r = std::to_chars(buf, buf + sizeof buf, integralOf(in));
        out.assign(buf, r.ptr);
        return;
    }
    case Kind::Float:
    case Kind::Double: {
        double d = in.kind == Kind::Float ? in.n.f : in.n.d;
        if (std::isinf(d)) {
            out = d > 0 ? "INF" : "-INF";
            return;
        }
        if (std::isnan(d)) {
            out = "NaN";
            return;
        }
        std::to_chars_result r;
        // The big-number checks in convert refuse exponents, so 1e30 has to be written out in
        // digits. 2.5 stays "2.5" and is then refused as a BigInteger.
        bool fixed = toEnum == Type::BigDecimalType || toEnum == Type::BigIntegerType;
        // The float itself is formatted, not d, to get the shortest digits for a float: 0.1f gives
        // "0.1" rather than the longer digits of its double value.
        if (in.kind == Kind::Float) {
            r = fixed ? std::to_chars(buf, buf + sizeof buf, in.n.f, std::chars_format::fixed)
                      : std::to_chars(buf, buf + sizeof buf, in.n.f);
        } else {
            r = fixed ? std::to_chars(buf, buf + sizeof buf, in.n.d, std::chars_format::fixed)
                      : std::to_chars(buf, buf + sizeof buf, in.n.d);
        }
        out.assign(buf, r.ec == std::errc() ? r.ptr : buf);
        return;
    }
    case Kind::Character:
        out.clear();
        appendUtf8(out, static_cast<uint32_t>(in.n.w));
        return;
    case Kind::Date:
        out = formatDate(in.n.l);
        return;
    case Kind::Text:
        // The input may already be a view of out, in which case there is nothing to copy.
        if (out.data() != in.text.data()) {
            out.assign(in.text.data(), in.text.size());
        }
        return;
    case Kind::Bytes: {
        static const char digits[] = "0123456789ABCDEF";
        // Built aside because in.text may be a view of out, which must stay intact until the loop
        // ends. A byte 0x4F becomes "4F".
        std::string hex;
        hex.reserve(in.text.size() * 2);
        for (char c : in.text) {
            auto u = static_cast<unsigned char>(c);
            hex += digits[u >> 4];
            hex += digits[u & 0xF];
        }
        out.swap(hex);
        return;
    }
    case Kind::DataObject:
        return;
    }
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the previous one and a leap
    // day falls at the end.
    y -= m <= 2;
    // An era is 400 years or 146097 days. The adjustment for negative years makes the division
    // round down, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The last constant moves day 0 to 1970-01-01. For 2000-03-01 era is 5 and doe is 0, giving
    // 730485 - 719468 = 11017.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    // Rounds down for days before the first era as well, so doe stays within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March-based year: January and February belong to the next calendar year.
    y += m <= 2;
}

// Rounds towards minus infinity for a positive divisor, where plain division would round towards
// zero: -1 by 86400 gives -1, not 0.
int64_t floorDiv(int64_t value, int64_t divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

bool isLeapYear(int64_t y) {
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// month must already be within 1 to 12, since it indexes the table unchecked.
int daysInMonth(int64_t y, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(y) ? 29 : kDays[month - 1];
}

// Writes "YYYY-MM-DD" (a minus sign before years before year 0) for days since 1970-01-01;
// returns the length written.
int formatDay(char* buf, size_t size, int64_t days) {
    int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    return snprintf(buf, size, "%s%04lld-%02u-%02u", y < 0 ? "-" : "",
                    static_cast<long long>(y < 0 ? -y : y), m, d);
}

// Checks the length before reading, so callers may pass positions past the end. value can be left
// partly filled on failure, and there is no overflow check, so count has to stay small.
bool digitsAt(std::string_view t, size_t at, size_t count, int& value) {
    if (at + count > t.size()) {
        return false;
    }
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (t[i] < '0' || t[i] > '9') {
            return false;
        }
        value = value * 10 + (t[i] - '0');
    }
    return true;
}

} // namespace

// Kinds without a numeric form of their own, big numbers and URIs among them, are kept as Text;
// ChangeSummaryType is kept as an object.
Kind storageKind(Type::Types typeEnum) {
    switch (typeEnum) {
    case Type::BooleanType:
        return Kind::Boolean;
    case Type::ByteType:
        return Kind::Byte;
    case Type::CharacterType:
        return Kind::Character;
    case Type::ShortType:
        return Kind::Short;
    case Type::IntegerType:
        return Kind::Integer;
    case Type::LongType:
        return Kind::Long;
    case Type::FloatType:
        return Kind::Float;
    case Type::DoubleType:
        return Kind::Double;
    case Type::DateType:
        return Kind::Date;
    case Type::BytesType:
        return Kind::Bytes;
    case Type::DataObjectType:
    case Type::OpenDataObjectType:
    case Type::ChangeSummaryType:
        return Kind::DataObject;
    case Type::OtherTypes:
    case Type::BigDecimalType:
    case Type::BigIntegerType:
    case Type::StringType:
    case Type::UriType:
    case Type::TextType:
    case Type::num_types:
        break;
    }
    return Kind::Text;
}

// The names must follow the order of Kind, like the table above. Kind::Text appears in messages as
// "String".
const char* kindName(Kind kind) {
    static const char* const names[kKindCount] = {"Boolean", "Byte",   "Character", "Short",
                                                  "Integer", "Long",   "Float",     "Double",
                                                  "Date",    "String", "Bytes",     "DataObject"};
    return names[static_cast<int>(kind)];
}

// Gives the tail of an error message with its own leading space, or nothing when no property is
// known.
std::string describe(const Property* where) {
    if (!where) {
        return std::string();
    }
    const Type& t = where->getContainingType();
    std::string s = " for property ";
    s += where->getName();
    s += " of type ";
    s += t.getURI();
    s += '#';
    s += t.getName();
    return s;
}

Scalar convert(const Scalar& in, Kind to, Type::Types toEnum, std::string& buffer,
               const Property* where) {
    // Everything below depends on this check: Boolean and Character targets, for instance, treat a
    // source of another kind as text without asking.
    if (!kAllowed[static_cast<int>(in.kind)][static_cast<int>(to)]) {
        throw SDOInvalidConversionException(std::string("Cannot convert ") + kindName(in.kind) +
                                            " to " + kindName(to) + describe(where));
    }
    Scalar out;
    out.kind = to;
    switch (to) {
    case Kind::Boolean:
        out.n.b = in.kind == Kind::Boolean ? in.n.b : parseBoolean(in.text, where);
        break;
    case Kind::Byte:
        out.n.c = static_cast<char>(toIntegral(in, to, where));
        break;
    case Kind::Short:
        out.n.s = static_cast<int16_t>(toIntegral(in, to, where));
        break;
    case Kind::Integer:
        out.n.i = static_cast<int32_t>(toIntegral(in, to, where));
        break;
    case Kind::Long:
        out.n.l = toIntegral(in, to, where);
        break;
    case Kind::Float: {
        double d = floatingOf(in, to, where);
        // Only finite values are tested, so infinities and NaN carry over to float, while 1e39 is
        // refused instead of overflowing.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
            std::string tmp;
            Scalar src;
            src.kind = Kind::Double;
            src.n.d = d;
            formatInto(src, Type::DoubleType, tmp);
            doesNotFit(tmp, to, where);
        }
        out.n.f = static_cast<float>(d);
        break;
    }
    case Kind::Double:
        out.n.d = floatingOf(in, to, where);
        break;
    case Kind::Character:
        out.n.w = in.kind == Kind::Character ? in.n.w : parseCharacter(in.text, where);
        break;
    case Kind::Date:
        if (in.kind == Kind::Text) {
            if (!parseDate(in.text, out.n.l)) {
                badText(in.text, to, where);
            }
        } else {
            // The table leaves only Long and Date here, and both hold their seconds in the same
            // member.
            out.n.l = in.n.l;
        }
        break;
    case Kind::Text:
        formatInto(in, toEnum, buffer);
        // formatInto accepts any text, so the form of a big number is checked afterwards on the
        // finished buffer.
        if ((toEnum == Type::BigIntegerType && !isBigInteger(buffer)) ||
            (toEnum == Type::BigDecimalType && !isBigDecimal(buffer))) {
            throw SDOInvalidConversionException(
                "Cannot convert the text \"" + buffer + "\" to " +
                (toEnum == Type::BigIntegerType ? "BigInteger" : "BigDecimal") + describe(where));
        }
        out.text = buffer;
        break;
    case Kind::Bytes:
        if (in.kind == Kind::Bytes) {
            out.text = in.text;
        } else {
            std::string_view t = trimmed(in.text);
            // Two hex digits make one byte, and this check also keeps t[i + 1] within the text.
            if (t.size() % 2 != 0) {
                badText(in.text, to, where);
            }
            // Decoded aside because in.text may be a view of buffer and is still needed for the
            // error message. "4f6B" becomes the bytes 4F 6B.
            std::string bytes;
            bytes.reserve(t.size() / 2);
            for (size_t i = 0; i < t.size(); i += 2) {
                int hi = hexDigit(t[i]);
                int lo = hexDigit(t[i + 1]);
                if (hi < 0 || lo < 0) {
                    badText(in.text, to, where);
                }
                bytes += static_cast<char>(hi * 16 + lo);
            }
            buffer.swap(bytes);
            out.text = buffer;
        }
        break;
    case Kind::DataObject:
        out.object = in.object;
        break;
    }
    return out;
}

void storeConverted(Value& value, Kind storage, Type::Types storageEnum, const Scalar& in,
                    const Property* where) {
    if (storage == Kind::Text || storage == Kind::Bytes) {
        // Big numbers take the longer way even from text, since only convert checks their digits.
        if (in.kind == storage && storageEnum != Type::BigIntegerType &&
            storageEnum != Type::BigDecimalType) {
            value.text.assign(in.text.data(), in.text.size());
        } else {
            std::string buffer;
            Scalar out = convert(in, storage, storageEnum, buffer, where);
            // Tells whether the result lies in the local buffer, which can be swapped in without a
            // copy, or is a view of the input.
            if (out.text.data() == buffer.data()) {
                value.text.swap(buffer);
            } else {
                value.text.assign(out.text.data(), out.text.size());
            }
        }
    } else if (storage == Kind::DataObject) {
        if (in.kind != Kind::DataObject) {
            std::string unused;
            // Called only for its exception: the table lets nothing but a DataObject become one.
            convert(in, storage, storageEnum, unused, where);
        }
        value.object = in.object;
    } else {
        if (in.kind == storage) {
            value.n = in.n;
        } else {
            std::string unused;
            value.n = convert(in, storage, storageEnum, unused, where).n;
        }
    }
    // Reached only when nothing has thrown; a refused conversion leaves the value and its flag as
    // they were.
    value.isSet = true;
}

std::string formatDate(int64_t seconds) {
    // Rounding down keeps rest within 0 to 86399 before 1970 too: -1 gives day -1 and 23:59:59,
    // written 1969-12-31T23:59:59Z.
    int64_t days = floorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    char buf[80];
    int n = formatDay(buf, sizeof buf, days);
    snprintf(buf + n, sizeof buf - n, "T%02d:%02d:%02dZ", static_cast<int>(rest / 3600),
             static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return buf;
}

std::string formatDateOnly(int64_t seconds) {
    int64_t days = floorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    // The zone at whose midnight the instant falls: west of UTC on the same day, or east of
    // it on the next one, preferring the smaller offset.
    int64_t offset = 0;
    // An offset is written in hours and minutes, so an instant with odd seconds gets the plain UTC
    // day and no zone.
    if (rest != 0 && rest % 60 == 0) {
        // 05:00 UTC gives -05:00 on the same day. 22:00 UTC is past noon, so it gives 86400 -
        // 79200 = 7200, or +02:00, on the next day.
        offset = rest <= 43200 ? -rest : 86400 - rest;
        days += offset > 0;
    }
    char buf[80];
    int n = formatDay(buf, sizeof buf, days);
    if (offset != 0) {
        int64_t minutes = (offset < 0 ? -offset : offset) / 60;
        snprintf(buf + n, sizeof buf - n, "%c%02d:%02d", offset < 0 ? '-' : '+',
                 static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    }
    return buf;
}

bool parseDate(std::string_view text, int64_t& seconds) {
    std::string_view t = trimmed(text);
    bool negative = !t.empty() && t.front() == '-';
    if (negative) {
        t.remove_prefix(1);
    }
    // Four year digits, or more without a leading zero; nine at most keeps the sums in range.
    size_t yearDigits = 0;
    while (yearDigits < t.size() && t[yearDigits] >= '0' && t[yearDigits] <= '9') {
        ++yearDigits;
    }
    int year, month, day;
    if (yearDigits < 4 || yearDigits > 9 || (yearDigits > 4 && t[0] == '0') ||
        !digitsAt(t, 0, yearDigits, year)) {
        return false;
    }
    // Drops the extra leading year digits, so the fixed positions below hold for long years too:
    // "12024-05-01" goes on as "2024-05-01".
    t.remove_prefix(yearDigits - 4);
    // The order matters: the size is checked before the separators are read, and the month range
    // before daysInMonth uses it as an index.
    if (t.size() < 10 || t[4] != '-' || !digitsAt(t, 5, 2, month) || t[7] != '-' ||
        !digitsAt(t, 8, 2, day) || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(negative ? -year : year, month)) {
        return false;
    }
    size_t at = 10;
    int hour = 0, minute = 0, second = 0;
    bool roundUp = false;
    if (at < t.size() && t[at] == 'T') {
        // Second 60 is let through for leap seconds; in the sum at the end 23:59:60 becomes the
        // next midnight.
        if (!digitsAt(t, at + 1, 2, hour) || at + 9 > t.size() || t[at + 3] != ':' ||
            !digitsAt(t, at + 4, 2, minute) || t[at + 6] != ':' ||
            !digitsAt(t, at + 7, 2, second) || hour > 24 || minute > 59 || second > 60) {
            return false;
        }
        at += 9;
        bool fraction = false;
        if (at < t.size() && t[at] == '.') {
            ++at;
            size_t start = at;
            while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
                // Remembers a nonzero digit anywhere, so that 24:00:00.000 is accepted but
                // 24:00:00.001 is not.
                fraction = fraction || t[at] != '0';
                ++at;
            }
            if (at == start) {
                return false;
            }
            // The first digit is enough to round to the nearest second: .5 goes up and .49 is
            // dropped.
            roundUp = t[start] >= '5';
        }
        // 24:00:00 is the end of the day, the next day's midnight; no other time in hour 24.
        if (hour == 24 && (minute != 0 || second != 0 || fraction)) {
            return false;
        }
    }
    // Text without a zone is taken as UTC.
    int offset = 0;
    if (at < t.size()) {
        if (t[at] == 'Z' && at + 1 == t.size()) {
            at += 1;
        } else if ((t[at] == '+' || t[at] == '-') && at + 6 == t.size() && t[at + 3] == ':') {
            // The zone must end the text and lie within 14:00 either way. A plain date may carry
            // one as well, as in "2024-05-01+02:00".
            int oh, om;
            if (!digitsAt(t, at + 1, 2, oh) || !digitsAt(t, at + 4, 2, om) || oh > 14 || om > 59 ||
                (oh == 14 && om != 0)) {
                return false;
            }
            offset = (oh * 60 + om) * 60 * (t[at] == '+' ? 1 : -1);
            at += 6;
        } else {
            return false;
        }
    }
    int64_t days = daysFromCivil(negative ? -year : year, static_cast<unsigned>(month),
                                 static_cast<unsigned>(day));
    // Local time minus its offset is UTC: midnight at +02:00 is 22:00 the day before. Hour 24 adds
    // a full day by itself, and seconds is written only on success.
    seconds = days * 86400 + hour * 3600 + minute * 60 + second - offset + (roundUp ? 1 : 0);
    return true;
}

} // namespace sdo
} // namespace commonj
