// Tests of the data-object comparison and printers of Utils.
#include "orvane/sca/util/Utils.h"

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>

using commonj::sdo::DataFactory;
using commonj::sdo::DataFactoryPtr;
using commonj::sdo::DataObjectPtr;
using orvane::sca::Utils;

namespace {

// What the code under test writes to standard output while it runs.
std::string printed(const std::function<void()>& print) {
    std::ostringstream out;
    std::streambuf* previous = std::cout.rdbuf(out.rdbuf());
    print();
    std::cout.rdbuf(previous);
    return out.str();
}

class DataObjectUtilsTest : public testing::Test {
protected:
    DataObjectUtilsTest() {
        factory->addType("urn:t", "Address");
        factory->addType("urn:t", "Person");
        factory->addType("urn:t", "Open", /*isSequenced=*/true, /*isOpen=*/true);
        factory->addPropertyToType("urn:t", "Address", "city", "commonj.sdo", "String");
        factory->addPropertyToType("urn:t", "Person", "name", "commonj.sdo", "String");
        factory->addPropertyToType("urn:t", "Person", "nicknames", "commonj.sdo", "String",
                                   /*isMany=*/true);
        factory->addPropertyToType("urn:t", "Person", "address", "urn:t", "Address");
        factory->addPropertyToType("urn:t", "Person", "partner", "urn:t", "Person", false, false,
                                   /*isContainment=*/false);
        factory->addPropertyToType("urn:t", "Person", "age", "commonj.sdo", "Integer");
    }

    // Ann, nicknames a, b, c, living in Paris, 30 years old, no partner.
    DataObjectPtr ann() {
        DataObjectPtr person = factory->create("urn:t", "Person");
        person->setString("name", "Ann");
        for (const char* nickname : {"a", "b", "c"}) {
            person->getList("nicknames").append(nickname);
        }
        person->createDataObject("address")->setString("city", "Paris");
        person->setInteger("age", 30);
        return person;
    }

    DataObjectPtr open(std::initializer_list<const char*> texts) {
        DataObjectPtr object = factory->create("urn:t", "Open");
        for (const char* text : texts) {
            object->getSequence()->addText(text);
        }
        return object;
    }

