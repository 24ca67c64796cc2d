// Commands: the subcommands of orvane, each returning the process's exit status.
#ifndef ORVANE_TOOLS_COMMANDS_H
#define ORVANE_TOOLS_COMMANDS_H

#include "CommandLine.h"

namespace orvane {
namespace tools {

int runCheck(const CommandLine& commandLine);
int runGraph(const CommandLine& commandLine);
int runInvoke(const CommandLine& commandLine);

} // namespace tools
} // namespace orvane

#endif
