// Defines data-object types from XML Schemas (files, texts, WSDL files) and type definitions.
#ifndef COMMONJ_SDO_XSDHELPER_H
#define COMMONJ_SDO_XSDHELPER_H

#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/RefCountingPointer.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

namespace commonj {
namespace sdo {

class TypeDefinitions;

/// Obtained from HelperProvider::getXSDHelper. Types go into the helper's data factory.
///
/// XML Schema to types:
/// - each named complex or simple type becomes a type of the schema's target namespace; an
///   anonymous one is named after its element or attribute (when that name is taken: the
///   enclosing type's name, "_", the element's name; then a number is appended);
/// - in each namespace the type "RootType" gets one property per global element and global
///   attribute, which is how documents are typed;
/// - elements and attributes become properties (many-valued when more than one may occur);
///   groups and attribute groups are expanded; complexContent extension and restriction set
///   the base type; simpleContent keeps the text in a property "value"; mixed types and types
///   with xs:any are sequenced; xs:any and xs:anyAttribute make a type open; simple types
///   (restriction, list, union) become data types derived from their base (list and union:
///   from String); defaults and fixed values become property defaults; substitution-group
///   members record their head;
/// - built-in XML Schema types map to the built-in types: string, normalizedString, token,
///   language, Name, NCName, NMTOKEN(S), ID, IDREF(S), ENTITY, ENTITIES, NOTATION, duration,
///   time, gYear, gYearMonth, gMonth, gMonthDay, gDay, anySimpleType -> String;
///   int -> Integer; integer and its unbounded derivations, unsignedLong -> BigInteger;
///   long, unsignedInt -> Long; short, unsignedByte -> Short; unsignedShort -> Integer;
///   byte -> Byte; boolean -> Boolean; float -> Float; double -> Double; decimal -> BigDecimal;
///   date, dateTime -> Date (the property records its xs:date type, to be saved in that form);
///   base64Binary, hexBinary -> Bytes; anyURI -> URI; QName -> URI
///   holding "uri#local"; anyType -> DataObject.
///
/// Files: xs:include, xs:redefine and xs:import with a schemaLocation are read relative to
/// the including file, each file once per helper (a redefine is read as an include: its
/// redefinitions are not applied); an included schema without a target namespace takes the
/// including one's. Locations that are not local files are not fetched (recorded as errors).
/// A WSDL file defines the schemas of its types section. Identity constraints, nillable and
/// the facets of simple types are not kept.
///
/// Names: an element or attribute whose local name another property of the type has already
/// (another namespace, or the other kind, e.g. lang beside xml:lang) becomes the property
/// "name_2" (then "_3" ...), keeping its XML name. A type whose content model repeats (a
/// repeating choice, sequence or group; an element that occurs at two places) is sequenced,
/// so that documents keep their order. A schema whose target namespace is the XML Schema
/// namespace defines its own types beside the built-in ones. A boolean type restricted to
/// "0" and "1" keeps that form.
///
/// Failures, before anything is defined, each naming the schema file and line: a reference to
/// a type (element, attribute, group) that is neither built in nor defined by the schema set
/// or the factory throws SDOTypeNotFoundException; a schema that is not valid (not
/// well-formed; a group or attribute group that contains itself with no element in between;
/// a type that derives from itself; a local element or attribute with neither name nor ref)
/// throws SDOXMLParserException; a file that cannot be read, is not a regular file or is
/// larger than getMaxSchemaFileSize() throws SDOFileNotFoundException. Problems that do not
/// stop the definition (an included file that cannot be read, a location not fetched, a
/// global declaration without a name) are kept for getErrorCount/getErrorMessage until the
/// next call.
class XSDHelper : public RefCountingObject {
public:
    /// A null factory makes the helper create its own.
    explicit XSDHelper(DataFactoryPtr factory = DataFactoryPtr());
    ~XSDHelper() override;

    /// Defines the types of a schema file or of the schemas of a WSDL file; returns the target
    /// namespace of the (first) schema. The text stays valid until the next call.
    const char* defineFile(const std::string& path);
    /// Defines the types of a schema given as text (relative locations: from the current
    /// directory); returns its target namespace.
    const char* define(const std::string& schema);
    const char* define(std::istream& schema);
    /// Defines the types described (see DataFactory::defineTypes).
    void defineTypes(const TypeDefinitions& types);

    /// The largest schema file (included and imported ones too) that is read; larger ones are
    /// refused. Default: kDefaultMaxSchemaFileBytes (64 MiB).
    static constexpr size_t kDefaultMaxSchemaFileBytes = 64u * 1024 * 1024;
    void setMaxSchemaFileSize(size_t bytes);
    size_t getMaxSchemaFileSize() const;

    /// The factory holding the types (the helper keeps a reference).
    DataFactoryPtr getDataFactory() const;

    unsigned int getErrorCount() const;
    /// The message of problem index (from 0), or null when there is no such problem.
    const char* getErrorMessage(unsigned int index) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace sdo
} // namespace commonj

#endif
