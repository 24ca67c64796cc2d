// Fuzz target: the engine's XML parser. A document that parses is serialised; the text parses
// back and serialises to the same text, and so does a copy of the tree.
#include "FuzzSupport.h"

#include <dendrix/dendrix.h>
#include <ostrak/ostrak_util.h>

#include <cstdint>
#include <memory>

namespace {

struct Env {
    ostrak_env_t* env = ostrak_env_create_all(ORVANE_FUZZ_LOG, OSTRAK_LOG_LEVEL_CRITICAL);
    ~Env() { ostrak_env_free(env); }
};

const ostrak_env_t* environment() {
    static Env env;
    return env.env;
}

struct Tree {
    dendrix_node_t* node;
    ~Tree() { dendrix_node_free_tree(environment(), node); }
};

std::string textOf(const dendrix_node_t* node) {
    char* text = dendrix_node_to_string(environment(), node);
    if (text == nullptr) {
        orvane_fuzz::fail("a parsed tree serialises", "dendrix_node_to_string returned null");
    }
    std::string copy(text);
    OSTRAK_FREE(environment(), text);
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ostrak_env_t* env = environment();
    Tree parsed{dendrix_parser_parse_buffer(env, reinterpret_cast<const char*>(data), size)};
    if (parsed.node == nullptr) {
        return 0;
    }
    const std::string first = textOf(parsed.node);
    Tree again{dendrix_parser_parse_buffer(env, first.data(), first.size())};
    if (again.node == nullptr) {
        orvane_fuzz::fail("a serialised tree parses back", first);
    }
    const std::string second = textOf(again.node);
    if (second != first) {
        orvane_fuzz::fail("a serialised tree parses back unchanged",
                          "first:\n" + first + "\nsecond:\n" + second);
    }
    Tree copy{dendrix_node_clone(env, parsed.node)};
    if (copy.node == nullptr || textOf(copy.node) != first) {
        orvane_fuzz::fail("a copy of a tree serialises as the tree", first);
    }
    return 0;
}
