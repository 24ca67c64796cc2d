// The XML mapping of data objects over libxml2 element trees, shared by XMLHelper and the SOAP
// engine's converter. Not installed: libxml2 types appear here.
#ifndef COMMONJ_SDO_XML_XMLTREEMAPPING_H
#define COMMONJ_SDO_XML_XMLTREEMAPPING_H

#include "commonj/sdo/RefCountingPointer.h"

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

namespace commonj {
namespace sdo {
namespace xml {

/// Converts between element trees and data objects typed by one data factory.
///
/// Element to data object: the element is typed by the property of its local name in the type
/// "RootType" of its namespace (xsi:type overrides); child elements and attributes map to
/// properties by local name; members of a substitution group land in their head's property;
/// undeclared content becomes open content on an open type and is skipped (and recorded in
/// errors()) on a closed one; qualified-name values are resolved against the namespace
/// declarations in scope, read from the element and its ancestors, to "uri#local".
///
/// Data object to element (or straight to text): elements and attributes are written as their
/// properties say (kind, namespace, qualification); namespaces are declared once each, with
/// generated prefixes, on the new element; xsi:type is written where an object's type differs from
/// its property's type and no substitution-group member stands for it.
///
/// A mapping object keeps caches of the factory's types; use it from one thread at a time and
/// do not define types in its factory while a conversion runs.
class XMLTreeMapping {
public:
    /// The mapping holds a reference to the factory.
    explicit XMLTreeMapping(DataFactoryPtr factory);
    ~XMLTreeMapping();
    XMLTreeMapping(const XMLTreeMapping&) = delete;
    XMLTreeMapping& operator=(const XMLTreeMapping&) = delete;

    /// Builds the data object of an element and its content. The element (and its tree) stay
    /// the caller's and are only read. targetNamespaceURI, when not empty, is the namespace
    /// whose "RootType" types an element that has no namespace. An element that no known
    /// namespace declares becomes an OpenDataObject. Content problems never throw: they are
    /// recorded in errors(). Throws SDORuntimeException family errors only for a failure of
    /// the factory itself (e.g. an abstract root type).
    DataObjectPtr toDataObject(const xmlNode* element, const std::string& targetNamespaceURI = "");

    /// Builds an element named by uri and name (uri may be empty) holding the object's content.
    /// The element is created in doc but not linked: the caller links it (xmlDocSetRootElement,
    /// xmlAddChild) or frees it with xmlFreeNode. The namespaces it uses are declared on it,
    /// each with a prefix; elements without namespace have none, so link the element where
    /// no default namespace is in scope. Returns null only when object is null.
    xmlNode* toElement(DataObjectPtr object, const std::string& uri, const std::string& name,
                       xmlDoc* doc);

    /// Writes the same element as UTF-8 text, appended to out, without building a tree:
    /// indent -1 writes no line breaks; 0 or more writes one element a line, indented by that
    /// many spaces a level (elements holding text are not indented inside). Returns false
    /// (and writes nothing) when object is null.
    bool toText(DataObjectPtr object, const std::string& uri, const std::string& name, int indent,
                std::string& out);

    /// Problems met by the conversions since construction or the last clearErrors().
    const std::vector<std::string>& errors() const;
    void clearErrors();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace xml
} // namespace sdo
} // namespace commonj

#endif
