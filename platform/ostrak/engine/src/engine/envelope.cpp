// Reading SOAP envelopes held as dendrix trees: version, header blocks, Body and faults.
#include "envelope.h"

#include "records.h"

#include <dendrix/dendrix_element.h>
#include <dendrix/dendrix_node.h>
#include <ostrak/ostrak_allocator.h>
#include <ostrak/ostrak_string.h>

namespace ostrak {

// Inspects SOAP trees without changing or owning them. readEnvelope settles the version first,
// because that fixes the namespace in which Header, Body and mustUnderstand are then looked up,
// and reports a refusal through the fault. readFault takes an element and an already known
// version, and flattens a fault into one string. The body pointers handed out point into the
// caller's tree, so they last only as long as it does. The deleters pass their stored environment
// to the matching release call.
void TreeDeleter::operator()(dendrix_node_t* node) const {
    dendrix_node_free_tree(env, node);
}

void EnvStringDeleter::operator()(char* text) const {
    OSTRAK_FREE(env, text);
}

namespace {

const char* const kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Compares the namespace URI and local name and ignores the prefix, so soapenv:Body and env:Body
// are equal if their URIs are; a node that is no element never matches.
bool isNamed(const ostrak_env_t* env, dendrix_node_t* node, const char* uri, const char* name) {
    dendrix_element_t* element = dendrix_node_get_element(env, node);
    return element != nullptr &&
           ostrak_strcmp(dendrix_element_get_namespace_uri(env, element), uri) == 0 &&
           ostrak_strcmp(dendrix_element_get_localname(env, element), name) == 0;
}

std::string trimmed(const char* value) {
    std::string text = value != nullptr ? value : "";
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A QName value of element's text resolved in its scope; an unprefixed one takes the default
// namespace, as XML Schema reads QNames.
ReceivedFault::Name resolvedQName(const ostrak_env_t* env, dendrix_node_t* node) {
    dendrix_element_t* element = dendrix_node_get_element(env, node);
    std::string text = trimmed(dendrix_element_get_text(env, element));
    const auto colon = text.find(':');
    std::string prefix = colon == std::string::npos ? "" : text.substr(0, colon);
    std::string local = colon == std::string::npos ? text : text.substr(colon + 1);
    return {orEmpty(dendrix_element_find_namespace_uri(env, element, prefix.c_str())), local};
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

bool mustUnderstandHere(const ostrak_env_t* env, dendrix_node_t* block, SoapVersion version) {
    dendrix_element_t* element = dendrix_node_get_element(env, block);
    const char* uri = envelopeNamespace(version);
    std::string flag =
        trimmed(dendrix_element_get_attribute_value(env, element, uri, "mustUnderstand"));
    if (flag != "1" && (version == SoapVersion::Soap11 || flag != "true")) {
        return false;
    }
    if (version == SoapVersion::Soap11) {
        const char* actor = dendrix_element_get_attribute_value(env, element, uri, "actor");
        return actor == nullptr || trimmed(actor) == kSoap11ActorNext;
    }
    const char* role = dendrix_element_get_attribute_value(env, element, uri, "role");
    if (role == nullptr) {
        return true;
    }
    const std::string target = trimmed(role);
    return target.empty() || target == kSoap12RoleNext || target == kSoap12RoleUltimateReceiver;
}

bool readEnvelope(const ostrak_env_t* env, dendrix_node_t* root, EnvelopeParts& parts,
                  SoapFault& fault) {
    fault.code = FaultCode::Sender;
    if (isNamed(env, root, kSoap11EnvelopeNamespace, "Envelope")) {
        parts.version = SoapVersion::Soap11;
    } else if (isNamed(env, root, kSoap12EnvelopeNamespace, "Envelope")) {
        parts.version = SoapVersion::Soap12;
    } else {
        fault.code = FaultCode::VersionMismatch;
        fault.reason = "The message is not a SOAP 1.1 or SOAP 1.2 Envelope";
        return false;
    }
    const char* uri = envelopeNamespace(parts.version);
    dendrix_node_t* child = dendrix_node_get_first_element_child(env, root);
    if (child != nullptr && isNamed(env, child, uri, "Header")) {
        parts.header = child;
        child = dendrix_node_get_next_element_sibling(env, child);
    }
    if (child == nullptr || !isNamed(env, child, uri, "Body")) {
        fault.reason = "The SOAP Envelope has no Body";
        return false;
    }
    parts.body = child;
    parts.first_body_element = dendrix_node_get_first_element_child(env, child);
    parts.second_body_element =
        parts.first_body_element != nullptr
            ? dendrix_node_get_next_element_sibling(env, parts.first_body_element)
            : nullptr;
    for (dendrix_node_t* after = dendrix_node_get_next_element_sibling(env, child);
         after != nullptr; after = dendrix_node_get_next_element_sibling(env, after)) {
        if (isNamed(env, after, uri, "Body")) {
            fault.reason = "The SOAP Envelope has more than one Body";
            return false;
        }
        if (parts.version == SoapVersion::Soap12) {
            fault.reason = "The SOAP Envelope has an element after its Body";
            return false;
        }
    }
    return true;
}

bool readFault(const ostrak_env_t* env, dendrix_node_t* element, SoapVersion version,
               ReceivedFault& fault) {
    const char* uri = envelopeNamespace(version);
    if (!isNamed(env, element, uri, "Fault")) {
        return false;
    }
    fault = ReceivedFault();
    dendrix_element_t* record = dendrix_node_get_element(env, element);
    auto child = [&](dendrix_node_t* parent, const char* child_uri, const char* name) {
        return dendrix_element_get_first_child_with_qname(
            env, dendrix_node_get_element(env, parent), child_uri, name);
    };
    std::string code_text, reason_text;
    if (version == SoapVersion::Soap11) {
        if (dendrix_node_t* code = child(element, nullptr, "faultcode")) {
            fault.code = resolvedQName(env, code);
        }
        code_text = childText(env, element, nullptr, "faultcode");
        if (dendrix_node_t* reason = child(element, nullptr, "faultstring")) {
            const char* lang = dendrix_element_get_attribute_value(
                env, dendrix_node_get_element(env, reason), kXmlNamespace, "lang");
            reason_text = childText(env, element, nullptr, "faultstring");
            fault.reasons.emplace_back(orEmpty(lang), reason_text);
        }
        fault.detail = child(element, nullptr, "detail");
    } else {
        dendrix_node_t* code = dendrix_element_get_first_child_with_qname(env, record, uri, "Code");
        if (code != nullptr) {
            code_text = childText(env, code, uri, "Value");
            if (dendrix_node_t* value = child(code, uri, "Value")) {
                fault.code = resolvedQName(env, value);
            }
            // Subcodes nest: Code/Subcode/Subcode..., each with a Value.
            for (dendrix_node_t* sub = child(code, uri, "Subcode"); sub != nullptr;
                 sub = child(sub, uri, "Subcode")) {
                if (dendrix_node_t* value = child(sub, uri, "Value")) {
                    fault.subcodes.push_back(resolvedQName(env, value));
                }
            }
        }
        if (dendrix_node_t* reason = child(element, uri, "Reason")) {
            for (dendrix_node_t* text = dendrix_node_get_first_element_child(env, reason);
                 text != nullptr; text = dendrix_node_get_next_element_sibling(env, text)) {
                if (!isNamed(env, text, uri, "Text")) {
                    continue;
                }
                dendrix_element_t* text_element = dendrix_node_get_element(env, text);
                fault.reasons.emplace_back(
                    orEmpty(dendrix_element_get_attribute_value(env, text_element, kXmlNamespace,
                                                                "lang")),
                    orEmpty(dendrix_element_get_text(env, text_element)));
            }
        }
        if (!fault.reasons.empty()) {
            reason_text = fault.reasons.front().second;
        }
        fault.detail = child(element, uri, "Detail");
    }
    fault.description = code_text + ": " + reason_text;
    return true;
}

} // namespace ostrak
