// Access to the libxml2 nodes beneath dendrix nodes, and adoption of libxml2 trees.
#include "dendrix_libxml.h"

#include "dendrix_tree.h"
#include "ostrak_record.h"

#include <cstring>

namespace {

bool isDocumentNamespace(const xmlDoc* doc, const xmlNs* ns) {
    for (const xmlNs* each = doc->oldNs; each != nullptr; each = each->next) {
        if (each == ns) {
            return true;
        }
    }
    return false;
}

// A declaration of the "xml" prefix on root, which xmlNewNs refuses to make; the writer never
// writes it out. Null when out of memory.
xmlNsPtr declareXmlPrefix(xmlNodePtr root, const xmlNs* model) {
    auto* ns = static_cast<xmlNsPtr>(xmlMalloc(sizeof(xmlNs)));
    if (ns == nullptr) {
        return nullptr;
    }
    std::memset(ns, 0, sizeof(xmlNs));
    ns->type = XML_LOCAL_NAMESPACE;
    ns->href = xmlStrdup(model->href);
    ns->prefix = xmlStrdup(model->prefix);
    if (ns->href == nullptr || ns->prefix == nullptr) {
        xmlFreeNs(ns);
        return nullptr;
    }
    ns->next = root->nsDef;
    root->nsDef = ns;
    return ns;
}

// Moves root (unlinked, its document without dictionary) out of its document: references to
// the document's own "xml" namespace get a declaration on root, then every node forgets the
// document. False when out of memory.
bool leaveDocument(xmlNodePtr root, xmlDocPtr doc) {
    if (doc->oldNs == nullptr) {
        xmlSetTreeDoc(root, nullptr); // nothing refers to the document's "xml" namespace
        return true;
    }
    xmlNsPtr xmlNamespace = nullptr;
    bool complete = true;
    auto rebind = [&](xmlNsPtr& ns) {
        if (ns == nullptr || !isDocumentNamespace(doc, ns)) {
            return;
        }
        if (xmlNamespace == nullptr) {
            xmlNamespace = declareXmlPrefix(root, ns);
        }
        complete = complete && xmlNamespace != nullptr;
        ns = xmlNamespace != nullptr ? xmlNamespace : ns;
    };
    dendrix::forEachInSubtree(root, [&](xmlNodePtr node) {
        if (node->type != XML_ELEMENT_NODE) {
            return;
        }
        rebind(node->ns);
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr;
             attribute = attribute->next) {
            rebind(attribute->ns);
        }
    });
    if (complete) {
        xmlSetTreeDoc(root, nullptr);
    }
    return complete;
}

} // namespace

extern "C" {

xmlNodePtr dendrix_libxml_get_node(const dendrix_node_t* node) {
    return node != nullptr ? node->xml : nullptr;
}

dendrix_node_t* dendrix_libxml_wrap_node(const ostrak_env_t* env, xmlNodePtr node) {
    return dendrix::wrap(env, node);
}

dendrix_node_t* dendrix_libxml_adopt_tree(const ostrak_env_t* env, xmlNodePtr node) {
    if (node == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_INVALID_NULL_PARAM);
    }
    const bool rootOfDocument =
        node->doc != nullptr && node->parent == reinterpret_cast<xmlNodePtr>(node->doc);
    if (node->parent != nullptr && !rootOfDocument) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_INVALID_PARAM,
                                                "only a tree without parent can be adopted");
    }
    dendrix::ensureLibxml();
    xmlNodePtr adopted = node;
    if (node->doc != nullptr && node->doc->dict != nullptr) {
        // Names may live in the document's dictionary: copy the tree out of it.
        adopted = dendrix::copyWithScope(node);
        if (adopted == nullptr) {
            return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_NO_MEMORY);
        }
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    } else if (node->doc != nullptr) {
        xmlDocPtr doc = node->doc;
        xmlUnlinkNode(node);
        if (!leaveDocument(node, doc)) {
            return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_NO_MEMORY);
        }
    }
    dendrix::forEachInSubtree(adopted, [](xmlNodePtr each) { each->_private = nullptr; });
    dendrix_node_t* root = dendrix::wrap(env, adopted);
    if (root == nullptr && adopted != node) {
        dendrix::freeSubtree(adopted);
    }
    return root;
}

dendrix_node_t* dendrix_libxml_adopt_document(const ostrak_env_t* env, xmlDocPtr doc) {
    if (doc == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_INVALID_NULL_PARAM);
    }
    xmlNodePtr root = xmlDocGetRootElement(doc);
    dendrix_node_t* adopted = nullptr;
    if (root == nullptr) {
        ostrak_env_set_error(env, OSTRAK_ERROR_XML_PARSE, "document has no root element");
    } else {
        adopted = dendrix_libxml_adopt_tree(env, root);
        if (adopted == nullptr && root->parent == nullptr) {
            xmlFreeNode(root); // unlinked before the failure, so not freed with the document
        }
    }
    xmlFreeDoc(doc);
    return adopted;
}

} // extern "C"
