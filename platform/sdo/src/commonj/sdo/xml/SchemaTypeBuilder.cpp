// Planning data-object types from XML Schema components and defining them in a factory.
#include "commonj/sdo/xml/SchemaTypeBuilder.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/xml/XsdBuiltinTypes.h"

#include <libxml/xmlregexp.h>

#include <cstdlib>
#include <cstring>

namespace commonj {
namespace sdo {
namespace xml {

// Turns the global components of a SchemaSet into planned types and then defines them in a
// DataFactory. plan must run first and fills types_: resolveType plans named types on demand,
// recursing through the types they use, and one RootType per namespace collects global elements
// and attributes. apply then copies the plan into the factory. The maps namedTypes_, elementTypes_
// and attributeTypes_ remember answers and stop recursion, plannedByName_ and reservedNames_ keep
// generated names unique, and factory_ supplies what was defined earlier.
const char* const kXsdTypeAnnotation = "xsdType";

namespace {

const char* const kRootType = "RootType";

// An absent maxOccurs means one occurrence and gives false. "0" also gives false; addElement deals
// with that case itself.
bool occursMoreThanOnce(const xmlNode* particle) {
    bool found = false;
    std::string max = attributeValue(particle, "maxOccurs", &found);
    return found && (max == "unbounded" || std::strtol(max.c_str(), nullptr, 10) > 1);
}

// A form attribute on the declaration itself wins over the schema's default.
bool isQualified(const xmlNode* local, bool schemaDefault) {
    bool found = false;
    std::string form = attributeValue(local, "form", &found);
    return found ? form == "qualified" : schemaDefault;
}

// Marks a group as being expanded within one type, so that a group that contains itself
// (with no element in between) is an error rather than an endless recursion.
class ExpansionGuard {
public:
    ExpansionGuard(std::set<const xmlNode*>& expanding, const xmlNode* group)
        : expanding_(expanding), group_(group), entered_(expanding_.insert(group).second) {}
    ~ExpansionGuard() {
        if (entered_) {
            expanding_.erase(group_);
        }
    }
    ExpansionGuard(const ExpansionGuard&) = delete;
    ExpansionGuard& operator=(const ExpansionGuard&) = delete;
    /// False when the group was being expanded already.
    bool entered() const { return entered_; }

private:
    std::set<const xmlNode*>& expanding_;
    const xmlNode* group_;
    bool entered_;
};

// Each type starts with no group being expanded: groups met again below an element belong
// to another type's content.
class TypeExpansion {
public:
    explicit TypeExpansion(std::set<const xmlNode*>& expanding) : expanding_(expanding) {
        outer_.swap(expanding_);
    }
    ~TypeExpansion() { outer_.swap(expanding_); }
    TypeExpansion(const TypeExpansion&) = delete;
    TypeExpansion& operator=(const TypeExpansion&) = delete;

private:
    std::set<const xmlNode*>& expanding_;
    std::set<const xmlNode*> outer_;
};

void markTextForm(PropertyXMLInfo& info, const std::string& textForm) {
    // An empty text form adds no annotation, and recordedTextForm later reads that absence back as
    // an empty string.
    if (!textForm.empty()) {
        info.annotations.emplace_back(kXsdTypeAnnotation, textForm);
    }
}

// The text form recorded on a property defined earlier, for a reference to it.
std::string recordedTextForm(const PropertyXMLInfo& info) {
    for (const auto& annotation : info.annotations) {
        if (annotation.first == kXsdTypeAnnotation) {
            return annotation.second;
        }
    }
    return std::string();
}

// "group" counts as well, so that references are followed. Wildcards do not; addParticles handles
// them itself.
bool isModelGroup(const xmlNode* node) {
    return isXsd(node, "sequence") || isXsd(node, "choice") || isXsd(node, "all") ||
           isXsd(node, "group");
}

// A default or fixed value of an element or attribute declaration.
bool declaredDefault(const xmlNode* decl, std::string& value) {
    bool found = false;
    value = attributeValue(decl, "default", &found);
    if (!found) {
        value = attributeValue(decl, "fixed", &found);
    }
    return found;
}

// True when the facets of a boolean restriction allow "1" (or "0") but not "true": such
// booleans are written as digits.
bool onlyDigitsAllowed(const xmlNode* restriction) {
    bool hasPattern = false;
    bool truePasses = false;
    bool onePasses = false;
    bool hasEnumeration = false;
    bool wordListed = false;
    bool digitListed = false;
    for (const xmlNode* facet = restriction->children; facet; facet = facet->next) {
        if (isXsd(facet, "pattern")) {
            hasPattern = true;
            std::string pattern = attributeValue(facet, "value");
            xmlRegexpPtr regexp = xmlRegexpCompile(toXmlChar(pattern.c_str()));
            if (!regexp) {
                return false;
            }
            truePasses = truePasses || xmlRegexpExec(regexp, toXmlChar("true")) == 1;
            onePasses = onePasses || xmlRegexpExec(regexp, toXmlChar("1")) == 1;
            xmlRegFreeRegexp(regexp);
        } else if (isXsd(facet, "enumeration")) {
            hasEnumeration = true;
            std::string value = attributeValue(facet, "value");
            wordListed = wordListed || value == "true" || value == "false";
            digitListed = digitListed || value == "1" || value == "0";
        }
    }
    return (hasPattern && onePasses && !truePasses) ||
           (hasEnumeration && digitListed && !wordListed);
}

bool isXmlNamespaceAttribute(const QualifiedName& name) {
    return name.uri == kXmlNamespaceURI &&
           (name.local == "lang" || name.local == "space" || name.local == "base" ||
            name.local == "id");
}

} // namespace

const char* const kNumericBooleanForm = "numericBoolean";
const char* const kXmlNamespaceURI = "http://www.w3.org/XML/1998/namespace";

// The schema component being planned, restored when its planning ends.
class Locus {
public:
    Locus(SchemaTypeBuilder& builder, const xmlNode* node, const SchemaDocument& schema)
        : builder_(builder), node_(builder.at_), schema_(builder.atSchema_) {
        builder_.at_ = node;
        builder_.atSchema_ = &schema;
    }
    ~Locus() {
        builder_.at_ = node_;
        builder_.atSchema_ = schema_;
    }
    Locus(const Locus&) = delete;
    Locus& operator=(const Locus&) = delete;

private:
    SchemaTypeBuilder& builder_;
    const xmlNode* node_;
    const SchemaDocument* schema_;
};

std::string SchemaTypeBuilder::where() const {
    return atSchema_ ? locationOf(at_, *atSchema_) : std::string("the schema");
}

void SchemaTypeBuilder::notFound(const char* what, const QualifiedName& name) const {
    throw SDOTypeNotFoundException(std::string(what) + " not found: " + name.text() + " (" +
                                   where() + ")");
}

void SchemaTypeBuilder::invalid(const std::string& what) const {
    throw SDOXMLParserException(where() + ": " + what);
}

void SchemaTypeBuilder::checkDerivations() const {
    for (const auto& type : types_) {
        const PlannedType* at = type.get();
        for (size_t steps = 0; at && !at->baseName.empty(); ++steps) {
            auto base = plannedByName_.find(QualifiedName{at->baseUri, at->baseName});
            at = base == plannedByName_.end() ? nullptr : base->second;
            if (at == type.get() || steps > types_.size()) {
                throw SDOXMLParserException(type->source + ": Type " + type->uri + "#" +
                                            type->name + " derives from itself");
            }
        }
    }
}

// A type derived from a sequenced type is sequenced. Planning copies the flag when it meets
// the derivation, which is too early when the base is still being planned (a base whose content
// reaches the derived type through its own elements, as the schema for schemas has it): the
// flag is settled here, once every type is planned. The chains end (checkDerivations).
void SchemaTypeBuilder::inheritSequencing() {
    for (const auto& type : types_) {
        for (const PlannedType* at = type.get(); !type->sequenced && !at->baseName.empty();) {
            auto base = plannedByName_.find(QualifiedName{at->baseUri, at->baseName});
            if (base == plannedByName_.end()) {
                break;
            }
            at = base->second;
            type->sequenced = at->sequenced;
        }
    }
}

SchemaTypeBuilder::SchemaTypeBuilder(const SchemaSet& schemas, const DataFactory& factory)
    : schemas_(schemas), factory_(factory) {
    // The named types are reserved before planning starts, so that an anonymous type planned early
    // cannot take the name of a named type planned later.
    for (const auto& entry : schemas_.complexTypes) {
        reservedNames_.insert(entry.first);
    }
    for (const auto& entry : schemas_.simpleTypes) {
        reservedNames_.insert(entry.first);
    }
}

void SchemaTypeBuilder::plan() {
    for (const SchemaComponent& decl : schemas_.declarationOrder) {
        QualifiedName name{decl.schema->targetNamespace, attributeValue(decl.node, "name")};
        if (isXsd(decl.node, "complexType") || isXsd(decl.node, "simpleType")) {
            resolveType(name);
        }
    }
    // One RootType per namespace of the set, holding its global elements and attributes.
    std::map<std::string, PlannedType*> roots;
    for (const std::string& ns : schemas_.namespaces) {
        roots[ns] = &newType(ns, kRootType);
    }
    for (const SchemaComponent& decl : schemas_.declarationOrder) {
        QualifiedName name{decl.schema->targetNamespace, attributeValue(decl.node, "name")};
        Locus locus(*this, decl.node, *decl.schema);
        if (isXsd(decl.node, "element")) {
            addProperty(*roots[name.uri], globalElementProperty(name, decl));
        } else if (isXsd(decl.node, "attribute")) {
            addProperty(*roots[name.uri], globalAttributeProperty(name, decl));
        }
    }
    checkDerivations();
    inheritSequencing();
}

void SchemaTypeBuilder::apply(DataFactory& factory, std::vector<std::string>& problems) const {
    // Types are defined in separate passes, because a base or a property may name a type that
    // stands later in types_, or two types may name each other. The first pass makes all of them
    // exist.
    for (const auto& type : types_) {
        factory.addType(type->uri, type->name, type->sequenced, type->open, type->abstract,
                        type->dataType);
    }
    for (const auto& type : types_) {
        if (!type->baseName.empty()) {
            factory.setBaseType(type->uri, type->name, type->baseUri, type->baseName,
                                type->restriction);
        }
        if (type->xml.isMixed || type->xml.hasSimpleContent || !type->xml.xmlName.empty()) {
            factory.setTypeXMLInfo(type->uri, type->name, type->xml);
        }
    }
    for (const auto& type : types_) {
        for (const PlannedProperty& property : type->properties) {
            factory.addPropertyToType(type->uri, type->name, property.name, property.typeUri,
                                      property.typeName, property.many, false,
                                      property.containment);
            factory.setPropertyXMLInfo(type->uri, type->name, property.name, property.xml);
            // A property with many values gets no default.
            if (property.hasDefault && !property.many) {
                // A default the factory refuses is reported and skipped, and the rest of the plan
                // still goes in. Errors from the other factory calls leave this method.
                try {
                    factory.setDefault(type->uri, type->name, property.name, property.defaultValue);
                } catch (const SDORuntimeException& e) {
                    problems.push_back("Default of " + type->name + "." + property.name +
                                       " ignored: " + e.getMessageText());
                }
            }
        }
    }
}

SchemaTypeBuilder::TypeRef SchemaTypeBuilder::resolveType(const QualifiedName& name) {
    const XsdBuiltinMapping* builtin =
        name.uri == kXsdNamespace ? findXsdBuiltin(name.local) : nullptr;
    if (builtin) {
        TypeRef ref{Type::SDOTypeNamespaceURI, builtin->sdoTypeName, true, builtin->qualifiedName};
        ref.dataType = std::strcmp(builtin->sdoTypeName, "DataObject") != 0;
        if (builtin->ownTextForm) {
            ref.textForm = name.local;
        }
        return ref;
    }
    auto known = namedTypes_.find(name);
    if (known != namedTypes_.end()) {
        return known->second;
    }
    auto complex = schemas_.complexTypes.find(name);
    if (complex != schemas_.complexTypes.end()) {
        return planComplex(complex->second.node, *complex->second.schema, name.local, &name);
    }
    auto simple = schemas_.simpleTypes.find(name);
    if (simple != schemas_.simpleTypes.end()) {
        return planSimple(simple->second.node, *simple->second.schema, name.local, &name);
    }
    if (const Type* existing = factory_.findType(name.uri, name.local)) {
        TypeRef ref{name.uri, name.local, existing->isDataType(), false,
                    existing->isSequencedType()};
        return ref;
    }
    notFound("Type", name);
}

PlannedType& SchemaTypeBuilder::newType(const std::string& uri, const std::string& name) {
    // Held by pointer, so references returned earlier stay valid when nested planning adds more
    // types.
    types_.push_back(std::make_unique<PlannedType>());
    PlannedType& type = *types_.back();
    type.uri = uri;
    type.name = name;
    plannedByName_[QualifiedName{uri, name}] = &type;
    return type;
}

// Finds a free name for a type declared inline. For element "item" in type "Order" it tries
// "item", then "Order_item", then "Order_item2", "Order_item3" and so on. Without an enclosing
// type it goes from "item" straight to "item2".
std::string SchemaTypeBuilder::anonymousName(const std::string& uri, const std::string& preferred,
                                             const std::string& enclosingType) {
    auto taken = [&](const std::string& candidate) {
        QualifiedName name{uri, candidate};
        // RootType is refused in each namespace, since plan creates a type of that name itself.
        return candidate == kRootType || reservedNames_.count(name) || plannedByName_.count(name) ||
               factory_.findType(uri, candidate);
    };
    std::string name = preferred;
    if (taken(name) && !enclosingType.empty()) {
        name = enclosingType + "_" + preferred;
    }
    std::string base = name;
    for (int counter = 2; taken(name); ++counter) {
        name = base + std::to_string(counter);
    }
    reservedNames_.insert(QualifiedName{uri, name});
    return name;
}

// Asks the plan first, because a TypeRef is a copy and may have been taken before the type's
// content was known. The flag in the copy serves for types that are not in the plan.
bool SchemaTypeBuilder::isSequenced(const TypeRef& type) const {
    auto planned = plannedByName_.find(QualifiedName{type.uri, type.name});
    return planned != plannedByName_.end() ? planned->second->sequenced : type.sequenced;
}

SchemaTypeBuilder::TypeRef SchemaTypeBuilder::planComplex(const xmlNode* node,
                                                          const SchemaDocument& schema,
                                                          const std::string& name,
                                                          const QualifiedName* memoKey) {
    PlannedType& type = newType(schema.targetNamespace, name);
    TypeRef ref{type.uri, type.name, false, false, false};
    if (memoKey) {
        namedTypes_[*memoKey] = ref;
    }
    Locus locus(*this, node, schema);
    type.source = where();
    TypeExpansion expansion(expanding_);
    inProgress_[node] = ref;
    type.abstract = attributeValue(node, "abstract") == "true";
    type.xml.isMixed = attributeValue(node, "mixed") == "true";
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (isModelGroup(child)) {
            addParticles(type, child, schema, false);
        } else if (isXsd(child, "simpleContent") || isXsd(child, "complexContent")) {
            bool simple = isXsd(child, "simpleContent");
            if (!simple && attributeValue(child, "mixed") == "true") {
                type.xml.isMixed = true;
            }
            planComplexContent(type, child, schema, simple);
        }
    }
    addAttributes(type, node, schema);
    type.sequenced = type.sequenced || type.xml.isMixed;
    ref.sequenced = type.sequenced;
    if (memoKey) {
        namedTypes_[*memoKey] = ref;
    }
    inProgress_.erase(node);
    return ref;
}

void SchemaTypeBuilder::planComplexContent(PlannedType& type, const xmlNode* content,
                                           const SchemaDocument& schema, bool simpleContent) {
    for (const xmlNode* derivation = content->children; derivation; derivation = derivation->next) {
        bool extension = isXsd(derivation, "extension");
        if (!extension && !isXsd(derivation, "restriction")) {
            continue;
        }
        TypeRef base =
            resolveType(schemas_.resolve(derivation, attributeValue(derivation, "base"), schema));
        // A base that resolves to plain DataObject counts as no base: none is recorded, and even a
        // restriction of it adds its own particles and attributes below, as there is nothing to
        // inherit.
        bool baseIsAnyType = base.uri == Type::SDOTypeNamespaceURI && base.name == "DataObject";
        // A type "Price" that extends a decimal type and has an attribute "currency" gets two
        // properties, "value" for the text and "currency". No base type is recorded, since a data
        // type cannot be the base of a structured one.
        if (simpleContent && base.dataType) {
            // Text of a simple type: the "value" property, with the attributes beside it.
            TypeRef valueType = base;
            for (const xmlNode* inner = derivation->children; inner; inner = inner->next) {
                // An inline simpleType narrows the text further and takes the place of the named
                // base. For "Price" its generated name starts from "Price_value".
                if (isXsd(inner, "simpleType")) {
                    valueType = planSimple(
                        inner, schema, anonymousName(type.uri, type.name + "_value", ""), nullptr);
                }
            }
            PlannedProperty value;
            value.name = "value";
            value.typeUri = valueType.uri;
            value.typeName = valueType.name;
            value.containment = false;
            value.xml.kind = PropertyXMLInfo::Text;
            value.xml.isQName = valueType.qname;
            markTextForm(value.xml, valueType.textForm);
            addProperty(type, value);
            type.xml.hasSimpleContent = true;
            addAttributes(type, derivation, schema);
            continue;
        }
        if (!baseIsAnyType) {
            type.baseUri = base.uri;
            type.baseName = base.name;
            type.restriction = !extension;
            // A sequenced base makes the derived type sequenced too. The flag is never cleared
            // here, as an earlier step may have set it.
            type.sequenced = type.sequenced || isSequenced(base);
            // A type derived from one with simple content inherits its "value" property, so it
            // needs the same mark. The base may be in this plan or already in the factory.
            auto planned = plannedByName_.find(QualifiedName{base.uri, base.name});
            if (planned != plannedByName_.end() && planned->second->xml.hasSimpleContent) {
                type.xml.hasSimpleContent = true;
            } else if (const Type* existing = factory_.findType(base.uri, base.name)) {
                type.xml.hasSimpleContent = existing->getXMLInfo().hasSimpleContent;
            }
        }
        if (!extension && !baseIsAnyType) {
            continue; // a restriction keeps the base's properties
        }
        for (const xmlNode* inner = derivation->children; inner; inner = inner->next) {
            if (isModelGroup(inner)) {
                addParticles(type, inner, schema, false);
            }
        }
        addAttributes(type, derivation, schema);
    }
}

SchemaTypeBuilder::TypeRef SchemaTypeBuilder::planSimple(const xmlNode* node,
                                                         const SchemaDocument& schema,
                                                         const std::string& name,
                                                         const QualifiedName* memoKey) {
    PlannedType& type = newType(schema.targetNamespace, name);
    type.dataType = true;
    TypeRef ref{type.uri, type.name, true, false, false};
    if (memoKey) {
        namedTypes_[*memoKey] = ref;
    }
    Locus locus(*this, node, schema);
    type.source = where();
    TypeRef base{Type::SDOTypeNamespaceURI, "String", true, false, false};
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (isXsd(child, "restriction")) {
            bool hasBase = false;
            std::string baseText = attributeValue(child, "base", &hasBase);
            if (hasBase) {
                base = resolveType(schemas_.resolve(child, baseText, schema));
            }
            for (const xmlNode* inner = child->children; inner; inner = inner->next) {
                if (isXsd(inner, "simpleType")) {
                    base = planSimple(inner, schema, anonymousName(type.uri, name + "_base", ""),
                                      nullptr);
                }
            }
            if (base.uri == Type::SDOTypeNamespaceURI && base.name == "Boolean" &&
                onlyDigitsAllowed(child)) {
                base.textForm = kNumericBooleanForm;
            }
        }
        // A list or a union keeps its whole text: it derives from String.
    }
    if (!base.dataType) {
        base = TypeRef{Type::SDOTypeNamespaceURI, "String", true, false, false};
    }
    type.baseUri = base.uri;
    type.baseName = base.name;
    type.restriction = true;
    ref.qname = base.qname;
    ref.textForm = base.textForm;
    if (memoKey) {
        namedTypes_[*memoKey] = ref;
    }
    return ref;
}

SchemaTypeBuilder::TypeRef SchemaTypeBuilder::elementType(const xmlNode* element,
                                                          const SchemaDocument& schema,
                                                          const std::string& enclosingType) {
    bool hasType = false;
    std::string typeText = attributeValue(element, "type", &hasType);
    if (hasType) {
        return resolveType(schemas_.resolve(element, typeText, schema));
    }
    std::string name = attributeValue(element, "name");
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (isXsd(child, "complexType")) {
            auto planning = inProgress_.find(child);
            if (planning != inProgress_.end()) {
                return planning->second;
            }
            return planComplex(child, schema,
                               anonymousName(schema.targetNamespace, name, enclosingType), nullptr);
        }
        if (isXsd(child, "simpleType")) {
            return planSimple(child, schema,
                              anonymousName(schema.targetNamespace, name, enclosingType), nullptr);
        }
    }
    bool hasHead = false;
    std::string head = attributeValue(element, "substitutionGroup", &hasHead);
    if (hasHead) {
        // Without a type of its own, a member of a substitution group has its head's type.
        std::string first = head.substr(0, head.find(' '));
        return globalElementType(schemas_.resolve(element, first, schema));
    }
    return TypeRef{Type::SDOTypeNamespaceURI, "DataObject", false, false, false};
}

