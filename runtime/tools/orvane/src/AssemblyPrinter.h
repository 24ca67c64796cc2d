// AssemblyPrinter: the assembly as an indented tree for people and as JSON for tools.
#ifndef ORVANE_TOOLS_ASSEMBLYPRINTER_H
#define ORVANE_TOOLS_ASSEMBLYPRINTER_H

#include "Assembly.h"

#include <iosfwd>

namespace orvane {
namespace tools {

void printAssemblyText(const Assembly& assembly, std::ostream& out);
void printAssemblyJson(const Assembly& assembly, std::ostream& out);

// "file:line: ", "file: " or nothing, before a problem's text.
std::string problemLocation(const Problem& problem);

// "Component/Service", or "composite reference Name".
std::string describeTarget(const WireTarget& target);

} // namespace tools
} // namespace orvane

#endif
