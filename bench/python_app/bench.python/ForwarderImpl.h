// ForwarderImpl: a C++ component that hands add to the adder wired to its reference.
#ifndef BENCH_PYTHON_FORWARDERIMPL_H
#define BENCH_PYTHON_FORWARDERIMPL_H

#include "Adder.h"

class ForwarderImpl : public Adder {
public:
    double add(double a, double b) override;

private:
    Adder* adder = nullptr;
};

#endif
