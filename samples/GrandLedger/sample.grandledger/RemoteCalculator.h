// RemoteCalculator: the part of the Calculator sample's SOAP service that ConversionComponent
// calls, through a composite reference with binding.ws.
#ifndef SAMPLE_GRANDLEDGER_REMOTECALCULATOR_H
#define SAMPLE_GRANDLEDGER_REMOTECALCULATOR_H

class RemoteCalculator {
public:
    virtual ~RemoteCalculator() = default;
    virtual double mul(double a, double b) = 0;
};

#endif
