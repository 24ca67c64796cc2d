#include "wsdl_documents.h"

#include <dendrix/dendrix_element.h>
#include <dendrix/dendrix_node.h>
#include <dendrix/dendrix_parser.h>
#include <ostrak/ostrak_string.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <set>

namespace ostrak {
namespace {

const char* const kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
const char* const kWsdlNamespace = "http://schemas.xmlsoap.org/wsdl/";

// A description of more documents than this is read no further when a client asks for one.
const std::size_t kMaxDocuments = 256;

struct ReferenceForm {
    const char* uri;
    const char* element;
    const char* attribute;
};

const ReferenceForm kReferenceForms[] = {
    {kXsdNamespace, "import", "schemaLocation"},
    {kXsdNamespace, "include", "schemaLocation"},
    {kXsdNamespace, "redefine", "schemaLocation"},
    {kWsdlNamespace, "import", "location"},
};

// The attribute of the element that names another document of the description, or null.
const char* referenceAttribute(const ostrak_env_t* env, dendrix_element_t* element) {
    const char* uri = dendrix_element_get_namespace_uri(env, element);
    const char* name = dendrix_element_get_localname(env, element);
    for (const ReferenceForm& form : kReferenceForms) {
        if (ostrak_strcmp(uri, form.uri) == 0 && ostrak_strcmp(name, form.element) == 0) {
            return form.attribute;
        }
    }
    return nullptr;
}

// A location the server can serve: a relative path without scheme, query, fragment or
// escapes. Absolute addresses are the description's own business and stay as they are.
bool isRelativePath(const char* location) {
    if (location == nullptr || *location == '\0' || *location == '/') {
        return false;
    }
    const std::size_t scheme_end = std::strcspn(location, ":/");
    return location[scheme_end] != ':' && std::strpbrk(location, "?#%\\") == nullptr;
}

std::string directoryOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// directory/location with "." and ".." taken out as far as they go; a path above the WSDL
// file's directory keeps its leading "..".
std::string joined(const std::string& directory, const std::string& location) {
    return (std::filesystem::path(directory) / location).lexically_normal().string();
}

std::string queryEscaped(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        if (std::isalnum(c) != 0 || std::strchr("-._~/", c) != nullptr) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

// Calls visit(element, attribute, location) for each element of the tree that names another
// document by a relative path.
template <typename Visit>
void forEachReference(const ostrak_env_t* env, dendrix_node_t* root, Visit visit) {
    std::vector<dendrix_node_t*> pending{root};
    while (!pending.empty()) {
        dendrix_node_t* node = pending.back();
        pending.pop_back();
        dendrix_element_t* element = dendrix_node_get_element(env, node);
        if (element == nullptr) {
            continue;
        }
        if (const char* attribute = referenceAttribute(env, element)) {
            const char* location =
                dendrix_element_get_attribute_value(env, element, nullptr, attribute);
            if (isRelativePath(location)) {
                visit(element, attribute, std::string(location));
            }
        }
        for (dendrix_node_t* child = dendrix_node_get_first_element_child(env, node);
             child != nullptr; child = dendrix_node_get_next_element_sibling(env, child)) {
            pending.push_back(child);
        }
    }
}

} // namespace

WsdlDocuments::WsdlDocuments(std::string wsdl_file, std::string service)
    : wsdl_file_(std::move(wsdl_file)), directory_(directoryOf(wsdl_file_)),
      service_(std::move(service)) {}

bool WsdlDocuments::pointReferencesAtService(const ostrak_env_t* env, dendrix_node_t* root,
                                             const std::string& path) const {
    const std::string directory = directoryOf(path);
    bool complete = true;
    forEachReference(env, root, [&](dendrix_element_t* element, const char* attribute,
                                    const std::string& location) {
        const std::string address = service_ + "?xsd=" + queryEscaped(joined(directory, location));
        complete = complete && dendrix_element_add_attribute(env, element, attribute, nullptr,
                                                             address.c_str()) == OSTRAK_SUCCESS;
    });
    return complete;
}

bool WsdlDocuments::isPart(const ostrak_env_t* env, const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    std::set<std::string> seen{""};
    std::deque<std::string> pending{""};
    while (!pending.empty()) {
        const std::string document = pending.front();
        pending.pop_front();
        std::string text, why;
        if (!readDocumentFile(fileOf(document), text, why)) {
            continue;
        }
        Tree root(dendrix_parser_parse_buffer(env, text.data(), text.size()), TreeDeleter{env});
        if (!root) {
            continue;
        }
        const std::string directory = directoryOf(document);
        bool found = false;
        forEachReference(env, root.get(),
                         [&](dendrix_element_t*, const char*, const std::string& location) {
                             const std::string named = joined(directory, location);
                             found = found || named == path;
                             if (seen.size() < kMaxDocuments && seen.insert(named).second) {
                                 pending.push_back(named);
                             }
                         });
        if (found) {
            return true;
        }
    }
    return false;
}

std::string WsdlDocuments::fileOf(const std::string& path) const {
    if (path.empty()) {
        return wsdl_file_;
    }
    return (directory_.empty() ? std::string(".") : directory_) + "/" + path;
}

bool readDocumentFile(const std::string& file, std::string& text, std::string& why) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        why = "not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(status.st_size) > kMaxWsdlDocumentBytes) {
        why = "larger than " + std::to_string(kMaxWsdlDocumentBytes) + " bytes";
        return false;
    }
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = read(fd, &text[done], text.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            why = got < 0 ? std::strerror(errno) : "the file became shorter while read";
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace ostrak
