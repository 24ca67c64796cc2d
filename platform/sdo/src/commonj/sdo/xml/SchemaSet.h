// The schema documents of one definition run, read with their includes and imports, and an
// index of their global components by qualified name.
#ifndef COMMONJ_SDO_XML_SCHEMASET_H
#define COMMONJ_SDO_XML_SCHEMASET_H

#include "commonj/sdo/xml/LibXml.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace commonj {
namespace sdo {
namespace xml {

/// A namespace URI and a local name.
struct QualifiedName {
    std::string uri;
    std::string local;

    bool operator<(const QualifiedName& other) const {
        return uri < other.uri || (uri == other.uri && local < other.local);
    }
    bool operator==(const QualifiedName& other) const {
        return uri == other.uri && local == other.local;
    }
    /// "uri#local", the form in which type names appear in messages.
    std::string text() const { return uri + "#" + local; }
};

/// One xs:schema element and the settings that apply to everything declared in it.
struct SchemaDocument {
    const xmlNode* schema = nullptr; ///< the xs:schema element (inside a tree the set owns)
    std::string location;            ///< file it came from, empty for text
    std::string targetNamespace;
    bool elementsQualified = false;   ///< elementFormDefault="qualified"
    bool attributesQualified = false; ///< attributeFormDefault="qualified"
    /// Included without a target namespace of its own: unprefixed references that name no
    /// namespace are taken to be in the including schema's namespace.
    bool chameleon = false;
};

/// A global declaration or definition and the schema document it sits in.
struct SchemaComponent {
    const xmlNode* node = nullptr;
    const SchemaDocument* schema = nullptr;
};

/// Reads schema files and texts (and the schemas embedded in a WSDL document), following
/// xs:include, xs:redefine and xs:import with a schemaLocation relative to the including file.
/// A file is read once per set, and not at all when its path is in the given set of files
/// that earlier runs defined. Locations that are not local files are never fetched.
class SchemaSet {
public:
    /// alreadyDefined: canonical paths of the files that earlier runs defined (not owned; must
    /// outlive the set). New files are recorded in readFiles().
    /// maxFileBytes: the largest schema file read; larger ones (and anything that is not a
    /// regular file) are refused. knownNamespace (may be empty) tells whether a namespace is
    /// defined already: importing it from a location that is not fetched is then no problem.
    SchemaSet(const std::set<std::string>& alreadyDefined, size_t maxFileBytes,
              std::function<bool(const std::string&)> knownNamespace = {});

    /// Reads a file; returns the target namespace of its (first) schema. Throws
    /// SDOFileNotFoundException when the file cannot be read (or is refused: not a regular
    /// file, too large) and SDOXMLParserException when it is not well-formed. An included or
    /// imported file that cannot be read is recorded in problems().
    std::string addFile(const std::string& path);
    /// Reads a schema (or WSDL) document given as text; relative locations in it are resolved
    /// against baseLocation (may be empty: then against the current directory).
    std::string addText(const std::string& text, const std::string& baseLocation);

    std::map<QualifiedName, SchemaComponent> complexTypes;
    std::map<QualifiedName, SchemaComponent> simpleTypes;
    std::map<QualifiedName, SchemaComponent> elements;
    std::map<QualifiedName, SchemaComponent> attributes;
    std::map<QualifiedName, SchemaComponent> groups;
    std::map<QualifiedName, SchemaComponent> attributeGroups;
    /// Global declarations in document order (types, elements and attributes), for a
    /// deterministic definition order.
    std::vector<SchemaComponent> declarationOrder;
    /// Every target namespace read, in order of first appearance.
    std::vector<std::string> namespaces;

    /// Problems that did not stop the reading (unreachable locations, unknown children).
    const std::vector<std::string>& problems() const { return problems_; }
    /// Canonical paths of the files this set read.
    const std::vector<std::string>& readFiles() const { return readFiles_; }

    /// Resolves a QName-valued attribute text of a schema element against the namespaces in
    /// scope at that element. Throws SDOTypeNotFoundException for an undeclared prefix.
    QualifiedName resolve(const xmlNode* at, const std::string& text,
                          const SchemaDocument& schema) const;

private:
    std::string addTree(XmlDocHandle tree, const std::string& location);
    std::string readFileAt(const std::string& path, const std::string& chameleonNamespace);
    void addSchema(const xmlNode* schema, const std::string& location,
                   const std::string& chameleonNamespace);
    void addComponent(std::map<QualifiedName, SchemaComponent>& into, const xmlNode* node,
                      const SchemaDocument& schema, bool ordered);

    const std::set<std::string>& alreadyDefined_;
    size_t maxFileBytes_;
    std::function<bool(const std::string&)> knownNamespace_;
    std::set<std::string> seen_;
    std::vector<XmlDocHandle> trees_;
    std::vector<std::unique_ptr<SchemaDocument>> schemas_;
    std::vector<std::string> problems_;
    std::vector<std::string> readFiles_;
};

/// "file:line" of a node of a schema document, for messages ("the schema text" for a text).
std::string locationOf(const xmlNode* node, const SchemaDocument& schema);

/// True when node is an element of the XML Schema namespace with the given local name.
bool isXsd(const xmlNode* node, const char* localName);

} // namespace xml
} // namespace sdo
} // namespace commonj

#endif
