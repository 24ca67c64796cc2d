// ApplicationTest: applications loaded through the staged tree: C++ and Python components calling
// each other, properties, and Python client scripts run by the interpreter.
#include "PythonTestSupport.h"

#include "Caller.h"

#include "orvane/sca/core/Operation.h"
#include "osoa/sca/sca.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace orvane {
namespace sca {
namespace python {
namespace {

using test::failureOf;

struct CommandResult {
    int status;
    std::string output;
};

// Runs a shell command line and collects its standard output and error.
CommandResult run(const std::string& command) {
    CommandResult result{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The interpreter with the staged module directory (or another) on its path and the test
// application configured; in a sanitizer build the sanitizer runtimes come first.
std::string pythonCommand(const std::string& modulePath = ORVANE_PYTHON_TEST_MODULE_DIR) {
    return std::string(ORVANE_PYTHON_TEST_PRELOAD) + " PYTHONPATH=" + modulePath +
           " ORVANE_SCACPP=" + ORVANE_PYTHON_TEST_INSTALL_ROOT +
           " ORVANE_SCACPP_ROOT=" + ORVANE_PYTHON_TEST_APP + " ORVANE_SCACPP_COMPONENT=Test " +
           ORVANE_PYTHON_TEST_INTERPRETER;
}

class ApplicationTest : public test::PythonTest {
protected:
    ServiceWrapper* wrapperOf(const std::string& service) {
        test::ModelAllocations allocations;
        auto* application = static_cast<model::Composite*>(
            SCARuntime::getInstance()->getDefaultComponent()->getType());
        return application->findComponentService(service)->getBinding()->getServiceWrapper();
    }

    // The text result of a one-argument operation of a Python service.
    std::string callForText(const std::string& service, const char* operationName,
                            const char* argument) {
        Operation operation(operationName);
        operation.addParameter(&argument);
        std::string result;
        operation.setReturnValue(&result);
        wrapperOf(service)->invoke(operation);
        return result;
    }
};

// Each component runs the module of its own directory, even where another component's module
// or one of Python's own has the same name, and Python's own stays as it was.
TEST_F(ApplicationTest, ModulesOfTheSameNameRunFromTheirComponentsDirectories) {
    const auto call = [&](const std::string& service, const char* operationName) {
        Operation operation(operationName);
        std::string result;
        operation.setReturnValue(&result);
        wrapperOf(service)->invoke(operation);
        return result;
    };
    EXPECT_EQ(call("PyAdder/AdderService", "whose"), "scripts");
    EXPECT_EQ(call("OtherAdder/AdderService", "whose"), "others");
    EXPECT_EQ(call("Calendar/CalendarService", "whose"), "others");
    EXPECT_EQ(call("Calendar/CalendarService", "python_calendar_intact"), "true");
}

TEST_F(ApplicationTest, CppComponentCallsPythonThroughItsReference) {
    {
        test::ModelAllocations allocations;
        SCARuntime::getInstance()->getDefaultComponent();
    }
    osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
    auto* caller = static_cast<Caller*>(context.locateService("CppCaller/CallerService"));
    EXPECT_EQ(caller->addThroughPython(1.5, 2.25), 3.75);
    EXPECT_EQ(caller->shoutThroughPython("abc"), "ABC");
    std::string className;
    EXPECT_EQ(failureOf([&] { caller->failThroughPython("boom"); }, &className),
              "Error whilst calling Python module: component PyAdder, operation fail: ValueError: "
              "boom");
    EXPECT_EQ(className, "ComponentInvocationException");
    // The Python component still serves.
    EXPECT_EQ(caller->addThroughPython(1, 1), 2);
}

TEST_F(ApplicationTest, PythonComponentCallsCppAndPythonThroughItsReferences) {
    ServiceWrapper* caller = wrapperOf("PyCaller/CallerService");
    const double two = 2;
    const long three = 3;
    Operation viaCpp("add_with_cpp");
    viaCpp.addParameter(&two);
    viaCpp.addParameter(&three);
    double sum = 0;
    viaCpp.setReturnValue(&sum);
    caller->invoke(viaCpp);
    EXPECT_EQ(sum, 5.0);

    Operation viaPython("add_with_python");
    viaPython.addParameter(&three);
    viaPython.addParameter(&three);
    long total = 0;
    viaPython.setReturnValue(&total);
    caller->invoke(viaPython);
    EXPECT_EQ(total, 6);

    EXPECT_EQ(callForText("PyCaller/CallerService", "shout_with_cpp", "hi"), "hi!");
    struct Row {
        const char* call;
        const char* expected;
    };
    const Row rows[] = {
        {"fail_with_cpp",
         "sca_invoke Exception thrown whilst invoking the service: ServiceRuntimeException: bad"},
        {"call_unwired", "sca_invoke Reference unwired is not wired"},
        {"call_missing_reference", "sca_invoke Could not find the reference named nowhere"},
    };
    for (const Row& row : rows) {
        Operation errorOf("error_of");
        const char* call = row.call;
        const char* bad = "bad";
        errorOf.addParameter(&call);
        if (std::string(row.call) == "fail_with_cpp") {
            errorOf.addParameter(&bad);
        }
        std::string message;
        errorOf.setReturnValue(&message);
        caller->invoke(errorOf);
        EXPECT_EQ(message, row.expected);
    }
}

TEST_F(ApplicationTest, RecursionThroughReferencesEndsWithAClearError) {
    ServiceWrapper* caller = wrapperOf("PyCaller/CallerService");
    const long ten = 10;
    Operation countdown("countdown");
    countdown.addParameter(&ten);
    long result = -1;
    countdown.setReturnValue(&result);
    caller->invoke(countdown);
    EXPECT_EQ(result, 0);

    Operation recurse("recurse");
    std::string className;
    const std::string message = failureOf([&] { caller->invoke(recurse); }, &className);
    EXPECT_EQ(className, "ComponentInvocationException");
    EXPECT_NE(message.find("Python component PyCaller called through references more than 64 "
                           "levels deep"),
              std::string::npos)
        << message.substr(0, 300);
    // Runtime and interpreter go on.
    caller->invoke(countdown);
    EXPECT_EQ(result, 0);
}

TEST_F(ApplicationTest, PropertiesArriveAsModuleNames) {
    struct Row {
        const char* name;
        std::string expected;
    };
    const Row rows[] = {
        {"text", "str:'some text'"}, {"whole", "int:-42"},  {"big", "int:1099511627776"},
        {"flag", "bool:True"},       {"real", "float:2.5"}, {"single", "float:0.25"},
        {"small", "int:7"},          {"unset", "absent"},
        // Decimal and integer values of any size arrive exactly; a fraction has no int form
        // and is reported rather than cut off.
        {"whole_decimal", "int:12"}, {"zero_fraction", "int:-12"},
        {"huge", "int:123456789012345678901234567890"},
        {"fraction", "absent"},      {"when", "str:'2026-12-25'"},
    };
    test::CapturedLog log(1);
    for (const Row& row : rows) {
        EXPECT_EQ(callForText("Props/PropsService", "show", row.name), row.expected);
    }
    bool reported = false;
    for (const std::string& line : log.messagesAt(1)) {
        reported = reported || line == "Failed to add property named fraction to python module";
    }
    EXPECT_TRUE(reported);
    // A data object arrives as its XML document, under an element named after the property.
    const std::string settings = callForText("Props/PropsService", "show", "settings");
    EXPECT_EQ(settings.rfind("str:", 0), 0u) << settings;
    EXPECT_NE(settings.find("<settings"), std::string::npos) << settings;
    EXPECT_NE(settings.find("fast"), std::string::npos) << settings;
}

TEST_F(ApplicationTest, PythonClientScriptReachesTheRuntime) {
    const CommandResult result =
        run(pythonCommand() + " " ORVANE_PYTHON_TEST_DATA "/scripts/client_test.py");
    EXPECT_EQ(result.status, 0) << result.output;
}

TEST_F(ApplicationTest, LocateServiceWithoutSca_proxyReturnsNone) {
    const CommandResult result =
        run(pythonCommand(ORVANE_PYTHON_TEST_NO_PROXY_DIR) +
            " -c 'import sca; print(sca.locateservice(\"PyAdder/AdderService\"))'");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("Failed to load the sca_proxy Python module - has it been "
                                 "successfully installed?\nReferences from Python components will "
                                 "not be supported"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("None\n"), std::string::npos) << result.output;
}

TEST_F(ApplicationTest, PythonCalculatorSampleServesItsPythonAndCppClients) {
    // The clients leave the model behind by design, which leak checking would report.
    const std::string environment =
        std::string(ORVANE_PYTHON_TEST_PRELOAD) +
        " ASAN_OPTIONS=detect_leaks=0 PYTHONPATH=" + ORVANE_PYTHON_TEST_MODULE_DIR +
        " ORVANE_SCACPP=" + ORVANE_PYTHON_TEST_INSTALL_ROOT +
        " ORVANE_SCACPP_ROOT=" + ORVANE_PYTHON_TEST_INSTALL_ROOT +
        "/samples/PythonCalculator ORVANE_SCACPP_COMPONENT=PythonCalculator ";
    const std::string pythonClient = environment + ORVANE_PYTHON_TEST_INTERPRETER + " " +
                                     ORVANE_PYTHON_TEST_INSTALL_ROOT +
                                     "/samples/PythonCalculator/calculator_client.py ";
    const std::string cppClient = environment + ORVANE_PYTHON_TEST_CALCULATOR_CLIENT + " ";
    struct Row {
        std::string command;
        int status;
        std::string output;
    };
    const Row rows[] = {
        {pythonClient + "add 7 2", 0, "add(7, 2) = 9\n"},
        {pythonClient + "mul 2.5 4", 0, "mul(2.5, 4) = 10\n"},
        // The Python calculator divides through the C++ DivideComponent, which does not round.
        {pythonClient + "div 7 2", 0, "div(7, 2) = 3.5\n"},
        {pythonClient + "div 1 0", 1,
         "calculator_client.py: sca_invoke Exception thrown whilst invoking the service: "
         "ServiceRuntimeException: Division by zero"},
        {pythonClient + "pow 1 2", 2, "usage: calculator_client.py add|sub|mul|div A B"},
        // The C++ calculator divides through the Python divide component, which rounds.
        {cppClient + "sub 7 2", 0, "sub(7, 2) = 5\n"},
        {cppClient + "div 7 2", 0, "div(7, 2) = 4\n"},
        {cppClient + "div 1 0", 1,
         "Error whilst calling Python module: component PythonDivideComponent, operation divide: "
         "ZeroDivisionError: Division by zero"},
    };
    for (const Row& row : rows) {
        const CommandResult result = run(row.command);
        EXPECT_EQ(result.status, row.status) << row.command << "\n" << result.output;
        if (row.status == 0) {
            EXPECT_EQ(result.output, row.output) << row.command;
        } else {
            EXPECT_NE(result.output.find(row.output), std::string::npos) << row.command << "\n"
                                                                         << result.output;
        }
    }
}

} // namespace
} // namespace python
} // namespace sca
} // namespace orvane