    DataFactoryPtr factory = DataFactory::getDataFactory();
};

TEST_F(DataObjectUtilsTest, EqualObjectsCompareEqualAndLeaveTheDifferenceUntouched) {
    std::string diff = "earlier text";
    EXPECT_TRUE(Utils::compareDataObjects(ann(), ann(), diff));
    EXPECT_TRUE(Utils::compareDataObjects(open({"x", "y"}), open({"x", "y"}), diff));
    DataObjectPtr person = ann();
    EXPECT_TRUE(Utils::compareDataObjects(person, person, diff));
    EXPECT_EQ(diff, "earlier text");
}

TEST_F(DataObjectUtilsTest, TheFirstDifferenceIsReportedAloneWithItsPlace) {
    const struct {
        const char* what;
        std::function<void(DataObjectPtr&)> change;
        const char* diff;
    } cases[] = {
        // age and the second nickname both differ: only the nickname, met first, is reported.
        {"first of two",
         [](DataObjectPtr& p) {
             p->setInteger("age", 31);
             p->getList("nicknames").setString(1, "x");
         },
         "Differing value for Property nicknames[1]:\nb\nx"},
        {"many-valued index", [](DataObjectPtr& p) { p->getList("nicknames").setString(2, "z"); },
         "Differing value for Property nicknames[2]:\nc\nz"},
        {"single value", [](DataObjectPtr& p) { p->setInteger("age", 31); },
         "Differing value for Property age:\n30\n31"},
        {"contained object", [](DataObjectPtr& p) { p->setString("address/city", "Rome"); },
         "Differing value for Property city:\nParis\nRome"},
        {"list length", [](DataObjectPtr& p) { p->getList("nicknames").append("d"); },
         "Property nicknames is many but has differing number of elements"},
        {"set on one", [](DataObjectPtr& p) { p->unset("age"); },
         "Property age is set on one DataObject but not the other"},
        {"null on one", [](DataObjectPtr& p) { p->setDataObject("address", DataObjectPtr()); },
         "Cannot compare null DataObjects"},
    };
    for (const auto& c : cases) {
        DataObjectPtr changed = ann();
        c.change(changed);
        std::string diff = "> ";
        EXPECT_FALSE(Utils::compareDataObjects(ann(), changed, diff)) << c.what;
        EXPECT_EQ(diff, std::string("> ") + c.diff) << c.what;
    }
}

TEST_F(DataObjectUtilsTest, NullObjectsTypesAndPropertiesThatDoNotMatch) {
    DataObjectPtr person = ann();
    DataObjectPtr address = person->getDataObject("address");
    factory->addType("urn:t", "Other");
    factory->addPropertyToType("urn:t", "Other", "age", "commonj.sdo", "String");
    factory->addPropertyToType("urn:t", "Other", "nicknames", "commonj.sdo", "String");
    DataObjectPtr other = factory->create("urn:t", "Other");
    other->setString("age", "30");
    other->setString("nicknames", "a");
    const commonj::sdo::Type& personType = person->getType();
    const commonj::sdo::Type& otherType = other->getType();
    const struct {
        std::function<bool(std::string&)> compare;
        const char* diff;
    } cases[] = {
        {[&](std::string& d) { return Utils::compareDataObjects(DataObjectPtr(), person, d); },
         "Cannot compare null DataObjects"},
        {[&](std::string& d) { return Utils::compareDataObjects(person, DataObjectPtr(), d); },
         "Cannot compare null DataObjects"},
        {[&](std::string& d) { return Utils::compareDataObjects(person, address, d); },
         "DataObject Types differ:\nurn:t#Person\nurn:t#Address"},
        {[&](std::string& d) {
             return Utils::compareProperties(person, personType.getProperty("name"), person,
                                             personType.getProperty("age"), d);
         },
         "Differing names for Properties:\nname\nage"},
        {[&](std::string& d) {
             return Utils::compareProperties(person, personType.getProperty("age"), other,
                                             otherType.getProperty("age"), d);
         },
         "Differing types for Properties:\nInteger#commonj.sdo\nString#commonj.sdo"},
        {[&](std::string& d) {
             return Utils::compareProperties(person, personType.getProperty("nicknames"), other,
                                             otherType.getProperty("nicknames"), d);
         },
         "Property nicknames is many on one DataObject but not the other"},
        {[&](std::string& d) {
             return Utils::compareProperties(DataObjectPtr(), personType.getProperty("age"), person,
                                             personType.getProperty("age"), d);
         },
         "Cannot compare null DataObjects"},
    };
    for (const auto& c : cases) {
        std::string diff;
        EXPECT_FALSE(c.compare(diff)) << c.diff;
        EXPECT_EQ(diff, c.diff);
    }
    // Properties set on neither object are equal.
    std::string diff;
    EXPECT_TRUE(Utils::compareProperties(factory->create("urn:t", "Person"),
                                         personType.getProperty("partner"), person,
                                         personType.getProperty("partner"), diff));
    EXPECT_EQ(diff, "");
}

TEST_F(DataObjectUtilsTest, OpenObjectsCompareTheirContent) {
    const struct {
        DataObjectPtr a, b;
        const char* diff;
    } cases[] = {
        {open({"x"}), open({"x", "y"}), "Open DataObjects have differing number of elements"},
        {open({"hello"}), open({"world"}),
         "Differing value for element at position 0:\nhello\nworld"},
    };
    for (const auto& c : cases) {
        std::string diff;
        EXPECT_FALSE(Utils::compareDataObjects(c.a, c.b, diff));
        EXPECT_EQ(diff, c.diff);
    }

    // Open content counts as instance properties: one more is a different count, and a
    // different value is reported by name.
    DataObjectPtr a = open({"x"});
    DataObjectPtr b = open({"x"});
    a->setString("note", "one");
    std::string diff;
    EXPECT_FALSE(Utils::compareDataObjects(a, b, diff));
    EXPECT_EQ(diff, "Differing number of properties");
    b->setString("note", "two");
    diff.clear();
    EXPECT_FALSE(Utils::compareDataObjects(a, b, diff));
    EXPECT_EQ(diff, "Differing value for Property note:\none\ntwo");
}

TEST_F(DataObjectUtilsTest, CyclicGraphsCompareAndPrintInFiniteTime) {
    // Two couples, each partner referring to the other.
    auto couple = [this](int secondAge) {
        DataObjectPtr first = ann();
        DataObjectPtr second = ann();
        second->setInteger("age", secondAge);
        first->setDataObject("partner", second);
        second->setDataObject("partner", first);
        return first;
    };
    DataObjectPtr a = couple(40);
    DataObjectPtr same = couple(40);
    DataObjectPtr older = couple(41);
    std::string diff;
    EXPECT_TRUE(Utils::compareDataObjects(a, same, diff));
    EXPECT_EQ(diff, "");
    EXPECT_FALSE(Utils::compareDataObjects(a, older, diff));
    EXPECT_EQ(diff, "Differing value for Property age:\n40\n41");

    const std::string text = printed([&] { Utils::printDO(a, 0); });
    EXPECT_NE(text.find("  Property: partner\n"
                        "  Property Type: urn:t#Person\n"
                        "    DataObject type: urn:t#Person\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("        DataObject type: urn:t#Person\n"
                        "          Cycle: already printed above\n"),
              std::string::npos)
        << text;

    // The counted references of a cycle keep it alive; break it so the test does not leak.
    for (DataObjectPtr person : {a, same, older}) {
        person->getDataObject("partner")->unset("partner");
    }
}

TEST_F(DataObjectUtilsTest, BothPartnersNullCompareEqual) {
    DataObjectPtr a = ann();
    DataObjectPtr b = ann();
    a->setDataObject("partner", DataObjectPtr());
    b->setDataObject("partner", DataObjectPtr());
    std::string diff;
    EXPECT_TRUE(Utils::compareDataObjects(a, b, diff)) << diff;
}

TEST_F(DataObjectUtilsTest, PrintsADataObjectItsTypeAndTheFactorysTypes) {
    DataObjectPtr person = ann();
    person->getList("nicknames").remove(2);
    person->unset("age");
    EXPECT_EQ(printed([&] { Utils::printDO(person, 1); }),
              "  DataObject type: urn:t#Person\n"
              "    Property: name\n"
              "    Property Type: commonj.sdo#String\n"
              "    Property Value: Ann\n"
              "    Property: nicknames\n"
              "    Property Type: commonj.sdo#String\n"
              "      Value 0\n"
              "        Property Value: a\n"
              "      Value 1\n"
              "        Property Value: b\n"
              "    Property: address\n"
              "    Property Type: urn:t#Address\n"
              "      DataObject type: urn:t#Address\n"
              "        Property: city\n"
              "        Property Type: commonj.sdo#String\n"
              "        Property Value: Paris\n"
              "    Property: partner\n"
              "    Property Type: urn:t#Person\n"
              "    Property Value: not set\n"
              "    Property: age\n"
              "    Property Type: commonj.sdo#Integer\n"
              "    Property Value: not set\n");

    EXPECT_EQ(printed([&] {
                  Utils::printDO(open({"hello", "world"}), 0);
              }),
              "DataObject type: urn:t#Open\n"
              "  Text Value: hello\n"
              "  Text Value: world\n");
    EXPECT_EQ(printed([] { Utils::printDO(DataObjectPtr(), 0); }), "");

    // A type that refers to itself is printed once on each path.
    EXPECT_EQ(printed([&] { Utils::printType(person->getType(), 0); }),
              "Type: urn:t#Person\n"
              "  \tProperty: name type: commonj.sdo#String\n"
              "    Type: commonj.sdo#String\n"
              "  \tProperty: nicknames type: commonj.sdo#String\n"
              "    Type: commonj.sdo#String\n"
              "  \tProperty: address type: urn:t#Address\n"
              "    Type: urn:t#Address\n"
              "      \tProperty: city type: commonj.sdo#String\n"
              "        Type: commonj.sdo#String\n"
              "  \tProperty: partner type: urn:t#Person\n"
              "    Type: urn:t#Person\n"
              "      Cycle: already printed above\n"
              "  \tProperty: age type: commonj.sdo#Integer\n"
              "    Type: commonj.sdo#Integer\n");

    const std::string types = printed([&] { Utils::printTypes(factory); });
    EXPECT_NE(types.find("Type: urn:t#Address\n"
                         "\tProperty: city type: commonj.sdo#String\n"
                         "Type: urn:t#Person\n"
                         "\tProperty: name type: commonj.sdo#String\n"
                         "\tProperty: nicknames type: commonj.sdo#String\n"
                         "\tProperty: address type: urn:t#Address\n"
                         "\tProperty: partner type: urn:t#Person\n"
                         "\tProperty: age type: commonj.sdo#Integer\n"
                         "Type: urn:t#Open\n"),
              std::string::npos)
        << types;
    EXPECT_EQ(printed([] { Utils::printTypes(DataFactoryPtr()); }), "");
}

} // namespace
