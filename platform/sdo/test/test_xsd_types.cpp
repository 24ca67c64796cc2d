// XML Schema to data-object types: one fixture per feature family, the built-in table, errors.
#include "commonj/sdo/SDO.h"
#include "test_xml_support.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace commonj::sdo;
using sdo_xml_test::dataPath;

namespace {

// Checks which types, properties and XML details result from schema documents. Most tests create a
// Defined, which loads one fixture through an XSD helper and remembers the target namespace that
// defineFile returns, so types can be looked up by local name or, for imported namespaces, by URI
// and name. The remaining tests hand schema text or type definitions straight to a helper and then
// inspect its factory or the exception raised. Global elements and attributes are read as
// properties of a namespace's RootType.
struct Defined {
    // Must stay declared before factory, whose initializer uses it: members are initialized in
    // declaration order.
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    DataFactoryPtr factory = xsd->getDataFactory();

    // The load runs in the constructor body, after the helper and factory are set, so an object
    // that was constructed has its fixture defined and ns filled.
    explicit Defined(const std::string& file) { ns = xsd->defineFile(dataPath(file)); }
    const Type& type(const std::string& name) const { return factory->getType(ns, name); }
    const Type& type(const std::string& uri, const std::string& name) const {
        return factory->getType(uri, name);
    }

    std::string ns;
};

// Gives "namespace#name", the form the expectations use, so one comparison covers both parts of a
// type's identity.
std::string typeOf(const Property& p) {
    return std::string(p.getType().getURI()) + "#" + p.getType().getName();
}

} // namespace

// Covers how content model groups flatten into one property list, and which XML details each
// property keeps.
TEST(XsdTypes, SequencesChoicesGroupsAndReferences) {
    Defined d("sequences_choices.xsd");
    EXPECT_EQ("urn:test:orders", d.ns);
    EXPECT_EQ(0u, d.xsd->getErrorCount());
    const Type& order = d.type("Order");
    std::vector<std::string> names;
    for (const Property& p : order.getProperties()) {
        names.push_back(p.getNameString());
    }
    // The order is part of the check: a property that moves fails the test even if none is
    // missing. The attribute id comes last, after the elements.
    EXPECT_EQ((std::vector<std::string>{"customer", "email", "phone", "line", "tag", "note",
                                        "carrier", "createdBy", "id"}),
              names);
    EXPECT_FALSE(order.getProperty("customer").isMany());
    EXPECT_TRUE(order.getProperty("line").isMany());
    EXPECT_TRUE(order.getProperty("tag").isMany()) << "repeated enclosing sequence";
    EXPECT_EQ("urn:test:orders#Line", typeOf(order.getProperty("line")));
    EXPECT_EQ(Type::IntegerType, order.getProperty("id").getTypeEnum());
    EXPECT_EQ(PropertyXMLInfo::Attribute, order.getProperty("id").getXMLInfo().kind);
    // An attribute declared inside a type is unqualified by default, hence the empty namespace,
    // while the elements checked below carry the target namespace.
    EXPECT_EQ("", order.getProperty("id").getXMLInfo().namespaceURI);
    EXPECT_EQ(PropertyXMLInfo::Element, order.getProperty("customer").getXMLInfo().kind);
    EXPECT_EQ("urn:test:orders", order.getProperty("customer").getXMLInfo().namespaceURI);
    EXPECT_EQ("urn:test:orders", order.getProperty("note").getXMLInfo().namespaceURI);

    // The global elements of the schema show up as properties of the namespace's RootType, with
    // named or built-in types.
    const Type& root = d.type("RootType");
    EXPECT_EQ("urn:test:orders#Order", typeOf(root.getProperty("order")));
    EXPECT_EQ(Type::StringType, root.getProperty("note").getTypeEnum());
    // The anonymous type of a local element takes the element's name.
    EXPECT_EQ("urn:test:orders#detail", typeOf(d.type("Line").getProperty("detail")));
}

