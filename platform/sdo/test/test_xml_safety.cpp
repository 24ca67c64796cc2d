// Bad input for the XML helpers: each case gets its error and nothing crashes, expands an
// entity or reads a file it was not asked to; and the tree mapping used on its own.
#include "commonj/sdo/SDO.h"
#include "commonj/sdo/xml/LibXml.h"
#include "commonj/sdo/xml/XMLTreeMapping.h"
#include "test_xml_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

using namespace commonj::sdo;
using sdo_xml_test::dataPath;

namespace {

// Ends each message with a line break, which is why the exact comparisons below finish with one.
// Without errors the result is empty.
std::string allErrors(const XMLHelperPtr& xml) {
    std::string all;
    for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
        all += std::string(xml->getErrorMessage(i)) + "\n";
    }
    return all;
}

// Creates a file with a recognisable marker for input to refer to, so that finding the marker in a
// result shows the file was read. The stream is a temporary and closes at the end of its
// statement, so the content is written before the path is returned. The caller removes the file.
std::string secretFile() {
    std::string path = ::testing::TempDir() + "sdo_xml_secret.txt";
    std::ofstream(path) << "TOP-SECRET-CONTENT";
    return path;
}

} // namespace

TEST(XmlSafety, BadInputsGetTheirErrors) {
    std::string secret = secretFile();
    std::string dtd = ::testing::TempDir() + "sdo_xml_defaults.dtd";
    std::ofstream(dtd) << "<!ATTLIST o:order createdBy CDATA 'FROM-DTD'>";
    // The classic "billion laughs": ten levels of ten references each.
    std::string bomb = "<!DOCTYPE o [<!ENTITY e0 'lol'>";
    for (int level = 1; level <= 9; ++level) {
        bomb += "<!ENTITY e" + std::to_string(level) + " '";
        for (int i = 0; i < 10; ++i) {
            bomb += "&e" + std::to_string(level - 1) + ";";
        }
        bomb += "'>";
    }
    bomb += "]><o:order xmlns:o='urn:test:orders' id='1'><o:customer>&e9;</o:customer></o:order>";
    std::string deep;
    for (int i = 0; i < 5000; ++i) {
        deep += "<e>";
    }

    struct Case {
        const char* name;
        std::string text;
        bool rootExpected;
        const char* errorContains; // null: no error; empty: any error
    };
    const Case cases[] = {
        {"not well-formed", "<o:order xmlns:o='urn:test:orders'><o:customer></o:order>", false,
         "customer"},
        {"empty text", "", false, ""},
        {"unknown root", "<u:x xmlns:u='urn:unknown'><u:y>1</u:y></u:x>", true, nullptr},
        {"undeclared child of a closed type",
         "<o:order xmlns:o='urn:test:orders' id='1'><o:colour>red</o:colour></o:order>", true,
         "colour"},
        {"value that does not convert", "<o:order xmlns:o='urn:test:orders' id='seven'/>", true,
         "seven"},
        {"external entity",
         "<!DOCTYPE o [<!ENTITY x SYSTEM 'file://" + secret +
             "'>]><o:order xmlns:o='urn:test:orders' id='1'><o:customer>&x;</o:customer></o:order>",
         false, "Entity reference &x; in <customer>: documents that use entities"},
        {"external DTD with attribute default",
         "<!DOCTYPE o SYSTEM 'file://" + dtd + "'><o:order xmlns:o='urn:test:orders' id='1'/>",
         true, nullptr},
        {"entity expansion bomb", bomb, false, "entit"},
        {"internal entity in text and attribute",
         "<!DOCTYPE o [<!ENTITY lol 'lol'>]><o:order xmlns:o='urn:test:orders' id='1' "
         "createdBy='a&lol;'><o:customer>&lol;</o:customer></o:order>",
         false, "Entity reference &lol; in <customer>: documents that use entities declared"},
        {"nesting beyond the parser's limit", deep, false, "depth"},
    };

    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->defineFile(dataPath("sequences_choices.xsd"));
    XMLHelperPtr xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
    for (const Case& c : cases) {
        auto started = std::chrono::steady_clock::now();
        XMLDocumentPtr doc = xml->load(c.text);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
        DataObjectPtr root = doc->getRootDataObject();
        EXPECT_EQ(c.rootExpected, bool(root)) << c.name;
        std::string errors = allErrors(xml);
        if (c.errorContains) {
            EXPECT_FALSE(errors.empty()) << c.name;
            EXPECT_NE(std::string::npos, errors.find(c.errorContains)) << c.name << ": " << errors;
        } else {
            EXPECT_EQ("", errors) << c.name;
        }
        if (root) {
            std::string saved =
                xml->save(root, doc->getRootElementURI(), doc->getRootElementName());
            EXPECT_EQ(std::string::npos, saved.find("TOP-SECRET")) << c.name;
            EXPECT_EQ(std::string::npos, saved.find("FROM-DTD")) << c.name;
            EXPECT_EQ(std::string::npos, saved.find("lol")) << c.name;
        }
    }
    std::remove(secret.c_str());
    std::remove(dtd.c_str());

    XMLDocumentPtr missing = xml->loadFile(dataPath("no_such_document.xml"));
    EXPECT_FALSE(missing->getRootDataObject());
    EXPECT_NE(std::string::npos, allErrors(xml).find("Unable to open file"));
    // A directory or a device is no document: refused without reading it.
    for (const std::string& path : {::testing::TempDir(), std::string("/dev/zero")}) {
        XMLDocumentPtr refused = xml->loadFile(path);
        EXPECT_FALSE(refused->getRootDataObject());
        EXPECT_EQ("Not a regular file: " + path + "\n", allErrors(xml));
    }
}

