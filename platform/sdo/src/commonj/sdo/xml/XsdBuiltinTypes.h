// The one table from XML Schema built-in type names to the data-object library's built-in types.
#ifndef COMMONJ_SDO_XML_XSDBUILTINTYPES_H
#define COMMONJ_SDO_XML_XSDBUILTINTYPES_H

#include <string>

namespace commonj {
namespace sdo {
namespace xml {

/// The XML Schema namespace.
extern const char* const kXsdNamespace;
/// The XML Schema instance namespace (xsi:type, xsi:nil).
extern const char* const kXsiNamespace;

/// Where an XML Schema built-in type lands among the built-in types ("commonj.sdo").
struct XsdBuiltinMapping {
    const char* sdoTypeName; ///< e.g. "Integer"
    bool qualifiedName;      ///< the value is a qualified name, read as "uri#local"
    /// The text form of the type differs from that of its built-in type (base64Binary: Bytes
    /// are hexadecimal; date: Date is a dateTime): properties of this type (or of a type
    /// derived from it) record the XML Schema type, for the XML mapping to keep the form.
    bool ownTextForm = false;
};

/// Mapping of a built-in type of the XML Schema namespace, or null for a name that is not a
/// built-in type.
const XsdBuiltinMapping* findXsdBuiltin(const std::string& xsdTypeName);

} // namespace xml
} // namespace sdo
} // namespace commonj

#endif