TEST(XsdTypes, ExtensionRestrictionAndSimpleTypes) {
    Defined d("extension_restriction.xsd");
    const Type& shape = d.type("Shape");
    const Type& circle = d.type("Circle");
    EXPECT_TRUE(shape.isAbstractType());
    // Fatal on null, because the next line dereferences the base type.
    ASSERT_NE(nullptr, circle.getBaseType());
    EXPECT_TRUE(circle.getBaseType()->equals(shape));
    EXPECT_FALSE(circle.isRestriction());
    // The count includes inherited properties, and those come first: label is at index 0 and
    // radius at index 2.
    EXPECT_EQ(3u, circle.getPropertyCount());
    // The u suffix makes the argument an unsigned index, as opposed to the lookups by name
    // elsewhere.
    EXPECT_EQ("label", circle.getProperty(0u).getNameString());
    EXPECT_EQ("radius", circle.getProperty(2u).getNameString());

    const Type& plain = d.type("PlainCircle");
    EXPECT_TRUE(plain.isRestriction());
    // The same three as Circle: the properties that a restriction repeats must not be counted a
    // second time.
    EXPECT_EQ(3u, plain.getPropertyCount()) << "a restriction adds no properties";

    struct Row {
        const char* type;
        Type::Types kind;
    };
    // Named simple types must be data types that report the kind of value they hold, such as
    // Double for Length. The row's type name is added to a failure, since the line number alone
    // would not tell the rows apart.
    for (const Row& row : {Row{"Colour", Type::StringType}, Row{"Length", Type::DoubleType},
                           Row{"Sizes", Type::StringType}, Row{"Either", Type::StringType},
                           Row{"small", Type::IntegerType}}) {
        const Type& t = d.type(row.type);
        EXPECT_TRUE(t.isDataType()) << row.type;
        EXPECT_EQ(row.kind, t.getTypeEnum()) << row.type;
    }
    // The property keeps the named type from the schema; it is not reduced to the String kind that
    // Colour reports.
    EXPECT_EQ("urn:test:shapes#Colour", typeOf(shape.getProperty("colour")));
    EXPECT_EQ("urn:test:shapes#drawing", typeOf(d.type("RootType").getProperty("drawing")));
}

// An element with both text and attributes becomes an object, so its text needs a property of its
// own: "value", of kind Text, next to the attribute properties.
TEST(XsdTypes, SimpleContentKeepsTextInValue) {
    Defined d("simple_content.xsd");
    const Type& price = d.type("Price");
    EXPECT_TRUE(price.getXMLInfo().hasSimpleContent);
    EXPECT_EQ(PropertyXMLInfo::Text, price.getProperty("value").getXMLInfo().kind);
    EXPECT_EQ(Type::BigDecimalType, price.getProperty("value").getTypeEnum());
    EXPECT_EQ(PropertyXMLInfo::Attribute, price.getProperty("currency").getXMLInfo().kind);
    const Type& taxed = d.type("TaxedPrice");
    EXPECT_TRUE(taxed.getXMLInfo().hasSimpleContent);
    EXPECT_EQ(3u, taxed.getPropertyCount());
    EXPECT_EQ(Type::FloatType, taxed.getProperty("rate").getTypeEnum());
}

TEST(XsdTypes, MixedAndOpenContentFlags) {
    Defined mixed("mixed.xsd");
    // Mixed content also has to be sequenced, since only a sequence can record where text stands
    // between the child elements.
    EXPECT_TRUE(mixed.type("Para").isSequencedType());
    EXPECT_TRUE(mixed.type("Para").getXMLInfo().isMixed);
    EXPECT_TRUE(mixed.type("Para").getProperty("b").isMany());

    Defined open("open_content.xsd");
    EXPECT_TRUE(open.type("Config").isOpenType());
    // An open type from a schema is expected to be sequenced as well, so undeclared elements keep
    // their place among the declared ones.
    EXPECT_TRUE(open.type("Config").isSequencedType());
    EXPECT_FALSE(open.type("Closed").isOpenType());
    // The imported namespace has its own RootType, with the global element and attribute.
    const Type& extension = open.type("urn:test:extension", "RootType");
    EXPECT_EQ(Type::IntegerType, extension.getProperty("priority").getTypeEnum());
    EXPECT_EQ(PropertyXMLInfo::Attribute, extension.getProperty("priority").getXMLInfo().kind);
    EXPECT_EQ("urn:test:extension#address", typeOf(extension.getProperty("address")));
}

