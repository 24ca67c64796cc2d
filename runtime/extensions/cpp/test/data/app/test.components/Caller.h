// Caller: reaches its references and properties through its component context.
#ifndef TEST_CALLER_H
#define TEST_CALLER_H

#include <string>

class Caller {
public:
    virtual ~Caller() = default;
    // Calls next() on the component wired to the reference "kinds".
    virtual int callNext() = 0;
    // The property "label".
    virtual std::string label() = 0;
    // "ok" when getService(name) succeeds, else the exception's message.
    virtual std::string tryService(const std::string& referenceName) = 0;
    // The number of proxies getServices(name) returns, or -1 when it throws.
    virtual int countServices(const std::string& referenceName) = 0;
    // The current component's name seen before and after a call that throws, "before|after".
    virtual std::string currentAroundFailure() = 0;
};

#endif
