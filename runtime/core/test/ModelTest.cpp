// Tests of the assembly model: types, components, look-ups, composites, includes and wires.
#include "CapturingLogWriter.h"
#include "ModelFixtures.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/CompositeReference.h"
#include "orvane/sca/model/CompositeService.h"
#include "orvane/sca/model/Wire.h"

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvane::sca::model;
using orvane::sca::OrvaneRuntimeException;
using orvane::sca::SystemConfigurationException;
using orvane::sca::test::BindingComponentType;
using orvane::sca::test::CapturedLog;
using orvane::sca::test::ModelArena;
using orvane::sca::test::TestInterface;
using orvane::sca::test::TestReferenceBinding;

namespace {

// Builds small assembly models in memory and checks how types, components, references, wires and
// composites behave together. The fixture supplies one composite, one interface and an arena; a
// test makes a component type, fills it with service and reference types, and then makes
// components from it, since a component takes its services and references from the type while it
// is being constructed. Wire tests also add the components to the composite, add wires by name and
// call resolveWires, then read the captured log and the recording bindings. Objects are compared
// by pointer, so a look-up must return the very object the model holds.
std::vector<std::string> keys(const std::map<std::string, Service*>& services) {
    std::vector<std::string> names;
    for (const auto& entry : services) {
        names.push_back(entry.first);
    }
    return names;
}

// A component type with services B and A and one reference of each multiplicity.
class ModelTest : public testing::Test {
protected:
    // Returns the concrete type rather than a ComponentType pointer, so that a test using
    // BindingComponentType can still read servicesSeenByOverride.
    template <class Type = ComponentType>
    Type* makeType(const std::string& name, const std::vector<std::string>& serviceNames) {
        Type* type = arena.type(std::make_unique<Type>(&composite, name));
        for (const std::string& serviceName : serviceNames) {
            // The service type is not handed to the arena by itself. The arena reaches it through
            // getServiceTypes() of its owning type and deletes it there.
            type->addServiceType(new ServiceType(type, serviceName, &interface, nullptr));
        }
        return type;
    }
    // Call this before makeComponent: a component gets its references when it is constructed. The
    // names double as keys in the tests, r01 for 0..1 up to r1n for 1..n.
    void addReferences(ComponentType* type) {
        const struct {
            const char* name;
            ReferenceType::Multiplicity multiplicity;
        } references[] = {{"r01", ReferenceType::ZERO_ONE},
                          {"r11", ReferenceType::ONE_ONE},
                          {"r0n", ReferenceType::ZERO_MANY},
                          {"r1n", ReferenceType::ONE_MANY},
                          {"unset", ReferenceType::UNSET_MULTIPLICITY}};
        for (const auto& r : references) {
            type->addReferenceType(
                new ReferenceType(type, r.name, &interface, nullptr, r.multiplicity));
        }
    }
    // The component points to the composite but is not added to it here. A test that looks it up
    // by name or resolves wires has to call addComponent as well.
    Component* makeComponent(const std::string& name, ComponentType* type) {
        return arena.component(std::make_unique<Component>(&composite, name, type));
    }

