// TallyImpl: the implementation of test::Tally.
#ifndef TEST_TALLYIMPL_H
#define TEST_TALLYIMPL_H

#include "tally/Tally.h"

namespace test {

class TallyImpl : public Tally {
public:
    long count() override { return total++; }

private:
    long total = 100;
};

} // namespace test

#endif
