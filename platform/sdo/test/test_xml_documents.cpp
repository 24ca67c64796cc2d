// XML documents to data objects and back: typing, open content, substitution groups,
// qualified names, mixed text, round trips and the save format.
#include "commonj/sdo/SDO.h"
#include "test_xml_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace commonj::sdo;
using sdo_xml_test::dataPath;
using sdo_xml_test::difference;

namespace {

// Ties one schema file to an XML helper. Both helpers work on one data factory, so the types that
// xsd registers are the ones xml uses to type what it loads. Errors are kept by the xml helper,
// not by the document it returns.
struct Schema {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    XMLHelperPtr xml;

    explicit Schema(const std::string& file) {
        // The schema goes into the factory first, and the XML helper is then made on that same
        // factory. A helper with a factory of its own would not know these types, and the root
        // would load as an open data object, as in ForeignRootLoadsAsOpenDataObject.
        xsd->defineFile(dataPath(file));
        xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
    }
    // The document wrapper goes away on return, and with it the root element's name and namespace;
    // the counted pointer keeps the object itself. Input that cannot be parsed gives a null root
    // rather than an exception, so callers assert on the result before they read from it.
    DataObjectPtr load(const std::string& text) {
        XMLDocumentPtr doc = xml->load(text);
        return doc->getRootDataObject();
    }
    std::string errors() const {
        std::string all;
        for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
            all += std::string(xml->getErrorMessage(i)) + "\n";
        }
        return all;
    }
    // Saves the root under its element and loads the text again.
    DataObjectPtr roundTrip(const DataObjectPtr& root, const std::string& uri,
                            const std::string& name, std::string* saved = nullptr) {
        // Indenting by 2 makes the reload part of the check: the line breaks and spaces added here
        // must not come back as content.
        std::string text = xml->save(root, uri, name, 2);
        // The text is handed out before it is loaded again, so a failing comparison can still
        // print what was saved.
        if (saved) {
            *saved = text;
        }
        return load(text);
    }
};

// Gives uri#name, for example urn:test:orders#Order. Qualified-name values read back in the same
// form.
std::string typeOf(const DataObjectPtr& object) {
    return std::string(object->getType().getURI()) + "#" + object->getType().getName();
}

// Shared instance for sequences_choices.xsd. It has a phone but no email, two lines of which the
// first alone has a detail, a repeated tag and an escaped ampersand. Its prefix o differs from the
// ns1 that the saver writes, so comparisons have to be made on objects and not on the source text.
const char* const kOrder =
    "<o:order xmlns:o='urn:test:orders' id='7' createdBy='ann'>"
    "<o:customer>Ann &amp; Co</o:customer><o:phone>555</o:phone>"
    "<o:line><o:sku>A1</o:sku><o:quantity>2</o:quantity><o:price>1.5</o:price>"
    "<o:detail><o:text>gift</o:text></o:detail></o:line>"
    "<o:line><o:sku>B2</o:sku><o:quantity>1</o:quantity><o:price>10</o:price></o:line>"
    "<o:tag>x</o:tag><o:tag>y</o:tag><o:note>fragile</o:note><o:carrier>post</o:carrier>"
    "</o:order>";

} // namespace

