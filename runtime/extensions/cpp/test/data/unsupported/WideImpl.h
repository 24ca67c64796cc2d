// WideImpl: the implementation of Wide.
#ifndef TEST_WIDEIMPL_H
#define TEST_WIDEIMPL_H

#include "Wide.h"

class WideImpl : public Wide {
public:
    int ok(int value) override { return value; }
    long long widen(long long value) override { return value; }
};

#endif
