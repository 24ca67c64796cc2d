// The service and operation names of a request address, read in place (internal): the one
// reading behind ostrak_parse_request_url_for_svc_and_op and the engine's dispatch, which
// reads every request's address more than once.
#ifndef OSTRAK_SERVICE_ADDRESS_H
#define OSTRAK_SERVICE_ADDRESS_H

#include <ostrak/ostrak_url.h>

#include <string_view>

namespace ostrak {

struct ServiceAddress {
    std::string_view service;
    std::string_view operation; // empty when the address names none
};

namespace service_address {

// The path of an absolute URL ("scheme://authority/path") or of a bare path, without query
// and fragment; empty when there is none.
inline std::string_view pathOf(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) {
        const std::size_t slash = address.find('/', scheme + 3);
        if (slash == std::string_view::npos) {
            return {};
        }
        address.remove_prefix(slash);
    }
    return address.substr(0, address.find_first_of("?#"));
}

inline bool validName(std::string_view name) {
    if (name.empty() || name[0] == '.') {
        return false;
    }
    for (const char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace service_address

// The one or two names below the services path, each valid (letters, digits, '.', '-', '_',
// not starting with '.'); one trailing slash is allowed. False for any other address. The
// names point into address.
inline bool readServiceAddress(std::string_view address, ServiceAddress& names) {
    constexpr std::string_view prefix = OSTRAK_SERVICES_PATH;
    std::string_view rest = service_address::pathOf(address);
    if (rest.substr(0, prefix.size()) != prefix) {
        return false;
    }
    rest.remove_prefix(prefix.size());
    if (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    const std::size_t slash = rest.find('/');
    names.service = rest.substr(0, slash);
    names.operation =
        slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    return service_address::validName(names.service) &&
           (slash == std::string_view::npos || service_address::validName(names.operation));
}

} // namespace ostrak

#endif
