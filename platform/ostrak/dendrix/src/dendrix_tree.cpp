// Node records in the libxml2 nodes' _private field, subtree walks, copies and serialisation.
#include "dendrix_tree.h"

#include "ostrak_record.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <mutex>

namespace dendrix {

// Keeps one record per libxml2 node by storing it in the node's _private field, and offers the
// tree work built on that. wrap makes a record on first use, and forgetRecords and freeSubtree
// take records away again before the nodes go. appendXml turns a node into text, going through
// copyWithScope when the node has a parent so that declarations made on ancestors are not lost.
// findInScope answers what a prefix means at a node, freshPrefix builds on it, and validLocalName
// and validBinding check names and namespace bindings.
void ensureLibxml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

dendrix_node_t* wrap(const ostrak_env_t* env, xmlNodePtr xml) {
    if (xml == nullptr) {
        return nullptr;
    }
    // A node that already has a record returns the same pointer again, so callers may compare
    // nodes by address.
    if (xml->_private != nullptr) {
        return static_cast<dendrix_node_t*>(xml->_private);
    }
    auto* node = new (std::nothrow) dendrix_node_t(xml);
    if (node == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    xml->_private = node;
    return node;
}

void forgetRecords(xmlNodePtr root) {
    forEachInSubtree(root, [](xmlNodePtr node) {
        delete static_cast<dendrix_node_t*>(node->_private);
        node->_private = nullptr;
    });
}

void freeSubtree(xmlNodePtr root) {
    // Records go first: the walk reads the nodes' links, which are gone after xmlFreeNode.
    forgetRecords(root);
    xmlFreeNode(root);
}

void appendChild(xmlNodePtr parent, xmlNodePtr child) {
    child->parent = parent;
    child->next = nullptr;
    // The old last child must be read here, before parent->last is overwritten below; for an empty
    // parent it is null and child becomes both first and last.
    child->prev = parent->last;
    if (parent->last != nullptr) {
        parent->last->next = child;
    } else {
        parent->children = child;
    }
    parent->last = child;
}

namespace {

bool declaresPrefix(const xmlNode* node, const xmlChar* prefix) {
    for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
        if (xmlStrEqual(ns->prefix, prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace

xmlNodePtr copyWithScope(const xmlNode* node) {
    xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNodePtr>(node), nullptr, 1);
    if (copy == nullptr) {
        return nullptr;
    }
    // The copy must not share records with the original, or freeSubtree on the copy would delete a
    // record that the original still uses.
    forEachInSubtree(copy, [](xmlNodePtr each) { each->_private = nullptr; });
    if (node->type != XML_ELEMENT_NODE) {
        return copy;
    }
    // The nearest declaration of a prefix wins; the copy's own come first.
    for (const xmlNode* ancestor = node->parent;
         ancestor != nullptr && ancestor->type == XML_ELEMENT_NODE; ancestor = ancestor->parent) {
        for (xmlNsPtr ns = ancestor->nsDef; ns != nullptr; ns = ns->next) {
            // The copy's list grows as the loop climbs, so this test also skips prefixes taken
            // from a nearer ancestor: with p bound to urn:1 on the parent and urn:2 above it, only
            // urn:1 is added.
            if (declaresPrefix(copy, ns->prefix)) {
                continue;
            }
            // A copy without namespace must not fall under an outer default namespace.
            if (ns->prefix == nullptr && copy->ns == nullptr) {
                continue;
            }
            // xmlNewNs duplicates both strings, so the copy does not depend on the ancestors'
            // memory.
            if (xmlNewNs(copy, ns->href, ns->prefix) == nullptr) {
                freeSubtree(copy);
                return nullptr;
            }
        }
    }
    return copy;
}

bool appendXml(const ostrak_env_t* env, const xmlNode* node, std::string& out) {
    xmlNodePtr copy = nullptr;
    // A root has no ancestors to take declarations from, so it is dumped directly without the cost
    // of a copy.
    const bool inTree = node->parent != nullptr;
    if (inTree) {
        copy = copyWithScope(node);
        if (copy == nullptr) {
            ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
            return false;
        }
    }
    xmlBufferPtr buffer = xmlBufferCreate();
    bool written = false;
    if (buffer != nullptr) {
        written =
            xmlNodeDump(buffer, nullptr, inTree ? copy : const_cast<xmlNodePtr>(node), 0, 0) >= 0;
        if (written) {
            // Growing the string may throw; catching it here lets the buffer and the copy still be
            // freed below and turns the exception into a false result.
            try {
                out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                           static_cast<size_t>(xmlBufferLength(buffer)));
            } catch (...) {
                written = false;
            }
        }
        xmlBufferFree(buffer);
    }
    if (copy != nullptr) {
        freeSubtree(copy);
    }
    if (!written) {
        ostrak_env_set_error(env, OSTRAK_ERROR_XML_SERIALIZE, nullptr);
    }
    return written;
}

xmlNsPtr findInScope(const xmlNode* node, const xmlChar* prefix) {
    for (; node != nullptr && node->type == XML_ELEMENT_NODE; node = node->parent) {
        for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
            if (xmlStrEqual(ns->prefix, prefix)) {
                // The nearest declaration decides even when it is empty: under xmlns="" inside
                // xmlns="urn:d", the default lookup gives null and does not go on to urn:d.
                return ns->href != nullptr && ns->href[0] != '\0' ? ns : nullptr;
            }
        }
    }
    return nullptr;
}

std::string freshPrefix(const xmlNode* node) {
    // Counts up from 1 until a number is free: with ns1 and ns2 bound in scope, the result is ns3.
    for (int n = 1;; ++n) {
        const std::string prefix = "ns" + std::to_string(n);
        if (findInScope(node, reinterpret_cast<const xmlChar*>(prefix.c_str())) == nullptr) {
            return prefix;
        }
    }
}

bool validLocalName(const char* s) {
    return s != nullptr && *s != '\0' && std::strchr(s, ':') == nullptr &&
           xmlValidateNCName(reinterpret_cast<const xmlChar*>(s), 0) == 0;
}

bool validBinding(const char* uri, const char* prefix) {
    if (uri == nullptr || *uri == '\0') {
        return false;
    }
    const bool xmlNamespace = xmlStrEqual(reinterpret_cast<const xmlChar*>(uri), XML_XML_NAMESPACE);
    if (prefix == nullptr || *prefix == '\0') {
        return !xmlNamespace;
    }
    if (std::strcmp(prefix, "xmlns") == 0) {
        return false;
    }
    // The two truth values must agree: "xml" with another URI gives true against false, and "p"
    // with the XML namespace gives false against true, so both are refused.
    return validLocalName(prefix) && (std::strcmp(prefix, "xml") == 0) == xmlNamespace;
}

} // namespace dendrix
