// Element trees to data objects and back: the one XML mapping of the library.
#include "commonj/sdo/xml/XMLTreeMapping.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Sequence.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/Value.h"
#include "commonj/sdo/xml/LibXml.h"
#include "commonj/sdo/xml/SchemaTypeBuilder.h"
#include "commonj/sdo/xml/XsdBuiltinTypes.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

namespace commonj {
namespace sdo {
namespace xml {

namespace {

// The name of the per-namespace type whose properties stand for the global elements and
// attributes. globalProperty and buildMembers find global declarations through it, so it must
// match the name under which the factory holds those types.
const char* const kRootType = "RootType";
const char* const kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
// Bounds the walk up a chain of substitution-group heads.
constexpr int kMaxSubstitutionDepth = 32;
// Bounds the nesting of elements, which loading and saving walk recursively: a tree handed in
// by another parser, or objects built by a program, must not exhaust the stack.
constexpr int kMaxNestingDepth = 1000;

const char* nameOf(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// An attribute without a prefix has a null ns, so that test must come before the href is read. The
// comparison is by namespace URI, so a document may bind another prefix than "xsi".
bool isXsi(const xmlAttr* attr) {
    return attr->ns && attr->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(attr->ns->href), kXsiNamespace) == 0;
}

const xmlAttr* xsiAttribute(const xmlNode* element, const char* name) {
    for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
        if (isXsi(attr) && std::strcmp(reinterpret_cast<const char*>(attr->name), name) == 0) {
            return attr;
        }
    }
    return nullptr;
}

// The attribute's text; an entity reference in it stays unexpanded (unexpanded is set).
std::string attributeText(const xmlAttr* attr, bool* unexpanded = nullptr) {
    std::string value;
    // libxml2 keeps an attribute's value as a list of child nodes, and an entity reference splits
    // the text into several of them. The text pieces are joined and the reference itself adds
    // nothing.
    for (const xmlNode* child = attr->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE && child->content) {
            value += reinterpret_cast<const char*>(child->content);
        } else if (child->type == XML_ENTITY_REF_NODE && unexpanded) {
            *unexpanded = true;
        }
    }
    return value;
}

// "uri#local" split at the last "#"; a text without "#" is a local name alone.
void splitQName(const std::string& value, std::string& uri, std::string& local) {
    // Searching from the end lets the URI itself contain "#": "urn:a#b#c" gives the URI "urn:a#b"
    // and the local name "c". "#c" gives an empty URI, the same result as plain "c".
    std::string::size_type hash = value.rfind('#');
    if (hash == std::string::npos) {
        uri.clear();
        local = value;
    } else {
        uri = value.substr(0, hash);
        local = value.substr(hash + 1);
    }
}

std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    // For two blanks, "a b" and one blank, first is 2 and the last non-blank is 4, so 4 - 2 + 1 =
    // 3 characters are kept. Text of blanks alone must return early, because npos is no valid
    // start for substr.
    std::string::size_type first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The XML text form of a property's values where it differs from its data kind's.
enum class TextForm { Kind, Base64, DateOnly };

TextForm textForm(const Property& property) {
    // The first annotation with this name decides. Another value than the two forms handled here
    // counts as Kind, so such values are converted by the data kind alone.
    for (const auto& annotation : property.getXMLInfo().annotations) {
        if (annotation.first == kXsdTypeAnnotation) {
            return annotation.second == "base64Binary" ? TextForm::Base64
                   : annotation.second == "date"       ? TextForm::DateOnly
                                                       : TextForm::Kind;
        }
    }
    return TextForm::Kind;
}

// True when the name can be written as an element or attribute name (an NCName). Names from
// schemas always can; a program may give a property any name.
bool isXmlName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The first byte outside ASCII hands the whole name to libxml2, which knows the Unicode
        // name tables; the 0 forbids surrounding blanks. Pure ASCII names are decided by the loop
        // itself.
        if (c >= 0x80) {
            return xmlValidateNCName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) == 0;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        // Digits, "-" and "." are allowed after the first position: "a1" passes and "1a" fails. A
        // colon is refused anywhere, since prefixes are passed to the sinks separately.
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '-' || c == '.'))) {
            return false;
        }
    }
    return true;
}

// The length in bytes of the character of text at i (1 for a byte that is not UTF-8), and
// whether an XML 1.0 document can carry it: most control characters, bytes that are not
// UTF-8, surrogates and U+FFFE/U+FFFF cannot be carried.
size_t characterAt(const std::string& text, size_t i, bool& writable) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        writable = c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
        return 1;
    }
    // xmlGetUTF8Char reads this as the number of bytes available and replaces it with the number
    // used. Limiting it to the rest of the text keeps a sequence cut off at the end from being
    // read past.
    int length = static_cast<int>(std::min<size_t>(text.size() - i, 4));
    const int code =
        xmlGetUTF8Char(reinterpret_cast<const unsigned char*>(text.data() + i), &length);
    // libxml2 reports a malformed sequence with a negative code. Returning a length of 1 makes the
    // caller step over one byte and try again at the next, so the scan always advances. For the
    // bytes C3 A9 the code is E9 and the length 2.
    if (code < 0x80 || length <= 0) {
        writable = false;
        return 1;
    }
    writable = !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
    return static_cast<size_t>(length);
}

// A Date's dateTime text in the xs:date form; any other text unchanged.
std::string dateOnlyText(const std::string& dateTime) {
    int64_t seconds = 0;
    // Text that parseDate does not accept is passed through, so an unusual value still reaches the
    // output instead of being lost.
    return parseDate(dateTime, seconds) ? formatDateOnly(seconds) : dateTime;
}

const char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The hexadecimal text form of Bytes values as base64 text.
std::string hexToBase64(const std::string& hex) {
    // Setting bit 0x20 folds "A" to "a", so both letter cases work: "D" gives 100 - 97 + 10 = 13.
    // The input must consist of hexadecimal digits, since other characters are not detected.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
    }
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form one 24-bit chunk, cut into four digits of 6 bits. "4D61" gives the two
        // bytes 4D 61, the chunk 4D6100 and the digits 19, 22 and 4, written "TWE"; the missing
        // third byte becomes "=". The casts to unsigned char prevent sign extension of bytes from
        // 80 up.
        unsigned int chunk = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            chunk |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            chunk |= static_cast<unsigned char>(bytes[i + 2]);
        }
        out += kBase64Digits[(chunk >> 18) & 63];
        out += kBase64Digits[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64Digits[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64Digits[chunk & 63] : '=';
    }
    return out;
}

