// TextImpl: the implementation of the test's TextComponent.
#ifndef WS_TEST_TEXTIMPL_H
#define WS_TEST_TEXTIMPL_H

#include "Text.h"

class TextImpl : public Text {
public:
    std::string concat(std::string a, std::string b) override;
    std::string fail(std::string why) override;
    std::string crash(std::string why) override;
    std::string bell(std::string text) override;
};

#endif
