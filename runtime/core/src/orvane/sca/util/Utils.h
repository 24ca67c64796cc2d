// Utils: the string splitters used to take names, keys and paths apart, and breakpoint.
#ifndef ORVANE_SCA_UTIL_UTILS_H
#define ORVANE_SCA_UTIL_UTILS_H

#include <string>

namespace orvane {
namespace sca {

class Utils {
public:
    // Splits at the first occurrence of the whole separator: first gets what precedes it,
    // second what follows the character after its start (whatever the separator's length).
    // Not found: first = input, second = empty. The first output is assigned before the second
    // is taken from the input, so passing the input as first leaves second empty.
    static void tokeniseString(const std::string& separator, const std::string& input,
                               std::string& first, std::string& second);

    // As tokeniseString at the last occurrence; not found: first = empty, second = input.
    static void rTokeniseString(const std::string& separator, const std::string& input,
                                std::string& first, std::string& second);

    // tokeniseString at "/": "A/b/c" gives "A" and "b/c".
    static void tokeniseUri(const std::string& input, std::string& first, std::string& second);

    // tokeniseString at "#"; an empty name takes the first token and the URI becomes empty:
    // "u#n" gives "u" and "n", "n" and "u#" give "" and "n" or "u".
    static void tokeniseQName(const std::string& input, std::string& uri, std::string& name);

    // Does nothing: a fixed place for a debugger to stop.
    static void breakpoint();
};

} // namespace sca
} // namespace orvane

#endif
