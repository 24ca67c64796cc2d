// Elements: creation, qualified name, namespaces, attributes and text.
#include <dendrix/dendrix_element.h>

#include "dendrix_tree.h"
#include "ostrak_guard.h"
#include "ostrak_record.h"

#include <cstdio>

namespace {

// libxml2 strings are unsigned char, so this changes the pointer type and nothing else: no copy is
// made, null stays null, and the result lives as long as s.
const xmlChar* asXml(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

const char* asText(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}

// Prefix null for the default namespace.
const xmlChar* prefixOf(const dendrix_namespace_t* ns) {
    return ns->prefix.empty() ? nullptr : asXml(ns->prefix.c_str());
}

// CDATA counts as text here, so reading and replacing an element's text treat both kinds alike.
bool isTextNode(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// Three forms of "no namespace" compare equal: no record, a record without href, and a record with
// an empty href. Each matches a null or "" uri and no other.
bool sameUri(const xmlNs* ns, const char* uri) {
    const bool noUri = uri == nullptr || *uri == '\0';
    if (ns == nullptr || ns->href == nullptr || ns->href[0] == '\0') {
        return noUri;
    }
    return !noUri && xmlStrEqual(ns->href, asXml(uri));
}

// A prefixed declaration of uri in scope of node that no nearer declaration shadows.
xmlNsPtr prefixedInScope(const xmlNode* node, const char* uri) {
    // Walks from node up to the topmost element, so a nearer declaration wins.
    for (const xmlNode* at = node; at != nullptr && at->type == XML_ELEMENT_NODE; at = at->parent) {
        for (xmlNsPtr ns = at->nsDef; ns != nullptr; ns = ns->next) {
            // The lookup starts again at node, not at the ancestor, and compares records rather
            // than URIs. If node binds p to urn:b while its parent binds p and q to urn:a, a
            // search for urn:a passes over the parent's p, which node hides, and returns q.
            if (ns->prefix != nullptr && xmlStrEqual(ns->href, asXml(uri)) &&
                dendrix::findInScope(node, ns->prefix) == ns) {
                return ns;
            }
        }
    }
    return nullptr;
}

ostrak_status_t addAttribute(const ostrak_env_t* env, dendrix_element_t* element,
                             const char* localname, const dendrix_namespace_t* ns,
                             const char* value) {
    // An attribute named xmlns would be written as a namespace declaration.
    if (element == nullptr || !dendrix::validLocalName(localname) ||
        (ns == nullptr && xmlStrEqual(asXml(localname), asXml("xmlns")))) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "attribute needs an element and a valid local name");
    }
    xmlNodePtr xml = element->node->xml;
    xmlNsPtr attributeNs = nullptr;
    if (ns != nullptr && xmlStrEqual(asXml(ns->uri.c_str()), XML_XML_NAMESPACE)) {
        // xml:lang and the like: libxml2 keeps the predeclared prefix on the element itself.
        attributeNs = xmlSearchNs(nullptr, xml, asXml("xml"));
        if (attributeNs == nullptr) {
            return ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
        }
    } else if (ns != nullptr) {
        xmlNsPtr inScope = ns->prefix.empty() ? prefixedInScope(xml, ns->uri.c_str())
                                              : dendrix::findInScope(xml, prefixOf(ns));
        if (inScope != nullptr && xmlStrEqual(inScope->href, asXml(ns->uri.c_str()))) {
            attributeNs = inScope;
        } else {
            // A prefix bound in scope to another URI would change what other names mean.
            std::string prefix = ns->prefix;
            if (prefix.empty() || dendrix::findInScope(xml, asXml(prefix.c_str())) != nullptr) {
                prefix = dendrix::freshPrefix(xml);
            }
            attributeNs = xmlNewNs(xml, asXml(ns->uri.c_str()), asXml(prefix.c_str()));
            if (attributeNs == nullptr) {
                return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                            "attribute namespace cannot be declared");
            }
        }
    }
    if (xmlSetNsProp(xml, attributeNs, asXml(localname), asXml(value != nullptr ? value : "")) ==
        nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
    }
    return OSTRAK_SUCCESS;
}

ostrak_status_t declareNamespace(const ostrak_env_t* env, dendrix_element_t* element,
                                 const char* uri, const char* prefix) {
    if (element == nullptr || !dendrix::validBinding(uri, prefix)) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "namespace declaration needs an element, a URI and a prefix "
                                    "that may be bound to it");
    }
    if (xmlStrEqual(asXml(uri), XML_XML_NAMESPACE)) {
        return OSTRAK_SUCCESS; // bound everywhere already
    }
    xmlNodePtr xml = element->node->xml;
    const xmlChar* bound = prefix != nullptr && *prefix != '\0' ? asXml(prefix) : nullptr;
    for (xmlNsPtr ns = xml->nsDef; ns != nullptr; ns = ns->next) {
        if (xmlStrEqual(ns->prefix, bound)) {
            if (xmlStrEqual(ns->href, asXml(uri))) {
                return OSTRAK_SUCCESS;
            }
            return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                        "prefix %s is already bound to %s on this element",
                                        bound != nullptr ? prefix : "(default)", asText(ns->href));
        }
    }
    if (xmlNewNs(xml, asXml(uri), bound) == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "namespace cannot be declared");
    }
    return OSTRAK_SUCCESS;
}

