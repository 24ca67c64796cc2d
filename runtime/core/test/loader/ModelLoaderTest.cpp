// ModelLoaderTest: real application trees loaded through the runtime, checked model and logs.
#include "LoaderTestSupport.h"
#include "TestExtensions.h"

#include "CapturingLogWriter.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeReference.h"
#include "orvane/sca/model/CompositeService.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/model/WSDLDefinition.h"
#include "orvane/sca/model/WSDLInterface.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace orvane {
namespace sca {
namespace test {
namespace {

using model::Component;
using model::Composite;
using model::ReferenceType;

// Loads small application trees through the runtime and checks both the model that results and the
// log lines written on the way. ApplicationTest loads one large tree before each test and looks at
// a different side of it each time; the LoaderTest cases load a tree of their own, mostly with a
// deliberate error. The log capture has to be in place before the load whose lines are wanted. A
// further load within one test needs the runtime released first.
std::string canonical(const std::string& path) {
    return std::filesystem::canonical(path).string();
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// rfind with position 0 can match only at the start of the line, which makes it a prefix test that
// doesn't search the rest.
bool startsWithAny(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// Null if the reference is missing, unbound, or bound by something other than the test extension.
// The binding's "configured" list shows which targets the loader gave it, in order.
TestReferenceBinding* referenceBinding(Component* component, const std::string& reference) {
    model::Reference* found = component->findReference(reference);
    return found != nullptr ? dynamic_cast<TestReferenceBinding*>(found->getBinding()) : nullptr;
}

model::ServiceBinding* serviceBinding(Component* component, const std::string& service) {
    model::Service* found = component->findService(service);
    return found != nullptr ? found->getBinding() : nullptr;
}

class ApplicationTest : public RuntimeTest {
protected:
    // The capture starts before the load, at level 2, so that the loader's progress lines are kept
    // as well as its errors. The second entry of the system path lies inside the root, so that
    // directory can be reached in two ways.
    void SetUp() override {
        log = std::make_unique<CapturedLog>(2);
        system = loadSystem(testData("app"), testData("path") + ";" + testData("app/sub"));
        // Fatal, since the next line takes element 0; a fatal failure here also keeps the test
        // body from running.
        ASSERT_EQ(1u, system->getIncludes().size());
        calc = system->getIncludes()[0];
    }
    // Ends the capture before the runtime is released. The base version has to be called
    // explicitly, or the runtime and its static settings would reach the next test.
    void TearDown() override {
        log.reset();
        RuntimeTest::TearDown();
    }

    std::unique_ptr<CapturedLog> log;
    // Both pointers are borrowed from the runtime's model and are of no use once TearDown() has
    // released it.
    Composite* system = nullptr;
    Composite* calc = nullptr;
};

TEST_F(ApplicationTest, OnlyCompositesAtTheTopOfTheRootAreIncluded) {
    EXPECT_EQ("Calc", calc->getName());
    EXPECT_EQ(canonical(testData("app")), calc->getRoot());
    EXPECT_NE(nullptr, system->findComponent("CalcComponent"));
    // Being read is not the same as being included: these two components exist, but are reached
    // only through the composites that implement "Nested" and "UsesExtra".
    EXPECT_EQ(nullptr, system->findComponent("SubWorker"));
    EXPECT_EQ(nullptr, system->findComponent("ExtraComponent"));

    // Components implemented by a composite of a subdirectory and of the system path (read
    // later in file order): both found in pass 2.
    Composite* sub = dynamic_cast<Composite*>(calc->findComponent("Nested")->getType());
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ("Sub", sub->getName());
    EXPECT_EQ(canonical(testData("app/sub")), sub->getRoot());
    EXPECT_NE(nullptr, sub->findComponent("SubWorker"));
    Composite* extra = dynamic_cast<Composite*>(calc->findComponent("UsesExtra")->getType());
    ASSERT_NE(nullptr, extra);
    EXPECT_NE(nullptr, extra->findComponent("ExtraComponent"));

    const std::vector<std::string> progress = log->messagesAt(2);
    // The system-path entry inside the root is read once.
    EXPECT_EQ(1,
              count(progress, "ModelLoader::mapCompositePass1: Loading composite: Sub, root Dir: " +
                                  canonical(testData("app/sub"))));
    // Keeps the pass 2 lines in the order they were logged, because the order is what the
    // comparison below is about.
    std::vector<std::string> pass2;
    for (const std::string& line : progress) {
        if (line.rfind("ModelLoader::mapCompositePass2: ", 0) == 0) {
            pass2.push_back(line);
        }
    }
    // Pass 2 goes through the composites by name, so Extra comes before Sub although it was read
    // later.
    const std::vector<std::string> nameOrder = {
        "ModelLoader::mapCompositePass2: Loading composite: Calc",
        "ModelLoader::mapCompositePass2: Loading composite: Extra",
        "ModelLoader::mapCompositePass2: Loading composite: Sub"};
    EXPECT_EQ(nameOrder, pass2);
    EXPECT_TRUE(contains(progress, "ModelLoader::loadTypeMetadata: Loading composite config for: "
                                   "Calc, root Dir: " +
                                       canonical(testData("app"))));
}

TEST_F(ApplicationTest, ComponentTypesComeFromTheExtensionAndTheComponentTypeFile) {
    Component* component = calc->findComponent("CalcComponent");
    ASSERT_NE(nullptr, component);
    EXPECT_EQ("CalcImpl", component->getType()->getName());
    ASSERT_EQ(2u, component->getServices().size());

    auto* wsdl = dynamic_cast<model::WSDLInterface*>(
        component->findService("CalcService")->getType()->getInterface());
    ASSERT_NE(nullptr, wsdl);
    EXPECT_EQ("http://calc.example/", wsdl->getNamespaceURI());
    EXPECT_EQ("CalcPortType", wsdl->getName());
    // An interface type without a registered extension does not cost the service: it stays, with a
    // null interface, and a level 1 line names the type.
    EXPECT_EQ(nullptr, component->findService("Admin")->getType()->getInterface());
    EXPECT_TRUE(contains(log->messagesAt(1),
                         "ModelLoader::getInterface: Unsupported interface type: "
                         "http://www.osoa.org/xmlns/sca/1.0#UnregisteredInterface"));

    // The row "odd" expects the multiplicity to stay unset, which shows that such a reference is
    // still loaded and keeps its interface.
    struct Expected {
        const char* name;
        ReferenceType::Multiplicity multiplicity;
    } references[] = {{"helper", ReferenceType::ONE_ONE},
                      {"quotes", ReferenceType::ZERO_MANY},
                      {"audit", ReferenceType::ZERO_ONE},
                      {"backup", ReferenceType::ONE_MANY},
                      {"odd", ReferenceType::UNSET_MULTIPLICITY}};
    for (const Expected& expected : references) {
        // Adds the reference's name to a failure message, which would otherwise not tell the rows
        // apart.
        SCOPED_TRACE(expected.name);
        model::Reference* reference = component->findReference(expected.name);
        ASSERT_NE(nullptr, reference);
        EXPECT_EQ(expected.multiplicity, reference->getType()->getMultiplicity());
        // The cast succeeds only for an interface made by the test extension, so a non-null result
        // also shows who built it.
        auto* interface = dynamic_cast<TestInterface*>(reference->getType()->getInterface());
        ASSERT_NE(nullptr, interface);
    }
    EXPECT_EQ("Helper", dynamic_cast<TestInterface*>(
                            component->findReference("helper")->getType()->getInterface())
                            ->name);

    // A component type without its file keeps what the extension built; only the loading
    // progress names the file that was looked for, and a file that exists is not mentioned.
    Component* worker = dynamic_cast<Composite*>(calc->findComponent("Nested")->getType())
                            ->findComponent("SubWorker");
    EXPECT_TRUE(worker->getServices().empty());
    EXPECT_FALSE(
        startsWithAny(log->messagesAt(0), "ModelLoader::addComponent: Unable to load file"));
    // The file looked for is the implementation's name plus ".componentType" in the root of the
    // composite that holds the component: "SubImpl" in app/sub gives
    // app/sub/SubImpl.componentType.
    const std::string notFound = "ModelLoader::addComponent: Component type file not found: ";
    EXPECT_TRUE(contains(log->messagesAt(2),
                         notFound + canonical(testData("app/sub")) + "/SubImpl.componentType"));
    EXPECT_FALSE(contains(log->messagesAt(2),
                          notFound + canonical(testData("app")) + "/CalcImpl.componentType"));
}

TEST_F(ApplicationTest, PropertiesTakeTheComponentValuesOverTheDefaults) {
    commonj::sdo::DataObjectPtr properties = calc->findComponent("CalcComponent")->getProperties();
    EXPECT_STREQ("EURO", properties->getCString("currency"));
    commonj::sdo::DataObjectList& rates = properties->getList("rates");
    ASSERT_EQ(3u, rates.size());
    EXPECT_EQ(1, rates.getInteger(0));
    EXPECT_EQ(3, rates.getInteger(2));
    EXPECT_FALSE(properties->isSet("precision"));
    EXPECT_EQ(2, properties->getInteger("precision"));
    EXPECT_STREQ("Long", properties->getType().getProperty("limit").getType().getName());
    // Content that is only white space is no default.
    EXPECT_FALSE(properties->isSet("retries"));
    EXPECT_EQ(0, properties->getInteger("retries"));
    EXPECT_STREQ("", properties->getCString("note"));
    EXPECT_TRUE(startsWithAny(log->messagesAt(0),
                              "ModelLoader::addComponent: Property without name skipped in: "));
    EXPECT_TRUE(startsWithAny(log->messagesAt(0),
                              "ModelLoader::addComponent: Component without name skipped in: "));
}

TEST_F(ApplicationTest, ElementsWithoutANameAreSkippedWithTheirFileNamed) {
    const std::string compositeFile = canonical(testData("app")) + "/calc.composite";
    const std::string typeFile = canonical(testData("app")) + "/CalcImpl.componentType";
    const std::vector<std::string> errors = log->messagesAt(0);
    // The first five lines name the composite file and the last three the component type file,
    // according to where the nameless element stands.
    for (const std::string& line : {
             "ModelLoader::addCompositeService: Service without name skipped in: " + compositeFile,
             "ModelLoader::addCompositeReference: Reference without name skipped in: " +
                 compositeFile,
             "ModelLoader::addComponent: Component without name skipped in: " + compositeFile,
             "ModelLoader::addComponent: Property without name skipped in: " + compositeFile,
             "ModelLoader::addComponent: Reference without name skipped in: " + compositeFile,
             "ModelLoader::addServiceTypes: Service without name skipped in: " + typeFile,
             "ModelLoader::addReferenceTypes: Reference without name skipped in: " + typeFile,
             "ModelLoader::addPropertyTypes: Property without name skipped in: " + typeFile,
         }) {
        EXPECT_TRUE(contains(errors, line)) << line;
    }
    // The named elements around them are all there.
    Component* component = calc->findComponent("CalcComponent");
    // These totals are those of the named elements alone, so none of the skipped ones has entered
    // the model.
    EXPECT_EQ(2u, component->getServices().size());
    EXPECT_EQ(5u, component->getReferences().size());
}

TEST_F(ApplicationTest, ReferencesAndWiresConfigureTheTargetBindings) {
    Component* component = calc->findComponent("CalcComponent");
    Component* helper = calc->findComponent("Helper");
    // A composite's references are kept among its components, so findComponent finds them too and
    // the cast tells them apart.
    auto* quotes = dynamic_cast<model::CompositeReference*>(calc->findComponent("StockQuote"));
    ASSERT_NE(nullptr, quotes);
    ASSERT_NE(nullptr, quotes->getService()->getBinding());
    EXPECT_EQ("http://quotes.example/", quotes->getService()->getBinding()->getURI());

    using Targets = std::vector<model::ServiceBinding*>;
    // Compares addresses, in the order the targets were configured: the binding must have been
    // given the very service binding of the model.
    EXPECT_EQ(Targets{serviceBinding(helper, "HelperService")},
              referenceBinding(component, "helper")->configured);
    // Two reference elements of one name: one wire each, resolved in order.
    EXPECT_EQ((Targets{quotes->getService()->getBinding(), serviceBinding(helper, "")}),
              referenceBinding(component, "quotes")->configured);
    // A wire of the composite, then one whose target does not exist.
    EXPECT_EQ(Targets{serviceBinding(helper, "")},
              referenceBinding(component, "audit")->configured);
    // A missing wire target is logged and passed over; the load goes on, and "audit" keeps its one
    // good target.
    EXPECT_TRUE(contains(log->messagesAt(0),
                         "Composite::resolveWires: Wire target Nowhere/Service not found"));
    EXPECT_TRUE(startsWithAny(
        log->messagesAt(0),
        "ModelLoader::mapCompositePass1: Wire without source or target skipped in: "));
    // No wire leads from "backup", and its ONE_MANY multiplicity does not make that an error.
    EXPECT_TRUE(referenceBinding(component, "backup")->configured.empty());
}

TEST_F(ApplicationTest, CompositeServicesAndReferences) {
    // Like a composite reference, a composite service is found by name among the components. It is
    // wired onwards through a reference of its own, which is why multiplicity, interface and
    // binding are read from getReference().
    auto* service = dynamic_cast<model::CompositeService*>(calc->findComponent("CalcService"));
    ASSERT_NE(nullptr, service);
    EXPECT_EQ(ReferenceType::ZERO_MANY, service->getReference()->getType()->getMultiplicity());
    auto* interface =
        dynamic_cast<model::WSDLInterface*>(service->getReference()->getType()->getInterface());
    ASSERT_NE(nullptr, interface);
    EXPECT_EQ("CalcPortType", interface->getName());
    // Only the first binding is used, the unregistered second one is not looked at.
    auto* binding = dynamic_cast<TestReferenceBinding*>(service->getReference()->getBinding());
    ASSERT_NE(nullptr, binding);
    EXPECT_EQ("http://localhost/calc", binding->getURI());
    Component* component = calc->findComponent("CalcComponent");
    Component* helper = calc->findComponent("Helper");
    // Both targets reach the one binding, the service of CalcComponent first and that of Helper
    // second.
    EXPECT_EQ((std::vector<model::ServiceBinding*>{serviceBinding(component, "CalcService"),
                                                   serviceBinding(helper, "")}),
              binding->configured);

    auto* plain = dynamic_cast<model::CompositeService*>(calc->findComponent("Plain"));
    ASSERT_NE(nullptr, plain);
    // A composite service can do without an interface. Its multiplicity is then expected to be
    // ONE_ONE, not unset as for the component type reference "odd".
    EXPECT_EQ(nullptr, plain->getReference()->getType()->getInterface());
    EXPECT_EQ(ReferenceType::ONE_ONE, plain->getReference()->getType()->getMultiplicity());
}

TEST_F(ApplicationTest, SchemasAndWSDLDefinitionsPerComposite) {
    // Orvane.config lists two WSDL files of one namespace (and a file without a name): the
    // later one replaces the earlier; no *.xsd of the directory is read.
    model::WSDLDefinition* definition = calc->findWSDLDefinition("http://calc.example/");
    ASSERT_NE(nullptr, definition);
    EXPECT_EQ("http://localhost:9091/calc",
              definition->findOperation("CalcServiceV2", "CalcPort", "ping").getEndpoint());
    const std::string file = definition->getFileName();
    EXPECT_EQ("/calc-v2.wsdl", file.substr(file.rfind('/'))) << file;
    commonj::sdo::DataFactoryPtr factory = calc->getDataFactory();
    EXPECT_NE(nullptr, factory->findType("http://calc.example/types", "add"));
    EXPECT_EQ(nullptr, factory->findType("http://ignored.example/", "RootType"));
    EXPECT_EQ(nullptr, factory->findType("http://sub.example/", "Order"));

    Composite* sub = dynamic_cast<Composite*>(calc->findComponent("Nested")->getType());
    EXPECT_NE(nullptr, sub->getDataFactory()->findType("http://sub.example/", "Order"));
    EXPECT_EQ(nullptr, sub->findWSDLDefinition("http://unlisted.example/"));

    // Without Orvane.config: every schema and WSDL file below the directory.
    Composite* extra = dynamic_cast<Composite*>(calc->findComponent("UsesExtra")->getType());
    EXPECT_NE(nullptr, extra->getDataFactory()->findType("http://extra.example/", "Item"));
    EXPECT_NE(nullptr,
              extra->getDataFactory()->findType("http://extra.example/wsdl-types", "Embedded"));
    EXPECT_NE(nullptr, extra->findWSDLDefinition("http://extra.example/wsdl"));
    // A WSDL file reaches what the file it imports defines.
    model::WSDLDefinition* concrete = extra->findWSDLDefinition("http://ledger.example/concrete");
    ASSERT_NE(nullptr, concrete);
    EXPECT_EQ("balance",
              concrete->findOperation("SplitLedger", "Soap", "balance").getInputTypeName());
}

using LoaderTest = RuntimeTest;

TEST_F(LoaderTest, EachConfigurationErrorEndsTheLoad) {
    const std::string sca = "http://www.osoa.org/xmlns/sca/1.0";
    struct Case {
        const char* directory;
        std::string message;
        std::string logged; // a level-0 line that precedes the exception, if any
    } cases[] = {
        {"no_implementation", "No implementation for component: Lonely", ""},
        {"unknown_implementation",
         "Implementation type not supported: " + unregisteredImplementationKey,
         "ModelLoader::addComponent: Unsupported implementation type: " +
             unregisteredImplementationKey},
        {"no_component_type", "Implementation type not supported: " + testImplementationKey, ""},
        {"composite_not_found", "Composite not found: Missing", ""},
        {"undefined_reference", "Undefined reference: nope", ""},
        {"duplicate_property",
         "Duplicate property value: component Worker, property times takes one value", ""},
        {"duplicate_component",
         "Duplicate component name: Worker in " +
             canonical(testData("errors/duplicate_component")) + "/e.composite",
         ""},
        {"duplicate_top",
         "Duplicate component name: Worker in " + canonical(testData("errors/duplicate_top")) +
             "/b.composite and " + canonical(testData("errors/duplicate_top")) + "/a.composite",
         ""},
        {"no_interface", "No interface for: Bare", ""},
        {"no_service_binding", "No binding for compositeService: Exposed", ""},
        {"no_reference_binding", "No binding for compositeReference: Outside", ""},
        {"unsupported_service_binding",
         "Binding type not supported: " + unregisteredBindingKey +
             ": no installed extension handles it",
         "ModelLoader::addCompositeService: Unsupported binding type: " + unregisteredBindingKey},
        {"unsupported_reference_binding",
         "Binding type not supported: " + unregisteredBindingKey +
             ": no installed extension handles it",
         "ModelLoader::addCompositeReference: Unsupported binding type: " + unregisteredBindingKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        CapturedLog log(0);
        std::string message = "(nothing thrown)";
        try {
            loadSystem(testData(std::string("errors/") + c.directory));
        } catch (const SystemConfigurationException& e) {
            message = e.getMessageText();
        }
        EXPECT_EQ(c.message, message);
        if (!c.logged.empty()) {
            EXPECT_TRUE(contains(log.messagesAt(0), c.logged));
        }
        SCARuntime::releaseInstance();
    }
}

TEST_F(LoaderTest, PropertiesOfTheApplicationsTypesAndManyValuedDataObjects) {
    Composite* system = loadSystem(testData("typed"));
    ASSERT_EQ(1u, system->getIncludes().size());
    Component* shipper = system->getIncludes()[0]->findComponent("Shipper");
    ASSERT_NE(nullptr, shipper);
    commonj::sdo::DataObjectPtr properties = shipper->getProperties();

    commonj::sdo::DataObjectPtr home = properties->getDataObject("home");
    ASSERT_TRUE(home);
    EXPECT_STREQ("urn:app", home->getType().getURI());
    EXPECT_STREQ("Address", home->getType().getName());
    EXPECT_STREQ("Main Street", home->getCString("street"));
    EXPECT_STREQ("Springfield", home->getCString("city"));

    commonj::sdo::DataObjectList& stops = properties->getList("stops");
    ASSERT_EQ(2u, stops.size());
    EXPECT_STREQ("First Street", stops.getDataObject(0)->getCString("street"));
    EXPECT_STREQ("Second Street", stops.getDataObject(1)->getCString("street"));
    EXPECT_FALSE(stops.getDataObject(1)->isSet("city"));

    EXPECT_EQ(2u, properties->getList("notes").size());
}

TEST_F(LoaderTest, ErrorsPointAtTheCause) {
    auto dir = [](const char* name) { return canonical(testData(std::string("causes/") + name)); };
    struct Case {
        const char* directory;
        const char* component;
        std::string logged;  // the start of a level-0 line, if any
        std::string message; // of the exception getDefaultComponent throws; empty: none
    } cases[] = {
        {"broken_composite", "Worker",
         "ModelLoader::loadCompositeFile: Unable to load file: " + dir("broken_composite") +
             "/broken.composite: line 4: Opening and ending tag mismatch",
         "Component 'Worker' not found: no composite was loaded from the system root " +
             testData("causes/broken_composite")},
        {"broken_type", "Worker",
         "ModelLoader::addComponent: Unable to load file: " + dir("broken_type") +
             "/Worker.componentType: line ",
         ""},
        {"broken_schema", "Worker",
         "ModelLoader::loadXMLSchema: Unable to load file: " + dir("broken_schema") +
             "/broken.xsd: ",
         ""},
        {"empty", "Worker",
         "ModelLoader::load: No composite file found in the system root " +
             testData("causes/empty"),
         "Component 'Worker' not found: no composite was loaded from the system root " +
             testData("causes/empty")},
        {"two", "Nope", "", "Component 'Nope' not found: the system root's composites are A, B"},
        {"unknown_multiplicity", "Worker",
         "ModelLoader::addReferenceTypes (" + testData("causes/unknown_multiplicity") +
             "/Worker.componentType): Unknown multiplicity \"0..N\" of reference helpers: it "
             "counts as unset",
         ""},
        {"unknown_binding", "Worker", "",
         "No binding for compositeService: Exposed: no installed extension declares the binding "
         "<binding.nowhere> of its file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        CapturedLog log(0);
        environment.set("ORVANE_SCACPP", installRoot());
        environment.set("ORVANE_SCACPP_ROOT", testData(std::string("causes/") + c.directory));
        environment.set("ORVANE_SCACPP_COMPONENT", c.component);
        std::string message;
        {
            ModelAllocations allocations;
            try {
                SCARuntime::getInstance()->getDefaultComponent();
            } catch (const SystemConfigurationException& e) {
                message = e.getMessageText();
            }
        }
        EXPECT_EQ(c.message, message);
        if (!c.logged.empty()) {
            EXPECT_TRUE(startsWithAny(log.messagesAt(0), c.logged))
                << ::testing::PrintToString(log.messagesAt(0));
        }
        SCARuntime::releaseInstance();
    }
}

TEST_F(LoaderTest, ComponentTypeFileThatCannotBeMappedIsReportedWithItsName) {
    CapturedLog log(0);
    std::string message;
    try {
        loadSystem(testData("errors/bad_property_type"));
    } catch (const SystemConfigurationException& e) {
        message = e.getMessageText();
    }
    // Looks only for the type's name, as the rest of the wording comes from elsewhere. The log
    // check below then uses the complete message that was caught.
    EXPECT_NE(std::string::npos, message.find("NoSuchType")) << message;
    const std::string file =
        canonical(testData("errors/bad_property_type")) + "/Worker.componentType";
    // The log line adds the file to the message of the exception, so the two together lead to the
    // faulty definition.
    EXPECT_TRUE(contains(log.messagesAt(0),
                         "ModelLoader::addComponent (" + file + "): Exception caught: " + message));
}

TEST_F(LoaderTest, DataLibraryErrorsWhileComponentsAreMadeEndTheLoadAsConfigurationErrors) {
    struct Case {
        const char* directory;
        std::string prefix; // of the message; the data-object library's own text follows
    } cases[] = {
        {"bad_property_value",
         "Invalid property value: component Worker, property times, value \"three\": "},
        {"bad_property_list",
         "Invalid property value: component Worker, property rates, value \"two\": "},
        {"unreadable_implementation", "Invalid implementation for component: Faulty: "},
        // Content of a complex property that its type has no place for.
        {"bad_property_element", "Invalid property value: component Shipper, property home, "
                                 "value \"\": Element <zip> is not declared in type urn:app#"},
        {"bad_property_text",
         "Invalid property value: component Shipper, property home, value \"Main Street\": "
         "Text \"Main Street\" has no place in type urn:app#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        std::string message = "(nothing thrown)";
        try {
            loadSystem(testData(std::string("errors/") + c.directory));
        } catch (const SystemConfigurationException& e) {
            message = e.getMessageText();
        } catch (const commonj::sdo::SDORuntimeException& e) {
            message = std::string("data-object exception escaped: ") + e.getMessageText();
        }
        EXPECT_EQ(0u, message.find(c.prefix)) << message;
        EXPECT_GT(message.size(), c.prefix.size()) << message;
        SCARuntime::releaseInstance();
    }
}

TEST_F(LoaderTest, ComponentTypeDefaultThatDoesNotConvertIsReportedWithItsFile) {
    CapturedLog log(0);
    std::string message = "(nothing thrown)";
    try {
        loadSystem(testData("errors/bad_property_default"));
    } catch (const SystemConfigurationException& e) {
        message = e.getMessageText();
    }
    // The message has to name both the text that did not convert and the property, here "times",
    // whose default it was.
    EXPECT_NE(std::string::npos, message.find("\"three\"")) << message;
    EXPECT_NE(std::string::npos, message.find("times")) << message;
    const std::string file =
        canonical(testData("errors/bad_property_default")) + "/Worker.componentType";
    EXPECT_TRUE(contains(log.messagesAt(0),
                         "ModelLoader::addComponent (" + file + "): Exception caught: " + message));
}

TEST_F(LoaderTest, UnreadableAndUnnamedFilesAreSkippedAndTheRestLoads) {
    CapturedLog log(0);
    Composite* system = loadSystem(testData("errors/skipped"));
    const std::string dir = canonical(testData("errors/skipped"));
    const std::vector<std::string> errors = log.messagesAt(0);
    EXPECT_TRUE(startsWithAny(errors, "ModelLoader::loadCompositeFile: Unable to load file: " +
                                          dir + "/a-broken.composite: line "));
    EXPECT_TRUE(
        contains(errors, "ModelLoader::mapCompositePass1: Composite without name skipped: " + dir +
                             "/b-nameless.composite"));
    EXPECT_TRUE(contains(errors, "ModelLoader::loadCompositeFile: Not a composite: " + dir +
                                     "/d-foreign.composite"));
    // A schema with a missing type: logged by the schema step, then by the file's handler.
    std::vector<std::string> schemaLines;
    for (const std::string& line : errors) {
        if (line.find("NotDefinedAnywhere") != std::string::npos) {
            schemaLines.push_back(line);
        }
    }
    ASSERT_EQ(2u, schemaLines.size());
    EXPECT_EQ(0u, schemaLines[0].find("ModelLoader: Exception caught: "));
    EXPECT_EQ(0u, schemaLines[1].find("ModelLoader::loadCompositeFile: Exception caught: "));

    // The composite whose schemas failed finished pass 1: it still gets its components and is
    // included; the schema after the failing one was not read.
    ASSERT_EQ(1u, system->getIncludes().size());
    Composite* typed = system->getIncludes()[0];
    EXPECT_EQ("Typed", typed->getName());
    EXPECT_NE(nullptr, system->findComponent("Survivor"));
    EXPECT_EQ(nullptr, typed->getDataFactory()->findType("http://fine.example/", "Fine"));
    EXPECT_EQ(nullptr, system->findComponent("Ghost"));
}

TEST_F(LoaderTest, RootListSkipsEmptyItemsAndKeepsItsOrder) {
    CapturedLog log(2);
    // Splitting at ";" gives five items, of which the first, third and last are empty. Two
    // directories remain, in the order written.
    Composite* system = loadSystem(";" + testData("app/sub") + ";;" + testData("path") + ";");
    const std::vector<std::string> expected = {"composite path directory: " + testData("app/sub"),
                                               "composite path directory: " + testData("path")};
    // Holds the directories as the loader reports them, so an empty item that was scanned would
    // show up as an extra line.
    std::vector<std::string> scanned;
    for (const std::string& line : log.messagesAt(2)) {
        if (line.rfind("composite path directory: ", 0) == 0) {
            scanned.push_back(line);
        }
    }
    EXPECT_EQ(expected, scanned);
    ASSERT_EQ(2u, system->getIncludes().size());
    // Inclusion follows the root list, so Sub stands before Extra, unlike in pass 2, which goes by
    // name.
    EXPECT_EQ("Sub", system->getIncludes()[0]->getName());
    EXPECT_EQ("Extra", system->getIncludes()[1]->getName());
}

TEST_F(LoaderTest, TwoFilesOfOneCompositeNameAreBothIncludedButOnlyTheLaterIsFilled) {
    CapturedLog log(0);
    Composite* system = loadSystem(testData("duplicates"));
    // The directory's WSDL file has no targetNamespace: reported for each composite, skipped.
    const std::string wsdl = canonical(testData("duplicates")) + "/anonymous.wsdl";
    // Two reports of one file, since the directory's definitions are loaded anew for each
    // composite found in it.
    EXPECT_EQ(2, count(log.messagesAt(0), "ModelLoader: Unable to load or parse WSDL " + wsdl +
                                              ": Unable to find targetNamespace in the WSDL "
                                              "definition"));
    ASSERT_EQ(2u, system->getIncludes().size());
    // Both composites are included, but only one can be found under the shared name when the
    // components are added. The later file holds that place, so the earlier composite stays empty.
    EXPECT_TRUE(system->getIncludes()[0]->getComponents().empty());
    EXPECT_NE(nullptr, system->getIncludes()[1]->findComponent("From_two"));
    EXPECT_NE(nullptr, system->findComponent("From_two"));
    EXPECT_EQ(nullptr, system->findComponent("From_one"));
}

TEST_F(LoaderTest, BrokenInstallationSchemaCostsTheFirstCompositeFileOnly) {
    CapturedLog log(0);
    // The empty path leaves ORVANE_SCACPP_PATH unset; it is given only to reach the third
    // argument, the installation whose schema is broken.
    Composite* system = loadSystem(testData("plain"), "", brokenInstallRoot());
    std::vector<std::string> schemaLines;
    for (const std::string& line : log.messagesAt(0)) {
        // Selects the lines about the schema error by one word of their text; the prefixes are
        // checked below.
        if (line.find("Undefined") != std::string::npos) {
            schemaLines.push_back(line);
        }
    }
    ASSERT_EQ(2u, schemaLines.size());
    // As with a composite's own schema, one error gives two lines: first from the schema step,
    // then from the handler around the composite file that was being read.
    EXPECT_EQ(0u, schemaLines[0].find("ModelLoader: Exception caught: "));
    EXPECT_EQ(0u, schemaLines[1].find("ModelLoader::loadCompositeFile: Exception caught: "));
    ASSERT_EQ(1u, system->getIncludes().size());
    // Only the composite of a later file is left. The error therefore costs more than a faulty
    // schema of a composite, where the composite itself was still included, but it does not come
    // back for the next file.
    EXPECT_EQ("B", system->getIncludes()[0]->getName());
}

} // namespace
} // namespace test
} // namespace sca
} // namespace orvane
