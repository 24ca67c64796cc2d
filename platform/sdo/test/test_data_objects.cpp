// Data objects: every getter and setter kind in every address form, paths, conversions,
// containment, open content and the empty path.
#include "SdoFixture.h"

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace sdotest {
namespace {

// Exercises conversion, addressing, containment, open content and reference counting of data
// objects through their public interface. The tests start from the types the fixture registers,
// and several add types or properties of their own to the same factory. Table-driven tests hold
// each case as a row of lambdas, so that one loop can run it and compare the resulting text or
// exception. The containment and lifetime tests drop references in a chosen order and then look at
// what the surviving pointers report.
class DataObjectTest : public SdoFixture {};

// One row per kind: a value written through one address form must read back through all.
struct KindRow {
    const char* property;
    std::function<void(DataObjectPtr&, const char*)> setByPath;
    std::function<void(DataObjectPtr&, const Property&)> setByProperty;
    std::function<void(DataObjectPtr&, unsigned int)> setByIndex;
    std::function<std::string(DataObjectPtr&, const char*)> getByPath;
    std::function<std::string(DataObjectPtr&, const Property&)> getByProperty;
    std::function<std::string(DataObjectPtr&, unsigned int)> getByIndex;
    std::string expected;
};

// KIND is pasted onto set and get to name the accessor pair, for example setShort and getShort.
// The lambdas capture nothing, so VALUE must be a constant or an object with static storage. SHOW
// is resolved by overload on what the getter returns.
#define KIND_ROW(PROP, KIND, VALUE, SHOW, EXPECTED)                                                \
    KindRow {                                                                                      \
        PROP, [](DataObjectPtr& d, const char* p) { d->set##KIND(p, VALUE); },                     \
            [](DataObjectPtr& d, const Property& p) { d->set##KIND(p, VALUE); },                   \
            [](DataObjectPtr& d, unsigned int i) { d->set##KIND(i, VALUE); },                      \
            [](DataObjectPtr& d, const char* p) { return SHOW(d->get##KIND(p)); },                 \
            [](DataObjectPtr& d, const Property& p) { return SHOW(d->get##KIND(p)); },             \
            [](DataObjectPtr& d, unsigned int i) { return SHOW(d->get##KIND(i)); }, EXPECTED       \
    }

// The show overloads turn getter results into text, so that rows of different kinds can share one
// string comparison.
std::string show(bool v) {
    return v ? "true" : "false";
}
// The cast prints the code rather than the character: 'A' becomes "65", which is what the byte row
// expects.
std::string show(char v) {
    return std::to_string(static_cast<int>(v));
}
std::string show(wchar_t v) {
    return std::to_string(static_cast<long>(v));
}
std::string show(int16_t v) {
    return std::to_string(v);
}
std::string show(int32_t v) {
    return std::to_string(v);
}
std::string show(int64_t v) {
    return std::to_string(v);
}
// std::to_string writes six decimals for floating-point values, hence "1.500000" for 1.5f in the
// tables.
std::string show(float v) {
    return std::to_string(v);
}
std::string show(double v) {
    return std::to_string(v);
}
std::string show(SDODate v) {
    return std::to_string(v.getTime());
}
// Without this overload a C string would pick show(bool), because pointer to bool is a standard
// conversion and ranks ahead of building a std::string.
std::string show(const char* v) {
    return v;
}
std::string show(const std::string& v) {
    return v;
}
// An object is represented by its "name" property, so objects passed here need a type that has
// one, such as Child.
std::string show(const DataObjectPtr& v) {
    return v ? v->getCString("name") : "null";
}

TEST_F(DataObjectTest, EveryKindReadsBackThroughEveryAddressForm) {
    DataObjectPtr named = factory->create(kUri, "Child");
    named->setCString("name", "kid");
    // Static because the captureless lambdas of KIND_ROW could not name an ordinary local
    // variable. It is assigned separately since a static initializer would run only once, even if
    // the test were repeated in one process.
    static DataObjectPtr child;
    child = named;
    const KindRow rows[] = {
        KIND_ROW("boolean", Boolean, true, show, "true"),
        KIND_ROW("byte", Byte, 'A', show, "65"),
        KIND_ROW("character", Character, L'\u00e9', show, "233"),
        KIND_ROW("short", Short, int16_t(-1234), show, "-1234"),
        KIND_ROW("integer", Integer, int32_t(2000000000), show, "2000000000"),
        KIND_ROW("long", Long, int64_t(9000000000000LL), show, "9000000000000"),
        KIND_ROW("float", Float, 1.5f, show, "1.500000"),
        KIND_ROW("double", Double, 2.25, show, "2.250000"),
        KIND_ROW("date", Date, SDODate(86400), show, "86400"),
        KIND_ROW("string", CString, "text", show, "text"),
        KIND_ROW("uri", String, std::string("urn:x#y"), show, "urn:x#y"),
        KIND_ROW("child", DataObject, child, show, "kid"),
    };
    for (const KindRow& r : rows) {
        // Form 0 writes by path, 1 by property and 2 by index. Each form gets a new object, so a
        // value left by one form cannot make the next one pass.
        for (int form = 0; form < 3; ++form) {
            DataObjectPtr d = kinds();
            const Property& p = d->getType().getProperty(r.property);
            unsigned int index = d->getType().getPropertyIndex(r.property);
            if (form == 0) {
                r.setByPath(d, r.property);
            } else if (form == 1) {
                r.setByProperty(d, p);
            } else {
                r.setByIndex(d, index);
            }
            EXPECT_TRUE(d->isSet(r.property)) << r.property << " form " << form;
            EXPECT_EQ(r.getByPath(d, r.property), r.expected) << r.property << " form " << form;
            EXPECT_EQ(r.getByProperty(d, p), r.expected) << r.property;
            EXPECT_EQ(r.getByIndex(d, index), r.expected) << r.property;
            // Unsetting through the property and asking through the index also checks that both
            // address the same slot.
            d->unset(p);
            EXPECT_FALSE(d->isSet(index)) << r.property;
        }
    }
    // The static variable outlives the test, so its reference is dropped here instead of at
    // program exit, after the test's factory pointer is gone.
    child = nullptr;
}

TEST_F(DataObjectTest, BytesKeepTheirLengthAndEmbeddedZeros) {
    DataObjectPtr d = kinds();
    const char raw[] = {'a', '\0', 'b', 'c'};
    // The length is passed explicitly because the second byte is zero; treated as a C string, the
    // value would end after 'a'.
    d->setBytes("bytes", raw, 4);
    EXPECT_EQ(d->getLength("bytes"), 4u);
    char out[8] = {};
    EXPECT_EQ(d->getBytes("bytes", out, 8), 4u);
    EXPECT_EQ(std::memcmp(out, raw, 4), 0);
    // A buffer smaller than the value receives a prefix, and the return value is the number of
    // bytes copied: 2 of 4 here.
    EXPECT_EQ(d->getBytes(d->getType().getProperty("bytes"), out, 2), 2u);
    // Read as text, bytes become two hexadecimal digits each: 'a', zero, 'b', 'c' give 61 00 62
    // 63. Writing text parses the same form, so "FF00" below becomes two bytes.
    EXPECT_STREQ(d->getCString("bytes"), "61006263");
    d->setCString("bytes", "FF00");
    EXPECT_EQ(d->getBytes("bytes", out, 8), 2u);
    // Plain char may be signed, in which case 0xFF would compare as -1 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xFF);
}

// The conversion table: a value set as one kind, read as another.
TEST_F(DataObjectTest, ConversionsFollowTheRulesOfTheDataKinds) {
    // A null get marks a row whose setter must already throw; a null expected with a getter lets
    // either step throw. The date rows show the normalisation to UTC with whole seconds:
    // 04:05:06.5+01:00 loses one hour and rounds up to 03:05:07Z, while 23:59:59.49-14:00 on 29
    // February 2000 gains fourteen hours and rounds down to 13:59:59Z on 1 March. Hour 24 is
    // accepted only as exactly 24:00:00 and rolls into the next day, so -0001-12-31T24:00:00Z
    // reads back as 0000-01-01T00:00:00Z.
    struct Row {
        const char* property;
        std::function<void(DataObjectPtr&)> set;
        std::function<std::string(DataObjectPtr&)> get;
        const char* expected; // null: SDOInvalidConversionException
    } rows[] = {
        {"integer", [](auto& d) { d->setCString("integer", " 42 "); },
         [](auto& d) { return show(d->getInteger("integer")); }, "42"},
        {"integer", [](auto& d) { d->setCString("integer", "4x2"); }, nullptr, nullptr},
        {"long", [](auto& d) { d->setCString("long", " +7 "); },
         [](auto& d) { return show(d->getLong("long")); }, "7"},
        {"double", [](auto& d) { d->setCString("double", "+2.5"); },
         [](auto& d) { return d->getString("double"); }, "2.5"},
        {"integer", [](auto& d) { d->setLong("integer", 5000000000LL); }, nullptr, nullptr},
        {"integer", [](auto& d) { d->setDouble("integer", 3.9); },
         [](auto& d) { return show(d->getInteger("integer")); }, "3"},
        {"integer", [](auto& d) { d->setInteger("integer", 70000); },
         [](auto& d) { return show(d->getShort("integer")); }, nullptr},
        {"integer", [](auto& d) { d->setInteger("integer", -7); },
         [](auto& d) { return show(d->getLong("integer")); }, "-7"},
        {"integer", [](auto& d) { d->setInteger("integer", 7); },
         [](auto& d) { return std::string(d->getCString("integer")); }, "7"},
        {"integer", [](auto& d) { d->setInteger("integer", 7); },
         [](auto& d) { return show(d->getBoolean("integer")); }, nullptr},
        {"integer", [](auto& d) { d->setBoolean("integer", true); }, nullptr, nullptr},
        {"boolean", [](auto& d) { d->setCString("boolean", "1"); },
         [](auto& d) { return show(d->getBoolean("boolean")); }, "true"},
        {"boolean", [](auto& d) { d->setCString("boolean", "yes"); }, nullptr, nullptr},
        {"boolean", [](auto& d) { d->setBoolean("boolean", false); },
         [](auto& d) { return d->getString("boolean"); }, "false"},
        {"double", [](auto& d) { d->setCString("double", "1e3"); },
         [](auto& d) { return show(d->getInteger("double")); }, "1000"},
        {"double", [](auto& d) { d->setDouble("double", 0.1); },
         [](auto& d) { return d->getString("double"); }, "0.1"},
        {"double", [](auto& d) { d->setCString("double", "INF"); },
         [](auto& d) { return d->getString("double"); }, "INF"},
        {"double", [](auto& d) { d->setDouble("double", 1e300); },
         [](auto& d) { return show(d->getFloat("double")); }, nullptr},
        {"float", [](auto& d) { d->setCString("float", "2.5"); },
         [](auto& d) { return show(d->getDouble("float")); }, "2.500000"},
        {"short", [](auto& d) { d->setCString("short", "32768"); }, nullptr, nullptr},
        {"byte", [](auto& d) { d->setCString("byte", "-128"); },
         [](auto& d) { return show(d->getByte("byte")); }, "-128"},
        {"long", [](auto& d) { d->setCString("long", "-9223372036854775808"); },
         [](auto& d) { return d->getString("long"); }, "-9223372036854775808"},
        {"long", [](auto& d) { d->setCString("long", "9223372036854775808"); }, nullptr, nullptr},
        {"long", [](auto& d) { d->setLong("long", 86400); },
         [](auto& d) { return d->getString("long"); }, "86400"},
        {"date", [](auto& d) { d->setCString("date", "2001-02-03T04:05:06Z"); },
         [](auto& d) { return d->getString("date"); }, "2001-02-03T04:05:06Z"},
        {"date", [](auto& d) { d->setCString("date", "2001-02-03T04:05:06.5+01:00"); },
         [](auto& d) { return d->getString("date"); }, "2001-02-03T03:05:07Z"},
        {"date", [](auto& d) { d->setCString("date", "2000-02-29T23:59:59.49-14:00"); },
         [](auto& d) { return d->getString("date"); }, "2000-03-01T13:59:59Z"},
        {"date", [](auto& d) { d->setCString("date", "-0001-12-31T24:00:00Z"); },
         [](auto& d) { return d->getString("date"); }, "0000-01-01T00:00:00Z"},
        {"date", [](auto& d) { d->setCString("date", "12345-06-07"); },
         [](auto& d) { return d->getString("date"); }, "12345-06-07T00:00:00Z"},
        {"date", [](auto& d) { d->setCString("date", "1999-02-29"); }, nullptr, nullptr},
        {"date", [](auto& d) { d->setCString("date", "1999-04-31"); }, nullptr, nullptr},
        {"date", [](auto& d) { d->setCString("date", "1999-10-20T24:00:01Z"); }, nullptr, nullptr},
        {"date", [](auto& d) { d->setCString("date", "1999-10-20T10:00:00+14:30"); }, nullptr,
         nullptr},
        {"date", [](auto& d) { d->setCString("date", "01999-10-20"); }, nullptr, nullptr},
        {"date", [](auto& d) { d->setCString("date", "1969-12-31"); },
         [](auto& d) { return show(d->getLong("date")); }, "-86400"},
        {"date", [](auto& d) { d->setCString("date", "yesterday"); }, nullptr, nullptr},
        {"date", [](auto& d) { d->setDate("date", SDODate(0)); },
         [](auto& d) { return show(d->getInteger("date")); }, nullptr},
        {"character", [](auto& d) { d->setCString("character", "\xc3\xa9"); },
         [](auto& d) { return show(d->getCharacter("character")); }, "233"},
        {"character", [](auto& d) { d->setCString("character", "ab"); }, nullptr, nullptr},
        {"character", [](auto& d) { d->setCharacter("character", L'\u20ac'); },
         [](auto& d) { return d->getString("character"); }, "\xe2\x82\xac"},
        {"string", [](auto& d) { d->setInteger("string", 12); },
         [](auto& d) { return show(d->getInteger("string")); }, "12"},
        {"string", [](auto& d) { d->setDouble("string", 2.5); },
         [](auto& d) { return d->getString("string"); }, "2.5"},
        {"string", [](auto& d) { d->setCString("string", "x"); },
         [](auto& d) { return show(d->getDataObject("string")); }, nullptr},
        {"decimal", [](auto& d) { d->setCString("decimal", "-12.50"); },
         [](auto& d) { return show(d->getDouble("decimal")); }, "-12.500000"},
        {"decimal", [](auto& d) { d->setCString("decimal", "1.2.3"); }, nullptr, nullptr},
        {"decimal", [](auto& d) { d->setDouble("decimal", 1e20); },
         [](auto& d) { return d->getString("decimal"); }, "100000000000000000000"},
        {"bigint", [](auto& d) { d->setCString("bigint", "123456789012345678901234567890"); },
         [](auto& d) { return d->getString("bigint"); }, "123456789012345678901234567890"},
        {"bigint", [](auto& d) { d->setCString("bigint", "12.5"); }, nullptr, nullptr},
        {"child", [](auto& d) { d->setCString("child", "x"); }, nullptr, nullptr},
    };
    // Numeric narrowing checks range but drops fractions: 3.9 stored in an Integer becomes 3,
    // whereas 70000 read as Short throws. Text is stricter, so "12.5" is refused for a BigInteger.
    // Integers and booleans do not convert into each other, although the text "1" is accepted for
    // a Boolean.
    for (const Row& r : rows) {
        DataObjectPtr d = kinds();
        try {
            r.set(d);
            // The placeholder text is seen only in the failure message of a row whose setter
            // should have thrown but did not.
            std::string got = r.get ? r.get(d) : "(set succeeded)";
            EXPECT_TRUE(r.expected) << r.property << ": expected a conversion error, got " << got;
            // EXPECT_TRUE does not stop the test, so this guard keeps a null expected out of the
            // string comparison, where it would be undefined behaviour.
            if (r.expected) {
                EXPECT_EQ(got, r.expected) << r.property;
            }
        } catch (const SDOInvalidConversionException& e) {
            EXPECT_FALSE(r.expected) << r.property << ": " << e.getMessageText();
            // The message must name the property that refused the value, whether the setter or the
            // getter threw.
            EXPECT_NE(std::string(e.getMessageText()).find(r.property), std::string::npos)
                << e.getMessageText();
        }
    }
}

TEST_F(DataObjectTest, UnsetValuesReadAsTheTypesZero) {
    DataObjectPtr d = kinds();
    EXPECT_FALSE(d->isSet("integer"));
    // Reading an unset property does not throw; the getter yields the zero of its type.
    EXPECT_EQ(d->getInteger("integer"), 0);
    EXPECT_FALSE(d->getBoolean("boolean"));
    EXPECT_STREQ(d->getCString("string"), "");
    // As text, an unset Integer reads "0" and not the empty string, since the type's zero is
    // converted like a stored value.
    EXPECT_EQ(d->getString("integer"), "0");
    EXPECT_FALSE(d->getDataObject("child"));
    EXPECT_EQ(d->getLength("string"), 0u);
}

TEST_F(DataObjectTest, PathsReachChildrenAndListElements) {
    DataObjectPtr d = kinds();
    DataObjectPtr c = d->createDataObject("child");
    c->setCString("name", "single");
    for (const char* name : {"first", "second", "third"}) {
        d->createDataObject("children")->setCString("name", name);
    }
    EXPECT_STREQ(d->getCString("child/name"), "single");
    EXPECT_STREQ(d->getCString("children[1]/name"), "first");
    EXPECT_STREQ(d->getCString("children.1/name"), "second");
    EXPECT_STREQ(d->getCString("children[name='third']/name"), "third");
    EXPECT_STREQ(d->getCString("children[name=second]/name"), "second");
    EXPECT_STREQ(c->getCString("../children[3]/name"), "third");
    EXPECT_STREQ(c->getCString("/child/@name"), "single");
    EXPECT_STREQ(d->getCString("child[name=single]/name"), "single");
    EXPECT_FALSE(d->getDataObject("child[name=other]"));
    d->setInteger("children[2]/n", 5);
    EXPECT_EQ(d->getList("children").getDataObject(1)->getInteger("n"), 5);
    d->setDataObject("children.0", factory->create(kUri, "Child"));
    EXPECT_FALSE(d->getDataObject("children[1]")->isSet("name"));
    EXPECT_EQ(d->getProperty("children[2]/n").getTypeEnum(), Type::IntegerType);

    // An unset step: getDataObject and isSet tolerate it, other getters do not.
    d->unset("child");
    EXPECT_FALSE(d->getDataObject("child/name"));
    EXPECT_FALSE(d->isSet("child/name"));
    EXPECT_THROW(d->getCString("child/name"), SDOPathNotFoundException);
    EXPECT_THROW(d->getCString("children[9]/name"), SDOIndexOutOfRangeException);
    EXPECT_THROW(d->getCString("children[0]/name"), SDOPathNotFoundException);
    EXPECT_THROW(d->getCString("children/name"), SDOPathNotFoundException);
    EXPECT_THROW(d->getCString("integer/name"), SDOPathNotFoundException);
    EXPECT_THROW(d->getCString("nothing/name"), SDOPropertyNotFoundException);
    EXPECT_THROW(d->getCString("children[name=zzz]/name"), SDOPathNotFoundException);
    EXPECT_THROW(d->getCString(static_cast<const char*>(nullptr)), SDOIllegalArgumentException);
}

TEST_F(DataObjectTest, MisusesThrowWithMessagesNamingTheirSubject) {
    DataObjectPtr d = kinds();
    // The whole message is compared, so the rows fix its wording as well as the exception class.
    // The suffix in 99u selects the index overload. For text, a well-formed number that is too
    // large reports that the value does not fit, shown without its surrounding spaces; text that
    // is no number, such as "12x" or a lone "+", reports that it cannot be converted.
    const Misuse rows[] = {
        {[&] { d->getInteger("missing"); }, "SDOPropertyNotFoundException",
         "Property not found: missing in type urn:test#Kinds"},
        {[&] { d->setInteger("missing", 1); }, "SDOPropertyNotFoundException",
         "Property not found: missing in type urn:test#Kinds"},
        {[&] { d->getInteger(99u); }, "SDOIndexOutOfRangeException",
         "Property index 99 out of range for type urn:test#Kinds (18 properties)"},
        {[&] { d->getInteger("ints"); }, "SDOUnsupportedOperationException",
         "Property ints of type urn:test#Kinds is many-valued: use getList or an index"},
        {[&] { d->getList("integer"); }, "SDOUnsupportedOperationException",
         "Property integer of type urn:test#Kinds is single-valued: it has no list"},
        {[&] { d->getList("ints").getInteger(3); }, "SDOIndexOutOfRangeException",
         "Index 3 out of range for the list of property ints of type urn:test#Kinds (size 0)"},
        {[&] { d->setCString("integer", "abc"); }, "SDOInvalidConversionException",
         "Cannot convert the text \"abc\" to Integer for property integer of type "
         "urn:test#Kinds"},
        {[&] { d->setInteger("short", 40000); }, "SDOInvalidConversionException",
         "The value 40000 does not fit in Short for property short of type urn:test#Kinds"},
        {[&] { d->setCString("long", " 99999999999999999999 "); }, "SDOInvalidConversionException",
         "The value 99999999999999999999 does not fit in Long for property long of type "
         "urn:test#Kinds"},
        {[&] { d->setCString("long", "12x"); }, "SDOInvalidConversionException",
         "Cannot convert the text \"12x\" to Long for property long of type urn:test#Kinds"},
        {[&] { d->setCString("long", "+"); }, "SDOInvalidConversionException",
         "Cannot convert the text \"+\" to Long for property long of type urn:test#Kinds"},
        {[&] { d->setCString("double", "1.5x"); }, "SDOInvalidConversionException",
         "Cannot convert the text \"1.5x\" to Double for property double of type "
         "urn:test#Kinds"},
        {[&] { d->getBoolean("date"); }, "SDOInvalidConversionException",
         "Cannot convert Date to Boolean for property date of type urn:test#Kinds"},
        {[&] { d->getContainmentProperty(); }, "SDOPropertyNotFoundException",
         "The data object of type urn:test#Kinds has no container"},
        {[&] { d->getCString(""); }, "SDOPathNotFoundException",
         "Path not found:  (type urn:test#Kinds has no value of its own)"},
        {[&] { d->createDataObject("integer"); }, "SDOUnsupportedOperationException",
         "Cannot create a data object for property integer: its type commonj.sdo#Integer is a "
         "data type"},
    };
    for (const Misuse& misuse : rows) {
        expectRefused(misuse);
    }
}

TEST_F(DataObjectTest, ReadOnlyPropertiesRefuseChanges) {
    // The two trailing flags are many-valued and read-only, so this is a single read-only String.
    factory->addPropertyToType(kUri, "Kinds", "fixed", kSdo, "String", false, true);
    DataObjectPtr d = kinds();
    EXPECT_THROW(d->setCString("fixed", "x"), SDOUnsupportedOperationException);
    EXPECT_TRUE(d->getType().getProperty("fixed").isReadOnly());

    // Unsetting it and writing a read-only list are refused the same way.
    factory->addPropertyToType(kUri, "Kinds", "fixedList", kSdo, "String", true, true);
    // Getting a read-only list is allowed in itself; it is append and insert that must throw.
    const Misuse refused[] = {
        {[&] { d->unset("fixed"); }, "SDOUnsupportedOperationException",
         "Property fixed of type urn:test#Kinds is read-only"},
        {[&] { d->getList("fixedList").append("x"); }, "SDOUnsupportedOperationException",
         "Property fixedList of type urn:test#Kinds is read-only"},
        {[&] { d->getList("fixedList").insert(0, "x"); }, "SDOUnsupportedOperationException",
         "Property fixedList of type urn:test#Kinds is read-only"},
    };
    for (const Misuse& misuse : refused) {
        expectRefused(misuse);
    }
}

TEST_F(DataObjectTest, ContainmentMovesChildrenAndRefusesCycles) {
    DataObjectPtr a = kinds();
    DataObjectPtr b = kinds();
    DataObjectPtr c = factory->create(kUri, "Child");
    a->setDataObject("child", c);
    EXPECT_EQ(c->getContainer(), a);
    EXPECT_STREQ(c->getContainmentProperty().getName(), "child");
    // An object has at most one container, so appending it to a list of b also takes it out of a,
    // whose property becomes unset.
    b->getList("children").append(c);
    EXPECT_FALSE(a->isSet("child"));
    EXPECT_EQ(c->getContainer(), b);
    EXPECT_EQ(c->getRootObject(), b);
    // Removal clears the container link, while the local pointer c keeps the object alive.
    b->getList("children").remove(0);
    EXPECT_FALSE(c->getContainer());

    DataObjectPtr outer = kinds();
    DataObjectPtr inner = kinds();
    factory->addType(kUri, "Node");
    factory->addPropertyToType(kUri, "Node", "next", kUri, "Node");
    DataObjectPtr n1 = factory->create(kUri, "Node");
    DataObjectPtr n2 = n1->createDataObject("next");
    // Node n1 already contains n2, so this would make n1 its own descendant. With counted
    // references such a ring would never be released. The next line tries the shortest ring, an
    // object inside itself.
    EXPECT_THROW(n2->setDataObject("next", n1), SDOUnsupportedOperationException);
    EXPECT_THROW(n1->setDataObject("next", n1), SDOUnsupportedOperationException);
    // The refused assignment must leave the earlier link in place, not clear it before noticing
    // the cycle.
    EXPECT_EQ(n1->getDataObject("next"), n2);

    // A non-containment reference leaves the target where it is.
    DataObjectPtr holder = kinds();
    DataObjectPtr target = holder->createDataObject("child");
    DataObjectPtr other = kinds();
    // "ref" was declared without containment, so the target stays in its holder, unlike the move
    // from a to b above.
    other->setDataObject("ref", target);
    EXPECT_EQ(target->getContainer(), holder);
    EXPECT_TRUE(other->getType().getProperty("ref").isReference());
}

TEST_F(DataObjectTest, ChildrenOutliveTheirContainerSafely) {
    DataObjectPtr c;
    {
        // The scope ends the only reference to the container. One child is still held by c, the
        // other has no outside holder and goes with its container. The surviving child must then
        // report no container instead of a stale pointer.
        DataObjectPtr d = kinds();
        c = d->createDataObject("child");
        d->createDataObject("children");
    }
    EXPECT_FALSE(c->getContainer());
    c->setCString("name", "still here");
    EXPECT_STREQ(c->getCString("name"), "still here");
}

TEST_F(DataObjectTest, OpenTypesAcceptUndeclaredProperties) {
    DataObjectPtr o = factory->create(kUri, "Open");
    o->setCString("declared", "d");
    o->setCString("note", "hello");
    o->setInteger("count", 3);
    DataObjectPtr c = factory->create(kUri, "Child");
    o->setDataObject("kid", c);
    // Instance properties list the declared ones first, then open content in the order it was
    // first set: declared 0, note 1, count 2, kid 3. The index 2u further down relies on this
    // order.
    PropertyList props = o->getInstanceProperties();
    ASSERT_EQ(props.size(), 4u);
    EXPECT_STREQ(props[0].getName(), "declared");
    EXPECT_STREQ(props[1].getName(), "note");
    EXPECT_EQ(props[1].getTypeEnum(), Type::StringType);
    EXPECT_EQ(props[2].getTypeEnum(), Type::IntegerType);
    EXPECT_TRUE(props[3].getType().equals(c->getType()));
    EXPECT_TRUE(props[3].isOpenContent());
    EXPECT_EQ(o->getInteger(2u), 3);
    EXPECT_EQ(c->getContainer(), o);
    // Asking whether an unknown name is set is harmless on an open type, but reading it throws,
    // because no value has given it a type yet.
    EXPECT_FALSE(o->isSet("unknown"));
    EXPECT_THROW(o->getCString("unknown"), SDOPropertyNotFoundException);

    // A list under an undeclared name takes the type of its first value.
    DataObjectList& ret = o->getList("return");
    // The first append fixes the element type as Long; the text "42" that follows is converted to
    // it and does not change it.
    ret.append(int64_t(41));
    ret.append("42");
    EXPECT_EQ(ret.getProperty().getTypeEnum(), Type::LongType);
    EXPECT_EQ(ret.getLong(1), 42);

    factory->addPropertyToType(kUri, "Open", "any", kSdo, "DataObject");
    // A property typed as the general DataObject gives no concrete type to create, so the new
    // object is an open one.
    EXPECT_EQ(o->createDataObject("any")->getTypeEnum(), Type::OpenDataObjectType);

    // A property of another type (e.g. a global element) becomes open content.
    factory->addType(kUri, "RootType");
    const Property& global =
        factory->addPropertyToType(kUri, "RootType", "address", kSdo, "String");
    o->setCString(global, "http://x");
    // Addresses are compared to show that the object uses the given property itself and not a copy
    // under the same name.
    EXPECT_EQ(&o->getInstanceProperty("address"), &global);
    EXPECT_STREQ(o->getCString("address"), "http://x");

    const Property& defined =
        o->defineOpenProperty("items", factory->getType(kSdo, "Integer"), true, false);
    EXPECT_TRUE(defined.isMany());
    // Defining a property again with the same type and flags returns the existing one, so callers
    // may repeat the call. A different type under the same name is refused, as the next check
    // shows.
    EXPECT_EQ(&o->defineOpenProperty("items", factory->getType(kSdo, "Integer"), true, false),
              &defined);
    EXPECT_THROW(o->defineOpenProperty("items", factory->getType(kSdo, "String"), true),
                 SDOUnsupportedOperationException);
    PropertyXMLInfo attribute;
    attribute.kind = PropertyXMLInfo::Attribute;
    const Property& described =
        o->defineOpenProperty("lang", factory->getType(kSdo, "String"), false, false, attribute);
    EXPECT_EQ(described.getXMLInfo().kind, PropertyXMLInfo::Attribute);

    DataObjectPtr closed = kinds();
    // The same global property that the open object took is unknown to a closed type, so it is
    // refused there.
    EXPECT_THROW(closed->setCString(global, "x"), SDOPropertyNotFoundException);
}

TEST_F(DataObjectTest, OpenContentFromAnotherFactoryStaysValid) {
    DataObjectPtr o;
    {
        // The only named pointer to this factory ends with the block, while o keeps using a
        // property and a type that came from it. The checks after the block therefore need
        // whatever o holds to keep them alive.
        DataFactoryPtr other = DataFactory::getDataFactory();
        other->addType("urn:other", "RootType");
        other->addType("urn:other", "T");
        other->addPropertyToType("urn:other", "T", "v", kSdo, "String");
        const Property& g =
            other->addPropertyToType("urn:other", "RootType", "g", "urn:other", "T");
        o = factory->create(kUri, "Open");
        DataObjectPtr child = o->createDataObject(g);
        child->setCString("v", "from other");
        // A type this factory does not know is created by its own factory.
        DataObjectPtr foreign = factory->create(other->getType("urn:other", "T"));
        EXPECT_EQ(foreign->getDataFactory(), other);
    }
    EXPECT_STREQ(o->getInstanceProperty("g").getType().getName(), "T");
    EXPECT_STREQ(o->getCString("g/v"), "from other");
}

TEST_F(DataObjectTest, EmptyPathDesignatesTheObjectsOwnValue) {
    // Simple content: the property of XML kind Text, or one named "value".
    factory->addType(kUri, "Simple");
    factory->addPropertyToType(kUri, "Simple", "lang", kSdo, "String");
    // The text property is deliberately not the first one declared, so the empty path has to find
    // it by its XML kind, set below, and not by position.
    factory->addPropertyToType(kUri, "Simple", "text", kSdo, "Integer");
    PropertyXMLInfo text;
    text.kind = PropertyXMLInfo::Text;
    factory->setPropertyXMLInfo(kUri, "Simple", "text", text);
    DataObjectPtr s = factory->create(kUri, "Simple");
    // The empty path converts like a named one: the text "17" is stored in the Integer property
    // and reads back in both forms.
    s->setCString("", "17");
    EXPECT_EQ(s->getInteger("text"), 17);
    EXPECT_STREQ(s->getCString(""), "17");

    factory->addType(kUri, "Valued");
    factory->addPropertyToType(kUri, "Valued", "value", kSdo, "String");
    DataObjectPtr v = factory->create(kUri, "Valued");
    v->setCString("value", "v");
    EXPECT_EQ(v->getString(""), "v");

    // A sequenced object holding text: that text.
    DataObjectPtr m = factory->create(kUri, "Mixed");
    // Two separate text items are joined before conversion, so "4" and "2" read as the number 42.
    m->getSequence()->addText("4");
    m->getSequence()->addText("2");
    EXPECT_EQ(m->getInteger(""), 42);
    EXPECT_TRUE(m->isSet(""));
    // Writing through the empty path replaces the text as a whole, leaving one sequence item where
    // there were two.
    m->setCString("", "replaced");
    EXPECT_STREQ(m->getCString(""), "replaced");
    EXPECT_EQ(m->getSequence()->size(), 1u);
}

TEST_F(DataObjectTest, CountedPointersShareAndReleaseOnce) {
    // A raw pointer that is not counted, used to read the count without changing it. It must not
    // be used after the block, where the object may be gone.
    DataObject* raw = nullptr;
    {
        DataObjectPtr a = kinds();
        raw = a.get();
        EXPECT_EQ(raw->getRefCount(), 1u);
        DataObjectPtr b = a;
        EXPECT_EQ(raw->getRefCount(), 2u);
        EXPECT_TRUE(a == b);
        EXPECT_TRUE(a == raw);
        EXPECT_FALSE(a != b);
        DataObjectPtr c;
        EXPECT_TRUE(!c);
        EXPECT_TRUE(c == nullptr);
        // A move hands the reference over, so b becomes null and the count stays at 2.
        c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(raw->getRefCount(), 2u);
        // c already points to this object, so the assignment gains one reference and gives one up.
        c = a;
        EXPECT_EQ(raw->getRefCount(), 2u);
        // A pointer to the base class shares the same count, which rises to 3.
        RefCountingPointer<RefCountingObject> base = a;
        EXPECT_EQ(raw->getRefCount(), 3u);
        // The child holds no reference on its container.
        DataObjectPtr child = a->createDataObject("child");
        EXPECT_EQ(raw->getRefCount(), 3u);
        // One reference belongs to the container's property and one to the local variable. The
        // link back to the container is not counted, otherwise parent and child would keep each
        // other alive.
        EXPECT_EQ(child->getRefCount(), 2u);
        DataObjectPtr list = a->createDataObject("children");
        EXPECT_EQ(list->getContainer(), a);
    }
    DataObjectPtr empty;
    // Dereferencing a null counted pointer throws instead of being undefined, both through * here
    // and through -> below.
    EXPECT_THROW(*empty, SDONullPointerException);
    DataFactoryPtr nf;
    EXPECT_THROW(nf->getTypes(), SDONullPointerException);
}

TEST_F(DataObjectTest, ExceptionsPrintThemselvesWithTheirLocation) {
    SDOTypeNotFoundException e("Type not found: a#b");
    e.setExceptionLocation("file.cpp", 12, "fn");
    std::ostringstream out;
    e.PrintSelf(out);
    EXPECT_EQ(out.str(), "SDOTypeNotFoundException: Type not found: a#b (file.cpp:12 fn)");
    EXPECT_STREQ(e.what(), "Type not found: a#b");
    // Through a std::exception reference what() must still give the message, so a handler that
    // knows nothing of this library can report it.
    const std::exception& asStd = e;
    EXPECT_STREQ(asStd.what(), "Type not found: a#b");
}

} // namespace
} // namespace sdotest

namespace sdotest {
namespace {

TEST_F(DataObjectTest, ReleasingADeepTreeDoesNotRecurse) {
    factory->addType(kUri, "Link");
    factory->addPropertyToType(kUri, "Link", "next", kUri, "Link");
    factory->addPropertyToType(kUri, "Link", "more", kUri, "Link", true);
    DataObjectPtr head = factory->create(kUri, "Link");
    DataObjectPtr at = head;
    for (int i = 0; i < 200000; ++i) {
        // Even steps go through the list "more" and odd ones through the single "next", so the
        // release passes both kinds of containment.
        at = at->createDataObject(i % 2 ? "next" : "more");
    }
    // Keeps the deepest object alive, so that the end of the chain can be checked once the rest is
    // gone.
    DataObjectPtr tail = at;
    at = nullptr;
    // Drops the only outside reference to the top, which releases 200000 levels in one go.
    // Destruction that called itself once per level could exhaust the stack here.
    head = nullptr;
    EXPECT_FALSE(tail->getContainer());
}

} // namespace
} // namespace sdotest

namespace sdotest {
namespace {

TEST_F(DataObjectTest, CountedPointersMayBeSharedAcrossThreads) {
    DataObjectPtr shared = kinds();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Capturing by value gives each thread its own counted pointer. The counter is shared
        // between threads, but no single pointer object is used by two of them.
        threads.emplace_back([shared] {
            for (int i = 0; i < 100000; ++i) {
                DataObjectPtr copy = shared;
                // The copy raises the count and the move passes that reference on, so each round
                // must end with the count where it began.
                DataObjectPtr moved = std::move(copy);
            }
        });
    }
    // Joining comes before the count is read, since the threads' own references must be gone for
    // it to be back at 1.
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(shared->getRefCount(), 1u);
}

TEST_F(DataObjectTest, LongMixedSequencesStayInOrder) {
    DataObjectPtr m = factory->create(kUri, "Mixed");
    SequencePtr seq = m->getSequence();
    for (int i = 0; i < 3; ++i) {
        seq->addText("t" + std::to_string(i));
        // Creating an element of "b" appends it to the list and to the sequence alike, so after
        // the loop they alternate: t0, b0, t1, b1, t2, b2.
        m->createDataObject("b")->setInteger("n", i);
    }
    // List position 1 is b1, so the new child goes directly before b1 in the sequence, after the
    // text t1. Removing list position 0 then takes b0 out of the sequence too.
    m->getList("b").insert(1, factory->create(kUri, "Child"));
    m->getList("b").remove(0);
    // Items: t0, [removed], t1, new, b1, t2, b2
    ASSERT_EQ(seq->size(), 6u);
    EXPECT_EQ(seq->getText(1), "t1");
    // The inserted child never had "n" set, which tells it from the removed b0, where n was set to
    // 0.
    EXPECT_FALSE(seq->getDataObjectValue(2)->isSet("n"));
    EXPECT_EQ(seq->getListIndex(2), 0u);
    EXPECT_EQ(seq->getDataObjectValue(3)->getInteger("n"), 1);
    // The list index counts elements of "b" and skips text: new is 0, b1 is 1 and b2 is 2,
    // although b2 stands at sequence position 5.
    EXPECT_EQ(seq->getListIndex(5), 2u);
    EXPECT_EQ(seq->getDataObjectValue(5)->getInteger("n"), 2);
}

} // namespace
} // namespace sdotest