// A member of a substitution group stays a property under its own name and type, and records the
// head element as "namespace#name". This is checked for a member from another namespace and for
// one from the head's own.
TEST(XsdTypes, SubstitutionGroupMembersRecordTheirHead) {
    Defined d("substitution.xsd");
    const Property& member =
        d.type("urn:test:assembly:cpp", "RootType").getProperty("implementation.cpp");
    EXPECT_EQ("urn:test:assembly#implementation", member.getXMLInfo().substitutionGroup);
    EXPECT_EQ("urn:test:assembly:cpp#CPPImplementation", typeOf(member));
    const Type& implementation = d.type("Implementation");
    EXPECT_TRUE(implementation.isAbstractType());
    // The member's type derives from the abstract type Implementation.
    EXPECT_TRUE(d.type("urn:test:assembly:cpp", "CPPImplementation").derivesFrom(implementation));
    const Property& local = d.type("RootType").getProperty("implementation.composite");
    EXPECT_EQ("urn:test:assembly#implementation", local.getXMLInfo().substitutionGroup);
    EXPECT_TRUE(local.getType().getProperty("name").getXMLInfo().isQName);
}

TEST(XsdTypes, IncludesAndImportsRelativeToTheIncludingFileEachOnce) {
    Defined d("imports/main.xsd");
    EXPECT_EQ(0u, d.xsd->getErrorCount()) << d.xsd->getErrorMessage(0);
    // common.xsd has no namespace of its own and is reached twice.
    const Type& common = d.type("Common");
    // A schema without a target namespace takes that of the file including it, so Common is found
    // in urn:test:main.
    EXPECT_EQ("urn:test:main#Common", typeOf(common.getProperty("more")));
    EXPECT_EQ("urn:test:main#Common", typeOf(d.type("Included").getProperty("c")));
    EXPECT_EQ(Type::LongType, d.type("urn:test:other", "Other").getProperty("code").getTypeEnum());
    // Counted before the same file is defined again; an equal count afterwards shows that the
    // repeat added no types, while the call still returned the namespace.
    unsigned int types = d.factory->getTypes().size();
    EXPECT_EQ("urn:test:main", std::string(d.xsd->defineFile(dataPath("imports/main.xsd"))));
    EXPECT_EQ(types, d.factory->getTypes().size());
}

TEST(XsdTypes, DefaultsAndFixedValues) {
    Defined d("defaults.xsd");
    const Type& settings = d.type("settings");
    struct Row {
        const char* property;
        const char* value;
    };
    // The defaults are compared as text whatever the property's type, so the integer 3 and the
    // boolean true appear here as strings.
    for (const Row& row : {Row{"retries", "3"}, Row{"mode", "strict"}, Row{"enabled", "true"},
                           Row{"scope", "composite"}}) {
        const Property& p = settings.getProperty(row.property);
        EXPECT_TRUE(p.isDefaulted()) << row.property;
        EXPECT_EQ(row.value, p.getStringDefault()) << row.property;
    }
    DataObjectPtr object = d.factory->create(settings);
    // Nothing has been assigned to the object, so the 3 comes from the schema's default.
    EXPECT_EQ(3, object->getInteger("retries"));
    EXPECT_TRUE(object->getBoolean("enabled"));
    // Reading a default does not set the property, so code that needs to know whether a value was
    // given must ask isSet.
    EXPECT_FALSE(object->isSet("enabled"));
}

