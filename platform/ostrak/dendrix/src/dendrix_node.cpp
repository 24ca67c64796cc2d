// Nodes of a dendrix tree: kind, navigation, building, detaching, freeing and XML text.
#include <dendrix/dendrix_node.h>

#include "dendrix_tree.h"
#include "ostrak_guard.h"
#include "ostrak_record.h"

#include <dendrix/dendrix_output.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

const xmlChar* asXml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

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

// A deep copy of a node, without document or records, that declares on its top element the
// outer namespaces it uses: those of its names, and those that QName-looking values inside it
// name by prefix (xsi:type="p:T", a fault code "p:Server"), so they keep their meaning. Every
// step is a hash look-up, so the copy costs time in proportion to its size, however many
// declarations are in scope.
class SubtreeCopy {
public:
    explicit SubtreeCopy(const xmlNode* original) : original_(original) {}
    SubtreeCopy(const SubtreeCopy&) = delete;
    SubtreeCopy& operator=(const SubtreeCopy&) = delete;

    // The copy, or null when out of memory.
    xmlNodePtr run() {
        xmlNodePtr copy = nullptr;
        try {
            copy = copyAll();
        } catch (const std::bad_alloc&) {
            copy = nullptr;
        }
        if (copy == nullptr && top_ != nullptr) {
            dendrix::freeSubtree(top_);
        }
        return copy;
    }

private:
    xmlNodePtr copyAll() {
        if (copyNode(original_) == nullptr) {
            return nullptr;
        }
        if (original_->type != XML_ELEMENT_NODE) {
            return top_;
        }
        const xmlNode* from = original_;
        xmlNodePtr to = top_;
        const xmlNode* child = from->children;
        for (;;) {
            if (child != nullptr) {
                xmlNodePtr made = copyNode(child);
                if (made == nullptr) {
                    return nullptr;
                }
                dendrix::appendChild(to, made);
                if (child->type == XML_ELEMENT_NODE && child->children != nullptr) {
                    from = child;
                    to = made;
                    child = child->children;
                    continue;
                }
                if (child->type == XML_ELEMENT_NODE) {
                    leaveScope(child);
                }
                child = child->next;
                continue;
            }
            leaveScope(from);
            if (from == original_) {
                return declarePrefixesNamed() ? top_ : nullptr;
            }
            child = from->next;
            from = from->parent;
            to = to->parent;
        }
    }

    // A copy of node without its children (the first one made is the top); an element's
    // declarations enter the scope. Null when out of memory; a copy not yet linked is freed
    // also when the scope's tables throw std::bad_alloc.
    xmlNodePtr copyNode(const xmlNode* node) {
        const bool element = node->type == XML_ELEMENT_NODE;
        xmlNodePtr copy = element ? xmlNewNode(nullptr, node->name)
                                  : xmlCopyNode(const_cast<xmlNodePtr>(node), 1);
        if (copy == nullptr) {
            return nullptr;
        }
        if (top_ == nullptr) {
            top_ = copy; // declarations of outer namespaces go on it from the start
        }
        try {
            return (element ? completeElement(node, copy) : completeLeaf(node, copy))
                       ? copy
                       : dropped(copy);
        } catch (const std::bad_alloc&) {
            dropped(copy);
            throw;
        }
    }

