// LibraryFilesTest: real shared libraries loaded and copied, and scans over a real tree.
#include "orvane/sca/util/Files.h"
#include "orvane/sca/util/Library.h"

#include "CapturingLogWriter.h"

#include "orvane/sca/core/SystemConfigurationException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace sca {
namespace test {
namespace {

namespace fs = std::filesystem;

// Checks the shared-library wrapper on a real library, and the directory scanner on a tree built
// anew for each test. The library tests load by name, call a marker function to prove that the
// code is mapped, and follow loads and unloads through copies, assignments and log lines. The
// scanner tests compare directory and file name pairs, in order, with the expected ones.
const std::string noEntryLibrary = std::string(ORVANE_TEST_MODULES) + "/liborvane_test_noentry";

// Returns -1 when the symbol is missing, so the comparison with 42 fails instead of a null
// function pointer being called. The library must stay loaded during the call.
int callMarker(Library& library) {
    auto marker = reinterpret_cast<int (*)()>(library.getSymbol("orvane_test_no_entry_marker"));
    return marker != nullptr ? marker() : -1;
}

// Turns the outcome into text: the exception's message, or "(loaded)" if the constructor
// succeeded, in which case the library is released again at once.
std::string loadError(const std::string& name) {
    try {
        Library library(name);
    } catch (const SystemConfigurationException& e) {
        return e.getMessageText();
    }
    return "(loaded)";
}

TEST(LibraryTest, LoadsWithOrWithoutTheSuffixAndFindsSymbols) {
    for (const std::string& name : {noEntryLibrary, noEntryLibrary + ".so"}) {
        Library library(name);
        EXPECT_TRUE(library.isLoaded());
        EXPECT_EQ(42, callMarker(library));
        // A symbol the library lacks gives null, not an exception.
        EXPECT_EQ(nullptr, library.getSymbol("orvane_sca_extension_initialize"));
    }
}

TEST(LibraryTest, OnlyAnExactSuffixIsKept) {
    const std::string missing = std::string(ORVANE_TEST_MODULES) + "/nothing";
    for (const std::string& name : {missing, missing + ".SO", missing + ".so"}) {
        // ".SO" does not count as the suffix, so "nothing.SO" is looked for as "nothing.SO.so".
        // The length test comes first because size() - 3 would wrap around for shorter names.
        const std::string expectedFile =
            name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0 ? name : name + ".so";
        // Position 0 means the message starts with this text; the system's own reason follows and
        // is not compared.
        EXPECT_EQ(0u, loadError(name).find("Unable to load library: " + expectedFile + ": "))
            << loadError(name);
    }
}

TEST(LibraryTest, DefaultConstructedIsNotLoaded) {
    Library library;
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(nullptr, library.getSymbol("orvane_test_no_entry_marker"));
    Library copy(library);
    EXPECT_FALSE(copy.isLoaded());
}

TEST(LibraryTest, ACopyHoldsALoadOfItsOwn) {
    std::vector<Library> copies;
    {
        Library original(noEntryLibrary);
        // The original is destroyed at the end of this block, so the marker call below works only
        // if the copy keeps the library loaded by itself.
        copies.push_back(original);
    }
    ASSERT_TRUE(copies[0].isLoaded());
    EXPECT_EQ(42, callMarker(copies[0]));
    EXPECT_EQ(noEntryLibrary, copies[0].getName());
}

TEST(LibraryTest, AssignmentUnloadsTheTargetAndLoadsTheSourceName) {
    Library target(noEntryLibrary);
    Library& self = target;
    target = self;
    EXPECT_TRUE(target.isLoaded());

    Library unloaded;
    EXPECT_EQ(0u, [&] {
        try {
            target = unloaded;
        } catch (const SystemConfigurationException& e) {
            return std::string(e.getMessageText()).find("Unable to load library: .so: ");
        }
        return std::string::npos;
    }());
    EXPECT_FALSE(target.isLoaded());
    EXPECT_EQ("", target.getName());

    Library source(noEntryLibrary);
    target = source;
    EXPECT_TRUE(target.isLoaded());
    EXPECT_EQ(42, callMarker(target));
}

TEST(LibraryTest, LogsEachStepAtLevelThree) {
    CapturedLog log(3);
    {
        // Lives in an inner block so that the destructor's two lines are logged before the
        // comparison.
        Library library(noEntryLibrary);
        library.getSymbol("orvane_test_no_entry_marker");
    }
    const std::vector<std::string> expected = {
        "Library::construcor : " + noEntryLibrary, "Library::load : " + noEntryLibrary,
        "Library::getSymbol : orvane_test_no_entry_marker",
        "Library::destructor: " + noEntryLibrary, "Library::unload : " + noEntryLibrary};
    EXPECT_EQ(expected, log.messagesAt(3));
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One tree per test: CTest runs the tests of this program in parallel.
        root = fs::path(ORVANE_TEST_SCRATCH) /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted earlier run may have left, before the tree is built.
        fs::remove_all(root);
        for (const char* file : {"b.composite", "a.composite", "x.txt", "sub2/c.composite",
                                 "sub1/d.composite", "sub1/deeper/e.composite", "Orvane.config"}) {
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "x";
        }
        // A directory whose name fits the pattern must not be reported as a file. The link below
        // points back to the root, so a scan that followed it would find the same files again.
        fs::create_directories(root / "dir.composite");
        fs::create_directory_symlink(root, root / "sub1" / "loop");
        // Results carry absolute directories, so the expected ones are built from the resolved
        // root.
        absoluteRoot = fs::canonical(root).string();
    }
    void TearDown() override { fs::remove_all(root); }

