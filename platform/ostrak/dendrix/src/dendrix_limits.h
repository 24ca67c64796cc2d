// A linear pass over XML text that checks its structural limits before libxml2 reads it,
// whose cost grows with the square of the attributes of an element.
#pragma once

#include <dendrix/dendrix_parser.h>

#include <cstddef>
#include <string>

namespace dendrix {

enum class StructureCheck {
    Within,    // within every limit, as far as the text is well-formed
    Exceeded,  // `message` names the limit
    Malformed, // not well-formed at `stop` (the text before it was within the limits)
    Unchecked, // a document type declaration at `stop`, which the parser refuses
};

struct StructureResult {
    StructureCheck check = StructureCheck::Within;
    std::size_t stop = 0; // byte offset
    std::string message;
};

// Checks text in UTF-8 (or any encoding that keeps ASCII as it is), UTF-16 with or without
// byte order mark; text in UCS-4 is Exceeded.
StructureResult checkStructure(const char* text, std::size_t length,
                               const dendrix_parser_limits_t& limits);

} // namespace dendrix
