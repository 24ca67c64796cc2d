// Reading XML text into a dendrix tree without network, external loading or entities.
#include <dendrix/dendrix_parser.h>

#include "dendrix_libxml.h"
#include "dendrix_limits.h"
#include "dendrix_tree.h"
#include "ostrak_guard.h"
#include "ostrak_record.h"

#include <libxml/parser.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Carries the callback's finding back to the parse function, which reaches it through the parser's
// _private field.
struct ParseState {
    bool sawDoctype = false;
};

// Called at "<!DOCTYPE", before any declaration in it is read: stop there.
void refuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    // libxml2 hands its SAX callbacks the parser context itself as user data unless told
    // otherwise, hence the cast.
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    static_cast<ParseState*>(parser->_private)->sawDoctype = true;
    xmlStopParser(parser);
}

// Together with the deleter below, this frees parser and document on every return, early ones
// included.
struct ParserDeleter {
    void operator()(xmlParserCtxtPtr parser) const { xmlFreeParserCtxt(parser); }
};

struct DocumentDeleter {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// Making a parser context costs about as much as reading a small message, so each thread
// keeps one. A context keeps every name it has read in its dictionary: one that has read more
// than this many different names is made afresh, so that what a thread holds between
// documents stays small whatever it was sent.
constexpr std::size_t kMaxKeptNames = 64;

xmlParserCtxtPtr threadParser() {
    thread_local std::unique_ptr<xmlParserCtxt, ParserDeleter> parser;
    if (parser != nullptr && parser->dict != nullptr &&
        static_cast<std::size_t>(xmlDictSize(parser->dict)) > kMaxKeptNames) {
        parser.reset();
    }
    if (parser == nullptr) {
        parser.reset(xmlNewParserCtxt());
    }
    return parser.get();
}

// Hands the thread's context back after a document: its input (a copy of the text) and its
// state go, its tables and dictionary stay for the next document.
struct ParserReset {
    void operator()(xmlParserCtxtPtr parser) const {
        parser->_private = nullptr;
        xmlCtxtReset(parser);
    }
};

// libxml2 gives a push parser an input buffer of twice its default buffer size (8 KiB), a
// block that malloc serves only after merging its small free blocks; sized to the document,
// a message takes a small block that comes straight from the thread's cache. The size is
// libxml2's per-thread setting, put back once the buffer is made.
class InputBufferSizedFor {
public:
    explicit InputBufferSizedFor(size_t length) : kept_(xmlDefaultBufferSize) {
        constexpr size_t kSmallest = 64; // a buffer of 128 bytes
        xmlDefaultBufferSize = static_cast<int>(
            std::min<size_t>(std::max(kSmallest, length / 2 + 1), static_cast<size_t>(kept_)));
    }
    ~InputBufferSizedFor() { xmlDefaultBufferSize = kept_; }
    InputBufferSizedFor(const InputBufferSizedFor&) = delete;
    InputBufferSizedFor& operator=(const InputBufferSizedFor&) = delete;

private:
    int kept_;
};

// libxml2 reports some failures (bytes that its converter cannot read in the document's
// encoding) to its generic error handler, which writes to standard error, besides or
// instead of the parser's own error record. While a document is read, this thread's handler
// drops them: what went wrong reaches the caller as the error of the call.
class QuietGenericErrors {
public:
    QuietGenericErrors() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, &ignore);
    }
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(context_, handler_); }
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

private:
    static void ignore(void*, const char*, ...) {}

    xmlGenericErrorFunc handler_;
    void* context_;
};

// Safe reading: no network, no DTD loading, no entity substitution (the defaults), no
// dictionary (so nodes can leave the document), no messages on standard error.
constexpr int parseOptions = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOCDATA |
                             XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Messages up to this size are read in one push, larger documents by the pull parser:
// libxml2 refuses a push that holds more than 10 MB unread ("Huge input lookup"), and on a
// large document the pull parser's requests for more input are few.
constexpr size_t kPushedWhole = 64 * 1024;

// The document libxml2 reads from text with the context (null when it is not well-formed).
// A small text goes in as one final chunk of a push parse: the pull parser, reading from
// memory, asks for more input at every token of the last few hundred bytes, which for a
// small message is all of it. The first bytes go alone so that the encoding is detected from
// them (a byte order mark, UTF-16 without one).
xmlDocPtr readDocument(xmlParserCtxtPtr parser, const char* text, int length) {
    if (static_cast<size_t>(length) > kPushedWhole) {
        return xmlCtxtReadMemory(parser, text, length, nullptr, nullptr, parseOptions);
    }
    const int first = std::min(length, 4);
    {
        InputBufferSizedFor sized(static_cast<size_t>(length));
        xmlCtxtResetPush(parser, text, first, nullptr, nullptr);
    }
    xmlCtxtUseOptions(parser, parseOptions);
    xmlParseChunk(parser, text + first, length - first, 1);
    xmlDocPtr doc = parser->myDoc;
    parser->myDoc = nullptr;
    return doc;
}

