// Safe libxml2 parsing and the RAII holders for libxml2 resources used by the XML mapping.
#ifndef COMMONJ_SDO_XML_LIBXML_H
#define COMMONJ_SDO_XML_LIBXML_H

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace commonj {
namespace sdo {
namespace xml {

struct XmlDocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocHandle = std::unique_ptr<xmlDoc, XmlDocDeleter>;

struct XmlCharDeleter {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlCharHandle = std::unique_ptr<xmlChar, XmlCharDeleter>;

/// Initialises libxml2 once per process; every entry point of the mapping calls it.
void ensureLibXmlInitialised();

/// Outcome of a parse: the tree (null when the text is not well-formed) and the parser's
/// message for a failure.
struct ParseResult {
    XmlDocHandle doc;
    std::string error;
};

/// Parses text without network access, without loading a DTD or external entities, without
/// entity substitution and without DTD attribute defaults; libxml2's nesting limit applies.
/// baseUri (may be empty) becomes the document's URL, against which relative references of
/// the document are resolved. Never throws for bad input; the result's doc is then null.
ParseResult parseXml(const char* text, size_t length, const std::string& baseUri);

/// How serialise writes a document.
struct SerialiseOptions {
    bool xmlDeclaration = true;
    std::string version = "1.0";
    std::string encoding = "UTF-8";
    /// -1: no line breaks or indentation; 0 or more: one element a line, indented by that many
    /// spaces a level.
    int indent = -1;
};

/// Writes an element (and its subtree) as a document. Returns false, with the reason in
/// error, when the encoding is unknown or the output fails.
bool serialise(xmlNode* element, const SerialiseOptions& options, std::string& out,
               std::string& error);

/// Reads a whole regular file of at most maxBytes bytes; returns false, with the reason (which
/// names the file) in reason, when it cannot be opened or read, is not a regular file (a
/// directory, a device, a pipe) or is larger.
bool readFile(const std::string& path, std::string& content, size_t maxBytes,
              std::string& reason);

/// The largest document the parser takes.
constexpr size_t kMaxDocumentBytes = 0x7fffffff;

/// The text of a libxml2 string, empty for null.
inline std::string toString(const xmlChar* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}
inline const xmlChar* toXmlChar(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

/// The namespace URI of an element or attribute, empty when it has none.
inline const char* namespaceOf(const xmlNs* ns) {
    return (ns && ns->href) ? reinterpret_cast<const char*>(ns->href) : "";
}

/// Value of an attribute without namespace; found is false when it is absent.
std::string attributeValue(const xmlNode* element, const char* name, bool* found = nullptr);

/// True when text consists only of XML white space (or is empty).
bool isWhitespace(const char* text);

} // namespace xml
} // namespace sdo
} // namespace commonj

#endif
