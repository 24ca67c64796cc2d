// Reads an engine repository: the descriptors of its handler modules and services.
#include "repository.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace ostrak {
namespace {

const int kSafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

using Document = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> subdirectories(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && isDirectory(path + "/" + name)) {
            names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string text(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string value = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    auto last = value.find_last_not_of(" \t\r\n");
    return value.substr(first, last - first + 1);
}

std::string attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string result = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return result;
}

bool named(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Opens a descriptor and checks its root element; the document carries no DTD.
xmlNode* openDescriptor(const std::string& file, const char* root_name, Document& document,
                        std::string& error) {
    document.reset(xmlReadFile(file.c_str(), nullptr, kSafeParseOptions));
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
    if (!isDirectory(root)) {
        errors.push_back("repository " + root + " is not a directory");
        return false;
    }
    for (const std::string& name : subdirectories(root + "/modules")) {
        ModuleDescriptor module;
        std::string error;
        if (readModule(root + "/modules/" + name, name, module, error)) {
            repository.modules.push_back(module);
        } else {
            errors.push_back(error);
        }
    }
    for (const std::string& name : subdirectories(root + "/services")) {
        ServiceDescriptor service;
        std::string error;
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
