// ToolTest: runs the staged orvane program as a user would and compares what it prints.
#include "ToolTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvane {
namespace tools {
namespace test {

RunResult runProgram(const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment,
                     const std::string& input) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& change : environment) {
        if (change.second.empty()) {
            variables.erase(change.first);
        } else {
            variables[change.first] = change.second;
        }
    }
    std::vector<std::string> envText;
    for (const auto& variable : variables) {
        envText.push_back(variable.first + "=" + variable.second);
    }
    std::vector<char*> envp, argv;
    for (std::string& text : envText) {
        envp.push_back(&text[0]);
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    for (std::string& text : args) {
        argv.push_back(&text[0]);
    }
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2], inPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], inPipe[0], inPipe[1]}) {
            close(fd);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    close(inPipe[0]);
    if (!input.empty() && write(inPipe[1], input.data(), input.size()) < 0) {
        ADD_FAILURE() << "writing standard input failed";
    }
    close(inPipe[1]);
    RunResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(got));
                } else {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult runOrvane(const std::vector<std::string>& arguments,
                    const std::map<std::string, std::string>& environment) {
    std::map<std::string, std::string> variables = {
        {"ORVANE_SCACPP", ORVANE_TOOL_TEST_INSTALL_ROOT},
        {"ORVANE_SCACPP_ROOT", ""},
        {"ORVANE_SCACPP_SYSTEM_ROOT", ""},
        {"ORVANE_SCACPP_PATH", ""},
        {"ORVANE_SCACPP_COMPONENT", ""},
        {"ORVANE_SCACPP_DEFAULT_COMPONENT", ""},
        {"ORVANE_SCACPP_LOGGING", ""},
        {"ORVANE_SCACPP_LOG", ""}};
    // The leak check of the sanitizer build (gcc 12) crashes reading the main thread's dynamic
    // TLS once the Python and Ruby extensions' libraries have grown its table, after a call
    // that used the C++ extension's thread-local storage. Not scanning TLS can only add leak
    // reports, never hide one.
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    variables["LSAN_OPTIONS"] = std::string(leakOptions != nullptr ? leakOptions : "") +
                                 ":use_tls=0:print_suppressions=0";
    for (const auto& change : environment) {
        variables[change.first] = change.second;
    }
    std::vector<std::string> command = {ORVANE_TOOL_TEST_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command, variables);
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path);
    out << content;
}

void expectGolden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(ORVANE_TOOL_TEST_GOLDEN) + "/" + name;
    if (std::getenv("ORVANE_UPDATE_GOLDEN") != nullptr) {
        writeFile(path, actual);
        return;
    }
    EXPECT_EQ(readFile(path), actual) << "golden file " << path;
}

std::string stagedSample(const std::string& name) {
    return std::string(ORVANE_TOOL_TEST_INSTALL_ROOT) + "/samples/" + name;
}

std::map<std::string, std::string> interpreterEnvironment() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return {{"ASAN_OPTIONS", std::string(options != nullptr ? options : "") + ":detect_leaks=0"}};
}

} // namespace test
} // namespace tools
} // namespace orvane
