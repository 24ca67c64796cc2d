// Relay: the interface of the C++ test component that passes calls on to a Ruby component.
#ifndef RUBY_TEST_RELAY_H
#define RUBY_TEST_RELAY_H

class Relay {
public:
    virtual ~Relay() = default;
    virtual double relay(double a, double b) = 0;
};

#endif
