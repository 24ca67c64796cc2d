// AdderImpl: the implementation of Adder, called directly as the benchmark's baseline.
#include "AdderImpl.h"

double AdderImpl::add(double a, double b) {
    return a + b;
}
