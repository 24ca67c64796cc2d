// Tests of the environment, the error table and the log.
#include <ostrak/ostrak_util.h>

#include <gtest/gtest.h>

TEST(Placeholder, Builds) {
    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_INFO);
    ASSERT_NE(env, nullptr);
    ostrak_env_free(env);
}
