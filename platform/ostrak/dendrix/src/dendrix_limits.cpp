// A linear pass over XML text that checks its structural limits before libxml2 reads it,
// whose cost grows with the square of the attributes of an element.
#include "dendrix_limits.h"

#include <cstring>
#include <vector>

namespace dendrix {
namespace {

// Code units of the text: bytes, or 16-bit units of either byte order. Only ASCII
// delimiters matter to the scan, and they are single code units in each of these.
struct Bytes {
    static constexpr std::size_t width = 1;
    static unsigned at(const unsigned char* unit) { return unit[0]; }
};
struct LittleEndian16 {
    static constexpr std::size_t width = 2;
    static unsigned at(const unsigned char* unit) { return unit[0] | (unit[1] << 8u); }
};
struct BigEndian16 {
    static constexpr std::size_t width = 2;
    static unsigned at(const unsigned char* unit) { return (unit[0] << 8u) | unit[1]; }
};

bool isSpace(unsigned c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename Unit>
class Scanner {
public:
    Scanner(const unsigned char* text, std::size_t units, const dendrix_parser_limits_t& limits)
        : text_(text), units_(units), limits_(limits) {}

    StructureResult run() {
        std::size_t i = 0;
        std::size_t text = 0; // units of the current run of character data
        bool in_document = false;
        while (i < units_) {
            std::size_t open = find('<', i);
            text += open - i;
            if (tooLong(text, limits_.max_text_bytes)) {
                return exceeded("a text node is longer than " +
                                std::to_string(limits_.max_text_bytes) + " bytes");
            }
            if (open == units_) {
                break;
            }
            i = open;
            if (startsWith(i, "<!--")) {
                i = after(i + 4, "-->");
                text = 0;
            } else if (startsWith(i, "<![CDATA[")) {
                std::size_t end = after(i + 9, "]]>");
                text += end <= units_ ? end - 3 - (i + 9) : 0;
                if (tooLong(text, limits_.max_text_bytes)) {
                    return exceeded("a text node is longer than " +
                                    std::to_string(limits_.max_text_bytes) + " bytes");
                }
                i = end;
            } else if (startsWith(i, "<!")) {
                return stop(in_document ? StructureCheck::Malformed : StructureCheck::Unchecked, i);
            } else if (startsWith(i, "<?")) {
                i = after(i + 2, "?>");
                text = 0;
            } else if (i + 1 < units_ && at(i + 1) == '/') {
                text = 0;
                i = endTag(i + 2);
                closeElement();
            } else {
                text = 0;
                in_document = true;
                i = startTag(i + 1);
            }
            if (result_.check != StructureCheck::Within) {
                return result_;
            }
            if (i > units_) {
                return stop(StructureCheck::Malformed, units_);
            }
        }
        return result_;
    }

private:
    unsigned at(std::size_t i) const { return Unit::at(text_ + i * Unit::width); }

    std::size_t find(unsigned wanted, std::size_t from) const {
        if (Unit::width == 1) {
            const void* found = std::memchr(text_ + from, static_cast<int>(wanted), units_ - from);
            return found != nullptr ? static_cast<const unsigned char*>(found) - text_ : units_;
        }
        while (from < units_ && at(from) != wanted) {
            ++from;
        }
        return from;
    }

    bool startsWith(std::size_t i, const char* ascii) const {
        for (; *ascii != '\0'; ++ascii, ++i) {
            if (i >= units_ || at(i) != static_cast<unsigned char>(*ascii)) {
                return false;
            }
        }
        return true;
    }

    // The position just after the next `ascii` from `from`; past the end when there is none.
    std::size_t after(std::size_t from, const char* ascii) const {
        const unsigned first = static_cast<unsigned char>(ascii[0]);
        for (std::size_t i = find(first, from); i < units_; i = find(first, i + 1)) {
            if (startsWith(i, ascii)) {
                return i + std::strlen(ascii);
            }
        }
        return units_ + 1;
    }

    bool tooLong(std::size_t units, std::size_t limit) const {
        return limit != 0 && units * Unit::width > limit;
    }

    StructureResult exceeded(const std::string& what) {
        result_.check = StructureCheck::Exceeded;
        result_.message = "XML exceeds a limit of the parser: " + what;
        return result_;
    }

    StructureResult stop(StructureCheck check, std::size_t i) {
        result_.check = check;
        result_.stop = i * Unit::width;
        return result_;
    }

    std::size_t skipSpace(std::size_t i) const {
        while (i < units_ && isSpace(at(i))) {
            ++i;
        }
        return i;
    }

    // The end of the name that starts at i; records a failure when it is empty or too long.
    std::size_t name(std::size_t i, const char* what) {
        std::size_t start = i;
        while (i < units_) {
            unsigned c = at(i);
            if (isSpace(c) || c == '=' || c == '/' || c == '>' || c == '<' || c == '"' ||
                c == '\'') {
                break;
            }
            ++i;
        }
        if (i == start || i == units_) {
            stop(StructureCheck::Malformed, i);
        } else if (tooLong(i - start, limits_.max_name_bytes)) {
            exceeded(std::string("a name of ") + what + " is longer than " +
                     std::to_string(limits_.max_name_bytes) + " bytes");
        }
        return i;
    }

    bool isNamespaceDeclaration(std::size_t start, std::size_t end) const {
        return startsWith(start, "xmlns") && (end == start + 5 || at(start + 5) == ':');
    }

    std::size_t endTag(std::size_t i) {
        i = name(i, "an element");
        if (result_.check != StructureCheck::Within) {
            return i;
        }
        i = skipSpace(i);
        if (i >= units_ || at(i) != '>') {
            stop(StructureCheck::Malformed, i);
            return i;
        }
        return i + 1;
    }

    std::size_t startTag(std::size_t i) {
        i = name(i, "an element");
        std::size_t attributes = 0;
        std::size_t declarations = 0;
        while (result_.check == StructureCheck::Within) {
            std::size_t spaced = skipSpace(i);
            if (spaced >= units_) {
                stop(StructureCheck::Malformed, spaced);
                break;
            }
            unsigned c = at(spaced);
            if (c == '>') {
                openElement(declarations, false);
                return spaced + 1;
            }
            if (c == '/') {
                if (spaced + 1 < units_ && at(spaced + 1) == '>') {
                    openElement(declarations, true);
                    return spaced + 2;
                }
                stop(StructureCheck::Malformed, spaced);
                break;
            }
            if (spaced == i) { // attributes are separated by white space
                stop(StructureCheck::Malformed, spaced);
                break;
            }
            std::size_t start = spaced;
            i = name(start, "an attribute");
            if (result_.check != StructureCheck::Within) {
                break;
            }
            if (isNamespaceDeclaration(start, i)) {
                ++declarations;
                if (limits_.max_namespace_declarations != 0 &&
                    declarations > limits_.max_namespace_declarations) {
                    exceeded("an element declares more than " +
                             std::to_string(limits_.max_namespace_declarations) + " namespaces");
                    break;
                }
            } else if (limits_.max_attributes != 0 && ++attributes > limits_.max_attributes) {
                exceeded("an element has more than " + std::to_string(limits_.max_attributes) +
                         " attributes");
                break;
            }
            i = skipSpace(i);
            if (i >= units_ || at(i) != '=') {
                stop(StructureCheck::Malformed, i);
                break;
            }
            i = skipSpace(i + 1);
            unsigned quote = i < units_ ? at(i) : 0;
            if (quote != '"' && quote != '\'') {
                stop(StructureCheck::Malformed, i);
                break;
            }
            std::size_t end = i + 1;
            while (end < units_ && at(end) != quote && at(end) != '<') {
                end = Unit::width == 1 ? std::min(find(quote, end), find('<', end)) : end + 1;
            }
            if (end >= units_ || at(end) != quote) {
                stop(StructureCheck::Malformed, end);
                break;
            }
            if (tooLong(end - i - 1, limits_.max_text_bytes)) {
                exceeded("an attribute value is longer than " +
                         std::to_string(limits_.max_text_bytes) + " bytes");
                break;
            }
            i = end + 1;
        }
        return i;
    }

    // The declarations in scope bound what a look-up of a prefix costs (a copy of a node looks
    // up every QName-looking text), so that no step of a request grows faster than its size.
    // Only elements that declare namespaces are remembered, with their depth.
    void openElement(std::size_t declarations, bool empty) {
        if (limits_.max_namespaces_in_scope != 0 &&
            in_scope_ + declarations > limits_.max_namespaces_in_scope) {
            exceeded("an element has more than " + std::to_string(limits_.max_namespaces_in_scope) +
                     " namespace declarations in scope");
            return;
        }
        if (empty) {
            return;
        }
        ++depth_;
        if (declarations != 0) {
            declaring_.push_back({depth_, declarations});
            in_scope_ += declarations;
        }
    }

    void closeElement() {
        if (depth_ == 0) {
            return; // not well-formed; the parser says where
        }
        if (!declaring_.empty() && declaring_.back().depth == depth_) {
            in_scope_ -= declaring_.back().declarations;
            declaring_.pop_back();
        }
        --depth_;
    }

    struct Declaring {
        std::size_t depth;
        std::size_t declarations;
    };

    const unsigned char* text_;
    std::size_t units_;
    const dendrix_parser_limits_t& limits_;
    StructureResult result_;
    std::size_t depth_ = 0;
    std::size_t in_scope_ = 0;
    std::vector<Declaring> declaring_;
};

template <typename Unit>
StructureResult scan(const unsigned char* text, std::size_t length, std::size_t skip,
                     const dendrix_parser_limits_t& limits) {
    StructureResult result =
        Scanner<Unit>(text + skip, (length - skip) / Unit::width, limits).run();
    result.stop += skip;
    return result;
}

} // namespace

StructureResult checkStructure(const char* text, std::size_t length,
                               const dendrix_parser_limits_t& limits) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    auto starts = [&](std::initializer_list<unsigned char> prefix) {
        return length >= prefix.size() && std::memcmp(bytes, prefix.begin(), prefix.size()) == 0;
    };
    if (starts({0, 0, 0, '<'}) || starts({'<', 0, 0, 0}) || starts({0, 0, 0xFE, 0xFF}) ||
        starts({0xFF, 0xFE, 0, 0})) {
        StructureResult result;
        result.check = StructureCheck::Exceeded;
        result.message = "XML in UCS-4 is not accepted";
        return result;
    }
    if (starts({0xFE, 0xFF})) {
        return scan<BigEndian16>(bytes, length, 2, limits);
    }
    if (starts({0xFF, 0xFE})) {
        return scan<LittleEndian16>(bytes, length, 2, limits);
    }
    if (starts({0, '<'})) {
        return scan<BigEndian16>(bytes, length, 0, limits);
    }
    if (starts({'<', 0})) {
        return scan<LittleEndian16>(bytes, length, 0, limits);
    }
    return scan<Bytes>(bytes, length, 0, limits);
}

} // namespace dendrix
