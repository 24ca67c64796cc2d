// Tests of the runtime exceptions, including catching them when another library throws.
#include "CapturingLogWriter.h"
#include "ThrowingLibrary.h"

#include "orvane/sca/core/OrvaneRuntimeException.h"
#include "orvane/sca/core/SystemConfigurationException.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <sstream>
#include <string>

using orvane::sca::OrvaneRuntimeException;
using orvane::sca::SystemConfigurationException;
using orvane::sca::test::CapturedLog;
using orvane::sca::test::LogLine;

namespace {

// Checks what the runtime exceptions print, store, copy and log, mostly by streaming one into a
// string and comparing the whole text. withThreeLocations builds an object and threeLocations
// holds the exact text it must print; the location and copy tests share this pair, so the two have
// to change together. The last test catches exceptions thrown by a library opened at run time.
std::string printed(const OrvaneRuntimeException& e) {
    std::ostringstream out;
    out << e;
    return out.str();
}

TEST(ExceptionTest, DefaultExceptionPrintsThreeLines) {
    OrvaneRuntimeException e;
    EXPECT_STREQ(e.getEClassName(), "OrvaneRuntimeException");
    EXPECT_EQ(e.getSeverity(), 3);
    EXPECT_STREQ(e.getMessageText(), "");
    // Without a location the file and function names are null, not empty, and the printed text
    // stops after the description.
    EXPECT_EQ(e.getFileName(), nullptr);
    EXPECT_EQ(e.getLineNumber(), 0u);
    EXPECT_EQ(e.getFunctionName(), nullptr);
    EXPECT_EQ(printed(e), "Exception object :\n"
                          " class:           OrvaneRuntimeException\n"
                          " description:     \n");
}

TEST(ExceptionTest, ConfigurationErrorIsARuntimeException) {
    try {
        throw SystemConfigurationException("Files::operator[] index out of bounds");
    } catch (const OrvaneRuntimeException& e) {
        // Catching by reference keeps the derived object whole, so the class name is still that of
        // the thrown type although the handler names the base.
        EXPECT_STREQ(e.getEClassName(), "SystemConfigurationException");
        EXPECT_EQ(e.getSeverity(), OrvaneRuntimeException::Severe);
        EXPECT_EQ(printed(e), "Exception object :\n"
                              " class:           SystemConfigurationException\n"
                              " description:     Files::operator[] index out of bounds\n");
    }
}

// The first location set fills the main file, line and function fields; the second and third
// become history entries 1 and 2. The line number 4294967296 is 2 to the power 32, one more than
// 32 bits can hold, so it prints correctly only if it is kept in a wider type all the way.
const char* const threeLocations = "Exception object :\n"
                                   " class:           SystemConfigurationException\n"
                                   " description:     bad\n"
                                   " file name:       a.cpp\n"
                                   " line number:     10\n"
                                   " function:        fa\n"
                                   " location history:\n"
                                   "  1)\n"
                                   "   file:          b.cpp\n"
                                   "   line:          20\n"
                                   "   function:      fb\n"
                                   "  2)\n"
                                   "   file:          c.cpp\n"
                                   "   line:          4294967296\n"
                                   "   function:      fc\n";

std::unique_ptr<SystemConfigurationException> withThreeLocations() {
    auto e = std::make_unique<SystemConfigurationException>("bad");
    e->setLocation("a.cpp", 10, "fa");
    e->setLocation("b.cpp", 20, "fb");
    e->setLocation("c.cpp", 4294967296UL, "fc");
    return e;
}

TEST(ExceptionTest, LocationsPrintThePrimaryOneAndTheHistory) {
    EXPECT_EQ(printed(*withThreeLocations()), threeLocations);

    // A single location still prints the history heading, with no entries below it.
    SystemConfigurationException one("bad");
    one.setLocation("a.cpp", 10, "fa");
    EXPECT_EQ(printed(one), "Exception object :\n"
                            " class:           SystemConfigurationException\n"
                            " description:     bad\n"
                            " file name:       a.cpp\n"
                            " line number:     10\n"
                            " function:        fa\n"
                            " location history:\n");
}

TEST(ExceptionTest, KeepsOnlyTheFirstFiveLocations) {
    OrvaneRuntimeException e;
    // Sets f0 to f6. f0 becomes the main location and f1 to f4 become history entries 1 to 4,
    // which makes five; f5 and f6 are dropped, so no entry 5 may appear.
    for (int i = 0; i < 7; ++i) {
        // This string dies at the end of each pass, so the names can be printed later only if
        // setLocation copies them.
        const std::string file = "f" + std::to_string(i);
        e.setLocation(file.c_str(), static_cast<unsigned long>(i), "g");
    }
    const std::string text = printed(e);
    EXPECT_NE(text.find("  4)\n   file:          f4\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("  5)"), std::string::npos) << text;
    EXPECT_STREQ(e.getFileName(), "f0");
}

TEST(ExceptionTest, CopiesOwnTheirStrings) {
    auto source = withThreeLocations();
    SystemConfigurationException copy(*source);
    SystemConfigurationException assigned("other");
    // Gives the target a location of its own, so the assignment has to replace it and not add to
    // it.
    assigned.setLocation("x.cpp", 1, "fx");
    assigned = *source;
    // The source is destroyed before anything is printed, so a copy that merely shared its strings
    // would be left with dangling pointers.
    source.reset();
    EXPECT_EQ(printed(copy), threeLocations);
    EXPECT_EQ(printed(assigned), threeLocations);

    // Assigning a source with fewer locations leaves none of the target's behind.
    assigned = SystemConfigurationException("plain");
    EXPECT_EQ(printed(assigned), "Exception object :\n"
                                 " class:           SystemConfigurationException\n"
                                 " description:     plain\n");
}

TEST(ExceptionTest, ConstructionAndCopyLogTheRaisedLine) {
    CapturedLog log(1);
    SystemConfigurationException e("M");
    EXPECT_EQ(log.lines, (std::vector<LogLine>{{1, "SystemConfigurationException raised: M"}}));
    // Copy construction logs the raised line a second time, while the assignment below adds none,
    // so the count stays at 2.
    SystemConfigurationException copy(e);
    EXPECT_EQ(log.lines.size(), 2u);
    copy = e;
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(ExceptionTest, StreamOperatorUsesTheOverriddenPrintSelf) {
    struct Custom : OrvaneRuntimeException {
        std::ostream& PrintSelf(std::ostream& os) const override { return os << "custom"; }
    };
    // printed takes a reference to the base class, so "custom" can appear only if the stream
    // operator calls PrintSelf virtually.
    EXPECT_EQ(printed(Custom()), "custom");
}

TEST(ExceptionTest, CaughtByReferenceWhenThrownInAnotherLibrary) {
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so the handlers below work
    // only if the exception types are still recognised as the same on both sides.
    void* library = dlopen(ORVANE_THROWING_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // dlsym returns an untyped pointer; taking the type from the declared function keeps the cast
    // in step with the header.
    auto entry =
        reinterpret_cast<decltype(&orvane_test_throwers)>(dlsym(library, "orvane_test_throwers"));
    ASSERT_NE(entry, nullptr);
    const orvane::sca::test::Throwers* throwers = entry();

    // The checks inside a handler are skipped when nothing is thrown, so the flag is what makes a
    // missing exception fail the test.
    bool caught = false;
    try {
        throwers->throwConfigurationError("from the library");
    } catch (SystemConfigurationException& e) {
        caught = true;
        EXPECT_STREQ(e.getMessageText(), "from the library");
        EXPECT_STREQ(e.getFileName(), "ThrowingLibrary.cpp");
    }
    EXPECT_TRUE(caught);

    caught = false;
    try {
        throwers->throwLibraryOwnError("own");
    } catch (OrvaneRuntimeException& e) {
        caught = true;
        EXPECT_STREQ(e.getEClassName(), "LibraryOwnException");
        EXPECT_EQ(e.getSeverity(), OrvaneRuntimeException::Error);
        EXPECT_STREQ(e.getMessageText(), "own");
    }
    EXPECT_TRUE(caught);
    // Closing comes after both handlers have ended, because the exception objects may need the
    // library's code until they are destroyed.
    dlclose(library);
}

} // namespace