    bool completeLeaf(const xmlNode* node, xmlNodePtr copy) {
        dendrix::forEachInSubtree(copy, [](xmlNodePtr each) { each->_private = nullptr; });
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            notePrefixOf(node->content);
        }
        return true;
    }

    bool completeElement(const xmlNode* node, xmlNodePtr copy) {
        if (!copyDeclarations(node, copy)) {
            return false;
        }
        if (node->ns != nullptr) {
            copy->ns = declarationFor(node->ns);
            if (copy->ns == nullptr) {
                return false;
            }
        }
        return copyAttributes(node, copy);
    }

    // Frees a node that failed to copy, unless it is the top, which run frees.
    xmlNodePtr dropped(xmlNodePtr copy) {
        if (copy != top_) {
            xmlFreeNode(copy);
        }
        return nullptr;
    }

    bool copyDeclarations(const xmlNode* node, xmlNodePtr copy) {
        xmlNsPtr* link = &copy->nsDef;
        for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
            if (xmlStrEqual(ns->prefix, asXml("xml"))) {
                continue; // the copy makes its own when it needs one
            }
            xmlNsPtr made = xmlNewNs(nullptr, ns->href, ns->prefix);
            if (made == nullptr) {
                return false;
            }
            *link = made;
            link = &made->next;
            if (copy == top_) {
                top_tail_ = made;
                top_prefixes_[prefixKey(ns->prefix)] = made;
            }
            copies_[ns] = made;
            if (ns->prefix != nullptr) {
                scope_[prefixKey(ns->prefix)].push_back(made);
            }
        }
        return true;
    }

    bool copyAttributes(const xmlNode* node, xmlNodePtr copy) {
        xmlAttrPtr last = nullptr;
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr;
             attribute = attribute->next) {
            std::unique_ptr<xmlChar, void (*)(void*)> value(
                xmlNodeListGetString(nullptr, attribute->children, 1), xmlFree);
            xmlNsPtr ns = attribute->ns != nullptr ? declarationFor(attribute->ns) : nullptr;
            if (attribute->ns != nullptr && ns == nullptr) {
                return false;
            }
            notePrefixOf(value.get());
            // Made alone and linked here: xmlNewNsProp on the element walks its whole list.
            xmlAttrPtr made =
                xmlNewNsProp(nullptr, ns, attribute->name, value ? value.get() : asXml(""));
            if (made == nullptr) {
                return false;
            }
            made->parent = copy;
            made->prev = last;
            if (last != nullptr) {
                last->next = made;
            } else {
                copy->properties = made;
            }
            last = made;
        }
        return true;
    }

    void leaveScope(const xmlNode* element) {
        for (xmlNsPtr ns = element->nsDef; ns != nullptr; ns = ns->next) {
            if (ns->prefix != nullptr && !xmlStrEqual(ns->prefix, asXml("xml"))) {
                scope_[prefixKey(ns->prefix)].pop_back();
            }
        }
    }

    // The copy's declaration for a namespace the original uses; null when out of memory.
    xmlNsPtr declarationFor(const xmlNs* ns) {
        auto known = copies_.find(ns);
        if (known != copies_.end()) {
            return known->second;
        }
        xmlNsPtr made = nullptr;
        if (xmlStrEqual(ns->prefix, asXml("xml"))) {
            if (xml_ == nullptr) {
                xml_ = xmlSearchNs(nullptr, top_, asXml("xml")); // made on the top itself
            }
            made = xml_;
        } else {
            // Declared outside the original: on the top, under another prefix if the top binds
            // this one to another URI.
            std::string prefix = prefixKey(ns->prefix);
            auto bound = top_prefixes_.find(prefix);
            if (bound != top_prefixes_.end() && xmlStrEqual(bound->second->href, ns->href)) {
                made = bound->second;
            } else {
                made = declareOnTop(ns->href,
                                    bound != top_prefixes_.end() ? freshTopPrefix() : prefix);
            }
        }
        if (made != nullptr) {
            copies_[ns] = made;
        }
        return made;
    }

    // Notes the outer namespace that a QName-looking value names by prefix, unless the copy
    // binds that prefix where the value is, to be declared on the top at the end.
    void notePrefixOf(const xmlChar* value) {
        const std::string prefix = qnamePrefix(value);
        if (prefix.empty() || prefix == "xml" || top_prefixes_.count(prefix) != 0 ||
            named_.count(prefix) != 0) {
            return;
        }
        auto inner = scope_.find(prefix);
        if (inner != scope_.end() && !inner->second.empty()) {
            return;
        }
        auto looked_up = outer_.find(prefix);
        if (looked_up == outer_.end()) {
            const auto* name = reinterpret_cast<const xmlChar*>(prefix.c_str());
            looked_up = outer_.emplace(prefix, dendrix::findInScope(original_->parent, name)).first;
        }
        if (looked_up->second != nullptr && named_.emplace(prefix).second) {
            named_order_.emplace_back(prefix, looked_up->second->href);
        }
    }

    // The outer namespaces QName-looking values named, declared after those of the names.
    bool declarePrefixesNamed() {
        for (const auto& named : named_order_) {
            if (top_prefixes_.count(named.first) == 0 &&
                declareOnTop(named.second, named.first) == nullptr) {
                return false;
            }
        }
        return true;
    }

    xmlNsPtr declareOnTop(const xmlChar* href, const std::string& prefix) {
        xmlNsPtr made =
            xmlNewNs(nullptr, href,
                     prefix.empty() ? nullptr : reinterpret_cast<const xmlChar*>(prefix.c_str()));
        if (made == nullptr) {
            return nullptr;
        }
        // The last declaration is kept at hand; the "xml" one may have gone in front.
        xmlNsPtr* link = top_tail_ != nullptr ? &top_tail_->next : &top_->nsDef;
        while (*link != nullptr) {
            link = &(*link)->next;
        }
        *link = made;
        top_tail_ = made;
        top_prefixes_[prefix] = made;
        return made;
    }

    std::string freshTopPrefix() const {
        for (int n = 1;; ++n) {
            std::string prefix = "ns" + std::to_string(n);
            if (top_prefixes_.count(prefix) == 0) {
                return prefix;
            }
        }
    }

    static const char* prefixKey(const xmlChar* prefix) {
        return prefix != nullptr ? reinterpret_cast<const char*>(prefix) : "";
    }

    const xmlNode* original_;
    xmlNodePtr top_ = nullptr;
    xmlNsPtr top_tail_ = nullptr; // the last declaration on the top
    xmlNsPtr xml_ = nullptr;      // the copy's declaration of the "xml" prefix
    std::unordered_map<const xmlNs*, xmlNsPtr> copies_;      // original declaration -> the copy's
    std::unordered_map<std::string, xmlNsPtr> top_prefixes_; // declared on the top
    std::unordered_map<std::string, std::vector<xmlNsPtr>> scope_; // declared inside, by prefix
    std::unordered_map<std::string, xmlNsPtr> outer_;              // outer look-ups made
    std::unordered_set<std::string> named_; // prefixes of outer namespaces values name
    std::vector<std::pair<std::string, const xmlChar*>> named_order_; // and their URIs
};

