// ModelAllocations: a scope in which leak checking ignores what loading the model allocates.
#ifndef ORVANE_SCA_TEST_MODELALLOCATIONS_H
#define ORVANE_SCA_TEST_MODELALLOCATIONS_H

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orvane {
namespace sca {
namespace test {

// The model is never deleted by design (it lives as long as the runtime and is left behind
// when the runtime is released); leak checking ignores what is allocated while it is loaded.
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
