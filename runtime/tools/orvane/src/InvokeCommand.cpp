// InvokeCommand: `orvane invoke`, one operation of a service called from the shell.
#include "Commands.h"

#include <iostream>

namespace orvane {
namespace tools {

int runInvoke(const CommandLine&) {
    std::cerr << "orvane invoke: not available yet\n";
    return 1;
}

} // namespace tools
} // namespace orvane
