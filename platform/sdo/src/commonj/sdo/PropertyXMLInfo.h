// How a property appears in XML: plain data kept for the XML mapping, never read by the core
// except where noted.
#ifndef COMMONJ_SDO_PROPERTYXMLINFO_H
#define COMMONJ_SDO_PROPERTYXMLINFO_H

#include <string>
#include <utility>
#include <vector>

namespace commonj {
namespace sdo {

struct PropertyXMLInfo {
    enum Kind {
        Element,   ///< a child element (the default)
        Attribute, ///< an attribute
        Text       ///< the text value of an element of simple content
    };

    /// Text is the one kind the core reads: such a property is what the empty path designates.
    Kind kind = Element;
    /// The value is a qualified name, held as "namespaceURI#localName".
    bool isQName = false;
    /// The XML namespace of the element or attribute; empty when unqualified.
    std::string namespaceURI;
    /// The XML local name when it differs from the property name; empty otherwise.
    std::string localName;
    /// For a global element's "RootType" property: its substitution-group head, "uri#name".
    std::string substitutionGroup;
    /// Further name/value pairs the XML mapping wants to keep (e.g. "nillable", "fixed").
    std::vector<std::pair<std::string, std::string>> annotations;

    /// The local name to write: localName, or the given property name when localName is empty.
    const std::string& xmlName(const std::string& propertyName) const {
        return localName.empty() ? propertyName : localName;
    }
};

} // namespace sdo
} // namespace commonj

#endif
