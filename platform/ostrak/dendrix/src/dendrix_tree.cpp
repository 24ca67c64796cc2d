// Node records in the libxml2 nodes' _private field, subtree walks, copies and serialisation.
#include "dendrix_tree.h"

#include "ostrak_record.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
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

namespace {

void appendQualifiedName(const xmlNs* ns, const xmlChar* name, std::string& out) {
    if (ns != nullptr && ns->prefix != nullptr) {
        out += reinterpret_cast<const char*>(ns->prefix);
        out += ':';
    }
    out += reinterpret_cast<const char*>(name);
}

void appendEndTag(const xmlNode* element, std::string& out) {
    out += "</";
    appendQualifiedName(element->ns, element->name, out);
    out += '>';
}

// Text, or an attribute value, escaped as libxml2's writer escapes it for UTF-8 output;
// false for an attribute value with a byte beyond ASCII, which libxml2 writes as a character
// reference of the decoded character.
bool appendEscaped(const xmlChar* text, bool attribute, std::string& out) {
    const char* run = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    for (const char* at = run;; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        const char* escape = nullptr;
        switch (c) {
        case '\0':
            out.append(run, static_cast<size_t>(at - run));
            return true;
        case '<':
            escape = "&lt;";
            break;
        case '>':
            escape = "&gt;";
            break;
        case '&':
            escape = "&amp;";
            break;
        case '\r':
            escape = "&#13;";
            break;
        case '\n':
            escape = attribute ? "&#10;" : nullptr;
            break;
        case '\t':
            escape = attribute ? "&#9;" : nullptr;
            break;
        case '"':
            escape = attribute ? "&quot;" : nullptr;
            break;
        default:
            if (attribute && c >= 0x80) {
                return false;
            }
            break;
        }
        if (escape != nullptr) {
            out.append(run, static_cast<size_t>(at - run));
            out += escape;
            run = at + 1;
        }
    }
}

// The start tag of element with its declarations and attributes, "/>" closing it when it has
// no children; false for what appendPlainForm leaves to libxml2.
bool appendStartTag(const xmlNode* element, std::string& out) {
    out += '<';
    appendQualifiedName(element->ns, element->name, out);
    for (const xmlNs* ns = element->nsDef; ns != nullptr; ns = ns->next) {
        if (ns->type != XML_LOCAL_NAMESPACE || ns->href == nullptr ||
            xmlStrEqual(ns->prefix, reinterpret_cast<const xmlChar*>("xml"))) {
            continue; // libxml2 writes none of these
        }
        if (xmlStrchr(ns->href, '"') != nullptr) {
            return false; // libxml2 quotes such a value in its own way
        }
        if (ns->prefix != nullptr) {
            out += " xmlns:";
            out += reinterpret_cast<const char*>(ns->prefix);
        } else {
            out += " xmlns";
        }
        out += "=\"";
        out += reinterpret_cast<const char*>(ns->href);
        out += '"';
    }
    for (const xmlAttr* attribute = element->properties; attribute != nullptr;
         attribute = attribute->next) {
        out += ' ';
        appendQualifiedName(attribute->ns, attribute->name, out);
        out += "=\"";
        for (const xmlNode* part = attribute->children; part != nullptr; part = part->next) {
            if (part->type != XML_TEXT_NODE || !appendEscaped(part->content, true, out)) {
                return false;
            }
        }
        out += '"';
    }
    out += element->children == nullptr ? "/>" : ">";
    return true;
}

// Writes the subtree as libxml2's xmlNodeDump writes it unformatted, without libxml2's
// output buffers, for what messages are made of: elements, text and comments, attribute
// values in ASCII. False, with out as it was, when the subtree holds anything else.
bool appendPlainForm(const xmlNode* top, std::string& out) {
    const size_t start = out.size();
    const xmlNode* node = top;
    for (;;) {
        bool written = true;
        switch (node->type) {
        case XML_ELEMENT_NODE:
            written = appendStartTag(node, out);
            break;
        case XML_TEXT_NODE:
            written = node->name != xmlStringTextNoenc;
            if (written && node->content != nullptr) {
                appendEscaped(node->content, false, out);
            }
            break;
        case XML_COMMENT_NODE:
            if (node->content != nullptr) {
                out += "<!--";
                out += reinterpret_cast<const char*>(node->content);
                out += "-->";
            }
            break;
        default:
            written = false;
            break;
        }
        if (!written) {
            out.resize(start);
            return false;
        }
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
            continue;
        }
        for (;;) {
            if (node == top) {
                return true;
            }
            if (node->next != nullptr) {
                node = node->next;
                break;
            }
            node = node->parent;
            appendEndTag(node, out);
        }
    }
}

} // namespace

