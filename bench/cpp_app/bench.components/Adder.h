// Adder: the interface of the benchmark's components.
#ifndef BENCH_ADDER_H
#define BENCH_ADDER_H

class Adder {
public:
    virtual ~Adder() = default;
    virtual double add(double a, double b) = 0;
};

#endif
