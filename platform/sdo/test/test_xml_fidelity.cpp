// What a load and a save keep: documents compared element by element with their saved text.
#include "commonj/sdo/SDO.h"
#include "commonj/sdo/xml/LibXml.h"
#include "commonj/sdo/xml/XMLTreeComparison.h"
#include "test_xml_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace commonj::sdo;
using sdo_xml_test::dataPath;
using sdo_xml_test::realSchema;
using sdo_xml_test::roundTripChanges;

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

XMLHelperPtr helperFor(const std::vector<std::string>& schemas) {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    for (const std::string& schema : schemas) {
        xsd->defineFile(dataPath(schema));
        EXPECT_EQ(0u, xsd->getErrorCount()) << schema << ": " << xsd->getErrorMessage(0);
    }
    return HelperProvider::getXMLHelper(xsd->getDataFactory());
}

const char* const kFidelity = "urn:test:fidelity";

} // namespace

TEST(XmlFidelity, DocumentsSurviveALoadAndASaveUnchanged) {
    struct Case {
        const char* document;
        std::vector<std::string> schemas;
    };
    const Case cases[] = {
        // Namespaces used only in values: an XSD and a WSDL read as plain documents, a prefix
        // in open-content text, an encoded array type, a default namespace.
        {"fidelity/wsdl-as-document.xml", {}},
        {"fidelity/encoded.xml", {}},
        // Order inside a repeating choice; lang beside xml:lang.
        {"fidelity/section.xml", {"fidelity/fidelity.xsd"}},
        // Nil values, xsi:type on anyType and in open content, one local name in two
        // namespaces, a boolean written as a digit, a QName attribute.
        {"fidelity/values.xml", {"fidelity/fidelity.xsd"}},
    };
    for (const Case& c : cases) {
        XMLHelperPtr xml = helperFor(c.schemas);
        std::string saved;
        EXPECT_EQ("", roundTripChanges(xml, fileText(dataPath(c.document)), &saved))
            << c.document << "\n"
            << saved;
    }
}

TEST(XmlFidelity, RealWorldSchemasDefineAndTheirDocumentsSurvive) {
    const std::string saml = "/usr/share/xml/opensaml/";
    const std::string tooling = "/usr/share/xml/xmltooling/";
    struct Case {
        std::vector<std::string> schemas;
        std::string document; // empty: the schemas only
    };
    const Case cases[] = {
        // XML Schema itself, typing itself and the WSDL 1.1 schema read as documents.
        {{"XSD_1.0/XMLSchema.xsd"}, realSchema("XSD_1.0/XMLSchema.xsd")},
        {{"XSD_1.0/XMLSchema.xsd"}, realSchema("WSDL/wsdl.xsd")},
        // Local complex types whose attributes and attribute groups interleave.
        {{"XSD_1.0/XMLSchema.xsd"}, realSchema("XHTML/xhtml1-strict.xsd")},
        {{"XHTML/xhtml1-strict.xsd"}, dataPath("fidelity/xhtml.xml")},
        // Paragraphs, lists and notes interleaved in a DocBook section keep their order.
        {{"/usr/share/xml/docbook/schema/xsd/5.0/docbook.xsd"},
         dataPath("fidelity/docbook-article.xml")},
        {{"WSDL/soap-envelope.xsd", "WSDL/soap-encoding.xsd"}, dataPath("fidelity/encoded.xml")},
        {{tooling + "xmldsig-core-schema.xsd", tooling + "xenc-schema.xsd",
          saml + "saml-schema-assertion-2.0.xsd"},
         dataPath("fidelity/saml-assertion.xml")},
        {{tooling + "xmldsig-core-schema.xsd", tooling + "xenc-schema.xsd",
          saml + "saml-schema-assertion-2.0.xsd", saml + "saml-schema-protocol-2.0.xsd",
          saml + "saml-schema-metadata-2.0.xsd", saml + "saml-schema-authn-context-types-2.0.xsd",
          saml + "saml-schema-authn-context-x509-2.0.xsd", "XLINK/xlink.xsd"},
         ""},
    };
    for (const Case& c : cases) {
        XSDHelperPtr xsd = HelperProvider::getXSDHelper();
        for (const std::string& schema : c.schemas) {
            const std::string path = realSchema(schema);
            ASSERT_TRUE(std::ifstream(path).good()) << path << " is missing: run scripts/setup";
            xsd->defineFile(path);
            for (unsigned int i = 0; i < xsd->getErrorCount(); ++i) {
                ADD_FAILURE() << path << ": " << xsd->getErrorMessage(i);
            }
        }
        if (!c.document.empty()) {
            XMLHelperPtr xml = HelperProvider::getXMLHelper(xsd->getDataFactory());
            std::string saved;
            EXPECT_EQ("", roundTripChanges(xml, fileText(c.document), &saved))
                << c.document << "\n"
                << saved.substr(0, 2000);
        }
    }
}

