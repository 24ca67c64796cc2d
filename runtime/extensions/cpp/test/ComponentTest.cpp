// ComponentTest: generated wrappers and proxies over hand-built model objects: conversions,
// scopes, the current component, threads and the failures of factories and libraries.
#include "CppTestSupport.h"

#include "Kinds.h"
#include "tally/Tally.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/cpp/CPPImplementation.h"
#include "orvane/sca/cpp/CPPInterface.h"
#include "orvane/sca/cpp/CPPServiceBinding.h"
#include "orvane/sca/cpp/CPPServiceProxy.h"
#include "orvane/sca/cpp/CPPServiceWrapper.h"
#include "orvane/sca/cpp/CPPTypeKeys.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Reference.h"
#include "orvane/sca/model/ReferenceBinding.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/util/Library.h"
#include "osoa/sca/sca.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace orvane {
namespace sca {
namespace cpp {
namespace {

// Serves as the root of the hand-built composites; library names such as "lib/TestComponents" are
// given relative to it.
const std::string componentsRoot = ORVANE_CPP_TEST_APP "/test.components";

// A component of one C++ implementation with one service, built without the loader, and
// everything it made deleted afterwards.
class HandBuiltComponent {
public:
    // The order is fixed: the implementation first, then its service types, then the component.
    // Making the component creates its services and loads the library for them, so errors about
    // libraries and factories come out of this constructor. The destructor then does not run, but
    // members already built are destroyed.
    HandBuiltComponent(const std::string& name, const std::string& root, const std::string& library,
                       const std::string& header, const std::string& className,
                       const std::string& scope, const std::vector<std::string>& services,
                       const std::string& interfaceHeader)
        : composite("hand", root), interface(interfaceHeader, className, true) {
        std::string path;
        std::string stem;
        // splitHeader fills path and stem, which the implementation takes both joined and apart.
        CPPImplementation::splitHeader(header, path, stem);
        implementation = std::make_unique<CPPImplementation>(&composite, path + stem, library,
                                                             header, stem, path, className, scope);
        for (const std::string& service : services) {
            // The unique_ptr in serviceTypes owns the type; the implementation is handed the raw
            // pointer. The types of one component share a single interface object.
            serviceTypes.push_back(std::make_unique<model::ServiceType>(
                implementation.get(), service, &interface, nullptr));
            implementation->addServiceType(serviceTypes.back().get());
        }
        // Has to come last: a service type added after this point would have no service in the
        // component.
        component = std::make_unique<model::Component>(&composite, name, implementation.get());
    }
    ~HandBuiltComponent() {
        // The binding is reached through the service, so it is deleted first. This runs before the
        // members are destroyed, while the component can still list its services.
        for (const auto& entry : component->getServices()) {
            delete entry.second->getBinding();
            delete entry.second;
        }
        // References own their bindings in the same way here and are taken down in the same order.
        for (const auto& entry : component->getReferences()) {
            delete entry.second->getBinding();
            delete entry.second;
        }
    }

    // Callers leave the name out for a component with one service.
    model::Service* service(const std::string& name = "") { return component->findService(name); }
    // The wrapper is the entry point for an Operation: invoking it reaches the implementation
    // without a proxy.
    ServiceWrapper* wrapper(const std::string& name = "") {
        return service(name)->getBinding()->getServiceWrapper();
    }