    TestInterface interface;
    Composite composite{"test", "/apps/test"};
    // Declared last so that it is destroyed first. The components and types it deletes hold
    // pointers to the composite and the interface, which must still exist at that moment.
    ModelArena arena;
};

TEST_F(ModelTest, ComponentGetsOneServiceAndReferencePerTypeWithoutBindings) {
    ComponentType* type = makeType("T", {"B", "A"});
    addReferences(type);
    // Capturing starts after the type is built, so the single expected line can only come from
    // making the component.
    CapturedLog log(3);
    Component* component = makeComponent("C", type);
    EXPECT_EQ(log.messagesAt(3),
              (std::vector<std::string>{"Component::constructor: Component name: C"}));
    // The type was given B before A, yet the names come back as A, B, because the services sit in
    // a std::map ordered by key.
    EXPECT_EQ(keys(component->getServices()), (std::vector<std::string>{"A", "B"}));
    for (const auto& entry : component->getServices()) {
        EXPECT_EQ(entry.second->getBinding(), nullptr);
        EXPECT_EQ(entry.second->getComponent(), component);
        // The service shares the type's own ServiceType object, which is why the arena deletes
        // service types with the type and not with the component.
        EXPECT_EQ(entry.second->getType(), type->findServiceType(entry.first));
    }
    EXPECT_EQ(component->getReferences().size(), 5u);
    EXPECT_EQ(component->findReference("r0n")->getType()->getMultiplicity(),
              ReferenceType::ZERO_MANY);
    EXPECT_EQ(component->getName(), "C");
    EXPECT_EQ(component->getComposite(), &composite);
}

// The override calls the base first, so both services must already exist when it starts binding; a
// count of 0 would mean that the base had not yet created them. Making the component is enough to
// trigger it, as the test never calls initializeComponent itself.
TEST_F(ModelTest, OverriddenInitializeComponentRunsAfterTheBase) {
    auto* type = makeType<BindingComponentType>("T", {"B", "A"});
    addReferences(type);
    Component* component = makeComponent("C", type);
    EXPECT_EQ(type->servicesSeenByOverride, 2u);
    for (const auto& entry : component->getServices()) {
        // An assertion rather than an expectation, because the next line dereferences the binding.
        ASSERT_NE(entry.second->getBinding(), nullptr);
        EXPECT_EQ(entry.second->getBinding()->getService(), entry.second);
    }
    for (const auto& entry : component->getReferences()) {
        EXPECT_NE(entry.second->getBinding(), nullptr);
    }
}

// Shows the order in which a component resolves a service name: an exact match wins, otherwise the
// service under the empty name is used, and an empty name also matches when there is exactly one
// service. With none of these the result is null.
TEST_F(ModelTest, ServiceLookUps) {
    Component* one = makeComponent("One", makeType("T1", {"only"}));
    Component* two = makeComponent("Two", makeType("T2", {"A", "B"}));
    ComponentType* withDefaultType = makeType("T3", {"A", "B", ""});
    Component* withDefault = makeComponent("Three", withDefaultType);
    Service* only = one->findService("only");
    // Three services exist here, so the single-service rule cannot apply and the result has to be
    // the one registered under the empty name.
    Service* fallback = withDefault->findService(std::string());
    ASSERT_NE(only, nullptr);
    ASSERT_NE(fallback, nullptr);

    const struct {
        Component* component;
        const char* name;
        Service* expected;
    } cases[] = {
        {one, "", only},     // the only service
        {one, "X", nullptr}, // no service under the empty name to fall back to
        {two, "", nullptr},  // two services, none under the empty name
        {two, "B", two->getServices().at("B")},
        {withDefault, "X", fallback}, // a missing name falls back to the empty name
        {withDefault, "A", withDefault->getServices().at("A")},
    };
    for (const auto& c : cases) {
        // The component name and the quoted service name are printed on failure, so that the cases
        // with an empty name can be told apart.
        EXPECT_EQ(c.component->findService(c.name), c.expected)
            << c.component->getName() << " / \"" << c.name << "\"";
    }
    // The type is stricter than its components. The same name X that falls back on the component
    // finds nothing here, although the type has a service type under the empty name.
    EXPECT_EQ(withDefaultType->findServiceType("X"), nullptr);
    // The rule for a single entry does hold on the type: an empty name finds the one service type
    // it has.
    EXPECT_NE(makeType("T4", {"single"})->findServiceType(""), nullptr);
    EXPECT_EQ(withDefaultType->findReferenceType("missing"), nullptr);
    EXPECT_EQ(two->findReference("missing"), nullptr);

    // Failed look-ups add nothing.
    EXPECT_EQ(two->getServices().size(), 2u);
    EXPECT_EQ(two->getReferences().size(), 0u);
    // Still A, B and the empty name. Looking up X with operator[] on a map would have left a
    // fourth, null entry behind.
    EXPECT_EQ(withDefaultType->getServiceTypes().size(), 3u);
    EXPECT_EQ(withDefaultType->getReferenceTypes().size(), 0u);
}

// References of 0..1 and 1..1 take one target and refuse the second; 0..n, 1..n and an unset
// multiplicity take several and keep them in the order they were added.
TEST_F(ModelTest, AddTargetHonoursTheMultiplicity) {
    ComponentType* type = makeType("T", {"s1", "s2", "s3"});
    addReferences(type);
    Component* component = makeComponent("C", type);
    Service* s = component->findService("s1");
    // The first element is s itself, so others[1] is a different service from the one already
    // wired in the single-target loop.
    Service* others[] = {s, component->findService("s2"), component->findService("s3")};

    for (const char* single : {"r01", "r11"}) {
        Reference* reference = component->findReference(single);
        reference->addTarget(s);
        // Written as try and catch instead of EXPECT_THROW because the class name and the message
        // text are checked too. For r01 the message must read "Duplicate wire for reference: r01".
        try {
            reference->addTarget(others[1]);
            ADD_FAILURE() << single << ": no exception";
        } catch (const OrvaneRuntimeException& e) {
            EXPECT_STREQ(e.getEClassName(), "SystemConfigurationException");
            EXPECT_EQ(std::string(e.getMessageText()),
                      std::string("Duplicate wire for reference: ") + single);
        }
        // The refused target must leave the list as it was, holding s1 alone.
        EXPECT_EQ(reference->getTargets(), std::vector<Service*>{s});
    }
    // An unset multiplicity counts as many, so text that parseMultiplicity does not recognise
    // places no limit of one on the targets.
    for (const char* many : {"r0n", "r1n", "unset"}) {
        Reference* reference = component->findReference(many);
        for (Service* target : others) {
            reference->addTarget(target);
        }
        EXPECT_EQ(reference->getTargets(),
                  std::vector<Service*>(std::begin(others), std::end(others)))
            << many;
    }
}

// The match is case-sensitive and does no trimming: "0..n" gives ZERO_MANY, while "0..N" and "
// 0..1" give UNSET_MULTIPLICITY. Unrecognised text is reported through that value and not by an
// exception.
TEST(ReferenceTypeTest, ParseMultiplicityIsExact) {
    const struct {
        const char* text;
        ReferenceType::Multiplicity multiplicity;
    } cases[] = {{"0..1", ReferenceType::ZERO_ONE},
                 {"1..1", ReferenceType::ONE_ONE},
                 {"0..n", ReferenceType::ZERO_MANY},
                 {"1..n", ReferenceType::ONE_MANY},
                 {"0..N", ReferenceType::UNSET_MULTIPLICITY},
                 {"1..N", ReferenceType::UNSET_MULTIPLICITY},
                 {" 0..1", ReferenceType::UNSET_MULTIPLICITY},
                 {"", ReferenceType::UNSET_MULTIPLICITY}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReferenceType::parseMultiplicity(c.text), c.multiplicity) << c.text;
    }
}

