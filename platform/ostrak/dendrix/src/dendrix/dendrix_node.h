/* Nodes of a dendrix tree: kind, navigation, building, freeing and their XML text. */
#ifndef DENDRIX_NODE_H
#define DENDRIX_NODE_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* The kind of node; DENDRIX_NODE_INVALID for null. */
dendrix_node_types_t dendrix_node_get_node_type(const ostrak_env_t* env,
                                                const dendrix_node_t* node);

/* The element data of an element node; null for other kinds (borrowed from the node). */
dendrix_element_t* dendrix_node_get_element(const ostrak_env_t* env, dendrix_node_t* node);

/* Navigation; each returns a borrowed node of the same tree, or null when there is none.
 * The element variants skip text, comments and processing instructions. */
dendrix_node_t* dendrix_node_get_parent(const ostrak_env_t* env, dendrix_node_t* node);
dendrix_node_t* dendrix_node_get_first_child(const ostrak_env_t* env, dendrix_node_t* node);
dendrix_node_t* dendrix_node_get_last_child(const ostrak_env_t* env, dendrix_node_t* node);
dendrix_node_t* dendrix_node_get_next_sibling(const ostrak_env_t* env, dendrix_node_t* node);
dendrix_node_t* dendrix_node_get_previous_sibling(const ostrak_env_t* env, dendrix_node_t* node);
dendrix_node_t* dendrix_node_get_first_element_child(const ostrak_env_t* env, dendrix_node_t* node);
dendrix_node_t* dendrix_node_get_next_element_sibling(const ostrak_env_t* env,
                                                      dendrix_node_t* node);

/* The text of a text, comment or processing-instruction node, borrowed from the tree; null
 * for an element. */
const char* dendrix_node_get_value(const ostrak_env_t* env, const dendrix_node_t* node);

/* Appends child as the last child of parent (an element). child must be a detached root (see
 * dendrix_node_detach), which then belongs to the parent's tree; OSTRAK_FAILURE (error
 * OSTRAK_ERROR_INVALID_PARAM) when it still has a parent or is an ancestor of parent. An
 * element without namespace added under a default namespace gets xmlns="", so it keeps its
 * meaning; a declaration on child that binds a prefix to the URI it already has in scope of
 * parent is dropped (detaching child again declares it anew). */
ostrak_status_t dendrix_node_add_child(const ostrak_env_t* env, dendrix_node_t* parent,
                                       dendrix_node_t* child);

/* Takes node and its subtree out of its tree; node becomes a detached root owned by the
 * caller (dendrix_node_free_tree). The namespaces it uses stay declared on it. A node that
 * is already a root is left as it is. */
ostrak_status_t dendrix_node_detach(const ostrak_env_t* env, dendrix_node_t* node);

/* Frees node and its subtree; a node inside a tree is detached first. Every view of the
 * freed nodes becomes invalid. Null is ignored. */
void dendrix_node_free_tree(const ostrak_env_t* env, dendrix_node_t* node);

/* A deep copy of node as a detached root. It declares the namespaces it uses from outside
 * node: those of its element and attribute names, and those whose prefix an attribute value
 * or a text names as a QName ("p:local"); other declarations in scope are not carried.
 * The caller frees it with dendrix_node_free_tree. Null on failure. */
dendrix_node_t* dendrix_node_clone(const ostrak_env_t* env, const dendrix_node_t* node);

/* The XML text of node and its subtree, UTF-8, without XML declaration. An element that is
 * not a root also carries the namespace declarations in scope of it, so the text stands on
 * its own. Allocated: the caller frees it with OSTRAK_FREE. Null on failure (error set). */
char* dendrix_node_to_string(const ostrak_env_t* env, const dendrix_node_t* node);

/* Writes the XML text of node (as dendrix_node_to_string) to the output's writer. */
ostrak_status_t dendrix_node_serialize(const ostrak_env_t* env, const dendrix_node_t* node,
                                       dendrix_output_t* output);

/* Creates a text or comment node holding value (copied): appended as last child of parent
 * when parent (an element) is given, otherwise a detached root owned by the caller.
 * Null on failure. */
dendrix_node_t* dendrix_text_create(const ostrak_env_t* env, dendrix_node_t* parent,
                                    const char* value);
dendrix_node_t* dendrix_comment_create(const ostrak_env_t* env, dendrix_node_t* parent,
                                       const char* value);

OSTRAK_EXTERN_C_END

#endif
