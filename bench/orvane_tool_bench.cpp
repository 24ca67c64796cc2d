// orvane_tool_bench: `orvane check` on the loading benchmark's 200-composite application
// against a process that only loads it, and `orvane invoke --repeat 100000 --threads 8` on
// the Calculator against the same calls through the C++ proxy from 8 threads.
#include "runtime_loader_generator.h"

#include "Calculator.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/util/Logger.h"
#include "osoa/sca/sca.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr long kCalls = 100000;
constexpr int kThreads = 8;

std::string selfPath;

const orvane::bench::GeneratedApplication& application() {
    static const orvane::bench::GeneratedApplication generated =
        orvane::bench::generateApplication(std::string(ORVANE_BENCH_SCRATCH) + "/app200", 200, 10);
    return generated;
}

// Starts the program with standard output into `output` (or /dev/null) and waits for it;
// false unless it exits with 0. `cpuSeconds` receives the processor time (user and system)
// that the program used.
bool runProgram(const std::vector<std::string>& arguments, std::string* output = nullptr,
                double* cpuSeconds = nullptr) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) {
        if (pipe(pipeEnds) != 0) {
            return false;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) {
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t got = 0;
        while (started && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            output->append(buffer, static_cast<size_t>(got));
        }
        close(pipeEnds[0]);
    }
    int status = 0;
    struct rusage usage {};
    const bool exited = started && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status);
    if (cpuSeconds != nullptr) {
        *cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return exited && WEXITSTATUS(status) == 0;
}

// The baseline of `orvane check`: a process that creates the runtime and loads the same
// application, and nothing else.
int loadOnly(const char* components) {
    orvane::sca::Logger::setLogging(-1);
    orvane::sca::model::Composite* system = orvane::sca::SCARuntime::getInstance()->getSystem();
    return std::to_string(system->getComponents().size()) == components ? 0 : 1;
}

// The loader test's installation holds extensions that fail to load on purpose; the
// benchmark's own has its schemas and the test implementation extension alone, so that
// the application loads without a problem.
const std::string& installRoot() {
    static const std::string root = [] {
        namespace fs = std::filesystem;
        const fs::path from(ORVANE_BENCH_LOADER_INSTALL_ROOT);
        const fs::path to = fs::path(ORVANE_BENCH_SCRATCH) / "install";
        fs::remove_all(to);
        fs::create_directories(to / "extensions");
        fs::copy(from / "xsd", to / "xsd", fs::copy_options::recursive);
        fs::copy(from / "extensions" / "test", to / "extensions" / "test",
                 fs::copy_options::recursive);
        return to.string();
    }();
    return root;
}

void loaderEnvironment() {
    setenv("ORVANE_SCACPP", installRoot().c_str(), 1);
    setenv("ORVANE_SCACPP_ROOT", application().systemRoot.c_str(), 1);
    unsetenv("ORVANE_SCACPP_COMPONENT");
}

void BM_LoadOnlyProcess(benchmark::State& state) {
    loaderEnvironment();
    for (auto _ : state) {
        double cpu = 0;
        if (!runProgram({selfPath, "--load-only", std::to_string(application().components)},
                        nullptr, &cpu)) {
            state.SkipWithError("the load-only process failed");
            break;
        }
        state.SetIterationTime(cpu);
    }
}
// The processor time of each process: on a shared machine the wall time varies far more.
BENCHMARK(BM_LoadOnlyProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The first run must show the whole application.
void runCheck(benchmark::State& state, const std::vector<std::string>& arguments,
              const std::string& lastComponent) {
    loaderEnvironment();
    std::string output;
    if (!runProgram(arguments, &output) || output.find(lastComponent) == std::string::npos) {
        state.SkipWithError(("orvane check printed no whole assembly: " + output.substr(0, 200))
                                .c_str());
        return;
    }
    for (auto _ : state) {
        double cpu = 0;
        if (!runProgram(arguments, nullptr, &cpu)) {
            state.SkipWithError("orvane check failed");
            break;
        }
        state.SetIterationTime(cpu);
    }
}

void BM_OrvaneCheckProcess(benchmark::State& state) {
    runCheck(state, {ORVANE_BENCH_ORVANE, "check"}, "component Composite199_C9:");
}
BENCHMARK(BM_OrvaneCheckProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_OrvaneCheckJsonProcess(benchmark::State& state) {
    runCheck(state, {ORVANE_BENCH_ORVANE, "check", "--json"}, "\"Composite199_C9\"");
}
BENCHMARK(BM_OrvaneCheckJsonProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void calculatorEnvironment() {
    setenv("ORVANE_SCACPP", ORVANE_BENCH_INSTALL_ROOT, 1);
    setenv("ORVANE_SCACPP_ROOT", ORVANE_BENCH_CALCULATOR_ROOT, 1);
    setenv("ORVANE_SCACPP_COMPONENT", "Calculator", 1);
}

// 100000 add calls through one located proxy from 8 threads; each iteration's time is the
// wall time of the whole run, as orvane invoke measures its own.
void BM_ProxyCalls8Threads(benchmark::State& state) {
    calculatorEnvironment();
    static osoa::sca::CompositeContext context = osoa::sca::CompositeContext::getCurrent();
    Calculator* calculator =
        static_cast<Calculator*>(context.locateService("CalculatorComponent/CalculatorService"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([calculator] {
                double sum = 0;
                for (long i = 0; i < kCalls / kThreads; ++i) {
                    sum += calculator->add(1, 2);
                }
                benchmark::DoNotOptimize(sum);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(kCalls),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ProxyCalls8Threads)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// orvane invoke's own figure for the same 100000 calls (text arguments converted by the
// wrapper, each call timed for the percentiles); the process start is not counted.
void BM_OrvaneInvokeRepeat8Threads(benchmark::State& state) {
    calculatorEnvironment();
    const std::regex rate("([0-9]+) calls/s");
    for (auto _ : state) {
        std::string output;
        std::smatch found;
        if (!runProgram({ORVANE_BENCH_ORVANE, "invoke", "CalculatorComponent/CalculatorService",
                         "add", "1", "2", "--repeat", std::to_string(kCalls), "--threads",
                         std::to_string(kThreads)},
                        &output) ||
            !std::regex_search(output, found, rate)) {
            state.SkipWithError(("orvane invoke failed: " + output).c_str());
            break;
        }
        state.SetIterationTime(static_cast<double>(kCalls) / std::stod(found[1].str()));
    }
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(kCalls),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OrvaneInvokeRepeat8Threads)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    selfPath = argv[0];
    if (argc == 3 && std::strcmp(argv[1], "--load-only") == 0) {
        return loadOnly(argv[2]);
    }
    return runWithRatios(&argc, argv, "Ratios to the baselines of this run:",
                         {{"BM_OrvaneCheckProcess", "BM_LoadOnlyProcess"},
                          {"BM_OrvaneCheckJsonProcess", "BM_LoadOnlyProcess"},
                          {"BM_OrvaneInvokeRepeat8Threads", "BM_ProxyCalls8Threads"}});
}
