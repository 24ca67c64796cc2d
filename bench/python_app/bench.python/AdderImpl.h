// AdderImpl: the C++ adder that Python calls.
#ifndef BENCH_PYTHON_ADDERIMPL_H
#define BENCH_PYTHON_ADDERIMPL_H

#include "Adder.h"

class AdderImpl : public Adder {
public:
    double add(double a, double b) override;
};

#endif
