// RubyAdder: the C++ view of the Ruby component Kinds, as the relay's reference sees it.
#ifndef RUBY_TEST_RUBYADDER_H
#define RUBY_TEST_RUBYADDER_H

class RubyAdder {
public:
    virtual ~RubyAdder() = default;
    virtual double add(double a, double b) = 0;
};

#endif