TEST(XmlDocuments, RootTypedThroughRootTypeWithValuesListsAndAttributes) {
    Schema s("sequences_choices.xsd");
    XMLDocumentPtr doc = s.xml->load(kOrder);
    DataObjectPtr order = doc->getRootDataObject();
    ASSERT_TRUE(order) << s.errors();
    EXPECT_EQ(0u, s.xml->getErrorCount()) << s.errors();
    // The document keeps the element name, order, apart from the type name, Order. Saving needs
    // the former, typing the latter.
    EXPECT_STREQ("urn:test:orders", doc->getRootElementURI());
    EXPECT_STREQ("order", doc->getRootElementName());
    EXPECT_EQ("urn:test:orders#Order", typeOf(order));
    EXPECT_EQ(7, order->getInteger("id"));
    EXPECT_EQ("ann", order->getString("createdBy"));
    EXPECT_EQ("Ann & Co", order->getString("customer"));
    EXPECT_FALSE(order->isSet("email"));
    EXPECT_EQ("555", order->getString("phone"));
    EXPECT_EQ(2u, order->getList("line").size());
    // Indexes in a path start at 1, so line[1] is the line with sku A1 and quantity 2, and line[2]
    // is the one with price 10. Indexing a list object directly starts at 0, as things[0] does
    // further down.
    EXPECT_EQ(2, order->getInteger("line[1]/quantity"));
    EXPECT_DOUBLE_EQ(10.0, order->getDouble("line[2]/price"));
    EXPECT_EQ("gift", order->getString("line[1]/detail/text"));
    EXPECT_EQ("y", order->getString("tag[2]"));
    EXPECT_EQ("post", order->getString("carrier"));

    std::string saved;
    DataObjectPtr again = s.roundTrip(order, "urn:test:orders", "order", &saved);
    EXPECT_EQ("", difference(order, again)) << saved;
    // In memory the customer is plain "Ann & Co"; the escape belongs to the text form and has to
    // reappear on saving, or the result would not be well-formed.
    EXPECT_NE(std::string::npos, saved.find("Ann &amp; Co")) << saved;
    EXPECT_NE(std::string::npos, saved.find("id=\"7\"")) << saved;
}

// The second argument of load stands in for the namespace that the root element lacks. With it, a
// plain order element finds the same type as a qualified one.
TEST(XmlDocuments, TargetNamespaceTypesARootWithoutNamespace) {
    Schema s("sequences_choices.xsd");
    XMLDocumentPtr doc =
        s.xml->load("<order id='3'><customer>c</customer></order>", "urn:test:orders");
    ASSERT_TRUE(doc->getRootDataObject()) << s.errors();
    EXPECT_EQ("urn:test:orders#Order", typeOf(doc->getRootDataObject()));
    EXPECT_EQ("c", doc->getRootDataObject()->getString("customer"));
    // Same helper, no second argument: the namespace given to the previous call must not linger,
    // and a root that matches no declaration still loads, as an open data object.
    EXPECT_EQ(Type::OpenDataObjectType, s.load("<order id='3'/>")->getTypeEnum())
        << "without it the root is foreign";
}

// The value of xsi:type is itself a qualified name. Its prefix is looked up among the declarations
// in the document, so s:Circle selects urn:test:shapes#Circle, and radius can then be read as a
// number.
TEST(XmlDocuments, XsiTypeSelectsADerivedTypeAndIsWrittenBack) {
    Schema s("extension_restriction.xsd");
    DataObjectPtr drawing = s.load(
        "<s:drawing xmlns:s='urn:test:shapes' "
        "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>"
        "<s:shape xsi:type='s:Circle' colour='red'><s:label>sun</s:label><s:radius>2.5</s:radius>"
        "</s:shape></s:drawing>");
    ASSERT_TRUE(drawing) << s.errors();
    DataObjectPtr shape = drawing->getDataObject("shape[1]");
    EXPECT_EQ("urn:test:shapes#Circle", typeOf(shape));
    EXPECT_DOUBLE_EQ(2.5, shape->getDouble("radius"));
    EXPECT_EQ("red", shape->getString("colour"));
    std::string saved;
    DataObjectPtr again = s.roundTrip(drawing, "urn:test:shapes", "drawing", &saved);
    EXPECT_EQ("", difference(drawing, again)) << saved;
    // The search leaves out the prefix before the colon, so the check does not depend on which one
    // the saver binds to the schema instance namespace.
    EXPECT_NE(std::string::npos, saved.find(":type=\"")) << saved;
}

TEST(XmlDocuments, SimpleContentTextIsTheValueProperty) {
    Schema s("simple_content.xsd");
    DataObjectPtr price =
        s.load("<p:price xmlns:p='urn:test:prices' currency='EUR'> 12.50 </p:price>");
    ASSERT_TRUE(price) << s.errors();
    EXPECT_EQ("EUR", price->getString("currency"));
    // The element text has a space on both sides and a trailing zero; conversion to the numeric
    // type ignores both.
    EXPECT_DOUBLE_EQ(12.5, price->getDouble("value"));
    EXPECT_DOUBLE_EQ(12.5, price->getDouble(""));
    std::string saved = s.xml->save(price, "urn:test:prices", "price", -1);
    // The closing bracket in the search string shows that the start tag ends right after currency,
    // with the number following as text.
    EXPECT_NE(std::string::npos, saved.find("currency=\"EUR\">")) << saved;
    EXPECT_EQ("", difference(price, s.load(saved)));
}