    // Members are destroyed in reverse order of declaration: the component goes first, and the
    // composite and interface it builds on go last. Keep what others point to further up.
    model::Composite composite;
    CPPInterface interface;
    std::unique_ptr<CPPImplementation> implementation;
    std::vector<std::unique_ptr<model::ServiceType>> serviceTypes;
    std::unique_ptr<model::Component> component;
};

std::unique_ptr<HandBuiltComponent> kindsComponent(const std::string& name,
                                                   const std::string& scope = "") {
    // The default empty scope makes a stateless component; "composite" makes one that keeps its
    // instance. Components made here share the class KindsImpl, so the tests can tell state per
    // class from state per component.
    return std::make_unique<HandBuiltComponent>(
        name, componentsRoot, "lib/TestComponents", "KindsImpl.h", "KindsImpl", scope,
        std::vector<std::string>{"KindsService"}, "Kinds.h");
}

// The return slot as "code:value".
std::string resultText(const Operation& operation) {
    // The code in front shows the type of the result as well as its value: an int of 42 reads
    // "4:42".
    std::ostringstream text;
    void* value = operation.getReturnValue();
    text << operation.getReturnType() << ":";
    // The slot is an untyped pointer, and the return type code alone says what it points to. Each
    // case must cast to exactly the type of its code, or the bytes would be misread.
    switch (operation.getReturnType()) {
    case Operation::PARAM_BOOL:
        // A bool prints as 1 or 0, so true reads "2:1".
        text << *static_cast<bool*>(value);
        break;
    case Operation::PARAM_CHAR:
        text << *static_cast<char*>(value);
        break;
    case Operation::PARAM_SHORT:
        text << *static_cast<short*>(value);
        break;
    case Operation::PARAM_USHORT:
        text << *static_cast<unsigned short*>(value);
        break;
    case Operation::PARAM_INT:
        text << *static_cast<int*>(value);
        break;
    case Operation::PARAM_UINT:
        text << *static_cast<unsigned int*>(value);
        break;
    case Operation::PARAM_LONG:
        text << *static_cast<long*>(value);
        break;
    case Operation::PARAM_ULONG:
        text << *static_cast<unsigned long*>(value);
        break;
    case Operation::PARAM_FLOAT:
        text << *static_cast<float*>(value);
        break;
    case Operation::PARAM_DOUBLE:
        text << *static_cast<double*>(value);
        break;
    case Operation::PARAM_LONGDOUBLE:
        text << *static_cast<long double*>(value);
        break;
    case Operation::PARAM_CSTRING:
        // The slot holds the pointer to the text, not the characters, hence the extra level of
        // indirection.
        text << *static_cast<const char**>(value);
        break;
    case Operation::PARAM_STRING:
        text << *static_cast<std::string*>(value);
        break;
    case Operation::PARAM_DATAOBJECT:
        // An object has no short text form, so the result tells just whether the pointer is set.
        text << (*static_cast<commonj::sdo::DataObjectPtr*>(value) ? "object" : "null");
        break;
    default:
        text << "?";
    }
    return text.str();
}

// The shared fixture under a suite name of its own.
class ComponentTest : public test::RuntimeTest {};

TEST_F(ComponentTest, EveryParameterCodeReachesTheDeclaredType) {
    auto kinds = kindsComponent("Kinds");
    const bool falseValue = false;
    const int zero = 0;
    const short shortValue = 6;
    const long longValue = 41;
    const unsigned long unsignedValue = 254;
    const double doubleValue = 5;
    const long double longDouble = 9;
    const char charValue = 'a';
    const char* cstring = "left";
    const std::string string = "right";
    const std::string trueText = "true";
    const std::string yesText = "yes";
    struct Case {
        const char* operation;
        std::function<void(Operation&)> parameters;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"negate", [&](Operation& op) { op.addParameter(&falseValue); }, "2:1"},
        {"negate", [&](Operation& op) { op.addParameter(&zero); }, "2:1"},
        {"negate", [&](Operation& op) { op.addParameter(&trueText); }, "2:0"},
        {"negate", [&](Operation& op) { op.addParameter(&yesText); }, ""},
        {"nextInt", [&](Operation& op) { op.addParameter(&longValue); }, "4:42"},
        {"nextInt", [&](Operation& op) { op.addParameter(&doubleValue); }, "4:6"},
        {"nextInt", [&](Operation& op) { op.addParameter(&cstring); }, ""},
        {"nextShort", [&](Operation& op) { op.addParameter(&shortValue); }, "3:7"},
        {"nextUnsignedChar", [&](Operation& op) { op.addParameter(&unsignedValue); }, "6:255"},
        {"nextUnsignedLong", [&](Operation& op) { op.addParameter(&longValue); }, "8:42"},
        {"half", [&](Operation& op) { op.addParameter(&doubleValue); }, "9:2.5"},
        {"third", [&](Operation& op) { op.addParameter(&longDouble); }, "11:3"},
        {"add",
         [&](Operation& op) {
             op.addParameter(&zero);
             op.addParameter(&longDouble);
         },
         "10:9"},
        {"nextChar", [&](Operation& op) { op.addParameter(&charValue); }, "13:b"},
        {"nextChar", [&](Operation& op) { op.addParameter(&string); }, ""},
        {"echoCString", [&](Operation& op) { op.addParameter(&string); }, "12:right"},
        // One character reaches a const char* parameter as a terminated string.
        {"echoCString", [&](Operation& op) { op.addParameter(&charValue); }, "12:a"},
        {"joinStrings",
         [&](Operation& op) {
             op.addParameter(&cstring);
             op.addParameter(&string);
         },
         "14:leftright"},
        {"joinStrings",
         [&](Operation& op) {
             op.addParameter(&string);
             op.addParameter(&charValue);
         },
         "14:righta"},
    };
    for (const Case& c : cases) {
        Operation operation(c.operation);
        c.parameters(operation);
        if (c.expected.empty()) {
            EXPECT_THROW(kinds->wrapper()->invoke(operation), osoa::sca::ServiceRuntimeException)
                << c.operation;
            continue;
        }
        kinds->wrapper()->invoke(operation);
        EXPECT_EQ(resultText(operation), c.expected) << c.operation;
    }
}

TEST_F(ComponentTest, DataObjectsTravelBothWays) {
    auto kinds = kindsComponent("Kinds");
    commonj::sdo::XSDHelperPtr xsd = commonj::sdo::HelperProvider::getXSDHelper();
    // The schema has to be defined before the factory is asked for a Wire, because the type comes
    // from this file.
    xsd->defineFile(ORVANE_CPP_TEST_INSTALL_ROOT "/xsd/sca.xsd");
    commonj::sdo::DataObjectPtr wire =
        xsd->getDataFactory()->create("http://www.osoa.org/xmlns/sca/1.0", "Wire");
    Operation operation("echoData");
    operation.addParameter(&wire);
    kinds->wrapper()->invoke(operation);
    // Stops the test on another type code, since the cast in the next check would then read the
    // slot as the wrong type.
    ASSERT_EQ(operation.getReturnType(), Operation::PARAM_DATAOBJECT);
    // The object passed in must come back as the same pointer, so neither direction may replace it
    // with a copy.
    EXPECT_EQ(*static_cast<commonj::sdo::DataObjectPtr*>(operation.getReturnValue()), wire);
}

TEST_F(ComponentTest, ResultIsConvertedIntoTheCallersPresetSlot) {
    auto kinds = kindsComponent("Kinds");
    const double a = 1.5;
    const double b = 2;
    // The type of slot selects the conversion under test. The result tells whether the Operation
    // still points at the caller's variable, that is, whether the value was written in place.
    auto add = [&](auto& slot) {
        Operation operation("add");
        operation.addParameter(&a);
        operation.addParameter(&b);
        operation.setReturnValue(&slot);
        kinds->wrapper()->invoke(operation);
        return operation.getReturnValue() == &slot;
    };
    long longSlot = 0;
    EXPECT_TRUE(add(longSlot));
    // 1.5 + 2 is 3.5; a long slot takes the whole part, 3.
    EXPECT_EQ(longSlot, 3);
    std::string stringSlot;
    EXPECT_TRUE(add(stringSlot));
    // The same result in a string slot becomes its decimal text.
    EXPECT_EQ(stringSlot, "3.5");
    const char* cstringSlot = nullptr;
    EXPECT_TRUE(add(cstringSlot));
    // The Operation inside add is gone by now, so the characters must live in storage that
    // outlasts it.
    EXPECT_STREQ(cstringSlot, "3.5");
    bool boolSlot = false;
    EXPECT_TRUE(add(boolSlot));
    // 3.5 is not zero, so it converts to true.
    EXPECT_TRUE(boolSlot);

    // A result the slot cannot hold is refused rather than wrapped around.
    const long big = 100000;
    Operation tooBig("nextLong");
    tooBig.addParameter(&big);
    short shortSlot = 0;
    tooBig.setReturnValue(&shortSlot);
    // nextLong gives 100001, which is beyond 32767, the top of a 16-bit short. Losing digits after
    // the point is accepted, as in the long slot above; leaving the range is not.
    EXPECT_THROW(kinds->wrapper()->invoke(tooBig), osoa::sca::ServiceRuntimeException);

    // Without a slot the result lives in storage that outlasts invoke; a text result no longer
    // points into the stateless instance that produced it.
    const char* text = "kept";
    Operation echo("echoCString");
    echo.addParameter(&text);
    kinds->wrapper()->invoke(echo);
    // Reads the text after invoke has returned and the instance of that call is gone.
    EXPECT_EQ(resultText(echo), "12:kept");
}

TEST_F(ComponentTest, FailuresNameTheOperationAndTheParameter) {
    auto kinds = kindsComponent("Kinds");
    const char* word = "abc";
    const std::string fraction = "5.5";
    const long outOfRange = 70000;
    struct Case {
        const char* operation;
        std::function<void(Operation&)> parameters;
        std::vector<std::string> fragments;
    };
    const std::vector<Case> cases = {
        {"subtract", [](Operation&) {}, {"Unknown operation subtract", "KindsService"}},
        {"add",
         [&](Operation& op) {
             op.addParameter(&word);
             op.addParameter(&word);
         },
         {"Operation add", "parameter 1 (a)", "PARAM_CSTRING", "double"}},
        {"add",
         [&](Operation& op) { op.addParameter(&outOfRange); },
         {"parameter 2 (b) is missing"}},
        {"nextShort",
         [&](Operation& op) { op.addParameter(&outOfRange); },
         {"Operation nextShort", "parameter 1 (value)", "PARAM_LONG", "short"}},
        {"nextShort",
         [&](Operation& op) { op.addParameter(&fraction); },
         {"Operation nextShort", "parameter 1 (value)", "PARAM_STRING", "short"}},
    };
    for (const Case& c : cases) {
        Operation operation(c.operation);
        c.parameters(operation);
        try {
            kinds->wrapper()->invoke(operation);
            ADD_FAILURE() << c.operation << " did not throw";
        } catch (const osoa::sca::ServiceRuntimeException& e) {
            for (const std::string& fragment : c.fragments) {
                EXPECT_NE(std::string(e.getMessageText()).find(fragment), std::string::npos)
                    << e.getMessageText() << " lacks " << fragment;
            }
        }
    }
}

// Calls next once through the wrapper. The preset slot turns the result into an int, and what the
// count shows is how long the instance behind the wrapper lives.
int callNext(ServiceWrapper* wrapper) {
    Operation operation("next");
    int result = 0;
    operation.setReturnValue(&result);
    wrapper->invoke(operation);
    return result;
}

TEST_F(ComponentTest, StatelessMakesAnInstancePerCallCompositeKeepsOnePerComponent) {
    auto stateless = kindsComponent("Stateless");
    auto composite = kindsComponent("Composite", "composite");
    auto otherComposite = kindsComponent("OtherComposite", "composite");
    // The second class lives in a namespace and its header in a subdirectory, so this also covers
    // names that are not plain.
    HandBuiltComponent tally("Tally", componentsRoot, "lib/TestComponents", "tally/TallyImpl.h",
                             "test::TallyImpl", "composite", {"TallyService"}, "tally/Tally.h");
    // Counterpart of callNext for the tally component.
    auto count = [&] {
        Operation operation("count");
        long result = 0;
        operation.setReturnValue(&result);
        tally.wrapper()->invoke(operation);
        return result;
    };

    // Each call makes a new instance, which starts counting at 1 again.
    EXPECT_EQ(callNext(stateless->wrapper()), 1);
    EXPECT_EQ(callNext(stateless->wrapper()), 1);
    // Two composite-scoped classes and two components of one class, interleaved: each
    // component keeps an instance of its own class.
    EXPECT_EQ(callNext(composite->wrapper()), 1);
    // Tally counts from 100 and Kinds from 1, so an instance handed to the wrong component would
    // show in the number. In order the calls give 1, 100, 2, 101, 1, 3.
    EXPECT_EQ(count(), 100);
    EXPECT_EQ(callNext(composite->wrapper()), 2);
    EXPECT_EQ(count(), 101);
    // The same class and scope as composite, which stands at 2 by now; a shared instance would
    // give 3 here.
    EXPECT_EQ(callNext(otherComposite->wrapper()), 1);
    EXPECT_EQ(callNext(composite->wrapper()), 3);
}

TEST_F(ComponentTest, CompositeInstanceIsSharedByTheComponentsServices) {
    HandBuiltComponent twoServices("Two", componentsRoot, "lib/TestComponents", "KindsImpl.h",
                                   "KindsImpl", "composite", {"KindsService"}, "Kinds.h");
    // The cast gives access to getComponent, which the test compares below.
    auto* wrapper = static_cast<CPPServiceWrapper*>(twoServices.wrapper());
    // A second wrapper on the same service, made by hand and so not owned by the binding. It is
    // released through CPPServiceWrapper::destroy, passed as the deleter, instead of a plain
    // delete.
    std::unique_ptr<CPPServiceWrapper, void (*)(CPPServiceWrapper*)> second(
        CPPServiceWrapper::getServiceWrapper(twoServices.service()), CPPServiceWrapper::destroy);
    EXPECT_EQ(callNext(wrapper), 1);
    // The count continues from the other wrapper's call, so the instance belongs to the component
    // and not to the wrapper.
    EXPECT_EQ(callNext(second.get()), 2);
    EXPECT_EQ(second->getComponent(), wrapper->getComponent());
    EXPECT_NE(second->getLibrary(), nullptr);
}

// With tracing on, invoke pushes and pops through the traced setCurrentComponent and
// unsetCurrentComponent; with it off, through the thread's stack directly. Both must leave the
// stack as it was, also when the implementation throws.
TEST_F(ComponentTest, ImplementationSeesItsComponentAndExceptionsLeaveTheStackAsItWas) {
    auto kinds = kindsComponent("Kinds");
    SCARuntime* runtime = SCARuntime::getInstance();
    // Has no implementation; it just lies on the stack below the calls, to be found there again
    // afterwards.
    model::Component outer(&kinds->composite, "Outer", nullptr);
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        // Pushed before the log is captured, so this push is not among the lines compared below.
        runtime->setCurrentComponent(&outer);
        test::CapturedLog log(level);

        Operation current("currentComponent");
        kinds->wrapper()->invoke(current);
        // The implementation sees its own component, not the outer one that was current before the
        // call.
        EXPECT_EQ(resultText(current), "14:Kinds");

        const char* message = "it failed";
        Operation fail("fail");
        fail.addParameter(&message);
        try {
            kinds->wrapper()->invoke(fail);
            ADD_FAILURE() << "fail did not throw";
        } catch (const osoa::sca::ServiceRuntimeException& e) {
            // Message and class name arrive unchanged: the wrapper must not wrap the exception in
            // another one.
            EXPECT_STREQ(e.getMessageText(), "it failed");
            EXPECT_STREQ(e.getEClassName(), "ServiceRuntimeException");
        }
        // Checked after one call that returned and one that threw. A missing pop would leave Kinds
        // on top, and one pop too many would leave nothing.
        EXPECT_EQ(runtime->getCurrentComponent(), &outer);
        runtime->unsetCurrentComponent();
        EXPECT_EQ(runtime->getCurrentComponent(), nullptr);

        std::vector<std::string> pushesAndPops;
        for (const std::string& line : log.messagesAt(1)) {
            // rfind with position 0 tests for a prefix without searching the rest of the line.
            // Lines that do not start with "Entering: " are dropped, so each traced call counts
            // once.
            if (line.find("CurrentComponent") != std::string::npos &&
                line.rfind("Entering: ", 0) == 0) {
                pushesAndPops.push_back(line);
            }
        }
        // The first three lines belong to the call that returns, the next two to the one that
        // throws before asking for its context. The last three come from the test's own checks and
        // its pop above.
        const std::vector<std::string> traced = {
            "Entering: SCARuntime::setCurrentComponent",
            "Entering: SCARuntime::getCurrentComponent", // the implementation's context
            "Entering: SCARuntime::unsetCurrentComponent",
            "Entering: SCARuntime::setCurrentComponent",
            "Entering: SCARuntime::unsetCurrentComponent",
            "Entering: SCARuntime::getCurrentComponent",
            "Entering: SCARuntime::unsetCurrentComponent",
            "Entering: SCARuntime::getCurrentComponent",
        };
        // With level 0 the same calls leave no lines, while the checks on the stack above hold for
        // both levels.
        EXPECT_EQ(pushesAndPops, level == 0 ? std::vector<std::string>() : traced);
    }
}

TEST_F(ComponentTest, ServiceProxyCallsThroughTheWrapper) {
    auto kinds = kindsComponent("Kinds");
    CPPServiceProxy proxy(kinds->service());
    ASSERT_EQ(proxy.getProxies().size(), 1u);
    auto* typed = static_cast<Kinds*>(proxy.getProxy());
    EXPECT_EQ(typed->add(1.25, 2), 3.25);
    EXPECT_EQ(typed->nextUnsignedChar(41), 42);
    EXPECT_EQ(typed->nextChar('x'), 'y');
    EXPECT_FALSE(typed->negate(true));
    EXPECT_STREQ(typed->echoCString("text"), "text");
    EXPECT_EQ(typed->upperCString(nullptr), nullptr);
    EXPECT_EQ(typed->joinStrings("a", "b"), "ab");
    EXPECT_EQ(typed->third(3.0L), 1.0L);
    EXPECT_EQ(typed->currentComponent(), "Kinds");
    EXPECT_THROW(typed->fail("no"), osoa::sca::ServiceRuntimeException);
    EXPECT_EQ(kinds->service()->getBinding()->getType(), cppImplementationBindingKey());
}

TEST_F(ComponentTest, TextResultsLastUntilTheSameOperationIsCalledAgainThroughTheSameProxy) {
    auto kinds = kindsComponent("Kinds");
    CPPServiceProxy proxy(kinds->service());
    CPPServiceProxy other(kinds->service());
    auto* first = static_cast<Kinds*>(proxy.getProxy());
    auto* second = static_cast<Kinds*>(other.getProxy());
    // As in printf("%s %s %s", ...): every result is still read after all calls were made.
    const char* echoed = first->echoCString("one");
    const char* upper = first->upperCString("two");
    const char* elsewhere = second->echoCString("three");
    EXPECT_STREQ(echoed, "one");
    EXPECT_STREQ(upper, "TWO");
    EXPECT_STREQ(elsewhere, "three");
    EXPECT_STREQ(first->echoCString("four"), "four");
    EXPECT_STREQ(upper, "TWO");
    EXPECT_STREQ(elsewhere, "three");
}

TEST_F(ComponentTest, CallsFromSeveralThreadsAtOnce) {
    // The runtime is created on one thread, before the calls.
    SCARuntime::getInstance();
    auto stateless = kindsComponent("Stateless");
    auto composite = kindsComponent("Composite", "composite");
    // One proxy for each component, made here and shared by the threads; it has to live until they
    // are joined.
    CPPServiceProxy statelessProxy(stateless->service());
    CPPServiceProxy compositeProxy(composite->service());
    constexpr int threads = 8;
    constexpr int calls = 500;
    // Sized in advance, so that each thread writes to an element of its own and the outer vector
    // never moves. That is why the threads need no lock; failures is laid out the same way.
    std::vector<std::vector<int>> compositeResults(threads);
    std::vector<int> failures(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference.
        workers.emplace_back([&, t] {
            auto* statelessKinds = static_cast<Kinds*>(statelessProxy.getProxy());
            auto* compositeKinds = static_cast<Kinds*>(compositeProxy.getProxy());
            for (int i = 0; i < calls; ++i) {
                // add(t, i) would differ if arguments of two threads got mixed, next would pass 1
                // if they shared a stateless instance, and the name would be wrong if they shared
                // the stack of current components.
                if (statelessKinds->add(t, i) != t + i || statelessKinds->next() != 1 ||
                    statelessKinds->currentComponent() != "Stateless") {
                    ++failures[t];
                }
                // The threads do share this instance, so the test asks for a result that depends
                // on the argument alone: a count from next could not be predicted here.
                compositeResults[t].push_back(compositeKinds->nextInt(i));
            }
        });
    }
    for (std::thread& worker : workers) {
        // The results may be read only after the join, and a std::thread destroyed while still
        // joinable would end the program.
        worker.join();
    }
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
        for (int i = 0; i < calls; ++i) {
            // Results stand in call order, so entry i must be i + 1; a value from another thread's
            // call would break the sequence.
            EXPECT_EQ(compositeResults[t][i], i + 1);
        }
    }
}

