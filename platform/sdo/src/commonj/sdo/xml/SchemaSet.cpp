// Reading schema documents with their includes and imports into an index of global components.
#include "commonj/sdo/xml/SchemaSet.h"

#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/xml/XsdBuiltinTypes.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace commonj {
namespace sdo {
namespace xml {

namespace {

// Reads schema files and texts, follows their includes, redefines and imports, and indexes the
// global components by qualified name. addFile and addText parse their input and pass the tree to
// addTree, which gives each xs:schema to addSchema. That method indexes children through
// addComponent and calls readFileAt for local locations, which leads back to addSchema. Canonical
// paths in seen_ and alreadyDefined_ end cycles and repeated reads. Components point into trees_
// and schemas_, so they are valid only while the set lives.
std::string canonicalPath(const std::string& path) {
    // With a null buffer realpath allocates the result, hence the free below. It fails for a path
    // that does not exist, and callers take the empty string as a file that cannot be opened.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        return std::string();
    }
    std::string result(resolved);
    free(resolved);
    return result;
}

// "a/b.xsd" gives "a" and "b.xsd" gives ".". "/b.xsd" gives "", which is still right once
// localLocation adds its "/".
std::string directoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A schemaLocation that names something other than a local file (e.g. an http URL).
bool isRemote(const std::string& location) {
    std::string::size_type colon = location.find("://");
    return colon != std::string::npos && location.compare(0, 7, "file://") != 0;
}

// "types.xsd" named in "/s/main.xsd" becomes "/s/types.xsd", while an absolute path is kept. Parts
// such as ".." stay in the result until canonicalPath resolves them.
std::string localLocation(const std::string& location, const std::string& includingFile) {
    std::string path = location.compare(0, 7, "file://") == 0 ? location.substr(7) : location;
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    if (includingFile.empty()) {
        return path;
    }
    return directoryOf(includingFile) + "/" + path;
}

} // namespace

std::string locationOf(const xmlNode* node, const SchemaDocument& schema) {
    std::string text = schema.location.empty() ? "the schema text" : schema.location;
    long line = node ? xmlGetLineNo(node) : -1;
    return line > 0 ? text + ":" + std::to_string(line) : text;
}

// Compares the namespace URI rather than the prefix, so a document may bind any prefix to XML
// Schema. A null node gives false, which lets callers pass a root unchecked.
bool isXsd(const xmlNode* node, const char* localName) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), kXsdNamespace) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), localName) == 0;
}

SchemaSet::SchemaSet(const std::set<std::string>& alreadyDefined, size_t maxFileBytes,
                     std::function<bool(const std::string&)> knownNamespace)
    : alreadyDefined_(alreadyDefined), maxFileBytes_(maxFileBytes),
      knownNamespace_(std::move(knownNamespace)) {}

std::string SchemaSet::addFile(const std::string& path) {
    std::string canonical = canonicalPath(path);
    std::string content;
    std::string reason = "Unable to open file: " + path;
    if (canonical.empty() || !readFile(canonical, content, maxFileBytes_, reason)) {
        throw SDOFileNotFoundException(reason);
    }
    ParseResult parsed = parseXml(content.data(), content.size(), canonical);
    if (!parsed.doc) {
        throw SDOXMLParserException("Unable to parse " + path + ": " + parsed.error);
    }
    if (alreadyDefined_.count(canonical) || !seen_.insert(canonical).second) {
        // Defined before: only report its namespace.
        const xmlNode* root = xmlDocGetRootElement(parsed.doc.get());
        return isXsd(root, "schema") ? attributeValue(root, "targetNamespace") : std::string();
    }
    readFiles_.push_back(canonical);
    return addTree(std::move(parsed.doc), canonical);
}

std::string SchemaSet::addText(const std::string& text, const std::string& baseLocation) {
    // Text has no path to compare, so the same text added twice is read twice; addComponent then
    // keeps the first definition of each name.
    ParseResult parsed = parseXml(text.data(), text.size(), baseLocation);
    if (!parsed.doc) {
        throw SDOXMLParserException("Unable to parse schema text: " + parsed.error);
    }
    return addTree(std::move(parsed.doc), baseLocation);
}

std::string SchemaSet::addTree(XmlDocHandle tree, const std::string& location) {
    const xmlNode* root = xmlDocGetRootElement(tree.get());
    // Moving the handle does not move the tree, so root stays valid. The set must own the tree
    // before addSchema stores pointers into it.
    trees_.push_back(std::move(tree));
    if (isXsd(root, "schema")) {
        addSchema(root, location, std::string());
        return attributeValue(root, "targetNamespace");
    }
    // A WSDL document: the schemas of its types section.
    std::string firstNamespace;
    bool found = false;
    // Only the local name is compared here, and likewise for "types" below; the namespace of the
    // WSDL elements is not checked.
    if (root && std::strcmp(reinterpret_cast<const char*>(root->name), "definitions") == 0) {
        for (const xmlNode* types = root->children; types; types = types->next) {
            if (types->type != XML_ELEMENT_NODE ||
                std::strcmp(reinterpret_cast<const char*>(types->name), "types") != 0) {
                continue;
            }
            for (const xmlNode* schema = types->children; schema; schema = schema->next) {
                if (isXsd(schema, "schema")) {
                    // A flag is used rather than a test for an empty string, because the first
                    // schema may have no target namespace.
                    if (!found) {
                        firstNamespace = attributeValue(schema, "targetNamespace");
                        found = true;
                    }
                    addSchema(schema, location, std::string());
                }
            }
        }
        return firstNamespace;
    }
    problems_.push_back("Not a schema document: " + (location.empty() ? "text" : location));
    return firstNamespace;
}

