// Adder: the interface of the C++ test component that Ruby components call.
#ifndef RUBY_TEST_ADDER_H
#define RUBY_TEST_ADDER_H

#include "commonj/sdo/SDO.h"

#include <string>

class Adder {
public:
    virtual ~Adder() = default;
    virtual double add(double a, double b) = 0;
    virtual std::string personName(commonj::sdo::DataObjectPtr person) = 0;
};

#endif