dendrix_element_t* createElement(const ostrak_env_t* env, dendrix_node_t* parent,
                                 const char* localname, const dendrix_namespace_t* ns,
                                 dendrix_node_t** node) {
    if (node != nullptr) {
        *node = nullptr;
    }
    if (!dendrix::validLocalName(localname)) {
        return ostrak::failWith<dendrix_element_t>(env, OSTRAK_ERROR_INVALID_PARAM,
                                                   "element name is not a valid local name");
    }
    if (parent != nullptr && parent->xml->type != XML_ELEMENT_NODE) {
        return ostrak::failWith<dendrix_element_t>(env, OSTRAK_ERROR_XML_WRONG_NODE_TYPE,
                                                   "parent is not an element");
    }
    if (ns != nullptr && xmlStrEqual(asXml(ns->uri.c_str()), XML_XML_NAMESPACE)) {
        return ostrak::failWith<dendrix_element_t>(env, OSTRAK_ERROR_INVALID_PARAM,
                                                   "elements cannot be in the XML namespace");
    }
    dendrix::ensureLibxml();
    xmlNodePtr xml = xmlNewNode(nullptr, asXml(localname));
    if (xml == nullptr) {
        return ostrak::failWith<dendrix_element_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    bool complete = true;
    if (ns != nullptr) {
        xmlNsPtr inScope =
            parent != nullptr ? dendrix::findInScope(parent->xml, prefixOf(ns)) : nullptr;
        if (inScope != nullptr && xmlStrEqual(inScope->href, asXml(ns->uri.c_str()))) {
            xml->ns = inScope;
        } else {
            xml->ns = xmlNewNs(xml, asXml(ns->uri.c_str()), prefixOf(ns));
            complete = xml->ns != nullptr;
        }
    } else if (parent != nullptr && dendrix::findInScope(parent->xml, nullptr) != nullptr) {
        complete = xmlNewNs(xml, asXml(""), nullptr) != nullptr;
    }
    dendrix_node_t* created = complete ? dendrix::wrap(env, xml) : nullptr;
    if (created == nullptr) {
        xmlFreeNode(xml);
        return ostrak::failWith<dendrix_element_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    if (parent != nullptr) {
        dendrix::appendChild(parent->xml, xml);
    }
    if (node != nullptr) {
        *node = created;
    }
    return &created->element;
}

} // namespace

extern "C" {

dendrix_element_t* dendrix_element_create(const ostrak_env_t* env, dendrix_node_t* parent,
                                          const char* localname, const dendrix_namespace_t* ns,
                                          dendrix_node_t** node) {
    return ostrak::guarded<dendrix_element_t*>(
        env, nullptr, [&] { return createElement(env, parent, localname, ns, node); });
}

dendrix_node_t* dendrix_element_get_node(const ostrak_env_t*, dendrix_element_t* element) {
    return element != nullptr ? element->node : nullptr;
}

const char* dendrix_element_get_localname(const ostrak_env_t*, const dendrix_element_t* element) {
    return element != nullptr ? asText(element->node->xml->name) : nullptr;
}

const char* dendrix_element_get_namespace_uri(const ostrak_env_t*,
                                              const dendrix_element_t* element) {
    if (element == nullptr || element->node->xml->ns == nullptr) {
        return nullptr;
    }
    // An empty href is reported as null, the same as having no namespace record at all.
    const xmlChar* href = element->node->xml->ns->href;
    return href != nullptr && href[0] != '\0' ? asText(href) : nullptr;
}

const char* dendrix_element_get_namespace_prefix(const ostrak_env_t*,
                                                 const dendrix_element_t* element) {
    if (element == nullptr || element->node->xml->ns == nullptr) {
        return nullptr;
    }
    // Null for an element in a default namespace, because libxml2 stores such a declaration
    // without a prefix.
    return asText(element->node->xml->ns->prefix);
}

ostrak_qname_t* dendrix_element_get_qname(const ostrak_env_t* env,
                                          const dendrix_element_t* element) {
    if (element == nullptr) {
        return ostrak::failWith<ostrak_qname_t>(env, OSTRAK_ERROR_INVALID_NULL_PARAM);
    }
    return ostrak_qname_create(env, dendrix_element_get_localname(env, element),
                               dendrix_element_get_namespace_uri(env, element),
                               dendrix_element_get_namespace_prefix(env, element));
}

ostrak_status_t dendrix_element_declare_namespace(const ostrak_env_t* env,
                                                  dendrix_element_t* element, const char* uri,
                                                  const char* prefix) {
    return ostrak::guarded<ostrak_status_t>(
        env, OSTRAK_FAILURE, [&] { return declareNamespace(env, element, uri, prefix); });
}

const char* dendrix_element_find_namespace_uri(const ostrak_env_t*,
                                               const dendrix_element_t* element,
                                               const char* prefix) {
    if (element == nullptr) {
        return nullptr;
    }
    if (prefix != nullptr && xmlStrEqual(asXml(prefix), asXml("xml"))) {
        return asText(XML_XML_NAMESPACE);
    }
    const xmlChar* bound = prefix != nullptr && *prefix != '\0' ? asXml(prefix) : nullptr;
    xmlNsPtr ns = dendrix::findInScope(element->node->xml, bound);
    return ns != nullptr ? asText(ns->href) : nullptr;
}

dendrix_node_t* dendrix_element_get_first_child_with_qname(const ostrak_env_t* env,
                                                           dendrix_element_t* element,
                                                           const char* uri, const char* localname) {
    if (element == nullptr || localname == nullptr) {
        return nullptr;
    }
    // Goes through direct children in document order. The prefix plays no part: p:item and q:item
    // both match when their prefixes name the same URI.
    for (xmlNodePtr child = element->node->xml->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, asXml(localname)) &&
            sameUri(child->ns, uri)) {
            return dendrix::wrap(env, child);
        }
    }
    return nullptr;
}