// The parse itself; its strings (the structure check's and the parser's messages) may
// throw std::bad_alloc, which the exported function turns into an error.
dendrix_node_t* parseBuffer(const ostrak_env_t* env, const char* buffer, size_t length,
                            const dendrix_parser_limits_t* limits) {
    if (buffer == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                                "XML buffer is null");
    }
    if (length > INT_MAX) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_XML_PARSE,
                                                "XML text is too large");
    }
    dendrix_parser_limits_t defaults;
    if (limits == nullptr) {
        dendrix_parser_limits_init(&defaults);
        limits = &defaults;
    }
    const dendrix::StructureResult structure = dendrix::checkStructure(buffer, length, *limits);
    if (structure.check == dendrix::StructureCheck::Exceeded) {
        ostrak_env_set_error(env, OSTRAK_ERROR_XML_LIMIT_EXCEEDED, "%s",
                             structure.message.c_str());
        return nullptr;
    }
    // Text that is not well-formed is read only up to its first fault, so the parser, which
    // reads on past some faults, never reaches what the check has not seen; the parser's
    // message then says what is wrong.
    bool malformed = structure.check == dendrix::StructureCheck::Malformed;
    if (malformed) {
        length = std::min(length, structure.stop + 2);
    }
    dendrix::ensureLibxml();
    xmlParserCtxtPtr context = threadParser();
    if (context == nullptr || context->sax == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    std::unique_ptr<xmlParserCtxt, ParserReset> parser(context);
    ParseState state;
    parser->_private = &state;
    parser->sax->internalSubset = refuseDoctype;
    std::unique_ptr<xmlDoc, DocumentDeleter> doc;
    {
        QuietGenericErrors quiet;
        doc.reset(readDocument(parser.get(), buffer, static_cast<int>(length)));
    }
    if (state.sawDoctype) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_XML_DTD_NOT_ALLOWED);
    }
    // A conversion that failed ends the input where it failed, and what came before may
    // even be a complete document: the text is refused whatever the parser made of it.
    if (parser->input != nullptr && parser->input->buf != nullptr &&
        parser->input->buf->error != 0) {
        ostrak_env_set_error(env, OSTRAK_ERROR_XML_PARSE,
                             "XML is not well-formed: bytes that are not valid in the document's "
                             "encoding (line %d)",
                             parser->input->line);
        return nullptr;
    }
    if (doc == nullptr || !parser->wellFormed || !parser->nsWellFormed ||
        xmlDocGetRootElement(doc.get()) == nullptr || malformed) {
        const xmlError* error = xmlCtxtGetLastError(parser.get());
        if (error != nullptr && error->message != nullptr) {
            std::string message = error->message;
            while (!message.empty() && message.back() == '\n') {
                message.pop_back();
            }
            ostrak_env_set_error(env, OSTRAK_ERROR_XML_PARSE,
                                 "XML is not well-formed: %s (line %d)", message.c_str(),
                                 error->line);
        } else {
            ostrak_env_set_error(env, OSTRAK_ERROR_XML_PARSE, "XML is not well-formed");
        }
        return nullptr;
    }
    return dendrix_libxml_adopt_document(env, doc.release());
}

} // namespace

extern "C" {

void dendrix_parser_limits_init(dendrix_parser_limits_t* limits) {
    if (limits == nullptr) {
        return;
    }
    limits->max_attributes = 256;
    limits->max_namespace_declarations = 64;
    limits->max_namespaces_in_scope = 256;
    limits->max_name_bytes = 1024;
    limits->max_text_bytes = 8u * 1024 * 1024;
}

dendrix_node_t* dendrix_parser_parse_buffer(const ostrak_env_t* env, const char* buffer,
                                            size_t length) {
    return dendrix_parser_parse_buffer_with_limits(env, buffer, length, nullptr);
}

dendrix_node_t* dendrix_parser_parse_buffer_with_limits(const ostrak_env_t* env,
                                                        const char* buffer, size_t length,
                                                        const dendrix_parser_limits_t* limits) {
    return ostrak::guarded<dendrix_node_t*>(
        env, nullptr, [&] { return parseBuffer(env, buffer, length, limits); });
}

} // extern "C"
