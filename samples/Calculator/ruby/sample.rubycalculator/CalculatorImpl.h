// CalculatorImpl: the C++ CalculatorComponent, which passes each operation to the Ruby
// component wired to its reference arithmetic.
#ifndef SAMPLE_RUBYCALCULATOR_CALCULATORIMPL_H
#define SAMPLE_RUBYCALCULATOR_CALCULATORIMPL_H

#include "Calculator.h"

class CalculatorImpl : public Calculator {
public:
    double add(double a, double b) override;
    double sub(double a, double b) override;
    double mul(double a, double b) override;
    double div(double a, double b) override;
};

#endif