TEST_F(ComponentTest, FactoryMissingDiffersFromFactoryReturningNull) {
    const std::string root = ORVANE_CPP_TEST_HANDWRITTEN;
    // The messages name the library by the composite's root followed by the library's name.
    const std::string path = root + "/HandWritten";
    // The wrapper factory is called while the component is being made, so both errors come out of
    // this constructor. The factory's name is put together from the class, the service and a fixed
    // ending.
    auto build = [&](const std::string& service) {
        HandBuiltComponent component("Hand", root, "HandWritten", "Hand.h", "Hand", "", {service},
                                     "Hand.h");
    };
    test::CapturedLog log(1);
    try {
        build("nullService");
        ADD_FAILURE() << "no exception";
    } catch (const osoa::sca::ServiceNotFoundException& e) {
        // Here the factory exists in the library but gives no wrapper; in the next case the symbol
        // itself is absent. The two texts keep these causes apart.
        EXPECT_EQ(std::string(e.getMessageText()),
                  "Factory method Hand_nullService_Wrapper_Factory in library " + path +
                      " returned null");
    }
    try {
        build("missingService");
        ADD_FAILURE() << "no exception";
    } catch (const osoa::sca::ServiceNotFoundException& e) {
        EXPECT_EQ(std::string(e.getMessageText()),
                  "Unable to locate Hand_missingService_Wrapper_Factory in library " + path);
    }
    // The same text must also be in the log, at level 1 and led by the method that found the
    // problem.
    EXPECT_TRUE(log.contains("1:CPPServiceWrapper::getServiceWrapper: Factory method "
                             "Hand_nullService_Wrapper_Factory in library " +
                             path + " returned null"));
    EXPECT_TRUE(log.contains("1:CPPServiceWrapper::getServiceWrapper: Unable to locate "
                             "Hand_missingService_Wrapper_Factory in library " +
                             path));
}

