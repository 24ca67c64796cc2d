/* The records of the dendrix XML object model and the kinds of node. */
#ifndef DENDRIX_TYPES_H
#define DENDRIX_TYPES_H

#include <ostrak/ostrak_defines.h>

OSTRAK_EXTERN_C_BEGIN

/* A node of a tree: an element, text, a comment or a processing instruction.
 * Ownership: a tree belongs to its root. A detached root (a node without parent, as made by
 * dendrix_element_create with no parent, the parser or dendrix_node_detach) is owned by the
 * caller, who frees the whole tree with dendrix_node_free_tree. Nodes inside a tree belong to
 * it: they stay valid until the tree (or a subtree holding them) is freed, and are never
 * freed on their own. Handing a detached root to dendrix_node_add_child makes it part of the
 * parent's tree. The node, element and namespace views a tree hands out are borrowed.
 * A tree is used by one thread at a time. */
typedef struct dendrix_node dendrix_node_t;

/* The element data of an element node (dendrix_node_get_element); borrowed from the node. */
typedef struct dendrix_element dendrix_element_t;

/* A namespace (URI and prefix) made by dendrix_namespace_create; owned by its creator. */
typedef struct dendrix_namespace dendrix_namespace_t;

/* An in-memory XML writer and the output that serialises nodes into it. */
typedef struct dendrix_xml_writer dendrix_xml_writer_t;
typedef struct dendrix_output dendrix_output_t;

/* Kinds of node. Numbered so that an element is 2; CDATA sections are read as text. */
typedef enum dendrix_node_types {
    DENDRIX_NODE_INVALID = 0,
    DENDRIX_NODE_ELEMENT = 2,
    DENDRIX_NODE_TEXT = 3,
    DENDRIX_NODE_COMMENT = 4,
    DENDRIX_NODE_PI = 5
} dendrix_node_types_t;

OSTRAK_EXTERN_C_END

#endif
