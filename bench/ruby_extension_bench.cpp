// Ruby extension benchmark: C++ -> Ruby and Ruby -> C++ calls through the runtime against
// rb_funcall of the Ruby method on the interpreter thread.
#include "Calculator.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/core/ServiceWrapper.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "orvane/sca/model/Service.h"
#include "orvane/sca/model/ServiceBinding.h"
#include "orvane/sca/ruby/RubyInterpreter.h"
#include "osoa/sca/sca.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <ruby.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using orvane::sca::ruby::RubyInterpreter;

// The runtime over the staged Ruby calculator, made once.
osoa::sca::CompositeContext& benchContext() {
    static osoa::sca::CompositeContext context = [] {
        setenv("ORVANE_SCACPP", ORVANE_BENCH_INSTALL_ROOT, 1);
        setenv("ORVANE_SCACPP_ROOT", ORVANE_BENCH_RUBY_CALCULATOR_ROOT, 1);
        setenv("ORVANE_SCACPP_COMPONENT", "RubyCalculator", 1);
        return osoa::sca::CompositeContext::getCurrent();
    }();
    return context;
}

constexpr int callsPerBatch = 1000;

struct Batch {
    VALUE receiver;
    ID method;
    int argc;
    VALUE argv[2];
};

VALUE runBatch(VALUE data) {
    auto* batch = reinterpret_cast<Batch*>(data);
    VALUE result = Qnil;
    for (int i = 0; i < callsPerBatch; ++i) {
        result = rb_funcallv(batch->receiver, batch->method, batch->argc, batch->argv);
    }
    return result;
}

// Runs batches of rb_funcall(receiver, method, ...) on the interpreter thread, each timed
// there; the figure is the time of one call (a fixed number of batches, as the framework would
// otherwise size the run by the per-call time).
void funcallBatches(benchmark::State& state, const char* receiverExpression, const char* method,
                    int argc) {
    benchContext();
    for (auto _ : state) {
        double seconds = 0;
        bool failed = false;
        auto work = [&] {
            int status = 0;
            VALUE receiver = rb_eval_string_protect(receiverExpression, &status);
            Batch batch{receiver, rb_intern(method), argc, {DBL2NUM(2.0), DBL2NUM(3.0)}};
            const auto start = std::chrono::steady_clock::now();
            rb_protect(runBatch, reinterpret_cast<VALUE>(&batch), &status);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            failed = status != 0;
            if (failed) {
                rb_set_errinfo(Qnil);
            }
            RB_GC_GUARD(receiver);
        };
        RubyInterpreter::run(work);
        if (failed) {
            state.SkipWithError("the Ruby call failed");
            break;
        }
        state.SetIterationTime(seconds / callsPerBatch);
    }
}

// The anchor: the component's own Ruby method called with rb_funcall on the interpreter thread.
void BM_RubyFuncallAdd(benchmark::State& state) {
    funcallBatches(state, "$orvane_bench_arithmetic ||= Sample::Arithmetic.new", "add", 2);
}
BENCHMARK(BM_RubyFuncallAdd)->UseManualTime()->Iterations(2000);

// Ruby -> C++: rb_funcall of round on SCA.locateService's proxy of the C++ RoundComponent.
void BM_RubyToCppLocatedRound(benchmark::State& state) {
    funcallBatches(state,
                   "$orvane_bench_round ||= SCA.locateService('RoundComponent/RoundService')",
                   "round", 1);
}
BENCHMARK(BM_RubyToCppLocatedRound)->UseManualTime()->Iterations(2000);

// C++ -> Ruby: add through the C++ CalculatorComponent, whose reference reaches the Ruby
// ArithmeticComponent; from the benchmark's thread, so each call is handed to the interpreter.
void BM_CppToRubyThroughReference(benchmark::State& state) {
    auto* calculator = static_cast<Calculator*>(
        benchContext().locateService("CalculatorComponent/CalculatorService"));
    double a = 2;
    double b = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        double result = calculator->add(a, b);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CppToRubyThroughReference)->UseRealTime();

// The hand-off alone: an empty piece of work run on the interpreter thread.
void BM_HandOffEmpty(benchmark::State& state) {
    benchContext();
    auto nothing = [] {};
    for (auto _ : state) {
        RubyInterpreter::run(nothing);
    }
}
BENCHMARK(BM_HandOffEmpty)->UseRealTime();

// The wrapper alone: Operation add(2, 3) on the Ruby component's wrapper, on the interpreter
// thread (no hand-off).
void BM_RubyWrapperOnInterpreter(benchmark::State& state) {
    orvane::sca::ServiceWrapper* wrapper = nullptr;
    {
        benchContext();
        auto* component = orvane::sca::SCARuntime::getInstance()->getDefaultComponent();
        auto* composite = static_cast<orvane::sca::model::Composite*>(component->getType());
        wrapper = composite->findComponentService("ArithmeticComponent")->getBinding()->getServiceWrapper();
    }
    for (auto _ : state) {
        double seconds = 0;
        auto work = [&] {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < callsPerBatch; ++i) {
                orvane::sca::Operation operation("add");
                double a = 2, b = 3, result = 0;
                operation.addParameter(&a);
                operation.addParameter(&b);
                operation.setReturnValue(&result);
                wrapper->invoke(operation);
                benchmark::DoNotOptimize(result);
            }
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        RubyInterpreter::run(work);
        state.SetIterationTime(seconds / callsPerBatch);
    }
}
BENCHMARK(BM_RubyWrapperOnInterpreter)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    return runWithRatios(&argc, argv, "Ratios to the baselines of this run:",
                         {{"BM_CppToRubyThroughReference", "BM_RubyFuncallAdd"},
                          {"BM_RubyToCppLocatedRound", "BM_RubyFuncallAdd"},
                          {"BM_RubyWrapperOnInterpreter", "BM_RubyFuncallAdd"},
                          {"BM_HandOffEmpty", "BM_RubyFuncallAdd"}});
}
