// Type definition: built-in types, inheritance, redefinition and look-up failures.
#include "SdoFixture.h"

namespace sdotest {
namespace {

// Many of these tests change type definitions through factory, so the order of calls within a test
// matters: creating the first object of a type limits what may still be redefined.
class TypeTest : public SdoFixture {};

TEST_F(TypeTest, BuiltInTypesHaveTheirKindsAndFlags) {
    // Each row pairs a type name with the kind and data type flag expected of it. The name is
    // streamed into the first two checks so that a failure tells which row broke.
    struct Row {
        const char* name;
        Type::Types kind;
        bool dataType;
    } rows[] = {{"Boolean", Type::BooleanType, true},
                {"Byte", Type::ByteType, true},
                {"Bytes", Type::BytesType, true},
                {"Character", Type::CharacterType, true},
                {"Date", Type::DateType, true},
                {"Double", Type::DoubleType, true},
                {"Float", Type::FloatType, true},
                {"Integer", Type::IntegerType, true},
                {"Long", Type::LongType, true},
                {"Short", Type::ShortType, true},
                {"String", Type::StringType, true},
                {"URI", Type::UriType, true},
                {"BigDecimal", Type::BigDecimalType, true},
                {"BigInteger", Type::BigIntegerType, true},
                {"DataObject", Type::DataObjectType, false},
                {"OpenDataObject", Type::OpenDataObjectType, false}};
    for (const Row& r : rows) {
        const Type& t = factory->getType(kSdo, r.name);
        EXPECT_EQ(t.getTypeEnum(), r.kind) << r.name;
        EXPECT_EQ(t.isDataType(), r.dataType) << r.name;
        EXPECT_STREQ(t.getURI(), "commonj.sdo");
    }
    const Type& open = factory->getType(kSdo, "OpenDataObject");
    EXPECT_TRUE(open.isOpenType());
    EXPECT_TRUE(open.isSequencedType());
    // findType reports an unknown name with a null pointer, while getType throws
    // SDOTypeNotFoundException for one.
    EXPECT_EQ(factory->findType(kUri, "Nope"), nullptr);
}

// Properties are added on both sides of the setBaseType call to show that the order of calls does
// not decide the layout. Derived starts with "own" alone, gains b1 when linked to Base, and gains
// b2 when Base grows later.
TEST_F(TypeTest, InheritedPropertiesComeFirstAndOpennessIsInherited) {
    factory->addType(kUri, "Base", false, true, true);
    factory->addType(kUri, "Derived");
    factory->addPropertyToType(kUri, "Derived", "own", kSdo, "String");
    factory->addPropertyToType(kUri, "Base", "b1", kSdo, "Integer");
    factory->setBaseType(kUri, "Derived", kUri, "Base");
    factory->addPropertyToType(kUri, "Base", "b2", kSdo, "Integer");

    const Type& d = factory->getType(kUri, "Derived");
    PropertyList props = d.getProperties();
    ASSERT_EQ(props.size(), 3u);
    EXPECT_STREQ(props[0].getName(), "b1");
    EXPECT_STREQ(props[1].getName(), "b2");
    EXPECT_STREQ(props[2].getName(), "own");
    // The index of "own" moves from 0 to 2 as base properties are placed ahead of it, so an index
    // taken before the base is set or extended does not stay valid.
    EXPECT_EQ(d.getPropertyIndex("own"), 2u);
    EXPECT_TRUE(d.isOpenType());
    // Openness passes down from Base but abstractness does not; otherwise no object of a derived
    // type could be created.
    EXPECT_FALSE(d.isAbstractType());
    EXPECT_TRUE(d.derivesFrom(factory->getType(kUri, "Base")));
    EXPECT_EQ(d.getBaseType(), &factory->getType(kUri, "Base"));
    // An inherited property still names the type that declared it, not the type it was looked up
    // through.
    EXPECT_STREQ(props[0].getContainingType().getName(), "Base");
    EXPECT_THROW(factory->create(kUri, "Base"), SDOUnsupportedOperationException);
}

TEST_F(TypeTest, UserDataTypeReportsItsBuiltInKind) {
    // The last flag makes this a data type. It has no built-in kind of its own yet; that comes
    // with the base set below.
    factory->addType(kUri, "useChoice", false, false, false, true);
    factory->addType(kUri, "Holder");
    factory->addPropertyToType(kUri, "Holder", "use", kUri, "useChoice");
    // The base arrives after the property that uses the type.
    factory->setBaseType(kUri, "useChoice", kSdo, "Integer");
    EXPECT_EQ(factory->getType(kUri, "useChoice").getTypeEnum(), Type::IntegerType);
    DataObjectPtr h = factory->create(kUri, "Holder");
    h->setCString("use", "12");
    EXPECT_EQ(h->getInteger("use"), 12);
    EXPECT_THROW(h->setCString("use", "twelve"), SDOInvalidConversionException);
}

TEST_F(TypeTest, AddingAPropertyTwiceWithTheSameValuesIsHarmless) {
    const Property& first = factory->addPropertyToType(kUri, "Child", "name", kSdo, "String");
    const Property& again = factory->addPropertyToType(kUri, "Child", "name", kSdo, "String");
    // Comparing addresses shows that the repeated call returns the existing property rather than
    // building an equal one.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(factory->getType(kUri, "Child").getProperties().size(), 2u);
    // Before any object exists a redefinition replaces the property in place.
    factory->addPropertyToType(kUri, "Child", "name", kSdo, "String", true);
    EXPECT_TRUE(factory->getType(kUri, "Child").getProperty("name").isMany());
    EXPECT_EQ(factory->getType(kUri, "Child").getPropertyIndex("name"), 0u);
}

TEST_F(TypeTest, TypesInUseOnlyGrow) {
    // This object puts the type in use. From here on, changes that would alter the meaning of
    // stored values are refused, while new properties are still accepted.
    DataObjectPtr before = factory->create(kUri, "Child");
    before->setCString("name", "kept");
    EXPECT_THROW(factory->addPropertyToType(kUri, "Child", "name", kSdo, "Integer"),
                 SDOUnsupportedOperationException);
    EXPECT_THROW(factory->setOpen(kUri, "Child", true), SDOUnsupportedOperationException);
    factory->addPropertyToType(kUri, "Child", "late", kSdo, "Long");
    // The object was created before "late" existed, so its storage must cope with a property added
    // afterwards without losing the value of "name".
    before->setLong("late", 7);
    EXPECT_EQ(before->getLong("late"), 7);
    EXPECT_STREQ(before->getCString("name"), "kept");
    // A new Child reports its declared properties even though none is set: name, n and late.
    EXPECT_EQ(factory->create(kUri, "Child")->getInstanceProperties().size(), 3u);
}

TEST_F(TypeTest, MisusesNameWhatIsMissing) {
    // Each row holds a call, the exception class it must raise and the exact message. The calls
    // are lambdas, so building the table runs none of them, and a change to a message's wording
    // has to be repeated here.
    const Misuse rows[] = {
        {[&] { factory->getType(kUri, "Missing"); }, "SDOTypeNotFoundException",
         "Type not found: urn:test#Missing"},
        {[&] { factory->create(kUri, "Missing"); }, "SDOTypeNotFoundException",
         "Type not found: urn:test#Missing"},
        {[&] { factory->addPropertyToType(kUri, "Child", "x", kUri, "Missing"); },
         "SDOTypeNotFoundException", "Type not found: urn:test#Missing"},
        {[&] { factory->getType(kUri, "Child").getProperty("nope"); },
         "SDOPropertyNotFoundException", "Property not found: nope in type urn:test#Child"},
        {[&] { factory->getType(kUri, "Child").getProperty(9u); }, "SDOIndexOutOfRangeException",
         "Property index 9 out of range for type urn:test#Child (2 properties)"},
        {[&] { factory->addType(kUri, "Child", true); }, "SDOUnsupportedOperationException",
         "Type urn:test#Child is already defined with other flags"},
        {[&] { factory->setBaseType(kUri, "Child", kUri, "Child"); },
         "SDOUnsupportedOperationException",
         "Cannot make urn:test#Child the base of urn:test#Child: it derives from it"},
        {[&] { factory->create(kSdo, "String"); }, "SDOUnsupportedOperationException",
         "Cannot create a data object of data type commonj.sdo#String"},
        {[&] { factory->addPropertyToType(kSdo, "String", "x", kSdo, "String"); },
         "SDOUnsupportedOperationException",
         "Cannot add property x to data type commonj.sdo#String"},
    };
    for (const Misuse& misuse : rows) {
        expectRefused(misuse);
    }
}

TEST_F(TypeTest, DefaultsAreConvertedToThePropertyType) {
    // The default is given as text but belongs to an integer property, so it can be read back both
    // as 42 and as "42".
    factory->setDefault(kUri, "Child", "n", "42");
    factory->setDefault(kUri, "Child", "name", std::string("anon"));
    const Property& n = factory->getType(kUri, "Child").getProperty("n");
    EXPECT_TRUE(n.isDefaulted());
    EXPECT_EQ(n.getIntegerDefault(), 42);
    EXPECT_STREQ(n.getCStringDefault(), "42");
    DataObjectPtr c = factory->create(kUri, "Child");
    // A default answers reads without counting as a set value: isSet stays false while getInteger
    // returns 42.
    EXPECT_FALSE(c->isSet("n"));
    EXPECT_EQ(c->getInteger("n"), 42);
    EXPECT_EQ(c->getString("name"), "anon");
    // An unconvertible default is refused when it is defined, not later when some object reads it.
    EXPECT_THROW(factory->setDefault(kUri, "Child", "n", "many"), SDOInvalidConversionException);
    EXPECT_FALSE(factory->getType(kUri, "Kinds").getProperty("integer").isDefaulted());
    EXPECT_STREQ(factory->getType(kUri, "Kinds").getProperty("boolean").getCStringDefault(),
                 "false");
}

// One PropertyDefinition is reused for three properties, so each addPropertyDefinition has to
// capture the state at that moment. A setting that is not changed again carries over to the next
// property.
TEST_F(TypeTest, TypeDefinitionsKeepTheirStateBetweenAdditions) {
    TypeDefinitions defs;
    TypeDefinition part;
    part.setUri(kUri);
    part.setName("tPart");
    part.setParentType(kUri, "Child");
    PropertyDefinition p;
    p.setName("name");
    p.setLocalName("name");
    p.setType(kSdo, "String");
    p.setIsContainment(true);
    part.addPropertyDefinition(p);
    p.setName("element");
    p.setLocalName("element");
    // Set after "name" was added, this flag must leave "name" untouched. It is not reset
    // afterwards, so both "element" and "type" carry it.
    p.setIsQName(true);
    part.addPropertyDefinition(p);
    p.setName("type");
    p.setLocalName("type");
    // Turning off the element flag is what makes "type" come out with kind Attribute in its XML
    // information.
    p.setIsElement(false);
    part.addPropertyDefinition(p);
    defs.addTypeDefinition(part);
    factory->defineTypes(defs);

    const Type& t = factory->getType(kUri, "tPart");
    EXPECT_EQ(t.getBaseType(), &factory->getType(kUri, "Child"));
    ASSERT_EQ(t.getProperties().size(), 4u); // name is redeclared in place, n is inherited
    EXPECT_FALSE(t.getProperty("name").getXMLInfo().isQName);
    EXPECT_TRUE(t.getProperty("element").getXMLInfo().isQName);
    EXPECT_EQ(t.getProperty("element").getTypeEnum(), Type::StringType);
    EXPECT_TRUE(t.getProperty("type").getXMLInfo().isQName);
    EXPECT_EQ(t.getProperty("type").getXMLInfo().kind, PropertyXMLInfo::Attribute);
}

TEST_F(TypeTest, XmlInformationIsPlainData) {
    PropertyXMLInfo info;
    info.kind = PropertyXMLInfo::Attribute;
    info.namespaceURI = "urn:xml";
    info.localName = "Name";
    factory->setPropertyXMLInfo(kUri, "Child", "name", info);
    const PropertyXMLInfo& got = factory->getType(kUri, "Child").getProperty("name").getXMLInfo();
    EXPECT_EQ(got.kind, PropertyXMLInfo::Attribute);
    // The local name set above wins over the name passed in, so "name" comes back as "Name".
    EXPECT_EQ(got.xmlName("name"), "Name");
    TypeXMLInfo ti;
    ti.isMixed = true;
    factory->setTypeXMLInfo(kUri, "Child", ti);
    EXPECT_TRUE(factory->getType(kUri, "Child").getXMLInfo().isMixed);
    TypeList all = factory->getTypes();
    // These checks fix both ends of the type list, so a change in which types are defined, or in
    // their order, can break them.
    EXPECT_STREQ(all[0].getName(), "Boolean");
    EXPECT_STREQ(all[all.size() - 1].getName(), "Open");
}

} // namespace
} // namespace sdotest
