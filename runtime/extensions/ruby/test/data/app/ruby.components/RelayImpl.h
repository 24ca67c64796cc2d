// RelayImpl: passes add on to the Ruby component wired to its reference rubyAdder.
#ifndef RUBY_TEST_RELAYIMPL_H
#define RUBY_TEST_RELAYIMPL_H

#include "Relay.h"

class RelayImpl : public Relay {
public:
    double relay(double a, double b) override;
};

#endif
