// Tests of service and operation names from request addresses.
#include <ostrak/ostrak_util.h>

#include <gtest/gtest.h>

namespace {

// One address and the names expected from it. A service with a null operation means the address is
// accepted but names no operation.
struct UrlCase {
    const char* address;
    const char* service; // null: the address is refused
    const char* operation;
};

const UrlCase urlCases[] = {
    {"http://host:9090/ostrak/services/CalculatorService/add", "CalculatorService", "add"},
    {"http://host:9090/ostrak/services/CalculatorService", "CalculatorService", nullptr},
    {"http://host:9090/ostrak/services/CalculatorService/", "CalculatorService", nullptr},
    {"http://host:9090/ostrak/services/CalculatorService/add/", "CalculatorService", "add"},
    {"/ostrak/services/Echo/echo", "Echo", "echo"},
    {"https://user@host/ostrak/services/Echo?wsdl", "Echo", nullptr},
    {"http://host/ostrak/services/Echo/echo?x=/y#frag", "Echo", "echo"},
    {"http://host/ostrak/services/my-svc_1.2/op_x", "my-svc_1.2", "op_x"},
    {"http://host:9090/ostrak/services/", nullptr, nullptr},
    {"http://host:9090/ostrak/services", nullptr, nullptr},
    {"http://host:9090/axis/services/Echo", nullptr, nullptr},
    {"http://host:9090/other/ostrak/services/Echo", nullptr, nullptr},
    {"http://host:9090", nullptr, nullptr},
    {"http://host:9090/ostrak/services/Echo/echo/extra", nullptr, nullptr},
    {"http://host:9090/ostrak/services//echo", nullptr, nullptr},
    {"http://host:9090/ostrak/services/Echo//", nullptr, nullptr},
    {"http://host:9090/ostrak/services/Echo/.op", nullptr, nullptr},
    {"http://host:9090/ostrak/services/../etc", nullptr, nullptr},
    {"http://host:9090/ostrak/services/.hidden", nullptr, nullptr},
    {"http://host:9090/ostrak/services/Echo%2F/x", nullptr, nullptr},
    {"http://host:9090/ostrak/services/Ec ho", nullptr, nullptr},
    {"", nullptr, nullptr},
};

class UrlParsing : public testing::TestWithParam<UrlCase> {};

} // namespace

TEST_P(UrlParsing, GivesServiceAndOperationOrRefuses) {
    const UrlCase& c = GetParam();
    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_CRITICAL);
    char** names = ostrak_parse_request_url_for_svc_and_op(env, c.address);
    // Checking the number as well as the null result keeps another failure, such as running out of
    // memory, from passing as a refusal.
    if (c.service == nullptr) {
        EXPECT_EQ(names, nullptr);
        EXPECT_EQ(ostrak_error_get_number(ostrak_env_get_error(env)),
                  OSTRAK_ERROR_URL_NOT_SERVICE_PATH);
    } else {
        ASSERT_NE(names, nullptr);
        EXPECT_STREQ(names[0], c.service);
        // EXPECT_STREQ takes two nulls as equal and a null and a string as different, so this also
        // covers addresses without an operation.
        EXPECT_STREQ(names[1], c.operation);
        // The result is three allocations, so the strings are freed before the array that points
        // to them.
        OSTRAK_FREE(env, names[0]);
        OSTRAK_FREE(env, names[1]);
        OSTRAK_FREE(env, names);
    }
    ostrak_env_free(env);
}

// Turns each row of the table into a test of its own, so one bad address does not hide the others.
INSTANTIATE_TEST_SUITE_P(Addresses, UrlParsing, testing::ValuesIn(urlCases));

TEST(UrlParsingNull, RefusesANullAddress) {
    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_CRITICAL);
    EXPECT_EQ(ostrak_parse_request_url_for_svc_and_op(env, nullptr), nullptr);
    // A null address has its own error number, unlike the empty string in the table, which counts
    // as an address outside the services path.
    EXPECT_EQ(ostrak_error_get_number(ostrak_env_get_error(env)), OSTRAK_ERROR_INVALID_NULL_PARAM);
    ostrak_env_free(env);
}
