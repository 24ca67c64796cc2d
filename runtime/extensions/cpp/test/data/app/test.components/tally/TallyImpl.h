// TallyImpl: the implementation of test::Tally.
#ifndef TEST_TALLYIMPL_H
#define TEST_TALLYIMPL_H

#include "tally/Tally.h"

#include <atomic>

namespace test {

// Composite-scoped: called from many threads at once, so the count is atomic.
class TallyImpl : public Tally {
public:
    long count() override { return total++; }

private:
    std::atomic<long> total{100};
};

} // namespace test

#endif
