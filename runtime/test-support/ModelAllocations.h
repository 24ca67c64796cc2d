// ModelAllocations: a scope in which leak checking ignores what loading the model allocates.
#ifndef ORVANE_SCA_TEST_MODELALLOCATIONS_H
#define ORVANE_SCA_TEST_MODELALLOCATIONS_H

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orvane {
namespace sca {
namespace test {

// Releasing a runtime frees the model its loader built, but model objects that a test builds by
// hand (types and their services outside any composite's keeping) and a runtime that a test
// leaves to the end of the process are not deleted; leak checking ignores what is allocated
// in this scope.
class ModelAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    ModelAllocations() {
        __lsan_disable();
    }
    ~ModelAllocations() {
        __lsan_enable();
    }
#else
    ModelAllocations() {}
#endif
    ModelAllocations(const ModelAllocations&) = delete;
    ModelAllocations& operator=(const ModelAllocations&) = delete;
};

} // namespace test
} // namespace sca
} // namespace orvane

#endif
