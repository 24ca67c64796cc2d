// The records behind dendrix nodes and the libxml2 tree work shared by the dendrix sources.
#ifndef DENDRIX_TREE_H
#define DENDRIX_TREE_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace dendrix {

// The namespace declarations of an element that carries many, by prefix ("" for the default
// namespace), so that looking a prefix up costs the same however many there are. It follows
// declarations appended to the element's list; code that removes one calls forgetDeclarations.
struct DeclarationIndex {
    std::unordered_map<std::string, xmlNsPtr> first_by_prefix;
    xmlNsPtr head = nullptr; // the list it was made from, and its last entry then
    xmlNsPtr tail = nullptr;
};

} // namespace dendrix

struct dendrix_element {
    dendrix_node_t* node;
    std::string text; // holds the element's text when it is made of several text nodes
};

// One per libxml2 node that has been handed out, kept in the node's _private field and
// deleted when the node is freed.
struct dendrix_node {
    explicit dendrix_node(xmlNodePtr xml) : xml(xml), element{this, std::string()} {}

    xmlNodePtr xml;
    dendrix_element element;
    std::unique_ptr<dendrix::DeclarationIndex> declarations; // made by findInScope when needed
};

struct dendrix_namespace {
    dendrix_namespace(const ostrak_allocator_t* allocator, const char* uri, const char* prefix)
        : allocator(allocator), uri(uri), prefix(prefix != nullptr ? prefix : "") {}

    const ostrak_allocator_t* allocator;
    std::string uri;
    std::string prefix; // empty for the default namespace
};

struct dendrix_xml_writer {
    dendrix_xml_writer(const ostrak_allocator_t* allocator, bool writeDeclaration)
        : allocator(allocator), writeDeclaration(writeDeclaration) {}

    const ostrak_allocator_t* allocator;
    bool writeDeclaration;
    std::string text;
};

struct dendrix_output {
    dendrix_output(const ostrak_allocator_t* allocator, dendrix_xml_writer_t* writer)
        : allocator(allocator), writer(writer) {}

    const ostrak_allocator_t* allocator;
    dendrix_xml_writer_t* writer; // owned
};

namespace dendrix {

// Prepares libxml2 once per process.
void ensureLibxml();

// The record of a node, made on first use; null for null or out of memory (error set).
dendrix_node_t* wrap(const ostrak_env_t* env, xmlNodePtr xml);

// Calls visit on node and every node below it (not attributes), parents before children.
template <typename Visit>
void forEachInSubtree(xmlNodePtr root, Visit visit) {
    xmlNodePtr node = root;
    while (node != nullptr) {
        visit(node);
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
            continue;
        }
        while (node != root && node->next == nullptr) {
            node = node->parent;
        }
        if (node == root) {
            return;
        }
        node = node->next;
    }
}

// Deletes the records of a subtree (keeping the libxml2 nodes).
void forgetRecords(xmlNodePtr root);

// Frees a detached libxml2 subtree and its records.
void freeSubtree(xmlNodePtr root);

// Appends child (detached, without document) as the last child of parent, never merging
// text nodes (a merge would free a node whose record the caller holds).
void appendChild(xmlNodePtr parent, xmlNodePtr child);

// A deep copy of node without document or records that carries the namespace declarations
// in scope of node; null when out of memory.
xmlNodePtr copyWithScope(const xmlNode* node);

// Appends the XML text of node (with the declarations in scope) to out; false, with the
// error set, when libxml2 fails; throws std::bad_alloc when out cannot grow.
bool appendXml(const ostrak_env_t* env, const xmlNode* node, std::string& out);

// The namespace bound to prefix (null: default) in scope of node, not creating one for
// "xml"; the undeclaration xmlns="" counts as none. Null when unbound. Elements with many
// declarations get an index (and a record, if they had none), so a look-up costs one step
// per ancestor.
xmlNsPtr findInScope(const xmlNode* node, const xmlChar* prefix);

// Drops the index of node's declarations; to be called when one of them is removed.
void forgetDeclarations(xmlNodePtr node);

// A prefix "nsN" that nothing in scope of node binds.
std::string freshPrefix(const xmlNode* node);

// True when s is a name without colon that an XML element or attribute may have.
bool validLocalName(const char* s);

// True when prefix (null or "": default namespace) may be declared for uri: a non-empty
// URI, a valid prefix other than "xmlns", "xml" only for the XML namespace (and it alone),
// which is also never the default namespace.
bool validBinding(const char* uri, const char* prefix);

} // namespace dendrix

#endif