TEST(XmlFidelity, ValuesAreReadAsTheirTypesSay) {
    XMLHelperPtr xml = helperFor({"fidelity/fidelity.xsd"});
    DataObjectPtr values =
        xml->loadFile(dataPath("fidelity/values.xml"))->getRootDataObject();
    ASSERT_TRUE(values);
    // Nil values are set, read as zero and say that they are nil.
    DataObjectList& v = values->getList("v");
    ASSERT_EQ(3u, v.size());
    EXPECT_FALSE(v.isNull(0));
    EXPECT_TRUE(v.isNull(1));
    EXPECT_EQ(3, v.getInteger(2));
    const Property& s = values->getType().getProperty("s");
    EXPECT_TRUE(values->isSet(s));
    EXPECT_TRUE(values->isNull(s));
    EXPECT_EQ("", values->getString(s));
    // The QName attribute is data: "uri#local".
    EXPECT_EQ(std::string(kFidelity) + "#values", values->getString("ref"));
    EXPECT_TRUE(values->getBoolean("mustUnderstand"));
    // A simple value on an anyType element: an open object holding the text.
    EXPECT_EQ("alice", values->getDataObject("AttributeValue[1]")->getString(""));
    // The declared attribute and the foreign one of the same local name are two properties.
    EXPECT_EQ("y", values->getString("class"));
    PropertyList properties = values->getInstanceProperties();
    int toProperties = 0;
    for (const Property& property : properties) {
        toProperties += property.getXMLInfo().xmlName(property.getNameString()) == "To";
    }
    EXPECT_EQ(2, toProperties);

    // Set by a program, a nil value is written as one.
    DataObjectPtr made = xml->getDataFactory()->create(kFidelity, "Values");
    made->getList("v").appendNull();
    made->setNull(made->getType().getProperty("s"));
    made->setBoolean("mustUnderstand", false);
    std::string text = xml->save(made, kFidelity, "values", -1);
    EXPECT_NE(std::string::npos, text.find(":v xsi:nil=\"true\"/>")) << text;
    EXPECT_NE(std::string::npos, text.find(":s xsi:nil=\"true\"/>")) << text;
    EXPECT_NE(std::string::npos, text.find("mustUnderstand=\"0\"")) << text;
    EXPECT_EQ(0u, xml->getErrorCount());
}

TEST(XmlFidelity, GeneratedPrefixesNeverCaptureADocumentsOwn) {
    // The document binds ns1 itself, deeper down, to another namespace than the generated
    // prefix of the root's namespace; the saved text stays correct.
    XMLHelperPtr xml = helperFor({});
    const std::string text =
        "<r:root xmlns:r='urn:r'><r:a xmlns:ns1='urn:other'><r:b>ns1:x</r:b>"
        "<ns1:c>y</ns1:c></r:a></r:root>";
    DataObjectPtr root = xml->load(text)->getRootDataObject();
    ASSERT_TRUE(root);
    // Saved under another namespace, the root's own declarations still come along.
    std::string saved = xml->save(root, "urn:elsewhere", "top", -1);
    EXPECT_EQ(0u, xml->getErrorCount());
    DataObjectPtr again = xml->load(saved)->getRootDataObject();
    ASSERT_TRUE(again) << saved;
    EXPECT_EQ("", sdo_xml_test::difference(root, again)) << saved;
    EXPECT_EQ("", roundTripChanges(xml, text));
}

