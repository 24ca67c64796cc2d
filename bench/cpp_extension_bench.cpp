// C++ extension benchmark: calls through locateService's proxy in both scopes against a direct
// virtual call, and the Calculator client's start-up against a trivial program's.
#include "AdderImpl.h"

#include "orvane/sca/core/SCARuntime.h"
#include "osoa/sca/sca.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Times add calls made through the proxies that locateService returns against a direct virtual
// call, and the run of a client process against that of /bin/true. The in-process benchmarks share
// callAdd as their timed loop, so they differ just in the object behind the Adder pointer, while
// the process benchmarks share runProgram. Settings travel through environment variables, which
// are put in place before the context is obtained or the child is spawned. After the runs, main
// divides the figures that RatioReporter kept by their baselines.
extern char** environ;

namespace {

// The runtime over the benchmark's application, made once for the in-process figures.
osoa::sca::CompositeContext& benchContext() {
    static osoa::sca::CompositeContext context = [] {
        // Setting the variables inside the static's initialiser puts them in place before
        // getCurrent runs, and does so once. The last argument, 1, replaces values inherited from
        // the shell.
        setenv("ORVANE_SCACPP", ORVANE_BENCH_INSTALL_ROOT, 1);
        setenv("ORVANE_SCACPP_ROOT", ORVANE_BENCH_APP, 1);
        setenv("ORVANE_SCACPP_COMPONENT", "Bench", 1);
        return osoa::sca::CompositeContext::getCurrent();
    }();
    return context;
}

void callAdd(benchmark::State& state, Adder* adder) {
    double a = 2;
    double b = 3;
    for (auto _ : state) {
        // Hides the pointer's value from the compiler in each iteration, so that the baseline
        // stays a dispatched virtual call.
        benchmark::DoNotOptimize(adder);
        benchmark::DoNotOptimize(a);
        double result = adder->add(a, b);
        benchmark::DoNotOptimize(result);
    }
}

void BM_DirectVirtualCall(benchmark::State& state) {
    std::unique_ptr<Adder> adder = std::make_unique<AdderImpl>();
    callAdd(state, adder.get());
}
BENCHMARK(BM_DirectVirtualCall);

void BM_ProxyStateless(benchmark::State& state) {
    // The lookup is an argument of callAdd and so runs once, before the timed loop.
    callAdd(state,
            static_cast<Adder*>(benchContext().locateService("StatelessAdder/AdderService")));
}
BENCHMARK(BM_ProxyStateless);

void BM_ProxyCompositeScope(benchmark::State& state) {
    callAdd(state,
            static_cast<Adder*>(benchContext().locateService("CompositeAdder/AdderService")));
}
BENCHMARK(BM_ProxyCompositeScope);

// Starts the program and waits for it; stops the benchmark when it fails.
void runProgram(benchmark::State& state, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is the child's standard output, which would otherwise mix with the results
    // table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        // The order matters: pid is valid only after a successful spawn, and the exit code only
        // after WIFEXITED. A child ended by a signal therefore counts as failed too.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("failed: " + arguments[0]).c_str());
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

void BM_TrivialProgram(benchmark::State& state) {
    runProgram(state, {"/bin/true"});
}
// The work happens in a child process, so real time is reported instead of this process's own CPU
// time.
BENCHMARK(BM_TrivialProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void BM_CalculatorClientFirstResult(benchmark::State& state) {
    // The child receives these through environ; they replace the values that benchContext set for
    // this process.
    setenv("ORVANE_SCACPP", ORVANE_BENCH_INSTALL_ROOT, 1);
    setenv("ORVANE_SCACPP_ROOT", ORVANE_BENCH_CALCULATOR_ROOT, 1);
    setenv("ORVANE_SCACPP_COMPONENT", "Calculator", 1);
    runProgram(state, {ORVANE_BENCH_CALCULATOR_CLIENT, "add", "7", "2"});
}
BENCHMARK(BM_CalculatorClientFirstResult)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    return runWithRatios(&argc, argv, "Ratios to the baselines of this run:",
                         {{"BM_ProxyStateless", "BM_DirectVirtualCall"},
                          {"BM_ProxyCompositeScope", "BM_DirectVirtualCall"},
                          {"BM_CalculatorClientFirstResult", "BM_TrivialProgram"}});
}
