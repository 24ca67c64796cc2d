// Tests of the dispatcher module: the module record, its handler map, and what the handler
// does to message contexts of an engine configuration built in the test.
#include "orvane/sca/ws/OstrakDispatcher.h"

#include <ostrak/ostrak_engine.h>
#include <ostrak/ostrak_util.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void keepLine(void* lines, ostrak_log_levels_t, const char* line) {
    static_cast<std::vector<std::string>*>(lines)->push_back(line);
}

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ostrak_allocator_t* allocator = ostrak_allocator_init(nullptr);
        ostrak_log_writer_t writer{&keepLine, nullptr, &lines};
        ostrak_log_t* log = ostrak_log_create(allocator, &writer, nullptr);
        ostrak_log_set_level(log, OSTRAK_LOG_LEVEL_DEBUG);
        env = ostrak_env_create_with_error_log(allocator, ostrak_error_create(allocator), log);
        conf = ostrak_conf_create_empty(env);
        orvaneService = addService("OrvaneService", true);
        otherService = addService("Other", false);
        msgCtx = ostrak_msg_ctx_create(env, conf);
        ostrak_msg_ctx_set_server_side(env, msgCtx, OSTRAK_TRUE);
        ASSERT_EQ(ostrak_get_instance(&module, env), OSTRAK_SUCCESS);
        ASSERT_EQ(module->ops->fill_handler_create_func_map(module, env), OSTRAK_SUCCESS);
        auto create = reinterpret_cast<ostrak_handler_create_func_t>(ostrak_hash_get(
            env, module->handler_create_func_map, "OrvaneDispatcher", OSTRAK_HASH_KEY_STRING));
        ASSERT_NE(create, nullptr);
        handler = create(env, nullptr);
        ASSERT_NE(handler, nullptr);
    }
    void TearDown() override {
        ostrak_handler_free(env, handler);
        EXPECT_EQ(ostrak_remove_instance(module, env), OSTRAK_SUCCESS);
        ostrak_msg_ctx_free(env, msgCtx);
        ostrak_conf_free(env, conf);
        ostrak_env_free(env);
    }

    ostrak_svc_t* addService(const char* name, bool withExecute) {
        ostrak_svc_t* service = ostrak_svc_create(env, name);
        for (const char* operation : {"execute", "add"}) {
            if (withExecute || std::string(operation) != "execute") {
                ostrak_qname_t* qname = ostrak_qname_create(env, operation, nullptr, nullptr);
                ostrak_svc_add_op(env, service, ostrak_op_create_with_qname(env, qname));
                ostrak_qname_free(env, qname);
            }
        }
        ostrak_conf_add_svc(env, conf, service);
        return service;
    }

    const char* operationName() {
        ostrak_op_t* operation = ostrak_msg_ctx_get_op(env, msgCtx);
        return operation != nullptr ? ostrak_op_get_name(env, operation) : nullptr;
    }

    std::vector<std::string> lines;
    ostrak_env_t* env = nullptr;
    ostrak_conf_t* conf = nullptr;
    ostrak_svc_t* orvaneService = nullptr;
    ostrak_svc_t* otherService = nullptr;
    ostrak_msg_ctx_t* msgCtx = nullptr;
    ostrak_module_t* module = nullptr;
    ostrak_handler_t* handler = nullptr;
};

TEST_F(DispatcherTest, ARequestWithNeitherGetsOrvaneServiceAndExecute) {
    EXPECT_EQ(handler->ops->invoke(handler, env, msgCtx), OSTRAK_SUCCESS);
    EXPECT_EQ(ostrak_msg_ctx_get_svc(env, msgCtx), orvaneService);
    EXPECT_STREQ(operationName(), "execute");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Service found using target endpoint address"), std::string::npos);
    EXPECT_NE(lines[1].find("OrvaneService execute operation found"), std::string::npos);
}

TEST_F(DispatcherTest, AServiceWithoutOperationGetsItsExecute) {
    ostrak_msg_ctx_set_svc(env, msgCtx, orvaneService);
    EXPECT_EQ(handler->ops->invoke(handler, env, msgCtx), OSTRAK_SUCCESS);
    EXPECT_EQ(ostrak_msg_ctx_get_svc(env, msgCtx), orvaneService);
    EXPECT_STREQ(operationName(), "execute");

    // A service without one keeps no operation, and the handler still lets the request go on.
    ostrak_msg_ctx_set_op(env, msgCtx, nullptr);
    ostrak_msg_ctx_set_svc(env, msgCtx, otherService);
    EXPECT_EQ(handler->ops->invoke(handler, env, msgCtx), OSTRAK_SUCCESS);
    EXPECT_EQ(ostrak_msg_ctx_get_svc(env, msgCtx), otherService);
    EXPECT_EQ(operationName(), nullptr);
}

TEST_F(DispatcherTest, ADispatchedRequestPassesUnchangedAndSilently) {
    ostrak_msg_ctx_set_svc(env, msgCtx, otherService);
    ostrak_msg_ctx_set_op(env, msgCtx, ostrak_svc_get_op_with_name(env, otherService, "add"));
    EXPECT_EQ(handler->ops->invoke(handler, env, msgCtx), OSTRAK_SUCCESS);
    EXPECT_EQ(ostrak_msg_ctx_get_svc(env, msgCtx), otherService);
    EXPECT_STREQ(operationName(), "add");
    EXPECT_TRUE(lines.empty());
    // The find entries are the dispatcher's from now on.
    EXPECT_EQ(ostrak_msg_ctx_find_svc(env, msgCtx), orvaneService);
}

TEST_F(DispatcherTest, ClientSideContextsAndMissingEnvironments) {
    ostrak_msg_ctx_set_server_side(env, msgCtx, OSTRAK_FALSE);
    EXPECT_EQ(handler->ops->invoke(handler, env, msgCtx), OSTRAK_SUCCESS);
    EXPECT_EQ(ostrak_msg_ctx_get_svc(env, msgCtx), nullptr);
    EXPECT_EQ(handler->ops->invoke(handler, nullptr, msgCtx), OSTRAK_FAILURE);
    EXPECT_EQ(OstrakDispatcher_findService(msgCtx, nullptr), nullptr);
    EXPECT_EQ(OstrakDispatcher_findOperation(msgCtx, nullptr, orvaneService), nullptr);
    EXPECT_EQ(OstrakDispatcher_fillHandlerCreateMap(module, nullptr), OSTRAK_FAILURE);
    EXPECT_EQ(ostrak_remove_instance(nullptr, env), OSTRAK_FAILURE);
}

} // namespace