// Decodes base64 text (white space allowed); false for anything else.
bool decodeBase64(const std::string& text, std::string& bytes) {
    unsigned int chunk = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == '=') {
            // After the first "=" another digit is an error, while further "=" signs and white
            // space may still follow.
            padding = true;
            continue;
        }
        // strchr also finds the terminating zero of the digit table, so a zero byte in the text
        // needs its own test below; without it, it would decode as digit 64.
        const char* digit = std::strchr(kBase64Digits, c);
        if (padding || !digit || c == '\0') {
            return false;
        }
        // Bits move in from the right, and a byte is taken off as soon as 8 are waiting. For
        // "TWE=" the counter runs 6, 12 to 4, then 10 to 2, giving the bytes 4D and 61; the last 2
        // bits are dropped. Old bits shifted out of the unsigned chunk do no harm.
        chunk = (chunk << 6) | static_cast<unsigned int>(digit - kBase64Digits);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((chunk >> bits) & 0xFF);
        }
    }
    return true;
}

// Properties of a type by XML local name, and the one that holds its text.
struct TypeIndex {
    // Holds the properties that elements and attributes are matched against. A property of kind
    // Text is left out, as it has no name of its own in the XML.
    std::unordered_map<std::string, const Property*> byLocalName;
    // Null when the type has no text property; loose text then goes to the sequence or is
    // reported. A "value" property that serves as the text is also found in byLocalName.
    const Property* text = nullptr;
};

// A value on its way to XML: text or a data object.
struct SavedValue {
    // Selects which of the two members below counts. False together with a null object means a
    // null value, which writeElement writes as an xsi:nil element.
    bool isText = false;
    std::string text;
    DataObjectPtr object;
};

// Receives the elements that saving produces, in document order.
class ElementSink {
public:
    // The calls must nest: startElement, then the attributes, then text and child elements, then
    // endElement. State calls declare from prefixFor, before the prefix is first used, which may
    // be before the first element or deep inside the tree.
    virtual ~ElementSink() = default;
    /// A namespace to declare on the first element (declarations may precede it).
    virtual void declare(const std::string& prefix, const std::string& uri) = 0;
    /// textual: the element's content includes text, so it is written without indentation.
    virtual void startElement(const std::string& prefix, const std::string& local,
                              bool textual) = 0;
    // Valid only between startElement and the first text or child of that element, because
    // TextSink appends straight to the start tag that is still open.
    virtual void attribute(const std::string& prefix, const std::string& local,
                           const std::string& value) = 0;
    virtual void text(const std::string& text) = 0;
    virtual void endElement() = 0;
};

// Builds libxml2 nodes under a document; the first element holds the declarations.
class TreeSink : public ElementSink {
public:
    explicit TreeSink(xmlDoc* doc) : doc_(doc) {}

    // Null until the first startElement. The tree is not linked into the document, so whoever
    // takes the root must insert it somewhere or free it.
    xmlNode* root() const { return root_; }

    void declare(const std::string& prefix, const std::string& uri) override {
        // A libxml2 namespace needs an element to sit on, so declarations made before the first
        // element wait in pending_. Later ones go to the root as well, wherever the writing has
        // got to.
        if (!root_) {
            pending_.emplace_back(prefix, uri);
            return;
        }
        namespaces_[prefix] = xmlNewNs(root_, toXmlChar(uri.c_str()), toXmlChar(prefix.c_str()));
    }
    void startElement(const std::string& prefix, const std::string& local, bool) override {
        // The namespace is left null here and set below, because it is looked up among
        // declarations that may not exist until the root does.
        xmlNode* element = xmlNewDocNode(doc_, nullptr, toXmlChar(local.c_str()), nullptr);
        if (!root_) {
            // root_ must be set before the loop: declare then creates the namespaces at once,
            // where otherwise it would append to pending_ while that is being iterated.
            root_ = element;
            for (const auto& declaration : pending_) {
                declare(declaration.first, declaration.second);
            }
            pending_.clear();
        } else {
            xmlAddChild(current_, element);
        }
        current_ = element;
        if (!prefix.empty()) {
            xmlSetNs(element, ns(prefix));
        }
    }
    void attribute(const std::string& prefix, const std::string& local,
                   const std::string& value) override {
        xmlNewNsProp(current_, prefix.empty() ? nullptr : ns(prefix), toXmlChar(local.c_str()),
                     toXmlChar(value.c_str()));
    }
    void text(const std::string& text) override {
        if (!text.empty()) {
            // The text goes in as a text node, so "&" and "<" stay plain characters here and are
            // escaped when the tree is serialised. xmlAddChild may merge it into a preceding text
            // node and free the new one, so the new node must not be used afterwards.
            xmlAddChild(current_, xmlNewDocTextLen(doc_, toXmlChar(text.c_str()),
                                                   static_cast<int>(text.size())));
        }
    }
    // The root has no parent, so current_ is null again once the outermost element has ended.
    void endElement() override { current_ = current_->parent; }

private:
    xmlNs* ns(const std::string& prefix) {
        auto found = namespaces_.find(prefix);
        if (found != namespaces_.end()) {
            return found->second;
        }
        // "xml" is never declared; libxml2 knows it.
        return xmlSearchNs(doc_, current_, toXmlChar(prefix.c_str()));
    }

    xmlDoc* doc_;
    xmlNode* root_ = nullptr;
    xmlNode* current_ = nullptr;
    std::vector<std::pair<std::string, std::string>> pending_;
    std::unordered_map<std::string, xmlNs*> namespaces_;
};

// Writes UTF-8 text directly, escaping as libxml2 does and indenting as its formatter does.
class TextSink : public ElementSink {
public:
    // Output is appended to out, which must outlive the sink. A negative indent writes no line
    // breaks, 0 writes line breaks without leading blanks, and a positive value is the number of
    // blanks per level.
    TextSink(std::string& out, int indent) : out_(out), indent_(indent) {}

