/* An XML writer that collects serialised nodes in memory. */
#ifndef DENDRIX_XML_WRITER_H
#define DENDRIX_XML_WRITER_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* Writer kinds; the memory writer is the one there is. */
#define DENDRIX_XML_WRITER_TYPE_BUFFER 1

/* Creates a memory writer.
 * encoding: null or "UTF-8" (others fail with OSTRAK_ERROR_XML_UNSUPPORTED_ENCODING);
 * write_declaration: nonzero puts the XML declaration before the first node written;
 * compression: must be 0 (the writer does not compress);
 * type: DENDRIX_XML_WRITER_TYPE_BUFFER.
 * Null on failure. The caller frees it with dendrix_xml_writer_free, or gives it to an
 * output (dendrix_output_create), which then frees it. */
dendrix_xml_writer_t* dendrix_xml_writer_create_for_memory(const ostrak_env_t* env,
                                                           const char* encoding,
                                                           int write_declaration, int compression,
                                                           int type);

void dendrix_xml_writer_free(const ostrak_env_t* env, dendrix_xml_writer_t* writer);

/* Everything written so far, as a new string the caller frees with OSTRAK_FREE. */
char* dendrix_xml_writer_get_xml(const ostrak_env_t* env, const dendrix_xml_writer_t* writer);

/* The number of bytes written so far. */
size_t dendrix_xml_writer_get_xml_length(const ostrak_env_t* env,
                                         const dendrix_xml_writer_t* writer);

OSTRAK_EXTERN_C_END

#endif
