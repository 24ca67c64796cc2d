// How a type appears in XML Schema: plain data kept for the XML mapping, never read by the core.
#ifndef COMMONJ_SDO_TYPEXMLINFO_H
#define COMMONJ_SDO_TYPEXMLINFO_H

#include <string>
#include <utility>
#include <vector>

namespace commonj {
namespace sdo {

struct TypeXMLInfo {
    /// The complex type was declared mixed="true".
    bool isMixed = false;
    /// The type has simple content (its text value is a property of kind Text).
    bool hasSimpleContent = false;
    /// The schema name when it differs from the type name (empty for a named type).
    std::string xmlName;
    /// Further name/value pairs the XML mapping wants to keep.
    std::vector<std::pair<std::string, std::string>> annotations;
};

} // namespace sdo
} // namespace commonj

#endif
