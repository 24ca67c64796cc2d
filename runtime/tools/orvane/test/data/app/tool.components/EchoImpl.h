// EchoImpl: the implementation of the test application's EchoComponent.
#ifndef ORVANE_TOOLS_TEST_ECHOIMPL_H
#define ORVANE_TOOLS_TEST_ECHOIMPL_H

#include "Echo.h"

class EchoImpl : public Echo {
public:
    std::string greet(const std::string& name) override;
    bool isPositive(int number) override;
    long count(const std::string& text, char letter) override;
    commonj::sdo::DataObjectPtr shout(commonj::sdo::DataObjectPtr note) override;
    void fail(const std::string& reason) override;
    void stamp(commonj::sdo::DataObjectPtr note) override;
};

#endif
