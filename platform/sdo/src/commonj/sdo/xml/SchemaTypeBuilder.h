// Turns the components of a schema set into data-object types: first a complete plan (so that
// a missing type is reported before the factory changes), then the factory calls.
#ifndef COMMONJ_SDO_XML_SCHEMATYPEBUILDER_H
#define COMMONJ_SDO_XML_SCHEMATYPEBUILDER_H

#include "commonj/sdo/PropertyXMLInfo.h"
#include "commonj/sdo/TypeXMLInfo.h"
#include "commonj/sdo/xml/SchemaSet.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace commonj {
namespace sdo {

class DataFactory;

namespace xml {

/// The annotation naming the XML Schema built-in type whose text form a property keeps, for
/// the built-in types whose form differs from their data kind's: "base64Binary" (without it,
/// Bytes are written in hexadecimal, as xs:hexBinary) and "date" (without it, a Date is
/// written as xs:dateTime).
extern const char* const kXsdTypeAnnotation;
/// The value of that annotation for a boolean whose type allows only "0" and "1".
extern const char* const kNumericBooleanForm;
/// The XML namespace: its attributes (xml:lang, xml:space, xml:base, xml:id) are known without
/// a schema.
extern const char* const kXmlNamespaceURI;

/// A property as it will be added to its type.
struct PlannedProperty {
    std::string name;
    std::string typeUri;
    std::string typeName;
    bool many = false;
    bool containment = true;
    PropertyXMLInfo xml;
    bool hasDefault = false;
    std::string defaultValue;
};

/// A type as it will be added to the factory.
struct PlannedType {
    std::string uri;
    std::string name;
    bool sequenced = false;
    bool open = false;
    bool abstract = false;
    bool dataType = false;
    std::string baseUri;
    std::string baseName; ///< empty: no base type
    bool restriction = false;
    std::vector<PlannedProperty> properties;
    TypeXMLInfo xml;
    std::string source; ///< "file:line" of its definition, for messages
};

/// Plans the types of a schema set against the types a factory already holds, then defines
/// them in that factory.
///
/// Naming: a named type keeps its name; an anonymous type takes the name of its element or
/// attribute when that is free in the namespace, otherwise the enclosing type's name, "_" and
/// the element's name, with a number appended while that is taken. In each namespace the
/// type "RootType" receives one property per global element and global attribute.
class SchemaTypeBuilder {
public:
    SchemaTypeBuilder(const SchemaSet& schemas, const DataFactory& factory);

    /// Plans every global type, element and attribute of the set. Throws
    /// SDOTypeNotFoundException naming a type (or element, attribute, group) that is neither
    /// built in, in the set, nor in the factory, and SDOXMLParserException for a schema that
    /// is not valid (a group that contains itself with no element in between, a type that
    /// derives from itself, a local element or attribute without a name); each message names
    /// the schema file and line. The factory is untouched then.
    void plan();

    /// Defines the planned types in the factory. Defaults that cannot be converted are
    /// reported in problems and skipped.
    void apply(DataFactory& factory, std::vector<std::string>& problems) const;

    const std::vector<std::unique_ptr<PlannedType>>& types() const { return types_; }

private:
    struct TypeRef {
        std::string uri;
        std::string name;
        bool dataType = false;
        bool qname = false;
        bool sequenced = false;
        std::string textForm = {}; ///< the built-in type of own text form it derives from, if any
    };

    TypeRef resolveType(const QualifiedName& name);
    TypeRef planComplex(const xmlNode* node, const SchemaDocument& schema, const std::string& name,
                        const QualifiedName* memoKey);
    TypeRef planSimple(const xmlNode* node, const SchemaDocument& schema, const std::string& name,
                       const QualifiedName* memoKey);
    void planComplexContent(PlannedType& type, const xmlNode* content, const SchemaDocument& schema,
                            bool simpleContent);
    TypeRef elementType(const xmlNode* element, const SchemaDocument& schema,
                        const std::string& enclosingType);
    TypeRef globalElementType(const QualifiedName& name);
    TypeRef attributeType(const xmlNode* attribute, const SchemaDocument& schema,
                          const std::string& enclosingType);
    TypeRef globalAttributeType(const QualifiedName& name);

    void addParticles(PlannedType& type, const xmlNode* group, const SchemaDocument& schema,
                      bool many);
    void addElement(PlannedType& type, const xmlNode* element, const SchemaDocument& schema,
                    bool many);
    void addAttributes(PlannedType& type, const xmlNode* parent, const SchemaDocument& schema);
    void addAttribute(PlannedType& type, const xmlNode* attribute, const SchemaDocument& schema);
    PlannedProperty globalElementProperty(const QualifiedName& name, const SchemaComponent& decl);
    PlannedProperty globalAttributeProperty(const QualifiedName& name, const SchemaComponent& decl);
    void addProperty(PlannedType& type, PlannedProperty property);

    PlannedType& newType(const std::string& uri, const std::string& name);
    std::string anonymousName(const std::string& uri, const std::string& preferred,
                              const std::string& enclosingType);
    bool isSequenced(const TypeRef& type) const;

    const SchemaSet& schemas_;
    const DataFactory& factory_;
    std::vector<std::unique_ptr<PlannedType>> types_;
    std::map<QualifiedName, TypeRef> namedTypes_;
    std::map<QualifiedName, TypeRef> elementTypes_;
    std::map<QualifiedName, TypeRef> attributeTypes_;
    std::map<QualifiedName, PlannedType*> plannedByName_;
    std::set<QualifiedName> reservedNames_;
    [[noreturn]] void notFound(const char* what, const QualifiedName& name) const;
    [[noreturn]] void invalid(const std::string& what) const;
    std::string where() const;
    void checkDerivations() const;
    void inheritSequencing();

    std::set<const xmlNode*> expanding_;
    // Anonymous complex types being planned: an element reached again through a group
    // inside its own type reuses the type instead of planning it without end.
    std::map<const xmlNode*, TypeRef> inProgress_;
    // The schema component being planned, for messages.
    const xmlNode* at_ = nullptr;
    const SchemaDocument* atSchema_ = nullptr;
    friend class Locus;
};

} // namespace xml
} // namespace sdo
} // namespace commonj

#endif