TEST(XmlSafety, SchemaLocationsOnlyReadRegularFilesWithinTheLimit) {
    const std::string zero = ::testing::TempDir() + "include_zero.xsd";
    std::ofstream(zero) << "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' "
                           "targetNamespace='urn:z'><xs:include schemaLocation='/dev/zero'/>"
                           "<xs:element name='z' type='xs:string'/></xs:schema>";
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->defineFile(zero);
    ASSERT_EQ(1u, xsd->getErrorCount());
    EXPECT_STREQ("Not a regular file: /dev/zero", xsd->getErrorMessage(0));
    EXPECT_NE(nullptr, xsd->getDataFactory()->findType("urn:z", "RootType"));

    XSDHelperPtr small = HelperProvider::getXSDHelper();
    EXPECT_EQ(XSDHelper::kDefaultMaxSchemaFileBytes, small->getMaxSchemaFileSize());
    small->setMaxSchemaFileSize(64);
    try {
        small->defineFile(zero);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const SDOFileNotFoundException& e) {
        EXPECT_EQ("File larger than 64 bytes: " + zero, e.getMessageText());
    }
    EXPECT_THROW(small->defineFile("/dev/zero"), SDOFileNotFoundException);
    std::remove(zero.c_str());
}

// Schemas are treated more strictly than documents: where a document keeps its root and gets an
// error, a schema with an external entity is refused as a whole by an exception.
TEST(XmlSafety, SchemaWithAnExternalEntityIsRefused) {
    std::string secret = secretFile();
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    EXPECT_THROW(xsd->define("<!DOCTYPE s [<!ENTITY x SYSTEM 'file://" + secret +
                             "'>]><xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' "
                             "targetNamespace='urn:e'><xs:element name='e' type='xs:string' "
                             "default='&x;'/></xs:schema>"),
                 SDOXMLParserException);
    std::remove(secret.c_str());
    // The refused schema must leave nothing behind in the factory, not even the type that would
    // hold its global elements.
    EXPECT_EQ(nullptr, xsd->getDataFactory()->findType("urn:e", "RootType"));
}

