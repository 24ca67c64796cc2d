// The dendrix C functions when the C++ heap runs out at any allocation: each call ends with a
// result or with an error in the environment, and no std::bad_alloc leaves it for a C caller.
#include "failing_allocations.h"

#include <dendrix/dendrix.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class OutOfMemory : public testing::Test {
protected:
    void TearDown() override {
        dendrix_node_free_tree(env, tree);
        ostrak_env_free(env);
    }

    dendrix_node_t* parse(const std::string& xml, const dendrix_parser_limits_t* limits = nullptr) {
        return dendrix_parser_parse_buffer_with_limits(env, xml.data(), xml.size(), limits);
    }

    void failEachAllocationOf(const char* what, const std::function<bool()>& call) {
        ostrak_test::failEachAllocationOf(env, what, call);
    }

    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_CRITICAL);
    dendrix_node_t* tree = nullptr;
};

const std::string kDocument =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soapenv:Body><ns1:add xmlns:ns1=\"http://sample/calculator\" xmlns:xsi="
    "\"http://www.w3.org/2001/XMLSchema-instance\"><param1 xsi:type=\"ns1:n\">40</param1>"
    "<param2>8</param2></ns1:add></soapenv:Body></soapenv:Envelope>";

TEST_F(OutOfMemory, ParsingCopyingAndWritingFailCleanly) {
    dendrix_parser_limits_t tight;
    dendrix_parser_limits_init(&tight);
    tight.max_name_bytes = 4;
    const struct {
        const char* what;
        std::function<bool()> call;
    } cases[] = {
        {"parse",
         [&] {
             dendrix_node_t* node = parse(kDocument);
             dendrix_node_free_tree(env, node);
             return node != nullptr;
         }},
        {"parse malformed", [&] { return parse("<a><b></a>") != nullptr; }},
        {"parse over a limit", [&] { return parse(kDocument, &tight) != nullptr; }},
        {"clone",
         [&] {
             dendrix_node_t* copy = dendrix_node_clone(env, tree);
             dendrix_node_free_tree(env, copy);
             return copy != nullptr;
         }},
        {"to string",
         [&] {
             char* text = dendrix_node_to_string(env, tree);
             OSTRAK_FREE(env, text);
             return text != nullptr;
         }},
    };
    tree = parse(kDocument);
    ASSERT_NE(tree, nullptr);
    char* before = dendrix_node_to_string(env, tree);
    ASSERT_NE(before, nullptr);
    const std::string written = before;
    OSTRAK_FREE(env, before);
    for (const auto& c : cases) {
        failEachAllocationOf(c.what, c.call);
    }
    // Nothing of the tree was lost to the failures.
    char* text = dendrix_node_to_string(env, tree);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text, written);
    OSTRAK_FREE(env, text);
}

} // namespace
