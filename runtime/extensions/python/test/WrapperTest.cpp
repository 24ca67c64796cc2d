// WrapperTest: Python components built by hand: the model classes, the conversion tables in both
// directions, scopes, failures of every kind and calls from several threads.
#include "PythonTestSupport.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/model/ScaNamespace.h"
#include "orvane/sca/python/PythonComponentContextException.h"
#include "orvane/sca/python/PythonComponentInvocationException.h"
#include "orvane/sca/python/PythonReferenceBinding.h"
#include "orvane/sca/python/PythonServiceBinding.h"
#include "orvane/sca/python/PythonServiceNotFoundException.h"
#include "orvane/sca/python/PythonServiceProxy.h"
#include "orvane/sca/python/PythonTypeKeys.h"

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <thread>

namespace orvane {
namespace sca {
namespace python {
namespace {

using test::failureOf;
using test::HandBuiltComponent;

class WrapperTest : public test::PythonTest {};

// Calls the operation with a string result and returns it.
std::string callForText(ServiceWrapper* wrapper, Operation& operation) {
    std::string result = "unset";
    operation.setReturnValue(&result);
    wrapper->invoke(operation);
    return result;
}

TEST_F(WrapperTest, ModelClassesReportTheirKeysScopesAndNames) {
    const std::string sca = model::scaNamespace;
    EXPECT_EQ(pythonImplementationKey(), sca + "#PythonImplementation");
    EXPECT_EQ(PythonInterface::typeQName, sca + "#PythonInterface");
    EXPECT_EQ(pythonImplementationBindingKey(), sca + "#PythonImplementationBinding");
    EXPECT_EQ(pythonExtensionName(), "python");

    model::Composite composite("c", "/nowhere");
    const std::pair<const char*, PythonImplementation::Scope> scopes[] = {
        {"composite", PythonImplementation::COMPOSITE_SCOPE},
        {"", PythonImplementation::STATELESS_SCOPE},
        {"Composite", PythonImplementation::STATELESS_SCOPE},
        {"stateless", PythonImplementation::STATELESS_SCOPE}};
    for (const auto& scope : scopes) {
        EXPECT_EQ(PythonImplementation(&composite, "calc", "scripts", "", scope.first).getScope(),
                  scope.second)
            << scope.first;
    }
    EXPECT_EQ(PythonImplementation(&composite, "calc", "scripts", "C", "").getName(),
              "scripts/calc");
    EXPECT_EQ(PythonImplementation(&composite, "calc", "", "C", "").getName(), "/calc");

    PythonInterface interface(true, false);
    EXPECT_TRUE(interface.isRemotable());
    EXPECT_FALSE(interface.isConversational());
    EXPECT_EQ(interface.getInterfaceType(), PythonInterface::typeQName);
}

TEST_F(WrapperTest, BindingsReportTheirTypeAndReferencesKeepTheLastWire) {
    HandBuiltComponent target("kinds", "", "");
    HandBuiltComponent other("kinds", "", "");
    model::ServiceBinding* targetBinding = target.component->findService("")->getBinding();
    EXPECT_EQ(targetBinding->getType(), pythonImplementationBindingKey());

    model::ReferenceType referenceType(&target.implementation, "next", &target.interface, nullptr,
                                       model::ReferenceType::ONE_ONE);
    model::Reference reference(target.component.get(), &referenceType);
    PythonReferenceBinding binding(&reference);
    reference.setBinding(&binding);
    EXPECT_EQ(binding.getType(), pythonImplementationBindingKey());
    EXPECT_EQ(binding.getServiceProxy(), nullptr);
    binding.configure(other.component->findService("")->getBinding());
    binding.configure(targetBinding);
    auto* proxy = dynamic_cast<PythonServiceProxy*>(binding.getServiceProxy());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->getTarget(), target.wrapper());
    EXPECT_EQ(binding.getServiceProxy(), proxy); // reused until the next wire
    reference.setBinding(nullptr);
}

TEST_F(WrapperTest, ParametersArriveAsPythonValues) {
    HandBuiltComponent kinds("kinds", "", "");
    const bool yes = true;
    const short negativeShort = -5;
    const unsigned short topShort = 65535;
    const int negativeInt = -7;
    const unsigned int bigUnsigned = 4000000000u;
    const long bigLong = 1L << 40;
    const unsigned long topLong = std::numeric_limits<unsigned long>::max();
    const float half = 0.5f;
    const double quarter = 2.25;
    const long double third = 1.5L;
    const char* cstring = "abc";
    const std::string text = "x y";

    struct Row {
        std::function<void(Operation&)> add;
        const char* expected;
    };
    const Row rows[] = {
        {[&](Operation& o) { o.addParameter(&yes); }, "bool:True"},
        {[&](Operation& o) { o.addParameter(&negativeShort); }, "int:-5"},
        {[&](Operation& o) { o.addParameter(&topShort); }, "int:65535"},
        {[&](Operation& o) { o.addParameter(&negativeInt); }, "int:-7"},
        {[&](Operation& o) { o.addParameter(&bigUnsigned); }, "int:4000000000"},
        {[&](Operation& o) { o.addParameter(&bigLong); }, "int:1099511627776"},
        {[&](Operation& o) { o.addParameter(&topLong); }, "int:18446744073709551615"},
        {[&](Operation& o) { o.addParameter(&half); }, "float:0.5"},
        {[&](Operation& o) { o.addParameter(&quarter); }, "float:2.25"},
        {[&](Operation& o) { o.addParameter(&third); }, "float:1.5"},
        {[&](Operation& o) { o.addParameter(&cstring); }, "str:'abc'"},
        {[&](Operation& o) { o.addParameter(&text); }, "str:'x y'"},
    };
    for (const Row& row : rows) {
        Operation operation("describe");
        row.add(operation);
        EXPECT_EQ(callForText(kinds.wrapper(), operation), row.expected);
    }

    // More arguments than the call keeps in place.
    const long numbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Operation many("describe");
    std::string expected;
    for (const long& number : numbers) {
        many.addParameter(&number);
        expected += (expected.empty() ? "int:" : " int:") + std::to_string(number);
    }
    EXPECT_EQ(callForText(kinds.wrapper(), many), expected);

    const char letter = 'x';
    const commonj::sdo::DataObjectPtr nothing;
    // Refused, naming the parameter, its type, the operation and the component.
    const std::pair<std::function<void(Operation&)>, const char*> unsupported[] = {
        {[&](Operation& o) { o.addParameter(&letter); }, "char"},
        {[&](Operation& o) { o.addParameter(&nothing); }, "data object"},
        {[&](Operation& o) { o.addParameter(static_cast<const void*>(&letter)); }, "pointer"}};
    for (const auto& row : unsupported) {
        Operation operation("describe");
        row.first(operation);
        std::string className;
        EXPECT_EQ(failureOf([&] { callForText(kinds.wrapper(), operation); }, &className),
                  std::string("Operation parameter type not supported: parameter 1 (") +
                      row.second + ") of operation describe, component Hand");
        EXPECT_EQ(className, "ComponentInvocationException");
    }

    // Text that is not UTF-8 has no str form.
    const std::string notUtf8 = "\xff";
    Operation operation("describe");
    operation.addParameter(&notUtf8);
    EXPECT_EQ(failureOf([&] {
                  callForText(kinds.wrapper(), operation);
              }).rfind("Error converting parameter into Python type: UnicodeDecodeError", 0),
              0u);
}

// The result of kinds.result(code) written into a preset slot of type T, as text.
template <class T>
std::string presetResult(ServiceWrapper* wrapper, const char* code, T initial = T()) {
    Operation operation("result");
    const char* argument = code;
    operation.addParameter(&argument);
    T slot = initial;
    operation.setReturnValue(&slot);
    try {
        wrapper->invoke(operation);
    } catch (const OrvaneRuntimeException& e) {
        return std::string("error: ") + e.getMessageText();
    }
    std::ostringstream text;
    if constexpr (std::is_same<T, const char*>::value) {
        text << (slot != nullptr ? slot : "(null)");
    } else if constexpr (std::is_same<T, bool>::value) {
        text << (slot ? "true" : "false");
    } else if constexpr (std::is_same<T, std::string>::value) {
        text << slot;
    } else {
        text << +slot;
    }
    return text.str();
}

TEST_F(WrapperTest, ResultsAreWrittenThroughThePresetSlot) {
    HandBuiltComponent kinds("kinds", "", "");
    ServiceWrapper* w = kinds.wrapper();
    const std::string outOfRange = "error: Cannot convert the Python result ";
    struct Row {
        std::string actual;
        std::string expected;
    };
    const Row rows[] = {
        {presetResult<const char*>(w, "True"), "true"},
        {presetResult<const char*>(w, "one"), "1"},
        {presetResult<const char*>(w, "float"), "2.700000"},
        {presetResult<const char*>(w, "huge"), "18446744073709551616"},
        {presetResult<const char*>(w, "text"), "hello"},
        {presetResult<std::string>(w, "False"), "false"},
        {presetResult<std::string>(w, "minus"), "-7"},
        {presetResult<std::string>(w, "float"), "2.700000"},
        {presetResult<std::string>(w, "nul text"), std::string("a\0b", 3)},
        {presetResult<bool>(w, "false text"), "false"},
        {presetResult<bool>(w, "False text"), "true"},
        {presetResult<bool>(w, "empty text"), "false"},
        {presetResult<bool>(w, "zero text"), "false"},
        {presetResult<bool>(w, "text"), "true"},
        {presetResult<bool>(w, "one"), "true"},
        {presetResult<bool>(w, "zero"), "false"},
        {presetResult<bool>(w, "float zero"), "false"},
        {presetResult<bool>(w, "huge"), "true"},
        {presetResult<int>(w, "float"), "2"},
        {presetResult<int>(w, "negative float"), "-2"},
        {presetResult<int>(w, "True"), "1"},
        {presetResult<int>(w, "number text"), "42"},
        {presetResult<int>(w, "text"), "0"},
        {presetResult<short>(w, "minus"), "-7"},
        {presetResult<long>(w, "big"), "1099511627776"},
        {presetResult<unsigned long>(w, "big"), "1099511627776"},
        {presetResult<double>(w, "one"), "1"},
        {presetResult<double>(w, "True"), "1"},
        {presetResult<double>(w, "real text"), "2.5"},
        {presetResult<float>(w, "float"), "2.7"},
        {presetResult<long double>(w, "float"), "2.7"},
        // None leaves the slot as the caller prepared it; a kind without a conversion is
        // refused rather than leaving the prepared value to pass for the result.
        {presetResult<int>(w, "None", 99), "99"},
        {presetResult<int>(w, "list", 99),
         outOfRange + "[1, 2] into the operation's int return value: a Python list has no "
                      "conversion to it"},
        {presetResult<std::string>(w, "list"),
         outOfRange + "[1, 2] into the operation's string return value: a Python list has no "
                      "conversion to it"},
        // Values the slot cannot hold are refused rather than cut down.
        {presetResult<int>(w, "big").substr(0, outOfRange.size()), outOfRange},
        {presetResult<unsigned short>(w, "minus"),
         outOfRange + "-7 into the operation's unsigned short return value: out of range"},
        {presetResult<unsigned long>(w, "huge").substr(0, outOfRange.size()), outOfRange},
        {presetResult<int>(w, "infinity").substr(0, outOfRange.size()), outOfRange},
        {presetResult<const char*>(w, "nul text"),
         outOfRange + "'a\\x00b' into the operation's C string return value: it holds a NUL "
                      "character"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.actual, row.expected);
    }
}

// A C string result lives until the same thread's next call through the same wrapper: calls
// through other wrappers or on other threads leave it alone.
TEST_F(WrapperTest, CStringResultsLastUntilTheThreadCallsTheSameWrapperAgain) {
    HandBuiltComponent first("kinds", "", "composite");
    HandBuiltComponent second("kinds", "", "");
    const auto describe = [](ServiceWrapper* wrapper, long value) {
        Operation operation("describe");
        operation.addParameter(&value);
        const char* text = nullptr;
        operation.setReturnValue(&text);
        wrapper->invoke(operation);
        return text;
    };
    const char* fromFirst = describe(first.wrapper(), 1);
    const char* fromSecond = describe(second.wrapper(), 2);
    std::thread([&] { describe(first.wrapper(), 3); }).join();
    EXPECT_STREQ(fromFirst, "int:1");
    EXPECT_STREQ(fromSecond, "int:2");
    EXPECT_STREQ(describe(second.wrapper(), 4), "int:4");
    EXPECT_STREQ(fromFirst, "int:1");
    EXPECT_STREQ(describe(first.wrapper(), 5), "int:5");
}

TEST_F(WrapperTest, ResultWithoutAPresetSlotGetsStorageOfItsOwn) {
    HandBuiltComponent kinds("kinds", "", "");
    struct Row {
        const char* code;
        Operation::ParameterType type;
        std::string value;
    };
    const Row rows[] = {{"True", Operation::PARAM_BOOL, "true"},
                        {"big", Operation::PARAM_LONG, "1099511627776"},
                        {"float", Operation::PARAM_DOUBLE, "2.7"},
                        {"text", Operation::PARAM_CSTRING, "hello"},
                        {"None", Operation::PARAM_POINTER, ""}};
    for (const Row& row : rows) {
        Operation operation("result");
        const char* code = row.code;
        operation.addParameter(&code);
        kinds.wrapper()->invoke(operation);
        ASSERT_EQ(operation.getReturnType(), row.type) << row.code;
        const void* value = operation.getReturnValue();
        std::ostringstream text;
        switch (row.type) {
        case Operation::PARAM_BOOL:
            text << (*static_cast<const bool*>(value) ? "true" : "false");
            break;
        case Operation::PARAM_LONG:
            text << *static_cast<const long*>(value);
            break;
        case Operation::PARAM_DOUBLE:
            text << *static_cast<const double*>(value);
            break;
        case Operation::PARAM_CSTRING:
            text << *static_cast<const char* const*>(value);
            break;
        default:
            EXPECT_EQ(value, nullptr);
        }
        EXPECT_EQ(text.str(), row.value) << row.code;
    }
}

TEST_F(WrapperTest, ClassMethodsServeAndModuleFunctionsStandIn) {
    for (const char* scope : {"composite", "stateless"}) {
        HandBuiltComponent greeter("methods", "Greeter", scope);
        const char* bob = "bob";
        const bool composite = std::strcmp(scope, "composite") == 0;
        for (int call = 1; call <= 2; ++call) {
            Operation greet("greet");
            greet.addParameter(&bob);
            EXPECT_EQ(callForText(greeter.wrapper(), greet),
                      "hello bob (" + std::to_string(composite ? call : 1) + ")")
                << scope;
        }
        // The instance has no shout; the module's function serves.
        Operation shout("shout");
        shout.addParameter(&bob);
        EXPECT_EQ(callForText(greeter.wrapper(), shout), "BOB");
    }
}

TEST_F(WrapperTest, StatelessModulesStartAfreshAndCompositeOnesKeepTheirState) {
    HandBuiltComponent stateless("counter", "", "");
    HandBuiltComponent composite("counter", "", "composite");
    HandBuiltComponent instances("counter", "Counter", "composite", {"first", "second"});
    for (int call = 1; call <= 3; ++call) {
        Operation fresh("next");
        EXPECT_EQ(callForText(stateless.wrapper(), fresh), "1 1 1");
        Operation kept("next");
        const std::string n = std::to_string(call);
        EXPECT_EQ(callForText(composite.wrapper(), kept), n + " " + n + " " + n);
    }
    // One instance per service.
    const std::pair<const char*, long> calls[] = {{"first", 1}, {"first", 2}, {"second", 1}};
    for (const auto& call : calls) {
        Operation next("next");
        long count = 0;
        next.setReturnValue(&count);
        instances.wrapper(call.first)->invoke(next);
        EXPECT_EQ(count, call.second) << call.first;
    }
}

TEST_F(WrapperTest, ModulesThatCannotBeLoadedFailTheComponent) {
    struct Row {
        const char* module;
        std::string message;
    };
    const Row rows[] = {
        {"no_such_module",
         "Failed to load module named no_such_module: ModuleNotFoundError: No module named "
         "'no_such_module'"},
        {"bad_syntax", "Failed to load module named bad_syntax: SyntaxError: "},
        {"bad_raises",
         "Failed to load module named bad_raises: KeyError: 'raised while importing'"},
        {"", "Failed to load module named "},
    };
    for (const Row& row : rows) {
        std::string className;
        const std::string message =
            failureOf([&] { HandBuiltComponent broken(row.module, "", ""); }, &className);
        EXPECT_EQ(message.substr(0, row.message.size()), row.message);
        EXPECT_EQ(className, "PythonComponentContextException");
    }
    // The interpreter goes on serving.
    HandBuiltComponent kinds("kinds", "", "");
    Operation operation("describe");
    EXPECT_EQ(callForText(kinds.wrapper(), operation), "");
}

TEST_F(WrapperTest, ComponentWithoutAPythonImplementationIsRefused) {
    model::Composite composite("c", "/nowhere");
    model::ComponentType type(&composite, "plain");
    PythonInterface interface(true, false);
    model::ServiceType serviceType(&type, "S", &interface, nullptr);
    type.addServiceType(&serviceType);
    model::Component component(&composite, "Plain", &type);
    std::unique_ptr<model::Service> service(component.findService("S"));
    std::string className;
    EXPECT_EQ(failureOf([&] { PythonServiceBinding binding(service.get()); }, &className),
              "Component Plain has no implementation defined");
    EXPECT_EQ(className, "PythonServiceNotFoundException");
}

TEST_F(WrapperTest, InvocationFailuresNameTheirCause) {
    test::CapturedLog log(1);
    struct Row {
        const char* module;
        const char* className;
        const char* operation;
        std::string message;
    };
    const Row rows[] = {
        {"methods", "Nope", "greet",
         "Cannot find class named Nope in Python module: AttributeError: module 'methods' has no "
         "attribute 'Nope'"},
        {"methods", "not_a_class", "greet",
         "Could not create new instance of class named not_a_class in Python module: 3 is not a "
         "class"},
        {"methods", "Failing", "greet",
         "Could not create new instance of class named Failing in Python module: RuntimeError: no "
         "instance today"},
        {"methods", "Greeter", "wave",
         "Python module or class instance has not been created: neither the instance nor the "
         "module methods has an attribute named wave"},
        {"methods", "", "wave",
         "Python module or class instance has not been created: the module methods has no "
         "attribute named wave"},
        {"methods", "Greeter", "__setattr__",
         "Python component Hand does not offer the operation __setattr__: the names of Python's "
         "own protocols are not operations"},
        {"kinds", "", "__class__",
         "Python component Hand does not offer the operation __class__: the names of Python's "
         "own protocols are not operations"},
        {"kinds", "", "not_callable",
         "Cannot find the operation named not_callable in the Python "
         "module"},
        {"kinds", "", "fail",
         "Error whilst calling Python module: component Hand, operation fail: ValueError: boom"},
    };
    for (const Row& row : rows) {
        for (const char* scope : {"composite", "stateless"}) {
            HandBuiltComponent component(row.module, row.className, scope);
            Operation operation(row.operation);
            const char* boom = "boom";
            operation.addParameter(&boom);
            std::string className;
            EXPECT_EQ(failureOf([&] { callForText(component.wrapper(), operation); }, &className),
                      row.message);
            EXPECT_EQ(className, "ComponentInvocationException");
            // The failed call left nothing behind: the component still serves.
            Operation shout("describe");
            if (std::strcmp(row.module, "kinds") == 0) {
                EXPECT_EQ(callForText(component.wrapper(), shout), "");
            }
        }
    }
    // The Python traceback is in the log.
    bool traceback = false;
    for (const std::string& line : log.messagesAt(1)) {
        traceback = traceback || (line.rfind("Traceback (most recent call last):", 0) == 0 &&
                                  line.find("ValueError: boom") != std::string::npos);
    }
    EXPECT_TRUE(traceback);
}

TEST_F(WrapperTest, ManyThreadsCallOneComponent) {
    HandBuiltComponent stateless("kinds", "", "");
    HandBuiltComponent composite("methods", "Greeter", "composite");
    // The runtime exists before the threads start; its creation on first use is not what this
    // test is about.
    SCARuntime::getInstance();
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                const long value = t * 1000 + i;
                Operation describe("describe");
                describe.addParameter(&value);
                const char* text = nullptr;
                describe.setReturnValue(&text);
                stateless.wrapper()->invoke(describe);
                if (text == nullptr || std::string(text) != "int:" + std::to_string(value)) {
                    ++failures[t];
                }
                Operation shout("shout");
                const std::string word = "w" + std::to_string(value);
                shout.addParameter(&word);
                std::string loud;
                shout.setReturnValue(&loud);
                composite.wrapper()->invoke(shout);
                if (loud != "W" + std::to_string(value)) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}

} // namespace
} // namespace python
} // namespace sca
} // namespace orvane
