// Tally: a second interface, in a namespace and a subdirectory.
#ifndef TEST_TALLY_H
#define TEST_TALLY_H

namespace test {

class Tally {
public:
    virtual ~Tally() = default;
    // 100 on a new instance, then 101, 102, ...
    virtual long count() = 0;
};

} // namespace test

#endif
