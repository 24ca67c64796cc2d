// CalculatorImpl: the implementation of CalculatorComponent.
#ifndef SAMPLE_CALCULATOR_CALCULATORIMPL_H
#define SAMPLE_CALCULATOR_CALCULATORIMPL_H

#include "Calculator.h"

class CalculatorImpl : public Calculator {
public:
    double add(double a, double b) override;
    double sub(double a, double b) override;
    double mul(double a, double b) override;
    // Passed on to the component wired to the reference divideService.
    double div(double a, double b) override;
};

#endif
