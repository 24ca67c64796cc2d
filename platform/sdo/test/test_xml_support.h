// Shared helpers of the XML tests: fixture paths and a deep comparison of data objects.
#ifndef ORVANE_SDO_TEST_XML_SUPPORT_H
#define ORVANE_SDO_TEST_XML_SUPPORT_H

#include "commonj/sdo/SDO.h"

#include <string>

namespace sdo_xml_test {

inline std::string dataPath(const std::string& name) {
    return std::string(SDO_XML_TEST_DATA) + "/" + name;
}

/// A schema as Debian ships it (python3-xmlschema, opensaml-schemas, xmltooling-schemas,
/// docbook5-xml; scripts/setup installs them): name is relative to python3-xmlschema's schema directory,
/// or an absolute path.
inline std::string realSchema(const std::string& name) {
    return name[0] == '/' ? name
                          : "/usr/lib/python3/dist-packages/xmlschema/schemas/" + name;
}

/// Empty when the two graphs hold the same types and values (as text), else the first
/// difference found.
std::string difference(const commonj::sdo::DataObjectPtr& a, const commonj::sdo::DataObjectPtr& b,
                       const std::string& at = "/");

/// Loads text with xml and saves the document again (indented by 2): empty when that loses or
/// changes nothing, else the errors of the load and the save and every element, attribute or
/// text in which the saved text differs from the original, one a line. saved (if given)
/// receives the saved text.
std::string roundTripChanges(const commonj::sdo::XMLHelperPtr& xml, const std::string& text,
                             std::string* saved = nullptr);

} // namespace sdo_xml_test

#endif
