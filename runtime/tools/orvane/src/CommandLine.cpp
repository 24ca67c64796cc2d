// CommandLine: the orvane command's subcommands, options and usage texts.
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace orvane {
namespace tools {

namespace {

const char* const commonOptions =
    "Options shared by every subcommand (each overrides its environment variable):\n"
    "  --install DIR     the Orvane installation (ORVANE_SCACPP)\n"
    "  --root DIRS       the system root, directories separated by ';' (ORVANE_SCACPP_ROOT)\n"
    "  --path DIRS       further composite directories (ORVANE_SCACPP_PATH)\n"
    "  --component NAME  the default component (ORVANE_SCACPP_COMPONENT)\n"
    "  --help            this text\n";

long parseCount(const std::string& command, const std::string& option, const std::string& text,
                long minimum) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < minimum) {
        throw UsageError(command, option + " takes a whole number of at least " +
                                      std::to_string(minimum) + ", not \"" + text + "\"");
    }
    return value;
}

} // namespace

std::string usageText(const std::string& command) {
    if (command == "check") {
        return std::string("usage: orvane check [--json] [options]\n"
                           "Loads the application and prints its assembly: composites, components\n"
                           "with their services, references and properties, composite services and\n"
                           "references; then every problem of the load with its file and line.\n"
                           "Exit status 0 when the application loads cleanly, 1 when it does not.\n"
                           "  --json            the same as JSON\n") +
               commonOptions;
    }
    if (command == "graph") {
        return std::string("usage: orvane graph [-o FILE.svg|FILE.dot] [options]\n"
                           "Draws the assembly with Graphviz: composites as clusters, components as\n"
                           "boxes with their services on the left and references on the right,\n"
                           "wires as arrows. Without -o the DOT text goes to standard output.\n"
                           "  -o FILE           write FILE: SVG (drawn by dot) for .svg, DOT for .dot\n") +
               commonOptions;
    }
    if (command == "invoke") {
        return std::string(
                   "usage: orvane invoke Component/Service operation [arg...] [options]\n"
                   "Locates the service as a client of the default component would and calls\n"
                   "the operation, each argument passed as text for the target to convert.\n"
                   "Prints the result; exit status 1 when the call throws.\n"
                   "  --xml FILE        pass a data object read from FILE (with the composite's\n"
                   "                    schemas) as the next argument\n"
                   "  --repeat N        call N times and print calls per second and latencies\n"
                   "  --threads T       with --repeat: call from T threads at once (default 1)\n") +
               commonOptions;
    }
    return std::string("usage: orvane check|graph|invoke [options] [arguments]\n"
                       "  check    load the application, print its assembly and its problems\n"
                       "  graph    draw the assembly with Graphviz\n"
                       "  invoke   call an operation of a service from the shell\n"
                       "`orvane SUBCOMMAND --help` explains each.\n") +
           commonOptions;
}

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    std::vector<std::string> words(argv + 1, argv + argc);
    std::size_t i = 0;
    if (i < words.size() && (words[i] == "--help" || words[i] == "-h")) {
        line.help = true;
        return line;
    }
    if (i == words.size()) {
        throw UsageError("", "a subcommand is needed");
    }
    line.command = words[i++];
    if (line.command != "check" && line.command != "graph" && line.command != "invoke") {
        const std::string unknown = line.command;
        line.command.clear();
        throw UsageError("", "unknown subcommand \"" + unknown + "\"");
    }
    std::vector<InvokeArgument> positional;
    const auto valueOf = [&](const std::string& option) -> std::string {
        if (i >= words.size()) {
            throw UsageError(line.command, option + " needs a value");
        }
        return words[i++];
    };
    while (i < words.size()) {
        const std::string word = words[i++];
        if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (word == "--install") {
            line.install = valueOf(word);
        } else if (word == "--root") {
            line.root = valueOf(word);
        } else if (word == "--path") {
            line.path = valueOf(word);
        } else if (word == "--component") {
            line.component = valueOf(word);
        } else if (word == "--json" && line.command == "check") {
            line.json = true;
        } else if (word == "-o" && line.command == "graph") {
            line.output = valueOf(word);
        } else if (word == "--xml" && line.command == "invoke") {
            positional.push_back({valueOf(word), true});
        } else if (word == "--repeat" && line.command == "invoke") {
            line.repeat = parseCount(line.command, word, valueOf(word), 1);
        } else if (word == "--threads" && line.command == "invoke") {
            line.threads = parseCount(line.command, word, valueOf(word), 1);
        } else if (word == "--") {
            while (i < words.size()) {
                positional.push_back({words[i++], false});
            }
        } else if (word.size() > 1 && word[0] == '-' &&
                   !(line.command == "invoke" && positional.size() >= 2)) {
            throw UsageError(line.command, "unknown option \"" + word + "\"");
        } else {
            positional.push_back({word, false});
        }
    }
    if (line.help) {
        return line;
    }
    if (line.command == "invoke") {
        if (positional.size() < 2 || positional[0].xmlFile || positional[1].xmlFile) {
            throw UsageError(line.command, "a service (Component/Service) and an operation are needed");
        }
        line.service = positional[0].text;
        line.operation = positional[1].text;
        line.arguments.assign(positional.begin() + 2, positional.end());
        if (line.threads > 1 && line.repeat == 0) {
            throw UsageError(line.command, "--threads needs --repeat");
        }
    } else if (!positional.empty()) {
        throw UsageError(line.command, "unexpected argument \"" + positional[0].text + "\"");
    }
    if (line.command == "graph" && !line.output.empty()) {
        const auto dot = line.output.rfind('.');
        const std::string suffix = dot == std::string::npos ? "" : line.output.substr(dot);
        if (suffix != ".svg" && suffix != ".dot") {
            throw UsageError(line.command, "-o takes a file ending in .svg or .dot, not \"" +
                                               line.output + "\"");
        }
    }
    return line;
}

void applySettings(const CommandLine& line) {
    const std::pair<const char*, const std::string*> settings[] = {
        {"ORVANE_SCACPP", &line.install},
        {"ORVANE_SCACPP_ROOT", &line.root},
        {"ORVANE_SCACPP_PATH", &line.path},
        {"ORVANE_SCACPP_COMPONENT", &line.component}};
    for (const auto& setting : settings) {
        if (!setting.second->empty()) {
            setenv(setting.first, setting.second->c_str(), 1);
        }
    }
}

} // namespace tools
} // namespace orvane