// Only the source is split. "A/r/x" gives component A and reference r/x, so a later slash stays in
// the reference name, while the target "B/s" is kept whole.
TEST(WireTest, SourceIsSplitAtItsFirstSlash) {
    Wire wire("A/r/x", "B/s");
    EXPECT_EQ(wire.getSourceComponent(), "A");
    EXPECT_EQ(wire.getSourceReference(), "r/x");
    EXPECT_EQ(wire.getTarget(), "B/s");
    // Without a slash the whole text is the component name and the reference name is empty.
    Wire bare("A", "B");
    EXPECT_EQ(bare.getSourceComponent(), "A");
    EXPECT_EQ(bare.getSourceReference(), "");
}

// An include is a snapshot: the components held at the time of addInclude are copied by pointer
// into the including composite, under their names.
TEST_F(ModelTest, IncludesCopyTheComponentsTheyHoldWhenIncluded) {
    Composite first("first", "");
    Composite second("second", "");
    Component* firstCalc = makeComponent("Calc", makeType("T1", {"s"}));
    // Has the same name as the component above but is a different object, so the look-ups below
    // can tell which include it came from.
    Component* secondCalc = makeComponent("Calc", makeType("T2", {"s"}));
    Component* later = makeComponent("Later", makeType("T3", {"s"}));
    first.addComponent(firstCalc);
    second.addComponent(secondCalc);

    composite.addInclude(&first);
    EXPECT_EQ(composite.findComponent("Calc"), firstCalc);
    composite.addInclude(&second);
    // On a name clash the later include wins. The entry is replaced rather than added, which is
    // why the component count further down is 1.
    EXPECT_EQ(composite.findComponent("Calc"), secondCalc);
    // Added after first was included, so it must not show up in the including composite.
    first.addComponent(later);
    EXPECT_EQ(composite.findComponent("Later"), nullptr);
    EXPECT_EQ(composite.findComponent("calc"), nullptr);
    EXPECT_EQ(composite.getComponents().size(), 1u);
    EXPECT_EQ(composite.getIncludes(), (std::vector<Composite*>{&first, &second}));
    EXPECT_EQ(composite.findComponentService("Calc/s"), secondCalc->findService("s"));
    // With no service part the look-up asks Calc for the empty name, and Calc has a single
    // service, so s is found.
    EXPECT_EQ(composite.findComponentService("Calc"), secondCalc->findService("s"));
    // An unknown component gives null instead of an exception.
    EXPECT_EQ(composite.findComponentService("Nobody/s"), nullptr);
    EXPECT_EQ(composite.getRoot(), "/apps/test");
    // The composite was made without a parent, so there is no containing composite to return.
    EXPECT_EQ(composite.getComposite(), nullptr);
}

