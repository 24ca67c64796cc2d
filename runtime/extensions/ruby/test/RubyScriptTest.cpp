// RubyScriptTest: Ruby scripts that require the library and call components with
// SCA.locateService.
#include "RubyTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace orvane {
namespace sca {
namespace ruby {
namespace test {
namespace {

// Runs the Ruby script with the test application's environment; its output and exit status.
std::string runScript(const std::string& script, int& status) {
    const std::string path = ::testing::TempDir() + "orvane_ruby_script.rb";
    {
        std::ofstream file(path);
        file << script;
    }
    const std::string command = std::string("ORVANE_SCACPP='") + ORVANE_RUBY_TEST_INSTALL_ROOT +
                                "' ORVANE_SCACPP_ROOT='" + ORVANE_RUBY_TEST_APP +
                                "' ORVANE_SCACPP_COMPONENT=Test '" + ORVANE_RUBY_TEST_RUBY +
                                "' '" + path + "' 2>&1";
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
        "# Calls from other threads are served while the script waits.\n"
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
