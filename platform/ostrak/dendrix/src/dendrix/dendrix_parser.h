/* Reading XML text into a dendrix tree, safely. */
#ifndef DENDRIX_PARSER_H
#define DENDRIX_PARSER_H

#include <stddef.h>

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* Parses an XML document of length bytes and returns its root element as a detached root;
 * the caller frees it with dendrix_node_free_tree. Comments and processing instructions
 * outside the root element are dropped; CDATA sections become text.
 * The parser never uses the network, loads no external DTD or entity and substitutes no
 * entity. A document with a document type declaration is refused before its DTD is read:
 * null with error OSTRAK_ERROR_XML_DTD_NOT_ALLOWED. Text that is not well-formed XML, or
 * uses a prefix it does not declare: null with error OSTRAK_ERROR_XML_PARSE and the parser's
 * message and line. */
dendrix_node_t* dendrix_parser_parse_buffer(const ostrak_env_t* env, const char* buffer,
                                            size_t length);

/* Limits on the structure of a parsed document, which keep the time and memory of parsing
 * in proportion to its size. 0 lifts a limit. */
typedef struct dendrix_parser_limits {
    size_t max_attributes;             /* attributes of one element; 256 */
    size_t max_namespace_declarations; /* namespace declarations of one element; 64 */
    size_t max_namespaces_in_scope;    /* namespace declarations on an element and its
                                          ancestors together; 256 */
    size_t max_name_bytes;             /* a name of an element or attribute, prefix
                                          included; 1024 */
    size_t max_text_bytes;             /* a text node (CDATA sections included) or an
                                          attribute value; 8 MiB */
} dendrix_parser_limits_t;

/* Fills limits with the defaults above, which dendrix_parser_parse_buffer uses. */
void dendrix_parser_limits_init(dendrix_parser_limits_t* limits);

/* dendrix_parser_parse_buffer with those limits (null: the defaults). A document beyond one
 * of them is refused before it is parsed: null with error OSTRAK_ERROR_XML_LIMIT_EXCEEDED and
 * a message naming the limit. Text in UCS-4 is refused the same way. */
dendrix_node_t* dendrix_parser_parse_buffer_with_limits(const ostrak_env_t* env,
                                                        const char* buffer, size_t length,
                                                        const dendrix_parser_limits_t* limits);

OSTRAK_EXTERN_C_END

#endif