// Each wire is resolved on its own. One with a missing or unbound end logs a line at level 0 and
// is passed over, and the wires after it are still handled.
TEST_F(ModelTest, ResolveWiresConfiguresBoundReferencesAndReportsMissingEnds) {
    auto* sourceType = makeType<BindingComponentType>("Source", {});
    // Must come before makeComponent, which creates the reference and lets BindingComponentType
    // put a TestReferenceBinding on it.
    sourceType->addReferenceType(
        new ReferenceType(sourceType, "r", &interface, nullptr, ReferenceType::ZERO_MANY));
    Component* a = makeComponent("A", sourceType);
    Component* b = makeComponent("B", makeType<BindingComponentType>("Target", {"s"}));
    // A plain ComponentType creates the service but gives it no binding, which is what the wire to
    // U/s needs.
    Component* unbound = makeComponent("U", makeType("Unbound", {"s"}));
    composite.addComponent(a);
    composite.addComponent(b);
    composite.addComponent(unbound);

    // The first and last of these six wires can be resolved. The four between them fail in turn on
    // the target component, the source component, the source reference and the target's binding,
    // and the messages are expected in that same order.
    composite.addWire("A/r", "B/s");
    composite.addWire("A/r", "C/s");
    composite.addWire("X/r", "B/s");
    composite.addWire("A/q", "B/s");
    composite.addWire("A/r", "U/s");
    // Names no service, so it resolves to the only service of B, the same one as B/s.
    composite.addWire("A/r", "B");
    CapturedLog log(0);
    composite.resolveWires();

    EXPECT_EQ(log.messagesAt(0), (std::vector<std::string>{
                                     "Composite::resolveWires: Wire target C/s not found",
                                     "Composite::resolveWires: Wire source X not found",
                                     "Composite::resolveWires: Wire source reference q not found",
                                     "Composite::resolveWires: Wire target U/s has no binding",
                                 }));
    // The cast holds because BindingComponentType puts a TestReferenceBinding on each reference of
    // component A.
    auto* binding = static_cast<TestReferenceBinding*>(a->findReference("r")->getBinding());
    ServiceBinding* target = b->findService("s")->getBinding();
    // The same target appears twice because two wires lead to it; configure is called once per
    // wire and repeats are not merged.
    EXPECT_EQ(binding->configured, (std::vector<ServiceBinding*>{target, target}));
    // Resolving a wire goes through the binding's configure and does not call addTarget, so the
    // target list stays empty.
    EXPECT_TRUE(a->findReference("r")->getTargets().empty());
    // Wires stay in the composite after resolving, including those that failed.
    EXPECT_EQ(composite.getWires().size(), 6u);
}

