// Nodes of a dendrix tree: kind, navigation, building, detaching, freeing and XML text.
#include <dendrix/dendrix_node.h>

#include "dendrix_tree.h"
#include "ostrak_record.h"

#include <dendrix/dendrix_output.h>

namespace {

// Null counts as not an element, so callers may pass a node they have not checked.
bool isElement(const dendrix_node_t* node) {
    return node != nullptr && node->xml->type == XML_ELEMENT_NODE;
}

// The search begins with from itself, so callers pass the first child or the next sibling. Nodes
// of other kinds are stepped over without being wrapped; null means that no element is left.
dendrix_node_t* nextElement(const ostrak_env_t* env, xmlNodePtr from) {
    for (xmlNodePtr xml = from; xml != nullptr; xml = xml->next) {
        if (xml->type == XML_ELEMENT_NODE) {
            return dendrix::wrap(env, xml);
        }
    }
    return nullptr;
}

// Compares declarations by address, not by prefix and URI: an equal declaration above top belongs
// to another tree or goes away with it, so it must not count. The walk ends after top's own
// declarations.
bool declaredWithin(const xmlNode* node, const xmlNode* top, const xmlNs* ns) {
    for (const xmlNode* at = node; at != nullptr; at = at->parent) {
        for (const xmlNs* declared = at->nsDef; declared != nullptr; declared = declared->next) {
            if (declared == ns) {
                return true;
            }
        }
        if (at == top) {
            break;
        }
    }
    return false;
}

// The declaration on top to use for an outer namespace ns: an equal one already there, or a
// new one (with a fresh prefix if top binds ns's prefix to another URI).
xmlNsPtr declarationOnTop(xmlNodePtr top, const xmlNs* ns) {
    for (xmlNsPtr declared = top->nsDef; declared != nullptr; declared = declared->next) {
        if (xmlStrEqual(declared->prefix, ns->prefix)) {
            if (xmlStrEqual(declared->href, ns->href)) {
                return declared;
            }
            // xmlNewNs refuses a prefix the element already declares. If top binds p to urn:a and
            // ns binds p to urn:b, the names in urn:b therefore get a fresh prefix; the URI, not
            // the prefix, decides what a name means.
            const std::string prefix = dendrix::freshPrefix(top);
            return xmlNewNs(top, ns->href, reinterpret_cast<const xmlChar*>(prefix.c_str()));
        }
    }
    return xmlNewNs(top, ns->href, ns->prefix);
}

// Makes the namespaces used in the subtree of top, just unlinked from its tree, declared
// within it. False when out of memory.
bool keepNamespacesDeclared(xmlNodePtr top) {
    bool complete = true;
    dendrix::forEachInSubtree(top, [&](xmlNodePtr node) {
        if (node->type != XML_ELEMENT_NODE) {
            return;
        }
        // A node only points at its declaration, so one left on an old ancestor would dangle once
        // that tree is freed. If the old root declares p and a grandchild of top uses it, top gets
        // its own p and the grandchild is pointed there.
        if (node->ns != nullptr && !declaredWithin(node, top, node->ns)) {
            xmlNsPtr kept = declarationOnTop(top, node->ns);
            complete = complete && kept != nullptr;
            // A use that got no declaration keeps its old pointer and the walk goes on; complete
            // carries the failure to the caller.
            node->ns = kept != nullptr ? kept : node->ns;
        }
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr;
             attribute = attribute->next) {
            // The search starts at the element that holds the attribute, whose own declarations
            // are in scope for it. Attributes without a namespace need nothing, as a default
            // namespace does not apply to them.
            if (attribute->ns != nullptr && !declaredWithin(node, top, attribute->ns)) {
                xmlNsPtr kept = declarationOnTop(top, attribute->ns);
                complete = complete && kept != nullptr;
                attribute->ns = kept != nullptr ? kept : attribute->ns;
            }
        }
    });
    return complete;
}

// The prefix of a QName-looking value ("p:local", surrounding blanks allowed), or "" when the
// value does not look like one.
std::string qnamePrefix(const xmlChar* value) {
    if (value == nullptr) {
        return "";
    }
    std::string text(reinterpret_cast<const char*>(value));
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    // For " p:T" followed by a line break, first is 1 and last is 3, so three characters remain:
    // "p:T", with prefix "p" and local part "T".
    text = text.substr(first, last - first + 1);
    const size_t colon = text.find(':');
    // Exactly one colon is required: "plain" and "a:b:c" both give no prefix.
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
        return "";
    }
    const std::string prefix = text.substr(0, colon);
    const std::string local = text.substr(colon + 1);
    return dendrix::validLocalName(prefix.c_str()) && dendrix::validLocalName(local.c_str())
               ? prefix
               : "";
}

