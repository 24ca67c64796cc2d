// Echo: the service interface of the test application's EchoComponent.
#ifndef ORVANE_TOOLS_TEST_ECHO_H
#define ORVANE_TOOLS_TEST_ECHO_H

#include "commonj/sdo/SDO.h"

#include <string>

class Echo {
public:
    virtual ~Echo() = default;
    virtual std::string greet(const std::string& name) = 0;
    virtual bool isPositive(int number) = 0;
    virtual long count(const std::string& text, char letter) = 0;
    // A copy of the note with its text in capitals.
    virtual commonj::sdo::DataObjectPtr shout(commonj::sdo::DataObjectPtr note) = 0;
    // Throws osoa::sca::ServiceRuntimeException with the reason.
    virtual void fail(const std::string& reason) = 0;
    // Writes "stamped" over the note's author; throws when the note came stamped already.
    virtual void stamp(commonj::sdo::DataObjectPtr note) = 0;
};

#endif
