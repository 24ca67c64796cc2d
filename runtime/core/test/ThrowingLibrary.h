// ThrowingLibrary: the table of throwing functions that the test library hands out.
#ifndef ORVANE_SCA_TEST_THROWINGLIBRARY_H
#define ORVANE_SCA_TEST_THROWINGLIBRARY_H

namespace orvane {
namespace sca {
namespace test {

// C++ functions reached through a table, so that no exception crosses the C entry point.
struct Throwers {
    void (*throwConfigurationError)(const char* message);
    void (*throwLibraryOwnError)(const char* message); // a subclass defined in the library
};

} // namespace test
} // namespace sca
} // namespace orvane

// Exported by the test library under this plain name; never throws.
extern "C" const orvane::sca::test::Throwers* orvane_test_throwers();

#endif