ostrak_status_t dendrix_element_add_attribute(const ostrak_env_t* env, dendrix_element_t* element,
                                              const char* localname, const dendrix_namespace_t* ns,
                                              const char* value) {
    return ostrak::guarded<ostrak_status_t>(
        env, OSTRAK_FAILURE, [&] { return addAttribute(env, element, localname, ns, value); });
}

const char* dendrix_element_get_attribute_value(const ostrak_env_t*,
                                                const dendrix_element_t* element, const char* uri,
                                                const char* localname) {
    if (element == nullptr || localname == nullptr) {
        return nullptr;
    }
    // With a null namespace, xmlHasNsProp matches attributes that have no namespace, so "" has to
    // be turned into null first.
    const xmlChar* namespaceUri = uri != nullptr && *uri != '\0' ? asXml(uri) : nullptr;
    xmlAttrPtr attribute = xmlHasNsProp(element->node->xml, asXml(localname), namespaceUri);
    // xmlHasNsProp can also return a default declared in a DTD, which is a different structure;
    // the type test keeps it from being read as an attribute.
    if (attribute == nullptr || attribute->type != XML_ATTRIBUTE_NODE) {
        return nullptr;
    }
    xmlNodePtr text = attribute->children;
    // An attribute with an empty value may have no text child. Returning "" keeps it distinct from
    // an absent one, which gives null.
    if (text == nullptr || text->content == nullptr) {
        return "";
    }
    // Without entities an attribute value is one text node.
    return asText(text->content);
}

const char* dendrix_element_get_text(const ostrak_env_t* env, dendrix_element_t* element) {
    if (element == nullptr) {
        return nullptr;
    }
    const xmlNode* only = nullptr;
    int texts = 0;
    for (const xmlNode* child = element->node->xml->children; child != nullptr;
         child = child->next) {
        if (isTextNode(child)) {
            only = child;
            ++texts;
        }
    }
    if (texts == 0) {
        return "";
    }
    if (texts == 1) {
        return only->content != nullptr ? asText(only->content) : "";
    }
    return ostrak::guarded<const char*>(env, nullptr, [&] {
        element->text.clear();
        for (const xmlNode* child = element->node->xml->children; child != nullptr;
             child = child->next) {
            if (isTextNode(child) && child->content != nullptr) {
                element->text += asText(child->content);
            }
        }
        return element->text.c_str();
    });
}

// Builds the new text node first, then removes the old ones, then appends. If the allocation
// fails, the element keeps its old text.
ostrak_status_t dendrix_element_set_text(const ostrak_env_t* env, dendrix_element_t* element,
                                         const char* text) {
    if (element == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "element is null");
    }
    xmlNodePtr xml = element->node->xml;
    xmlNodePtr replacement = nullptr;
    if (text != nullptr && *text != '\0') {
        // xmlNewText copies the string before any old node is freed, so text may be the pointer
        // that dendrix_element_get_text returned for this same element.
        replacement = xmlNewText(asXml(text));
        if (replacement == nullptr) {
            return ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
        }
    }
    for (xmlNodePtr child = xml->children; child != nullptr;) {
        // Read before the child may be freed, since its next pointer is gone afterwards.
        xmlNodePtr next = child->next;
        if (isTextNode(child)) {
            // Unlinking repairs the sibling and parent pointers; without it they would still lead
            // to the freed node.
            xmlUnlinkNode(child);
            dendrix::freeSubtree(child);
        }
        child = next;
    }
    if (replacement != nullptr) {
        // The new text goes behind the child elements that stay: setting "z" on <a>x<b/>y</a>
        // gives <a><b/>z</a>.
        dendrix::appendChild(xml, replacement);
    }
    return OSTRAK_SUCCESS;
}

} // extern "C"
