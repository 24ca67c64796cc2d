// Tests of component properties: type table, defaults, values and undefined names.
#include "ModelFixtures.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/Composite.h"

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvane::sca::model;
using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;
using orvane::sca::SystemConfigurationException;
using orvane::sca::test::ModelArena;

namespace {

// Checks how property definitions on a component type turn into a data-object type, and how a
// component stores values under it. Tests that need properties declare them on the shared
// component type before they make the component, because the component's properties object takes
// its type from those definitions. Simple values travel as small carrier objects holding text,
// which setProperty converts to the property's own type. Values, defaults and types are then read
// back through getProperties().
const std::string xsd = "http://www.w3.org/2001/XMLSchema#";

class PropertiesTest : public testing::Test {
protected:
    // The carrier type has to exist before text() can create an object of it. Its only property is
    // a String, so numbers, booleans and bytes also set out as text.
    PropertiesTest() {
        values->addType("urn:test", "Value");
        values->addPropertyToType("urn:test", "Value", "value", "commonj.sdo", "String");
    }

    // A data object whose own value (read at the empty path) is the text.
    DataObjectPtr text(const std::string& value) {
        DataObjectPtr object = values->create("urn:test", "Value");
        object->setString("value", value);
        return object;
    }

    // The arena takes the component over and returns a plain pointer, so tests don't delete it.
    // The type may be null, which gives an untyped component.
    Component* component(ComponentType* type) {
        return arena.component(std::make_unique<Component>(&composite, "C", type));
    }

    // Goes through the properties object to its type, so the component needs a type of its own:
    // for an untyped one getProperties() is null.
    const commonj::sdo::Type& typeOf(Component* c, const char* property) {
        return c->getProperties()->getType().getProperty(property).getType();
    }

