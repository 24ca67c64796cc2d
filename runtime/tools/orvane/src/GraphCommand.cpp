// GraphCommand: `orvane graph`, the assembly drawn with Graphviz.
#include "Commands.h"

#include <iostream>

namespace orvane {
namespace tools {

int runGraph(const CommandLine&) {
    std::cerr << "orvane graph: not available yet\n";
    return 1;
}

} // namespace tools
} // namespace orvane
