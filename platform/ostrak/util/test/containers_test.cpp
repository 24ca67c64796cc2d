// Tests of the array list, the hash table, qualified names and the string helpers.
#include <ostrak/ostrak_util.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The test framework builds a new fixture object for each test, so every test starts with its own
// environment and an empty error record, and TearDown releases it.
class Utilities : public testing::Test {
protected:
    void TearDown() override { ostrak_env_free(env); }
    int lastError() const { return ostrak_error_get_number(ostrak_env_get_error(env)); }

    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_CRITICAL);
};

} // namespace

TEST_F(Utilities, ArrayListKeepsOrderAndRefusesIndexesOutOfRange) {
    int a = 1, b = 2, c = 3;
    ostrak_array_list_t* list = ostrak_array_list_create(env, 0);
    ASSERT_NE(list, nullptr);
    // The list was created with 0, so these adds go well past the number given at creation.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(ostrak_array_list_add(env, list, &a), OSTRAK_SUCCESS);
    }
    EXPECT_EQ(ostrak_array_list_size(env, list), 100);
    // set returns the element it replaces. The insert at 0 then shifts the others up, giving c, b,
    // a and so on with 101 elements, and the remove brings the size back to 100.
    EXPECT_EQ(ostrak_array_list_set(env, list, 0, &b), &a);
    EXPECT_EQ(ostrak_array_list_add_at(env, list, 0, &c), OSTRAK_SUCCESS);
    EXPECT_EQ(ostrak_array_list_get(env, list, 0), &c);
    EXPECT_EQ(ostrak_array_list_get(env, list, 1), &b);
    EXPECT_EQ(ostrak_array_list_remove(env, list, 0), &c);
    EXPECT_EQ(ostrak_array_list_size(env, list), 100);
    EXPECT_TRUE(ostrak_array_list_contains(env, list, &b));
    EXPECT_FALSE(ostrak_array_list_contains(env, list, &c));
    EXPECT_EQ(ostrak_array_list_add(env, list, nullptr), OSTRAK_SUCCESS) << "null is an element";

    // The null element made the size 101, so 0 to 100 are valid and 101 is the first index refused
    // above.
    for (int index : {-1, 101, 1000}) {
        // Without the clear, the error left by the previous index would satisfy the check even if
        // this call set none.
        ostrak_env_clear_error(env);
        EXPECT_EQ(ostrak_array_list_get(env, list, index), nullptr) << index;
        EXPECT_EQ(lastError(), OSTRAK_ERROR_INVALID_PARAM) << index;
    }
    // With 101 elements, inserting at 102 would leave a gap behind the end, and 101 names no
    // element to remove.
    EXPECT_EQ(ostrak_array_list_add_at(env, list, 102, &a), OSTRAK_FAILURE);
    EXPECT_EQ(ostrak_array_list_remove(env, list, 101), nullptr);
    ostrak_array_list_free(env, list);

    // A null list reads as empty, refuses additions and may be passed to free.
    EXPECT_EQ(ostrak_array_list_size(env, nullptr), 0);
    EXPECT_EQ(ostrak_array_list_add(env, nullptr, &a), OSTRAK_FAILURE);
    ostrak_array_list_free(env, nullptr);
}

TEST_F(Utilities, HashTreatsStringKeysAndCountedKeysAlike) {
    int one = 1, two = 2, three = 3;
    ostrak_hash_t* hash = ostrak_hash_make(env);
    ASSERT_NE(hash, nullptr);

    char key[] = "OrvaneDispatcher";
    ASSERT_EQ(ostrak_hash_set(env, hash, key, OSTRAK_HASH_KEY_STRING, &one), OSTRAK_SUCCESS);
    key[0] = 'X'; // the table keeps its own copy of the key
    EXPECT_EQ(ostrak_hash_get(env, hash, "OrvaneDispatcher", OSTRAK_HASH_KEY_STRING), &one);
    // "OrvaneDispatcher" has 16 characters, so a string key and a counted key of 16 must meet in
    // the same entry; the terminator is not part of the key.
    EXPECT_EQ(ostrak_hash_get(env, hash, "OrvaneDispatcher", 16), &one);
    EXPECT_EQ(ostrak_hash_get(env, hash, "OrvaneDispatcherXYZ", 16), &one) << "counted prefix";
    EXPECT_EQ(ostrak_hash_get(env, hash, "Orvane", OSTRAK_HASH_KEY_STRING), nullptr);

    ostrak_hash_set(env, hash, "OrvaneDispatcher", OSTRAK_HASH_KEY_STRING, &two);
    EXPECT_EQ(ostrak_hash_get(env, hash, "OrvaneDispatcher", OSTRAK_HASH_KEY_STRING), &two)
        << "overwrite";
    // The zero byte in the middle shows that a counted key is not cut at the first terminator:
    // looking up "a" as a string must miss.
    const char binary[] = {'a', '\0', 'b'};
    ostrak_hash_set(env, hash, binary, 3, &three);
    EXPECT_EQ(ostrak_hash_get(env, hash, "a", OSTRAK_HASH_KEY_STRING), nullptr);
    EXPECT_EQ(ostrak_hash_get(env, hash, binary, 3), &three);
    // Overwriting added no entry, so only the name and the binary key are counted.
    EXPECT_EQ(ostrak_hash_count(env, hash), 2u);

    // Collecting into a map keeps the checks independent of the order in which the table is
    // walked. The keys are built with their length because one contains a zero byte.
    std::map<std::string, void*> seen;
    for (ostrak_hash_index_t* index = ostrak_hash_first(env, hash); index != nullptr;
         index = ostrak_hash_next(env, index)) {
        const void* k = nullptr;
        long length = 0;
        void* value = nullptr;
        ostrak_hash_this(env, index, &k, &length, &value);
        seen[std::string(static_cast<const char*>(k), static_cast<size_t>(length))] = value;
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen["OrvaneDispatcher"], &two);
    EXPECT_EQ(seen[std::string(binary, 3)], &three);
    // The loop above ran until ostrak_hash_next gave null and frees no index itself; one dropped
    // earlier is handed back by the caller.
    ostrak_hash_index_free(env, ostrak_hash_first(env, hash)); // a loop left early

    ostrak_hash_set(env, hash, binary, 3, nullptr);
    EXPECT_EQ(ostrak_hash_count(env, hash), 1u) << "a null value removes the key";
    EXPECT_EQ(ostrak_hash_set(env, hash, nullptr, 1, &one), OSTRAK_FAILURE);
    EXPECT_EQ(ostrak_hash_set(env, hash, "k", -5, &one), OSTRAK_FAILURE);
    ostrak_hash_free(env, hash);
    EXPECT_EQ(ostrak_hash_first(env, nullptr), nullptr);
}

