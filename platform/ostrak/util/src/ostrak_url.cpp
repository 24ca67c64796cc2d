// Service and operation names from a request address under /ostrak/services/.
#include <ostrak/ostrak_url.h>

#include "ostrak_record.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The path of an absolute URL ("scheme://authority/path") or of a bare path, without query
// and fragment; empty when there is none.
std::string pathOf(const std::string& address) {
    std::string path;
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos) {
        path = address;
    } else {
        const size_t slash = address.find('/', scheme + 3);
        if (slash == std::string::npos) {
            return std::string();
        }
        path = address.substr(slash);
    }
    // Cutting here keeps slashes inside a query from being read as further names:
    // "/ostrak/services/Echo/echo?x=/y" ends after the second "echo".
    const size_t end = path.find_first_of("?#");
    if (end != std::string::npos) {
        path.erase(end);
    }
    return path;
}

// The leading dot rule refuses ".." as well as ".hidden". A percent sign is not in the allowed
// set, so an escaped name such as "Echo%2F" is refused rather than decoded.
bool validName(const std::string& name) {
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

// The names below the services path: one or two, each valid, else empty.
std::vector<std::string> serviceNames(const std::string& path) {
    static const std::string prefix = OSTRAK_SERVICES_PATH;
    // The comparison is anchored at position 0, so "/other/ostrak/services/Echo" does not match.
    if (path.compare(0, prefix.size(), prefix) != 0) {
        return {};
    }
    std::string rest = path.substr(prefix.size());
    // One trailing slash is forgiven. A second one leaves an empty last name, which validName
    // refuses.
    if (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    std::vector<std::string> names;
    size_t start = 0;
    // The <= lets an empty rest through once, so it yields an empty name and is refused. For
    // "Echo/echo" (size 9), the first round ends at 4 and sets start to 5; the second ends at 9
    // and sets start to 10, which stops the loop.
    while (start <= rest.size()) {
        const size_t slash = rest.find('/', start);
        const size_t end = slash == std::string::npos ? rest.size() : slash;
        names.push_back(rest.substr(start, end - start));
        if (!validName(names.back()) || names.size() > 2) {
            return {};
        }
        start = end + 1;
    }
    return names;
}

} // namespace

extern "C" {

// Returns an array of two strings: the service, then the operation or null when the address names
// none. The caller frees both strings and the array.
char** ostrak_parse_request_url_for_svc_and_op(const ostrak_env_t* env, const char* request) {
    if (request == nullptr) {
        return ostrak::failWith<char*>(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                       "request address is null");
    }
    std::vector<std::string> names;
    // The string and vector work can throw when memory runs out; catching it here keeps exceptions
    // from crossing the C interface.
    try {
        names = serviceNames(pathOf(request));
    } catch (...) {
        return ostrak::failWith<char*>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    if (names.empty()) {
        ostrak_env_set_error(env, OSTRAK_ERROR_URL_NOT_SERVICE_PATH,
                             "not a service address under " OSTRAK_SERVICES_PATH ": %s", request);
        return nullptr;
    }
    auto** result = static_cast<char**>(OSTRAK_MALLOC(env, 2 * sizeof(char*)));
    if (result == nullptr) {
        return ostrak::failWith<char*>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    result[0] = ostrak::copyString(env, names[0].data(), names[0].size());
    result[1] =
        names.size() > 1 ? ostrak::copyString(env, names[1].data(), names[1].size()) : nullptr;
    // A null second entry is a failure only if an operation was named. The strings are released
    // before the array that holds them.
    if (result[0] == nullptr || (names.size() > 1 && result[1] == nullptr)) {
        OSTRAK_FREE(env, result[0]);
        OSTRAK_FREE(env, result[1]);
        OSTRAK_FREE(env, result);
        return ostrak::failWith<char*>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    return result;
}

} // extern "C"