TEST(XsdTypes, QualifiedNameValues) {
    Defined d("qnames.xsd");
    const Type& binding = d.type("binding");
    EXPECT_TRUE(binding.getProperty("target").getXMLInfo().isQName);
    // The value is kept as a URI; the flag in the XML details is what marks it as a qualified
    // name.
    EXPECT_EQ(Type::UriType, binding.getProperty("target").getTypeEnum());
    EXPECT_TRUE(binding.getProperty("type").getXMLInfo().isQName) << "derived from QName";
}

TEST(XsdTypes, WsdlFileDefinesItsEmbeddedSchemas) {
    // A WSDL document goes through the same defineFile call as a schema, and the returned
    // namespace serves the lookups below.
    Defined d("service.wsdl");
    EXPECT_EQ("urn:test:calc", d.ns);
    const Type& add = d.type("add");
    EXPECT_EQ(Type::IntegerType, add.getProperty("x").getTypeEnum());
    // The type of y lives in another namespace, so references between the embedded schemas have to
    // be resolved.
    EXPECT_EQ("urn:test:calc:types#Number", typeOf(add.getProperty("y")));
    EXPECT_EQ("urn:test:calc#addResponse", typeOf(d.type("RootType").getProperty("addResponse")));
}

// Generates one schema with an element for each row and compares the property types with the
// table, so adding a row is enough to cover another built-in type.
TEST(XsdTypes, BuiltInTypeTable) {
    struct Row {
        const char* xsd;
        const char* sdo;
    };
    // Unsigned types map to a type wide enough for their range: unsignedByte reaches 255, more
    // than a signed byte's 127, so it becomes Short, and unsignedInt reaches 4294967295, so it
    // becomes Long. Types without an upper bound become BigInteger.
    const Row rows[] = {
        {"string", "String"},
        {"int", "Integer"},
        {"long", "Long"},
        {"short", "Short"},
        {"byte", "Byte"},
        {"boolean", "Boolean"},
        {"float", "Float"},
        {"double", "Double"},
        {"decimal", "BigDecimal"},
        {"integer", "BigInteger"},
        {"date", "Date"},
        {"dateTime", "Date"},
        {"base64Binary", "Bytes"},
        {"hexBinary", "Bytes"},
        {"anyURI", "URI"},
        {"QName", "URI"},
        {"anyType", "DataObject"},
        {"unsignedInt", "Long"},
        {"unsignedShort", "Integer"},
        {"unsignedByte", "Short"},
        {"unsignedLong", "BigInteger"},
        {"positiveInteger", "BigInteger"},
        {"token", "String"},
        {"duration", "String"},
        {"time", "String"},
        {"ID", "String"},
        {"anySimpleType", "String"},
    };
    std::ostringstream schema;
    schema << "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:b'>"
           << "<xs:complexType name='All'><xs:sequence>";
    for (const Row& row : rows) {
        // The element is named after its type, as in name='int' type='xs:int', so the row's first
        // column also finds the property later.
        schema << "<xs:element name='" << row.xsd << "' type='xs:" << row.xsd << "'/>";
    }
    schema << "</xs:sequence></xs:complexType></xs:schema>";
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->define(schema.str());
    const Type& all = xsd->getDataFactory()->getType("urn:b", "All");
    for (const Row& row : rows) {
        const Property& p = all.getProperty(row.xsd);
        // The property must refer to the SDO type itself, hence the check of the namespace as well
        // as the name.
        EXPECT_STREQ(Type::SDOTypeNamespaceURI, p.getType().getURI()) << row.xsd;
        EXPECT_STREQ(row.sdo, p.getType().getName()) << row.xsd;
    }
    // QName and anyURI both map to URI in the table, so this flag is the one thing here that tells
    // them apart.
    EXPECT_TRUE(all.getProperty("QName").getXMLInfo().isQName);
    EXPECT_FALSE(all.getProperty("anyURI").getXMLInfo().isQName);
}

