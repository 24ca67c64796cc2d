// Python extension benchmark: add(double, double) of a Python component called from C++ through
// a C++ component's reference (composite scope and stateless), and a C++ component called from
// Python through sca.locateservice's proxy, each against a raw call of the Python function.
#include "Adder.h"

#include "orvane/sca/python/Interpreter.h"

#include "orvane/sca/core/SCARuntime.h"
#include "orvane/sca/model/Component.h"
#include "orvane/sca/model/Composite.h"
#include "osoa/sca/sca.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using orvane::sca::python::GilGuard;
using orvane::sca::python::PyRef;

// The runtime over the benchmark's application, made once (it starts the interpreter).
osoa::sca::CompositeContext& benchContext() {
    static osoa::sca::CompositeContext context = [] {
        setenv("ORVANE_SCACPP", ORVANE_BENCH_INSTALL_ROOT, 1);
        setenv("ORVANE_SCACPP_ROOT", ORVANE_BENCH_APP, 1);
        setenv("ORVANE_SCACPP_COMPONENT", "Bench", 1);
        osoa::sca::CompositeContext current = osoa::sca::CompositeContext::getCurrent();
        current.locateService("ToCompositePython/AdderService");
        return current;
    }();
    return context;
}

// The component module's add function, as the interpreter imported it.
PyObject* pythonAdd() {
    static PyObject* add = [] {
        benchContext();
        GilGuard gil;
        PyRef module(PyImport_ImportModule("adder"));
        return module ? PyObject_GetAttrString(module.get(), "add") : nullptr;
    }();
    return add;
}

void BM_RawPyObjectCall(benchmark::State& state) {
    PyObject* add = pythonAdd();
    GilGuard gil;
    for (auto _ : state) {
        PyRef arguments(Py_BuildValue("(dd)", 2.0, 3.0));
        PyRef result(PyObject_Call(add, arguments.get(), nullptr));
        double sum = PyFloat_AsDouble(result.get());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RawPyObjectCall);

// What every call from C++ pays before any Python runs: taking and letting go of the GIL.
void BM_GilEnsureRelease(benchmark::State& state) {
    pythonAdd();
    for (auto _ : state) {
        GilGuard gil;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GilEnsureRelease);

void timeAdd(benchmark::State& state, Adder* adder) {
    double a = 2;
    double b = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        double result = adder->add(a, b);
        benchmark::DoNotOptimize(result);
    }
}

void callAdd(benchmark::State& state, const char* service) {
    timeAdd(state, static_cast<Adder*>(benchContext().locateService(service)));
}

// add called from inside the forwarding C++ component on its reference's proxy, as the
// component's own code does: the call made current as its wrapper would, the proxy from its
// ComponentContext.
void callThroughReference(benchmark::State& state, const char* forwarder) {
    benchContext();
    orvane::sca::SCARuntime* runtime = orvane::sca::SCARuntime::getInstance();
    auto* application =
        static_cast<orvane::sca::model::Composite*>(runtime->getDefaultComponent()->getType());
    orvane::sca::SCARuntime::CurrentComponentScope current(runtime,
                                                           application->findComponent(forwarder));
    timeAdd(state, static_cast<Adder*>(osoa::sca::ComponentContext::getCurrent().getService("adder")));
}

void BM_CppReferenceToPythonComposite(benchmark::State& state) {
    callThroughReference(state, "ToCompositePython");
}
BENCHMARK(BM_CppReferenceToPythonComposite);

void BM_CppToPythonComposite(benchmark::State& state) {
    callAdd(state, "ToCompositePython/AdderService");
}
BENCHMARK(BM_CppToPythonComposite);

void BM_CppToPythonStateless(benchmark::State& state) {
    callAdd(state, "ToStatelessPython/AdderService");
}
BENCHMARK(BM_CppToPythonStateless);

// proxy.add(2.0, 3.0) as a Python caller writes it: the attribute look-up and the call.
void BM_PythonToCpp(benchmark::State& state) {
    benchContext();
    GilGuard gil;
    PyRef sca(PyImport_ImportModule("sca"));
    PyRef proxy(PyObject_CallMethod(sca.get(), "locateservice", "s", "CppAdder/AdderService"));
    if (!proxy) {
        state.SkipWithError("sca.locateservice failed");
        return;
    }
    for (auto _ : state) {
        PyRef method(PyObject_GetAttrString(proxy.get(), "add"));
        PyRef arguments(Py_BuildValue("(dd)", 2.0, 3.0));
        PyRef result(PyObject_Call(method.get(), arguments.get(), nullptr));
        double sum = PyFloat_AsDouble(result.get());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PythonToCpp);

} // namespace

int main(int argc, char** argv) {
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    return runWithRatios(&argc, argv, "Ratios to the baselines of this run:",
                         {{"BM_GilEnsureRelease", "BM_RawPyObjectCall"},
                          {"BM_CppReferenceToPythonComposite", "BM_RawPyObjectCall"},
                          {"BM_CppToPythonComposite", "BM_RawPyObjectCall"},
                          {"BM_CppToPythonStateless", "BM_RawPyObjectCall"},
                          {"BM_PythonToCpp", "BM_RawPyObjectCall"}});
}
