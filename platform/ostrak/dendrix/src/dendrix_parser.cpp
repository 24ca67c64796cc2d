// Reading XML text into a dendrix tree without network, external loading or entities.
#include <dendrix/dendrix_parser.h>

#include "dendrix_libxml.h"
#include "dendrix_tree.h"
#include "ostrak_record.h"

#include <libxml/parser.h>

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

// Safe reading: no network, no DTD loading, no entity substitution (the defaults), no
// dictionary (so nodes can leave the document), no messages on standard error.
constexpr int parseOptions = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOCDATA |
                             XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

} // namespace

extern "C" {

dendrix_node_t* dendrix_parser_parse_buffer(const ostrak_env_t* env, const char* buffer,
                                            size_t length) {
    if (buffer == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_INVALID_NULL_PARAM,
                                                "XML buffer is null");
    }
    // libxml2 takes the length as an int, so a larger one would be changed by the cast below.
    if (length > INT_MAX) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_XML_PARSE,
                                                "XML text is too large");
    }
    dendrix::ensureLibxml();
    std::unique_ptr<xmlParserCtxt, ParserDeleter> parser(xmlNewParserCtxt());
    if (parser == nullptr || parser->sax == nullptr) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_NO_MEMORY);
    }
    ParseState state;
    parser->_private = &state;
    // Each parser context has its own handler table, so this replaces the callback for this parse
    // alone.
    parser->sax->internalSubset = refuseDoctype;
    std::unique_ptr<xmlDoc, DocumentDeleter> doc(xmlCtxtReadMemory(
        parser.get(), buffer, static_cast<int>(length), nullptr, nullptr, parseOptions));
    // Tested before the general check: a stopped parse also yields no usable document and would
    // otherwise be reported as malformed XML.
    if (state.sawDoctype) {
        return ostrak::failWith<dendrix_node_t>(env, OSTRAK_ERROR_XML_DTD_NOT_ALLOWED);
    }
    // Namespace errors are recorded apart from syntax errors: an unbound prefix, as in a lone
    // <p:a/>, clears nsWellFormed but leaves wellFormed set, so both are needed.
    if (doc == nullptr || !parser->wellFormed || !parser->nsWellFormed ||
        xmlDocGetRootElement(doc.get()) == nullptr) {
        const xmlError* error = xmlCtxtGetLastError(parser.get());
        if (error != nullptr && error->message != nullptr) {
            std::string message = error->message;
            // libxml2 ends its messages with a line break, which would split the text before the
            // line number added below.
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
    // The adopting function frees the document whether it succeeds or not, so ownership is
    // released here; otherwise the document would be freed twice.
    return dendrix_libxml_adopt_document(env, doc.release());
}

} // extern "C"
