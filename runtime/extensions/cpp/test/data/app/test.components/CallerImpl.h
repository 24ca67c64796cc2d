// CallerImpl: the implementation of Caller.
#ifndef TEST_CALLERIMPL_H
#define TEST_CALLERIMPL_H

#include "Caller.h"

// Keeps no state of its own: each method works on whichever component is current when it is
// called.
class CallerImpl : public Caller {
public:
    int callNext() override;
    std::string label() override;
    std::string tryService(const std::string& referenceName) override;
    int countServices(const std::string& referenceName) override;
    std::string currentAroundFailure() override;
};

#endif