SchemaTypeBuilder::TypeRef SchemaTypeBuilder::globalElementType(const QualifiedName& name) {
    auto known = elementTypes_.find(name);
    if (known != elementTypes_.end()) {
        return known->second;
    }
    auto decl = schemas_.elements.find(name);
    if (decl != schemas_.elements.end()) {
        // Guards against a substitution group that names itself.
        elementTypes_[name] = TypeRef{Type::SDOTypeNamespaceURI, "DataObject", false, false, false};
        TypeRef type = elementType(decl->second.node, *decl->second.schema, std::string());
        elementTypes_[name] = type;
        return type;
    }
    const Type* root = factory_.findType(name.uri, kRootType);
    const Property* property = root ? root->findProperty(name.local) : nullptr;
    if (!property) {
        notFound("Element", name);
    }
    const Type& type = property->getType();
    TypeRef ref{type.getURI(),          type.getName(),
                type.isDataType(),      property->getXMLInfo().isQName,
                type.isSequencedType(), recordedTextForm(property->getXMLInfo())};
    elementTypes_[name] = ref;
    return ref;
}

SchemaTypeBuilder::TypeRef SchemaTypeBuilder::attributeType(const xmlNode* attribute,
                                                            const SchemaDocument& schema,
                                                            const std::string& enclosingType) {
    bool hasType = false;
    std::string typeText = attributeValue(attribute, "type", &hasType);
    if (hasType) {
        return resolveType(schemas_.resolve(attribute, typeText, schema));
    }
    for (const xmlNode* child = attribute->children; child; child = child->next) {
        if (isXsd(child, "simpleType")) {
            return planSimple(child, schema,
                              anonymousName(schema.targetNamespace,
                                            attributeValue(attribute, "name"), enclosingType),
                              nullptr);
        }
    }
    // With neither a named nor an inline type, the value is kept as plain text.
    return TypeRef{Type::SDOTypeNamespaceURI, "String", true, false, false};
}

