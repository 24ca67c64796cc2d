// Tests of the engine's entries of the composite-service library that need no running
// runtime: the skeleton's life and requests refused before the runtime is asked.
#include "orvane/sca/ws/OstrakService.h"

#include <dendrix/dendrix.h>
#include <ostrak/ostrak_engine.h>
#include <ostrak/ostrak_util.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void keepLine(void* lines, ostrak_log_levels_t, const char* line) {
    static_cast<std::vector<std::string>*>(lines)->push_back(line);
}

class OstrakServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ostrak_allocator_t* allocator = ostrak_allocator_init(nullptr);
        ostrak_log_writer_t writer{&keepLine, nullptr, &lines};
        env = ostrak_env_create_with_error_log(allocator, ostrak_error_create(allocator),
                                               ostrak_log_create(allocator, &writer, nullptr));
    }
    void TearDown() override { ostrak_env_free(env); }

    bool logged(const std::string& text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
    ostrak_env_t* env = nullptr;
};

TEST_F(OstrakServiceTest, SkeletonLifeReleasesItsFunctionList) {
    EXPECT_EQ(ostrak_remove_instance(nullptr, env), 0);
    ostrak_svc_skeleton_t* skeleton = nullptr;
    ASSERT_EQ(ostrak_get_instance(&skeleton, env), 1);
    EXPECT_EQ(skeleton->func_array, nullptr);
    EXPECT_EQ(skeleton->ops->init_with_svc, nullptr);
    EXPECT_EQ(skeleton->ops->on_fault, nullptr);
    EXPECT_EQ(skeleton->ops->init(skeleton, env), 1);
    EXPECT_NE(skeleton->func_array, nullptr);
    // The leak check of the sanitizer build sees the list go with the skeleton.
    EXPECT_EQ(ostrak_remove_instance(skeleton, env), 1);
}

TEST_F(OstrakServiceTest, RequestsWithoutAnElementAreRefused) {
    ostrak_svc_skeleton_t* skeleton = nullptr;
    ASSERT_EQ(ostrak_get_instance(&skeleton, env), 1);
    dendrix_node_t* text = dendrix_text_create(env, nullptr, "not an element");
    ostrak_conf_t* conf = ostrak_conf_create_empty(env);
    ostrak_msg_ctx_t* msgCtx = ostrak_msg_ctx_create(env, conf);
    for (dendrix_node_t* node : {static_cast<dendrix_node_t*>(nullptr), text}) {
        lines.clear();
        ostrak_env_clear_error(env);
        EXPECT_EQ(skeleton->ops->invoke(skeleton, env, node, msgCtx), nullptr);
        EXPECT_TRUE(logged("OstrakService_invoke: invalid OM parameters in request"));
        EXPECT_STREQ(ostrak_error_get_message(ostrak_env_get_error(env)),
                     "The composite service could not answer the request");
    }
    ostrak_msg_ctx_free(env, msgCtx);
    ostrak_conf_free(env, conf);
    dendrix_node_free_tree(env, text);
    ostrak_remove_instance(skeleton, env);
}

} // namespace
