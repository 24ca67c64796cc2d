// Round: the service interface of RoundComponent.
#ifndef SAMPLE_RUBYCALCULATOR_ROUND_H
#define SAMPLE_RUBYCALCULATOR_ROUND_H

class Round {
public:
    virtual ~Round() = default;
    // The value rounded to two decimal places.
    virtual double round(double value) = 0;
};

#endif