bool appendXml(const ostrak_env_t* env, const xmlNode* node, std::string& out) {
    struct SubtreeDeleter {
        void operator()(xmlNodePtr copy) const { freeSubtree(copy); }
    };
    std::unique_ptr<xmlNode, SubtreeDeleter> copy;
    if (node->parent != nullptr) {
        copy.reset(copyWithScope(node));
        if (!copy) {
            ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
            return false;
        }
    }
    const xmlNode* written = copy ? copy.get() : node;
    if (appendPlainForm(written, out)) {
        return true;
    }
    std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
    if (!buffer ||
        xmlNodeDump(buffer.get(), nullptr, const_cast<xmlNodePtr>(written), 0, 0) < 0) {
        ostrak_env_set_error(env, OSTRAK_ERROR_XML_SERIALIZE, nullptr);
        return false;
    }
    out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
               static_cast<size_t>(xmlBufferLength(buffer.get())));
    return true;
}

namespace {

// Lists shorter than this are searched as they are.
constexpr size_t kIndexedDeclarations = 8;

const char* prefixKey(const xmlChar* prefix) {
    return prefix != nullptr ? reinterpret_cast<const char*>(prefix) : "";
}

// The index of node's declarations brought up to date, made (with a record for node) when
// missing; null when out of memory.
DeclarationIndex* declarationIndex(xmlNodePtr node) {
    try {
        dendrix_node_t* record = wrap(nullptr, node);
        if (record == nullptr) {
            return nullptr;
        }
        std::unique_ptr<DeclarationIndex>& index = record->declarations;
        if (index == nullptr || index->head != node->nsDef || index->tail == nullptr) {
            index = std::make_unique<DeclarationIndex>();
            index->head = node->nsDef;
        }
        for (xmlNsPtr ns = index->tail != nullptr ? index->tail->next : node->nsDef; ns != nullptr;
             ns = ns->next) {
            index->first_by_prefix.emplace(prefixKey(ns->prefix), ns); // the first one wins
            index->tail = ns;
        }
        return index.get();
    } catch (const std::bad_alloc&) {
        forgetDeclarations(node);
        return nullptr;
    }
}

// The declaration of prefix on node itself, if any (`found` says whether there is one).
xmlNsPtr ownDeclaration(const xmlNode* node, const xmlChar* prefix, bool& found) {
    size_t searched = 0;
    for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
        if (xmlStrEqual(ns->prefix, prefix)) {
            found = true;
            return ns;
        }
        if (++searched == kIndexedDeclarations) {
            if (DeclarationIndex* index = declarationIndex(const_cast<xmlNodePtr>(node))) {
                auto at = index->first_by_prefix.find(prefixKey(prefix));
                found = at != index->first_by_prefix.end();
                return found ? at->second : nullptr;
            }
        }
    }
    found = false;
    return nullptr;
}

} // namespace

xmlNsPtr findInScope(const xmlNode* node, const xmlChar* prefix) {
    for (; node != nullptr && node->type == XML_ELEMENT_NODE; node = node->parent) {
        bool found = false;
        xmlNsPtr ns = ownDeclaration(node, prefix, found);
        if (found) {
            return ns->href != nullptr && ns->href[0] != '\0' ? ns : nullptr;
        }
    }
    return nullptr;
}

void forgetDeclarations(xmlNodePtr node) {
    if (auto* record = static_cast<dendrix_node_t*>(node->_private)) {
        record->declarations.reset();
    }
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
