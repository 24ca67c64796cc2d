// Kinds: an interface with every supported parameter and result type.
#ifndef TEST_KINDS_H
#define TEST_KINDS_H

#include "commonj/sdo/SDO.h"

#include <string>

class Kinds {
public:
    virtual ~Kinds() = default;
    virtual bool negate(bool value) = 0;
    virtual char nextChar(char value) = 0;
    virtual unsigned char nextUnsignedChar(unsigned char value) = 0;
    virtual short nextShort(short value) = 0;
    virtual unsigned short nextUnsignedShort(unsigned short value) = 0;
    virtual int nextInt(int value) = 0;
    virtual unsigned int nextUnsignedInt(unsigned int value) = 0;
    virtual long nextLong(long value) = 0;
    virtual unsigned long nextUnsignedLong(unsigned long value) = 0;
    virtual float half(float value) = 0;
    virtual double add(double a, double b) = 0;
    virtual long double third(long double value) = 0;
    virtual const char* echoCString(const char* text) = 0;
    // The text in upper case; null for null.
    virtual const char* upperCString(const char* text) = 0;
    virtual std::string joinStrings(const std::string& a, std::string b) = 0;
    virtual commonj::sdo::DataObjectPtr echoData(const commonj::sdo::DataObjectPtr& data) = 0;
    // Throws ServiceRuntimeException with the message.
    virtual void fail(const char* message) = 0;
    // 1 on a new instance, then 2, 3, ...
    virtual int next() = 0;
    // The name of the component that the calling thread currently serves.
    virtual std::string currentComponent() const = 0;
};

#endif
