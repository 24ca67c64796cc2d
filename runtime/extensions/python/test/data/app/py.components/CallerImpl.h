// CallerImpl: the implementation of Caller.
#ifndef TEST_CALLERIMPL_H
#define TEST_CALLERIMPL_H

#include "Caller.h"

class CallerImpl : public Caller {
public:
    double addThroughPython(double a, double b) override;
    std::string shoutThroughPython(const std::string& text) override;
    long failThroughPython(const char* message) override;
};

#endif