SchemaTypeBuilder::TypeRef SchemaTypeBuilder::globalAttributeType(const QualifiedName& name) {
    auto known = attributeTypes_.find(name);
    if (known != attributeTypes_.end()) {
        return known->second;
    }
    auto decl = schemas_.attributes.find(name);
    if (decl != schemas_.attributes.end()) {
        TypeRef type = attributeType(decl->second.node, *decl->second.schema, std::string());
        attributeTypes_[name] = type;
        return type;
    }
    const Type* root = factory_.findType(name.uri, kRootType);
    const Property* property = root ? root->findProperty(name.local) : nullptr;
    if (!property && isXmlNamespaceAttribute(name)) {
        // xml:lang, xml:space, xml:base and xml:id need no schema of their own.
        TypeRef text{Type::SDOTypeNamespaceURI, "String", true, false, false};
        attributeTypes_[name] = text;
        return text;
    }
    if (!property) {
        notFound("Attribute", name);
    }
    const Type& type = property->getType();
    TypeRef ref{type.getURI(),
                type.getName(),
                type.isDataType(),
                property->getXMLInfo().isQName,
                false,
                recordedTextForm(property->getXMLInfo())};
    attributeTypes_[name] = ref;
    return ref;
}

void SchemaTypeBuilder::addParticles(PlannedType& type, const xmlNode* group,
                                     const SchemaDocument& schema, bool many) {
    if (occursMoreThanOnce(group)) {
        // Elements of a repeating group interleave: only a sequence keeps their order.
        many = true;
        type.sequenced = true;
    }
    bool hasRef = false;
    std::string ref = attributeValue(group, "ref", &hasRef);
    if (isXsd(group, "group") && hasRef) {
        Locus locus(*this, group, schema);
        QualifiedName name = schemas_.resolve(group, ref, schema);
        auto decl = schemas_.groups.find(name);
        if (decl == schemas_.groups.end()) {
            notFound("Group", name);
        }
        ExpansionGuard guard(expanding_, decl->second.node);
        if (!guard.entered()) {
            invalid("Group " + name.text() + " contains itself");
        }
        for (const xmlNode* child = decl->second.node->children; child; child = child->next) {
            if (isModelGroup(child)) {
                addParticles(type, child, *decl->second.schema, many);
            }
        }
        return;
    }
    for (const xmlNode* child = group->children; child; child = child->next) {
        if (isXsd(child, "element")) {
            addElement(type, child, schema, many);
        } else if (isModelGroup(child)) {
            addParticles(type, child, schema, many);
        } else if (isXsd(child, "any")) {
            type.open = true;
            type.sequenced = true;
        }
    }
}