TEST(XmlDocuments, MixedContentKeepsTextAndElementsInOrder) {
    Schema s("mixed.xsd");
    const char* text =
        "<m:para xmlns:m='urn:test:mixed'>Hello <m:b>bold</m:b> <m:i>it</m:i>!</m:para>";
    DataObjectPtr para = s.load(text);
    ASSERT_TRUE(para) << s.errors();
    Sequence* sequence = para->getSequence();
    ASSERT_EQ(5u, sequence->size());
    EXPECT_EQ("Hello ", sequence->getText(0));
    EXPECT_EQ("b", sequence->getProperty(1).getNameString());
    EXPECT_EQ("bold", sequence->getText(1));
    EXPECT_TRUE(sequence->isText(2));
    EXPECT_EQ(" ", sequence->getText(2)) << "white space is content in a mixed type";
    EXPECT_EQ("!", sequence->getText(4));
    std::string saved = s.xml->save(para, "urn:test:mixed", "para", 2);
    EXPECT_NE(std::string::npos, saved.find(">Hello <m:b>bold</m:b> <m:i>it</m:i>!<"))
        << saved;
    EXPECT_EQ("", difference(para, s.load(saved)));
}

// Content from other namespaces goes one of two ways. Names the schema declares globally, such as
// x:address and x:priority, get their declared types. Names it does not know stay open: f:flag
// reads as a string and f:thing becomes an open data object whose text sits in its sequence.
TEST(XmlDocuments, OpenContentTypedThroughRootTypeOrOpen) {
    Schema s("open_content.xsd");
    DataObjectPtr config = s.load(
        "<c:config xmlns:c='urn:test:config' xmlns:x='urn:test:extension' xmlns:f='urn:foreign'"
        " x:priority='5' f:flag='on' xml:lang='en'>\n"
        "  <c:name>main</c:name>\n"
        "  <x:address location='http://127.0.0.1/a'/>\n"
        "  <f:thing kind='k'>text</f:thing>\n"
        "  <f:thing>more</f:thing>\n"
        "</c:config>");
    ASSERT_TRUE(config) << s.errors();
    EXPECT_EQ(0u, s.xml->getErrorCount()) << s.errors();
    EXPECT_EQ("main", config->getString("name"));
    EXPECT_EQ("http://127.0.0.1/a", config->getString("address/location"));
    EXPECT_EQ("urn:test:extension#address", typeOf(config->getDataObject("address")));
    EXPECT_EQ(Type::IntegerType, config->getInstanceProperty("priority").getTypeEnum());
    EXPECT_EQ(5, config->getInteger("priority"));
    EXPECT_EQ("on", config->getString("flag"));
    // Repeated foreign elements with one name collect in a single list, although no declaration
    // says that thing may occur more than once.
    DataObjectList& things = config->getList("thing");
    ASSERT_EQ(2u, things.size());
    EXPECT_EQ(Type::OpenDataObjectType, things[0]->getTypeEnum());
    EXPECT_EQ("text", things[0]->getSequence()->getText(0));
    EXPECT_EQ("k", things[0]->getString("kind"));
    // White space between the elements of a type that is not mixed is dropped.
    for (unsigned int i = 0; i < config->getSequence()->size(); ++i) {
        EXPECT_FALSE(config->getSequence()->isText(i)) << i;
    }

    std::string saved;
    DataObjectPtr again = s.roundTrip(config, "urn:test:config", "config", &saved);
    EXPECT_EQ("", difference(config, again)) << saved;
    EXPECT_NE(std::string::npos, saved.find("\"urn:foreign\"")) << saved;
    EXPECT_NE(std::string::npos, saved.find("\"urn:test:extension\"")) << saved;
    // No xsi:type is needed here, because a reload finds the types of address and priority through
    // their global declarations again and treats the foreign names as open again.
    EXPECT_EQ(std::string::npos, saved.find("xsi:type")) << saved;
    // The xml prefix is bound by the XML standard itself, so the attribute is written with it and
    // no declaration is added to the output.
    EXPECT_NE(std::string::npos, saved.find(" xml:lang=\"en\"")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("XML/1998")) << "never declared: " << saved;
}

