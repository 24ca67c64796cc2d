// Text: the service interface of the test's TextComponent.
#ifndef WS_TEST_TEXT_H
#define WS_TEST_TEXT_H

#include <string>

class Text {
public:
    virtual ~Text() = default;
    virtual std::string concat(std::string a, std::string b) = 0;
    // Throw a ServiceRuntimeException and a std::runtime_error with the text.
    virtual std::string fail(std::string why) = 0;
    virtual std::string crash(std::string why) = 0;
    // The text with a BEL character before it, which XML cannot carry.
    virtual std::string bell(std::string text) = 0;
};

#endif
