// Adder: the service interface of the adders, one in C++ and one in Python.
#ifndef TEST_ADDER_H
#define TEST_ADDER_H

#include <string>

class Adder {
public:
    virtual ~Adder() = default;
    virtual double add(double a, double b) = 0;
    virtual std::string shout(const std::string& text) = 0;
    // Raises an error carrying the message ("not UTF-8" raises one in Latin-1: "caf\xe9").
    virtual long fail(const char* message) = 0;
};

#endif
