// Composite references over SOAP: a C++ client calling GrandLedger's ConversionComponent,
// whose reference CalculatorByWsdl sends mul to the Calculator's SOAP 1.2 service, against
// the engine's own client sending the same request over a connection it keeps, and the same
// client made anew for every call; from 1 and 8 threads. The service runs in another process
// (bench/ws_reference_bench.sh starts it and prepares the application).
// Environment: ORVANE_SCACPP, ORVANE_SCACPP_ROOT and ORVANE_SCACPP_COMPONENT as for any
// client; ORVANE_BENCH_CALCULATOR the address of the Calculator service.
#include "RatioReporter.h"

#include "sample.grandledger/Conversion.h"

#include "osoa/sca/sca.h"

#include <dendrix/dendrix.h>
#include <ostrak/ostrak_engine.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* mulRequest =
    "<c:mul xmlns:c=\"http://sample/calculator\"><c:a>40.5</c:a><c:b>2</c:b></c:mul>";
constexpr const char* mulAction = "http://sample/calculator#mul";

const char* calculatorAddress() {
    static const char* address = std::getenv("ORVANE_BENCH_CALCULATOR");
    return address;
}

Conversion* conversion() {
    static Conversion* component = static_cast<Conversion*>(
        osoa::sca::CompositeContext::getCurrent().locateService(
            "ConversionComponent/ConversionService"));
    return component;
}

// One engine client with its environment and the options of the mul request.
struct EngineClient {
    ostrak_env_t* env = ostrak_env_create_all("/dev/null", OSTRAK_LOG_LEVEL_CRITICAL);
    ostrak_svc_client_t* client = ostrak_svc_client_create(env, nullptr);
    dendrix_node_t* payload =
        dendrix_parser_parse_buffer(env, mulRequest, std::char_traits<char>::length(mulRequest));

    EngineClient() {
        ostrak_options_t* options = ostrak_options_create(env);
        ostrak_options_set_to(env, options, ostrak_endpoint_ref_create(env, calculatorAddress()));
        ostrak_options_set_action(env, options, mulAction);
        ostrak_options_set_soap_version(env, options, OSTRAK_SOAP_VERSION_12);
        ostrak_svc_client_set_options(env, client, options);
    }
    ~EngineClient() {
        dendrix_node_free_tree(env, payload);
        ostrak_svc_client_free(env, client);
        ostrak_env_free(env);
    }
    EngineClient(const EngineClient&) = delete;
    EngineClient& operator=(const EngineClient&) = delete;

    bool call() { return ostrak_svc_client_send_receive(env, client, payload) != nullptr; }
};

void conversionCall(benchmark::State& state) {
    Conversion* component = conversion();
    for (auto _ : state) {
        if (component->convert(40.5, 2) != 81) {
            state.SkipWithError("wrong product");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void engineClientKeptConnection(benchmark::State& state) {
    EngineClient client;
    for (auto _ : state) {
        if (!client.call()) {
            state.SkipWithError("the Calculator service did not answer");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EngineClientPerCall(benchmark::State& state) {
    for (auto _ : state) {
        EngineClient client;
        if (!client.call()) {
            state.SkipWithError("the Calculator service did not answer");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ConversionCall(benchmark::State& state) { conversionCall(state); }
void BM_ConversionCall8(benchmark::State& state) { conversionCall(state); }
void BM_EngineClientKeptConnection(benchmark::State& state) { engineClientKeptConnection(state); }
void BM_EngineClientKeptConnection8(benchmark::State& state) { engineClientKeptConnection(state); }

BENCHMARK(BM_EngineClientKeptConnection)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_EngineClientPerCall)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ConversionCall)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_EngineClientKeptConnection8)->Threads(8)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ConversionCall8)->Threads(8)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    if (calculatorAddress() == nullptr) {
        std::fprintf(stderr, "ws_reference_bench: set ORVANE_BENCH_CALCULATOR (run "
                             "bench/ws_reference_bench.sh)\n");
        return 2;
    }
    return runWithRatios(&argc, argv, "Ratios to the baselines of this run (time per call):",
                         {{"BM_ConversionCall", "BM_EngineClientKeptConnection"},
                          {"BM_ConversionCall8", "BM_EngineClientKeptConnection8"},
                          {"BM_EngineClientPerCall", "BM_EngineClientKeptConnection"}});
}
