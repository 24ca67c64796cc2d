// AssemblyBuilder: loads the application through the runtime and describes what it became.
#ifndef ORVANE_TOOLS_ASSEMBLYBUILDER_H
#define ORVANE_TOOLS_ASSEMBLYBUILDER_H

#include "ApplicationIndex.h"
#include "Assembly.h"

namespace orvane {
namespace tools {

// Loads the application named by the environment (ORVANE_SCACPP, ORVANE_SCACPP_ROOT, ...)
// into this process's runtime, collecting every problem the load reports (errors logged at
// level 0 and the exception that ends a failed load), each with its file and line where the
// application's files tell them. Also reports references that need a wire and have none.
Assembly buildAssembly();

// Where a message of the loader points in the application: the file and line of the element
// it names. Leaves the problem unchanged when the message names nothing the index knows.
void locateProblem(const ApplicationIndex& index, Problem& problem);

} // namespace tools
} // namespace orvane

#endif
