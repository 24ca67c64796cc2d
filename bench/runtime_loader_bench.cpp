// runtime_loader_bench: getSystem from a fresh runtime over generated applications, against
// libxml2 parsing the same files.
#include "runtime_loader_generator.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/util/Logger.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <map>

namespace {

using orvane::bench::GeneratedApplication;

const GeneratedApplication& application(int composites) {
    static std::map<int, GeneratedApplication> generated;
    auto found = generated.find(composites);
    if (found == generated.end()) {
        found =
            generated
                .emplace(composites,
                         orvane::bench::generateApplication(std::string(ORVANE_BENCH_SCRATCH) +
                                                                "/app" + std::to_string(composites),
                                                            composites, 10))
                .first;
    }
    return found->second;
}

// The whole start: runtime creation with extension loading, the model load, the release (the
// model itself is never freed, by design).
void BM_GetSystem(benchmark::State& state) {
    const GeneratedApplication& app = application(static_cast<int>(state.range(0)));
    orvane::sca::Logger::setLogging(-1);
    setenv("ORVANE_SCACPP", ORVANE_BENCH_INSTALL_ROOT, 1);
    setenv("ORVANE_SCACPP_ROOT", app.systemRoot.c_str(), 1);
    for (auto _ : state) {
        orvane::sca::model::Composite* system = orvane::sca::SCARuntime::getInstance()->getSystem();
        if (system->getComponents().size() != static_cast<size_t>(app.components)) {
            state.SkipWithError("the application did not load completely");
        }
        orvane::sca::SCARuntime::releaseInstance();
    }
    state.counters["components"] = app.components;
    state.counters["per_component"] =
        benchmark::Counter(app.components, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

// Baseline: libxml2 parsing every file the loader reads into a tree and freeing it, with the
// parser options the data-object library uses (no network, no entity substitution).
void BM_LibxmlParse(benchmark::State& state) {
    const GeneratedApplication& app = application(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const std::string& file : app.files) {
            xmlDocPtr document = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
            benchmark::DoNotOptimize(document);
            xmlFreeDoc(document);
        }
    }
    state.counters["components"] = app.components;
    state.counters["per_component"] =
        benchmark::Counter(app.components, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

BENCHMARK(BM_GetSystem)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxmlParse)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
