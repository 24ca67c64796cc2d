// Reading SOAP envelopes held as dendrix trees: version, header blocks, Body and faults.
#include "envelope.h"

#include "records.h"

#include <dendrix/dendrix_element.h>
#include <dendrix/dendrix_node.h>
#include <ostrak/ostrak_allocator.h>
#include <ostrak/ostrak_string.h>

namespace ostrak {

void TreeDeleter::operator()(dendrix_node_t* node) const {
    dendrix_node_free_tree(env, node);
}

void EnvStringDeleter::operator()(char* text) const {
    OSTRAK_FREE(env, text);
}

namespace {

bool isNamed(const ostrak_env_t* env, dendrix_node_t* node, const char* uri, const char* name) {
    dendrix_element_t* element = dendrix_node_get_element(env, node);
    return element != nullptr &&
           ostrak_strcmp(dendrix_element_get_namespace_uri(env, element), uri) == 0 &&
           ostrak_strcmp(dendrix_element_get_localname(env, element), name) == 0;
}

bool mustBeUnderstood(const ostrak_env_t* env, dendrix_node_t* block, SoapVersion version) {
    const char* value = dendrix_element_get_attribute_value(
        env, dendrix_node_get_element(env, block), envelopeNamespace(version), "mustUnderstand");
    if (value == nullptr) {
        return false;
    }
    std::string flag = value;
    return flag == "1" || (version == SoapVersion::Soap12 && flag == "true");
}

std::string childText(const ostrak_env_t* env, dendrix_node_t* parent, const char* uri,
                      const char* name) {
    dendrix_node_t* child = dendrix_element_get_first_child_with_qname(
        env, dendrix_node_get_element(env, parent), uri, name);
    if (child == nullptr) {
        return "";
    }
    const char* text = dendrix_element_get_text(env, dendrix_node_get_element(env, child));
    return text != nullptr ? text : "";
}

} // namespace

bool readEnvelope(const ostrak_env_t* env, dendrix_node_t* root, EnvelopeParts& parts,
                  SoapFault& fault) {
    fault.code = FaultCode::Sender;
    if (isNamed(env, root, kSoap11EnvelopeNamespace, "Envelope")) {
        parts.version = SoapVersion::Soap11;
    } else if (isNamed(env, root, kSoap12EnvelopeNamespace, "Envelope")) {
        parts.version = SoapVersion::Soap12;
    } else {
        fault.reason = "The message is not a SOAP 1.1 or SOAP 1.2 Envelope";
        return false;
    }
    const char* uri = envelopeNamespace(parts.version);
    dendrix_node_t* child = dendrix_node_get_first_element_child(env, root);
    if (child != nullptr && isNamed(env, child, uri, "Header")) {
        for (dendrix_node_t* block = dendrix_node_get_first_element_child(env, child);
             block != nullptr; block = dendrix_node_get_next_element_sibling(env, block)) {
            if (mustBeUnderstood(env, block, parts.version)) {
                dendrix_element_t* element = dendrix_node_get_element(env, block);
                fault.code = FaultCode::MustUnderstand;
                fault.reason = std::string("Header block ") +
                               orEmpty(dendrix_element_get_localname(env, element)) +
                               " must be understood but is not";
                return false;
            }
        }
        child = dendrix_node_get_next_element_sibling(env, child);
    }
    if (child == nullptr || !isNamed(env, child, uri, "Body")) {
        fault.reason = "The SOAP Envelope has no Body";
        return false;
    }
    parts.body = child;
    parts.first_body_element = dendrix_node_get_first_element_child(env, child);
    return true;
}

bool readFault(const ostrak_env_t* env, dendrix_node_t* element, SoapVersion version,
               std::string& description) {
    const char* uri = envelopeNamespace(version);
    if (!isNamed(env, element, uri, "Fault")) {
        return false;
    }
    if (version == SoapVersion::Soap11) {
        description = childText(env, element, nullptr, "faultcode") + ": " +
                      childText(env, element, nullptr, "faultstring");
        return true;
    }
    dendrix_element_t* fault = dendrix_node_get_element(env, element);
    dendrix_node_t* code = dendrix_element_get_first_child_with_qname(env, fault, uri, "Code");
    dendrix_node_t* reason = dendrix_element_get_first_child_with_qname(env, fault, uri, "Reason");
    description = (code != nullptr ? childText(env, code, uri, "Value") : std::string()) + ": " +
                  (reason != nullptr ? childText(env, reason, uri, "Text") : std::string());
    return true;
}

} // namespace ostrak