    static std::vector<std::pair<std::string, std::string>> entries(Files& files) {
        std::vector<std::pair<std::string, std::string>> found;
        for (unsigned int i = 0; i < files.size(); ++i) {
            found.emplace_back(files[i].getDirectory(), files[i].getFileName());
        }
        return found;
    }

    fs::path root;
    std::string absoluteRoot;
};

TEST_F(FilesTest, FilesComeBeforeSubdirectoriesDepthFirstInNameOrder) {
    const fs::path before = fs::current_path();
    // Starts from a relative path, while the expected directories are absolute. The working
    // directory must be the same afterwards.
    Files files(fs::relative(root, before).string(), "*.composite", true);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {absoluteRoot, "a.composite"},
        {absoluteRoot, "b.composite"},
        {absoluteRoot + "/sub1", "d.composite"},
        {absoluteRoot + "/sub1/deeper", "e.composite"},
        {absoluteRoot + "/sub2", "c.composite"}};
    EXPECT_EQ(expected, entries(files));
    EXPECT_EQ(before, fs::current_path());
}

TEST_F(FilesTest, WithoutSubdirectoriesAndByExactName) {
    Files files(root.string(), "*.composite", false);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {absoluteRoot, "a.composite"}, {absoluteRoot, "b.composite"}};
    EXPECT_EQ(expected, entries(files));

    Files config(root.string(), "Orvane.config", false);
    ASSERT_EQ(1u, config.size());
    EXPECT_EQ("Orvane.config", config[0].getFileName());
}

TEST_F(FilesTest, UnreadableDirectoryYieldsNothingAndALogLineWithTheReason) {
    const std::string missing = (root / "missing").string();
    CapturedLog log(0);
    Files files(missing, "*", true);
    EXPECT_EQ(std::vector<std::string>{"Directory cannot be read: " + missing +
                                       ": No such file or directory"},
              log.messagesAt(0));
    EXPECT_EQ(0u, files.size());
    try {
        files[0];
        ADD_FAILURE() << "no exception";
    } catch (const SystemConfigurationException& e) {
        EXPECT_STREQ("Files::operator[] index out of bounds", e.getMessageText());
    }
}

} // namespace
} // namespace test
} // namespace sca
} // namespace orvane