// Two things do not fit the closed type, the stray attribute and the unknown element, hence two
// errors. Both are passed over and loading goes on, which the known element after them proves.
TEST(XmlDocuments, UndeclaredContentOfAClosedTypeIsSkippedAndCounted) {
    Schema s("open_content.xsd");
    DataObjectPtr config =
        s.load("<c:config xmlns:c='urn:test:config'><c:name>n</c:name>"
               "<c:closed stray='1'><c:unknown/><c:known>k</c:known></c:closed></c:config>");
    ASSERT_TRUE(config);
    EXPECT_EQ(2u, s.xml->getErrorCount()) << s.errors();
    EXPECT_NE(std::string::npos, s.errors().find("unknown")) << s.errors();
    EXPECT_EQ("k", config->getString("closed/known"));
}

TEST(XmlDocuments, SubstitutionGroupMembersLandInTheHeadProperty) {
    Schema s("substitution.xsd");
    DataObjectPtr component = s.load(
        "<a:component xmlns:a='urn:test:assembly' xmlns:cpp='urn:test:assembly:cpp' name='c1'>"
        "<cpp:implementation.cpp library='calc'/></a:component>");
    ASSERT_TRUE(component) << s.errors();
    // The element was implementation.cpp from another namespace, but it is read under the name of
    // the group's head. The type comes from the member element, so library is available.
    DataObjectPtr implementation = component->getDataObject("implementation");
    ASSERT_TRUE(implementation);
    EXPECT_EQ("urn:test:assembly:cpp#CPPImplementation", typeOf(implementation));
    EXPECT_EQ("calc", implementation->getString("library"));

    std::string saved;
    DataObjectPtr again = s.roundTrip(component, "urn:test:assembly", "component", &saved);
    EXPECT_EQ("", difference(component, again)) << saved;
    // The member's element name is written, not the head's. That name alone leads back to the
    // type, which is why no xsi:type is expected. The space at the end of the search string means
    // that an attribute follows.
    EXPECT_NE(std::string::npos, saved.find(":implementation.cpp ")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("xsi:type")) << saved;

    // A second member of the same group, this time with a qualified-name attribute: app:Calculator
    // is stored with its namespace, independent of the prefix.
    DataObjectPtr composite =
        s.load("<a:component xmlns:a='urn:test:assembly' xmlns:app='urn:app'>"
               "<a:implementation.composite name='app:Calculator'/></a:component>");
    ASSERT_TRUE(composite) << s.errors();
    EXPECT_EQ("urn:app#Calculator", composite->getString("implementation/name"));
}

TEST(XmlDocuments, QualifiedNamesResolveAgainstTheNamespacesInScope) {
    Schema s("qnames.xsd");
    DataObjectPtr binding =
        s.load("<n:binding xmlns:n='urn:test:names' xmlns:p='urn:p' type='n:Port'>"
               "<target xmlns:q='urn:q'>q:first</target><target>p:second</target></n:binding>");
    ASSERT_TRUE(binding) << s.errors();
    EXPECT_EQ("urn:test:names#Port", binding->getString("type"));
    EXPECT_EQ("urn:q#first", binding->getString("target[1]"));
    EXPECT_EQ("urn:p#second", binding->getString("target[2]"));
    std::string saved;
    DataObjectPtr again = s.roundTrip(binding, "urn:test:names", "binding", &saved);
    EXPECT_EQ("", difference(binding, again)) << saved;
    EXPECT_NE(std::string::npos, saved.find("\"urn:q\"")) << saved;

    // Text that is no qualified name is refused, not changed into another value.
    DataObjectPtr bad = s.load("<n:binding xmlns:n='urn:test:names'><target>::</target>"
                               "<target>a:b:c</target><target>ok</target></n:binding>");
    ASSERT_TRUE(bad);
    EXPECT_NE(std::string::npos, s.errors().find("Value \"::\" of target in")) << s.errors();
    EXPECT_NE(std::string::npos, s.errors().find("\"a:b:c\"")) << s.errors();
    ASSERT_EQ(1u, bad->getList("target").size());
    EXPECT_EQ("#ok", bad->getString("target[1]"));
}

