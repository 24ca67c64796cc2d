// AdderImpl: the C++ adder.
#ifndef TEST_ADDERIMPL_H
#define TEST_ADDERIMPL_H

#include "Adder.h"

class AdderImpl : public Adder {
public:
    double add(double a, double b) override;
    std::string shout(const std::string& text) override;
    long fail(const char* message) override;
};

#endif
