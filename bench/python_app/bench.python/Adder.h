// Adder: the service interface of the benchmark's adders and forwarders.
#ifndef BENCH_PYTHON_ADDER_H
#define BENCH_PYTHON_ADDER_H

class Adder {
public:
    virtual ~Adder() = default;
    virtual double add(double a, double b) = 0;
};

#endif
