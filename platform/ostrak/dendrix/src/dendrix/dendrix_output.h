/* The output through which nodes are serialised into an XML writer. */
#ifndef DENDRIX_OUTPUT_H
#define DENDRIX_OUTPUT_H

#include <dendrix/dendrix_types.h>
#include <ostrak/ostrak_env.h>

OSTRAK_EXTERN_C_BEGIN

/* Creates an output writing to writer, which it takes over. Null on failure (the writer then
 * stays the caller's). Free with dendrix_output_free, which frees the writer too. Nodes are
 * written with dendrix_node_serialize. */
dendrix_output_t* dendrix_output_create(const ostrak_env_t* env, dendrix_xml_writer_t* writer);

void dendrix_output_free(const ostrak_env_t* env, dendrix_output_t* output);

/* The output's writer (borrowed). */
dendrix_xml_writer_t* dendrix_output_get_xml_writer(const ostrak_env_t* env,
                                                    dendrix_output_t* output);

OSTRAK_EXTERN_C_END

#endif
