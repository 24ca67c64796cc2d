// ApplicationIndex: where each element of an application's composite and component-type files is.
#ifndef ORVANE_TOOLS_APPLICATIONINDEX_H
#define ORVANE_TOOLS_APPLICATIONINDEX_H

#include <map>
#include <memory>
#include <string>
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
    void scan(const std::string& directories);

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

    std::vector<IndexedFile> files;
    // Stable addresses: parents point into it.
    std::vector<std::unique_ptr<IndexedElement>> elements;
};

} // namespace tools
} // namespace orvane

#endif
