// GraphCommand: `orvane graph`, the assembly drawn with Graphviz.
#include "AssemblyBuilder.h"
#include "AssemblyGraph.h"
#include "AssemblyPrinter.h"
#include "Commands.h"

#include <fstream>
#include <iostream>

namespace orvane {
namespace tools {

int runGraph(const CommandLine& commandLine) {
    const Assembly assembly = buildAssembly();
    for (const Problem& problem : assembly.problems) {
        std::cerr << "orvane graph: " << problemLocation(problem) << problem.kind << ": " << problem.message << "\n";
    }
    if (!assembly.loaded) {
        return 1;
    }
    const std::string dot = assemblyDot(assembly);
    const std::string& output = commandLine.output;
    if (output.empty()) {
        std::cout << dot;
        return 0;
    }
    if (output.size() > 4 && output.compare(output.size() - 4, 4, ".svg") == 0) {
        writeSvg(dot, output);
        return 0;
    }
    std::ofstream file(output);
    file << dot;
    file.close();
    if (!file) {
        std::cerr << "orvane graph: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}

} // namespace tools
} // namespace orvane