// The source has a plain ComponentType and so an unbound reference, while the target is bound.
// That leaves the source's binding as the one thing to report.
TEST_F(ModelTest, ReferenceWithoutBindingIsSkipped) {
    ComponentType* sourceType = makeType("Source", {});
    sourceType->addReferenceType(
        new ReferenceType(sourceType, "r", &interface, nullptr, ReferenceType::ZERO_MANY));
    composite.addComponent(makeComponent("A", sourceType));
    composite.addComponent(makeComponent("B", makeType<BindingComponentType>("Target", {"s"})));
    composite.addWire("A/r", "B/s");
    CapturedLog log(0);
    composite.resolveWires();
    EXPECT_EQ(log.messagesAt(0),
              (std::vector<std::string>{
                  "Composite::resolveWires: Wire source reference r has no binding"}));
}

TEST_F(ModelTest, SingleValuedReferenceTakesNoSecondTarget) {
    auto* sourceType = makeType<BindingComponentType>("Source", {});
    addReferences(sourceType);
    Component* a = makeComponent("A", sourceType);
    Component* b = makeComponent("B", makeType<BindingComponentType>("Target", {"s", "t"}));
    composite.addComponent(a);
    composite.addComponent(b);
    const auto configured = [a](const char* reference) {
        return static_cast<TestReferenceBinding*>(a->findReference(reference)->getBinding())
            ->configured.size();
    };

    // Many-valued references take both services; a single-valued one the same service twice.
    for (const char* many : {"A/r0n", "A/r1n", "A/unset"}) {
        composite.addWire(many, "B/s");
        composite.addWire(many, "B/t");
    }
    composite.addWire("A/r11", "B/s");
    composite.addWire("A/r11", "B/s");
    composite.resolveWires();
    EXPECT_EQ(configured("r0n"), 2u);
    EXPECT_EQ(configured("r1n"), 2u);
    EXPECT_EQ(configured("r11"), 2u);

    // A composite service's reference has no name: the message names the service alone.
    auto* service = arena.component(std::make_unique<CompositeService>(
        &composite, "Exposed", &interface, nullptr, false, ReferenceType::ONE_ONE));
    arena.ownTypeOf(service);
    delete service->getReference()->getBinding();
    service->getReference()->setBinding(new TestReferenceBinding(service->getReference()));
    {
        Composite exposing("exposing", "");
        exposing.addComponent(service);
        exposing.addComponent(b);
        exposing.addWire("Exposed", "B/s");
        exposing.addWire("Exposed", "B/t");
        try {
            exposing.resolveWires();
            ADD_FAILURE() << "the composite service took a second target";
        } catch (const SystemConfigurationException& e) {
            EXPECT_STREQ(e.getMessageText(),
                         "Duplicate wire for reference: Exposed (one target allowed): B/s and B/t");
        }
    }

    for (const char* single : {"r01", "r11"}) {
        Composite wired("wired", "");
        wired.addComponent(a);
        wired.addComponent(b);
        wired.addWire(std::string("A/") + single, "B/s");
        wired.addWire(std::string("A/") + single, "B/t");
        try {
            wired.resolveWires();
            ADD_FAILURE() << single << " took a second target";
        } catch (const SystemConfigurationException& e) {
            EXPECT_EQ(std::string(e.getMessageText()),
                      std::string("Duplicate wire for reference: A/") + single +
                          " (one target allowed): B/s and B/t");
        }
    }
}