// Declares on copy, a detached copy of original, the outer namespaces that values inside it
// name by prefix (xsi:type="p:T", a fault code "p:Server"), so they keep their meaning.
// False when out of memory.
bool keepQNamePrefixesDeclared(xmlNodePtr copy, const xmlNode* original) {
    bool complete = true;
    auto need = [&](xmlNodePtr at, const std::string& prefix) {
        const xmlChar* name = reinterpret_cast<const xmlChar*>(prefix.c_str());
        // Prefixes already bound inside the copy are left alone. A declaration added for one value
        // sits on copy, so later values with the same prefix find it there and it is not made
        // twice.
        if (prefix.empty() || prefix == "xml" || dendrix::findInScope(at, name) != nullptr) {
            return;
        }
        // The lookup starts above original because its own declarations were copied along with it.
        // A prefix unknown there too is no failure: text such as "note:this" may only look like a
        // QName.
        xmlNsPtr outer = dendrix::findInScope(original->parent, name);
        if (outer != nullptr && xmlNewNs(copy, outer->href, outer->prefix) == nullptr) {
            complete = false;
        }
    };
    dendrix::forEachInSubtree(copy, [&](xmlNodePtr node) {
        // Each text node is judged by itself, in the scope of the element around it. Comments and
        // processing instructions are not searched.
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->parent != nullptr && node->parent->type == XML_ELEMENT_NODE) {
                need(node->parent, qnamePrefix(node->content));
            }
            return;
        }
        if (node->type != XML_ELEMENT_NODE) {
            return;
        }
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr;
             attribute = attribute->next) {
            // An attribute's value is a list of child nodes; this call joins them into a new
            // string, which must be freed here. A null result is taken by qnamePrefix as no
            // prefix.
            xmlChar* value = xmlNodeListGetString(nullptr, attribute->children, 1);
            need(node, qnamePrefix(value));
            xmlFree(value);
        }
    });
    return complete;
}

// Points every use of ns in the subtree of top at replacement instead.
void redirectNamespace(xmlNodePtr top, const xmlNs* ns, xmlNsPtr replacement) {
    dendrix::forEachInSubtree(top, [&](xmlNodePtr node) {
        if (node->type != XML_ELEMENT_NODE) {
            return;
        }
        // Matched by address, so a separate declaration of the same prefix deeper in the subtree
        // keeps its own users.
        if (node->ns == ns) {
            node->ns = replacement;
        }
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr;
             attribute = attribute->next) {
            if (attribute->ns == ns) {
                attribute->ns = replacement;
            }
        }
    });
}

// Drops the declarations on child, about to be added under parent, that bind a prefix to the
// URI it already has in the parent's scope: the child's nodes use the parent's instead.
void dropDeclarationsInScope(xmlNodePtr parent, xmlNodePtr child) {
    // link addresses the pointer that leads to the current declaration, so the first one and later
    // ones are taken out in the same way. After a removal link stays put, as it already leads to
    // the next declaration.
    xmlNsPtr* link = &child->nsDef;
    while (*link != nullptr) {
        xmlNsPtr ns = *link;
        // An empty URI, as in xmlns="", cancels the default namespace instead of binding one. It
        // has to stay, or names without a namespace would fall into the parent's default one.
        xmlNsPtr outer = ns->href != nullptr && ns->href[0] != '\0'
                             ? dendrix::findInScope(parent, ns->prefix)
                             : nullptr;
        // If child and parent both bind p to urn:a, the child's declaration goes; if the parent
        // binds p to urn:b, it stays and hides the parent's.
        if (outer == nullptr || !xmlStrEqual(outer->href, ns->href)) {
            link = &ns->next;
            continue;
        }
        // The users are moved before the declaration is freed below; in the other order their
        // pointers would lead to freed memory.
        redirectNamespace(child, ns, outer);
        *link = ns->next;
        ns->next = nullptr;
        xmlFreeNs(ns);
    }
}

// Takes over xml, which is null when libxml2 could not allocate it. The record is made before the
// node is linked, so on failure the node can simply be freed and the parent is unchanged.
dendrix_node_t* createLeaf(const ostrak_env_t* env, dendrix_node_t* parent, xmlNodePtr xml) {
    if (xml == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    dendrix_node_t* node = dendrix::wrap(env, xml);
    if (node == nullptr) {
        xmlFreeNode(xml);
        return nullptr;
    }
    if (parent != nullptr) {
        dendrix::appendChild(parent->xml, xml);
    }
    return node;
}

// A null parent is accepted and means that the new leaf becomes a detached root.
bool validParent(const ostrak_env_t* env, const dendrix_node_t* parent) {
    if (parent != nullptr && !isElement(parent)) {
        ostrak_env_set_error(env, OSTRAK_ERROR_XML_WRONG_NODE_TYPE, "parent is not an element");
        return false;
    }
    return true;
}

} // namespace

