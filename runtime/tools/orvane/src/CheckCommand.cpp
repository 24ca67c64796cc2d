// CheckCommand: `orvane check`, the assembly and the problems of a load.
#include "AssemblyBuilder.h"
#include "AssemblyPrinter.h"
#include "Commands.h"

#include <iostream>

namespace orvane {
namespace tools {

int runCheck(const CommandLine& commandLine) {
    const Assembly assembly = buildAssembly();
    if (commandLine.json) {
        printAssemblyJson(assembly, std::cout);
    } else {
        printAssemblyText(assembly, std::cout);
    }
    return assembly.loaded && assembly.problems.empty() ? 0 : 1;
}

} // namespace tools
} // namespace orvane
