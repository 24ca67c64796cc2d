// Reads an engine repository: the descriptors of its handler modules and services.
#include "repository.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace ostrak {
namespace {

// Turns a repository's directory tree into plain descriptors without loading any library.
// readRepository lists the subdirectories of modules and services; for each one readModule or
// readService parses the XML through openDescriptor, walks the root's children and copies the
// values into strings, so nothing in the result points into the parsed document. A bad descriptor
// costs its own entry and adds a line to the error list, while the rest are still read.
// resolveLibrary works apart from this, turning a descriptor's library value into a name that
// dlopen can take.
const int kSafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

using Document = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

bool isDirectory(const std::string& path) {
    // stat follows symbolic links, so a link to a directory counts as one.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The subdirectories of path, sorted; a missing directory has none. False, with `error`
// naming the path and the reason, when the directory cannot be read.
bool subdirectories(const std::string& path, std::vector<std::string>& names,
                    std::string& error) {
    std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(path.c_str()), closedir);
    DIR* dir = directory.get();
    if (dir == nullptr) {
        if (errno == ENOENT) {
            return true;
        }
        error = path + " cannot be read: " + std::strerror(errno);
        return false;
    }
    errno = 0;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && isDirectory(path + "/" + name)) {
            names.push_back(name);
        }
        errno = 0;
    }
    int failure = errno;
    directory.reset();
    if (failure != 0) {
        error = path + " cannot be read: " + std::strerror(failure);
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

// A string libxml2 made for us, freed when it goes out of scope (also when copying it throws).
struct XmlStringFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlString = std::unique_ptr<xmlChar, XmlStringFree>;

std::string text(xmlNode* node) {
    XmlString content(xmlNodeGetContent(node));
    std::string value = content != nullptr ? reinterpret_cast<const char*>(content.get()) : "";
    content.reset();
    auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    auto last = value.find_last_not_of(" \t\r\n");
    return value.substr(first, last - first + 1);
}

std::string attribute(xmlNode* node, const char* name) {
    XmlString value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
    return value != nullptr ? reinterpret_cast<const char*>(value.get()) : "";
}

bool named(xmlNode* node, const char* name) {
    // The type is tested first because a node's children also include the white space and comments
    // between elements. The comparison is on the local name, so a namespace on the element makes
    // no difference.
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Opens a descriptor and checks its root element; the document carries no DTD.
xmlNode* openDescriptor(const std::string& file, const char* root_name, Document& document,
                        std::string& error) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = file + ": " + std::strerror(errno);
        return nullptr;
    }
    document.reset(xmlReadFd(fd, file.c_str(), nullptr, kSafeParseOptions));
    close(fd);
    if (!document) {
        error = file + ": not a well-formed XML file";
        return nullptr;
    }
    if (document->intSubset != nullptr) {
        error = file + ": a descriptor must not carry a DTD";
        return nullptr;
    }
    xmlNode* root = xmlDocGetRootElement(document.get());
    if (root == nullptr || !named(root, root_name)) {
        error = file + ": the root element must be <" + root_name + ">";
        return nullptr;
    }
    return root;
}

bool readService(const std::string& directory, const std::string& fallback_name,
                 ServiceDescriptor& service, std::string& error) {
    std::string file = directory + "/service.xml";
    Document document(nullptr, xmlFreeDoc);
    xmlNode* root = openDescriptor(file, "service", document, error);
    if (root == nullptr) {
        return false;
    }
    service.directory = directory;
    service.name = attribute(root, "name");
    if (service.name.empty()) {
        service.name = fallback_name;
    }
    for (xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (named(child, "library")) {
            service.library = text(child);
        } else if (named(child, "parameter")) {
            std::string name = attribute(child, "name");
            if (name.empty()) {
                error = file + ": a <parameter> needs a name attribute";
                return false;
            }
            service.parameters.emplace_back(name, text(child));
        } else if (named(child, "operation")) {
            OperationDescriptor operation{attribute(child, "name"), attribute(child, "action"),
                                          attribute(child, "pattern")};
            if (operation.name.empty()) {
                error = file + ": an <operation> needs a name attribute";
                return false;
            }
            service.operations.push_back(operation);
        } else if (named(child, "wsdl")) {
            service.wsdl_path = text(child);
        }
    }
    if (service.library.empty()) {
        error = file + ": the service names no <library>";
        return false;
    }
    return true;
}

bool readModule(const std::string& directory, const std::string& fallback_name,
                ModuleDescriptor& module, std::string& error) {
    std::string file = directory + "/module.xml";
    Document document(nullptr, xmlFreeDoc);
    xmlNode* root = openDescriptor(file, "module", document, error);
    if (root == nullptr) {
        return false;
    }
    module.directory = directory;
    module.name = attribute(root, "name");
    if (module.name.empty()) {
        module.name = fallback_name;
    }
    for (xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (named(child, "library")) {
            module.library = text(child);
        } else if (named(child, "handler")) {
            std::string name = attribute(child, "name");
            if (name.empty()) {
                error = file + ": a <handler> needs a name attribute";
                return false;
            }
            module.handlers.push_back(name);
        }
    }
    if (module.library.empty()) {
        error = file + ": the module names no <library>";
        return false;
    }
    return true;
}

} // namespace

bool readRepository(const std::string& root, Repository& repository,
                    std::vector<std::string>& errors) {
    struct stat info;
    if (stat(root.c_str(), &info) != 0 && errno != ENOENT && errno != ENOTDIR) {
        errors.push_back("repository " + root + " cannot be read: " + std::strerror(errno));
        return false;
    }
    if (!isDirectory(root)) {
        errors.push_back("repository " + root + " is not a directory");
        return false;
    }
    std::vector<std::string> modules, services;
    std::string error;
    if (!subdirectories(root + "/modules", modules, error) ||
        !subdirectories(root + "/services", services, error)) {
        errors.push_back("repository " + error);
        return false;
    }
    for (const std::string& name : modules) {
        ModuleDescriptor module;
        if (readModule(root + "/modules/" + name, name, module, error)) {
            repository.modules.push_back(module);
        } else {
            errors.push_back(error);
        }
    }
    for (const std::string& name : services) {
        ServiceDescriptor service;
        if (readService(root + "/services/" + name, name, service, error)) {
            repository.services.push_back(service);
        } else {
            errors.push_back(error);
        }
    }
    return true;
}

std::string resolveLibrary(const std::string& directory, const std::string& library) {
    if (library.find('/') != std::string::npos) {
        return library.front() == '/' ? library : directory + "/" + library;
    }
    std::string file = "lib" + library + ".so";
    if (isFile(directory + "/" + file)) {
        return directory + "/" + file;
    }
    return file;
}

} // namespace ostrak
