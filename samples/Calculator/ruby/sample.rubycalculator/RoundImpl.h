// RoundImpl: the C++ RoundComponent, called by the Ruby ArithmeticComponent.
#ifndef SAMPLE_RUBYCALCULATOR_ROUNDIMPL_H
#define SAMPLE_RUBYCALCULATOR_ROUNDIMPL_H

#include "Round.h"

class RoundImpl : public Round {
public:
    double round(double value) override;
};

#endif
