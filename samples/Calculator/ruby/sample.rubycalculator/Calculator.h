// Calculator: the service interface of CalculatorComponent (the same as the C++ calculator's,
// so that calculator_client drives either application).
#ifndef SAMPLE_RUBYCALCULATOR_CALCULATOR_H
#define SAMPLE_RUBYCALCULATOR_CALCULATOR_H

class Calculator {
public:
    virtual ~Calculator() = default;
    virtual double add(double a, double b) = 0;
    virtual double sub(double a, double b) = 0;
    virtual double mul(double a, double b) = 0;
    virtual double div(double a, double b) = 0;
};

#endif