TEST(XsdTypes, DefineTypesKeepsEachPropertyDefinitionAsAdded) {
    // The WSDL part type is built from one definition changed between additions.
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    DataFactoryPtr factory = xsd->getDataFactory();
    factory->addType("urn:w", "tBase");
    TypeDefinitions definitions;
    TypeDefinition part;
    part.setUri("urn:w");
    part.setName("tPart");
    part.setParentType("urn:w", "tBase", false);
    PropertyDefinition property;
    property.setName("name");
    property.setLocalName("name");
    property.setType(Type::SDOTypeNamespaceURI, "String");
    property.setIsContainment(true);
    part.addPropertyDefinition(property);
    // From here on the object added before is changed; "name" must keep its own values, which the
    // checks below confirm.
    property.setName("element");
    property.setLocalName("element");
    property.setIsQName(true);
    part.addPropertyDefinition(property);
    // The QName flag is not reset, so "type" is expected to be a qualified name like "element".
    property.setName("type");
    property.setLocalName("type");
    part.addPropertyDefinition(property);
    definitions.addTypeDefinition(part);
    xsd->defineTypes(definitions);

    const Type& tPart = factory->getType("urn:w", "tPart");
    EXPECT_EQ("tBase", std::string(tPart.getBaseType()->getName()));
    EXPECT_FALSE(tPart.getProperty("name").getXMLInfo().isQName);
    EXPECT_TRUE(tPart.getProperty("element").getXMLInfo().isQName);
    EXPECT_TRUE(tPart.getProperty("type").getXMLInfo().isQName);
    // The QName flag leaves the declared type alone: it stays String, whereas an xs:QName from a
    // schema becomes a URI.
    EXPECT_EQ(Type::StringType, tPart.getProperty("type").getTypeEnum());
}

