// ApplicationIndex: where each element of an application's composite and component-type files is.
#ifndef ORVANE_TOOLS_APPLICATIONINDEX_H
#define ORVANE_TOOLS_APPLICATIONINDEX_H

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane {
namespace tools {

// One named element of an application file (component, service, reference, property, ...).
struct IndexedElement {
    std::string element;  // local name, e.g. "component", "implementation.cpp", "binding.ws"
    std::string name;     // its name attribute (empty when it has none)
    std::string owner;    // name attribute of the nearest named ancestor below the root
    std::string file;     // absolute path
    long line = 0;
    std::map<std::string, std::string> attributes;
    std::string text;     // trimmed text content of a leaf element
    const IndexedElement* parent = nullptr;
};

struct IndexedFile {
    std::string path;     // absolute
    std::string shown;    // relative to the root directory it was found under
    std::string root;     // the root element's name attribute (a composite's name)
    bool composite = false;
    bool readable = true;
};

// Built from the same directories the loader reads (system root and path, ";"-separated),
// independently of the runtime, so that messages and the assembly can name files and lines.
// Files that cannot be parsed are listed as unreadable; the loader reports why.
class ApplicationIndex {
public:
    // Indexes the composite files; the component-type files found are indexed only by
    // indexComponentTypes (only problems of the load are looked for in them, and an
    // application has many).
    void scan(const std::string& directories);
    void indexComponentTypes();

    const std::vector<IndexedFile>& getFiles() const { return files; }
    // The composite file that defines the composite of that name, or null.
    const IndexedFile* findComposite(const std::string& name) const;
    // The first element of one of the kinds with that name, optionally inside an owner of
    // that name; null when there is none.
    const IndexedElement* find(const std::vector<std::string>& kinds, const std::string& name,
                               const std::string& owner = "") const;
    // The children of an element of a composite, in document order.
    std::vector<const IndexedElement*> childrenOf(const IndexedElement* parent) const;
    // The top-level element of that kind and name in the file, or null.
    const IndexedElement* findTopLevel(const std::string& path, const std::string& kind,
                                       const std::string& name) const;
    // The component element of the composite of that name, or null.
    const IndexedElement* findComponent(const std::string& compositeName,
                                        const std::string& componentName) const;
    // The path shown for an absolute file name (relative to its root), or the name itself.
    std::string shownPath(const std::string& path) const;

private:
    void indexFile(const std::string& path, const std::string& root);
    void addElement(std::unique_ptr<IndexedElement> element);

    std::vector<IndexedFile> files;
    std::vector<std::pair<std::string, std::string>> pendingComponentTypes;  // path, root
    // Stable addresses: parents point into it.
    std::vector<std::unique_ptr<IndexedElement>> elements;
    // Look-ups (an application has thousands of elements; each is asked for many times).
    std::unordered_map<std::string, std::size_t> fileByPath;
    std::unordered_map<std::string, std::size_t> compositeByName;  // the first of the name
    std::unordered_map<std::string, std::vector<const IndexedElement*>> elementsByName;
    std::unordered_map<const IndexedElement*, std::vector<const IndexedElement*>> childrenByParent;
    std::unordered_map<std::string, const IndexedElement*> topLevelByKey;  // path, kind, name
};

} // namespace tools
} // namespace orvane

#endif
