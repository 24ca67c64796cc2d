// DeskImpl: the implementation of Desk.
#ifndef WSDL_TEST_DESKIMPL_H
#define WSDL_TEST_DESKIMPL_H

#include "Desk.h"

class DeskImpl : public Desk {
public:
    double scale(double value, int factor) override;
    std::string greet(const std::string& name, bool formal) override;
    bool isShort(const char* text, unsigned short limit) override;
    float half(float value, short unused) override;
    unsigned char next(unsigned char value) override;
    commonj::sdo::DataObjectPtr echoNote(commonj::sdo::DataObjectPtr note) override;
    int fail(int code) override;
    void reset() override;
};

#endif
