// Loads XML documents into data objects and saves them, around the shared tree mapping.
#include "commonj/sdo/XMLHelper.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/XMLDocument.h"
#include "commonj/sdo/xml/LibXml.h"
#include "commonj/sdo/xml/XMLTreeMapping.h"

#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <strings.h>
#include <vector>

namespace commonj {
namespace sdo {

// Holds the factory and the error list behind XMLHelper, and does the work for its load and save
// methods. Loading parses text into a libxml2 tree, then XMLTreeMapping turns the root element
// into a data object; saving runs the mapping the other way, straight to text for UTF-8 or through
// a tree for other encodings. loadText and saveText clear the error list and refill it, so
// messages must be read before the next call. Bad input on load ends up in that list, while a save
// that cannot proceed throws.
struct XMLHelper::State {
    DataFactoryPtr factory;
    std::vector<std::string> errors;

    XMLDocumentPtr loadText(const char* text, size_t length, const std::string& location,
                            const std::string& targetNamespaceURI) {
        errors.clear();
        xml::ParseResult parsed = xml::parseXml(text, length, location);
        if (!parsed.doc) {
            // The caller still gets a document, never a null pointer; its null root data object
            // signals the failure and both root names are empty.
            errors.push_back(parsed.error);
            return XMLDocumentPtr(new XMLDocument(DataObjectPtr(), "", ""));
        }
        const xmlNode* root = xmlDocGetRootElement(parsed.doc.get());
        xml::XMLTreeMapping mapping(factory);
        DataObjectPtr object;
        // A mapping that throws leaves object null, so the exception becomes a recorded error and
        // load returns normally.
        try {
            object = mapping.toDataObject(root, targetNamespaceURI);
        } catch (const SDORuntimeException& e) {
            errors.push_back(e.getMessageText());
        }
        // Problems the mapping noted along the way follow the exception's message, so the reason
        // for a failed load comes first.
        errors.insert(errors.end(), mapping.errors().begin(), mapping.errors().end());
        // The root element's names are kept even when the mapping threw, so a null root data
        // object can come with a non-empty name. The names are copied into strings because the
        // tree is freed with parsed.
        return XMLDocumentPtr(
            new XMLDocument(object, xml::namespaceOf(root->ns), xml::toString(root->name)));
    }

    std::string saveText(DataObjectPtr object, const std::string& uri, const std::string& name,
                         const xml::SerialiseOptions& options) {
        errors.clear();
        if (!object) {
            throw SDONullPointerException("The referenced object is null");
        }
        xml::XMLTreeMapping mapping(factory);
        std::string out;
        if (isUtf8(options.encoding)) {
            // The common case needs no tree: the mapping writes the text itself.
            if (options.xmlDeclaration) {
                // With version 1.0, encoding UTF-8 and indent 0 this gives <?xml version="1.0"
                // encoding="UTF-8"?> and a line break; with indent -1 the root element follows on
                // the same line.
                out = "<?xml version=\"" + options.version + "\" encoding=\"" + options.encoding +
                      "\"?>" + (options.indent >= 0 ? "\n" : "");
            }
            mapping.toText(object, uri, name, options.indent, out);
            if (options.indent >= 0) {
                out += '\n';
            }
        } else {
            // The handle frees the tree on every way out, including when toElement or serialise
            // throws.
            xml::XmlDocHandle doc(xmlNewDoc(xml::toXmlChar("1.0")));
            doc->dict = xmlDictCreate(); // element and attribute names are stored once each
            xmlNode* root = mapping.toElement(object, uri, name, doc.get());
            // From here the document owns root, so root must not be freed separately.
            xmlDocSetRootElement(doc.get(), root);
            std::string error;
            if (!xml::serialise(root, options, out, error)) {
                throw SDOUnsupportedOperationException(error);
            }
        }
        // Reached only when nothing threw; after a throw the list stays empty as cleared above,
        // and the exception carries the reason.
        errors = mapping.errors();
        return out;
    }

