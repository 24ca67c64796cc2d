// CommandLine: the orvane command's subcommands, options and usage texts.
#ifndef ORVANE_TOOLS_COMMANDLINE_H
#define ORVANE_TOOLS_COMMANDLINE_H

#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {
namespace tools {

// One argument of `invoke`: a text, or a data object read from an XML file.
struct InvokeArgument {
    std::string text;
    bool xmlFile = false;
};

struct CommandLine {
    std::string command;  // "check", "graph" or "invoke"; empty for `orvane --help`
    bool help = false;
    // Overrides of ORVANE_SCACPP, ORVANE_SCACPP_ROOT, ORVANE_SCACPP_PATH and
    // ORVANE_SCACPP_COMPONENT; empty when not given.
    std::string install, root, path, component;
    bool json = false;         // check
    std::string output;        // graph: -o FILE
    std::string service;       // invoke: Component/Service
    std::string operation;     // invoke
    std::vector<InvokeArgument> arguments;
    long repeat = 0;           // invoke: 0 for one call that prints its result
    long threads = 1;
};

// A wrong option or argument; its text is the one-line error.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& command, const std::string& message)
        : std::runtime_error(message), command(command) {}
    const std::string command;
};

// Throws UsageError.
CommandLine parseCommandLine(int argc, char** argv);

// The usage of one subcommand, or of the whole command for an empty name.
std::string usageText(const std::string& command);

// Sets the environment variables that the options override, before the runtime starts.
void applySettings(const CommandLine& commandLine);

} // namespace tools
} // namespace orvane

#endif
