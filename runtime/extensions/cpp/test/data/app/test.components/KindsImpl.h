// KindsImpl: the implementation of Kinds.
#ifndef TEST_KINDSIMPL_H
#define TEST_KINDSIMPL_H

#include "Kinds.h"

class KindsImpl : public Kinds {
public:
    bool negate(bool value) override { return !value; }
    char nextChar(char value) override { return static_cast<char>(value + 1); }
    unsigned char nextUnsignedChar(unsigned char value) override {
        return static_cast<unsigned char>(value + 1);
    }
    short nextShort(short value) override { return static_cast<short>(value + 1); }
    unsigned short nextUnsignedShort(unsigned short value) override {
        return static_cast<unsigned short>(value + 1);
    }
    int nextInt(int value) override { return value + 1; }
    unsigned int nextUnsignedInt(unsigned int value) override { return value + 1; }
    long nextLong(long value) override { return value + 1; }
    unsigned long nextUnsignedLong(unsigned long value) override { return value + 1; }
    float half(float value) override { return value / 2; }
    double add(double a, double b) override { return a + b; }
    long double third(long double value) override { return value / 3; }
    const char* echoCString(const char* text) override;
    const char* upperCString(const char* text) override;
    std::string joinStrings(const std::string& a, std::string b) override { return a + b; }
    commonj::sdo::DataObjectPtr echoData(const commonj::sdo::DataObjectPtr& data) override {
        return data;
    }
    void fail(const char* message) override;
    int next() override { return ++calls; }
    std::string currentComponent() const override;

private:
    int calls = 0;
    // Owns the characters that echoCString() returns; the next call on this instance overwrites
    // them.
    std::string lastText;
};

#endif
