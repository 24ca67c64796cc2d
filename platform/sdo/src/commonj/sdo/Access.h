// Internal: typed reading and writing of stored values, shared by objects, lists and sequences.
#ifndef COMMONJ_SDO_ACCESS_H
#define COMMONJ_SDO_ACCESS_H

#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Value.h"

#include <cstring>
#include <string>

namespace commonj {
namespace sdo {

// Declared without a body, so using a C++ type that has no specialization below fails at compile
// time. A specialization ties a type to its kind and moves values in and out without converting
// them.
template <class R>
struct Access;

// Neither extract nor fromValue checks the kind: the caller must know that the value is already of
// kind K, as readAs does by comparing first.
#define COMMONJ_SDO_NUMERIC_ACCESS(R, K, member)                                                   \
    template <>                                                                                    \
    struct Access<R> {                                                                             \
        static constexpr Kind kind = Kind::K;                                                      \
        static R extract(const Scalar& s) { return s.n.member; }                                   \
        static R fromValue(const Value& v) { return v.n.member; }                                  \
        static Scalar scalar(R v) {                                                                \
            Scalar s;                                                                              \
            s.kind = Kind::K;                                                                      \
            s.n.member = v;                                                                        \
            return s;                                                                              \
        }                                                                                          \
    };
COMMONJ_SDO_NUMERIC_ACCESS(bool, Boolean, b)
COMMONJ_SDO_NUMERIC_ACCESS(char, Byte, c)
COMMONJ_SDO_NUMERIC_ACCESS(wchar_t, Character, w)
COMMONJ_SDO_NUMERIC_ACCESS(int16_t, Short, s)
COMMONJ_SDO_NUMERIC_ACCESS(int32_t, Integer, i)
COMMONJ_SDO_NUMERIC_ACCESS(int64_t, Long, l)
COMMONJ_SDO_NUMERIC_ACCESS(float, Float, f)
COMMONJ_SDO_NUMERIC_ACCESS(double, Double, d)
#undef COMMONJ_SDO_NUMERIC_ACCESS

template <>
struct Access<SDODate> {
    static constexpr Kind kind = Kind::Date;
    // A date is carried as its time_t in the 64-bit integer field; getTime gives it back on the
    // way in.
    static SDODate extract(const Scalar& s) { return SDODate(static_cast<time_t>(s.n.l)); }
    static SDODate fromValue(const Value& v) { return SDODate(static_cast<time_t>(v.n.l)); }
    static Scalar scalar(const SDODate& v) {
        Scalar s;
        s.kind = Kind::Date;
        s.n.l = static_cast<int64_t>(v.getTime());
        return s;
    }
};

template <>
struct Access<std::string> {
    static constexpr Kind kind = Kind::Text;
    // Copies the viewed characters, so the result does not depend on the buffer behind the scalar.
    static std::string extract(const Scalar& s) { return std::string(s.text); }
    static std::string fromValue(const Value& v) { return v.text; }
    static Scalar scalar(const std::string& v) { return Scalar::ofText(v); }
};

template <>
struct Access<DataObjectPtr> {
    static constexpr Kind kind = Kind::DataObject;
    static DataObjectPtr extract(const Scalar& s) { return DataObjectPtr(s.object); }
    static DataObjectPtr fromValue(const Value& v) { return v.object; }
    static Scalar scalar(const DataObjectPtr& v) {
        Scalar s;
        s.kind = Kind::DataObject;
        // The scalar gets the plain pointer from get(), so v has to keep the object alive until
        // the scalar has been used.
        s.object = v.get();
        return s;
    }
};

// The words in what complete the error message and bring their own leading space: " as a default"
// gives "Null text given as a default".
inline Scalar textScalar(const char* v, const char* what) {
    if (!v) {
        throw SDOIllegalArgumentException(std::string("Null text given") + what);
    }
    return Scalar::ofText(std::string_view(v, std::strlen(v)));
}

inline Scalar bytesScalar(const char* v, unsigned int length) {
    Scalar s;
    s.kind = Kind::Bytes;
    // The scalar views the caller's bytes without copying them, so they must stay in place while
    // it is used. With a null pointer the length is ignored and the value is empty.
    s.text = v ? std::string_view(v, length) : std::string_view();
    return s;
}

// The buffer backs any text that convert has to produce, so the result is extracted within the
// same statement, while the buffer still exists.
template <class R>
R readConverted(const Value& v, Kind storage, const Property* where) {
    std::string buffer;
    return Access<R>::extract(
        convert(v.view(storage), Access<R>::kind, Type::OtherTypes, buffer, where));
}

/// Reads a stored value of kind `storage` as R.
template <class R>
inline R readAs(const Value& v, Kind storage, const Property* where) {
    // Reading a value as its own kind skips the conversion: an Integer read as int32_t comes
    // straight from v.n.i, while the same value read as text goes through convert.
    if (storage == Access<R>::kind) {
        return Access<R>::fromValue(v);
    }
    return readConverted<R>(v, storage, where);
}

/// Reads a stored value as text that stays valid until the value changes: text in place,
/// other kinds formatted into the value's text cache (bytes into `scratch`).
inline const char* readCString(Value& v, Kind storage, std::string& scratch,
                               const Property* where) {
    if (storage == Kind::Text) {
        return v.text.c_str();
    }
    // Bytes are themselves stored in v.text, so formatting into it would overwrite the data being
    // read. The other kinds reaching this point keep their value elsewhere, which leaves v.text
    // free as a cache. A pointer into scratch lasts until the caller reuses scratch.
    std::string& into = storage == Kind::Bytes ? scratch : v.text;
    convert(v.view(storage), Kind::Text, Type::OtherTypes, into, where);
    return into.c_str();
}

/// Copies a stored value as bytes into buffer (at most max); returns the number copied.
inline unsigned int readBytes(const Value& v, Kind storage, char* buffer, unsigned int max,
                              const Property* where) {
    std::string tmp;
    Scalar s = convert(v.view(storage), Kind::Bytes, Type::BytesType, tmp, where);
    // The smaller of the two sizes: 5 stored bytes with max 3 copy 3. No terminator is added, and
    // a null buffer gives the same count without copying.
    unsigned int n = static_cast<unsigned int>(s.text.size() < max ? s.text.size() : max);
    if (n && buffer) {
        std::memcpy(buffer, s.text.data(), n);
    }
    return n;
}

/// The length of a value as bytes (Bytes) or as text (every other kind).
inline unsigned int lengthOf(const Value& v, Kind storage, const Property* where) {
    if (storage == Kind::Text || storage == Kind::Bytes) {
        return static_cast<unsigned int>(v.text.size());
    }
    // An object has no text to measure, so it is answered before the conversion below.
    if (storage == Kind::DataObject) {
        return 0;
    }
    // The length of any other kind is found by formatting it into a temporary, which costs a
    // conversion on each call.
    std::string tmp;
    return static_cast<unsigned int>(
        convert(v.view(storage), Kind::Text, Type::OtherTypes, tmp, where).text.size());
}

} // namespace sdo
} // namespace commonj

#endif