std::string SchemaSet::readFileAt(const std::string& path, const std::string& chameleonNamespace) {
    std::string canonical = canonicalPath(path);
    std::string content;
    std::string reason = "Unable to open file: " + path;
    if (canonical.empty() || !readFile(canonical, content, maxFileBytes_, reason)) {
        problems_.push_back(reason);
        return std::string();
    }
    if (alreadyDefined_.count(canonical) || !seen_.insert(canonical).second) {
        return std::string();
    }
    ParseResult parsed = parseXml(content.data(), content.size(), canonical);
    if (!parsed.doc) {
        throw SDOXMLParserException("Unable to parse " + path + ": " + parsed.error);
    }
    const xmlNode* root = xmlDocGetRootElement(parsed.doc.get());
    trees_.push_back(std::move(parsed.doc));
    readFiles_.push_back(canonical);
    if (!isXsd(root, "schema")) {
        problems_.push_back("Not a schema document: " + path);
        return std::string();
    }
    addSchema(root, canonical, chameleonNamespace);
    return attributeValue(root, "targetNamespace");
}

void SchemaSet::addSchema(const xmlNode* schemaNode, const std::string& location,
                          const std::string& chameleonNamespace) {
    auto schema = std::make_unique<SchemaDocument>();
    schema->schema = schemaNode;
    schema->location = location;
    bool hasNamespace = false;
    schema->targetNamespace = attributeValue(schemaNode, "targetNamespace", &hasNamespace);
    if (!hasNamespace && !chameleonNamespace.empty()) {
        schema->targetNamespace = chameleonNamespace;
        schema->chameleon = true;
    }
    schema->elementsQualified = attributeValue(schemaNode, "elementFormDefault") == "qualified";
    schema->attributesQualified = attributeValue(schemaNode, "attributeFormDefault") == "qualified";
    const SchemaDocument& doc = *schema;
    schemas_.push_back(std::move(schema));
    bool known = false;
    for (const std::string& ns : namespaces) {
        known = known || ns == doc.targetNamespace;
    }
    if (!known) {
        namespaces.push_back(doc.targetNamespace);
    }

    for (const xmlNode* child = schemaNode->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (isXsd(child, "include") || isXsd(child, "redefine") || isXsd(child, "import")) {
            bool hasLocation = false;
            std::string schemaLocation = attributeValue(child, "schemaLocation", &hasLocation);
            if (!hasLocation) {
                continue; // an import of a namespace defined elsewhere
            }
            if (isRemote(schemaLocation)) {
                // Nothing is missing when the imported namespace was defined before.
                const bool defined = isXsd(child, "import") && knownNamespace_ &&
                                     knownNamespace_(attributeValue(child, "namespace"));
                if (!defined) {
                    problems_.push_back("Not fetched: " + schemaLocation);
                }
                continue;
            }
            readFileAt(localLocation(schemaLocation, location),
                       isXsd(child, "import") ? std::string() : doc.targetNamespace);
        } else if (isXsd(child, "complexType")) {
            addComponent(complexTypes, child, doc, true);
        } else if (isXsd(child, "simpleType")) {
            addComponent(simpleTypes, child, doc, true);
        } else if (isXsd(child, "element")) {
            addComponent(elements, child, doc, true);
        } else if (isXsd(child, "attribute")) {
            addComponent(attributes, child, doc, true);
        } else if (isXsd(child, "group")) {
            addComponent(groups, child, doc, false);
        } else if (isXsd(child, "attributeGroup")) {
            addComponent(attributeGroups, child, doc, false);
        }
    }
}

void SchemaSet::addComponent(std::map<QualifiedName, SchemaComponent>& into, const xmlNode* node,
                             const SchemaDocument& schema, bool ordered) {
    std::string name = attributeValue(node, "name");
    if (name.empty()) {
        problems_.push_back("Global " + toString(node->name) + " without a name at " +
                            locationOf(node, schema) + "; skipped");
        return;
    }
    SchemaComponent component{node, &schema};
    if (into.emplace(QualifiedName{schema.targetNamespace, name}, component).second && ordered) {
        declarationOrder.push_back(component);
    }
}

QualifiedName SchemaSet::resolve(const xmlNode* at, const std::string& text,
                                 const SchemaDocument& schema) const {
    std::string::size_type colon = text.find(':');
    std::string prefix = colon == std::string::npos ? std::string() : text.substr(0, colon);
    std::string local = colon == std::string::npos ? text : text.substr(colon + 1);
    xmlNs* ns = xmlSearchNs(at->doc, const_cast<xmlNode*>(at),
                            prefix.empty() ? nullptr : toXmlChar(prefix.c_str()));
    if (!ns && !prefix.empty()) {
        throw SDOTypeNotFoundException("Undeclared namespace prefix in " + text + " (" +
                                       locationOf(at, schema) + ")");
    }
    std::string uri = namespaceOf(ns);
    if (uri.empty() && schema.chameleon) {
        uri = schema.targetNamespace;
    }
    return QualifiedName{uri, local};
}

} // namespace xml
} // namespace sdo
} // namespace commonj
