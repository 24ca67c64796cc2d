// ToolTest: runs the staged orvane program as a user would and compares what it prints.
#ifndef ORVANE_TOOLS_TEST_TOOLTEST_H
#define ORVANE_TOOLS_TEST_TOOLTEST_H

#include <map>
#include <string>
#include <vector>

namespace orvane {
namespace tools {
namespace test {

struct RunResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with the arguments, the environment changed by `environment` (an empty value
// removes the variable) and optional standard input.
RunResult runProgram(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment = {},
                     const std::string& input = "");

// Runs orvane with ORVANE_SCACPP set to the staged tree and the application variables cleared,
// then `environment` applied.
RunResult runOrvane(const std::vector<std::string>& arguments,
                    const std::map<std::string, std::string>& environment = {});

// Every occurrence of `from` in `text` replaced by `to`.
std::string replaceAll(std::string text, const std::string& from, const std::string& to);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// Compares with the golden file; with ORVANE_UPDATE_GOLDEN set, writes it instead.
void expectGolden(const std::string& name, const std::string& actual);

std::string stagedSample(const std::string& name);

// For a run that starts the Python or Ruby interpreter: they stay up until the process ends,
// by design, so the leak check of the sanitizer build is off for that process.
std::map<std::string, std::string> interpreterEnvironment();

} // namespace test
} // namespace tools
} // namespace orvane

#endif
