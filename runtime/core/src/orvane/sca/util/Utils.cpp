// Utils: the string splitters and breakpoint.
#include "orvane/sca/util/Utils.h"

namespace orvane {
namespace sca {

namespace {
// Shared by both splitters once the separator is found at position: first is assigned
// before second is read from the input, which may be the same object as first.
void splitAt(std::string::size_type position, const std::string& input, std::string& first,
             std::string& second) {
    first = input.substr(0, position);
    if (position + 1 < input.length()) {
        second = input.substr(position + 1);
    } else {
        second.clear();
    }
}
} // namespace

void Utils::tokeniseString(const std::string& separator, const std::string& input,
                           std::string& first, std::string& second) {
    const std::string::size_type position = input.find(separator);
    if (position == std::string::npos) {
        first = input;
        second.clear();
        return;
    }
    splitAt(position, input, first, second);
}

void Utils::rTokeniseString(const std::string& separator, const std::string& input,
                            std::string& first, std::string& second) {
    const std::string::size_type position = input.rfind(separator);
    if (position == std::string::npos) {
        first.clear();
        second = input;
        return;
    }
    splitAt(position, input, first, second);
}

void Utils::tokeniseUri(const std::string& input, std::string& first, std::string& second) {
    tokeniseString("/", input, first, second);
}

void Utils::tokeniseQName(const std::string& input, std::string& uri, std::string& name) {
    tokeniseString("#", input, uri, name);
    if (name.empty()) {
        name = uri;
        uri.clear();
    }
}

void Utils::breakpoint() {}

} // namespace sca
} // namespace orvane
