// Tests of `orvane invoke`: results of each kind, data objects both ways, failures, load runs.
#include "ToolTest.h"

#include <gtest/gtest.h>

#include <regex>

namespace orvane {
namespace tools {
namespace test {
namespace {

RunResult invokeCalculator(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"invoke", "--root", stagedSample("Calculator"),
                                         "--component", "Calculator"});
    return runOrvane(arguments);
}

RunResult invokeEcho(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "EchoComponent/EchoService");
    arguments.insert(arguments.begin(), "invoke");
    return runOrvane(arguments, {{"ORVANE_SCACPP_ROOT", ORVANE_TOOL_TEST_APP},
                                 {"ORVANE_SCACPP_COMPONENT", "Tool"}});
}

TEST(Invoke, PrintsEachKindOfResultAsItIs) {
    struct Call {
        std::vector<std::string> arguments;
        const char* printed;
    };
    const Call calls[] = {
        {{"add", "7", "3"}, "10\n"},
        {{"mul", "2.5", "-4"}, "-10\n"},
        {{"sub", "0.1", "0.3"}, "-0.19999999999999998\n"},
    };
    for (const Call& call : calls) {
        std::vector<std::string> arguments = {"CalculatorComponent/CalculatorService"};
        arguments.insert(arguments.end(), call.arguments.begin(), call.arguments.end());
        const RunResult result = invokeCalculator(arguments);
        EXPECT_EQ(0, result.status) << result.err;
        EXPECT_EQ(call.printed, result.out) << call.arguments[0];
    }
    const Call echoes[] = {
        {{"greet", "Ada"}, "Hello, Ada!\n"},
        {{"isPositive", "5"}, "true\n"},
        {{"isPositive", "-5"}, "false\n"},
        {{"count", "banana", "a"}, "3\n"},
        {{"greet", "--", "--json"}, "Hello, --json!\n"},
    };
    for (const Call& call : echoes) {
        const RunResult result = invokeEcho(call.arguments);
        EXPECT_EQ(0, result.status) << result.err;
        EXPECT_EQ(call.printed, result.out) << call.arguments[0];
    }
}

TEST(Invoke, PythonAndRubyComponentsTakeNumbersAsNumbers) {
    // They declare no parameter types: "7" must arrive as 7, or add would join two texts.
    const std::string python = stagedSample("PythonCalculator");
    const std::string ruby = std::string(ORVANE_TOOL_TEST_INSTALL_ROOT) + "/ruby-samples/Calculator";
    struct Call {
        std::vector<std::string> arguments;
        const char* printed;
    };
    const Call calls[] = {
        {{"--root", python, "--component", "PythonCalculator",
          "PythonCalculatorComponent/CalculatorService", "add", "7", "3"}, "10\n"},
        {{"--root", python, "--component", "PythonCalculator",
          "PythonCalculatorComponent/CalculatorService", "mul", "2.5", "-4"}, "-10\n"},
        {{"--root", ruby, "--component", "RubyCalculator", "ArithmeticComponent", "add", "1",
          "2.5"}, "3.5\n"},
    };
    for (const Call& call : calls) {
        std::vector<std::string> arguments = {"invoke"};
        arguments.insert(arguments.end(), call.arguments.begin(), call.arguments.end());
        const RunResult result = runOrvane(arguments, interpreterEnvironment());
        EXPECT_EQ(0, result.status) << result.err;
        EXPECT_EQ(call.printed, result.out) << call.arguments[4];
    }
}

TEST(Invoke, ADataObjectGoesInFromXmlAndComesBackAsXml) {
    const RunResult result =
        invokeEcho({"shout", "--xml", std::string(ORVANE_TOOL_TEST_DATA) + "/note.xml"});
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_NE(std::string::npos, result.out.find(">Ada</")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find(">QUIET PLEASE</")) << result.out;

    const RunResult report = runOrvane({"invoke", "--root", stagedSample("GrandLedger"),
                                        "--component", "GrandLedger",
                                        "AccountComponent/AccountService", "getAccountReport",
                                        "C-1002"});
    ASSERT_EQ(0, report.status) << report.err;
    EXPECT_EQ(0u, report.out.find("<?xml")) << report.out;
    EXPECT_NE(std::string::npos, report.out.find("<ns1:customerName>Charles Babbage</"));
    EXPECT_NE(std::string::npos, report.out.find("<ns1:total>-25045.20</ns1:total>"));
}

TEST(Invoke, FailuresPrintTheExceptionAndExitWithOne) {
    struct Failing {
        RunResult result;
        const char* error;
    };
    const Failing failures[] = {
        {invokeCalculator({"CalculatorComponent/CalculatorService", "div", "1", "0"}),
         "ServiceRuntimeException: Division by zero\n"},
        {invokeEcho({"fail", "out of ink"}), "ServiceRuntimeException: out of ink\n"},
        {invokeCalculator({"CalculatorComponent/CalculatorService", "pow", "2", "3"}),
         "ServiceRuntimeException: Unknown operation pow on service CalculatorService\n"},
        {invokeCalculator({"CalculatorComponent/CalculatorService", "add", "two", "3"}),
         "ServiceRuntimeException: Operation add: parameter 1 (a) of type PARAM_STRING cannot "
         "be converted to double\n"},
        {invokeCalculator({"Nobody/CalculatorService", "add", "1", "2"}),
         "ServiceNotFoundException: Service not found: Nobody/CalculatorService\n"},
        {invokeEcho({"shout", "--xml", "/nonexistent/note.xml"}), "SDOXMLParserException: "
                                                                 "Unable to read a data object "
                                                                 "from /nonexistent/note.xml"},
        {runOrvane({"invoke", "--root", stagedSample("Calculator"), "--component", "Nobody",
                    "CalculatorComponent/CalculatorService", "add", "1", "2"}),
         "SystemConfigurationException: Component 'Nobody' not found"},
    };
    for (const Failing& failure : failures) {
        EXPECT_EQ(1, failure.result.status) << failure.error;
        EXPECT_EQ(0u, failure.result.err.find(failure.error)) << failure.result.err;
        EXPECT_EQ("", failure.result.out);
    }
}

TEST(Invoke, RepeatCallsFromManyThreadsAndReportsTheRate) {
    const RunResult result = invokeCalculator({"CalculatorComponent/CalculatorService", "add",
                                               "1", "2", "--repeat", "20000", "--threads", "8"});
    ASSERT_EQ(0, result.status) << result.err;
    const std::regex summary("20000 calls on 8 threads in [0-9.]+ m?s: [0-9]+ calls/s, "
                             "p50 [0-9.]+ [mu]s, p99 [0-9.]+ [mu]s\n");
    EXPECT_TRUE(std::regex_match(result.out, summary)) << result.out;

    const RunResult failing =
        invokeEcho({"fail", "again", "--repeat", "1000", "--threads", "4"});
    EXPECT_EQ(1, failing.status);
    EXPECT_EQ("ServiceRuntimeException: again\n", failing.err);

    // Every call gets the data object as the file has it, whatever earlier calls did to theirs.
    const RunResult stamping = invokeEcho({"stamp", "--xml",
                                           std::string(ORVANE_TOOL_TEST_DATA) + "/note.xml",
                                           "--repeat", "2000", "--threads", "4"});
    EXPECT_EQ(0, stamping.status) << stamping.err;
}

} // namespace
} // namespace test
} // namespace tools
} // namespace orvane
