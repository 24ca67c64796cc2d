// Wide: an interface with a parameter type the generator does not carry.
#ifndef TEST_WIDE_H
#define TEST_WIDE_H

class Wide {
public:
    virtual ~Wide() = default;
    virtual int ok(int value) = 0;
    virtual long long widen(long long value) = 0;
};

#endif
