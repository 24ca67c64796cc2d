// Safe libxml2 parsing and small helpers over libxml2 trees.
#include "commonj/sdo/xml/LibXml.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sstream>

namespace commonj {
namespace sdo {
namespace xml {

namespace {

// Parses XML text into owned libxml2 trees, writes trees back out as text, and offers small
// helpers for files, attributes and white space. parseXml and serialise both run
// ensureLibXmlInitialised first and hold their libxml2 context in a unique_ptr, so each early
// return releases it. During a parse, keepFirstError stores the first error in a string reached
// through the context's _private field, and parseXml returns that text with a null doc. During a
// save, appendToString receives the output in chunks and adds them to the caller's string.
struct ParserContextDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// Network off, no DTD loading, no entity substitution, no DTD attribute defaults; errors are
// collected from the context instead of being printed. CDATA sections become plain text.
constexpr int kSafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                  XML_PARSE_NOCDATA | XML_PARSE_COMPACT;

std::string describe(const xmlError* error) {
    if (!error || !error->message) {
        return "XML parser error";
    }
    std::ostringstream text;
    if (error->file) {
        text << error->file << ":";
    }
    if (error->line > 0) {
        text << error->line << ": ";
    }
    std::string message = error->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    text << message;
    return text.str();
}

// Keeps the first error of a parse (later ones are usually its consequences).
void keepFirstError(void* userData, xmlError* error) {
    auto* ctxt = static_cast<xmlParserCtxt*>(userData);
    auto* first = ctxt ? static_cast<std::string*>(ctxt->_private) : nullptr;
    // Warnings rank below XML_ERR_ERROR and are skipped. A non-empty string marks that an error
    // has already been kept.
    if (first && first->empty() && error && error->level >= XML_ERR_ERROR) {
        *first = describe(error);
    }
}

} // namespace

void ensureLibXmlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

namespace {

// Without entity substitution libxml2 keeps an ampersand of a namespace declaration as the
// character reference "&#38;" in the namespace's name; every other ampersand it decodes.
void decodeAmpersandsInNamespaceNames(xmlNode* root) {
    static const char kReference[] = "&#38;";
    for (xmlNode* node = root; node != nullptr;) {
        if (node->type == XML_ELEMENT_NODE) {
            for (xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next) {
                const char* href = reinterpret_cast<const char*>(ns->href);
                if (href == nullptr || std::strstr(href, kReference) == nullptr) {
                    continue;
                }
                std::string decoded;
                for (const char* at = href; *at != '\0';) {
                    if (std::strncmp(at, kReference, sizeof kReference - 1) == 0) {
                        decoded += '&';
                        at += sizeof kReference - 1;
                    } else {
                        decoded += *at++;
                    }
                }
                xmlFree(const_cast<xmlChar*>(ns->href));
                ns->href = xmlStrdup(reinterpret_cast<const xmlChar*>(decoded.c_str()));
            }
        }
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
            continue;
        }
        while (node != nullptr && node != root && node->next == nullptr) {
            node = node->parent;
        }
        node = (node == nullptr || node == root) ? nullptr : node->next;
    }
}

} // namespace

ParseResult parseXml(const char* text, size_t length, const std::string& baseUri) {
    ensureLibXmlInitialised();
    ParseResult result;
    if (length > static_cast<size_t>(INT_MAX)) {
        result.error = "Document too large";
        return result;
    }
    std::unique_ptr<xmlParserCtxt, ParserContextDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        result.error = "Out of memory creating the XML parser";
        return result;
    }
    std::string firstError;
    ctxt->_private = &firstError;
    ctxt->sax->serror = keepFirstError;
    xmlDoc* doc =
        xmlCtxtReadMemory(ctxt.get(), text, static_cast<int>(length),
                          baseUri.empty() ? nullptr : baseUri.c_str(), nullptr, kSafeParseOptions);
    result.doc.reset(doc);
    if (!doc || !ctxt->wellFormed || !xmlDocGetRootElement(doc)) {
        result.doc.reset();
        result.error = firstError.empty() ? describe(xmlCtxtGetLastError(ctxt.get())) : firstError;
    } else {
        decodeAmpersandsInNamespaceNames(xmlDocGetRootElement(doc));
    }
    return result;
}

namespace {

int appendToString(void* context, const char* buffer, int length) {
    static_cast<std::string*>(context)->append(buffer, static_cast<size_t>(length));
    // Returning the full length tells libxml2 that the whole chunk was taken.
    return length;
}

struct SaveContextDeleter {
    void operator()(xmlSaveCtxt* ctxt) const { xmlSaveClose(ctxt); }
};

} // namespace

bool serialise(xmlNode* element, const SerialiseOptions& options, std::string& out,
               std::string& error) {
    ensureLibXmlInitialised();
    if (options.xmlDeclaration) {
        out += "<?xml version=\"" + options.version + "\" encoding=\"" + options.encoding + "\"?>";
        if (options.indent >= 0) {
            out += "\n";
        }
    }
    // The declaration is written by hand above, so libxml2 must not add its own. An indent of 0
    // still asks for formatting, with an empty unit.
    int saveOptions = XML_SAVE_NO_DECL | (options.indent >= 0 ? XML_SAVE_FORMAT : 0);
    // The save context copies the indentation unit when it is created; the unit is a
    // per-thread setting of libxml2, restored at once.
    std::string unit(static_cast<size_t>(options.indent > 0 ? options.indent : 0), ' ');
    const char* previousUnit = xmlTreeIndentString;
    xmlTreeIndentString = unit.c_str();
    std::unique_ptr<xmlSaveCtxt, SaveContextDeleter> ctxt(
        xmlSaveToIO(appendToString, nullptr, &out, options.encoding.c_str(), saveOptions));
    xmlTreeIndentString = previousUnit;
    if (!ctxt) {
        error = "Unsupported encoding: " + options.encoding;
        return false;
    }
    if (xmlSaveTree(ctxt.get(), element) < 0) {
        error = "Unable to write the document";
        return false;
    }
    // Closing the context flushes what it still buffers into out, so this must come before the
    // final newline.
    ctxt.reset();
    if (options.indent >= 0) {
        out += "\n";
    }
    return true;
}

bool readFile(const std::string& path, std::string& content, size_t maxBytes,
              std::string& reason) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "Unable to open file: " + path;
        return false;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { close(fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A directory, a device (/dev/zero), a pipe: nothing a document is read from.
        reason = "Not a regular file: " + path;
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        reason = "File larger than " + std::to_string(maxBytes) + " bytes: " + path;
        return false;
    }
    content.clear();
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = "Unable to read file: " + path;
            return false;
        }
        if (n == 0) {
            return true;
        }
        if (content.size() + static_cast<size_t>(n) > maxBytes) {
            // The file grew while it was read.
            reason = "File larger than " + std::to_string(maxBytes) + " bytes: " + path;
            return false;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

std::string attributeValue(const xmlNode* element, const char* name, bool* found) {
    for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
        // An attribute with a namespace prefix does not match, even when its local name is the
        // same.
        if (attr->ns == nullptr && xmlStrEqual(attr->name, toXmlChar(name))) {
            if (found) {
                *found = true;
            }
            // The value is joined from the attribute's text children. An attribute that is present
            // but empty also returns "", so just found tells it from an absent one.
            std::string value;
            for (const xmlNode* child = attr->children; child; child = child->next) {
                if (child->type == XML_TEXT_NODE && child->content) {
                    value += reinterpret_cast<const char*>(child->content);
                }
            }
            return value;
        }
    }
    if (found) {
        *found = false;
    }
    return std::string();
}

bool isWhitespace(const char* text) {
    for (; text && *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') {
            return false;
        }
    }
    return true;
}

} // namespace xml
} // namespace sdo
} // namespace commonj
