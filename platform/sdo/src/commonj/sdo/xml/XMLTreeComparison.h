// Element-by-element comparison of two XML trees: what a save changed in a document.
#ifndef COMMONJ_SDO_XML_XMLTREECOMPARISON_H
#define COMMONJ_SDO_XML_XMLTREECOMPARISON_H

#include <libxml/tree.h>

#include <cstddef>
#include <string>
#include <vector>

namespace commonj {
namespace sdo {
namespace xml {

/// Compares the element `saved` with `original` and returns one line per difference, at most
/// `limit` of them: elements by namespace URI and local name, in order; attributes by
/// namespace URI and local name with their values; text between child elements. Prefixes and
/// namespace declarations are not compared, nor text that is only white space among child
/// elements (indentation). A value that reads as a qualified name on both sides ("p:local")
/// equals another that names the same namespace and local name with other prefixes.
/// Each line starts with the element's path in the original, e.g. "/doc[1]/p:item[2]".
std::vector<std::string> compareElements(const xmlNode* original, const xmlNode* saved,
                                         size_t limit = 100);

} // namespace xml
} // namespace sdo
} // namespace commonj

#endif