void SchemaTypeBuilder::addElement(PlannedType& type, const xmlNode* element,
                                   const SchemaDocument& schema, bool many) {
    if (attributeValue(element, "maxOccurs") == "0") {
        return;
    }
    Locus locus(*this, element, schema);
    PlannedProperty property;
    bool hasRef = false;
    std::string ref = attributeValue(element, "ref", &hasRef);
    TypeRef propertyType;
    if (hasRef) {
        QualifiedName name = schemas_.resolve(element, ref, schema);
        propertyType = globalElementType(name);
        property.name = name.local;
        property.xml.namespaceURI = name.uri;
        auto decl = schemas_.elements.find(name);
        if (decl != schemas_.elements.end()) {
            property.hasDefault = declaredDefault(decl->second.node, property.defaultValue);
        }
    } else {
        property.name = attributeValue(element, "name");
        if (property.name.empty()) {
            invalid("Element without a name or a ref in type " + type.uri + "#" + type.name);
        }
        propertyType = elementType(element, schema, type.name);
        if (isQualified(element, schema.elementsQualified)) {
            property.xml.namespaceURI = schema.targetNamespace;
        }
    }
    if (declaredDefault(element, property.defaultValue)) {
        property.hasDefault = true;
    }
    property.hasDefault = property.hasDefault && propertyType.dataType;
    property.typeUri = propertyType.uri;
    property.typeName = propertyType.name;
    property.many = many || occursMoreThanOnce(element);
    property.containment = !propertyType.dataType;
    property.xml.kind = PropertyXMLInfo::Element;
    property.xml.isQName = propertyType.qname;
    markTextForm(property.xml, propertyType.textForm);
    addProperty(type, std::move(property));
}