    DataFactoryPtr values = DataFactory::getDataFactory();
    Composite composite{"test", ""};
    // The position matters: members are built in this order and destroyed in reverse. The arena
    // must exist before the type below is put into it, and its objects, which were given the
    // composite's address, are gone before the composite is.
    ModelArena arena;
    ComponentType* type = arena.type(std::make_unique<ComponentType>(&composite, "T"));
};

TEST_F(PropertiesTest, XmlSchemaTypesMapToBuiltInTypes) {
    // The last two rows pin the fallback to String. Case counts in the lookup: "int" gives
    // Integer, while "Int" is not recognised and gives String.
    const struct {
        const char* xmlSchemaType;
        const char* builtInType;
    } cases[] = {
        {"string", "String"},
        {"anyType", "DataObject"},
        {"int", "Integer"},
        {"integer", "Integer"},
        {"negativeInteger", "Integer"},
        {"nonNegativeInteger", "Integer"},
        {"positiveInteger", "Integer"},
        {"nonPositiveInteger", "Integer"},
        {"unsignedLong", "Integer"},
        {"unsignedShort", "Integer"},
        {"unsignedInt", "Long"},
        {"long", "Long"},
        {"double", "Double"},
        {"short", "Short"},
        {"unsignedByte", "Short"},
        {"float", "Float"},
        {"boolean", "Boolean"},
        {"byte", "Byte"},
        {"base64Binary", "Bytes"},
        {"hexBinary", "Bytes"},
        {"anyURI", "URI"},
        {"QName", "URI"},
        {"duration", "String"},
        {"Int", "String"},
    };
    for (const auto& c : cases) {
        // Each property is named after its schema type, so the second loop can look it up by the
        // same key.
        type->addPropertyType(c.xmlSchemaType, xsd + c.xmlSchemaType, false, nullptr);
    }
    Component* properties = component(type);
    for (const auto& c : cases) {
        const commonj::sdo::Type& builtIn = typeOf(properties, c.xmlSchemaType);
        EXPECT_STREQ(builtIn.getURI(), "commonj.sdo") << c.xmlSchemaType;
        EXPECT_STREQ(builtIn.getName(), c.builtInType) << c.xmlSchemaType;
    }
}

TEST_F(PropertiesTest, ValuesOfEveryMappedTypeAreSetFromText) {
    // The text read back has its own column because it can differ from the text set. The large
    // numbers are chosen to need more than a signed 32-bit integer, whose maximum is 2147483647:
    // 4000000000 and -9000000000 would not survive one.
    const struct {
        const char* xmlSchemaType;
        const char* value;
        const char* readBack;
    } cases[] = {
        {"string", "hello", "hello"},
        {"int", "42", "42"},
        {"integer", "-7", "-7"},
        {"unsignedShort", "65535", "65535"},
        {"unsignedInt", "4000000000", "4000000000"},
        {"long", "-9000000000", "-9000000000"},
        {"double", "2.5", "2.5"},
        {"short", "-12", "-12"},
        {"unsignedByte", "255", "255"},
        {"float", "1.5", "1.5"},
        {"boolean", "true", "true"},
        {"byte", "7", "7"},
        {"anyURI", "http://x/y", "http://x/y"},
        {"QName", "urn:a#b", "urn:a#b"},
        {"nonNegativeInteger", "0", "0"},
        {"base64Binary", "cafe", "CAFE"}, // Bytes read from text as hexadecimal
        {"hexBinary", "0A1B", "0A1B"},
    };
    for (const auto& c : cases) {
        type->addPropertyType(c.xmlSchemaType, xsd + c.xmlSchemaType, false, nullptr);
        // A many-valued twin of the property, so that the same conversion is also checked on the
        // path that fills a list.
        type->addPropertyType(std::string("many_") + c.xmlSchemaType, xsd + c.xmlSchemaType, true,
                              nullptr);
    }
    Component* properties = component(type);
    for (const auto& c : cases) {
        const std::string many = std::string("many_") + c.xmlSchemaType;
        properties->setProperty(c.xmlSchemaType, text(c.value));
        properties->setProperty(many, text(c.value));
        // The second call on a many-valued property appends instead of replacing, hence the two
        // entries expected below.
        properties->setProperty(many, text(c.value));
        // Inside the loop this name hides the fixture's factory. text() is a member function and
        // still uses the factory.
        DataObjectPtr values = properties->getProperties();
        EXPECT_EQ(values->getString(c.xmlSchemaType), c.readBack) << c.xmlSchemaType;
        const commonj::sdo::DataObjectList& list = values->getList(many);
        // Fatal, because the next line reads index 1.
        ASSERT_EQ(list.size(), 2u) << many;
        EXPECT_EQ(list.getString(1), c.readBack) << many;
    }
}

TEST_F(PropertiesTest, ManyValuedPropertyKeepsValuesInCallOrder) {
    type->addPropertyType("counts", xsd + "int", true, nullptr);
    Component* properties = component(type);
    // Neither sorting nor reversing 3, 1, 2 gives the same sequence, so only call order passes.
    for (const char* value : {"3", "1", "2"}) {
        properties->setProperty("counts", text(value));
    }
    // The reference outlives the temporary pointer it was reached through, because the component
    // itself holds on to its properties object.
    const commonj::sdo::DataObjectList& list = properties->getProperties()->getList("counts");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.getInteger(0), 3);
    EXPECT_EQ(list.getInteger(1), 1);
    EXPECT_EQ(list.getInteger(2), 2);
}