TEST(XsdTypes, FailuresRaiseTheirExceptionAndLeaveTheFactoryAlone) {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    const char* missingType =
        "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:t='urn:m' "
        "targetNamespace='urn:m'><xs:complexType name='Good'/>"
        "<xs:element name='e' type='t:Missing'/></xs:schema>";
    try {
        xsd->define(missingType);
        FAIL() << "no exception";
    } catch (const SDOTypeNotFoundException& e) {
        EXPECT_NE(std::string::npos, std::string(e.getMessageText()).find("urn:m#Missing"));
    }
    EXPECT_EQ(nullptr, xsd->getDataFactory()->findType("urn:m", "Good"));

    EXPECT_THROW(xsd->defineFile(dataPath("no_such_file.xsd")), SDOFileNotFoundException);
    EXPECT_THROW(xsd->defineFile(::testing::TempDir()), SDOFileNotFoundException);
    EXPECT_THROW(xsd->define("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"),
                 SDOXMLParserException);
    EXPECT_THROW(xsd->define("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                             "<xs:element name='e' type='nope:T'/></xs:schema>"),
                 SDOTypeNotFoundException);
    try {
        xsd->defineFile(dataPath("no_such_file.xsd"));
    } catch (const SDORuntimeException& e) {
        EXPECT_STREQ("SDOFileNotFoundException", e.getEClassName());
    }

    // A location that is not a local file is never fetched; it is reported, not fatal.
    std::istringstream remote(
        "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:r'>"
        "<xs:import namespace='urn:x' schemaLocation='http://127.0.0.1:1/x.xsd'/>"
        "<xs:element name='e' type='xs:string'/></xs:schema>");
    EXPECT_STREQ("urn:r", xsd->define(remote));
    EXPECT_EQ(1u, xsd->getErrorCount());
    EXPECT_NE(nullptr, xsd->getDataFactory()->getType("urn:r", "RootType").findProperty("e"));
}

TEST(XsdTypes, InvalidSchemasThrowOneFamilyNamingFileAndLine) {
    const std::string head = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'\n"
                             " xmlns:t='urn:bad' targetNamespace='urn:bad'>\n";
    struct Case {
        const char* name;
        std::string body;
        const char* message;
    };
    const Case cases[] = {
        {"group containing itself",
         "<xs:group name='g'><xs:sequence>\n<xs:group ref='t:g'/></xs:sequence></xs:group>\n"
         "<xs:complexType name='T'><xs:group ref='t:g'/></xs:complexType>",
         "the schema text:4: Group urn:bad#g contains itself"},
        {"attribute group containing itself",
         "<xs:attributeGroup name='a'>\n<xs:attributeGroup ref='t:a'/></xs:attributeGroup>\n"
         "<xs:complexType name='T'><xs:attributeGroup ref='t:a'/></xs:complexType>",
         "the schema text:4: Attribute group urn:bad#a contains itself"},
        {"type deriving from itself",
         "<xs:complexType name='A'><xs:complexContent>\n<xs:extension base='t:A'/>"
         "</xs:complexContent></xs:complexType>",
         "the schema text:3: Type urn:bad#A derives from itself"},
        {"types deriving from each other",
         "<xs:complexType name='A'><xs:complexContent><xs:extension base='t:B'/>"
         "</xs:complexContent></xs:complexType>\n<xs:complexType name='B'><xs:complexContent>"
         "<xs:extension base='t:A'/></xs:complexContent></xs:complexType>",
         "derives from itself"},
        {"local element without a name",
         "<xs:complexType name='T'><xs:sequence>\n\n<xs:element type='xs:string'/>"
         "</xs:sequence></xs:complexType>",
         "the schema text:5: Element without a name or a ref in type urn:bad#T"},
        {"local attribute without a name",
         "<xs:complexType name='T'>\n<xs:attribute type='xs:string'/></xs:complexType>",
         "the schema text:4: Attribute without a name or a ref in type urn:bad#T"},
    };
    for (const Case& c : cases) {
        XSDHelperPtr xsd = HelperProvider::getXSDHelper();
        try {
            xsd->define(head + c.body + "</xs:schema>");
            ADD_FAILURE() << c.name << ": defined";
        } catch (const SDOXMLParserException& e) {
            EXPECT_NE(std::string::npos, std::string(e.getMessageText()).find(c.message))
                << c.name << ": " << e.getMessageText();
        }
        EXPECT_EQ(nullptr, xsd->getDataFactory()->findType("urn:bad", "RootType")) << c.name;
    }

    // References that are not found, and nameless global declarations, say where they are.
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    try {
        xsd->define(head + "<xs:element name='e'\n type='t:Missing'/></xs:schema>");
        ADD_FAILURE() << "defined";
    } catch (const SDOTypeNotFoundException& e) {
        EXPECT_STREQ("Type not found: urn:bad#Missing (the schema text:4)", e.getMessageText());
    }
    xsd->define(head + "<xs:element type='xs:string'/></xs:schema>");
    ASSERT_EQ(1u, xsd->getErrorCount());
    EXPECT_STREQ("Global element without a name at the schema text:3; skipped",
                 xsd->getErrorMessage(0));
}

TEST(XsdTypes, RecursionThroughAnElementIsLegalInEitherOrder) {
    // A group used by two types, one of which holds an element whose type uses the group
    // again, in both declaration orders; the anonymous type of a local element reached again
    // inside itself is the same type.
    const std::string group =
        "<xs:group name='inline'><xs:choice>"
        "<xs:element name='b' type='t:Span'/>"
        "<xs:element name='i'><xs:complexType mixed='true'>"
        "<xs:group ref='t:inline' minOccurs='0' maxOccurs='unbounded'/>"
        "</xs:complexType></xs:element></xs:choice></xs:group>";
    const std::string types =
        "<xs:complexType name='Span' mixed='true'>"
        "<xs:group ref='t:inline' minOccurs='0' maxOccurs='unbounded'/></xs:complexType>"
        "<xs:complexType name='Para' mixed='true'>"
        "<xs:group ref='t:inline' minOccurs='0' maxOccurs='unbounded'/></xs:complexType>"
        "<xs:element name='p' type='t:Para'/>";
    for (const std::string& body : {group + types, types + group}) {
        XSDHelperPtr xsd = HelperProvider::getXSDHelper();
        xsd->define("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:t='urn:rec' "
                    "targetNamespace='urn:rec' elementFormDefault='qualified'>" +
                    body + "</xs:schema>");
        const Type& para = xsd->getDataFactory()->getType("urn:rec", "Para");
        const Type& italic = para.getProperty("i").getType();
        EXPECT_EQ(&italic, &italic.getProperty("i").getType());
        XMLHelperPtr xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
        EXPECT_EQ("", sdo_xml_test::roundTripChanges(
                          xml, "<t:p xmlns:t='urn:rec'>a <t:i>b <t:b>c <t:i>d</t:i></t:b></t:i>"
                               " e <t:b>f</t:b></t:p>"));
    }
}

TEST(XsdTypes, SchemaOfTheXmlSchemaNamespaceUsesItsOwnTypes) {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->define("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' "
                "targetNamespace='http://www.w3.org/2001/XMLSchema'>"
                "<xs:complexType name='openAttrs'><xs:anyAttribute namespace='##other'/>"
                "</xs:complexType>"
                "<xs:element name='annotation'><xs:complexType><xs:complexContent>"
                "<xs:extension base='xs:openAttrs'><xs:attribute name='id' type='xs:ID'/>"
                "</xs:extension></xs:complexContent></xs:complexType></xs:element></xs:schema>");
    const Type& annotation =
        xsd->getDataFactory()->getType("http://www.w3.org/2001/XMLSchema", "annotation");
    ASSERT_NE(nullptr, annotation.getBaseType());
    EXPECT_STREQ("openAttrs", annotation.getBaseType()->getName());
    EXPECT_STREQ("String", annotation.getProperty("id").getType().getName());
}

TEST(XsdTypes, ATypeDerivedFromASequencedTypeIsSequencedWhereverItIsPlanned) {
    // Model reaches its restriction Local through an element before its repeating choice
    // makes it sequenced; Local must keep the order of a, b, a all the same.
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->define("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:t='urn:seq' "
                "targetNamespace='urn:seq' elementFormDefault='qualified'>"
                "<xs:complexType name='Model'><xs:sequence>"
                "<xs:element name='nested' type='t:Local' minOccurs='0'/>"
                "<xs:choice minOccurs='0' maxOccurs='unbounded'>"
                "<xs:element name='a' type='xs:string'/><xs:element name='b' type='xs:string'/>"
                "</xs:choice></xs:sequence></xs:complexType>"
                "<xs:complexType name='Local'><xs:complexContent><xs:restriction base='t:Model'>"
                "<xs:sequence><xs:element name='nested' type='t:Local' minOccurs='0'/>"
                "<xs:choice minOccurs='0' maxOccurs='unbounded'>"
                "<xs:element name='a' type='xs:string'/><xs:element name='b' type='xs:string'/>"
                "</xs:choice></xs:sequence></xs:restriction></xs:complexContent></xs:complexType>"
                "<xs:element name='m' type='t:Model'/></xs:schema>");
    ASSERT_EQ(0u, xsd->getErrorCount()) << xsd->getErrorMessage(0);
    EXPECT_TRUE(xsd->getDataFactory()->getType("urn:seq", "Local").isSequencedType());
    XMLHelperPtr xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
    EXPECT_EQ("", sdo_xml_test::roundTripChanges(
                      xml, "<t:m xmlns:t='urn:seq'><t:nested><t:a>1</t:a><t:b>2</t:b><t:a>3</t:a>"
                           "</t:nested></t:m>"));
}
