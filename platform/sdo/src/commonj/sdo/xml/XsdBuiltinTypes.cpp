// The XML Schema built-in type table, after the SDO standard's mapping of XML Schema types.
#include "commonj/sdo/xml/XsdBuiltinTypes.h"

#include <cstring>
#include <iterator>

namespace commonj {
namespace sdo {
namespace xml {

const char* const kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
const char* const kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

namespace {

struct Row {
    const char* xsdName;
    XsdBuiltinMapping mapping;
};

// Where the standard names a type this library does not have (Object, Strings, Duration, Time,
// the calendar fragments), the value is kept as String so that its text survives unchanged.
const Row kRows[] = {
    {"anySimpleType", {"String", false}},
    {"anyType", {"DataObject", false}},
    {"anyURI", {"URI", false}},
    {"base64Binary", {"Bytes", false, true}},
    {"boolean", {"Boolean", false}},
    {"byte", {"Byte", false}},
    {"date", {"Date", false, true}},
    {"dateTime", {"Date", false}},
    {"decimal", {"BigDecimal", false}},
    {"double", {"Double", false}},
    {"duration", {"String", false}},
    {"ENTITIES", {"String", false}},
    {"ENTITY", {"String", false}},
    {"float", {"Float", false}},
    {"gDay", {"String", false}},
    {"gMonth", {"String", false}},
    {"gMonthDay", {"String", false}},
    {"gYear", {"String", false}},
    {"gYearMonth", {"String", false}},
    {"hexBinary", {"Bytes", false}},
    {"ID", {"String", false}},
    {"IDREF", {"String", false}},
    {"IDREFS", {"String", false}},
    {"int", {"Integer", false}},
    {"integer", {"BigInteger", false}},
    {"language", {"String", false}},
    {"long", {"Long", false}},
    {"Name", {"String", false}},
    {"NCName", {"String", false}},
    {"negativeInteger", {"BigInteger", false}},
    {"NMTOKEN", {"String", false}},
    {"NMTOKENS", {"String", false}},
    {"nonNegativeInteger", {"BigInteger", false}},
    {"nonPositiveInteger", {"BigInteger", false}},
    {"normalizedString", {"String", false}},
    {"NOTATION", {"String", false}},
    {"positiveInteger", {"BigInteger", false}},
    {"QName", {"URI", true}},
    {"short", {"Short", false}},
    {"string", {"String", false}},
    {"time", {"String", false}},
    {"token", {"String", false}},
    {"unsignedByte", {"Short", false}},
    {"unsignedInt", {"Long", false}},
    {"unsignedLong", {"BigInteger", false}},
    {"unsignedShort", {"Integer", false}},
};

} // namespace

const XsdBuiltinMapping* findXsdBuiltin(const std::string& xsdTypeName) {
    for (const Row& row : kRows) {
        if (xsdTypeName == row.xsdName) {
            return &row.mapping;
        }
    }
    return nullptr;
}

} // namespace xml
} // namespace sdo
} // namespace commonj