// Points every use of a declaration in the subtree of top at its replacement.
void redirectNamespaces(xmlNodePtr top,
                        const std::unordered_map<const xmlNs*, xmlNsPtr>& replacements) {
    auto redirect = [&](xmlNsPtr& ns) {
        auto found = ns != nullptr ? replacements.find(ns) : replacements.end();
        if (found != replacements.end()) {
            ns = found->second;
        }
    };
    dendrix::forEachInSubtree(top, [&](xmlNodePtr node) {
        if (node->type != XML_ELEMENT_NODE) {
            return;
        }
        redirect(node->ns);
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr;
             attribute = attribute->next) {
            redirect(attribute->ns);
        }
    });
}

// Drops the declarations on child, about to be added under parent, that bind a prefix to the
// URI it already has in the parent's scope: the child's nodes use the parent's instead.
void dropDeclarationsInScope(xmlNodePtr parent, xmlNodePtr child) {
    std::unordered_map<const xmlNs*, xmlNsPtr> replacements;
    std::vector<xmlNsPtr> dropped;
    xmlNsPtr* link = &child->nsDef;
    while (*link != nullptr) {
        xmlNsPtr ns = *link;
        xmlNsPtr outer = ns->href != nullptr && ns->href[0] != '\0'
                             ? dendrix::findInScope(parent, ns->prefix)
                             : nullptr;
        if (outer == nullptr || !xmlStrEqual(outer->href, ns->href)) {
            link = &ns->next;
            continue;
        }
        replacements[ns] = outer;
        dropped.push_back(ns);
        *link = ns->next;
        ns->next = nullptr;
    }
    if (dropped.empty()) {
        return;
    }
    dendrix::forgetDeclarations(child);
    redirectNamespaces(child, replacements);
    for (xmlNsPtr ns : dropped) {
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

ostrak_status_t addChild(const ostrak_env_t* env, dendrix_node_t* parent, dendrix_node_t* child) {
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
    for (xmlNodePtr at = parent->xml; at != nullptr; at = at->parent) {
        if (at == child->xml) {
            return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_PARAM,
                                        "a node cannot become a child of its own subtree");
        }
    }
    xmlNodePtr xml = child->xml;
    if (xml->type == XML_ELEMENT_NODE && xml->ns == nullptr &&
        dendrix::findInScope(parent->xml, nullptr) != nullptr &&
        dendrix::findInScope(xml, nullptr) == nullptr) {
        // Keep the child out of the parent's default namespace.
        bool undeclared = false;
        for (xmlNsPtr ns = xml->nsDef; ns != nullptr; ns = ns->next) {
            undeclared = undeclared || ns->prefix == nullptr;
        }
        if (!undeclared && xmlNewNs(xml, asXml(""), nullptr) == nullptr) {
            return ostrak_env_set_error(env, OSTRAK_ERROR_NO_MEMORY, nullptr);
        }
    }
    if (xml->type == XML_ELEMENT_NODE) {
        dropDeclarationsInScope(parent->xml, xml);
    }
    dendrix::appendChild(parent->xml, xml);
    return OSTRAK_SUCCESS;
}

ostrak_status_t detach(const ostrak_env_t* env, dendrix_node_t* node) {
    if (node == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "node is null");
    }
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

dendrix_node_t* cloneNode(const ostrak_env_t* env, const dendrix_node_t* node) {
    if (node == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_INVALID_NULL_PARAM);
    }
    // The copy declares the outer namespaces it uses, and no others.
    xmlNodePtr copy = SubtreeCopy(node->xml).run();
    if (copy == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    dendrix_node_t* clone = dendrix::wrap(env, copy);
    if (clone == nullptr) {
        dendrix::freeSubtree(copy);
    }
    return clone;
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
    return ostrak::guarded<ostrak_status_t>(env, OSTRAK_FAILURE,
                                            [&] { return addChild(env, parent, child); });
}

ostrak_status_t dendrix_node_detach(const ostrak_env_t* env, dendrix_node_t* node) {
    return ostrak::guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] { return detach(env, node); });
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
    return ostrak::guarded<dendrix_node_t*>(env, nullptr, [&] { return cloneNode(env, node); });
}

char* dendrix_node_to_string(const ostrak_env_t* env, const dendrix_node_t* node) {
    if (node == nullptr) {
        return ostrak::failWith<char>(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "node is null");
    }
    return ostrak::guarded<char*>(env, nullptr, [&]() -> char* {
        std::string text;
        if (!dendrix::appendXml(env, node->xml, text)) {
            return nullptr;
        }
        return ostrak::copyString(env, text.data(), text.size());
    });
}

dendrix_node_t* dendrix_text_create(const ostrak_env_t* env, dendrix_node_t* parent,
                                    const char* value) {
    if (!validParent(env, parent)) {
        return nullptr;
    }
    dendrix::ensureLibxml();
    return createLeaf(env, parent, xmlNewText(asXml(value != nullptr ? value : "")));
}

dendrix_node_t* dendrix_comment_create(const ostrak_env_t* env, dendrix_node_t* parent,
                                       const char* value) {
    if (!validParent(env, parent)) {
        return nullptr;
    }
    dendrix::ensureLibxml();
    return createLeaf(env, parent, xmlNewComment(asXml(value != nullptr ? value : "")));
}

} // extern "C"