TEST(XmlTreeMapping, ConvertsAnElementInsideALargerTree) {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->defineFile(dataPath("qnames.xsd"));
    const std::string envelope =
        "<env:Envelope xmlns:env='urn:env' xmlns:p='urn:p'><env:Body>"
        "<n:binding xmlns:n='urn:test:names'><target>p:inScope</target></n:binding>"
        "</env:Body></env:Envelope>";
    commonj::sdo::xml::ParseResult parsed =
        commonj::sdo::xml::parseXml(envelope.data(), envelope.size(), "");
    ASSERT_TRUE(parsed.doc);
    // Going straight to the first child works because the envelope has no white space between its
    // tags; with some, children would be a text node. The nodes are borrowed from parsed.doc,
    // which has to stay alive while they are used.
    xmlNode* body = xmlDocGetRootElement(parsed.doc.get())->children;
    xmlNode* binding = body->children;

    commonj::sdo::xml::XMLTreeMapping mapping(xsd->getDataFactory());
    // The prefix p is declared on the envelope, two levels above the element that is converted.
    // The mapping must look through the ancestors, not just inside the subtree it is given.
    DataObjectPtr object = mapping.toDataObject(binding);
    ASSERT_TRUE(object);
    EXPECT_TRUE(mapping.errors().empty());
    EXPECT_EQ("urn:p#inScope", object->getString("target[1]"));

    // Back into another tree, linked under an element of the caller's.
    commonj::sdo::xml::XmlDocHandle out(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* parent =
        xmlNewDocNode(out.get(), nullptr, reinterpret_cast<const xmlChar*>("wrap"), nullptr);
    xmlDocSetRootElement(out.get(), parent);
    // The new element belongs to the tree of out but has no parent yet. Linking it is up to the
    // caller, and from then on it is released with the document.
    xmlNode* element = mapping.toElement(object, "urn:test:names", "binding", out.get());
    ASSERT_NE(nullptr, element);
    xmlAddChild(parent, element);
    // A second mapping does the reading, so nothing the first one remembers can help it.
    commonj::sdo::xml::XMLTreeMapping again(xsd->getDataFactory());
    DataObjectPtr reread = again.toDataObject(element);
    EXPECT_EQ("", sdo_xml_test::difference(object, reread));
    EXPECT_EQ(nullptr, mapping.toElement(DataObjectPtr(), "u", "n", out.get()));
}

// The text sink escapes by libxml2's serialiser's rules (the rules the SOAP engine's own escaping
// follows): the tree written by libxml2 and the text must be the same, special characters
// included.
TEST(XmlTreeMapping, TextOutputMatchesTheSerialisedTree) {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->defineFile(dataPath("mixed.xsd"));
    xsd->defineFile(dataPath("sequences_choices.xsd"));
    xsd->defineFile(dataPath("open_content.xsd"));
    XMLHelperPtr xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
    struct Case {
        const char* uri;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"urn:test:orders", "order",
         "<o:order xmlns:o='urn:test:orders' id='1' createdBy='a&quot;b&lt;&#10;c&#9;d&#13;e'>"
         "<o:customer>x &amp; y &lt; z &gt; \"q\"&#13;&#9;'</o:customer><o:line><o:sku>s</o:sku>"
         "<o:quantity>1</o:quantity><o:price>2</o:price><o:detail><o:text/></o:detail></o:line>"
         "</o:order>"},
        {"urn:test:config", "config",
         "<c:config xmlns:c='urn:test:config' xmlns:x='urn:test:extension' xml:lang='en' "
         "x:priority='2'><c:name>n</c:name><x:address location='l'/><other/></c:config>"},
        {"urn:test:mixed", "para",
         "<m:para xmlns:m='urn:test:mixed'>a <m:b>b</m:b><m:i>i</m:i> c</m:para>"},
    };
    for (const Case& c : cases) {
        DataObjectPtr object = xml->load(c.text)->getRootDataObject();
        ASSERT_TRUE(object) << c.name;
        for (int indent : {-1, 0, 2}) {
            commonj::sdo::xml::XMLTreeMapping mapping(xsd->getDataFactory());
            commonj::sdo::xml::XmlDocHandle doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
            xmlNode* root = mapping.toElement(object, c.uri, c.name, doc.get());
            xmlDocSetRootElement(doc.get(), root);
            commonj::sdo::xml::SerialiseOptions options;
            options.xmlDeclaration = false;
            options.indent = indent;
            std::string fromTree;
            std::string error;
            ASSERT_TRUE(commonj::sdo::xml::serialise(root, options, fromTree, error)) << error;
            std::string text;
            mapping.toText(object, c.uri, c.name, indent, text);
            EXPECT_EQ(fromTree, indent >= 0 ? text + "\n" : text) << c.name << " " << indent;
        }
    }
}