// A configuration exception thrown by a binding leaves resolveWires and reaches the caller, unlike
// a missing end, which is only logged.
TEST_F(ModelTest, ConfigureFailurePropagates) {
    struct RefusingBinding : TestReferenceBinding {
        using TestReferenceBinding::TestReferenceBinding;
        void configure(ServiceBinding*) override { throw SystemConfigurationException("no"); }
    };
    auto* sourceType = makeType<BindingComponentType>("Source", {});
    sourceType->addReferenceType(
        new ReferenceType(sourceType, "r", &interface, nullptr, ReferenceType::ZERO_MANY));
    Component* a = makeComponent("A", sourceType);
    composite.addComponent(a);
    composite.addComponent(makeComponent("B", makeType<BindingComponentType>("Target", {"s"})));
    Reference* reference = a->findReference("r");
    // BindingComponentType has already set a binding. The arena deletes only the one the reference
    // holds at the end, so the replaced one is deleted here.
    delete reference->getBinding();
    reference->setBinding(new RefusingBinding(reference));
    composite.addWire("A/r", "B/s");
    EXPECT_THROW(composite.resolveWires(), SystemConfigurationException);
}

// A composite service is a component that makes its own type and a single reference, stored under
// the empty name and returned by getReference().
TEST_F(ModelTest, CompositeServiceHasOneReferenceOfEmptyName) {
    CapturedLog log(2);
    auto* service = arena.component(std::make_unique<CompositeService>(
        &composite, "CalcService", &interface, nullptr, false, ReferenceType::ZERO_ONE));
    // The constructor made this type, so it never went through makeType. Without this call the
    // arena would delete the component but not its type and reference types.
    arena.ownTypeOf(service);
    EXPECT_EQ(log.messagesAt(2),
              (std::vector<std::string>{"CompositeService::constructor: CompositeService name: "
                                        "CalcService"}));
    Reference* reference = service->getReference();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(service->findReference(""), reference);
    EXPECT_EQ(service->getReferences().size(), 1u);
    EXPECT_EQ(service->getType()->getName(), "CalcService");
    EXPECT_EQ(reference->getType()->getInterface(), &interface);

    Component* target = makeComponent("Calc", makeType("T", {"s"}));
    reference->addTarget(target->findService("s"));
    // The limit comes from the ZERO_ONE passed to the constructor. It counts targets, so adding
    // the same service again is refused as well.
    EXPECT_THROW(reference->addTarget(target->findService("s")), SystemConfigurationException);
}

// The counterpart of the composite service: a component with one service, which findService
// returns for whatever name is asked.
TEST_F(ModelTest, CompositeReferenceHasOneServiceFoundUnderAnyName) {
    CapturedLog log(2);
    auto* reference = arena.component(std::make_unique<CompositeReference>(
        &composite, "Remote", &interface, nullptr, false, ReferenceType::ONE_ONE));
    arena.ownTypeOf(reference);
    EXPECT_EQ(log.messagesAt(2),
              (std::vector<std::string>{"CompositeReference::constructor: CompositeReference name: "
                                        "Remote"}));
    Service* service = reference->getService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(reference->findService(""), service);
    EXPECT_EQ(reference->findService("anything"), service);
    // A composite reference can be added like any other component, so a wire target such as
    // "Remote/whatever" leads to its one service.
    composite.addComponent(reference);
    EXPECT_EQ(composite.findComponentService("Remote/whatever"), service);
}

// Records the deletions of the objects below, in order.
std::vector<std::string> deletions;

class CountedInterface : public TestInterface {
public:
    ~CountedInterface() override { deletions.push_back("interface"); }
};

class CountedServiceBinding : public orvane::sca::test::TestServiceBinding {
public:
    using TestServiceBinding::TestServiceBinding;
    ~CountedServiceBinding() override { deletions.push_back("binding"); }
};

class CountedReferenceBinding : public TestReferenceBinding {
public:
    using TestReferenceBinding::TestReferenceBinding;
    ~CountedReferenceBinding() override { deletions.push_back("binding"); }
};

