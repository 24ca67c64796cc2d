// ThrowingLibrary: a tiny shared library that throws runtime exceptions for the tests.
#include "ThrowingLibrary.h"

#include "orvane/sca/core/SystemConfigurationException.h"

namespace {

// Two functions throw with the caller's message, one a runtime exception and one a class private
// to this library, and a constant table hands out their addresses through the single C entry
// point.
class LibraryOwnException : public orvane::sca::OrvaneRuntimeException {
public:
    explicit LibraryOwnException(const char* message)
        : OrvaneRuntimeException("LibraryOwnException", Error, message) {}
};

void throwConfigurationError(const char* message) {
    orvane::sca::SystemConfigurationException error(message);
    error.setLocation("ThrowingLibrary.cpp", 20, "throwConfigurationError");
    // Throwing copies the local object, so the location set above travels with it.
    throw error;
}

void throwLibraryOwnError(const char* message) {
    throw LibraryOwnException(message);
}

const orvane::sca::test::Throwers throwers = {throwConfigurationError, throwLibraryOwnError};

} // namespace

extern "C" const orvane::sca::test::Throwers* orvane_test_throwers() {
    return &throwers;
}
