// ConversionImpl: the implementation of ConversionComponent, which leaves the arithmetic to a
// remote SOAP service.
#ifndef SAMPLE_GRANDLEDGER_CONVERSIONIMPL_H
#define SAMPLE_GRANDLEDGER_CONVERSIONIMPL_H

#include "Conversion.h"

class ConversionImpl : public Conversion {
public:
    // Through the reference calculator, wired to the composite reference CalculatorByWsdl.
    double convert(double amount, double rate) override;
    // Through the reference plainCalculator, wired to the composite reference CalculatorPlain.
    double convertWithoutWsdl(double amount, double rate) override;
};

#endif