    void declare(const std::string& prefix, const std::string& uri) override {
        // Declarations are collected apart from the output, since a new namespace may turn up long
        // after the root's start tag has been written. finish puts them in place.
        declarations_ += " xmlns:" + prefix + "=\"";
        escape(declarations_, uri, true);
        declarations_ += '"';
    }
    void startElement(const std::string& prefix, const std::string& local, bool textual) override {
        if (!stack_.empty()) {
            // The parent's start tag stays open until it is known to have content; the first child
            // closes it. The reference must not be used after the push_back below, which may move
            // the frames.
            Frame& parent = stack_.back();
            closeStartTag(parent);
            parent.hasChildren = true;
            // The stack does not hold the new element yet, so its size is the new element's level:
            // 1 for a child of the root, indented by one step.
            newLine(parent, stack_.size());
        }
        stack_.push_back(Frame{prefix.empty() ? local : prefix + ":" + local, textual});
        out_ += '<';
        out_ += stack_.back().name;
        if (stack_.size() == 1) {
            // The offset just behind the root's name, counted from the start of out with whatever
            // it held before. With an empty out and a root named "ns1:a" it is 6, so declarations
            // land between the name and the attributes.
            declarationsAt_ = out_.size();
        }
    }
    void attribute(const std::string& prefix, const std::string& local,
                   const std::string& value) override {
        out_ += ' ';
        if (!prefix.empty()) {
            out_ += prefix;
            out_ += ':';
        }
        out_ += local;
        out_ += "=\"";
        escape(out_, value, true);
        out_ += '"';
    }
    void text(const std::string& text) override {
        // Returning before the start tag is closed lets an element whose text is empty end in the
        // short "/>" form.
        if (text.empty()) {
            return;
        }
        closeStartTag(stack_.back());
        escape(out_, text, false);
    }
    void endElement() override {
        Frame& frame = stack_.back();
        if (frame.startTagOpen) {
            out_ += "/>";
        } else {
            // The end tag gets its own line only after child elements. The frame is still on the
            // stack, so one is subtracted from the size to line the tag up with its start tag.
            if (frame.hasChildren) {
                newLine(frame, stack_.size() - 1);
            }
            out_ += "</";
            out_ += frame.name;
            out_ += '>';
        }
        stack_.pop_back();
    }
    /// Puts the namespace declarations into the first element's start tag.
    void finish() {
        // The position is npos when no element was started. Call this once, after the last
        // element: a second call would insert the same declarations again.
        if (declarationsAt_ != std::string::npos) {
            out_.insert(declarationsAt_, declarations_);
        }
    }

private:
    struct Frame {
        std::string name;
        bool textual;
        bool startTagOpen = true;
        bool hasChildren = false;
    };

    void closeStartTag(Frame& frame) {
        if (frame.startTagOpen) {
            out_ += '>';
            frame.startTagOpen = false;
        }
    }
    void newLine(const Frame& enclosing, size_t level) {
        // Inside an element that contains text, added blanks would become part of its content when
        // the output is read back, so nothing is inserted there.
        if (indent_ >= 0 && !enclosing.textual) {
            out_ += '\n';
            out_.append(level * static_cast<size_t>(indent_), ' ');
        }
    }
    static void escape(std::string& out, const std::string& text, bool attribute) {
        for (char c : text) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            // A parser turns a raw carriage return into a line feed, and raw line feeds and tabs
            // in attribute values into blanks. Writing them as character references keeps them
            // through a round trip; in element text, line feeds and tabs survive as they are.
            case '\r':
                out += "&#13;";
                break;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                break;
            case '\t':
                out += attribute ? "&#9;" : "\t";
                break;
            default:
                out += c;
            }
        }
    }

    std::string& out_;
    int indent_;
    std::vector<Frame> stack_;
    std::string declarations_;
    size_t declarationsAt_ = std::string::npos;
};

} // namespace

struct XMLTreeMapping::State {
    // Keeps the factory alive for as long as the caches below point at its types and properties.
    DataFactoryPtr factory;
    // Problems that do not stop the work are collected here across calls until clearErrors.
    // Loading goes on with the next item after recording one.
    std::vector<std::string> errors;
    std::unordered_map<const Type*, TypeIndex> indexes;
    std::unordered_map<std::string, const Type*> rootTypes;
    // Substitution-group head "uri#name" -> its members' RootType properties (built on demand).
    bool membersBuilt = false;
    // The pair holds the member's namespace URI, taken from its RootType, and its property. One
    // head can have several members, hence the multimap.
    std::multimap<std::string, std::pair<std::string, const Property*>> members;
    const Type* openType = nullptr;
    const Type* stringType = nullptr;

    // Saving: where the elements go and the prefixes declared so far.
    ElementSink* sink = nullptr;
    // Maps a namespace URI to its prefix for the current save; save clears it, since each output
    // needs its own declarations.
    std::unordered_map<std::string, std::string> prefixes;
    int prefixCounter = 0;

