// The output through which nodes are serialised into an XML writer.
#include <dendrix/dendrix_output.h>

#include "dendrix_tree.h"
#include "ostrak_guard.h"
#include "ostrak_record.h"

#include <dendrix/dendrix_node.h>
#include <dendrix/dendrix_xml_writer.h>

extern "C" {

// On success the output owns the writer and frees it in dendrix_output_free. On failure the writer
// is untouched and still the caller's.
dendrix_output_t* dendrix_output_create(const ostrak_env_t* env, dendrix_xml_writer_t* writer) {
    if (writer == nullptr) {
        return ostrak::failWith<dendrix_output_t>(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                                  "writer is null");
    }
    auto* output = ostrak::newRecord<dendrix_output_t>(ostrak_env_get_allocator(env),
                                                       ostrak_env_get_allocator(env), writer);
    if (output == nullptr) {
        return ostrak::failWith<dendrix_output_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    return output;
}

void dendrix_output_free(const ostrak_env_t* env, dendrix_output_t* output) {
    if (output != nullptr) {
        // The writer goes first because it is reached through the record, which is gone after the
        // next line.
        dendrix_xml_writer_free(env, output->writer);
        ostrak::deleteRecord(output->allocator, output);
    }
}

dendrix_xml_writer_t* dendrix_output_get_xml_writer(const ostrak_env_t*, dendrix_output_t* output) {
    return output != nullptr ? output->writer : nullptr;
}

ostrak_status_t dendrix_node_serialize(const ostrak_env_t* env, const dendrix_node_t* node,
                                       dendrix_output_t* output) {
    if (node == nullptr || output == nullptr) {
        return ostrak_env_set_error(env, OSTRAK_ERROR_INVALID_NULL_PARAM, "node or output is null");
    }
    std::string& text = output->writer->text;
    const size_t before = text.size();
    const ostrak_status_t status = ostrak::guarded<ostrak_status_t>(env, OSTRAK_FAILURE, [&] {
        if (output->writer->writeDeclaration && text.empty()) {
            text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        }
        return dendrix::appendXml(env, node->xml, text) ? OSTRAK_SUCCESS : OSTRAK_FAILURE;
    });
    if (status != OSTRAK_SUCCESS) {
        text.resize(before); // shrinking does not allocate
    }
    return status;
}

} // extern "C"
