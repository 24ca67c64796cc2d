// RubyExtensionTest: Ruby component types, calls between Ruby and C++ in both directions,
// failures of scripts and components, and calls from several threads.
#include "RubyTestSupport.h"

#include "Relay.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/model/ReferenceType.h"
#include "orvane/sca/model/ServiceType.h"
#include "orvane/sca/ruby/RubyImplementation.h"
#include "orvane/sca/ruby/RubyServiceRuntimeException.h"
#include "osoa/sca/sca.h"

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace sca {
namespace ruby {
namespace test {
namespace {

using Op = Operation;

// Calls operation(a, b) with doubles and returns the double result.
double callAdd(ServiceWrapper* wrapper, const char* operation, double a, double b) {
    Op call(operation);
    call.addParameter(&a);
    call.addParameter(&b);
    double result = 0;
    call.setReturnValue(&result);
    wrapper->invoke(call);
    return result;
}

// Calls a one-text-argument operation and returns its text result.
std::string callText(ServiceWrapper* wrapper, const char* operation, const std::string& argument) {
    Op call(operation);
    call.addParameter(&argument);
    std::string result;
    call.setReturnValue(&result);
    wrapper->invoke(call);
    return result;
}

// The message of the RubyServiceRuntimeException a call throws, or "" when it throws none.
template <class Call>
std::string failureOf(Call call) {
    try {
        call();
    } catch (const RubyServiceRuntimeException& e) {
        EXPECT_STREQ("RubyServiceRuntimeException", e.getEClassName());
        EXPECT_EQ(OrvaneRuntimeException::Error, e.getSeverity());
        return e.getMessageText();
    }
    return "";
}

class RubyComponentTest : public RubyRuntimeTest {};

TEST_F(RubyComponentTest, ComponentTypeComesFromTheClassWriters) {
    model::Component* writers = application()->findComponent("Writers");
    ASSERT_NE(nullptr, writers);
    model::ComponentType* type = writers->getType();
    EXPECT_EQ("scripts/writers", type->getName());
    ASSERT_EQ(1u, type->getServiceTypes().size());
    EXPECT_EQ("", type->getServiceTypes().begin()->first);
    std::vector<std::string> references;
    for (const auto& entry : type->getReferenceTypes()) {
        references.push_back(entry.first);
        EXPECT_EQ(model::ReferenceType::ONE_ONE, entry.second->getMultiplicity());
    }
    // x= counts; ==, []= and Object's != do not.
    EXPECT_EQ((std::vector<std::string>{"adder", "total", "x"}), references);
    const commonj::sdo::Type& properties =
        type->getPropertyDataFactory()->getType(model::ComponentType::propertiesTypeUri,
                                                model::ComponentType::propertiesTypeName);
    std::vector<std::string> propertyNames;
    for (const commonj::sdo::Property& property : properties.getProperties()) {
        propertyNames.push_back(property.getName());
        EXPECT_STREQ("String", property.getType().getName());
        EXPECT_FALSE(property.isMany());
    }
    std::sort(propertyNames.begin(), propertyNames.end());
    EXPECT_EQ((std::vector<std::string>{"adder", "total", "x"}), propertyNames);
}

TEST(RubyImplementationNames, ComponentTypeNameAndWrittenAttribute) {
    const std::pair<const char*, const char*> typeNames[] = {
        {"calc.rb", "calc"}, {"scripts/calc.rb", "scripts/calc"}, {"calc", "calc"},
        {"dir.v2/calc", "dir.v2/calc"}, {"a.b.rb", "a.b"}, {"", ""}};
    for (const auto& row : typeNames) {
        EXPECT_EQ(row.second, RubyImplementation::componentTypeName(row.first)) << row.first;
    }
    const std::pair<const char*, const char*> writers[] = {
        {"total=", "total"}, {"_x=", "_x"}, {"a1=", "a1"}, {"==", ""}, {"=", ""}, {"x", ""},
        {"!=", ""}, {"[]=", ""}, {"<=", ""}, {"total", ""}, {"x=", "x"}, {"==x", ""}};
    for (const auto& row : writers) {
        EXPECT_EQ(row.second, RubyImplementation::writtenAttribute(row.first)) << row.first;
    }
}

TEST_F(RubyComponentTest, RootWithBackslashesAndEmptyScript) {
    std::string root = std::string(ORVANE_RUBY_TEST_APP) + "/ruby.components";
    std::replace(root.begin(), root.end(), '/', '\\');
    // Service types belong to the model, which is never deleted.
    ModelAllocations allocations;
    model::Composite composite("windows", root);
    RubyImplementation fromScript(&composite, "", "Kinds", "kinds.rb");
    EXPECT_EQ(1u, fromScript.getServiceTypes().size());
    // The class is defined by now, so no script is needed.
    RubyImplementation withoutScript(&composite, "m", "Kinds", "");
    EXPECT_EQ(fromScript.getRubyClass(), withoutScript.getRubyClass());
    EXPECT_EQ("m", withoutScript.getModule());
    EXPECT_THROW(RubyImplementation(&composite, "", "NotDefinedAnywhere", ""),
                 SystemConfigurationException);
}

TEST_F(RubyComponentTest, PropertiesAndUnwiredReferences) {
    // "true" arrives as true, "True" as a String; the unwired reference is left unset.
    EXPECT_EQ("true,\"True\",false", callText(wrapperOf("Props"), "show", ""));
}

TEST_F(RubyComponentTest, RubyCallsCppThroughItsReference) {
    EXPECT_DOUBLE_EQ(3.75, callAdd(wrapperOf("Caller"), "add_in_cpp", 1.5, 2.25));
    EXPECT_EQ("Ada", callText(wrapperOf("Caller"), "person_name_in_cpp", "Ada"));
}

TEST_F(RubyComponentTest, CppCallsRubyThroughItsReference) {
    application();
    osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
    auto* relay = static_cast<Relay*>(context.locateService("CppRelay/RelayService"));
    ASSERT_NE(nullptr, relay);
    EXPECT_DOUBLE_EQ(7.5, relay->relay(5, 2.5));
}

TEST_F(RubyComponentTest, RubyCallsCppThatCallsRuby) {
    EXPECT_DOUBLE_EQ(10, callAdd(wrapperOf("Caller"), "relay", 4, 6));
}

TEST_F(RubyComponentTest, ComponentFailuresAreClearAndLeaveTheRuntimeUsable) {
    ServiceWrapper* kinds = wrapperOf("Kinds");
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { callText(kinds, "fail_with", "boom"); },
         "Ruby exception in Kinds#fail_with: ArgumentError: boom ("},
        {[&] { callText(kinds, "no_such_method", "x"); },
         "Ruby exception in Kinds#no_such_method: NoMethodError: undefined method `no_such_method'"},
        {[&] { callText(kinds, "add", "1"); },
         "Ruby exception in Kinds#add: ArgumentError: wrong number of arguments (given 1, expected 2)"},
        {[&] { callText(kinds, "system", "echo unsafe"); },
         "Ruby class Kinds does not offer the operation system"},
        {[&] { callText(kinds, "instance_eval", "1"); },
         "Ruby class Kinds does not offer the operation instance_eval"},
        {[&] { callText(kinds, "hidden", ""); }, "Ruby class Kinds does not offer the operation hidden"},
        {[&] { callText(kinds, "result", "nil"); }, "Ruby type not supported: 17"},
    };
    for (const auto& row : cases) {
        const std::string message = failureOf(row.first);
        EXPECT_EQ(0u, message.find(row.second)) << message;
    }
    EXPECT_DOUBLE_EQ(3, callAdd(kinds, "add", 1, 2));
}

TEST_F(RubyComponentTest, RubyCallerSeesFailuresAsRubyExceptions) {
    ServiceWrapper* caller = wrapperOf("Caller");
    auto failure = [&](const std::string& operation, auto... arguments) {
        Op call("failure_of");
        std::string name = operation;
        call.addParameter(&name);
        (call.addParameter(arguments), ...);
        std::string result;
        call.setReturnValue(&result);
        caller->invoke(call);
        return result;
    };
    std::string boom = "boom";
    const char* nilKind = "nil";
    EXPECT_EQ(0u, failure("fail_with", &boom)
                      .find("RuntimeError:Exception while invoking a service: "
                            "RubyServiceRuntimeException: Ruby exception in Kinds#fail_with: "
                            "ArgumentError: boom"));
    EXPECT_EQ("RuntimeError:Exception while invoking a service: RubyServiceRuntimeException: "
              "Ruby type not supported: 17",
              failure("result", &nilKind));
    // An operation name with a NUL would reach another operation ("add").
    std::string one = "1";
    EXPECT_EQ("ArgumentError:Operation name holds a NUL character",
              failure(std::string("add\0junk", 8), &one, &one));
}

// Values a Ruby caller sends through a proxy arrive as they were, or the call is refused.
TEST_F(RubyComponentTest, RubyCallerValuesCrossUnchangedOrAreRefused) {
    const std::pair<const char*, const char*> rows[] = {
        {"wide", "Integer:4611686018427387905"},
        {"exact", "Float:1.1805916207174113e+21"},
        {"inexact", "TypeError:Ruby number out of range: 1180591620717411303425"},
        {"nul", "TypeError:Ruby string holds a NUL character, which a C string cannot carry"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.second, callText(wrapperOf("Caller"), "echo_through_proxy", row.first))
            << row.first;
    }
}

// Recursion through references ends at a fixed depth with a message that says so, quickly,
// and leaves Ruby usable; calls within that depth are served.
TEST_F(RubyComponentTest, EndlessRecursionThroughReferencesEndsClearly) {
    ServiceWrapper* caller = wrapperOf("Caller");
    Op countdown("countdown");
    long levels = 60;
    countdown.addParameter(&levels);
    long reached = -1;
    countdown.setReturnValue(&reached);
    caller->invoke(countdown);
    EXPECT_EQ(0, reached);

    const auto started = std::chrono::steady_clock::now();
    Op forever("forever");
    long ignored = 0;
    forever.setReturnValue(&ignored);
    const std::string message = failureOf([&] { caller->invoke(forever); });
    EXPECT_NE(std::string::npos,
              message.find("Ruby component Caller called through references more than 64 "
                           "levels deep"))
        << message.substr(0, 500);
    EXPECT_LT(message.size(), 64u * 1024u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_DOUBLE_EQ(3, callAdd(wrapperOf("Kinds"), "add", 1, 2));
}

TEST_F(RubyComponentTest, CallsFromSeveralThreadsAtOnce) {
    ServiceWrapper* kinds = wrapperOf("Kinds");
    ServiceWrapper* caller = wrapperOf("Caller");
    std::vector<std::future<bool>> workers;
    for (int t = 0; t < 4; ++t) {
        workers.push_back(std::async(std::launch::async, [=] {
            bool right = true;
            for (int i = 0; i < 50; ++i) {
                right = right && callAdd(kinds, "add", t, i) == t + i;
                right = right && callAdd(caller, "relay", i, t) == t + i;
            }
            return right;
        }));
    }
    for (auto& worker : workers) {
        EXPECT_TRUE(worker.get());
    }
}

TEST_F(RubyComponentTest, SlowComponentDoesNotBlockReentrantCallsForever) {
    ServiceWrapper* kinds = wrapperOf("Kinds");
    ServiceWrapper* caller = wrapperOf("Caller");
    auto slow = std::async(std::launch::async, [=] { return callAdd(kinds, "sleep_for", 0.3, 0); });
    // Ruby -> C++ -> Ruby from another thread while the slow call holds the interpreter.
    auto chained = std::async(std::launch::async, [=] { return callAdd(caller, "relay", 2, 3); });
    ASSERT_EQ(std::future_status::ready, chained.wait_for(std::chrono::seconds(30)));
    ASSERT_EQ(std::future_status::ready, slow.wait_for(std::chrono::seconds(30)));
    EXPECT_DOUBLE_EQ(0.3, slow.get());
    EXPECT_DOUBLE_EQ(5, chained.get());
}

struct BadApplication {
    const char* directory;
    const char* message;
};

class RubyBadApplicationTest : public RubyRuntimeTest,
                               public ::testing::WithParamInterface<BadApplication> {};

TEST_P(RubyBadApplicationTest, LoadFailsWithAClearMessage) {
    const BadApplication& bad = GetParam();
    const std::string root = std::string(ORVANE_RUBY_TEST_DATA) + "/bad/" + bad.directory;
    useApplication(root);
    try {
        application();
        ADD_FAILURE() << "the application loaded";
    } catch (const SystemConfigurationException& e) {
        std::string expected = bad.message;
        for (std::string::size_type at = expected.find("ROOT"); at != std::string::npos;
             at = expected.find("ROOT")) {
            expected.replace(at, 4, root + "/bad.components");
        }
        EXPECT_EQ(0u, std::string(e.getMessageText()).find(expected)) << e.getMessageText();
    }
    // The interpreter and a good application still work.
    useApplication(ORVANE_RUBY_TEST_APP);
    EXPECT_DOUBLE_EQ(5, callAdd(wrapperOf("Kinds"), "add", 2, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RubyBadApplicationTest,
    ::testing::Values(
        BadApplication{"missing", "Unable to load Ruby script ROOT/nowhere.rb: LoadError: cannot load such file -- ROOT/nowhere.rb"},
        BadApplication{"syntax", "Unable to load Ruby script ROOT/syntax.rb: SyntaxError: ROOT/syntax.rb:"},
        BadApplication{"raises", "Unable to load Ruby script ROOT/raises.rb: IOError: cannot start here (ROOT/raises.rb:2:in `<top (required)>')"},
        BadApplication{"noclass", "Ruby class not found: Missing: ArgumentError: undefined class/module Missing"},
        BadApplication{"locates", "Unable to load Ruby script ROOT/locates.rb: RuntimeError: SCA.locateService(Adder) cannot be called while component scripts are loaded (at the top level of a component's script): call it from a method"}),
    [](const ::testing::TestParamInfo<BadApplication>& row) { return row.param.directory; });

} // namespace
} // namespace test
} // namespace ruby
} // namespace sca
} // namespace orvane
