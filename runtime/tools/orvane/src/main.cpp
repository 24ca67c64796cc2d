// orvane: check an application, draw its assembly, invoke any of its services from the shell.
#include "CommandLine.h"
#include "Commands.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    using namespace orvane::tools;
    CommandLine commandLine;
    try {
        commandLine = parseCommandLine(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "orvane: " << e.what() << "\n" << usageText(e.command);
        return 2;
    }
    if (commandLine.help) {
        std::cout << usageText(commandLine.command);
        return 0;
    }
    applySettings(commandLine);
    try {
        if (commandLine.command == "check") {
            return runCheck(commandLine);
        }
        if (commandLine.command == "graph") {
            return runGraph(commandLine);
        }
        return runInvoke(commandLine);
    } catch (const std::exception& e) {
        std::cerr << "orvane: " << e.what() << "\n";
        return 1;
    }
}
