// Desk: an interface with a parameter and a result of each kind a SOAP client can send.
#ifndef WSDL_TEST_DESK_H
#define WSDL_TEST_DESK_H

#include "commonj/sdo/SDO.h"

#include <string>

class Desk {
public:
    virtual ~Desk() = default;
    virtual double scale(double value, int factor) = 0;
    virtual std::string greet(const std::string& name, bool formal) = 0;
    virtual bool isShort(const char* text, unsigned short limit) = 0;
    virtual float half(float value, short unused) = 0;
    virtual unsigned char next(unsigned char value) = 0;
    virtual commonj::sdo::DataObjectPtr echoNote(commonj::sdo::DataObjectPtr note) = 0;
    virtual int fail(int code) = 0;
    virtual void reset() = 0;
};

#endif