    static bool isUtf8(const std::string& encoding) {
        // The comparison ignores case, so "utf-8" and "Utf8" also take the direct path; an empty
        // name does not match and goes through the tree.
        return strcasecmp(encoding.c_str(), "UTF-8") == 0 ||
               strcasecmp(encoding.c_str(), "UTF8") == 0;
    }

    // Carries the document's own declaration, encoding and version settings over to saveText. A
    // document made by a failed load has a null root data object, so saving it throws there.
    std::string saveDocument(const XMLDocumentPtr& doc, int indent) {
        if (!doc) {
            throw SDONullPointerException("The referenced object is null");
        }
        xml::SerialiseOptions options;
        options.xmlDeclaration = doc->getXMLDeclaration();
        options.encoding = doc->getEncoding();
        options.version = doc->getXMLVersion();
        options.indent = indent;
        return saveText(doc->getRootDataObject(), doc->getRootElementURI(),
                        doc->getRootElementName(), options);
    }
};

XMLHelper::XMLHelper(DataFactoryPtr factory) : state_(std::make_unique<State>()) {
    // state_->factory is set once here and used by each later load and save.
    state_->factory = factory ? factory : DataFactory::getDataFactory();
}

XMLHelper::~XMLHelper() = default;

XMLDocumentPtr XMLHelper::loadFile(const std::string& path, const std::string& targetNamespaceURI) {
    std::string content;
    std::string reason;
    if (!xml::readFile(path, content, xml::kMaxDocumentBytes, reason)) {
        state_->errors.assign(1, reason);
        return XMLDocumentPtr(new XMLDocument(DataObjectPtr(), "", ""));
    }
    return state_->loadText(content.data(), content.size(), path, targetNamespaceURI);
}

XMLDocumentPtr XMLHelper::load(const std::string& text, const std::string& targetNamespaceURI) {
    return state_->loadText(text.data(), text.size(), std::string(), targetNamespaceURI);
}

XMLDocumentPtr XMLHelper::load(std::istream& in, const std::string& targetNamespaceURI) {
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. The stream is read to its end, unformatted, so whitespace is kept.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return load(text, targetNamespaceURI);
}

std::string XMLHelper::save(XMLDocumentPtr doc, int indent) {
    return state_->saveDocument(doc, indent);
}

void XMLHelper::save(XMLDocumentPtr doc, std::ostream& out, int indent) {
    out << state_->saveDocument(doc, indent);
}

void XMLHelper::save(XMLDocumentPtr doc, const std::string& fileName, int indent) {
    // The text is complete before the file is opened, so a save that throws leaves an existing
    // file untouched.
    std::string text = state_->saveDocument(doc, indent);
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes buffered output first, so the one check below covers a failed open, write or
    // flush.
    out.close();
    if (!out) {
        throw SDOFileNotFoundException("Unable to write file: " + fileName);
    }
}

std::string XMLHelper::save(DataObjectPtr object, const std::string& rootElementURI,
                            const std::string& rootElementName, int indent) {
    // No document is involved here, so everything but the indent keeps the SerialiseOptions
    // defaults.
    xml::SerialiseOptions options;
    options.indent = indent;
    return state_->saveText(object, rootElementURI, rootElementName, options);
}

XMLDocumentPtr XMLHelper::createDocument(DataObjectPtr object, const std::string& rootElementURI,
                                         const std::string& rootElementName) {
    return XMLDocumentPtr(new XMLDocument(object, rootElementURI, rootElementName));
}

DataFactoryPtr XMLHelper::getDataFactory() const {
    return state_->factory;
}

unsigned int XMLHelper::getErrorCount() const {
    return static_cast<unsigned int>(state_->errors.size());
}

const char* XMLHelper::getErrorMessage(unsigned int index) const {
    // The pointer refers to the stored string and is valid only until the error list next changes.
    return index < state_->errors.size() ? state_->errors[index].c_str() : nullptr;
}

} // namespace sdo
} // namespace commonj