void SchemaTypeBuilder::addAttributes(PlannedType& type, const xmlNode* parent,
                                      const SchemaDocument& schema) {
    for (const xmlNode* child = parent->children; child; child = child->next) {
        if (isXsd(child, "attribute")) {
            addAttribute(type, child, schema);
        } else if (isXsd(child, "anyAttribute")) {
            type.open = true;
        } else if (isXsd(child, "attributeGroup")) {
            Locus locus(*this, child, schema);
            QualifiedName name = schemas_.resolve(child, attributeValue(child, "ref"), schema);
            auto decl = schemas_.attributeGroups.find(name);
            if (decl == schemas_.attributeGroups.end()) {
                notFound("Attribute group", name);
            }
            ExpansionGuard guard(expanding_, decl->second.node);
            if (!guard.entered()) {
                invalid("Attribute group " + name.text() + " contains itself");
            }
            addAttributes(type, decl->second.node, *decl->second.schema);
        }
    }
}

void SchemaTypeBuilder::addAttribute(PlannedType& type, const xmlNode* attribute,
                                     const SchemaDocument& schema) {
    if (attributeValue(attribute, "use") == "prohibited") {
        return;
    }
    Locus locus(*this, attribute, schema);
    PlannedProperty property;
    bool hasRef = false;
    std::string ref = attributeValue(attribute, "ref", &hasRef);
    TypeRef propertyType;
    if (hasRef) {
        QualifiedName name = schemas_.resolve(attribute, ref, schema);
        propertyType = globalAttributeType(name);
        property.name = name.local;
        property.xml.namespaceURI = name.uri;
        auto decl = schemas_.attributes.find(name);
        if (decl != schemas_.attributes.end()) {
            property.hasDefault = declaredDefault(decl->second.node, property.defaultValue);
        }
    } else {
        property.name = attributeValue(attribute, "name");
        if (property.name.empty()) {
            invalid("Attribute without a name or a ref in type " + type.uri + "#" + type.name);
        }
        propertyType = attributeType(attribute, schema, type.name);
        if (isQualified(attribute, schema.attributesQualified)) {
            property.xml.namespaceURI = schema.targetNamespace;
        }
    }
    if (declaredDefault(attribute, property.defaultValue)) {
        property.hasDefault = true;
    }
    property.typeUri = propertyType.uri;
    property.typeName = propertyType.name;
    property.containment = false;
    property.xml.kind = PropertyXMLInfo::Attribute;
    property.xml.isQName = propertyType.qname;
    markTextForm(property.xml, propertyType.textForm);
    addProperty(type, std::move(property));
}

