// Conversion: amounts of the ledger in another currency, at a given rate.
#ifndef SAMPLE_GRANDLEDGER_CONVERSION_H
#define SAMPLE_GRANDLEDGER_CONVERSION_H

class Conversion {
public:
    virtual ~Conversion() = default;
    // amount * rate, computed by the remote Calculator service described by its WSDL.
    virtual double convert(double amount, double rate) = 0;
    // The same through the remote service's address alone, without WSDL.
    virtual double convertWithoutWsdl(double amount, double rate) = 0;
};

#endif
