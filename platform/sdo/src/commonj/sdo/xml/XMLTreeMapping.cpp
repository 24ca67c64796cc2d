// Element trees to data objects and back: the one XML mapping of the library.
#include "commonj/sdo/xml/XMLTreeMapping.h"

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectImpl.h"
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
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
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
enum class TextForm { Kind, Base64, DateOnly, NumericBoolean };

TextForm textForm(const Property& property) {
    for (const auto& annotation : property.getXMLInfo().annotations) {
        if (annotation.first == kXsdTypeAnnotation) {
            return annotation.second == "base64Binary"      ? TextForm::Base64
                   : annotation.second == "date"            ? TextForm::DateOnly
                   : annotation.second == kNumericBooleanForm ? TextForm::NumericBoolean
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

// Properties of a type by XML local name (elements and attributes of one local name may be in
// several namespaces), and the one that holds its text.
struct TypeIndex {
    std::unordered_map<std::string, std::vector<const Property*>> byLocalName;
    // Null when the type has no text property; loose text then goes to the sequence or is
    // reported. A "value" property that serves as the text is also found in byLocalName.
    const Property* text = nullptr;
};

// The annotation that keeps the xsi:type ("uri#local") an open-content element of simple type
// was read with, written again with its values.
const char* const kXsiTypeAnnotation = "xsi:type";

const std::string* annotation(const PropertyXMLInfo& info, const char* name) {
    for (const auto& entry : info.annotations) {
        if (entry.first == name) {
            return &entry.second;
        }
    }
    return nullptr;
}

// A value on its way to XML: text or a data object.
struct SavedValue {
    bool isText = false;
    bool nil = false;
    std::string text;
    DataObjectPtr object;
};

// Receives the elements that saving produces, in document order.
class ElementSink {
public:
    virtual ~ElementSink() = default;
    /// A namespace to declare on the first element (declarations may precede it).
    virtual void declareAtRoot(const std::string& prefix, const std::string& uri) = 0;
    /// textual: the element's content includes text, so it is written without indentation.
    virtual void startElement(const std::string& prefix, const std::string& local,
                              bool textual) = 0;
    /// A namespace declared on the element just started (an empty prefix: the default
    /// namespace; an empty uri with it: none), before its attributes and content.
    virtual void declare(const std::string& prefix, const std::string& uri) = 0;
    virtual void attribute(const std::string& prefix, const std::string& local,
                           const std::string& value) = 0;
    virtual void text(const std::string& text) = 0;
    virtual void endElement() = 0;
};

// Builds libxml2 nodes under a document; the first element holds the root declarations.
class TreeSink : public ElementSink {
public:
    explicit TreeSink(xmlDoc* doc) : doc_(doc) {}

    // Null until the first startElement. The tree is not linked into the document, so whoever
    // takes the root must insert it somewhere or free it.
    xmlNode* root() const { return root_; }

    void declareAtRoot(const std::string& prefix, const std::string& uri) override {
        if (!root_) {
            pending_.emplace_back(prefix, uri);
            return;
        }
        namespaces_[prefix] = xmlNewNs(root_, toXmlChar(uri.c_str()), toXmlChar(prefix.c_str()));
    }
    void startElement(const std::string& prefix, const std::string& local, bool) override {
        settle();
        xmlNode* element = xmlNewDocNode(doc_, nullptr, toXmlChar(local.c_str()), nullptr);
        if (!root_) {
            root_ = element;
            for (const auto& declaration : pending_) {
                declareAtRoot(declaration.first, declaration.second);
            }
            pending_.clear();
        } else {
            xmlAddChild(current_, element);
        }
        current_ = element;
        prefix_ = prefix;
        settled_ = false;
    }
    void declare(const std::string& prefix, const std::string& uri) override {
        xmlNewNs(current_, toXmlChar(uri.c_str()),
                 prefix.empty() ? nullptr : toXmlChar(prefix.c_str()));
        localPrefixes_.insert(prefix);
    }
    void attribute(const std::string& prefix, const std::string& local,
                   const std::string& value) override {
        settle();
        xmlNewNsProp(current_, prefix.empty() ? nullptr : ns(prefix), toXmlChar(local.c_str()),
                     toXmlChar(value.c_str()));
    }
    void text(const std::string& text) override {
        settle();
        if (!text.empty()) {
            xmlAddChild(current_, xmlNewDocTextLen(doc_, toXmlChar(text.c_str()),
                                                   static_cast<int>(text.size())));
        }
    }
    void endElement() override {
        settle();
        current_ = current_->parent;
    }

private:
    // Gives the element just started its namespace, once its own declarations are made.
    void settle() {
        if (settled_ || !current_) {
            return;
        }
        settled_ = true;
        if (!prefix_.empty()) {
            xmlSetNs(current_, ns(prefix_));
        } else if (localPrefixes_.count(std::string())) {
            xmlNs* byDefault = xmlSearchNs(doc_, current_, nullptr);
            if (byDefault && byDefault->href && *byDefault->href) {
                xmlSetNs(current_, byDefault);
            }
        }
    }

    xmlNs* ns(const std::string& prefix) {
        if (!localPrefixes_.count(prefix)) {
            auto found = namespaces_.find(prefix);
            if (found != namespaces_.end()) {
                return found->second;
            }
        }
        // "xml" is never declared; libxml2 knows it.
        return xmlSearchNs(doc_, current_, toXmlChar(prefix.c_str()));
    }

    xmlDoc* doc_;
    xmlNode* root_ = nullptr;
    xmlNode* current_ = nullptr;
    std::string prefix_;
    bool settled_ = true;
    std::vector<std::pair<std::string, std::string>> pending_;
    std::unordered_map<std::string, xmlNs*> namespaces_;
    // Prefixes declared below the root somewhere: looked up through the tree.
    std::set<std::string> localPrefixes_;
};

// Writes UTF-8 text directly, escaping as libxml2 does and indenting as its formatter does.
class TextSink : public ElementSink {
public:
    // Output is appended to out, which must outlive the sink. A negative indent writes no line
    // breaks, 0 writes line breaks without leading blanks, and a positive value is the number of
    // blanks per level.
    TextSink(std::string& out, int indent) : out_(out), indent_(indent) {}

    void declareAtRoot(const std::string& prefix, const std::string& uri) override {
        declarations_ += " xmlns:" + prefix + "=\"";
        escape(declarations_, uri, true);
        declarations_ += '"';
    }
    void declare(const std::string& prefix, const std::string& uri) override {
        out_ += prefix.empty() ? " xmlns=\"" : " xmlns:" + prefix + "=\"";
        escape(out_, uri, true);
        out_ += '"';
    }
    void startElement(const std::string& prefix, const std::string& local, bool textual) override {
        if (!stack_.empty()) {
            Frame& parent = stack_.back();
            closeStartTag(parent);
            parent.hasChildren = true;
            newLine(parent, stack_.size());
        }
        stack_.push_back(Frame{prefix.empty() ? local : prefix + ":" + local, textual});
        out_ += '<';
        out_ += stack_.back().name;
        if (stack_.size() == 1) {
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
        if (indent_ >= 0 && !enclosing.textual) {
            out_ += '\n';
            out_.append(level * static_cast<size_t>(indent_), ' ');
        }
    }
    static void escape(std::string& out, const std::string& text, bool attribute) {
        const char* p = text.data();
        const char* const end = p + text.size();
        const char* run = p; // characters written as they are, appended in one go
        for (; p < end; ++p) {
            const char* replacement = nullptr;
            switch (*p) {
            case '&':
                replacement = "&amp;";
                break;
            case '<':
                replacement = "&lt;";
                break;
            case '>':
                replacement = "&gt;";
                break;
            case '\r':
                replacement = "&#13;";
                break;
            case '"':
                replacement = attribute ? "&quot;" : nullptr;
                break;
            case '\n':
                replacement = attribute ? "&#10;" : nullptr;
                break;
            case '\t':
                replacement = attribute ? "&#9;" : nullptr;
                break;
            default:
                break;
            }
            if (replacement) {
                out.append(run, static_cast<size_t>(p - run));
                out += replacement;
                run = p + 1;
            }
        }
        out.append(run, static_cast<size_t>(end - run));
    }

    std::string& out_;
    int indent_;
    std::vector<Frame> stack_;
    std::string declarations_;
    size_t declarationsAt_ = std::string::npos;
};

} // namespace

struct XMLTreeMapping::State {
    DataFactoryPtr factory;
    std::vector<std::string> errors;
    std::unordered_map<const Type*, TypeIndex> indexes;
    // The index asked for last: the elements of one list or sequence are mostly of one type.
    const Type* lastIndexed = nullptr;
    const TypeIndex* lastIndex = nullptr;
    std::unordered_map<std::string, const Type*> rootTypes;
    // Substitution-group head "uri#name" -> its members' RootType properties (built on demand).
    bool membersBuilt = false;
    // The pair holds the member's namespace URI, taken from its RootType, and its property. One
    // head can have several members, hence the multimap.
    std::multimap<std::string, std::pair<std::string, const Property*>> members;
    const Type* openType = nullptr;
    const Type* stringType = nullptr;

    // Saving: where the elements go and the prefixes declared so far. Generated prefixes are
    // declared once each on the root; the declarations that loaded objects carry are made
    // again on their elements, and are tracked while their element is open.
    ElementSink* sink = nullptr;
    std::unordered_map<std::string, std::string> prefixes; // uri -> prefix declared on the root
    int prefixCounter = 0;
    struct Binding {
        std::string prefix;
        std::string uri;
        bool shadowed;        // the prefix was bound in scope before
        std::string previous; // ... to this namespace
    };
    std::unordered_map<std::string, std::string> bound; // prefix -> uri, below-root declarations
    std::unordered_map<std::string, std::vector<std::string>> boundPrefixes; // uri -> prefixes
    std::vector<Binding> bindings; // in declaration order, undone when their element closes
    size_t undeclared = 0;         // bindings not yet handed to the sink
    // The prefix found last, valid while no binding changes: siblings of one namespace ask
    // for the same prefix one after the other.
    struct FoundPrefix {
        std::string uri;
        int use = -1; // none yet
        std::string prefix;
    } lastPrefix;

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
        if (&type == lastIndexed) {
            return *lastIndex;
        }
        auto found = indexes.find(&type);
        if (found == indexes.end()) {
            found = indexes.emplace(&type, buildIndex(type)).first;
        }
        lastIndexed = &type;
        lastIndex = &found->second;
        return found->second;
    }

    static TypeIndex buildIndex(const Type& type) {
        TypeIndex built;
        const Property* valueProperty = nullptr;
        for (const Property& property : type.getProperties()) {
            const PropertyXMLInfo& info = property.getXMLInfo();
            if (info.kind == PropertyXMLInfo::Text) {
                built.text = built.text ? built.text : &property;
                continue;
            }
            built.byLocalName[info.xmlName(property.getNameString())].push_back(&property);
            if (!valueProperty && property.getNameString() == "value" && !property.isMany() &&
                property.getType().isDataType()) {
                valueProperty = &property;
            }
        }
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

    // The declared property of an element or attribute: the one of its namespace. Failing
    // that, for an element: an unqualified property (on an open type only for an element of
    // the type's own namespace, since foreign ones are open content there), or a property of
    // the type's namespace for an element without one (forms mixed up between schema and
    // document); for an attribute: a text-valued property of no XML kind (types built by
    // programs) of its namespace or none.
    const Property* declaredProperty(const Type& type, bool attribute, const char* uri,
                                     const char* local) {
        const TypeIndex& idx = index(type);
        auto found = idx.byLocalName.find(local);
        if (found == idx.byLocalName.end()) {
            return nullptr;
        }
        const Property* loose = nullptr;
        for (const Property* property : found->second) {
            const PropertyXMLInfo& info = property->getXMLInfo();
            const bool isAttribute = info.kind == PropertyXMLInfo::Attribute;
            if (isAttribute == attribute && info.namespaceURI == uri) {
                return property;
            }
            if (loose) {
                continue;
            }
            if (!attribute && !isAttribute) {
                const bool ownNamespace = std::strcmp(type.getURI(), uri) == 0;
                if ((info.namespaceURI.empty() && (ownNamespace || !type.isOpenType())) ||
                    (*uri == '\0' && info.namespaceURI == type.getURI())) {
                    loose = property;
                }
            } else if (attribute && !isAttribute && holdsText(property->getType()) &&
                       (info.namespaceURI.empty() || info.namespaceURI == uri)) {
                loose = property;
            }
        }
        return loose;
    }

    // The open-content property of an element or attribute on the object, found by its
    // namespace and local name. Null when there is none; freeName then receives the name to
    // give it: the local name, or (taken by another namespace or kind) the local name with
    // "_2", "_3"... appended.
    static const Property* openProperty(DataObject& object, bool attribute, const char* uri,
                                        const std::string& local, std::string& freeName) {
        const Property* named = object.findInstanceProperty(local);
        if (!named) {
            freeName = local;
            return nullptr;
        }
        if (sameXmlName(*named, attribute, uri, local)) {
            return named;
        }
        // Named otherwise: recorded when the mapping defined it.
        DataObjectImpl* o = DataObjectImpl::of(&object);
        int counter = 1;
        if (o->xmlNamespaces) {
            auto found = o->xmlNamespaces->openByXmlName.find(xmlKey(attribute, uri, local));
            if (found != o->xmlNamespaces->openByXmlName.end()) {
                return found->second;
            }
            auto inUse = o->xmlNamespaces->openNamesInUse.find(local);
            if (inUse != o->xmlNamespaces->openNamesInUse.end()) {
                counter = inUse->second;
            }
        }
        do {
            freeName = local + "_" + std::to_string(++counter);
            named = object.findInstanceProperty(freeName);
            if (named && sameXmlName(*named, attribute, uri, local)) {
                return named;
            }
        } while (named);
        return nullptr;
    }

    static std::string xmlKey(bool attribute, const char* uri, const std::string& local) {
        std::string key(attribute ? "a" : "e");
        key += uri;
        key += '\x1f';
        key += local;
        return key;
    }

    static bool sameXmlName(const Property& property, bool attribute, const char* uri,
                            const std::string& local) {
        const PropertyXMLInfo& info = property.getXMLInfo();
        return (info.kind == PropertyXMLInfo::Attribute) == attribute &&
               info.namespaceURI == uri && info.xmlName(property.getNameString()) == local;
    }

    // Defines an open-content property and records it for openProperty.
    const Property& defineOpen(DataObject& object, const std::string& name, const Type& type,
                               bool many, bool containment, const PropertyXMLInfo& info) {
        const Property& property =
            object.defineOpenProperty(name, type, many, containment, info);
        const std::string& local = info.xmlName(name);
        if (name != local) {
            // "local_N": found again through its XML name; the next one is "local_N+1".
            DataObjectImpl* o = DataObjectImpl::of(&object);
            if (!o->xmlNamespaces) {
                o->xmlNamespaces = std::make_unique<DataObjectImpl::XmlNamespaces>();
            }
            o->xmlNamespaces->openByXmlName.emplace(
                xmlKey(info.kind == PropertyXMLInfo::Attribute, info.namespaceURI.c_str(), local),
                &property);
            o->xmlNamespaces->openNamesInUse[local] =
                std::atoi(name.c_str() + local.size() + 1);
        }
        return property;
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
        if (uri == kXsdNamespace) {
            const XsdBuiltinMapping* builtin = findXsdBuiltin(local);
            return builtin ? factory->findType(Type::SDOTypeNamespaceURI, builtin->sdoTypeName)
                           : nullptr;
        }
        return factory->findType(uri, local);
    }

    // Keeps an element's xsi:type as an attribute of the open object read from it, where the
    // object's type does not say it (an unknown or simple type, an open type).
    void keepXsiType(DataObject& object, const xmlNode* element) {
        const xmlAttr* attr = xsiAttribute(element, "type");
        if (!attr) {
            return;
        }
        std::string name;
        const Property* property = openProperty(object, true, kXsiNamespace, "type", name);
        try {
            if (!property) {
                PropertyXMLInfo info;
                info.kind = PropertyXMLInfo::Attribute;
                info.namespaceURI = kXsiNamespace;
                info.localName = "type";
                info.isQName = true;
                property = &defineOpen(object, name, *stringType, false, false, info);
            }
            object.setString(*property, resolveQName(element, attributeText(attr)));
        } catch (const SDORuntimeException& e) {
            error(std::string("xsi:type of <") + nameOf(element) + "> not kept: " +
                  e.getMessageText());
        }
    }

    // libxml2 recovers from a declaration such as xmlns:p:='...', whose prefix is no name; written
    // again it would make the saved text malformed, so it is reported and left out.
    bool isKeptPrefix(const std::string& prefix, const xmlNode* element) {
        if (prefix.empty() || xmlValidateNCName(toXmlChar(prefix.c_str()), 0) == 0) {
            return true;
        }
        error("Namespace declaration xmlns:" + prefix + " on <" + nameOf(element) +
              "> not kept: \"" + prefix + "\" is not a valid prefix");
        return false;
    }

    // Records the namespace declarations of element on the object, so that a save declares
    // them again (prefixes in untyped text and attribute values stay bound). The element is
    // the object's own, or a child whose value the object holds (text, nil).
    void keepDeclarations(DataObject& object, const xmlNode* element) {
        DataObjectImpl* o = DataObjectImpl::of(&object);
        for (const xmlNs* ns = element->nsDef; ns; ns = ns->next) {
            std::string prefix = toString(ns->prefix);
            if (prefix == "xml" || !isKeptPrefix(prefix, element)) {
                continue;
            }
            if (!o->xmlNamespaces) {
                o->xmlNamespaces = std::make_unique<DataObjectImpl::XmlNamespaces>();
            }
            if (!o->xmlNamespaces->add(prefix, toString(ns->href))) {
                error("Namespace declaration of prefix \"" + prefix + "\" on <" +
                      nameOf(element) + "> not kept: its parent binds it otherwise");
            }
        }
    }

    // The root keeps every declaration in scope, including those of the elements around it
    // (the innermost of each prefix).
    void keepDeclarationsInScope(DataObject& object, const xmlNode* element) {
        DataObjectImpl* o = DataObjectImpl::of(&object);
        for (const xmlNode* at = element; at && at->type == XML_ELEMENT_NODE; at = at->parent) {
            for (const xmlNs* ns = at->nsDef; ns; ns = ns->next) {
                std::string prefix = toString(ns->prefix);
                if (prefix == "xml" || !isKeptPrefix(prefix, at)) {
                    continue;
                }
                if (!o->xmlNamespaces) {
                    o->xmlNamespaces = std::make_unique<DataObjectImpl::XmlNamespaces>();
                }
                o->xmlNamespaces->add(prefix, toString(ns->href));
            }
        }
    }

    // An attribute on an element whose value is text: nothing can hold it.
    void reportAttributesOfText(const xmlNode* element, const Property& property) {
        for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
            if (!isXsi(attr)) {
                std::string name = toString(attr->name);
                if (attr->ns && attr->ns->prefix) {
                    name = toString(attr->ns->prefix) + ":" + name;
                }
                error("Attribute " + name + " of <" + nameOf(element) +
                      "> is not declared (its value is of type " +
                      typeText(property.getType()) + "); skipped");
            }
        }
    }

    // Sets the text of an element into a property, or a nil value.
    void loadText(DataObject& parent, const Property& property, const xmlNode* element) {
        reportAttributesOfText(element, property);
        if (element->nsDef && !property.getXMLInfo().isQName) {
            keepDeclarations(parent, element);
        }
        if (!isNil(element)) {
            setText(parent, property, elementText(element), element);
            return;
        }
        reportContentOfNil(element);
        try {
            if (property.isMany()) {
                parent.getList(property).appendNull();
            } else {
                parent.setNull(property);
            }
        } catch (const SDORuntimeException& e) {
            error(std::string("Nil element <") + nameOf(element) + "> not set: " +
                  e.getMessageText());
        }
    }

    // A nil element has no value: text or elements inside one would be dropped unseen.
    void reportContentOfNil(const xmlNode* element) {
        for (const xmlNode* child = element->children; child; child = child->next) {
            const bool text =
                (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
                child->content && !isWhitespace(reinterpret_cast<const char*>(child->content));
            if (text || child->type == XML_ELEMENT_NODE || child->type == XML_ENTITY_REF_NODE) {
                error(std::string("Nil element <") + nameOf(element) + "> has content; skipped");
                return;
            }
        }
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
                text += reinterpret_cast<const char*>(child->content);
            } else if (child->type == XML_ELEMENT_NODE) {
                error(std::string("Element <") + nameOf(child) + "> inside the value of <" +
                      nameOf(element) + "> skipped");
            } else if (child->type == XML_ENTITY_REF_NODE) {
                refuseEntity(child, element);
            }
        }
        return text;
    }

    void setText(DataObject& object, const Property& property, const std::string& raw,
                 const xmlNode* scope) {
        const bool qualifiedName = property.getXMLInfo().isQName && !raw.empty();
        if (qualifiedName && xmlValidateQName(toXmlChar(trim(raw).c_str()), 0) != 0) {
            error("Value \"" + raw + "\" of " + property.getNameString() + " in " +
                  typeText(object.getType()) + " not set: it is not a qualified name");
            return;
        }
        std::string value = qualifiedName ? resolveQName(scope, raw) : raw;
        try {
            if (textForm(property) == TextForm::Base64) {
                std::string bytes;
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
        if (holdsText(property.getType())) {
            loadText(parent, property, element);
            return;
        }
        DataObjectPtr child;
        if (!isNil(element)) {
            const Type* explicitType = xsiType(element);
            const Type* type = explicitType ? explicitType
                               : valueType  ? valueType
                                            : &property.getType();
            if (type->isDataType()) {
                // A simple value where any content may stand (xsi:type on an anyType element):
                // an open object holds the text and the xsi:type.
                type = openType;
            }
            child = create(*type);
            if (!child) {
                error("Element <" + std::string(nameOf(element)) + "> of type " + typeText(*type) +
                      " cannot be created (abstract type); skipped");
                return;
            }
            if (depth >= kMaxNestingDepth) {
                error("Element <" + std::string(nameOf(element)) + "> is nested deeper than " +
                      std::to_string(kMaxNestingDepth) + " levels; skipped");
                return;
            }
            NestingLevel level(depth);
            loadElement(*child, element, explicitType);
        } else {
            reportContentOfNil(element);
            if (element->nsDef) {
                keepDeclarations(parent, element);
            }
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

    // The content of an element into the object made for it, with what the object's type
    // cannot say: the element's namespace declarations, an xsi:type it does not name.
    void loadElement(DataObject& object, const xmlNode* element, const Type* explicitType) {
        if (element->nsDef) {
            keepDeclarations(object, element);
        }
        const Type& type = object.getType();
        if (type.isOpenType() && (!explicitType || !explicitType->equals(type))) {
            keepXsiType(object, element);
        } else if (!explicitType && xsiAttribute(element, "type")) {
            error("xsi:type of <" + std::string(nameOf(element)) +
                  "> is not a known type; not kept");
        }
        loadContent(object, element);
    }

    // The head property of parentType that a substitution-group member stands for.
    const Property* substitutionTarget(const Type& parentType, const char* uri, const char* local,
                                       const Type*& memberType) {
        const Property* member = globalProperty(uri, local);
        if (!member) {
            return nullptr;
        }
        std::string head = member->getXMLInfo().substitutionGroup;
        const TypeIndex& idx = index(parentType);
        for (int step = 0; !head.empty() && step < kMaxSubstitutionDepth; ++step) {
            std::string headUri;
            std::string headName;
            splitQName(head, headUri, headName);
            auto found = idx.byLocalName.find(headName);
            if (found != idx.byLocalName.end()) {
                for (const Property* candidate : found->second) {
                    const PropertyXMLInfo& info = candidate->getXMLInfo();
                    if (info.kind != PropertyXMLInfo::Attribute &&
                        (info.namespaceURI.empty() || info.namespaceURI == headUri)) {
                        memberType = &member->getType();
                        return candidate;
                    }
                }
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
        const Type* explicitType = global ? nullptr : xsiType(element);
        std::string name;
        const Property* property = openProperty(parent, false, uri, local, name);
        if (!property) {
            // Undeclared elements of several types share a property of the type DataObject;
            // each value's own type is then written as its xsi:type.
            const Type& propertyType = global ? global->getType()
                                       : !explicitType ? *openType
                                       : holdsText(*explicitType)
                                           ? *explicitType
                                           : factory->getType(Type::SDOTypeNamespaceURI,
                                                              "DataObject");
            PropertyXMLInfo info;
            if (global) {
                info = global->getXMLInfo();
                info.substitutionGroup.clear();
            }
            info.kind = PropertyXMLInfo::Element;
            info.namespaceURI = uri;
            info.localName = local;
            if (explicitType && holdsText(*explicitType)) {
                info.annotations.emplace_back(
                    kXsiTypeAnnotation, resolveQName(element, attributeText(xsiAttribute(
                                                                  element, "type"))));
            }
            try {
                property = &defineOpen(parent, name, propertyType,
                                       global ? global->isMany() : true,
                                       !holdsText(propertyType), info);
            } catch (const SDORuntimeException& e) {
                error("Open content <" + local + "> skipped: " + e.getMessageText());
                return;
            }
        } else if (!property->isMany() && parent.isSet(*property)) {
            error("Repeated element <" + local + "> skipped");
            return;
        }
        loadIntoProperty(parent, *property, element, explicitType);
    }

    void loadChild(DataObject& parent, const Type& type, const xmlNode* element) {
        const char* uri = namespaceOf(element->ns);
        if (const Property* declared = declaredProperty(type, false, uri, nameOf(element))) {
            loadIntoProperty(parent, *declared, element, nullptr);
            return;
        }
        const Type* memberType = nullptr;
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
            refuseEntity(nullptr, element);
            return;
        }
        if (const Property* declared = declaredProperty(type, true, uri, local.c_str())) {
            setText(object, *declared, text, element);
            return;
        }
        if (!type.isOpenType()) {
            error("Attribute " + local + " is not declared in type " + typeText(type) +
                  "; skipped");
            return;
        }
        std::string name;
        const Property* property = openProperty(object, true, uri, local, name);
        if (!property) {
            const Property* global = *uri ? globalProperty(uri, local) : nullptr;
            const Type& propertyType = global ? global->getType() : *stringType;
            PropertyXMLInfo info;
            if (global) {
                info = global->getXMLInfo();
            }
            info.kind = PropertyXMLInfo::Attribute;
            info.namespaceURI = uri;
            info.localName = local;
            try {
                property = &defineOpen(object, name, propertyType, false, false, info);
            } catch (const SDORuntimeException& e) {
                error("Open attribute " + local + " skipped: " + e.getMessageText());
                return;
            }
        }
        setText(object, *property, text, element);
    }

    // Entity references stay unexpanded (the parser substitutes none): the text around them
    // would be incomplete, so the document is not loaded.
    std::string refusal;
    void refuseEntity(const xmlNode* reference, const xmlNode* element) {
        if (refusal.empty()) {
            refusal = (reference ? "Entity reference &" + toString(reference->name) + ";"
                                 : std::string("An entity reference")) +
                      " in <" + nameOf(element) +
                      ">: documents that use entities declared in a DTD are not loaded";
        }
    }

    void loadContent(DataObject& object, const xmlNode* element) {
        const Type& type = object.getType();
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
                    simpleText += text;
                } else if (sequence && (mixed || !isWhitespace(text))) {
                    sequence->addText(text);
                } else if (!isWhitespace(text)) {
                    error("Text inside <" + std::string(nameOf(element)) + "> of type " +
                          typeText(type) + " skipped");
                }
                break;
            }
            case XML_ENTITY_REF_NODE:
                refuseEntity(child, element);
                break;
            default:
                break; // comments, processing instructions
            }
        }
        if (idx.text && !simpleText.empty()) {
            setText(object, *idx.text, simpleText, element);
        }
        // Attributes come last, so that a sequence starts with the element's content.
        for (const xmlAttr* attr = element->properties; attr; attr = attr->next) {
            if (!isXsi(attr) || !(xmlStrEqual(attr->name, toXmlChar("type")) ||
                                  xmlStrEqual(attr->name, toXmlChar("nil")))) {
                loadAttribute(object, type, attr, element);
            }
        }
    }

    DataObjectPtr load(const xmlNode* element, const std::string& targetNamespaceURI) {
        depth = 0;
        std::string uri = namespaceOf(element->ns);
        if (uri.empty() && !targetNamespaceURI.empty()) {
            uri = targetNamespaceURI;
        }
        const Property* global = globalProperty(uri, nameOf(element));
        const Type* explicitType = xsiType(element);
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
        refusal.clear();
        keepDeclarationsInScope(*root, element);
        if (root->getType().isOpenType() && (!explicitType || !explicitType->equals(*type))) {
            keepXsiType(*root, element);
        }
        loadContent(*root, element);
        if (!refusal.empty()) {
            error(refusal);
            return DataObjectPtr();
        }
        return root;
    }

    // ---------------------------------------------------------------- saving

    // ---- namespaces in scope while saving

    enum class Use { Element, Attribute, Value };

    void bind(const std::string& prefix, const std::string& uri) {
        auto previous = bound.find(prefix);
        bool shadowed = previous != bound.end();
        bindings.push_back(Binding{prefix, uri, shadowed, shadowed ? previous->second : ""});
        lastPrefix.use = -1;
        bound[prefix] = uri;
        boundPrefixes[uri].push_back(prefix);
    }

    // Hands the declarations made since the last call to the sink (on the open element).
    void flushDeclarations() {
        for (; undeclared < bindings.size(); ++undeclared) {
            sink->declare(bindings[undeclared].prefix, bindings[undeclared].uri);
        }
    }

    void closeScope(size_t mark) {
        if (bindings.size() > mark) {
            lastPrefix.use = -1;
        }
        while (bindings.size() > mark) {
            Binding& last = bindings.back();
            std::vector<std::string>& list = boundPrefixes[last.uri];
            list.pop_back();
            if (last.shadowed) {
                bound[last.prefix] = last.previous;
            } else {
                bound.erase(last.prefix);
            }
            bindings.pop_back();
        }
        undeclared = std::min(undeclared, bindings.size());
    }

    // Opens the scope of an element about to be written: the declarations read with the
    // object (a default namespace only where the element itself has a namespace).
    size_t openScope(const DataObject* object, const std::string& elementUri) {
        size_t mark = bindings.size();
        const DataObjectImpl* o = object ? DataObjectImpl::of(object) : nullptr;
        if (o && o->xmlNamespaces) {
            for (const auto& declaration : o->xmlNamespaces->declarations) {
                if (declaration.first.empty() && elementUri.empty()) {
                    continue;
                }
                auto current = bound.find(declaration.first);
                if (current == bound.end() || current->second != declaration.second) {
                    bind(declaration.first, declaration.second);
                }
            }
        }
        return mark;
    }

    bool isBound(const std::string& prefix) const { return bound.count(prefix) != 0; }

    // A prefix for uri here: one the loaded objects declared and still bound to it, else the
    // root's generated one; where a declaration below the root hides that, a fresh prefix
    // declared on the open element.
    std::string prefixFor(const std::string& uri, Use use = Use::Element) {
        if (uri.empty()) {
            auto byDefault = bound.find(std::string());
            if (use == Use::Element && byDefault != bound.end() && !byDefault->second.empty()) {
                bind(std::string(), std::string());
            }
            return std::string();
        }
        if (uri == kXmlNamespace) {
            // Bound to "xml" by definition; it must not be declared.
            return "xml";
        }
        if (lastPrefix.use == static_cast<int>(use) && lastPrefix.uri == uri) {
            return lastPrefix.prefix;
        }
        std::string prefix = findPrefix(uri, use);
        lastPrefix.uri = uri;
        lastPrefix.use = static_cast<int>(use);
        lastPrefix.prefix = prefix;
        return prefix;
    }

    // prefixFor past the empty namespace, xml: and the prefix found last.
    std::string findPrefix(const std::string& uri, Use use) {
        if (!bound.empty()) {
            auto local = boundPrefixes.find(uri);
            if (local != boundPrefixes.end()) {
                for (auto it = local->second.rbegin(); it != local->second.rend(); ++it) {
                    auto binding = bound.find(*it);
                    if ((!it->empty() || use != Use::Attribute) && binding->second == uri) {
                        return *it;
                    }
                }
            }
        }
        auto found = prefixes.find(uri);
        if (found != prefixes.end()) {
            if (!isBound(found->second)) {
                return found->second;
            }
            std::string fresh = freshPrefix();
            bind(fresh, uri);
            return fresh;
        }
        std::string prefix =
            uri == kXsiNamespace && !isBound("xsi") ? std::string("xsi") : freshPrefix();
        prefixes.emplace(uri, prefix);
        sink->declareAtRoot(prefix, uri);
        return prefix;
    }

    std::string freshPrefix() {
        std::string prefix;
        do {
            prefix = "ns" + std::to_string(++prefixCounter);
        } while (isBound(prefix));
        return prefix;
    }

    std::string qualifiedText(const std::string& value) {
        if (value.find('#') == std::string::npos) {
            return value;
        }
        std::string uri;
        std::string local;
        splitQName(value, uri, local);
        const std::string prefix = prefixFor(uri, Use::Value);
        return prefix.empty() ? local : prefix + ":" + local;
    }

    void writeXsiType(const Type& type) {
        const std::string prefix = prefixFor(type.getURI(), Use::Value);
        std::string value =
            prefix.empty() ? std::string(type.getName()) : prefix + ":" + type.getName();
        const std::string xsi = prefixFor(kXsiNamespace, Use::Attribute);
        flushDeclarations();
        sink->attribute(xsi, "type", value);
    }

    // The text to write for a value: text itself, or its XML form put into buffer.
    const std::string& valueText(const Property& property, const std::string& text,
                                 std::string& buffer) {
        if (property.getXMLInfo().isQName) {
            return buffer = qualifiedText(text);
        }
        switch (textForm(property)) {
        case TextForm::Base64:
            return buffer = hexToBase64(text);
        case TextForm::DateOnly:
            return buffer = dateOnlyText(text);
        case TextForm::NumericBoolean:
            return text == "true" ? buffer = "1" : text == "false" ? buffer = "0" : text;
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

    void writeXsiAttribute(const char* name, const std::string& value) {
        const std::string xsi = prefixFor(kXsiNamespace, Use::Attribute);
        flushDeclarations();
        sink->attribute(xsi, name, value);
    }

    void writeElement(const Property& property, const SavedValue& value) {
        const PropertyXMLInfo& info = property.getXMLInfo();
        const std::string* uri = &info.namespaceURI;
        const std::string* name = &info.xmlName(property.getNameString());
        if (!isXmlName(*name)) {
            error("Property " + property.getNameString() + " not written: \"" + *name +
                  "\" is not an XML name");
            return;
        }
        std::string memberUri;
        std::string memberName;
        bool needsXsiType = false;
        DataObject* object = value.isText ? nullptr : value.object.get();
        if (object) {
            const Type& valueType = object->getType();
            if (!valueType.equals(property.getType())) {
                if (substitutingElement(property, valueType, memberUri, memberName)) {
                    uri = &memberUri;
                    name = &memberName;
                } else {
                    // An open object loads as one wherever nothing declares a type.
                    needsXsiType = !valueType.equals(*openType);
                }
            }
            if (depth >= kMaxNestingDepth) {
                throw SDOUnsupportedOperationException(
                    "Cannot save element <" + *name + ">: data objects nested deeper than " +
                    std::to_string(kMaxNestingDepth) + " levels");
            }
        }
        NestingLevel level(depth);
        const size_t scope = openScope(object, *uri);
        const std::string prefix = prefixFor(*uri);
        sink->startElement(prefix, *name, value.isText || (object && hasText(*object)));
        flushDeclarations();
        if (value.nil || (!value.isText && !object)) {
            writeXsiAttribute("nil", "true");
        } else if (value.isText) {
            if (const std::string* xsiType = annotation(info, kXsiTypeAnnotation)) {
                writeXsiAttribute("type", qualifiedText(*xsiType));
            }
            std::string buffer;
            const std::string& text = valueText(property, value.text, buffer);
            flushDeclarations();
            sink->text(writable(text, "element ", name->c_str()));
        } else {
            if (needsXsiType) {
                writeXsiType(object->getType());
            }
            writeContent(*object);
        }
        sink->endElement();
        closeScope(scope);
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
            saved.nil = object.isNull(property);
            if (!saved.nil) {
                saved.text = object.getString(property);
            }
        } else {
            saved.object = object.getDataObject(property);
        }
        return saved;
    }

    SavedValue value(DataObjectList& list, const Property& property, unsigned int index) {
        SavedValue saved;
        saved.isText = holdsText(property.getType());
        if (saved.isText) {
            saved.nil = list.isNull(index);
            if (!saved.nil) {
                saved.text = list.getString(index);
            }
        } else {
            saved.object = list.getDataObject(index);
        }
        return saved;
    }

    // The value of a sequence item that is not text.
    static SavedValue value(DataObject& object, Sequence& sequence, unsigned int item,
                            const Property& property) {
        SavedValue saved;
        saved.isText = holdsText(property.getType());
        if (!saved.isText) {
            saved.object = sequence.getDataObjectValue(item);
            return saved;
        }
        if (property.isMany()) {
            const size_t at = SequenceImpl::of(sequence).listIndexOf(item);
            saved.nil = object.getList(property).isNull(static_cast<unsigned int>(at));
        } else {
            saved.nil = object.isNull(property);
        }
        if (!saved.nil) {
            saved.text = sequence.getText(item);
        }
        return saved;
    }

    void writeAttributes(DataObject& object, const PropertyList& properties) {
        for (const Property& property : properties) {
            const PropertyXMLInfo& info = property.getXMLInfo();
            if (info.kind != PropertyXMLInfo::Attribute || !object.isSet(property)) {
                continue;
            }
            const std::string& name = info.xmlName(property.getNameString());
            if (!isXmlName(name)) {
                error("Property " + property.getNameString() + " not written: \"" + name +
                      "\" is not an XML name");
                continue;
            }
            const std::string prefix = prefixFor(info.namespaceURI, Use::Attribute);
            const std::string value = object.getString(property);
            std::string buffer;
            const std::string& text = valueText(property, value, buffer);
            flushDeclarations();
            sink->attribute(prefix, name, writable(text, "attribute ", name.c_str()));
        }
    }

    void writeText(const Property& property, const std::string& text, const Type& type) {
        std::string buffer;
        const std::string& written = valueText(property, text, buffer);
        flushDeclarations();
        sink->text(writable(written, "the text of type ", type.getName()));
    }

    void referenceNotWritten(const Property& property, const Type& type) {
        // A value held elsewhere is written where it is contained; following the reference
        // could loop.
        error("Reference property " + property.getNameString() + " of " + typeText(type) +
              " not written");
    }

    // The content of a sequenced object, in the sequence's order.
    void writeSequence(DataObject& object, Sequence& sequence) {
        const Type& type = object.getType();
        const TypeIndex& idx = index(type);
        for (unsigned int i = 0; i < sequence.size(); ++i) {
            if (sequence.isText(i)) {
                sink->text(writable(sequence.getText(i), "the text of type ", type.getName()));
                continue;
            }
            const Property& property = sequence.getProperty(i);
            const PropertyXMLInfo::Kind kind = property.getXMLInfo().kind;
            if (kind == PropertyXMLInfo::Attribute) {
                continue;
            }
            if (kind == PropertyXMLInfo::Text || &property == idx.text) {
                writeText(property, sequence.getText(i), type);
            } else if (property.isReference()) {
                referenceNotWritten(property, type);
            } else {
                writeElement(property, value(object, sequence, i, property));
            }
        }
    }

    // The content of an object that is not sequenced, in property order.
    void writeProperties(DataObject& object, const PropertyList& properties) {
        const Type& type = object.getType();
        const TypeIndex& idx = index(type);
        for (const Property& property : properties) {
            const PropertyXMLInfo::Kind kind = property.getXMLInfo().kind;
            if (kind == PropertyXMLInfo::Attribute) {
                continue;
            }
            if (kind == PropertyXMLInfo::Text || &property == idx.text) {
                if (object.isSet(property)) {
                    writeText(property, object.getString(property), type);
                }
            } else if (property.isReference()) {
                if (object.isSet(property)) {
                    referenceNotWritten(property, type);
                }
            } else if (property.isMany()) {
                DataObjectList& list = object.getList(property);
                for (unsigned int i = 0; i < list.size(); ++i) {
                    writeElement(property, value(list, property, i));
                }
            } else if (object.isSet(property)) {
                writeElement(property, value(object, property));
            }
        }
    }

    void writeContent(DataObject& object) {
        PropertyList properties = object.getInstanceProperties();
        writeAttributes(object, properties);
        if (Sequence* sequence =
                object.getType().isSequencedType() ? object.getSequence() : nullptr) {
            writeSequence(object, *sequence);
        } else {
            writeProperties(object, properties);
        }
    }

    void save(DataObject& object, const std::string& uri, const std::string& name,
              ElementSink& into) {
        if (!isXmlName(name)) {
            throw SDOIllegalArgumentException("Not a valid element name: " + name);
        }
        sink = &into;
        prefixes.clear();
        prefixCounter = 0;
        depth = 0;
        bound.clear();
        boundPrefixes.clear();
        bindings.clear();
        undeclared = 0;
        lastPrefix.use = -1;
        const size_t scope = openScope(&object, uri);
        const std::string prefix = prefixFor(uri);
        sink->startElement(prefix, name, hasText(object));
        flushDeclarations();
        const Property* global = globalProperty(uri, name);
        const Type& type = object.getType();
        // An open object needs no xsi:type: a root that nothing declares loads as one.
        if (!type.equals(*openType) && !(global && type.equals(global->getType()))) {
            writeXsiType(type);
        }
        writeContent(object);
        sink->endElement();
        closeScope(scope);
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