TEST_F(ComponentTest, ProxyFactoriesAndTheOptionalDestructor) {
    const std::string root = ORVANE_CPP_TEST_HANDWRITTEN;
    // No service types, so the component loads nothing; the services are made by hand.
    HandBuiltComponent hand("Hand", root, "HandWritten", "Hand.h", "Hand", "", {}, "Hand.h");
    // These types are not added to the implementation, and each service is built directly on its
    // type, so no wrapper factory is looked up and the proxy factories can be tested alone.
    model::ServiceType nullType(hand.implementation.get(), "nullService", nullptr, nullptr);
    model::ServiceType bareType(hand.implementation.get(), "bareService", nullptr, nullptr);
    model::ServiceType countedType(hand.implementation.get(), "countedService", nullptr, nullptr);
    model::ServiceType missingType(hand.implementation.get(), "missingService", nullptr, nullptr);
    model::Service nullService(hand.component.get(), &nullType);
    model::Service bareService(hand.component.get(), &bareType);
    model::Service countedService(hand.component.get(), &countedType);
    model::Service missingService(hand.component.get(), &missingType);

    const std::string path = root + "/HandWritten";
    // The two failures seen for wrappers above, now for the proxy factory.
    const std::pair<model::Service*, std::string> failures[] = {
        {&nullService,
         "Factory method Hand_nullService_Proxy_Factory in library " + path + " returned null"},
        {&missingService, "Unable to locate Hand_missingService_Proxy_Factory in library " + path},
    };
    test::CapturedLog log(1);
    for (const auto& failure : failures) {
        try {
            // The proxy is created in the constructor, so a failing factory leaves no
            // CPPServiceProxy behind.
            CPPServiceProxy proxy(failure.first);
            ADD_FAILURE() << "no exception for " << failure.second;
        } catch (const osoa::sca::ServiceNotFoundException& e) {
            EXPECT_EQ(e.getMessageText(), failure.second);
        }
        EXPECT_TRUE(log.contains("1:CPPServiceProxy::createProxy: " + failure.second))
            << failure.second;
    }
    {
        // Leaving the block destroys the proxy object, which must also work for this service.
        CPPServiceProxy bare(&bareService);
        EXPECT_NE(bare.getProxy(), nullptr);
    }
    Library library(root + "/HandWritten");
    // The counter is inside the library, so it is read through a function the library exports;
    // getSymbol gives a bare address that has to be cast to the function's type. The expected 1
    // also needs this handle and the proxy to share one loaded copy.
    auto liveProxies = reinterpret_cast<int (*)()>(library.getSymbol("Hand_liveProxies"));
    // Calling through a null pointer would crash the test program, so the test ends here if the
    // symbol is absent.
    ASSERT_NE(liveProxies, nullptr);
    {
        CPPServiceProxy counted(&countedService);
        EXPECT_EQ(liveProxies(), 1);
    }
    // The block above has destroyed the CPPServiceProxy, and the count back at 0 shows that the
    // proxy made by the factory went with it.
    EXPECT_EQ(liveProxies(), 0);
}