extern "C" {

dendrix_node_types_t dendrix_node_get_node_type(const ostrak_env_t*, const dendrix_node_t* node) {
    if (node == nullptr) {
        return DENDRIX_NODE_INVALID;
    }
    // CDATA sections are reported as plain text, so callers need not tell the two apart.
    switch (node->xml->type) {
    case XML_ELEMENT_NODE:
        return DENDRIX_NODE_ELEMENT;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        return DENDRIX_NODE_TEXT;
    case XML_COMMENT_NODE:
        return DENDRIX_NODE_COMMENT;
    case XML_PI_NODE:
        return DENDRIX_NODE_PI;
    default:
        // libxml2 has many more kinds (documents, DTD parts, entity references); dendrix trees
        // hold none of them.
        return DENDRIX_NODE_INVALID;
    }
}

// The element is a part of the node record, so the pointer lasts as long as the node and is not
// freed separately.
dendrix_element_t* dendrix_node_get_element(const ostrak_env_t*, dendrix_node_t* node) {
    return isElement(node) ? &node->element : nullptr;
}

dendrix_node_t* dendrix_node_get_parent(const ostrak_env_t* env, dendrix_node_t* node) {
    // A parent of another kind, such as a document, is treated as no parent, which makes the node
    // a root to callers.
    if (node == nullptr || node->xml->parent == nullptr ||
        node->xml->parent->type != XML_ELEMENT_NODE) {
        return nullptr;
    }
    return dendrix::wrap(env, node->xml->parent);
}

dendrix_node_t* dendrix_node_get_first_child(const ostrak_env_t* env, dendrix_node_t* node) {
    return isElement(node) ? dendrix::wrap(env, node->xml->children) : nullptr;
}

dendrix_node_t* dendrix_node_get_last_child(const ostrak_env_t* env, dendrix_node_t* node) {
    return isElement(node) ? dendrix::wrap(env, node->xml->last) : nullptr;
}

dendrix_node_t* dendrix_node_get_next_sibling(const ostrak_env_t* env, dendrix_node_t* node) {
    // A root reports no siblings, even if the libxml2 node beneath is linked to some.
    if (node == nullptr || node->xml->parent == nullptr) {
        return nullptr;
    }
    return dendrix::wrap(env, node->xml->next);
}

dendrix_node_t* dendrix_node_get_previous_sibling(const ostrak_env_t* env, dendrix_node_t* node) {
    if (node == nullptr || node->xml->parent == nullptr) {
        return nullptr;
    }
    return dendrix::wrap(env, node->xml->prev);
}

dendrix_node_t* dendrix_node_get_first_element_child(const ostrak_env_t* env,
                                                     dendrix_node_t* node) {
    return isElement(node) ? nextElement(env, node->xml->children) : nullptr;
}

dendrix_node_t* dendrix_node_get_next_element_sibling(const ostrak_env_t* env,
                                                      dendrix_node_t* node) {
    if (node == nullptr || node->xml->parent == nullptr) {
        return nullptr;
    }
    return nextElement(env, node->xml->next);
}

// An element has no value of its own and gives null, while any other node without content gives
// "". The pointer leads into the node itself, so it is borrowed.
const char* dendrix_node_get_value(const ostrak_env_t*, const dendrix_node_t* node) {
    if (node == nullptr || node->xml->type == XML_ELEMENT_NODE) {
        return nullptr;
    }
    const xmlChar* content = node->xml->content;
    return content != nullptr ? reinterpret_cast<const char*>(content) : "";
}

ostrak_status_t dendrix_node_add_child(const ostrak_env_t* env, dendrix_node_t* parent,
                                       dendrix_node_t* child) {
    if (parent == nullptr || child == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                    "parent or child is null");
    }
    if (!validParent(env, parent)) {
        return OSTRAK_FAILURE;
    }
    if (child->xml->parent != nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                    "child already has a parent; detach it first");
    }
    // child is a root at this point, so the walk up from parent meets it only when parent is child
    // itself or lies beneath it. Linking them would close a loop that later walks never leave.
    for (xmlNodePtr at = parent->xml; at != nullptr; at = at->parent) {
        if (at == child->xml) {
            return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                        "a node cannot become a child of its own subtree");
        }
    }
    xmlNodePtr xml = child->xml;
    // Under a parent with xmlns="urn:a", a child b without a namespace would be read back as b in
    // urn:a. An added xmlns="" keeps it outside.
    if (xml->type == XML_ELEMENT_NODE && xml->ns == nullptr &&
        dendrix::findInScope(parent->xml, nullptr) != nullptr &&
        dendrix::findInScope(xml, nullptr) == nullptr) {
        // Keep the child out of the parent's default namespace.
        bool undeclared = false;
        // A default declaration already on the child rules out another: xmlNewNs would refuse it,
        // and its null would be taken for lack of memory.
        for (xmlNsPtr ns = xml->nsDef; ns != nullptr; ns = ns->next) {
            undeclared = undeclared || ns->prefix == nullptr;
        }
        if (!undeclared && xmlNewNs(xml, BAD_CAST "", nullptr) == nullptr) {
            return ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
        }
    }
    // Runs after the step above, whose xmlns="" it leaves in place because it skips empty URIs.
    if (xml->type == XML_ELEMENT_NODE) {
        dropDeclarationsInScope(parent->xml, xml);
    }
    dendrix::appendChild(parent->xml, xml);
    return OSTRAK_SUCCESS;
}

