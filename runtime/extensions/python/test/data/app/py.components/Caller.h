// Caller: the C++ component that calls the Python adder through its reference.
#ifndef TEST_CALLER_H
#define TEST_CALLER_H

#include <string>

class Caller {
public:
    virtual ~Caller() = default;
    virtual double addThroughPython(double a, double b) = 0;
    virtual std::string shoutThroughPython(const std::string& text) = 0;
    virtual long failThroughPython(const char* message) = 0;
};

#endif