    // Text and attribute values as written: the value itself, or, when it holds characters
    // that XML cannot carry, a copy without them (recorded as an error) so the output stays
    // well-formed.
    std::string cleaned;
    // The result refers either to the argument or to cleaned, which the next call may overwrite,
    // so it must be used at once. Callers pass a temporary and hand the result to the sink in the
    // same expression, which keeps the temporary alive long enough.
    const std::string& writable(const std::string& text, const char* where, const char* name) {
        size_t i = 0;
        bool ok = true;
        while (i < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c < 0x80) {
                ++i; // the common case, decided here
                continue;
            }
            const size_t length = characterAt(text, i, ok);
            if (!ok) {
                break;
            }
            i += length;
        }
        if (ok) {
            return text;
        }
        // i stands at the first character that cannot be written, so the text before it is copied
        // in one go and the rest is checked one character at a time. An "a", the control character
        // 1 and a "b" come out as "ab".
        cleaned.assign(text, 0, i);
        while (i < text.size()) {
            const size_t length = characterAt(text, i, ok);
            if (ok) {
                cleaned.append(text, i, length);
            }
            i += length;
        }
        error(std::string("Characters that XML cannot carry were left out of ") + where + name);
        return cleaned;
    }

    // Elements entered so far on the way down, while loading or saving.
    int depth = 0;
    struct NestingLevel {
        // The constructor raises the shared counter and keeps a reference to it; the destructor
        // lowers it again on return and on exceptions alike.
        explicit NestingLevel(int& d) : depth(++d) {}
        ~NestingLevel() { --depth; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;
        int& depth;
    };

    explicit State(DataFactoryPtr f) : factory(std::move(f)) {
        openType = &factory->getType(Type::SDOTypeNamespaceURI, "OpenDataObject");
        stringType = &factory->getType(Type::SDOTypeNamespaceURI, "String");
    }

    void error(std::string message) { errors.push_back(std::move(message)); }

    static std::string typeText(const Type& type) {
        return std::string(type.getURI()) + "#" + type.getName();
    }

    const TypeIndex& index(const Type& type) {
        auto found = indexes.find(&type);
        if (found != indexes.end()) {
            return found->second;
        }
        // Callers keep the returned reference while nested objects add more types to the map. That
        // is valid because inserting into an unordered_map does not move its existing elements.
        TypeIndex& built = indexes[&type];
        const Property* valueProperty = nullptr;
        for (const Property& property : type.getProperties()) {
            const PropertyXMLInfo& info = property.getXMLInfo();
            if (info.kind == PropertyXMLInfo::Text) {
                // The first property of kind Text wins. The continue keeps it out of byLocalName,
                // so a child element with the same name does not match it.
                built.text = built.text ? built.text : &property;
                continue;
            }
            // emplace keeps the first entry, so of two properties with the same XML name the
            // earlier one receives the content.
            built.byLocalName.emplace(info.xmlName(property.getNameString()), &property);
            if (!valueProperty && property.getNameString() == "value" && !property.isMany() &&
                property.getType().isDataType()) {
                valueProperty = &property;
            }
        }
        // A type with simple content but no property of kind Text keeps its text in its first
        // single-valued data-type property called "value".
        if (!built.text && type.getXMLInfo().hasSimpleContent) {
            built.text = valueProperty;
        }
        return built;
    }

    const Type* rootType(const std::string& uri) {
        auto found = rootTypes.find(uri);
        if (found != rootTypes.end()) {
            return found->second;
        }
        const Type* type = factory->findType(uri, kRootType);
        // A namespace without such a type is stored as null too, so the factory is asked once per
        // namespace.
        rootTypes.emplace(uri, type);
        return type;
    }

    const Property* globalProperty(const std::string& uri, const std::string& local) {
        const Type* root = rootType(uri);
        return root ? root->findProperty(local) : nullptr;
    }

    void buildMembers() {
        if (membersBuilt) {
            return;
        }
        // The map is built on the first save that needs it, as it requires a walk over the types
        // of the factory. The pointers stored in it refer to the properties of the RootType types.
        membersBuilt = true;
        for (const Type& type : factory->getTypes()) {
            if (std::strcmp(type.getName(), kRootType) != 0) {
                continue;
            }
            for (const Property& property : type.getProperties()) {
                const std::string& head = property.getXMLInfo().substitutionGroup;
                if (!head.empty()) {
                    members.emplace(head, std::make_pair(std::string(type.getURI()), &property));
                }
            }
        }
    }

    // True when a type's values are written as text: data types, and types that derive from
    // one (the WSDL vocabulary has such non-data types with a String base).
    static bool holdsText(const Type& type) {
        for (const Type* t = &type; t; t = t->getBaseType()) {
            if (t->isDataType()) {
                return true;
            }
        }
        return false;
    }

    static bool namespaceMatches(const Property& property, const char* uri) {
        // A property without a namespace of its own matches elements and attributes of any
        // namespace.
        const std::string& expected = property.getXMLInfo().namespaceURI;
        return expected.empty() || expected == uri;
    }

    // ---------------------------------------------------------------- loading

    std::string resolveQName(const xmlNode* scope, const std::string& text) {
        std::string value = trim(text);
        std::string::size_type colon = value.find(':');
        std::string prefix = colon == std::string::npos ? std::string() : value.substr(0, colon);
        std::string local = colon == std::string::npos ? value : value.substr(colon + 1);
        // A null prefix asks for the default namespace in scope at the element. With "p" bound to
        // "urn:x" there, "p:item" becomes "urn:x#item", the form that splitQName takes apart and
        // qualifiedText turns back into a prefix.
        xmlNs* ns = xmlSearchNs(scope->doc, const_cast<xmlNode*>(scope),
                                prefix.empty() ? nullptr : toXmlChar(prefix.c_str()));
        if (!ns && !prefix.empty()) {
            error("Undeclared namespace prefix in qualified name " + value);
            // The trimmed text is returned as it stands, so the value is kept even though its
            // namespace is unknown.
            return value;
        }
        return std::string(namespaceOf(ns)) + "#" + local;
    }

    const Type* xsiType(const xmlNode* element) {
        const xmlAttr* attr = xsiAttribute(element, "type");
        if (!attr) {
            return nullptr;
        }
        std::string uri;
        std::string local;
        splitQName(resolveQName(element, attributeText(attr)), uri, local);
        // Names from the XML Schema namespace are translated to the SDO types that represent them.
        // A null result, here or below, makes the callers fall back to the declared type.
        if (uri == kXsdNamespace) {
            const XsdBuiltinMapping* builtin = findXsdBuiltin(local);
            return builtin ? factory->findType(Type::SDOTypeNamespaceURI, builtin->sdoTypeName)
                           : nullptr;
        }
        const Type* type = factory->findType(uri, local);
        if (!type) {
            error("xsi:type " + uri + "#" + local + " is not a known type; ignored");
        }
        return type;
    }

    static bool isNil(const xmlNode* element) {
        const xmlAttr* attr = xsiAttribute(element, "nil");
        if (!attr) {
            return false;
        }
        std::string value = trim(attributeText(attr));
        // These are the two spellings of true in xs:boolean.
        return value == "true" || value == "1";
    }

    std::string elementText(const xmlNode* element) {
        std::string text;
        for (const xmlNode* child = element->children; child; child = child->next) {
            if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
                child->content) {
                // Text and CDATA directly inside the element are joined; a child element is
                // reported and its own text is left out. "12", a child holding "3", and "4" give
                // "124".
                text += reinterpret_cast<const char*>(child->content);
            } else if (child->type == XML_ELEMENT_NODE) {
                error(std::string("Element <") + nameOf(child) + "> inside the value of <" +
                      nameOf(element) + "> skipped");
            } else if (child->type == XML_ENTITY_REF_NODE) {
                error(std::string("Entity reference &") + nameOf(child) + "; left unexpanded");
            }
        }
        return text;
    }

    void setText(DataObject& object, const Property& property, const std::string& raw,
                 const xmlNode* scope) {
        // Prefixes mean something only at their place in the document, so a qualified name is
        // stored with its full URI. Empty text is left alone, since resolving it would turn it
        // into a namespace with an empty name.
        std::string value =
            property.getXMLInfo().isQName && !raw.empty() ? resolveQName(scope, raw) : raw;
        try {
            if (textForm(property) == TextForm::Base64) {
                std::string bytes;
                // The bytes are decoded here and passed on with their length, so zero bytes inside
                // them survive. A bad value leaves the property as it was.
                if (!decodeBase64(value, bytes)) {
                    error("Value of " + property.getNameString() + " in " +
                          typeText(object.getType()) + " is not base64; not set");
                } else if (property.isMany()) {
                    object.getList(property).append(bytes.data(),
                                                    static_cast<unsigned int>(bytes.size()));
                } else {
                    object.setBytes(property, bytes.data(),
                                    static_cast<unsigned int>(bytes.size()));
                }
                return;
            }
            if (property.isMany()) {
                object.getList(property).append(value);
            } else {
                object.setString(property, value);
            }
        } catch (const SDORuntimeException& e) {
            // A value that the property does not accept costs that one value; loading of the
            // object continues.
            error("Value \"" + value + "\" of " + property.getNameString() + " in " +
                  typeText(object.getType()) + " not set: " + e.getMessageText());
        }
    }

    DataObjectPtr create(const Type& type) {
        // Neither kind can be instantiated. Both callers check for the null and record an error
        // naming the element.
        if (type.isAbstractType() || type.isDataType()) {
            return DataObjectPtr();
        }
        if (type.equals(*factory->findType(Type::SDOTypeNamespaceURI, "DataObject"))) {
            return factory->create(*openType);
        }
        return factory->create(type);
    }

    // Loads a child element into a property; valueType overrides the property's type.
    void loadIntoProperty(DataObject& parent, const Property& property, const xmlNode* element,
                          const Type* valueType) {
        // An xsi:type in the document comes first, then the type passed in by the caller, such as
        // that of a substitution-group member, and last the property's declared type.
        const Type* explicitType = xsiType(element);
        const Type& type = explicitType ? *explicitType
                           : valueType  ? *valueType
                                        : property.getType();
        // The property's own type decides, not the xsi:type, because it determines how the value
        // is stored. A nil element for such a property sets nothing.
        if (holdsText(property.getType())) {
            if (!isNil(element)) {
                setText(parent, property, elementText(element), element);
            }
            return;
        }
        DataObjectPtr child;
        if (!isNil(element)) {
            child = create(type);
            if (!child) {
                error("Element <" + std::string(nameOf(element)) + "> of type " + typeText(type) +
                      " cannot be created (abstract or data type); skipped");
                return;
            }
            // The root is not counted: elements down to 1000 levels below it are loaded, and a
            // data object one level deeper is skipped with its whole content.
            if (depth >= kMaxNestingDepth) {
                error("Element <" + std::string(nameOf(element)) + "> is nested deeper than " +
                      std::to_string(kMaxNestingDepth) + " levels; skipped");
                return;
            }
            NestingLevel level(depth);
            // The child is filled before it is attached to its parent. For a nil element no child
            // is made, and the null itself is appended or set below, which saving writes as
            // xsi:nil again.
            loadContent(*child, element);
        }
        try {
            if (property.isMany()) {
                parent.getList(property).append(child);
            } else {
                parent.setDataObject(property, child);
            }
        } catch (const SDORuntimeException& e) {
            error(std::string("Element <") + nameOf(element) + "> not set: " + e.getMessageText());
        }
    }

    // The head property of parentType that a substitution-group member stands for.
    const Property* substitutionTarget(const Type& parentType, const char* uri, const char* local,
                                       const Type*& memberType) {
        const Property* member = globalProperty(uri, local);
        if (!member) {
            return nullptr;
        }
        // The walk goes from the member up its chain of heads until the parent type has a property
        // for one. If c substitutes for b and b for a, and the parent declares only a, the second
        // step finds it.
        std::string head = member->getXMLInfo().substitutionGroup;
        const TypeIndex& idx = index(parentType);
        // The bound also ends the walk when heads refer to each other in a circle.
        for (int step = 0; !head.empty() && step < kMaxSubstitutionDepth; ++step) {
            std::string headUri;
            std::string headName;
            splitQName(head, headUri, headName);
            auto found = idx.byLocalName.find(headName);
            if (found != idx.byLocalName.end() &&
                namespaceMatches(*found->second, headUri.c_str())) {
                // The value takes the type of the element actually found, not that of the head it
                // replaces.
                memberType = &member->getType();
                return found->second;
            }
            const Property* next = globalProperty(headUri, headName);
            head = next ? next->getXMLInfo().substitutionGroup : std::string();
        }
        return nullptr;
    }

    void loadOpenElement(DataObject& parent, const xmlNode* element) {
        const char* uri = namespaceOf(element->ns);
        std::string local = nameOf(element);
        const Property* global = globalProperty(uri, local);
        const Type* explicitType = xsiType(element);
        // An earlier sibling of the same name may already have defined the property on this
        // object; it is then reused, so repeated elements gather in one list.
        const Property* property = parent.findInstanceProperty(local);
        if (!property) {
            const Type& propertyType = global         ? global->getType()
                                       : explicitType ? *explicitType
                                                      : *openType;
            PropertyXMLInfo info;
            if (global) {
                info = global->getXMLInfo();
                info.substitutionGroup.clear();
            }
            // The copied information is adjusted to this occurrence: it was read as an element and
            // in this namespace, and saving uses both to write it back the same way.
            info.kind = PropertyXMLInfo::Element;
            info.namespaceURI = uri;
            try {
                // An undeclared element is made many-valued, because it may be repeated later on.
                // Values that are not text are contained, so they are written inside the parent on
                // saving.
                property = &parent.defineOpenProperty(local, propertyType,
                                                      global ? global->isMany() : true,
                                                      !holdsText(propertyType), info);
            } catch (const SDORuntimeException& e) {
                error("Open content <" + local + "> skipped: " + e.getMessageText());
                return;
            }
        } else if (!property->isMany() && parent.isSet(*property)) {
            // The first value of a single-valued property is kept.
            error("Repeated element <" + local + "> skipped");
            return;
        }
        loadIntoProperty(parent, *property, element, global ? nullptr : explicitType);
    }

    void loadChild(DataObject& parent, const Type& type, const xmlNode* element) {
        const char* uri = namespaceOf(element->ns);
        const TypeIndex& idx = index(type);
        auto found = idx.byLocalName.find(nameOf(element));
        // A property of kind Attribute does not accept an element. A closed type accepts a
        // matching name even from another namespace, since it has no open content to put the
        // element in; an open type treats such an element as something else.
        if (found != idx.byLocalName.end() &&
            found->second->getXMLInfo().kind != PropertyXMLInfo::Attribute &&
            (namespaceMatches(*found->second, uri) || !type.isOpenType())) {
            loadIntoProperty(parent, *found->second, element, nullptr);
            return;
        }
        const Type* memberType = nullptr;
        // Substitution is tried before open content, so that a member element lands in the
        // declared head property and not in a new open one.
        if (const Property* head = substitutionTarget(type, uri, nameOf(element), memberType)) {
            loadIntoProperty(parent, *head, element, memberType);
            return;
        }
        if (type.isOpenType()) {
            loadOpenElement(parent, element);
            return;
        }
        error(std::string("Element <") + nameOf(element) + "> is not declared in type " +
              typeText(type) + "; skipped");
    }

    void loadAttribute(DataObject& object, const Type& type, const xmlAttr* attr,
                       const xmlNode* element) {
        const char* uri = namespaceOf(attr->ns);
        std::string local = reinterpret_cast<const char*>(attr->name);
        bool unexpanded = false;
        std::string text = attributeText(attr, &unexpanded);
        if (unexpanded) {
            error("Entity reference in attribute " + local + " left unexpanded");
        }
        const TypeIndex& idx = index(type);
        auto found = idx.byLocalName.find(local);
        if (found != idx.byLocalName.end() &&
            (namespaceMatches(*found->second, uri) || !type.isOpenType())) {
            // The element is passed along as the scope in which prefixes inside a qualified-name
            // value are resolved.
            setText(object, *found->second, text, element);
            return;
        }
        if (!type.isOpenType()) {
            error("Attribute " + local + " is not declared in type " + typeText(type) +
                  "; skipped");
            return;
        }
        const Property* property = object.findInstanceProperty(local);
        if (!property) {
            // An attribute without a prefix is in no namespace, so no global declaration is looked
            // up for it. Without a declaration the value is kept as a String.
            const Property* global = *uri ? globalProperty(uri, local) : nullptr;
            const Type& propertyType = global ? global->getType() : *stringType;
            PropertyXMLInfo info;
            if (global) {
                info = global->getXMLInfo();
            }
            info.kind = PropertyXMLInfo::Attribute;
            info.namespaceURI = uri;
            try {
                // Defined as single-valued and not containment: an element cannot carry the same
                // attribute twice, and its value is text.
                property = &object.defineOpenProperty(local, propertyType, false, false, info);
            } catch (const SDORuntimeException& e) {
                error("Open attribute " + local + " skipped: " + e.getMessageText());
                return;
            }
        }
        setText(object, *property, text, element);
    }

    void loadContent(DataObject& object, const xmlNode* element) {
        const Type& type = object.getType();
        // This reference is held across loadChild, which can index further types; index guarantees
        // that it stays valid.
        const TypeIndex& idx = index(type);
        Sequence* sequence = type.isSequencedType() ? object.getSequence() : nullptr;
        bool mixed = type.getXMLInfo().isMixed;
        std::string simpleText;
        for (const xmlNode* child = element->children; child; child = child->next) {
            switch (child->type) {
            case XML_ELEMENT_NODE:
                loadChild(object, type, child);
                break;
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE: {
                const char* text = reinterpret_cast<const char*>(child->content);
                if (!text) {
                    break;
                }
                if (idx.text) {
                    // Comments, CDATA sections and child elements split the text into several
                    // nodes. The pieces are collected and set once after the loop, because a
                    // separate conversion of each would fail or replace the one before.
                    simpleText += text;
                } else if (sequence && (mixed || !isWhitespace(text))) {
                    // In mixed content blanks between elements belong to the text. In a sequenced
                    // type that is not mixed they are taken as indentation and dropped.
                    sequence->addText(text);
                } else if (!isWhitespace(text)) {
                    error("Text inside <" + std::string(nameOf(element)) + "> of type " +
                          typeText(type) + " skipped");
                }
                break;
            }
            case XML_ENTITY_REF_NODE:
                error(std::string("Entity reference &") + nameOf(child) + "; left unexpanded");
                break;
            default:
                break; // comments, processing instructions
            }
        }
        // An element without text leaves the property unset instead of setting it to an empty
        // string.
        if (idx.text && !simpleText.empty()) {
            setText(object, *idx.text, simpleText, element);
        }
        // Attributes come last, so that a sequence starts with the element's content.
        for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
            if (!isXsi(attr)) {
                loadAttribute(object, type, attr, element);
            }
        }
    }

    DataObjectPtr load(const xmlNode* element, const std::string& targetNamespaceURI) {
        depth = 0;
        std::string uri = namespaceOf(element->ns);
        // The caller's namespace replaces a missing one on the root alone; the elements below keep
        // what the document says.
        if (uri.empty() && !targetNamespaceURI.empty()) {
            uri = targetNamespaceURI;
        }
        const Property* global = globalProperty(uri, nameOf(element));
        const Type* explicitType = xsiType(element);
        // An xsi:type comes before the global declaration, and an element with neither is loaded
        // as an open object.
        const Type* type = explicitType ? explicitType : global ? &global->getType() : openType;
        if (holdsText(*type)) {
            // A root element of simple type: an open object holding its text.
            type = openType;
        }
        DataObjectPtr root = create(*type);
        if (!root) {
            error("Root element <" + std::string(nameOf(element)) + "> has type " +
                  typeText(*type) + ", which cannot be created");
            return root;
        }
        loadContent(*root, element);
        return root;
    }

    // ---------------------------------------------------------------- saving

    // Declares each namespace once, on the element written first, with a generated prefix.
    const std::string& prefixFor(const std::string& uri) {
        // Static, because a reference to it is returned. An empty prefix tells the sinks to write
        // the name without one.
        static const std::string none;
        if (uri.empty()) {
            return none;
        }
        auto found = prefixes.find(uri);
        if (found != prefixes.end()) {
            return found->second;
        }
        if (uri == kXmlNamespace) {
            // Bound to "xml" by definition; it must not be declared.
            return prefixes.emplace(uri, "xml").first->second;
        }
        // The counter moves only for generated prefixes: a first namespace, then xsi, then a
        // second namespace get "ns1", "xsi" and "ns2".
        std::string prefix =
            uri == kXsiNamespace ? std::string("xsi") : "ns" + std::to_string(++prefixCounter);
        // The reference stays valid while more prefixes are added, so writeXsiType can hold one
        // prefix while it asks for another. The entry is made before declare, so the namespace is
        // not declared twice.
        const std::string& stored = prefixes.emplace(uri, prefix).first->second;
        sink->declare(stored, uri);
        return stored;
    }

    std::string qualifiedText(const std::string& value) {
        // The reverse of resolveQName: "urn:x#item" becomes "ns1:item" when "urn:x" has that
        // prefix. "#item" has an empty URI and is written as "item".
        if (value.find('#') == std::string::npos) {
            return value;
        }
        std::string uri;
        std::string local;
        splitQName(value, uri, local);
        const std::string& prefix = prefixFor(uri);
        return prefix.empty() ? local : prefix + ":" + local;
    }

    void writeXsiType(const Type& type) {
        // The prefix occurs only inside the attribute's value, where no sink would notice it, so
        // asking prefixFor is what gets its namespace declared.
        const std::string& prefix = prefixFor(type.getURI());
        std::string value =
            prefix.empty() ? std::string(type.getName()) : prefix + ":" + type.getName();
        sink->attribute(prefixFor(kXsiNamespace), "type", value);
    }

    // The counterpart of setText: stored qualified names get prefixes, and Bytes arrive here in
    // hexadecimal form and leave as base64 where the property asks for it.
    std::string valueText(const Property& property, const std::string& text) {
        if (property.getXMLInfo().isQName) {
            return qualifiedText(text);
        }
        switch (textForm(property)) {
        case TextForm::Base64:
            return hexToBase64(text);
        case TextForm::DateOnly:
            return dateOnlyText(text);
        case TextForm::Kind:
            break;
        }
        return text;
    }

    // The substitution-group member whose element stands for a value of the given type in
    // the head property (uri and name receive the member element's name).
    bool substitutingElement(const Property& head, const Type& valueType, std::string& uri,
                             std::string& name) {
        buildMembers();
        // A list of heads still to examine, starting with the property's own element. Members
        // found are added as heads, so indirect members are reached after direct ones: with b for
        // a and c for b, looking at a adds b, and looking at b finds c.
        std::vector<std::string> heads{head.getXMLInfo().namespaceURI + "#" +
                                       head.getXMLInfo().xmlName(head.getNameString())};
        // At most 32 heads are examined, which also ends the search when groups refer to each
        // other in a circle.
        for (size_t i = 0; i < heads.size() && i < kMaxSubstitutionDepth; ++i) {
            auto range = members.equal_range(heads[i]);
            for (auto it = range.first; it != range.second; ++it) {
                const Property* member = it->second.second;
                // The type must be the same, not merely derived; otherwise the caller writes the
                // head element with an xsi:type.
                if (member->getType().equals(valueType)) {
                    uri = it->second.first;
                    name = member->getNameString();
                    return true;
                }
                heads.push_back(it->second.first + "#" + member->getNameString());
            }
        }
        return false;
    }

    void writeElement(const Property& property, const SavedValue& value) {
        const PropertyXMLInfo& info = property.getXMLInfo();
        const std::string* uri = &info.namespaceURI;
        const std::string* name = &info.xmlName(property.getNameString());
        // Checked before anything goes to the sink, so a property that cannot be named is left out
        // as a whole.
        if (!isXmlName(*name)) {
            error("Property " + property.getNameString() + " not written: \"" + *name +
                  "\" is not an XML name");
            return;
        }
        std::string memberUri;
        std::string memberName;
        bool needsXsiType = false;
        if (!value.isText && value.object) {
            const Type& valueType = value.object->getType();
            // A value of the declared type needs no further mark. For another type the element
            // name must reveal it, through a substitution-group member, or an xsi:type must state
            // it, or loading would create the declared type.
            if (!valueType.equals(property.getType())) {
                if (substitutingElement(property, valueType, memberUri, memberName)) {
                    uri = &memberUri;
                    name = &memberName;
                } else {
                    // An open object loads as one wherever nothing declares a type.
                    needsXsiType = !valueType.equals(*openType);
                }
            }
        }
        if (value.isText) {
            sink->startElement(prefixFor(*uri), *name, true);
            sink->text(writable(valueText(property, value.text), "element ", name->c_str()));
        } else if (!value.object) {
            // A null object is written as an empty element with xsi:nil, which loadIntoProperty
            // reads back as null.
            sink->startElement(prefixFor(*uri), *name, false);
            sink->attribute(prefixFor(kXsiNamespace), "nil", "true");
        } else {
            // Saving stops with an exception here, whereas loading records an error and skips the
            // element. The bound also ends the recursion if objects were to contain each other.
            if (depth >= kMaxNestingDepth) {
                throw SDOUnsupportedOperationException(
                    "Cannot save element <" + *name + ">: data objects nested deeper than " +
                    std::to_string(kMaxNestingDepth) + " levels");
            }
            NestingLevel level(depth);
            // Whether the content includes text must be known now, because TextSink decides on
            // line breaks as soon as the first child is started.
            sink->startElement(prefixFor(*uri), *name, hasText(*value.object));
            if (needsXsiType) {
                writeXsiType(value.object->getType());
            }
            writeContent(*value.object);
        }
        sink->endElement();
    }

    // True when the object's content includes text (its element then gets no indentation).
    bool hasText(DataObject& object) {
        const Type& type = object.getType();
        const TypeIndex& idx = index(type);
        // When the type has a text property, that alone decides and the sequence is not examined.
        if (idx.text) {
            return object.isSet(*idx.text);
        }
        if (Sequence* sequence = type.isSequencedType() ? object.getSequence() : nullptr) {
            for (unsigned int i = 0; i < sequence->size(); ++i) {
                if (sequence->isText(i)) {
                    return true;
                }
            }
        }
        return false;
    }

    SavedValue value(const DataObject& object, const Property& property) {
        SavedValue saved;
        saved.isText = holdsText(property.getType());
        if (saved.isText) {
            saved.text = object.getString(property);
        } else {
            saved.object = object.getDataObject(property);
        }
        return saved;
    }

    SavedValue value(DataObjectList& list, const Property& property, unsigned int index) {
        SavedValue saved;
        saved.isText = holdsText(property.getType());
        if (saved.isText) {
            saved.text = list.getString(index);
        } else {
            saved.object = list.getDataObject(index);
        }
        return saved;
    }

    void writeContent(DataObject& object) {
        PropertyList properties = object.getInstanceProperties();
        const TypeIndex& idx = index(object.getType());
        // Attributes are written in a pass of their own before any content, since the start tag is
        // closed by the first text or child element. Unset ones are left out.
        for (const Property& property : properties) {
            const PropertyXMLInfo& info = property.getXMLInfo();
            if (info.kind == PropertyXMLInfo::Attribute && object.isSet(property)) {
                const std::string& name = info.xmlName(property.getNameString());
                if (!isXmlName(name)) {
                    error("Property " + property.getNameString() + " not written: \"" + name +
                          "\" is not an XML name");
                    continue;
                }
                sink->attribute(prefixFor(info.namespaceURI), name,
                                writable(valueText(property, object.getString(property)),
                                         "attribute ", name.c_str()));
            }
        }
        if (Sequence* sequence =
                object.getType().isSequencedType() ? object.getSequence() : nullptr) {
            // For a sequenced object the sequence gives the order in which text and elements are
            // written, and the loop over the properties further down is not reached.
            for (unsigned int i = 0; i < sequence->size(); ++i) {
                if (sequence->isText(i)) {
                    sink->text(writable(sequence->getText(i), "the text of type ",
                                        object.getType().getName()));
                    continue;
                }
                const Property& property = sequence->getProperty(i);
                const PropertyXMLInfo::Kind kind = property.getXMLInfo().kind;
                // Already written by the first loop; a sequence may list attribute properties too.
                if (kind == PropertyXMLInfo::Attribute) {
                    continue;
                }
                // The text property has no element of its own, so its value is written as plain
                // text at this place in the sequence.
                if (kind == PropertyXMLInfo::Text || &property == idx.text) {
                    sink->text(writable(valueText(property, sequence->getText(i)),
                                        "the text of type ", object.getType().getName()));
                    continue;
                }
                if (property.isReference()) {
                    error("Reference property " + property.getNameString() + " of " +
                          typeText(object.getType()) + " not written");
                    continue;
                }
                SavedValue saved;
                saved.isText = holdsText(property.getType());
                if (saved.isText) {
                    saved.text = sequence->getText(i);
                } else {
                    saved.object = sequence->getDataObjectValue(i);
                }
                writeElement(property, saved);
            }
            return;
        }
        for (const Property& property : properties) {
            const PropertyXMLInfo::Kind kind = property.getXMLInfo().kind;
            if (kind == PropertyXMLInfo::Attribute) {
                continue;
            }
            if (kind == PropertyXMLInfo::Text || &property == idx.text) {
                if (object.isSet(property)) {
                    sink->text(writable(valueText(property, object.getString(property)),
                                        "the text of type ", object.getType().getName()));
                }
                continue;
            }
            if (property.isReference()) {
                // A value held elsewhere is written where it is contained; following the
                // reference could loop.
                if (object.isSet(property)) {
                    error("Reference property " + property.getNameString() + " of " +
                          typeText(object.getType()) + " not written");
                }
                continue;
            }
            if (property.isMany()) {
                DataObjectList& list = object.getList(property);
                // One element is written per entry, null entries included, so positions are kept.
                // An empty list writes nothing.
                for (unsigned int i = 0; i < list.size(); ++i) {
                    writeElement(property, value(list, property, i));
                }
            } else if (object.isSet(property)) {
                // An unset property leaves no trace, while one that is set to a null object is
                // written with xsi:nil.
                writeElement(property, value(object, property));
            }
        }
    }

    void save(DataObject& object, const std::string& uri, const std::string& name,
              ElementSink& into) {
        // A bad name for the root is an exception and not a recorded error, because without a root
        // there is nothing to write into.
        if (!isXmlName(name)) {
            throw SDOIllegalArgumentException("Not a valid element name: " + name);
        }
        // The state is reset at the start and not at the end, because an earlier save may have
        // been left by an exception with sink and depth still set.
        sink = &into;
        prefixes.clear();
        prefixCounter = 0;
        depth = 0;
        // This declares the root's namespace while no element exists yet; both sinks hold such a
        // declaration back until the root is there.
        const std::string& prefix = prefixFor(uri);
        sink->startElement(prefix, name, hasText(object));
        // When the global declaration of this element already has the object's type, loading finds
        // that type by itself and no xsi:type is written.
        const Property* global = globalProperty(uri, name);
        const Type& type = object.getType();
        // An open object needs no xsi:type: a root that nothing declares loads as one.
        if (!type.equals(*openType) && !(global && type.equals(global->getType()))) {
            writeXsiType(type);
        }
        writeContent(object);
        sink->endElement();
        sink = nullptr;
    }
};

