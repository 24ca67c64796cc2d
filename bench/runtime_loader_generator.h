// runtime_loader_generator: writes a generated application tree for the loader benchmark.
#ifndef ORVANE_BENCH_RUNTIME_LOADER_GENERATOR_H
#define ORVANE_BENCH_RUNTIME_LOADER_GENERATOR_H

#include <string>
#include <vector>

namespace orvane {
namespace bench {

struct GeneratedApplication {
    // The system root: one directory per composite, joined with ";".
    std::string systemRoot;
    // Every file the loader reads, each once.
    std::vector<std::string> files;
    int components = 0;
};

// Under root: one directory per composite holding the composite file (its components wired
// in a ring, each also wired to the next composite's first component through the composite's
// reference list), an Orvane.config without entries, and one component-type file per
// component (a service, two references, two properties with defaults).
GeneratedApplication generateApplication(const std::string& root, int composites,
                                         int componentsPerComposite);

} // namespace bench
} // namespace orvane

#endif