TEST_F(Utilities, QualifiedNamesCompareByNamespaceAndLocalPart) {
    // A missing namespace and prefix read back as empty strings, not as null.
    ostrak_qname_t* execute = ostrak_qname_create(env, "execute", nullptr, nullptr);
    ASSERT_NE(execute, nullptr);
    EXPECT_STREQ(ostrak_qname_get_localpart(env, execute), "execute");
    EXPECT_STREQ(ostrak_qname_get_uri(env, execute), "");
    EXPECT_STREQ(ostrak_qname_get_prefix(env, execute), "");

    // The two names differ in their prefix alone, which equality ignores but a clone keeps.
    ostrak_qname_t* a = ostrak_qname_create(env, "add", "http://calc", "ns1");
    ostrak_qname_t* b = ostrak_qname_create(env, "add", "http://calc", "other");
    ostrak_qname_t* copy = ostrak_qname_clone(env, a);
    EXPECT_TRUE(ostrak_qname_equals(env, a, b));
    EXPECT_TRUE(ostrak_qname_equals(env, a, copy));
    EXPECT_STREQ(ostrak_qname_get_prefix(env, copy), "ns1");
    EXPECT_FALSE(ostrak_qname_equals(env, a, execute));
    EXPECT_FALSE(ostrak_qname_equals(env, a, nullptr));
    // The text is allocated for the caller. The namespace stands in braces before the local part
    // and is left out, braces included, when it is empty.
    char* text = ostrak_qname_to_string(env, a);
    EXPECT_STREQ(text, "{http://calc}add");
    OSTRAK_FREE(env, text);
    text = ostrak_qname_to_string(env, execute);
    EXPECT_STREQ(text, "execute");
    OSTRAK_FREE(env, text);

    // The local part is the one piece a name cannot do without.
    EXPECT_EQ(ostrak_qname_create(env, nullptr, "http://calc", nullptr), nullptr);
    EXPECT_EQ(lastError(), OSTRAK_ERROR_INVALID_NULL_PARAM);
    // The clone is freed as well as its source, so the two must not share storage that either one
    // releases.
    for (ostrak_qname_t* qname : {execute, a, b, copy}) {
        ostrak_qname_free(env, qname);
    }
}

TEST_F(Utilities, StrcmpIsNullSafeAndCopiesComeFromTheAllocator) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } const cases[] = {
        {nullptr, nullptr, 0}, {nullptr, "", -1},  {"", nullptr, 1},
        {"-h", "-h", 0},       {"add", "sub", -1}, {"sub", "add", 1},
    };
    for (const Case& c : cases) {
        const int result = ostrak_strcmp(c.a, c.b);
        // strcmp promises the sign of its result, not its size. This reduces any value to -1, 0 or
        // 1: for -15 it is 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
    }

    char* copy = ostrak_strdup(env, "CalculatorService");
    EXPECT_STREQ(copy, "CalculatorService");
    // The count of 10 cuts the text after "Calculator"; the copy gets its own terminator there.
    char* part = ostrak_strndup(env, "CalculatorService", 10);
    EXPECT_STREQ(part, "Calculator");
    // The null second part counts as empty, but the result is still a separate allocation, so all
    // three strings are freed.
    char* joined = ostrak_stracat(env, part, nullptr);
    EXPECT_STREQ(joined, "Calculator");
    for (char* s : {copy, part, joined}) {
        OSTRAK_FREE(env, s);
    }
    EXPECT_EQ(ostrak_strdup(env, nullptr), nullptr);
}
