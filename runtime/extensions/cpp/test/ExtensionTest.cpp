// ExtensionTest: the extensions' reading of implementation.cpp and interface.cpp elements.
#include "orvane/sca/cpp/CPPImplementation.h"
#include "orvane/sca/cpp/CPPImplementationExtension.h"
#include "orvane/sca/cpp/CPPInterface.h"
#include "orvane/sca/cpp/CPPInterfaceExtension.h"
#include "orvane/sca/cpp/CPPReferenceBinding.h"
#include "orvane/sca/cpp/CPPTypeKeys.h"
#include "orvane/sca/model/ScaNamespace.h"

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace sca {
namespace cpp {
namespace {

// Element data objects typed by the installation's sca.xsd and the extension's cpp.xsd.
class ElementFactory {
public:
    // Both schemas go into one helper, whose data factory create() then uses; without them the
    // factory would not know the element types. The paths are built by joining adjacent literals,
    // so ORVANE_CPP_TEST_INSTALL_ROOT must expand to a string literal.
    ElementFactory() {
        xsd = commonj::sdo::HelperProvider::getXSDHelper();
        xsd->defineFile(ORVANE_CPP_TEST_INSTALL_ROOT "/xsd/sca.xsd");
        xsd->defineFile(ORVANE_CPP_TEST_INSTALL_ROOT "/extensions/cpp/xsd/cpp.xsd");
    }
    // Takes the local type name alone; the namespace is fixed to model::scaNamespace, for the C++
    // extension's types as well.
    commonj::sdo::DataObjectPtr create(const char* typeName) {
        return xsd->getDataFactory()->create(model::scaNamespace, typeName);
    }

private:
    // Kept for the factory's lifetime, so that create() works on the same helper that loaded the
    // schemas.
    commonj::sdo::XSDHelperPtr xsd;
};

// Pins the strings under which the extensions and the binding are known. Each type key is the SCA
// namespace, then "#", then the local type name, and the namespace is taken from the model's
// constant rather than spelled out here.
TEST(CPPExtensionTest, KeysAndNames) {
    const std::string sca = model::scaNamespace;
    CPPImplementationExtension implementations;
    CPPInterfaceExtension interfaces;
    EXPECT_EQ(implementations.getExtensionName(), "cpp");
    EXPECT_EQ(interfaces.getExtensionName(), "cpp");
    EXPECT_EQ(implementations.getExtensionType(), sca + "#CPPImplementation");
    EXPECT_EQ(interfaces.getExtensionType(), sca + "#CPPInterface");
    EXPECT_EQ(cppImplementationBindingKey(), sca + "#CPPImplementationBinding");
    // A reference binding needs no library; the service binding reports the same key (tested
    // with a loaded component in ComponentTest).
    CPPReferenceBinding binding(nullptr);
    EXPECT_EQ(binding.getType(), sca + "#CPPImplementationBinding");
    // Built from a null pointer and given no proxy, the binding has to report null.
    EXPECT_EQ(binding.getServiceProxy(), nullptr);
}

// The header is split after its last "/" and the extension is dropped: "a/b/Impl.h" gives path
// "a/b/", stem "Impl" and the type name "a/b/Impl". A header without an extension gives an empty
// stem, hence an empty name, and a backslash is no separator but stays in the stem.
TEST(CPPExtensionTest, HeaderGivesPathStemAndComponentTypeName) {
    struct Case {
        const char* header;
        const char* path;
        const char* stem;
    };
    const Case cases[] = {
        {"a/b/Impl.h", "a/b/", "Impl"},     {"Impl.h", "", "Impl"},
        {"Impl.hpp", "", "Impl"},           {"Impl", "", ""},
        {"a\\b\\Impl.h", "", "a\\b\\Impl"}, {"calc/CalcImpl.h", "calc/", "CalcImpl"},
    };
    ElementFactory factory;
    CPPImplementationExtension extension;
    for (const Case& c : cases) {
        commonj::sdo::DataObjectPtr element = factory.create("CPPImplementation");
        element->setCString("header", c.header);
        element->setCString("library", "lib/Impl");
        element->setCString("class", "Impl");
        // The test owns the returned type, so every row frees its own before the next begins.
        std::unique_ptr<model::ComponentType> type(extension.getImplementation(nullptr, element));
        auto* implementation = dynamic_cast<CPPImplementation*>(type.get());
        // ASSERT ends the test here, because the checks below dereference the pointer; the
        // streamed header tells which row failed.
        ASSERT_NE(implementation, nullptr) << c.header;
        EXPECT_EQ(implementation->getHeaderPath(), c.path) << c.header;
        EXPECT_EQ(implementation->getHeaderStem(), c.stem) << c.header;
        EXPECT_EQ(implementation->getName(), std::string(c.path) + c.stem) << c.header;
        EXPECT_EQ(implementation->getHeader(), c.header);
        EXPECT_EQ(implementation->getLibrary(), "lib/Impl");
        EXPECT_EQ(implementation->getClassName(), "Impl");
    }
}

// The match is case-sensitive, and any other value falls back to stateless scope without an error,
// as "Composite" shows.
TEST(CPPExtensionTest, OnlyTheExactWordCompositeGivesCompositeScope) {
    ElementFactory factory;
    CPPImplementationExtension extension;
    const std::pair<const char*, CPPImplementation::Scope> cases[] = {
        {"composite", CPPImplementation::COMPOSITE_SCOPE},
        {"Composite", CPPImplementation::STATELESS_SCOPE},
        {"", CPPImplementation::STATELESS_SCOPE},
        {"stateless", CPPImplementation::STATELESS_SCOPE},
        {nullptr, CPPImplementation::STATELESS_SCOPE},
    };
    for (const auto& c : cases) {
        commonj::sdo::DataObjectPtr element = factory.create("CPPImplementation");
        element->setCString("header", "Impl.h");
        // A null entry leaves the attribute unset, which is a different input from the row that
        // sets it to an empty string.
        if (c.first != nullptr) {
            element->setCString("scope", c.first);
        }
        std::unique_ptr<model::ComponentType> type(extension.getImplementation(nullptr, element));
        // The cast is unchecked and relies on the extension returning a CPPImplementation for this
        // element type, which the header test verifies with dynamic_cast.
        EXPECT_EQ(static_cast<CPPImplementation*>(type.get())->getScope(), c.second)
            << (c.first ? c.first : "(absent)");
    }
}

// Unlike an implementation, an interface has no separate path: "dir/Calc.h" gives the stem
// "dir/Calc". A header without an extension is also treated differently, since "Calc" stays "Calc"
// here where the implementation reader gives an empty stem.
TEST(CPPExtensionTest, InterfaceKeepsDirectoryInItsStem) {
    ElementFactory factory;
    CPPInterfaceExtension extension;
    const std::pair<const char*, const char*> cases[] = {
        {"dir/Calc.h", "dir/Calc"}, {"Calc", "Calc"}, {"Calc.h", "Calc"}};
    for (const auto& c : cases) {
        commonj::sdo::DataObjectPtr element = factory.create("CPPInterface");
        element->setCString("header", c.first);
        element->setCString("class", "Calc");
        // Only remotable is set; conversational is left out, so the check for false below covers
        // its default.
        element->setBoolean("remotable", true);
        std::unique_ptr<model::Interface> interface(extension.getInterface(nullptr, element));
        auto* cppInterface = dynamic_cast<CPPInterface*>(interface.get());
        ASSERT_NE(cppInterface, nullptr);
        EXPECT_EQ(cppInterface->getHeaderStem(), c.second);
        EXPECT_EQ(cppInterface->getClassName(), "Calc");
        EXPECT_TRUE(cppInterface->isRemotable());
        EXPECT_FALSE(cppInterface->isConversational());
        EXPECT_EQ(cppInterface->getInterfaceType(), cppInterfaceKey());
    }
}

// An extension declines an element of another type by returning null instead of throwing. The two
// C++ types are tried crosswise, then SCAImplementation, to show that the implementation reader
// wants its own type and not just some implementation element.
TEST(CPPExtensionTest, ElementsOfOtherTypesGiveNull) {
    ElementFactory factory;
    CPPImplementationExtension implementations;
    CPPInterfaceExtension interfaces;
    EXPECT_EQ(implementations.getImplementation(nullptr, factory.create("CPPInterface")), nullptr);
    EXPECT_EQ(interfaces.getInterface(nullptr, factory.create("CPPImplementation")), nullptr);
    EXPECT_EQ(implementations.getImplementation(nullptr, factory.create("SCAImplementation")),
              nullptr);
}

} // namespace
} // namespace cpp
} // namespace sca
} // namespace orvane
