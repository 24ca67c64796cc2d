// Divide: the service interface of DivideComponent.
#ifndef SAMPLE_CALCULATOR_DIVIDE_H
#define SAMPLE_CALCULATOR_DIVIDE_H

class Divide {
public:
    virtual ~Divide() = default;
    virtual double divide(double dividend, double divisor) = 0;
};

#endif
