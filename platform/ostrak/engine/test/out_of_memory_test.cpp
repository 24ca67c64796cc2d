// The engine's C functions when the C++ heap runs out at any allocation: loading a repository
// and a call through the client end with a result or an error, no std::bad_alloc reaches the C
// caller, nothing leaks (the sanitizer pass checks), and the client serves the next call.
#include "failing_allocations.h"
#include "test_support.h"

#include <dendrix/dendrix.h>
#include <ostrak/ostrak_engine.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using ostrak_test::Env;
using ostrak_test::failEachAllocationOf;

TEST(EngineOutOfMemory, LoadingTheRepositoryFailsCleanly) {
    Env env;
    failEachAllocationOf(env, "repository", [&] {
        ostrak_conf_t* conf = ostrak_conf_create(env, OSTRAK_TEST_REPOSITORY);
        ostrak_conf_free(env, conf);
        return conf != nullptr;
    });
}

TEST(EngineOutOfMemory, AFailedCallLeavesTheClientServing) {
    ostrak_test::TestServer server;
    ASSERT_NE(server.port(), 0u);
    Env env;
    ostrak_svc_client_t* client = ostrak_svc_client_create(env, OSTRAK_TEST_REPOSITORY);
    ASSERT_NE(client, nullptr) << env.errorMessage();
    ostrak_options_t* options = ostrak_options_create(env);
    const std::string address = server.url("/ostrak/services/EchoService");
    ostrak_options_set_to(env, options, ostrak_endpoint_ref_create(env, address.c_str()));
    ostrak_options_set_action(env, options, "urn:orvane:echo#echo");
    ostrak_svc_client_set_options(env, client, options);

    dendrix_namespace_t* ns = dendrix_namespace_create(env, "urn:orvane:echo", "e");
    dendrix_node_t* request = nullptr;
    dendrix_element_create(env, nullptr, "echo", ns, &request);
    dendrix_element_set_text(env, dendrix_element_create(env, request, "text", ns, nullptr),
                             "still serving");
    dendrix_namespace_free(env, ns);

    failEachAllocationOf(env, "call", [&] {
        return ostrak_svc_client_send_receive(env, client, request) != nullptr;
    });
    dendrix_node_t* response = ostrak_svc_client_send_receive(env, client, request);
    ASSERT_NE(response, nullptr) << env.errorMessage();
    char* text = dendrix_node_to_string(env, response);
    EXPECT_NE(std::string(text).find("still serving"), std::string::npos) << text;
    OSTRAK_FREE(env, text);

    dendrix_node_free_tree(env, request);
    ostrak_svc_client_free(env, client);
}

} // namespace