TEST(XmlDocuments, AbsentValuesReadTheirDefaultsAndAreNotWritten) {
    Schema s("defaults.xsd");
    DataObjectPtr settings = s.load("<d:settings xmlns:d='urn:test:defaults'/>");
    ASSERT_TRUE(settings) << s.errors();
    // Reading a default does not count as setting it: isSet stays false while getInteger returns
    // 3. Saving goes by isSet, so the default is left to the schema instead of being fixed in the
    // document.
    EXPECT_FALSE(settings->isSet("retries"));
    EXPECT_EQ(3, settings->getInteger("retries"));
    EXPECT_EQ("composite", settings->getString("scope"));
    std::string saved = s.xml->save(settings, "urn:test:defaults", "settings", -1);
    EXPECT_EQ(std::string::npos, saved.find("scope")) << saved;
}

TEST(XmlDocuments, ForeignRootLoadsAsOpenDataObject) {
    XMLHelperPtr xml = HelperProvider::getXMLHelper();
    XMLDocumentPtr doc = xml->load("<r:report xmlns:r='urn:none' year='2024'>"
                                   "<r:item>1</r:item><r:item>2</r:item></r:report>");
    DataObjectPtr report = doc->getRootDataObject();
    ASSERT_TRUE(report);
    EXPECT_EQ(0u, xml->getErrorCount());
    EXPECT_EQ(Type::OpenDataObjectType, report->getTypeEnum());
    EXPECT_EQ("2024", report->getString("year"));
    ASSERT_EQ(2u, report->getList("item").size());
    EXPECT_EQ("2", report->getList("item")[1]->getSequence()->getText(0));
    std::string saved = xml->save(doc);
    EXPECT_EQ("", difference(report, xml->load(saved)->getRootDataObject())) << saved;
    EXPECT_NE(std::string::npos, saved.find("<r:item>2</r:item>")) << saved;
}

TEST(XmlDocuments, AnAmpersandInANamespaceNameSurvivesLoadAndSave) {
    XMLHelperPtr xml = HelperProvider::getXMLHelper();
    XMLDocumentPtr doc = xml->load("<r:report xmlns:r='urn:a&amp;b&#38;c'><r:item>1</r:item></r:report>");
    ASSERT_TRUE(doc->getRootDataObject());
    EXPECT_STREQ("urn:a&b&c", doc->getRootElementURI());
    std::string saved = xml->save(doc);
    XMLDocumentPtr again = xml->load(saved);
    EXPECT_STREQ("urn:a&b&c", again->getRootElementURI()) << saved;
    EXPECT_EQ(saved, xml->save(again));
}

