// Shared helpers of the XML tests: fixture paths and a deep comparison of data objects.
#ifndef ORVANE_SDO_TEST_XML_SUPPORT_H
#define ORVANE_SDO_TEST_XML_SUPPORT_H

#include "commonj/sdo/SDO.h"

#include <string>

namespace sdo_xml_test {

inline std::string dataPath(const std::string& name) {
    return std::string(SDO_XML_TEST_DATA) + "/" + name;
}

/// Empty when the two graphs hold the same types and values (as text), else the first
/// difference found.
std::string difference(const commonj::sdo::DataObjectPtr& a, const commonj::sdo::DataObjectPtr& b,
                       const std::string& at = "/");

} // namespace sdo_xml_test

#endif
