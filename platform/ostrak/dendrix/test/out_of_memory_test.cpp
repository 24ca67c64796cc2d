// The dendrix C functions when the C++ heap runs out at any allocation: each call ends with a
// result or with an error in the environment, and no std::bad_alloc leaves it for a C caller.
// This program replaces the global operator new, so it is a test program of its own.
#include <dendrix/dendrix.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

namespace {

// How many more allocations succeed before operator new throws; negative: all of them.
thread_local long allocationsLeft = -1;

} // namespace

// Every form of the global operator new and delete is replaced, so that no block of this
// program comes from one allocator and goes back to another (the sanitizers' own operators
// would otherwise serve the forms left out).
void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) {
        --allocationsLeft;
    }
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return ::operator new(size, nothrow);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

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

    // Runs call with the first, second, ... allocation failing, until it runs without a failed
    // allocation. Every failed run must end in the call's own failure with an error set.
    void failEachAllocationOf(const char* what, const std::function<bool()>& call) {
        for (long failing = 0;; ++failing) {
            ostrak_env_clear_error(env);
            allocationsLeft = failing;
            bool succeeded = false;
            try {
                succeeded = call();
            } catch (const std::bad_alloc&) {
                allocationsLeft = -1;
                FAIL() << what << ": std::bad_alloc left the call at allocation " << failing;
            }
            const bool ranOut = allocationsLeft == 0;
            allocationsLeft = -1;
            if (!ranOut) {
                return; // every allocation of the call succeeded
            }
            if (!succeeded) {
                EXPECT_NE(ostrak_error_get_number(ostrak_env_get_error(env)), OSTRAK_ERROR_NONE)
                    << what << ": failed without an error at allocation " << failing;
            }
            ASSERT_LT(failing, 100000) << what;
        }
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