TEST(XmlFidelity, ManyOpenNamesInManyNamespacesKeepTheirIdentity) {
    // More names and prefixes than a small object searches one by one: the same local name in
    // a dozen namespaces, as an element and as an attribute, each namespace coming back after
    // the others, and as many prefixes used only inside text.
    const int namespaces = 12;
    std::string text = "<r:root xmlns:r='urn:r'";
    for (int n = 0; n < namespaces; ++n) {
        const std::string k = std::to_string(n);
        text += " xmlns:n" + k + "='urn:n" + k + "' xmlns:q" + k + "='urn:q" + k + "'";
    }
    text += ">";
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < namespaces; ++n) {
            const std::string p = "n" + std::to_string(n);
            text += "<" + p + ":x " + p + ":a='" + p + "' a='" + std::to_string(round) + "'>" +
                    "q" + std::to_string(n) + ":v" + std::to_string(round) + "</" + p + ":x>";
        }
        text += "<r:x a='" + std::to_string(round) + "'/>";
    }
    text += "</r:root>";
    XMLHelperPtr xml = helperFor({});
    std::string saved;
    EXPECT_EQ("", roundTripChanges(xml, text, &saved)) << saved;

    DataObjectPtr root = xml->load(text)->getRootDataObject();
    ASSERT_TRUE(root);
    EXPECT_EQ(0u, xml->getErrorCount());
    // One list per namespace, each holding both rounds.
    PropertyList properties = root->getInstanceProperties();
    ASSERT_EQ(static_cast<unsigned>(namespaces + 1), properties.size());
    for (const Property& property : properties) {
        const PropertyXMLInfo& info = property.getXMLInfo();
        EXPECT_EQ("x", info.xmlName(property.getNameString())) << property.getNameString();
        DataObjectList& list = root->getList(property);
        ASSERT_EQ(2u, list.size()) << info.namespaceURI;
        // The unqualified attribute a, whatever name it got beside a qualified one.
        DataObjectPtr second = list.getDataObject(1);
        std::string round;
        for (const Property& attribute : second->getInstanceProperties()) {
            if (attribute.getXMLInfo().kind == PropertyXMLInfo::Attribute &&
                attribute.getXMLInfo().namespaceURI.empty()) {
                round = second->getString(attribute);
            }
        }
        EXPECT_EQ("1", round) << info.namespaceURI;
    }
    EXPECT_EQ("urn:n11", root->getInstanceProperty("x_12").getXMLInfo().namespaceURI);
}

TEST(XmlFidelity, WhatCannotBeKeptIsReported) {
    XMLHelperPtr xml = helperFor({"fidelity/fidelity.xsd"});
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"attribute on an element of simple type",
         "<f:values xmlns:f='urn:test:fidelity'><f:s xml:lang='en'>x</f:s></f:values>",
         "Attribute xml:lang of <s> is not declared"},
        {"foreign element in a closed type",
         "<f:section xmlns:f='urn:test:fidelity' xmlns:o='urn:o'><o:para>x</o:para></f:section>",
         "Element <para> is not declared"},
        {"internal entity", "<!DOCTYPE f:section [<!ENTITY who 'world'>]>"
                            "<f:section xmlns:f='urn:test:fidelity'><f:para>hello &who;!</f:para>"
                            "</f:section>",
         "Entity reference &who; in <para>"},
        // xsi:nil says there is no value: what the element holds all the same is not kept.
        {"text inside a nil value",
         "<f:values xmlns:f='urn:test:fidelity' "
         "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>"
         "<f:v>1</f:v><f:s xsi:nil='true'>kept?</f:s></f:values>",
         "Nil element <s> has content; skipped"},
        {"elements inside a nil object",
         "<f:section xmlns:f='urn:test:fidelity' "
         "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>"
         "<f:list xsi:nil='true'><f:item>x</f:item></f:list></f:section>",
         "Nil element <list> has content; skipped"},
    };
    for (const Case& c : cases) {
        XMLDocumentPtr doc = xml->load(c.text);
        std::string errors;
        for (unsigned int i = 0; i < xml->getErrorCount(); ++i) {
            errors += xml->getErrorMessage(i);
        }
        EXPECT_NE(std::string::npos, errors.find(c.error)) << c.name << ": " << errors;
    }
}