PlannedProperty SchemaTypeBuilder::globalElementProperty(const QualifiedName& name,
                                                         const SchemaComponent& decl) {
    TypeRef type = globalElementType(name);
    PlannedProperty property;
    property.name = name.local;
    property.typeUri = type.uri;
    property.typeName = type.name;
    property.containment = !type.dataType;
    property.xml.kind = PropertyXMLInfo::Element;
    // Set without looking at the form defaults: global elements always belong to their target
    // namespace.
    property.xml.namespaceURI = name.uri;
    property.xml.isQName = type.qname;
    markTextForm(property.xml, type.textForm);
    property.hasDefault = type.dataType && declaredDefault(decl.node, property.defaultValue);
    bool hasHead = false;
    std::string head = attributeValue(decl.node, "substitutionGroup", &hasHead);
    if (hasHead) {
        // Stored as "uri#local", for example "urn:a#item", after resolving the prefix where the
        // element is declared. As in elementType, only the first head counts.
        property.xml.substitutionGroup =
            schemas_.resolve(decl.node, head.substr(0, head.find(' ')), *decl.schema).text();
    }
    return property;
}

PlannedProperty SchemaTypeBuilder::globalAttributeProperty(const QualifiedName& name,
                                                           const SchemaComponent& decl) {
    TypeRef type = globalAttributeType(name);
    PlannedProperty property;
    property.name = name.local;
    property.typeUri = type.uri;
    property.typeName = type.name;
    property.containment = false;
    property.xml.kind = PropertyXMLInfo::Attribute;
    // Global attributes are likewise always in their target namespace.
    property.xml.namespaceURI = name.uri;
    property.xml.isQName = type.qname;
    markTextForm(property.xml, type.textForm);
    property.hasDefault = declaredDefault(decl.node, property.defaultValue);
    return property;
}

void SchemaTypeBuilder::addProperty(PlannedType& type, PlannedProperty property) {
    const std::string local = property.xml.xmlName(property.name);
    auto taken = [&](const std::string& name) {
        for (const PlannedProperty& existing : type.properties) {
            if (existing.name == name) {
                return true;
            }
        }
        return false;
    };
    for (PlannedProperty& existing : type.properties) {
        if (existing.xml.kind == property.xml.kind &&
            existing.xml.namespaceURI == property.xml.namespaceURI &&
            existing.xml.xmlName(existing.name) == local) {
            // The same element appears more than once in the content model: its values
            // interleave with others, so only a sequence keeps the document's order.
            if (existing.xml.kind == PropertyXMLInfo::Element) {
                existing.many = true;
                type.sequenced = true;
            }
            return;
        }
    }
    if (taken(property.name)) {
        // Another element or attribute of this local name (another namespace, or the other
        // kind): a property of its own, named with a number.
        std::string name;
        for (int counter = 2; name.empty() || taken(name); ++counter) {
            name = local + "_" + std::to_string(counter);
        }
        property.name = name;
        property.xml.localName = local;
    }
    type.properties.push_back(std::move(property));
}

} // namespace xml
} // namespace sdo
} // namespace commonj