TEST(XmlDocuments, SaveFormatIndentationDeclarationAndEncoding) {
    Schema s("sequences_choices.xsd");
    DataObjectPtr order = s.load(kOrder);
    ASSERT_TRUE(order);
    std::string flat = s.xml->save(order, "urn:test:orders", "order", -1);
    EXPECT_EQ(std::string::npos, flat.find('\n')) << flat;
    // A loaded document keeps its prefixes.
    EXPECT_EQ(0u, flat.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><o:order")) << flat;
    std::string indented = s.xml->save(order, "urn:test:orders", "order", 3);
    EXPECT_NE(std::string::npos, indented.find("\n   <o:customer>")) << indented;
    EXPECT_NE(std::string::npos, indented.find("\n      <o:sku>A1")) << indented;
    std::string lines = s.xml->save(order, "urn:test:orders", "order", 0);
    EXPECT_NE(std::string::npos, lines.find("\n<o:customer>")) << lines;

    order->setString("customer", "Zo\xc3\xab <&> \"q\"");
    XMLDocumentPtr doc = s.xml->createDocument(order, "urn:test:orders", "order");
    doc->setXMLDeclaration(false);
    std::string bare = s.xml->save(doc);
    EXPECT_EQ(0u, bare.find("<o:order")) << bare;
    EXPECT_EQ("Zo\xc3\xab <&> \"q\"", s.load(bare)->getString("customer"));
    doc->setXMLDeclaration(true);
    doc->setEncoding("ISO-8859-1");
    std::string latin = s.xml->save(doc);
    EXPECT_NE(std::string::npos, latin.find("Zo\xeb")) << latin;
    EXPECT_EQ("Zo\xc3\xab <&> \"q\"", s.load(latin)->getString("customer"));
}

TEST(XmlDocuments, FilesAndStreams) {
    Schema s("sequences_choices.xsd");
    DataObjectPtr order = s.load(kOrder);
    std::string path = ::testing::TempDir() + "order_round_trip.xml";
    s.xml->save(s.xml->createDocument(order, "urn:test:orders", "order"), path, 2);
    XMLDocumentPtr fromFile = s.xml->loadFile(path);
    EXPECT_EQ("", difference(order, fromFile->getRootDataObject()));
    // The file goes away while fromFile is still used below; the loaded document must not depend
    // on it.
    std::remove(path.c_str());

    std::ostringstream out;
    s.xml->save(fromFile, out);
    std::istringstream in(out.str());
    EXPECT_EQ("", difference(order, s.xml->load(in)->getRootDataObject()));
    // Saving to a path that cannot be opened throws, whereas loading from one returns a document
    // without a root and records an error.
    EXPECT_THROW(s.xml->save(fromFile, std::string("/no/such/dir/x.xml")),
                 SDOFileNotFoundException);
}

// A null factory makes the helper provide one and return the same one on each call. A factory that
// is passed in must be handed back itself, not a copy, or types defined through the XSD helper
// would not reach the XML helper.
TEST(XmlDocuments, HelpersShareOrCreateTheirFactory) {
    XMLHelperPtr own = HelperProvider::getXMLHelper(nullptr);
    ASSERT_TRUE(own->getDataFactory());
    EXPECT_EQ(own->getDataFactory(), own->getDataFactory());
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    EXPECT_EQ(xsd->getDataFactory(),
              HelperProvider::getXMLHelper(xsd->getDataFactory())->getDataFactory());
}

TEST(XmlDocuments, ReferencePropertiesAreNotFollowedOnSave) {
    DataFactoryPtr factory = DataFactory::getDataFactory();
    factory->addType("urn:r", "Node");
    factory->addPropertyToType("urn:r", "Node", "child", "urn:r", "Node");
    // The trailing flags make up a reference and not a containment, unlike child above. Pointing
    // it at the root closes the loop root, child, up, root, which a saver that followed references
    // would walk without end.
    factory->addPropertyToType("urn:r", "Node", "up", "urn:r", "Node", false, false, false);
    DataObjectPtr root = factory->create("urn:r", "Node");
    DataObjectPtr child = root->createDataObject("child");
    child->setDataObject("up", root);
    XMLHelperPtr xml = HelperProvider::getXMLHelper(factory);
    std::string saved = xml->save(root, "urn:r", "node", -1);
    EXPECT_NE(std::string::npos, saved.find("<ns1:node")) << saved;
    // The reference left out of the text is reported as one error, while the rest of the tree is
    // still written.
    EXPECT_EQ(1u, xml->getErrorCount());
    child->unset("up"); // the cycle of counted references would outlive the test otherwise
}

TEST(XmlDocuments, BinaryValuesInBase64AndHexadecimal) {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->define("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:bin'>"
                "<xs:element name='blob'><xs:complexType><xs:sequence>"
                "<xs:element name='data' type='xs:base64Binary' maxOccurs='unbounded'/>"
                "</xs:sequence><xs:attribute name='digest' type='xs:hexBinary'/>"
                "</xs:complexType></xs:element></xs:schema>");
    XMLHelperPtr xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
    // The first value is split by a line break inside its base64 text. Decoding must skip it, and
    // the saved form further down is expected in one piece.
    DataObjectPtr blob = xml->load("<b:blob xmlns:b='urn:bin' digest='00ff10'>"
                                   "<data>SGVs\nbG8=</data><data>AA==</data></b:blob>")
                             ->getRootDataObject();
    ASSERT_TRUE(blob);
    // The message is evaluated only if the comparison fails, so index 0 is not asked for while the
    // list is empty.
    EXPECT_EQ(0u, xml->getErrorCount()) << xml->getErrorMessage(0);
    char buffer[16] = {};
    // getBytes returns the number of bytes copied. The string is built from that count, since
    // binary data has no terminator to rely on.
    unsigned int length = blob->getBytes("data[1]", buffer, sizeof buffer);
    EXPECT_EQ("Hello", std::string(buffer, length));
    // Lengths count decoded bytes, not characters: four base64 characters with two of padding give
    // 1, and six hexadecimal digits give 3.
    EXPECT_EQ(1u, blob->getLength("data[2]"));
    EXPECT_EQ(3u, blob->getLength("digest"));
    std::string saved = xml->save(blob, "urn:bin", "blob", -1);
    EXPECT_NE(std::string::npos, saved.find(">SGVsbG8=<")) << saved;
    EXPECT_NE(std::string::npos, saved.find(">AA==<")) << saved;
    EXPECT_EQ("", difference(blob, xml->load(saved)->getRootDataObject())) << saved;

    xml->load("<b:blob xmlns:b='urn:bin'><data>not*base64</data></b:blob>");
    EXPECT_EQ(1u, xml->getErrorCount());
}

TEST(XmlDocuments, AnyTypeElementsHoldOpenObjects) {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->define("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:a'>"
                "<xs:element name='w'><xs:complexType><xs:sequence>"
                "<xs:element name='any' type='xs:anyType'/><xs:element name='untyped'/>"
                "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    XMLHelperPtr xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
    // An element declared without a type is an anyType by the rules of XML Schema, so both
    // children load as open objects: one holding an element and text, the other an attribute.
    // Since the declaration already leads there, no xsi:type is expected on saving.
    DataObjectPtr w =
        xml->load("<a:w xmlns:a='urn:a'><any><x>1</x>text</any><untyped k='v'/></a:w>")
            ->getRootDataObject();
    ASSERT_TRUE(w);
    EXPECT_EQ(0u, xml->getErrorCount());
    EXPECT_EQ(Type::OpenDataObjectType, w->getDataObject("any")->getTypeEnum());
    EXPECT_EQ("v", w->getString("untyped/k"));
    std::string saved = xml->save(w, "urn:a", "w", -1);
    EXPECT_EQ(std::string::npos, saved.find("xsi:type")) << saved;
    EXPECT_EQ("", difference(w, xml->load(saved)->getRootDataObject())) << saved;
}

TEST(XmlDocuments, DatesAndDateTimesKeepTheirFormAndInstant) {
    Schema s("dates.xsd");
    struct Case {
        // A leading @ marks an attribute; other paths name elements, with a 1-based index where
        // they repeat.
        const char* path;
        const char* text;    // as loaded
        const char* instant; // the value read back as text (UTC dateTime)
        const char* saved;   // as saved
    };
    // A date stands for midnight in its own offset: +02:00 gives 22:00 UTC on the day before, and
    // the offset is kept on saving, while Z is dropped. A dateTime is turned into UTC and rounded
    // to whole seconds: .250 goes down, .75 goes up to the next second, and hour 24 becomes
    // midnight of the following day. A plain time stays as the text it was.
    const Case cases[] = {
        {"@orderDate", "1999-10-20", "1999-10-20T00:00:00Z", "1999-10-20"},
        {"shipDate[1]", "1999-10-20Z", "1999-10-20T00:00:00Z", "1999-10-20"},
        {"shipDate[2]", "1999-10-20+02:00", "1999-10-19T22:00:00Z", "1999-10-20+02:00"},
        {"shipDate[3]", "1999-10-20-05:30", "1999-10-20T05:30:00Z", "1999-10-20-05:30"},
        {"stamp[1]", "2026-12-22T10:30:00+02:00", "2026-12-22T08:30:00Z", "2026-12-22T08:30:00Z"},
        {"stamp[2]", "2026-12-22T10:30:00.250Z", "2026-12-22T10:30:00Z", "2026-12-22T10:30:00Z"},
        {"stamp[3]", "2026-12-22T10:30:00.75-01:30", "2026-12-22T12:00:01Z",
         "2026-12-22T12:00:01Z"},
        {"stamp[4]", "2026-12-31T24:00:00Z", "2027-01-01T00:00:00Z", "2027-01-01T00:00:00Z"},
        {"at", "10:30:00.5+02:00", "10:30:00.5+02:00", "10:30:00.5+02:00"},
    };
    std::string doc = "<d:order xmlns:d='urn:test:dates'";
    std::string children;
    for (const Case& c : cases) {
        std::string path = c.path;
        if (path[0] == '@') {
            doc += " " + path.substr(1) + "='" + c.text + "'";
        } else {
            // The index is cut off, so shipDate[2] becomes a shipDate element; without a bracket,
            // find returns npos and the whole path is kept. Rows that share a name must therefore
            // stand in index order, as position in the document is what gives them their index.
            std::string name = path.substr(0, path.find('['));
            children += "<" + name + ">" + c.text + "</" + name + ">";
        }
    }
    doc += ">" + children + "</d:order>";

    DataObjectPtr order = s.load(doc);
    ASSERT_TRUE(order);
    EXPECT_EQ("", s.errors());
    std::string saved;
    DataObjectPtr again = s.roundTrip(order, "urn:test:dates", "order", &saved);
    ASSERT_TRUE(again) << saved;
    EXPECT_EQ("", difference(order, again)) << saved;
    for (const Case& c : cases) {
        std::string path = c.path[0] == '@' ? c.path + 1 : c.path;
        EXPECT_EQ(c.instant, order->getString(path)) << c.text;
        // The delimiters on both sides matter: without them a plain date would also match the
        // start of one that has an offset.
        std::string expected = c.path[0] == '@' ? std::string("orderDate=\"") + c.saved + "\""
                                                : std::string(">") + c.saved + "<";
        EXPECT_NE(std::string::npos, saved.find(expected)) << c.text << "\n" << saved;
    }
    // Normalising must settle after one pass: saving the reloaded object gives the same text, byte
    // for byte.
    EXPECT_EQ(saved, s.xml->save(again, "urn:test:dates", "order", 2));
}

TEST(XmlDocuments, DatesSetByTheProgramAreSavedInTheDateForm) {
    Schema s("dates.xsd");
    DataObjectPtr order = s.xml->getDataFactory()->create("urn:test:dates", "order");
    const time_t day = 940377600; // 1999-10-20T00:00:00Z
    struct Case {
        time_t value;
        const char* saved;
    };
    // The date carries an instant and no offset, so saving picks the offset at which that instant
    // is midnight. Two hours before UTC midnight is midnight at +02:00. Fourteen hours after it is
    // midnight of the next day at +10:00. The last two rows leave the range of four-digit positive
    // years, giving a sign and a fifth digit.
    const Case cases[] = {
        {day, "1999-10-20"},
        {day - 2 * 3600, "1999-10-20+02:00"},
        {day + 14 * 3600, "1999-10-21+10:00"},
        {day + 13, "1999-10-20"}, // not a whole minute: the UTC day, the time dropped
        {-62198755200, "-0001-01-01"},
        {253402300800, "10000-01-01"},
    };
    for (const Case& c : cases) {
        order->setDate("orderDate", SDODate(c.value));
        std::string saved = s.xml->save(order, "urn:test:dates", "order", -1);
        EXPECT_NE(std::string::npos, saved.find(std::string("orderDate=\"") + c.saved + "\""))
            << saved;
        DataObjectPtr again = s.load(saved);
        ASSERT_TRUE(again) << saved;
        // Subtracting the seconds changes just the row with 13 seconds, which comes back as the
        // UTC midnight before it. This holds because that row lies in the first minute of its day;
        // a new row with odd seconds later in the day would need a different expectation.
        EXPECT_EQ(c.value - c.value % 60, again->getDate("orderDate").getTime()) << saved;
    }
}
