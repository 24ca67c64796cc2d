// Tests of `orvane check` on the samples and on applications broken in each way the loader knows.
#include "ToolTest.h"

#include <gtest/gtest.h>

namespace orvane {
namespace tools {
namespace test {
namespace {

// What check printed, with the machine's paths replaced by ROOT and CALCULATOR.
std::string normalised(const std::string& output, const std::string& root) {
    return replaceAll(replaceAll(output, root, "ROOT"), ORVANE_TOOL_TEST_CALCULATOR_RELATIVE,
                      "CALCULATOR");
}

struct CheckCase {
    const char* name;
    bool sample;  // a staged sample, else a broken application of the test
    int status;
    const char* samplePath = nullptr;  // below the staged tree, when not samples/<name>
    bool interpreter = false;          // starts the Python or Ruby interpreter
};

class CheckGolden : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckGolden, PrintsTheAssemblyAndItsProblems) {
    const CheckCase& check = GetParam();
    const std::string root =
        check.samplePath != nullptr
            ? std::string(ORVANE_TOOL_TEST_INSTALL_ROOT) + "/" + check.samplePath
            : check.sample ? stagedSample(check.name)
                           : std::string(ORVANE_TOOL_TEST_APPS) + "/" + check.name;
    const RunResult result = runOrvane(
        {"check", "--root", root},
        check.interpreter ? interpreterEnvironment() : std::map<std::string, std::string>{});
    EXPECT_EQ(check.status, result.status) << result.out << result.err;
    EXPECT_EQ("", result.err);
    expectGolden(std::string("check-") + check.name + ".txt", normalised(result.out, root));
}

INSTANTIATE_TEST_SUITE_P(
    Applications, CheckGolden,
    // Python and Ruby components (a Ruby attribute set as a property needs no wire).
    ::testing::Values(CheckCase{"Calculator", true, 0}, CheckCase{"GrandLedger", true, 0},
                      CheckCase{"PythonCalculator", true, 0, nullptr, true},
                      CheckCase{"RubyCalculator", true, 0, "ruby-samples/Calculator", true},
                      CheckCase{"missing-implementation", false, 1},
                      CheckCase{"unwired-reference", false, 1},
                      CheckCase{"bad-property", false, 1},
                      CheckCase{"bad-default", false, 1},
                      CheckCase{"bad-multiplicity", false, 1},
                      CheckCase{"malformed-file", false, 1}),
    [](const ::testing::TestParamInfo<CheckCase>& param) {
        return replaceAll(param.param.name, "-", "_");
    });

TEST(Check, JsonHoldsTheSameAssemblyForTools) {
    const RunResult check = runOrvane({"check", "--json", "--root", stagedSample("GrandLedger")});
    ASSERT_EQ(0, check.status) << check.err;
    const char* const script =
        "import json, sys\n"
        "a = json.load(sys.stdin)\n"
        "assert a['loaded'] and a['problems'] == [], a\n"
        "c = {x['name']: x for x in a['composites']}\n"
        "g = c['sample.grandledger']\n"
        "conv = [x for x in g['components'] if x['name'] == 'ConversionComponent'][0]\n"
        "refs = {r['name']: r['targets'] for r in conv['references']}\n"
        "assert refs['calculator'] == [{'component': 'CalculatorByWsdl', "
        "'compositeReference': True}], refs\n"
        "acc = [x for x in g['components'] if x['name'] == 'AccountComponent'][0]\n"
        "assert acc['properties'][0]['values'] == ['EUR'] and "
        "acc['properties'][0]['source'] == 'composite', acc\n"
        "svc = g['services'][0]\n"
        "assert svc['operations'] == ['getAccountReport'], svc\n"
        "assert svc['targets'] == [{'component': 'AccountComponent', 'service': "
        "'AccountService'}], svc\n";
    const RunResult parsed = runProgram({ORVANE_TOOL_TEST_PYTHON, "-c", script}, {}, check.out);
    EXPECT_EQ(0, parsed.status) << parsed.err;
}

TEST(Check, AFailedLoadIsJsonToo) {
    const RunResult check = runOrvane(
        {"check", "--json", "--root", std::string(ORVANE_TOOL_TEST_APPS) + "/bad-property"});
    EXPECT_EQ(1, check.status);
    const RunResult parsed = runProgram(
        {ORVANE_TOOL_TEST_PYTHON, "-c",
         "import json, sys\na = json.load(sys.stdin)\nassert not a['loaded']\n"
         "p = a['problems'][0]\nassert p['file'] == 'BadProperty.composite' and p['line'] == 11, p\n"
         "assert p['kind'] == 'SystemConfigurationException', p\n"},
        {}, check.out);
    EXPECT_EQ(0, parsed.status) << parsed.err << check.out;
}

TEST(Check, MissingSettingsAreProblemsNotCrashes) {
    const RunResult noRoot = runOrvane({"check"});
    EXPECT_EQ(1, noRoot.status);
    EXPECT_NE(std::string::npos,
              noRoot.out.find("SystemConfigurationException: ORVANE_SCACPP_ROOT environment "
                              "variable not set"))
        << noRoot.out;
    const RunResult noInstall = runOrvane({"check", "--root", stagedSample("Calculator")},
                                          {{"ORVANE_SCACPP", ""}});
    EXPECT_EQ(1, noInstall.status);
    EXPECT_NE(std::string::npos, noInstall.out.find("ORVANE_SCACPP environment variable not set"));
}

TEST(CommandLine, WrongUseIsOneLineAndTheUsage) {
    struct Wrong {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Wrong wrongs[] = {
        {{}, "orvane: a subcommand is needed\n"},
        {{"frobnicate"}, "orvane: unknown subcommand \"frobnicate\"\n"},
        {{"check", "--verbose"}, "orvane: unknown option \"--verbose\"\n"},
        {{"check", "--root"}, "orvane: --root needs a value\n"},
        {{"check", "extra"}, "orvane: unexpected argument \"extra\"\n"},
        {{"invoke", "Calculator/CalculatorService"},
         "orvane: a service (Component/Service) and an operation are needed\n"},
        {{"invoke", "A/B", "op", "--repeat", "0"},
         "orvane: --repeat takes a whole number of at least 1, not \"0\"\n"},
        {{"invoke", "A/B", "op", "--threads", "8"}, "orvane: --threads needs --repeat\n"},
        {{"graph", "-o", "picture.png"},
         "orvane: -o takes a file ending in .svg or .dot, not \"picture.png\"\n"},
    };
    for (const Wrong& wrong : wrongs) {
        const RunResult result = runOrvane(wrong.arguments);
        EXPECT_EQ(2, result.status) << wrong.error;
        EXPECT_EQ(0u, result.err.find(std::string(wrong.error) + "usage: orvane")) << result.err;
        EXPECT_EQ("", result.out);
    }
}

TEST(CommandLine, HelpExplainsEachSubcommand) {
    for (const char* command : {"check", "graph", "invoke"}) {
        const RunResult result = runOrvane({command, "--help"});
        EXPECT_EQ(0, result.status);
        EXPECT_EQ(0u, result.out.find(std::string("usage: orvane ") + command)) << result.out;
        EXPECT_NE(std::string::npos, result.out.find("--install DIR"));
    }
    const RunResult overall = runOrvane({"--help"});
    EXPECT_EQ(0, overall.status);
    EXPECT_NE(std::string::npos, overall.out.find("check|graph|invoke"));
}

} // namespace
} // namespace test
} // namespace tools
} // namespace orvane
