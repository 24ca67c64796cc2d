// AdderImpl: the implementation of Adder, called directly as the benchmark's baseline.
#ifndef BENCH_ADDERIMPL_H
#define BENCH_ADDERIMPL_H

#include "Adder.h"

class AdderImpl : public Adder {
public:
    double add(double a, double b) override;
};

#endif
