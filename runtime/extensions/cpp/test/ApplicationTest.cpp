// ApplicationTest: applications loaded from disk through the staged tree: the client API, the
// Calculator sample's client and the generator's refusals.
#include "CppTestSupport.h"

#include "Caller.h"
#include "Kinds.h"

#include "orvane/sca/core/SystemConfigurationException.h"
#include "orvane/sca/cpp/ComponentContextImpl.h"
#include "orvane/sca/cpp/CompositeContextImpl.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceType.h"
#include "osoa/sca/sca.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace orvane {
namespace sca {
namespace cpp {
namespace {

// The outcome of one child process: its exit code, or -1 when it could not be started or did not
// exit normally, and the text it wrote.
struct CommandResult {
    int status;
    std::string output;
};

// Runs a shell command line and collects its standard output and error.
CommandResult run(const std::string& command) {
    // The preset -1 is what a failed popen returns; the tests expect 0 or 1, so it cannot pass for
    // a result.
    CommandResult result{-1, ""};
    // popen gives the reader standard output alone, so the shell is told to send standard error
    // into the same pipe.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 256> buffer{};
    // One fgets call takes at most 255 characters and a terminator; a longer line arrives in
    // pieces that the append joins again.
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code. A child ended by a signal has no exit code
    // and is reported as -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Adds nothing to the shared fixture; the class gives these tests their suite name.
class ApplicationTest : public test::RuntimeTest {};

TEST_F(ApplicationTest, CalculatorClientPrintsEachResult) {
    // The client leaves the model behind by design, which leak checking would report.
    const std::string environment = std::string("ASAN_OPTIONS=detect_leaks=0 ORVANE_SCACPP=") +
                                    ORVANE_CPP_TEST_INSTALL_ROOT +
                                    " ORVANE_SCACPP_ROOT=" + ORVANE_CPP_TEST_CALCULATOR_ROOT +
                                    " ORVANE_SCACPP_COMPONENT=Calculator ";
    // Arguments for the client and the exact output expected, line end included. 7 / 2 is 3.5,
    // which the rounding component turns into 4.
    const std::pair<const char*, const char*> cases[] = {
        {"add 7 2", "add(7, 2) = 9\n"},
        {"sub 7 2", "sub(7, 2) = 5\n"},
        {"mul 7 2", "mul(7, 2) = 14\n"},
        // The divide component rounds (its property round is true in the composite).
        {"div 7 2", "div(7, 2) = 4\n"},
    };
    for (const auto& c : cases) {
        // The settings stand before the command, so they hold for that child process and leave the
        // environment of the test itself alone.
        const CommandResult result =
            run(environment + ORVANE_CPP_TEST_CALCULATOR_CLIENT + " " + c.first);
        EXPECT_EQ(result.status, 0) << result.output;
        // Standard error is part of the output, so an exact match also shows that the client wrote
        // no diagnostics.
        EXPECT_EQ(result.output, c.second);
    }
    // A failure inside a component has to come out at the client as an exit status of 1, with both
    // the exception's name and its message in the output.
    const CommandResult byZero = run(environment + ORVANE_CPP_TEST_CALCULATOR_CLIENT + " div 1 0");
    EXPECT_EQ(byZero.status, 1);
    EXPECT_NE(byZero.output.find("ServiceRuntimeException"), std::string::npos) << byZero.output;
    EXPECT_NE(byZero.output.find("Division by zero"), std::string::npos) << byZero.output;

    // Same installation and application as above, but the default component named in the
    // environment does not exist, so the client fails before it can add.
    const CommandResult unconfigured = run(
        std::string("ASAN_OPTIONS=detect_leaks=0 ORVANE_SCACPP=") + ORVANE_CPP_TEST_INSTALL_ROOT +
        " ORVANE_SCACPP_ROOT=" + ORVANE_CPP_TEST_CALCULATOR_ROOT +
        " ORVANE_SCACPP_COMPONENT=Nothing " + ORVANE_CPP_TEST_CALCULATOR_CLIENT + " add 1 2");
    EXPECT_EQ(unconfigured.status, 1);
    EXPECT_NE(unconfigured.output.find("Component 'Nothing' not found"), std::string::npos)
        << unconfigured.output;
}

TEST_F(ApplicationTest, InstalledSampleLibraryFindsTheRuntimeInItsTree) {
    char scratch[] = "/tmp/orvane-install-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(scratch));
    const std::string prefix = scratch;
    const CommandResult installed = run(std::string(ORVANE_CPP_TEST_CMAKE) + " --install " +
                                        ORVANE_CPP_TEST_BUILD_DIR + " --prefix " + prefix);
    ASSERT_EQ(installed.status, 0) << installed.output;

    const std::string library = prefix + "/samples/Calculator/sample.calculator/lib/Calculator.so";
    const CommandResult linked = run("ldd " + library);
    EXPECT_EQ(linked.status, 0) << linked.output;
    EXPECT_EQ(linked.output.find("not found"), std::string::npos) << linked.output;
    EXPECT_NE(linked.output.find("liborvane_sca_cpp.so => " + prefix), std::string::npos)
        << linked.output;

    const CommandResult client =
        run("ASAN_OPTIONS=detect_leaks=0 ORVANE_SCACPP=" + prefix + " ORVANE_SCACPP_ROOT=" +
            prefix + "/samples/Calculator ORVANE_SCACPP_COMPONENT=Calculator " + prefix +
            "/bin/calculator_client mul 6 7");
    EXPECT_EQ(client.output, "mul(6, 7) = 42\n");
    std::filesystem::remove_all(prefix);
}

TEST_F(ApplicationTest, ComponentReachesItsReferencesAndProperties) {
    loadApplication();
    osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
    auto* caller = static_cast<Caller*>(context.locateService("Caller/CallerService"));
    EXPECT_EQ(caller->callNext(), 1);
    EXPECT_EQ(caller->callNext(), 1);
    EXPECT_EQ(caller->label(), "caller label");
    EXPECT_EQ(caller->tryService("kinds"), "ok");
    EXPECT_EQ(caller->tryService("optional"), "Reference optional not wired");
    EXPECT_EQ(caller->tryService("many"),
              "getService() called for reference with multiplicity >1 :many");
    EXPECT_EQ(caller->tryService("nothing"), "Reference not defined: nothing");
    EXPECT_EQ(caller->countServices("many"), 2);
    EXPECT_EQ(caller->countServices("optional"), -1);
    EXPECT_EQ(caller->countServices("nothing"), -1);
}

TEST_F(ApplicationTest, ContextCopiedDuringAnInvocationOutlivesIt) {
    loadApplication();
    SCARuntime* runtime = SCARuntime::getInstance();
    auto* application = static_cast<model::Composite*>(runtime->getDefaultComponent()->getType());
    model::Component* caller = application->findComponent("Caller");
    ASSERT_NE(caller, nullptr);

    // Makes Caller the current component by hand, so that getCurrent works here without a service
    // call in progress.
    runtime->setCurrentComponent(caller);
    // Starts as an empty handle, so the assignment below has no earlier impl to replace.
    osoa::sca::ComponentContext copy(nullptr);
    {
        osoa::sca::ComponentContext context = osoa::sca::ComponentContext::getCurrent();
        // The assignment gives copy an object of its own on Caller. The source handle dies at the
        // end of this block and takes its own impl with it.
        copy = context;
    }
    // From here on there is no current component; the checks below work because copy kept the
    // component itself and does not look it up again.
    runtime->unsetCurrentComponent();
    EXPECT_STREQ(copy.getProperties()->getCString("label"), "caller label");
    EXPECT_EQ(static_cast<Kinds*>(copy.getService("kinds"))->next(), 1);
    EXPECT_TRUE(copy.getDataFactory());

    // A handle copied from an implementation object itself reaches that object's component.
    ComponentContextImpl implementation(caller);
    // The implementation object has a null impl, so copyImpl falls back to the object itself and
    // takes the component from there.
    osoa::sca::ComponentContext fromImplementation(
        static_cast<const osoa::sca::ComponentContext&>(implementation));
    EXPECT_STREQ(fromImplementation.getProperties()->getCString("label"), "caller label");
}

TEST_F(ApplicationTest, ExceptionReachesTheClientAndTheCurrentComponentIsRestored) {
    loadApplication();
    osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
    // The service name can be left out because the component has one service.
    auto* caller = static_cast<Caller*>(context.locateService("Caller"));
    // The component reports the current component before and after a failing call it makes; both
    // must be Caller, so the nested call has to restore it while the exception passes.
    EXPECT_EQ(caller->currentAroundFailure(), "Caller|Caller");

    auto* kinds = static_cast<Kinds*>(context.locateService("StatelessKinds/KindsService"));
    try {
        kinds->fail("from the component");
        // Reached only if fail returns. It records a failure and lets the test go on to the check
        // after the catch.
        ADD_FAILURE() << "no exception";
    } catch (const osoa::sca::ServiceRuntimeException& e) {
        EXPECT_STREQ(e.getMessageText(), "from the component");
    }
    // No invocation is running any more, so the null shows that calls ended by an exception also
    // took their component off again.
    EXPECT_EQ(SCARuntime::getInstance()->getCurrentComponent(), nullptr);
}

TEST_F(ApplicationTest, ScopesThroughTheLoader) {
    loadApplication();
    osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
    auto* stateless = static_cast<Kinds*>(context.locateService("StatelessKinds/KindsService"));
    auto* composite = static_cast<Kinds*>(context.locateService("CompositeKinds/KindsService"));
    auto* other = static_cast<Kinds*>(context.locateService("OtherCompositeKinds/KindsService"));
    // A stateless component starts afresh on each call, so its count never gets past 1.
    EXPECT_EQ(stateless->next(), 1);
    EXPECT_EQ(stateless->next(), 1);
    // Two components of composite scope are called in turn. The first goes from 1 to 2 although
    // the other was called in between, so each counts for itself.
    EXPECT_EQ(composite->next(), 1);
    EXPECT_EQ(other->next(), 1);
    EXPECT_EQ(composite->next(), 2);
    // Another proxy reaches the same composite-scoped instance.
    auto* again = static_cast<Kinds*>(context.locateService("CompositeKinds/KindsService"));
    // locateService builds a new proxy each time, so the pointers differ, yet the count goes on
    // from 2 to 3.
    EXPECT_NE(again, composite);
    EXPECT_EQ(again->next(), 3);
}

TEST_F(ApplicationTest, ContextFailures) {
    try {
        // Runs before the application is loaded, with no component being served, so getCurrent
        // throws before it creates a context.
        osoa::sca::ComponentContext::getCurrent();
        ADD_FAILURE() << "no exception";
    } catch (const osoa::sca::ComponentContextException& e) {
        EXPECT_STREQ(e.getMessageText(), "No current component");
        EXPECT_EQ(e.getSeverity(), osoa::sca::ComponentContextException::Error);
    }

    loadApplication();
    osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
    // The lookup below goes through the copy, which has its own implementation object; context
    // stays usable and is asked for its data factory afterwards.
    osoa::sca::CompositeContext copy = context;
    try {
        copy.locateService("Nobody/NoService");
        ADD_FAILURE() << "no exception";
    } catch (const osoa::sca::ServiceNotFoundException& e) {
        EXPECT_STREQ(e.getMessageText(), "Service not found: Nobody/NoService");
        EXPECT_STREQ(e.getEClassName(), "ServiceNotFoundException");
    }
    EXPECT_TRUE(context.getDataFactory());

    // Any copy, even one of an implementation object, is a context of the default component.
    CompositeContextImpl implementation(SCARuntime::getInstance()->getDefaultComponent());
    // The copy constructor does not look at its argument; this handle gets a new implementation
    // object on the default component.
    osoa::sca::CompositeContext fromImplementation(
        static_cast<const osoa::sca::CompositeContext&>(implementation));
    EXPECT_TRUE(fromImplementation.getDataFactory());
}

TEST_F(ApplicationTest, LocatingServicesOfOtherKinds) {
    // A composite whose component is not a C++ component (its service has another binding, or
    // none), used as the implementation of a default component.
    model::Composite inner("inner", "");
    model::ComponentType otherType(&inner, "Other");
    model::ServiceType serviceType(&otherType, "S", nullptr, nullptr);
    // The type gets its service before the component below is made from it, since the component
    // creates its services from the type as it stands then.
    otherType.addServiceType(&serviceType);
    model::Component other(&inner, "Other", &otherType);
    inner.addComponent(&other);
    // The composite serves as the type of outer, which is what lets the context search it for
    // "Other/S".
    model::Component outer(nullptr, "Outer", &inner);
    CompositeContextImpl context(&outer);
    try {
        // The component and its service are both found; the refusal comes from the service not
        // having a C++ implementation.
        context.locateService("Other/S");
        ADD_FAILURE() << "no exception";
    } catch (const osoa::sca::ServiceNotFoundException& e) {
        EXPECT_NE(std::string(e.getMessageText()).find("is not implemented in C++"),
                  std::string::npos)
            << e.getMessageText();
    }
    // The component created these services on the heap and the test deletes them; the types,
    // components and composite live on the stack.
    for (const auto& entry : other.getServices()) {
        delete entry.second;
    }

    // This component's type is a plain component type, not a composite, so there is nothing to
    // look the name up in.
    model::Component plain(&inner, "Plain", &otherType);
    CompositeContextImpl notComposite(&plain);
    EXPECT_THROW(notComposite.locateService("Other/S"), osoa::sca::ServiceNotFoundException);
    for (const auto& entry : plain.getServices()) {
        delete entry.second;
    }
}

TEST_F(ApplicationTest, MissingComponentLibraryFailsTheLoad) {
    // The 1 lets setenv replace a value that is already set. Both variables must be in place
    // before getCurrent, which loads the application on first use.
    setenv("ORVANE_SCACPP_ROOT", ORVANE_CPP_TEST_DATA "/missinglib", 1);
    setenv("ORVANE_SCACPP_COMPONENT", "Missing", 1);
    test::ModelAllocations allocations;
    try {
        // The load happens inside this call, so the configuration exception comes out here rather
        // than at a later lookup.
        osoa::sca::CompositeContext::getCurrent();
        ADD_FAILURE() << "no exception";
    } catch (const SystemConfigurationException& e) {
        const std::string message = e.getMessageText();
        // Position 0 means the message starts with this text. The library's name is checked apart
        // from it, as the path around it depends on the installation.
        EXPECT_EQ(message.find("Unable to load library: "), 0u) << message;
        EXPECT_NE(message.find("NoSuchLibrary"), std::string::npos) << message;
    }
}

TEST_F(ApplicationTest, EachGeneratorFailureIsCleanLinesNamingFileAndLine) {
    const std::string data = ORVANE_CPP_TEST_DATA;
    const std::string generator = std::string(" ") + ORVANE_CPP_TEST_GENERATOR + " -o /dev/null/none ";
    struct Case {
        std::string directory;
        std::string expected; // the whole output
        const char* interpreterOptions = "";
    } cases[] = {
        {data + "/generator/bad_header",
         "orvane-cppgen: " + data + "/generator/bad_header/Bad.h:4: error: initializer on function "
         "does not look like a pure-specifier\n"
         "orvane-cppgen: " + data + "/generator/bad_header/Bad.h:4: error: expected ';' at end of "
         "declaration list\n"},
        {data + "/generator/overload",
         "orvane-cppgen: " + data + "/generator/overload/Over.h:6: error: method Over::f is "
         "overloaded; an interface method name must be unique\n"},
        {data + "/generator/hidden",
         "orvane-cppgen: " + data + "/generator/hidden/Hidden.h:8: error: method Hidden::g is "
         "pure virtual and not public; an interface method must be public\n"},
        {data + "/generator/template",
         "orvane-cppgen: " + data + "/generator/template/Basic.h:3: error: class Basic is a class "
         "template; templates cannot be interfaces or implementations\n"},
        {data + "/unsupported",
         "orvane-cppgen: " + data + "/unsupported/Wide.h:9: error: method Wide::widen: unsupported "
         "result type 'long long'\n"},
        {data + "/generator/missing_header",
         "orvane-cppgen: " + data + "/generator/missing_header/Missing.h: error: header not found\n"},
        {data + "/generator/nowhere",
         "orvane-cppgen: " + data + "/generator/nowhere: error: not a directory\n"},
        // Without the site packages the interpreter finds no libclang.
        {data + "/generator/overload",
         "orvane-cppgen: error: libclang is missing (the Python module clang.cindex and its "
         "library); Debian's package python3-clang-14 brings it\n",
         " -S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        const CommandResult result = run(std::string(ORVANE_CPP_TEST_PYTHON) +
                                         c.interpreterOptions + generator + c.directory);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, c.expected);
    }
}

TEST_F(ApplicationTest, GeneratorWarnsOfAMissingComponentTypeAndStillWrites) {
    // mkdtemp replaces the X characters in place, so the name has to be a writable array and is
    // copied to a string only afterwards.
    char scratch[] = "/tmp/orvane-cppgen-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(scratch));
    const std::string output = scratch;
    const std::string composites = ORVANE_CPP_TEST_DATA "/notype";
    const CommandResult result =
        run(std::string(ORVANE_CPP_TEST_PYTHON) + " " + ORVANE_CPP_TEST_GENERATOR + " -o " +
            output + " " + composites);
    // The missing componentType is a warning, not an error: the exit status stays 0 and the
    // wrapper source is still written.
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("orvane-cppgen: warning: " + composites +
                                 "/notype.composite: component Greeter: " + composites +
                                 "/GreeterImpl.componentType not found: the component has no "
                                 "services, references or properties"),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(std::filesystem::exists(output + "/GreeterImpl_sca.cpp"));
    // EXPECT failures do not end the test, so the scratch directory is removed even when a check
    // above has failed.
    std::filesystem::remove_all(output);
}

} // namespace
} // namespace cpp
} // namespace sca
} // namespace orvane