ostrak_status_t dendrix_node_detach(const ostrak_env_t* env, dendrix_node_t* node) {
    if (node == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "node is null");
    }
    // A root is already detached, so a repeated call succeeds and changes nothing.
    if (node->xml->parent == nullptr) {
        return OSTRAK_SUCCESS;
    }
    // The outer declarations stay alive with the rest of the tree while they are copied in.
    xmlUnlinkNode(node->xml);
    if (!keepNamespacesDeclared(node->xml)) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
    }
    return OSTRAK_SUCCESS;
}

void dendrix_node_free_tree(const ostrak_env_t*, dendrix_node_t* node) {
    if (node == nullptr) {
        return;
    }
    xmlNodePtr xml = node->xml;
    // Unlinking first lets the call work on an inner node too: the parent and siblings keep no
    // pointer to it.
    xmlUnlinkNode(xml);
    dendrix::freeSubtree(xml);
}

dendrix_node_t* dendrix_node_clone(const ostrak_env_t* env, const dendrix_node_t* node) {
    if (node == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_INVALID_NULL_PARAM);
    }
    // The copy declares the outer namespaces it uses, and no others.
    xmlNodePtr copy = xmlDocCopyNode(node->xml, nullptr, 1);
    if (copy == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    // Records hang from _private, so clearing it makes the copy get records of its own and never
    // share those of the original.
    dendrix::forEachInSubtree(copy, [](xmlNodePtr each) { each->_private = nullptr; });
    // The order matters: prefixes that the first step declares on the copy are then found in scope
    // by the second, which adds only those named in values.
    if (copy->type == XML_ELEMENT_NODE &&
        (!keepNamespacesDeclared(copy) || !keepQNamePrefixesDeclared(copy, node->xml))) {
        dendrix::freeSubtree(copy);
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    dendrix_node_t* clone = dendrix::wrap(env, copy);
    if (clone == nullptr) {
        dendrix::freeSubtree(copy);
    }
    return clone;
}

char* dendrix_node_to_string(const ostrak_env_t* env, const dendrix_node_t* node) {
    if (node == nullptr) {
        return ostrak::failWith<char>(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "node is null");
    }
    // Growing the string may throw, and no exception may cross the C interface, so it is turned
    // into an error here. Text written before a failure is dropped with the local string.
    try {
        std::string text;
        if (!dendrix::appendXml(env, node->xml, text)) {
            return nullptr;
        }
        return ostrak::copyString(env, text.data(), text.size());
    } catch (...) {
        return ostrak::failWith<char>(env, OSTRAK_ERROR_NO_MEMORY);
    }
}

dendrix_node_t* dendrix_text_create(const ostrak_env_t* env, dendrix_node_t* parent,
                                    const char* value) {
    // The parent is checked before the node is made, so a refusal leaves nothing to free.
    if (!validParent(env, parent)) {
        return nullptr;
    }
    dendrix::ensureLibxml();
    return createLeaf(env, parent, xmlNewText(BAD_CAST(value != nullptr ? value : "")));
}

dendrix_node_t* dendrix_comment_create(const ostrak_env_t* env, dendrix_node_t* parent,
                                       const char* value) {
    if (!validParent(env, parent)) {
        return nullptr;
    }
    dendrix::ensureLibxml();
    // As for text, a null value becomes an empty one, and createLeaf either returns the linked
    // node or frees it.
    return createLeaf(env, parent, xmlNewComment(BAD_CAST(value != nullptr ? value : "")));
}

} // extern "C"
