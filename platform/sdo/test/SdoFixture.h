// Shared test types: one property of every kind, a child type and lists.
#ifndef ORVANE_SDO_TEST_SDOFIXTURE_H
#define ORVANE_SDO_TEST_SDOFIXTURE_H

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <functional>

namespace sdotest {

using namespace commonj::sdo;

// Gives the data-object tests a common set of types and one way to check a refused operation.
// SetUp obtains a factory before each test and registers type names ahead of the properties that
// refer to them. The instance helper then creates objects from that factory, and expectRefused
// runs a misuse and compares the exception's class name and message with the expected ones.
constexpr const char* kUri = "urn:test";
constexpr const char* kSdo = Type::SDOTypeNamespaceURI;

// A misuse and what it must throw: the exception's class name and message.
struct Misuse {
    std::function<void()> action;
    const char* eClass;
    const char* message;
};

// Failures here are non-fatal, so a table loop goes on to its next row. An exception outside the
// SDORuntimeException family is not caught and ends the calling test.
inline void expectRefused(const Misuse& misuse) {
    try {
        misuse.action();
        ADD_FAILURE() << "no exception for " << misuse.message;
    } catch (const SDORuntimeException& e) {
        EXPECT_STREQ(e.getEClassName(), misuse.eClass) << misuse.message;
        EXPECT_STREQ(e.getMessageText(), misuse.message);
    }
}

class SdoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        factory = DataFactory::getDataFactory();
        factory->addType(kUri, "Kinds");
        factory->addType(kUri, "Child");
        factory->addType(kUri, "Mixed", true, false);
        factory->addType(kUri, "Open", false, true);
        factory->addPropertyToType(kUri, "Child", "name", kSdo, "String");
        factory->addPropertyToType(kUri, "Child", "n", kSdo, "Integer");
        // These 14 rows and the four properties added after them make the 18 that the index-range
        // message in test_data_objects.cpp quotes; a new property changes that text.
        const char* kinds[][2] = {
            {"boolean", "Boolean"},     {"byte", "Byte"},        {"bytes", "Bytes"},
            {"character", "Character"}, {"short", "Short"},      {"integer", "Integer"},
            {"long", "Long"},           {"float", "Float"},      {"double", "Double"},
            {"date", "Date"},           {"string", "String"},    {"uri", "URI"},
            {"decimal", "BigDecimal"},  {"bigint", "BigInteger"}};
        for (auto& k : kinds) {
            factory->addPropertyToType(kUri, "Kinds", k[0], kSdo, k[1]);
        }
        factory->addPropertyToType(kUri, "Kinds", "child", kUri, "Child");
        factory->addPropertyToType(kUri, "Kinds", "children", kUri, "Child", true);
        factory->addPropertyToType(kUri, "Kinds", "ints", kSdo, "Integer", true);
        // The trailing flags are many-valued, read-only and containment; false for the last makes
        // this a plain reference.
        factory->addPropertyToType(kUri, "Kinds", "ref", kUri, "Child", false, false, false);
        factory->addPropertyToType(kUri, "Mixed", "a", kSdo, "String");
        factory->addPropertyToType(kUri, "Mixed", "b", kUri, "Child", true);
        factory->addPropertyToType(kUri, "Open", "declared", kSdo, "String");
    }

    DataObjectPtr kinds() { return factory->create(kUri, "Kinds"); }

    DataFactoryPtr factory;
};

} // namespace sdotest

#endif
