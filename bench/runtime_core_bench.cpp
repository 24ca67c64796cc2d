// Runtime core benchmarks: Operation round trip and disabled trace lines, with ratios to baselines.
#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/util/Logger.h"
#include "orvane/sca/util/TraceScope.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

using orvane::sca::Logger;
using orvane::sca::Operation;
using orvane::sca::ServiceWrapper;
using orvane::sca::TraceScope;

namespace {

// Measures what an Operation round trip costs over a plain virtual call, and what trace code costs
// over an empty loop while logging is off. Calculator and SimpleCalculator form the direct
// baseline; AddingWrapper does the same addition behind ServiceWrapper's invoke, with arguments
// and result passed as untyped pointers in an Operation. Each benchmark function has its own loop,
// and main prints the ratios once RatioReporter has collected the times.
class Calculator {
public:
    virtual ~Calculator() = default;
    virtual int add(int a, int b) = 0;
};

class SimpleCalculator : public Calculator {
public:
    // Kept out of line so that the baseline is a real call, as the wrapper's invoke is.
    __attribute__((noinline)) int add(int a, int b) override { return a + b; }
};

// Reads the two int parameters and writes the sum through the preset int return slot.
class AddingWrapper : public ServiceWrapper {
public:
    AddingWrapper() : ServiceWrapper(nullptr) {}
    void invoke(Operation& operation) override {
        // Parameters are read by position, in the order in which they were added, and the casts
        // are unchecked. The types must match what BM_OperationRoundTrip passes.
        const int a = *static_cast<const int*>(operation.getParameterValue(0));
        const int b = *static_cast<const int*>(operation.getParameterValue(1));
        *static_cast<int*>(operation.getReturnValue()) = a + b;
    }
};

void BM_DirectVirtualCall(benchmark::State& state) {
    std::unique_ptr<Calculator> calculator = std::make_unique<SimpleCalculator>();
    Calculator* target = calculator.get();
    int a = 2, b = 3;
    for (auto _ : state) {
        // The compiler must assume that the pointer may have changed, so it cannot bind the call
        // to SimpleCalculator::add.
        benchmark::DoNotOptimize(target);
        benchmark::DoNotOptimize(a);
        int result = target->add(a, b);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_DirectVirtualCall);

void BM_OperationRoundTrip(benchmark::State& state) {
    std::unique_ptr<ServiceWrapper> wrapper = std::make_unique<AddingWrapper>();
    ServiceWrapper* target = wrapper.get();
    int a = 2, b = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(target);
        int result = 0;
        // Building and destroying the Operation is part of the round trip, hence its place inside
        // the loop.
        Operation operation("add");
        // The Operation is handed addresses, so a, b and result have to outlive the invoke call.
        operation.addParameter(&a);
        operation.addParameter(&b);
        operation.setReturnValue(&result);
        target->invoke(operation);
        result = *static_cast<int*>(operation.getReturnValue());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_OperationRoundTrip);

void BM_EmptyLoop(benchmark::State& state) {
    for (auto _ : state) {
        // The trace benchmarks run the same barrier, so its cost is in both sides of their ratios.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EmptyLoop);

void BM_DisabledTraceLine(benchmark::State& state) {
    Logger::setLogging(0);
    for (auto _ : state) {
        benchmark::ClobberMemory();
        // After ClobberMemory the level has to be read from memory again; otherwise the test could
        // be moved out of the loop and nothing would be measured.
        if (Logger::loggingLevel > 0) {
            Logger::log(1, "Entering: Bench::operation");
        }
    }
}
BENCHMARK(BM_DisabledTraceLine);

void BM_DisabledTraceScope(benchmark::State& state) {
    Logger::setLogging(0);
    for (auto _ : state) {
        benchmark::ClobberMemory();
        // The object dies at the end of each iteration, so constructor and destructor are both
        // timed.
        TraceScope trace("Bench::operation");
    }
}
BENCHMARK(BM_DisabledTraceScope);

} // namespace

int main(int argc, char** argv) {
    return runWithRatios(&argc, argv, "Ratios to the baselines of this run:",
                         {{"BM_OperationRoundTrip", "BM_DirectVirtualCall"},
                          {"BM_DisabledTraceLine", "BM_EmptyLoop"},
                          {"BM_DisabledTraceScope", "BM_EmptyLoop"}});
}