TEST_F(PropertiesTest, TypeOfAnotherNamespaceIsKeptAndTakesTheDataObjectItself) {
    // The type is defined in the component type's own factory, where addPropertyType finds it
    // under the part before and the part after the "#".
    DataFactoryPtr factory = type->getPropertyDataFactory();
    factory->addType("urn:app", "Address");
    factory->addPropertyToType("urn:app", "Address", "street", "commonj.sdo", "String");
    type->addPropertyType("address", "urn:app#Address", false, nullptr);
    type->addPropertyType("anything", xsd + "anyType", false, nullptr);
    Component* properties = component(type);
    EXPECT_STREQ(typeOf(properties, "address").getURI(), "urn:app");
    EXPECT_STREQ(typeOf(properties, "address").getName(), "Address");

    DataObjectPtr address = factory->create("urn:app", "Address");
    address->setString("street", "Main Street");
    properties->setProperty("address", address);
    // Compares pointers: the component holds the very object passed in, not a converted value as
    // with the simple types.
    EXPECT_EQ(properties->getProperties()->getDataObject("address"), address);
}

TEST_F(PropertiesTest, UndefinedPropertyIsAConfigurationError) {
    type->addPropertyType("known", xsd + "string", false, nullptr);
    Component* properties = component(type);
    // A plain try block, since EXPECT_THROW alone would not give access to the message. FAIL()
    // returns from the test if nothing is thrown.
    try {
        properties->setProperty("nope", text("x"));
        FAIL() << "no exception";
    } catch (const SystemConfigurationException& e) {
        EXPECT_STREQ(e.getMessageText(), "Undefined property: nope");
    }
    try {
        properties->setProperty("known", DataObjectPtr());
        FAIL() << "no exception for a null value";
    } catch (const SystemConfigurationException& e) {
        EXPECT_STREQ(e.getMessageText(), "No value for property: known");
    }
    // The rejected null value has left nothing behind.
    EXPECT_FALSE(properties->getProperties()->isSet("known"));
}

TEST_F(PropertiesTest, ComponentWithoutATypeHasNoProperties) {
    Component* untyped = component(nullptr);
    EXPECT_FALSE(untyped->getProperties());
    EXPECT_TRUE(untyped->getServices().empty());
    // Without a type there is no definition to match, so setting a property fails whatever its
    // name.
    EXPECT_THROW(untyped->setProperty("any", text("x")), SystemConfigurationException);
}

TEST_F(PropertiesTest, PropertiesObjectIsCreatedOnceEvenWithoutProperties) {
    Component* properties = component(type);
    DataObjectPtr first = properties->getProperties();
    EXPECT_EQ(properties->getProperties(), first);
    EXPECT_STREQ(first->getType().getURI(), "org/osoa/sca");
    EXPECT_STREQ(first->getType().getName(), "Properties");
    EXPECT_EQ(first->getType().getPropertyCount(), 0u);
    // The factory too is made once per component type; types added through one call are there for
    // the next.
    EXPECT_EQ(type->getPropertyDataFactory(), type->getPropertyDataFactory());
}

TEST_F(PropertiesTest, DefaultsApplyToDataTypesOnly) {
    DataObjectPtr fortyTwo = text("42");
    // A default is passed as a pointer to a smart pointer, so it can be absent in two ways: the
    // outer pointer is null, or it points at a null object like this one.
    DataObjectPtr nothing;
    DataObjectPtr street = text("Main Street");
    type->addPropertyType("count", xsd + "int", false, &fortyTwo);
    type->addPropertyType("name", xsd + "string", false, &nothing); // points at null: ignored
    type->addPropertyType("plain", xsd + "string", false, nullptr);
    type->addPropertyType("anything", xsd + "anyType", false, &street); // not a data type
    Component* properties = component(type);
    DataObjectPtr values = properties->getProperties();
    // The default belongs to the property's definition, not to the object: "count" reads as 42 and
    // yet counts as unset.
    EXPECT_FALSE(values->isSet("count"));
    EXPECT_EQ(values->getInteger("count"), 42);
    const commonj::sdo::Type& propertiesType = values->getType();
    EXPECT_TRUE(propertiesType.getProperty("count").isDefaulted());
    EXPECT_FALSE(propertiesType.getProperty("name").isDefaulted());
    EXPECT_FALSE(propertiesType.getProperty("anything").isDefaulted());
}

} // namespace
