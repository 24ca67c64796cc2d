// Node records in the libxml2 nodes' _private field, subtree walks, copies and serialisation.
#include "dendrix_tree.h"

#include "ostrak_record.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <mutex>

namespace dendrix {

void ensureLibxml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

dendrix_node_t* wrap(const ostrak_env_t* env, xmlNodePtr xml) {
    if (xml == nullptr) {
        return nullptr;
    }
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
    forgetRecords(root);
    xmlFreeNode(root);
}

void appendChild(xmlNodePtr parent, xmlNodePtr child) {
    child->parent = parent;
    child->next = nullptr;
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
    forEachInSubtree(copy, [](xmlNodePtr each) { each->_private = nullptr; });
    if (node->type != XML_ELEMENT_NODE) {
        return copy;
    }
    // The nearest declaration of a prefix wins; the copy's own come first.
    for (const xmlNode* ancestor = node->parent;
         ancestor != nullptr && ancestor->type == XML_ELEMENT_NODE; ancestor = ancestor->parent) {
        for (xmlNsPtr ns = ancestor->nsDef; ns != nullptr; ns = ns->next) {
            if (declaresPrefix(copy, ns->prefix)) {
                continue;
            }
            // A copy without namespace must not fall under an outer default namespace.
            if (ns->prefix == nullptr && copy->ns == nullptr) {
                continue;
            }
            if (xmlNewNs(copy, ns->href, ns->prefix) == nullptr) {
                freeSubtree(copy);
                return nullptr;
            }
        }
    }
    return copy;
}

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
    std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
    if (!buffer ||
        xmlNodeDump(buffer.get(), nullptr, copy ? copy.get() : const_cast<xmlNodePtr>(node), 0,
                    0) < 0) {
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
    return validLocalName(prefix) && (std::strcmp(prefix, "xml") == 0) == xmlNamespace;
}

} // namespace dendrix
