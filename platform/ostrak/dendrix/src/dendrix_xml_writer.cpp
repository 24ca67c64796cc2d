// An XML writer that collects serialised nodes in memory.
#include <dendrix/dendrix_xml_writer.h>

#include "dendrix_tree.h"
#include "ostrak_record.h"

#include <strings.h>

extern "C" {

// Creates, reads and frees the writer record that gathers XML text in memory. Creation checks its
// parameters before allocating, so a refused call leaves nothing to free. The record remembers the
// allocator it was made with, and freeing relies on that one.
dendrix_xml_writer_t* dendrix_xml_writer_create_for_memory(const ostrak_env_t* env,
                                                           const char* encoding,
                                                           int write_declaration, int compression,
                                                           int type) {
    // A null encoding counts as UTF-8, and case does not matter, so "utf-8" passes too.
    if (encoding != nullptr && strcasecmp(encoding, "UTF-8") != 0) {
        return ostrak::failWith<dendrix_xml_writer_t>(env, OSTRAK_ERROR_XML_UNSUPPORTED_ENCODING,
                                                      "the memory writer writes UTF-8 only");
    }
    if (compression != 0 || type != DENDRIX_XML_WRITER_TYPE_BUFFER) {
        return ostrak::failWith<dendrix_xml_writer_t>(
            env, OSTRAK_ERROR_INVALID_PARAM, "the memory writer needs compression 0 and type 1");
    }
    // The first allocator makes the record; the second is the constructor argument kept for the
    // later free.
    auto* writer = ostrak::newRecord<dendrix_xml_writer_t>(
        ostrak_env_get_allocator(env), ostrak_env_get_allocator(env), write_declaration != 0);
    if (writer == nullptr) {
        return ostrak::failWith<dendrix_xml_writer_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    return writer;
}

void dendrix_xml_writer_free(const ostrak_env_t*, dendrix_xml_writer_t* writer) {
    if (writer != nullptr) {
        ostrak::deleteRecord(writer->allocator, writer);
    }
}

char* dendrix_xml_writer_get_xml(const ostrak_env_t* env, const dendrix_xml_writer_t* writer) {
    if (writer == nullptr) {
        return ostrak::failWith<char>(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "writer is null");
    }
    // The caller gets a copy of its own to free, and the writer keeps its text.
    return ostrak::copyString(env, writer->text.data(), writer->text.size());
}

size_t dendrix_xml_writer_get_xml_length(const ostrak_env_t*, const dendrix_xml_writer_t* writer) {
    // A null writer simply has length 0 here, while dendrix_xml_writer_get_xml reports an error
    // for it.
    return writer != nullptr ? writer->text.size() : 0;
}

} // extern "C"
