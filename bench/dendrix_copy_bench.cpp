// Copying the children of a request element, as the echo service does, under many namespace
// declarations in scope next to the same copies under few: the ratio stays near 1 when a
// copy's cost does not grow with the declarations in scope.
#include "RatioReporter.h"

#include <dendrix/dendrix.h>
#include <ostrak/ostrak_util.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kChildren = 4000;
constexpr int kWrappers = 2;

// An envelope whose request element is nested in kWrappers elements that each declare
// `declarations` prefixes (at most the parser's limit per element); every child's text names
// the outermost prefix, the one a look-up from the child reaches last.
std::string request(int declarations) {
    std::string text = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
    for (int w = 0; w < kWrappers; ++w) {
        text += "<w";
        for (int i = 0; i < declarations; ++i) {
            const std::string n = std::to_string(w * declarations + i);
            text += " xmlns:p" + n + "=\"urn:p" + n + "\"";
        }
        text += ">";
    }
    const std::string qname = "p" + std::to_string(declarations - 1) + ":x";
    text += "<e:echo xmlns:e=\"urn:orvane:echo\">";
    for (int i = 0; i < kChildren; ++i) {
        text += "<e:text>" + qname + "</e:text>";
    }
    text += "</e:echo>";
    for (int w = 0; w < kWrappers; ++w) {
        text += "</w>";
    }
    return text + "</s:Body></s:Envelope>";
}

// The request element of a parsed envelope: the innermost element with element children.
dendrix_node_t* echoElement(const ostrak_env_t* env, dendrix_node_t* envelope) {
    dendrix_node_t* node = dendrix_node_get_first_element_child(env, envelope);
    for (dendrix_node_t* child = dendrix_node_get_first_element_child(env, node);
         child != nullptr && dendrix_node_get_first_element_child(env, child) != nullptr;
         child = dendrix_node_get_first_element_child(env, child)) {
        node = child;
    }
    return node;
}

// What the echo service does: a response holding a copy of each child of the request.
void copyChildren(benchmark::State& state, int declarations) {
    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_CRITICAL);
    const std::string text = request(declarations);
    dendrix_node_t* envelope = dendrix_parser_parse_buffer(env, text.data(), text.size());
    if (envelope == nullptr) {
        state.SkipWithError("the request does not parse");
        ostrak_env_free(env);
        return;
    }
    dendrix_node_t* echo = echoElement(env, envelope);
    for (auto _ : state) {
        dendrix_node_t* response = nullptr;
        dendrix_element_create(env, nullptr, "echoResponse", nullptr, &response);
        for (dendrix_node_t* child = dendrix_node_get_first_element_child(env, echo);
             child != nullptr; child = dendrix_node_get_next_element_sibling(env, child)) {
            dendrix_node_add_child(env, response, dendrix_node_clone(env, child));
        }
        dendrix_node_free_tree(env, response);
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
    dendrix_node_free_tree(env, envelope);
    ostrak_env_free(env);
}

void BM_CopyUnder2Declarations(benchmark::State& state) {
    copyChildren(state, 1);
}
void BM_CopyUnder128Declarations(benchmark::State& state) {
    copyChildren(state, 64);
}

BENCHMARK(BM_CopyUnder2Declarations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyUnder128Declarations)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWithRatios(&argc, argv, "ratio (copies under 128 declarations in scope / under 2):",
                         {{"BM_CopyUnder128Declarations", "BM_CopyUnder2Declarations"}});
}
