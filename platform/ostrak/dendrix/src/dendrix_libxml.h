/* dendrix nodes and the libxml2 nodes beneath them, for libraries that work on libxml2 trees
 * (the data-object converter). Not installed: link ostrak_parser_libxml to use it. */
#ifndef DENDRIX_LIBXML_H
#define DENDRIX_LIBXML_H

#include <libxml/tree.h>

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* Every dendrix tree is made of libxml2 nodes that belong to no document (doc is null), and
 * keeps its node records in the _private field of those nodes: code working on the libxml2
 * tree leaves _private alone and does not free, unlink or move its nodes. */

/* The libxml2 node beneath a dendrix node (borrowed; null for null). Reading it, and adding
 * attributes, text or child nodes made without a document, is fine. */
xmlNodePtr dendrix_libxml_get_node(const dendrix_node_t* node);

/* The dendrix node of a libxml2 node that is part of a dendrix tree (made, for instance, by
 * walking from dendrix_libxml_get_node). Borrowed, like every node of a tree; null for null
 * or out of memory. */
dendrix_node_t* dendrix_libxml_wrap_node(const ostrak_env_t* env, xmlNodePtr node);

/* Takes over a libxml2 tree and returns it as a detached dendrix root, owned by the caller
 * (dendrix_node_free_tree). node has no parent, or is the root element of its document; it
 * is unlinked from that document, which stays the caller's (a document with a dictionary
 * has the tree copied out of it, and node is then freed). The nodes' _private fields are
 * cleared. Null on failure (error set; the tree is then still the caller's). */
dendrix_node_t* dendrix_libxml_adopt_tree(const ostrak_env_t* env, xmlNodePtr node);

/* Takes over a whole document: its root element becomes a detached dendrix root owned by the
 * caller, and the rest of the document is freed. Null (and the document freed) when it has
 * no root element or on failure. */
dendrix_node_t* dendrix_libxml_adopt_document(const ostrak_env_t* env, xmlDocPtr doc);

OSTRAK_EXTERN_C_END

#endif
