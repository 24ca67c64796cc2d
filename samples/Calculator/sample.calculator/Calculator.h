// Calculator: the service interface of CalculatorComponent.
#ifndef SAMPLE_CALCULATOR_CALCULATOR_H
#define SAMPLE_CALCULATOR_CALCULATOR_H

// The client casts the located service to this class, so caller and implementation must be built
// from the same declaration.
class Calculator {
public:
    virtual ~Calculator() = default;
    virtual double add(double a, double b) = 0;
    virtual double sub(double a, double b) = 0;
    virtual double mul(double a, double b) = 0;
    virtual double div(double a, double b) = 0;
};

#endif
