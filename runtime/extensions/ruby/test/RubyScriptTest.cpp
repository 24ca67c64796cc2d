// RubyScriptTest: Ruby scripts that require the library and call components with
// SCA.locateService.
#include "RubyTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace orvane {
namespace sca {
namespace ruby {
namespace test {
namespace {

// The output (with errors) and exit status of a shell command.
std::string run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, count);
    }
    status = pclose(pipe);
    return output;
}

// Runs the Ruby script with the test application's environment (killed after a minute: a
// script that hangs fails its test instead of stopping the suite).
std::string runScript(const std::string& script, int& status) {
    // A file of its own: CTest runs the tests of this program in parallel processes.
    std::string path = ::testing::TempDir() + "orvane_ruby_script_XXXXXX";
    const int descriptor = mkstemp(&path[0]);
    if (descriptor < 0 || write(descriptor, script.data(), script.size()) !=
                              static_cast<ssize_t>(script.size())) {
        status = -1;
        return "cannot write " + path;
    }
    close(descriptor);
    const std::string output = run(std::string("ORVANE_SCACPP='") + ORVANE_RUBY_TEST_INSTALL_ROOT +
                   "' ORVANE_SCACPP_ROOT='" + ORVANE_RUBY_TEST_APP +
                   "' ORVANE_SCACPP_COMPONENT=Test timeout -s KILL 60 '" + ORVANE_RUBY_TEST_RUBY + "' '" + path +
                   "' 2>&1",
               status);
    unlink(path.c_str());
    return output;
}

// The environment of the Ruby calculator sample, for a command that follows.
std::string calculatorEnvironment() {
    return std::string("ORVANE_SCACPP='") + ORVANE_RUBY_TEST_INSTALL_ROOT +
           "' ORVANE_SCACPP_ROOT='" + ORVANE_RUBY_TEST_CALCULATOR_ROOT +
           "' ORVANE_SCACPP_COMPONENT=RubyCalculator"
           // The leak checker cannot read the thread-local storage of an interpreter that a
           // C++ program loaded with the extension (it stops with a fault), so it skips it.
           " LSAN_OPTIONS='suppressions=" ORVANE_RUBY_TEST_LSAN_SUPPRESSIONS ":use_tls=0:print_suppressions=0'"
           " ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_stack_use_after_return=0\" ";
}

// The C++ client of the sample runs every operation in Ruby, and div through C++ again.
TEST(RubyCalculatorSample, CppClientCallsThroughRuby) {
    const struct {
        const char* arguments;
        int status;
        const char* output;
    } rows[] = {
        {"add 7 2", 0, "add(7, 2) = 9\n"},
        {"div 22 7", 0, "div(22, 7) = 3.14\n"},
    };
    for (const auto& row : rows) {
        int status = 0;
        const std::string output =
            run(calculatorEnvironment() + "'" ORVANE_RUBY_TEST_CALCULATOR_CLIENT "' " +
                    row.arguments + " 2>&1",
                status);
        EXPECT_EQ(row.status, status) << output;
        EXPECT_EQ(row.output, output);
    }
    int status = 0;
    const std::string output =
        run(calculatorEnvironment() + "'" ORVANE_RUBY_TEST_CALCULATOR_CLIENT "' div 1 0 2>&1",
            status);
    EXPECT_NE(0, status);
    EXPECT_NE(std::string::npos,
              output.find("Ruby exception in Sample::Arithmetic#div: ZeroDivisionError: division by zero"))
        << output;
}

class RubyScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the ruby program cannot load a library built with the sanitizers";
#endif
    }
};

TEST_F(RubyScriptTest, ScriptLocatesAndCallsComponents) {
    int status = 0;
    const std::string output = runScript(
        std::string("require '") + ORVANE_RUBY_TEST_LIBRARY + "'\n"
        "adder = SCA.locateService('CppAdder/AdderService')\n"
        "puts adder.add(2, 3.5)\n"
        "puts SCA.locateService('Kinds').describe(:x) rescue puts \"#{$!.class}: #{$!.message}\"\n"
        "puts SCA.locateService('Caller').relay(1, 2)\n"
        "begin\n"
        "  SCA.locateService('Nope')\n"
        "rescue RuntimeError => e\n"
        "  puts e.message\n"
        "end\n"
        "begin\n"
        "  SCA.locateService('Kinds').fail_with('late')\n"
        "rescue RuntimeError => e\n"
        "  puts e.message.sub(/ \\(.*/, '')\n"
        "end\n"
        "puts SCA.locateService('Kinds').add(4, 4)\n",
        status);
    EXPECT_EQ(0, status) << output;
    EXPECT_EQ("5.5\n"
              "TypeError: Ruby type not supported: 20\n"
              "3.0\n"
              "Service not found: Nope\n"
              "Exception while invoking a service: RubyServiceRuntimeException: Ruby exception "
              "in Kinds#fail_with: ArgumentError: late\n"
              "8\n",
              output);
}

// Several Ruby threads look up at once before anything is loaded: one loads the application
// (requiring the Ruby components' scripts), the others wait for it, and all are served.
TEST_F(RubyScriptTest, ThreadsLookingUpFirstAllGetServed) {
    for (int round = 0; round < 3; ++round) {
        int status = 0;
        const std::string output = runScript(
            std::string("require '") + ORVANE_RUBY_TEST_LIBRARY + "'\n"
            "threads = (1..8).map do |i|\n"
            "  Thread.new { SCA.locateService('Caller').relay(i, 1).to_i == i + 1 }\n"
            "end\n"
            "puts threads.map(&:value).uniq.inspect\n",
            status);
        ASSERT_EQ(0, status) << output;
        EXPECT_EQ("[true]\n", output);
    }
}

TEST_F(RubyScriptTest, SampleScriptCallsTheCalculator) {
    int status = 0;
    const std::string output = run(calculatorEnvironment() + "'" ORVANE_RUBY_TEST_RUBY "' '" +
                                       ORVANE_RUBY_TEST_CALCULATOR_ROOT "/calculator.rb' div 22 7 2>&1",
                                   status);
    EXPECT_EQ(0, status) << output;
    EXPECT_EQ("div(22, 7) = 3.14\n", output);
}

TEST_F(RubyScriptTest, BothInitialisationNamesAreExported) {
    int status = 0;
    const std::string output = runScript(
        std::string("$LOAD_PATH.unshift(File.dirname('") + ORVANE_RUBY_TEST_LIBRARY + "'))\n"
        "require 'liborvane_sca_ruby'\n"
        "puts SCA.respond_to?(:locateService)\n",
        status);
    EXPECT_EQ(0, status) << output;
    EXPECT_EQ("true\n", output);
}

} // namespace
} // namespace test
} // namespace ruby
} // namespace sca
} // namespace orvane
