// AdderImpl: adds, and reads a data object, for Ruby callers.
#ifndef RUBY_TEST_ADDERIMPL_H
#define RUBY_TEST_ADDERIMPL_H

#include "Adder.h"

class AdderImpl : public Adder {
public:
    double add(double a, double b) override;
    std::string personName(commonj::sdo::DataObjectPtr person) override;
};

#endif
