// AssemblyGraph: the assembly as a Graphviz DOT graph.
#ifndef ORVANE_TOOLS_ASSEMBLYGRAPH_H
#define ORVANE_TOOLS_ASSEMBLYGRAPH_H

#include "Assembly.h"

#include <string>

namespace orvane {
namespace tools {

// Each loaded composite is a cluster; each component a box labelled with its name and
// implementation, its services as ports on the left edge and its references on the right;
// each wire an arrow from reference port to service port. Composite services and references
// are drawn at the cluster's left and right border with their binding and address, and a
// component implemented by a composite points at that composite's cluster.
std::string assemblyDot(const Assembly& assembly);

// Lays the DOT text out with Graphviz's dot into an SVG file. Throws std::runtime_error with
// the reason when dot cannot be run or fails.
void writeSvg(const std::string& dot, const std::string& path);

} // namespace tools
} // namespace orvane

#endif
