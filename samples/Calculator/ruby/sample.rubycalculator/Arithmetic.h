// Arithmetic: the C++ view of the Ruby ArithmeticComponent.
#ifndef SAMPLE_RUBYCALCULATOR_ARITHMETIC_H
#define SAMPLE_RUBYCALCULATOR_ARITHMETIC_H

class Arithmetic {
public:
    virtual ~Arithmetic() = default;
    virtual double add(double a, double b) = 0;
    virtual double sub(double a, double b) = 0;
    virtual double mul(double a, double b) = 0;
    virtual double div(double a, double b) = 0;
};

#endif
