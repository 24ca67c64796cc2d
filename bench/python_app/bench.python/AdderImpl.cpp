// AdderImpl: the C++ adder that Python calls.
#include "AdderImpl.h"

double AdderImpl::add(double a, double b) {
    return a + b;
}
