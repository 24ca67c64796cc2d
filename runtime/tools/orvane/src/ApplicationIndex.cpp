// ApplicationIndex: where each element of an application's composite and component-type files is.
#include "ApplicationIndex.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvane {
namespace tools {

namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Files of a directory first, then each subdirectory, all in byte-wise name order: the order
// in which the loader reads them.
void listFiles(const fs::path& directory, std::vector<std::string>& found) {
    std::error_code error;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path());
    }
    std::sort(names.begin(), names.end());
    std::vector<fs::path> subdirectories;
    for (const fs::path& name : names) {
        if (fs::is_directory(name, error)) {
            subdirectories.push_back(name);
        } else {
            const std::string file = name.string();
            if (endsWith(file, ".composite") || endsWith(file, ".componentType")) {
                found.push_back(file);
            }
        }
    }
    for (const fs::path& subdirectory : subdirectories) {
        listFiles(subdirectory, found);
    }
}

std::string text(const xmlChar* value) {
    return value != nullptr ? reinterpret_cast<const char*>(value) : "";
}

std::string trimmed(const std::string& value) {
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    return value.substr(first, value.find_last_not_of(" \t\r\n") + 1 - first);
}

struct XmlDocument {
    explicit XmlDocument(const std::string& path)
        : document(xmlReadFile(path.c_str(), nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)) {}
    ~XmlDocument() { xmlFreeDoc(document); }
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    xmlDocPtr document;
};

std::string topLevelKey(const std::string& path, const std::string& kind,
                        const std::string& name) {
    return path + '\n' + kind + '\n' + name;
}

} // namespace

void ApplicationIndex::indexComponentTypes() {
    for (const auto& pending : pendingComponentTypes) {
        indexFile(pending.first, pending.second);
    }
    pendingComponentTypes.clear();
}

void ApplicationIndex::scan(const std::string& directories) {
    std::string::size_type start = 0;
    while (start <= directories.size()) {
        std::string::size_type end = directories.find(';', start);
        if (end == std::string::npos) {
            end = directories.size();
        }
        const std::string directory = directories.substr(start, end - start);
        start = end + 1;
        if (directory.empty()) {
            continue;
        }
        std::error_code error;
        fs::path root = fs::absolute(directory, error);
        if (error) {
            continue;
        }
        root = root.lexically_normal();
        std::vector<std::string> found;
        listFiles(root, found);
        for (const std::string& path : found) {
            if (endsWith(path, ".composite")) {
                indexFile(path, root.string());
            } else {
                pendingComponentTypes.emplace_back(path, root.string());
            }
        }
    }
}

void ApplicationIndex::addElement(std::unique_ptr<IndexedElement> element) {
    const IndexedElement* added = element.get();
    elementsByName[added->name].push_back(added);
    if (added->parent != nullptr) {
        childrenByParent[added->parent].push_back(added);
    } else {
        topLevelByKey.emplace(topLevelKey(added->file, added->element, added->name), added);
    }
    elements.push_back(std::move(element));
}

void ApplicationIndex::indexFile(const std::string& path, const std::string& root) {
    if (!fileByPath.emplace(path, files.size()).second) {
        return;
    }
    IndexedFile file;
    file.path = path;
    file.shown = fs::path(path).lexically_relative(root).string();
    file.composite = endsWith(path, ".composite");
    XmlDocument document(path);
    xmlNodePtr top = document.document != nullptr ? xmlDocGetRootElement(document.document)
                                                   : nullptr;
    if (top == nullptr) {
        file.readable = false;
        files.push_back(file);
        return;
    }
    xmlChar* rootName = xmlGetProp(top, reinterpret_cast<const xmlChar*>("name"));
    file.root = text(rootName);
    xmlFree(rootName);
    if (file.composite) {
        compositeByName.emplace(file.root, files.size());
    }
    files.push_back(file);

    struct Walker {
        ApplicationIndex& index;
        const std::string& path;
        void walk(xmlNodePtr node, const IndexedElement* parent, const std::string& owner) {
            for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
                if (child->type != XML_ELEMENT_NODE) {
                    continue;
                }
                auto element = std::make_unique<IndexedElement>();
                element->element = text(child->name);
                element->file = path;
                element->line = xmlGetLineNo(child);
                element->owner = owner;
                element->parent = parent;
                for (xmlAttrPtr attribute = child->properties; attribute != nullptr;
                     attribute = attribute->next) {
                    xmlChar* value = xmlNodeListGetString(child->doc, attribute->children, 1);
                    element->attributes[text(attribute->name)] = text(value);
                    xmlFree(value);
                }
                const auto name = element->attributes.find("name");
                if (name != element->attributes.end()) {
                    element->name = name->second;
                }
                bool leaf = true;
                for (xmlNodePtr grandChild = child->children; grandChild != nullptr;
                     grandChild = grandChild->next) {
                    leaf = leaf && grandChild->type != XML_ELEMENT_NODE;
                }
                if (leaf) {
                    xmlChar* content = xmlNodeGetContent(child);
                    element->text = trimmed(text(content));
                    xmlFree(content);
                }
                const IndexedElement* added = element.get();
                index.addElement(std::move(element));
                walk(child, added, added->name.empty() ? owner : added->name);
            }
        }
    };
    Walker walker{*this, path};
    walker.walk(top, nullptr, "");
}

const IndexedFile* ApplicationIndex::findComposite(const std::string& name) const {
    const auto found = compositeByName.find(name);
    return found != compositeByName.end() ? &files[found->second] : nullptr;
}

const IndexedElement* ApplicationIndex::find(const std::vector<std::string>& kinds,
                                             const std::string& name,
                                             const std::string& owner) const {
    const auto named = elementsByName.find(name);
    if (named == elementsByName.end()) {
        return nullptr;
    }
    for (const IndexedElement* element : named->second) {
        if ((owner.empty() || element->owner == owner) &&
            std::find(kinds.begin(), kinds.end(), element->element) != kinds.end()) {
            return element;
        }
    }
    return nullptr;
}

std::vector<const IndexedElement*> ApplicationIndex::childrenOf(
    const IndexedElement* parent) const {
    const auto found = childrenByParent.find(parent);
    return found != childrenByParent.end() ? found->second
                                           : std::vector<const IndexedElement*>();
}

const IndexedElement* ApplicationIndex::findTopLevel(const std::string& path,
                                                     const std::string& kind,
                                                     const std::string& name) const {
    const auto found = topLevelByKey.find(topLevelKey(path, kind, name));
    return found != topLevelByKey.end() ? found->second : nullptr;
}

const IndexedElement* ApplicationIndex::findComponent(const std::string& compositeName,
                                                      const std::string& componentName) const {
    const IndexedFile* file = findComposite(compositeName);
    return file != nullptr ? findTopLevel(file->path, "component", componentName) : nullptr;
}

std::string ApplicationIndex::shownPath(const std::string& path) const {
    const auto found = fileByPath.find(path);
    return found != fileByPath.end() ? files[found->second].shown : path;
}

} // namespace tools
} // namespace orvane