XMLTreeMapping::XMLTreeMapping(DataFactoryPtr factory)
    : state_(std::make_unique<State>(std::move(factory))) {
    ensureLibXmlInitialised();
}

// Defined here, where State is a complete type, as the unique_ptr needs that to delete it.
XMLTreeMapping::~XMLTreeMapping() = default;

DataObjectPtr XMLTreeMapping::toDataObject(const xmlNode* element,
                                           const std::string& targetNamespaceURI) {
    // The node type is checked because text, comment and document nodes use the same libxml2
    // structure.
    if (!element || element->type != XML_ELEMENT_NODE) {
        state_->error("No element to load");
        return DataObjectPtr();
    }
    return state_->load(element, targetNamespaceURI);
}

xmlNode* XMLTreeMapping::toElement(DataObjectPtr object, const std::string& uri,
                                   const std::string& name, xmlDoc* doc) {
    // A null object gives a null result without an entry in errors.
    if (!object) {
        return nullptr;
    }
    TreeSink sink(doc);
    try {
        state_->save(*object, uri, name, sink);
    } catch (...) {
        // The partial tree is not linked into doc, so freeing the document later would not release
        // it. If the failure came before the first element, root is null, which xmlFreeNode
        // ignores.
        xmlFreeNode(sink.root());
        throw;
    }
    // The caller receives a node that belongs to no parent yet and must link it into the document
    // or free it.
    return sink.root();
}

bool XMLTreeMapping::toText(DataObjectPtr object, const std::string& uri, const std::string& name,
                            int indent, std::string& out) {
    if (!object) {
        return false;
    }
    TextSink sink(out, indent);
    state_->save(*object, uri, name, sink);
    // Must follow save, because only then are all the namespaces known that the root has to
    // declare.
    sink.finish();
    return true;
}

// The reference shows the live list: later calls add to it, and clearErrors empties it.
const std::vector<std::string>& XMLTreeMapping::errors() const {
    return state_->errors;
}

void XMLTreeMapping::clearErrors() {
    state_->errors.clear();
}

} // namespace xml
} // namespace sdo
} // namespace commonj