TEST(XmlTreeMapping, NestingTooDeepToWalkIsRefusedNotACrash) {
    // Far deeper than any document, and deep enough to exhaust the stack if walked unbounded.
    const int depth = 100000;
    XMLHelperPtr xml = HelperProvider::getXMLHelper();
    DataFactoryPtr factory = xml->getDataFactory();

    // A tree built by another parser is loaded down to the bound; the rest is skipped.
    commonj::sdo::xml::XmlDocHandle doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* top =
        xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("a"), nullptr);
    xmlDocSetRootElement(doc.get(), top);
    xmlNode* node = top;
    for (int i = 0; i < depth; ++i) {
        node = xmlNewChild(node, nullptr, reinterpret_cast<const xmlChar*>("a"), nullptr);
    }
    commonj::sdo::xml::XMLTreeMapping mapping(factory);
    DataObjectPtr loaded = mapping.toDataObject(top);
    ASSERT_TRUE(loaded);
    // The subtree below the bound is skipped in one step, so there is a single error and not one
    // for each of the remaining levels.
    ASSERT_EQ(1u, mapping.errors().size());
    EXPECT_EQ("Element <a> is nested deeper than 1000 levels; skipped", mapping.errors()[0]);

    // Objects nested as deep by a program are refused by save, the objects left as they were.
    DataObjectPtr root = factory->create(Type::SDOTypeNamespaceURI, "OpenDataObject");
    DataObjectPtr last = root;
    // The chain is built from the top down in a loop; last is the deepest object so far, already
    // connected to root.
    for (int i = 0; i < depth; ++i) {
        DataObjectPtr child = factory->create(Type::SDOTypeNamespaceURI, "OpenDataObject");
        last->setDataObject("a", child);
        last = child;
    }
    try {
        // Save has to stop at its own bound with an exception. Unlike loading, it does not write a
        // shortened document.
        xml->save(root, "", "r");
        ADD_FAILURE() << "saved " << depth << " levels";
    } catch (const SDOUnsupportedOperationException& e) {
        EXPECT_STREQ("Cannot save element <a>: data objects nested deeper than 1000 levels",
                     e.getMessageText());
    }
    // The deepest object still finds the original root through its parents, so the refused save
    // has detached nothing on the way.
    EXPECT_EQ(root, last->getRootObject());
    // Within the bound, the same objects save and load again.
    root->getDataObject("a")->unset("a");
    // After the cut, root holds a single child, which is far inside the bound.
    XMLDocumentPtr again = xml->load(xml->save(root, "", "r"));
    ASSERT_TRUE(again->getRootDataObject()) << allErrors(xml);
    EXPECT_TRUE(again->getRootDataObject()->isSet("a"));
}

// A bad name is handled by where it stands: without a valid root name there is no document, so
// save throws, while a property with a bad name is left out, reported, and the others are written.
TEST(XmlSafety, NamesThatAreNotXmlNamesAreNotWritten) {
    XMLHelperPtr xml = HelperProvider::getXMLHelper();
    DataObjectPtr object =
        xml->getDataFactory()->create(Type::SDOTypeNamespaceURI, "OpenDataObject");
    object->setString("bad name", "lost");
    object->setString("good", "kept");
    // Covers an empty name, a space, a leading digit, a colon and markup. The colon is refused
    // because prefixes are chosen by the saver; the namespace goes in the argument before the
    // name.
    for (const char* root : {"", "a b", "1st", "p:q", "<r>"}) {
        EXPECT_THROW(xml->save(object, "", root), SDOIllegalArgumentException) << root;
    }
    // A letter outside ASCII is valid in an XML name and must pass through as its two UTF-8 bytes.
    std::string saved = xml->save(object, "", "r\xC3\xA9");
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r\xC3\xA9><good>kept</good></r\xC3\xA9>",
              saved);
    EXPECT_EQ("Property bad name not written: \"bad name\" is not an XML name\n", allErrors(xml));
    EXPECT_TRUE(xml->load(saved)->getRootDataObject());
}

TEST(XmlSafety, CharactersXmlCannotCarryAreLeftOutOfWhatIsSaved) {
    XMLHelperPtr xml = HelperProvider::getXMLHelper();
    DataObjectPtr object = xml->load("<r a='x'>t<e>v</e></r>")->getRootDataObject();
    ASSERT_TRUE(object);
    // Mixes a control character, a byte that does not occur in UTF-8, a lead byte without its
    // continuation, a zero byte and a code point XML excludes with one valid accented letter. The
    // zero is added as a char, since a literal would end there. What remains is "1 2 34 5" and the
    // letter; 3 and 4 meet because nothing but dropped bytes stood between them.
    const std::string bad = std::string("1\x01 2\xFF 3\xC3") + '\0' + "4\xEF\xBF\xBF 5\xC3\xA9";
    // The same value goes to three places: a was loaded as an attribute and stays one, s is new
    // and becomes an element, and index 0 of the sequence is the text t, as attributes are not
    // part of the sequence.
    object->setString("a", bad);
    object->setString("s", bad);
    object->getSequence()->setText(0, bad);
    std::string saved = xml->save(object, "", "r");
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"1 2 34 5\xC3\xA9\">1 2 34 5\xC3\xA9"
              "<e>v</e><s>1 2 34 5\xC3\xA9</s></r>",
              saved);
    // One message for each place, not for each character, in the order of writing: attributes
    // first, then the content in sequence.
    EXPECT_EQ("Characters that XML cannot carry were left out of attribute a\n"
              "Characters that XML cannot carry were left out of the text of type OpenDataObject\n"
              "Characters that XML cannot carry were left out of element s\n",
              allErrors(xml));
    EXPECT_TRUE(xml->load(saved)->getRootDataObject()) << allErrors(xml);
    // Characters are dropped from the output alone; the object keeps its value, including the zero
    // byte.
    EXPECT_EQ(bad, object->getString("a"));
}