TEST_F(ComponentTest, MissingLibraryAndMissingImplementation) {
    try {
        // The service in the list is what forces the library to be loaded; the same call with an
        // empty list passes further below.
        HandBuiltComponent missing("Missing", componentsRoot, "lib/NoSuchLibrary", "KindsImpl.h",
                                   "KindsImpl", "", {"KindsService"}, "Kinds.h");
        ADD_FAILURE() << "no exception";
    } catch (const SystemConfigurationException& e) {
        EXPECT_NE(std::string(e.getMessageText()).find("Unable to load library: "),
                  std::string::npos)
            << e.getMessageText();
    }

    // Without services nothing is loaded, so the missing library goes unnoticed.
    HandBuiltComponent nothingToLoad("Empty", componentsRoot, "lib/NoSuchLibrary", "KindsImpl.h",
                                     "KindsImpl", "", {}, "Kinds.h");
    EXPECT_TRUE(nothingToLoad.component->getServices().empty());

    model::Composite composite("hand", componentsRoot);
    CPPInterface interface("Kinds.h", "Kinds", true);
    model::ComponentType plainType(&composite, "Plain");
    model::ServiceType serviceType(&plainType, "KindsService", &interface, nullptr);
    model::Component untyped(&composite, "Untyped", nullptr);
    // Built directly, because a component without an implementation has no type to take services
    // from.
    model::Service service(&untyped, &serviceType);
    try {
        // Called by hand, as no binding does it for this service. The component has no type, so
        // the call must stop with a message before it looks for a library or a factory.
        CPPServiceWrapper::getServiceWrapper(&service);
        ADD_FAILURE() << "no exception";
    } catch (const osoa::sca::ServiceNotFoundException& e) {
        EXPECT_STREQ(e.getMessageText(), "Component Untyped has no implementation defined");
    }
}

} // namespace
} // namespace cpp
} // namespace sca
} // namespace orvane
