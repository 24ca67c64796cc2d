/* Elements: creation, qualified name, namespaces, attributes and text. */
#ifndef DENDRIX_ELEMENT_H
#define DENDRIX_ELEMENT_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>
#include <ostrak/ostrak_qname.h>

OSTRAK_EXTERN_C_BEGIN

/* Creates an element named localname (a name without colon) in namespace ns (null: no
 * namespace; the XML namespace is refused). With a parent (an
 * element node) the element is appended as its last child and belongs to that tree; without
 * one it is a detached root the caller frees with dendrix_node_free_tree. The namespace is
 * declared on the new element unless the same prefix is already bound to the same URI in
 * scope; an element without namespace under a default namespace gets xmlns="".
 * The node is stored through node when that is not null. Returns the element (borrowed from
 * the node), or null on failure (error set; nothing is created). */
dendrix_element_t* dendrix_element_create(const ostrak_env_t* env, dendrix_node_t* parent,
                                          const char* localname, const dendrix_namespace_t* ns,
                                          dendrix_node_t** node);

/* The element's node (borrowed). */
dendrix_node_t* dendrix_element_get_node(const ostrak_env_t* env, dendrix_element_t* element);

/* Local name, namespace URI and prefix, borrowed from the tree; the URI and prefix are null
 * when the element has none. */
const char* dendrix_element_get_localname(const ostrak_env_t* env,
                                          const dendrix_element_t* element);
const char* dendrix_element_get_namespace_uri(const ostrak_env_t* env,
                                              const dendrix_element_t* element);
const char* dendrix_element_get_namespace_prefix(const ostrak_env_t* env,
                                                 const dendrix_element_t* element);

/* The qualified name; allocated, the caller frees it with ostrak_qname_free. */
ostrak_qname_t* dendrix_element_get_qname(const ostrak_env_t* env,
                                          const dendrix_element_t* element);

/* Declares uri with prefix (null or "": default namespace) on the element; a prefix the
 * element already declares is rebound only if it names the same URI (else OSTRAK_FAILURE). */
ostrak_status_t dendrix_element_declare_namespace(const ostrak_env_t* env,
                                                  dendrix_element_t* element, const char* uri,
                                                  const char* prefix);

/* The URI bound to prefix (null or "": the default namespace) in scope of the element,
 * borrowed from the tree; null when unbound. Resolves QName values such as "soap:Server". */
const char* dendrix_element_find_namespace_uri(const ostrak_env_t* env,
                                               const dendrix_element_t* element,
                                               const char* prefix);

/* The first child element with this namespace URI (null or "": none) and local name;
 * borrowed, null when there is none. */
dendrix_node_t* dendrix_element_get_first_child_with_qname(const ostrak_env_t* env,
                                                           dendrix_element_t* element,
                                                           const char* uri, const char* localname);

/* Sets the attribute localname in namespace ns (null: none) to value, replacing an existing
 * one. A namespaced attribute needs a prefix: the namespace's own, or a generated one ("ns1",
 * ...) when it has none or its prefix is bound to another URI in scope; it is declared on the
 * element when not in scope. The XML namespace (xml:lang) needs no declaration. An attribute
 * named "xmlns" without namespace is refused (it would read as a declaration). */
ostrak_status_t dendrix_element_add_attribute(const ostrak_env_t* env, dendrix_element_t* element,
                                              const char* localname, const dendrix_namespace_t* ns,
                                              const char* value);

/* The value of the attribute localname in namespace uri (null or "": none), borrowed from
 * the tree; null when absent. */
const char* dendrix_element_get_attribute_value(const ostrak_env_t* env,
                                                const dendrix_element_t* element, const char* uri,
                                                const char* localname);

/* The element's own text: its text children joined (not those of descendants); "" when it
 * has none. Borrowed: valid until the next call for this element, a change of it, or the
 * tree is freed. Null only for a null element or out of memory. */
const char* dendrix_element_get_text(const ostrak_env_t* env, dendrix_element_t* element);

/* Replaces the element's text children with one text node holding text (copied; null or ""
 * removes them). The old text nodes are freed; child elements stay. */
ostrak_status_t dendrix_element_set_text(const ostrak_env_t* env, dendrix_element_t* element,
                                         const char* text);

OSTRAK_EXTERN_C_END

#endif
