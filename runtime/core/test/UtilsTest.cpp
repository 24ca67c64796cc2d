// Tests of the string splitters.
#include "orvane/sca/util/Utils.h"

#include <gtest/gtest.h>

#include <string>

using orvane::sca::Utils;

namespace {

// Runs four string splitters from one table, then checks two of them with the input doubling as
// the first output. Each row names its splitter as text, and split() turns that name into the
// matching call. Both outputs start out as "stale", so a splitter that leaves one of them
// untouched fails its row.
struct SplitCase {
    const char* splitter;
    const char* separator; // unused by tokeniseUri and tokeniseQName
    const char* input;
    const char* first;
    const char* second;
};

void split(const SplitCase& c, const std::string& input, std::string& first, std::string& second) {
    const std::string splitter = c.splitter;
    if (splitter == "tokeniseString") {
        Utils::tokeniseString(c.separator, input, first, second);
    } else if (splitter == "rTokeniseString") {
        Utils::rTokeniseString(c.separator, input, first, second);
    } else if (splitter == "tokeniseUri") {
        Utils::tokeniseUri(input, first, second);
    } else {
        // Any other name ends up here, so a further splitter needs a branch of its own above.
        Utils::tokeniseQName(input, first, second);
    }
}

// Without a separator the whole input becomes the first token for tokeniseString and tokeniseUri,
// but the second for rTokeniseString and tokeniseQName. The reverse splitter cuts at the last
// separator: "x/y/z" gives "x/y" and "z". "u#" has nothing after the separator, so tokeniseQName
// takes "u" as the name.
const SplitCase splitCases[] = {
    {"tokeniseString", "/", "a/", "a", ""},
    {"tokeniseString", "/", "/a", "", "a"},
    {"tokeniseString", "/", "a/b/c", "a", "b/c"},
    {"tokeniseString", "/", "abc", "abc", ""},
    {"tokeniseString", "/", "", "", ""},
    // The second token starts one character after the separator, whatever its length.
    {"tokeniseString", "::", "a::b", "a", ":b"},
    {"rTokeniseString", "/", "x/y/z", "x/y", "z"},
    {"rTokeniseString", "/", "xyz", "", "xyz"},
    {"rTokeniseString", "/", "x/", "x", ""},
    {"rTokeniseString", "::", "a::b::c", "a::b", ":c"},
    {"tokeniseUri", "", "A/b", "A", "b"},
    {"tokeniseUri", "", "A", "A", ""},
    {"tokeniseUri", "", "A/b/c", "A", "b/c"},
    {"tokeniseQName", "", "u#n", "u", "n"},
    {"tokeniseQName", "", "n", "", "n"},
    {"tokeniseQName", "", "u#", "", "u"},
    {"tokeniseQName", "", "#n", "", "n"},
    {"tokeniseQName", "", "http://x/y#T#U", "http://x/y", "T#U"},
};

TEST(UtilsTest, SplittersFollowTheirEdgeRules) {
    for (const SplitCase& c : splitCases) {
        std::string first = "stale", second = "stale";
        split(c, c.input, first, second);
        EXPECT_EQ(first, c.first) << c.splitter << "(\"" << c.separator << "\", \"" << c.input
                                  << "\")";
        EXPECT_EQ(second, c.second)
            << c.splitter << "(\"" << c.separator << "\", \"" << c.input << "\")";
    }
}

// With the input passed as the first output as well, the second token is taken from the
// already shortened string and comes out empty.
TEST(UtilsTest, InputThatIsAlsoTheFirstOutputLeavesTheSecondEmpty) {
    std::string text = "a/b";
    std::string second = "stale";
    Utils::tokeniseString("/", text, text, second);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(second, "");

    text = "x/y/z";
    second = "stale";
    Utils::rTokeniseString("/", text, text, second);
    EXPECT_EQ(text, "x/y");
    EXPECT_EQ(second, "");

    text = "xyz";
    // With no separator the first token is the whole input, so writing it over the input changes
    // nothing.
    Utils::tokeniseString("/", text, text, second);
    EXPECT_EQ(text, "xyz");
    EXPECT_EQ(second, "");
}

} // namespace