TEST(XmlFidelity, ADeclarationWhosePrefixIsNoNameIsReportedAndNeverWritten) {
    XMLHelperPtr xml = HelperProvider::getXMLHelper();
    XMLDocumentPtr doc =
        xml->load("<c:config xmlns:c='urn:c' xmlns:x:='urn:c'><c:name>a</c:name></c:config>");
    ASSERT_TRUE(doc && doc->getRootDataObject());
    ASSERT_EQ(1u, xml->getErrorCount());
    EXPECT_STREQ("Namespace declaration xmlns:x: on <config> not kept: \"x:\" is not a valid prefix",
                 xml->getErrorMessage(0));
    const std::string saved = xml->save(doc);
    EXPECT_EQ(std::string::npos, saved.find("x:")) << saved;
    XMLDocumentPtr again = xml->load(saved);
    EXPECT_EQ(0u, xml->getErrorCount()) << saved;
    EXPECT_EQ(saved, xml->save(again));
}

TEST(XmlFidelity, ComparisonSeesWhatAValueMeansNotHowItIsWritten) {
    auto changes = [](const std::string& original, const std::string& saved) {
        xml::ParseResult a = xml::parseXml(original.data(), original.size(), std::string());
        xml::ParseResult b = xml::parseXml(saved.data(), saved.size(), std::string());
        std::string lines;
        for (const std::string& line : xml::compareElements(xmlDocGetRootElement(a.doc.get()),
                                                            xmlDocGetRootElement(b.doc.get()))) {
            lines += line + "\n";
        }
        return lines;
    };
    struct Case {
        const char* name;
        const char* original;
        const char* saved;
        const char* change; // empty: none
    };
    const Case cases[] = {
        {"other prefixes, same names", "<a:r xmlns:a='urn:a' a:t='a:x'>a:y</a:r>",
         "<b:r xmlns:b='urn:a' b:t='b:x'>b:y</b:r>", ""},
        {"unprefixed name read in the default namespace", "<r xmlns='urn:a' t='x'/>",
         "<b:r xmlns:b='urn:a' t='b:x'/>", ""},
        {"text that names no namespace", "<r>http://example.org 12:30</r>",
         "<r>http://example.org 12:30</r>", ""},
        {"prefix in text left unbound", "<r xmlns:q='urn:q'>q:v</r>", "<r>q:v</r>",
         "/r[1]/text(): \"q:v\" named {urn:q}v, now its prefix is not bound"},
        {"prefix in an attribute bound elsewhere", "<r xmlns:q='urn:q' t='q:v'/>",
         "<r xmlns:q='urn:other' t='q:v'/>",
         "/r[1]: attribute t \"q:v\" named {urn:q}v, now {urn:other}v"},
        {"element in another namespace", "<r xmlns:q='urn:q'><q:e/></r>",
         "<r xmlns:q='urn:other'><q:e/></r>", "{urn:q}e"},
    };
    for (const Case& c : cases) {
        const std::string found = changes(c.original, c.saved);
        if (*c.change == '\0') {
            EXPECT_EQ("", found) << c.name;
        } else {
            EXPECT_NE(std::string::npos, found.find(c.change)) << c.name << ": " << found;
        }
    }
}

TEST(XmlFidelity, RoundTripToolReportsWhatASaveChanged) {
    auto run = [](const std::string& arguments, std::string& output) {
        const std::string command = std::string(SDO_ROUNDTRIP_TOOL) + " " + arguments + " 2>&1";
        output.clear();
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, n);
        }
        int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string output;
    EXPECT_EQ(0, run(dataPath("fidelity/fidelity.xsd") + " " + dataPath("fidelity/values.xml"),
                     output))
        << output;
    // Without its schema the section loads as open content and keeps everything too.
    EXPECT_EQ(0, run(dataPath("fidelity/section.xml"), output)) << output;
    // A closed type that does not declare what the document holds: reported, with the path.
    EXPECT_EQ(1, run(dataPath("sequences_choices.xsd") + " " + dataPath("fidelity/foreign.xml"),
                     output));
    EXPECT_NE(std::string::npos, output.find("load: Element <colour> is not declared")) << output;
    EXPECT_NE(std::string::npos, output.find("differs /o:order[1]/o:colour[1]: element "
                                             "{urn:test:orders}colour lost"))
        << output;
    EXPECT_EQ(2, run("--indent", output)) << output;
    EXPECT_NE(std::string::npos, output.find("usage:")) << output;
}
