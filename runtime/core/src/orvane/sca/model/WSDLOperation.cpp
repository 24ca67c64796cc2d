// WSDLOperation: the operation facts and the splitting of element names.
#include "orvane/sca/model/WSDLOperation.h"

#include "orvane/sca/util/Utils.h"

namespace orvane {
namespace sca {
namespace model {

WSDLOperation::WSDLOperation() = default;
WSDLOperation::WSDLOperation(const WSDLOperation& other) = default;
WSDLOperation& WSDLOperation::operator=(const WSDLOperation& other) = default;
WSDLOperation::~WSDLOperation() = default;

void WSDLOperation::setInputType(const std::string& qname) {
    Utils::tokeniseQName(qname, inputTypeUri, inputTypeName);
}

void WSDLOperation::setOutputType(const std::string& qname) {
    Utils::tokeniseQName(qname, outputTypeUri, outputTypeName);
}

} // namespace model
} // namespace sca
} // namespace orvane
