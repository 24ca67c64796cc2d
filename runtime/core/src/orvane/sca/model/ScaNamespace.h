// ScaNamespace: the namespace URI of the SCA 1.0 assembly vocabulary.
#ifndef ORVANE_SCA_MODEL_SCANAMESPACE_H
#define ORVANE_SCA_MODEL_SCANAMESPACE_H

namespace orvane {
namespace sca {
namespace model {

// Type keys of the SCA vocabulary start with it, followed by "#" and the type name.
constexpr const char* scaNamespace = "http://www.osoa.org/xmlns/sca/1.0";

} // namespace model
} // namespace sca
} // namespace orvane

#endif
