// An XML document as data objects.
#include "commonj/sdo/XMLDocument.h"

#include "commonj/sdo/DataObject.h"

#include <utility>

namespace commonj {
namespace sdo {

XMLDocument::XMLDocument(DataObjectPtr root, std::string rootElementURI,
                         std::string rootElementName)
    : root_(std::move(root)), uri_(std::move(rootElementURI)), name_(std::move(rootElementName)) {}

XMLDocument::~XMLDocument() = default;

} // namespace sdo
} // namespace commonj
