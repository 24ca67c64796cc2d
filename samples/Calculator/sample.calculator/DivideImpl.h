// DivideImpl: the implementation of DivideComponent.
#ifndef SAMPLE_CALCULATOR_DIVIDEIMPL_H
#define SAMPLE_CALCULATOR_DIVIDEIMPL_H

#include "Divide.h"

class DivideImpl : public Divide {
public:
    // Rounds the quotient to a whole number when the property "round" is true; refuses a
    // divisor of zero with a ServiceRuntimeException.
    double divide(double dividend, double divisor) override;
};

#endif