// Binds like an implementation extension, with bindings that count their deletion.
class CountedType : public ComponentType {
public:
    using ComponentType::ComponentType;
    ~CountedType() override { deletions.push_back("type"); }
    void initializeComponent(Component* component) override {
        ComponentType::initializeComponent(component);
        for (const auto& entry : component->getServices()) {
            entry.second->setBinding(new CountedServiceBinding(entry.second));
        }
        for (const auto& entry : component->getReferences()) {
            entry.second->setBinding(new CountedReferenceBinding(entry.second));
        }
    }
};

TEST(CompositeOwnershipTest, WhatTheCompositeAdoptedIsDeletedWithItOnce) {
    deletions.clear();
    Composite implementation("inner", ""); // implements a component; not the outer's to delete
    {
        auto composite = std::make_unique<Composite>("outer", "");
        // One interface behind two service types and a reference type; one type behind two
        // components; everything offered more than once.
        auto* interface = new CountedInterface;
        auto* type = new CountedType(composite.get(), "T");
        type->addServiceType(new ServiceType(type, "s1", interface, nullptr));
        type->addServiceType(new ServiceType(type, "s2", interface, interface));
        type->addReferenceType(
            new ReferenceType(type, "r", interface, nullptr, ReferenceType::ONE_ONE));
        composite->adoptComponentType(type);
        for (const char* name : {"A", "B"}) {
            auto* component = new Component(composite.get(), name, type);
            composite->adoptComponent(component);
            composite->adoptComponent(component);
            composite->addComponent(component);
        }
        auto* service = new CompositeService(composite.get(), "S", nullptr, nullptr, false,
                                             ReferenceType::ONE_ONE);
        service->getReference()->setBinding(new CountedReferenceBinding(service->getReference()));
        composite->adoptComponent(service);
        auto* wrapped = new Component(composite.get(), "W", &implementation);
        composite->adoptComponent(wrapped);
        composite->adoptComponentType(&implementation);
        composite->adoptComponent(nullptr);
        EXPECT_TRUE(deletions.empty());
    }
    // 2 components x 3 bindings, and the composite service's binding, before the one type,
    // which goes before the one interface it uses.
    EXPECT_EQ(deletions, (std::vector<std::string>{"binding", "binding", "binding", "binding",
                                                   "binding", "binding", "binding", "type",
                                                   "interface"}));
}

// Within one composite the XML helper, the XSD helper and the data factory belong together, and
// repeated calls return the same objects.
TEST(CompositeHelpersTest, EachCompositeHasItsOwnTypeSpace) {
    Composite composite("c", "");
    commonj::sdo::XMLHelperPtr xml = composite.getXMLHelper();
    commonj::sdo::DataFactoryPtr factory = composite.getDataFactory();
    EXPECT_EQ(composite.getDataFactory(), factory);
    EXPECT_EQ(composite.getXSDHelper()->getDataFactory(), factory);
    EXPECT_EQ(xml->getDataFactory(), factory);
    EXPECT_EQ(composite.getXMLHelper(), xml);

    // The XML helper was fetched before this definition. It can still load the document below
    // because both helpers work on the same data factory.
    composite.getXSDHelper()->define(
        "<schema xmlns='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:test'>"
        "<element name='item'><complexType><sequence>"
        "<element name='name' type='string'/></sequence></complexType></element></schema>");
    commonj::sdo::XMLDocumentPtr document =
        xml->load("<item xmlns='urn:test'><name>first</name></item>");
    // Stops the test if loading gave no root object, since the next line reads a property from it.
    ASSERT_TRUE(document->getRootDataObject());
    EXPECT_EQ(document->getRootDataObject()->getString("name"), "first");

    Composite other("other", "");
    EXPECT_NE(other.getDataFactory(), factory);
    // The schema was defined through the first composite only, so this look-up in the other
    // composite's factory finds nothing.
    EXPECT_EQ(other.getDataFactory()->findType("urn:test", "RootType"), nullptr);
}

} // namespace
