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

OSTRAK_EXTERN_C_END

#endif
