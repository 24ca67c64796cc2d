// Tests of building, navigating, changing and serialising dendrix trees, and of the libxml2
// access that the data-object converter uses.
#include <dendrix/dendrix.h>

#include "dendrix_libxml.h"

#include <libxml/parser.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// libxml2 takes its strings as xmlChar.
const xmlChar* xmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Exercises dendrix trees from the outside: each test builds or parses a tree, changes it, and
// compares its serialised text with an exact string or looks nodes up again. The fixture supplies
// a fresh environment and short helpers for parsing, serialising and reaching a node's element.
// Ownership is part of what is tested, so the tests free namespaces, source trees or documents
// early and then read what should have survived. The last test goes through raw libxml2 trees that
// dendrix takes over.
class Dendrix : public testing::Test {
protected:
    // Runs after the test body, so trees and strings made with env must be freed inside the test
    // itself.
    void TearDown() override { ostrak_env_free(env); }

    // The XML text of node, freed here.
    std::string text(const dendrix_node_t* node) {
        char* xml = dendrix_node_to_string(env, node);
        EXPECT_NE(xml, nullptr) << ostrak_error_get_message(ostrak_env_get_error(env));
        // A null result becomes an empty string, so the test reports a failed comparison instead
        // of building a string from null.
        const std::string result = xml != nullptr ? xml : "";
        OSTRAK_FREE(env, xml);
        return result;
    }

    // The expectation only records the failure and null is still returned, so callers assert on
    // the result before using it.
    dendrix_node_t* parse(const std::string& xml) {
        dendrix_node_t* root = dendrix_parser_parse_buffer(env, xml.data(), xml.size());
        EXPECT_NE(root, nullptr) << ostrak_error_get_message(ostrak_env_get_error(env));
        return root;
    }

    dendrix_element_t* element(dendrix_node_t* node) { return dendrix_node_get_element(env, node); }

    // GoogleTest builds a new fixture object for each test, so an error left in env by one test is
    // not seen by the next.
    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_CRITICAL);
};

} // namespace

TEST_F(Dendrix, BuildsTheCalculatorRequestAndWritesItThroughAMemoryWriter) {
    dendrix_namespace_t* ns = dendrix_namespace_create(env, "http://sample/calculator", "ns1");
    dendrix_node_t* add = nullptr;
    // A null parent makes a root. The call returns the element, while its node comes back through
    // the last argument.
    dendrix_element_t* addElement = dendrix_element_create(env, nullptr, "add", ns, &add);
    ASSERT_NE(addElement, nullptr);
    EXPECT_EQ(dendrix_element_get_node(env, addElement), add);
    dendrix_namespace_free(env, ns); // elements keep what they need
    const char* operands[][2] = {{"param1", "40"}, {"param2", "8"}};
    for (const auto& operand : operands) {
        dendrix_node_t* param = nullptr;
        // The parameters have no namespace. Since add binds only the prefix ns1 and no default
        // namespace, they are written as plain <param1> without xmlns="".
        dendrix_element_t* paramElement =
            dendrix_element_create(env, add, operand[0], nullptr, &param);
        ASSERT_EQ(dendrix_element_set_text(env, paramElement, operand[1]), OSTRAK_SUCCESS);
    }

    const std::string expected =
        "<ns1:add xmlns:ns1=\"http://sample/calculator\"><param1>40</param1>"
        "<param2>8</param2></ns1:add>";
    // The arguments after env are encoding, declaration, compression and type. The output owns the
    // writer, so freeing the output is enough and the writer is not freed separately.
    dendrix_output_t* output =
        dendrix_output_create(env, dendrix_xml_writer_create_for_memory(env, nullptr, 0, 0, 1));
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(dendrix_node_serialize(env, add, output), OSTRAK_SUCCESS);
    char* written = dendrix_xml_writer_get_xml(env, dendrix_output_get_xml_writer(env, output));
    // One side is a std::string, so this compares the characters and not the addresses.
    EXPECT_EQ(written, expected);
    EXPECT_EQ(dendrix_xml_writer_get_xml_length(env, dendrix_output_get_xml_writer(env, output)),
              expected.size());
    OSTRAK_FREE(env, written);
    dendrix_output_free(env, output);

    // The 0 in the encoding position is a null pointer; the 1 after it asks for the XML
    // declaration.
    output = dendrix_output_create(env, dendrix_xml_writer_create_for_memory(env, 0, 1, 0, 1));
    dendrix_node_serialize(env, add, output);
    written = dendrix_xml_writer_get_xml(env, dendrix_output_get_xml_writer(env, output));
    // The declaration is followed directly by the element, without a line break.
    EXPECT_EQ(written, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + expected);
    OSTRAK_FREE(env, written);
    dendrix_output_free(env, output);
    // Serialising twice through writers has left the tree unchanged, and the plain node text has
    // no declaration.
    EXPECT_EQ(text(add), expected);

    EXPECT_EQ(dendrix_xml_writer_create_for_memory(env, "ISO-8859-1", 0, 0, 1), nullptr);
    // The number has to be read before the next refused call, which fails for another reason.
    EXPECT_EQ(ostrak_error_get_number(ostrak_env_get_error(env)),
              OSTRAK_ERROR_XML_UNSUPPORTED_ENCODING);
    // Here the encoding is fine and the compression of 1 is what gets refused.
    EXPECT_EQ(dendrix_xml_writer_create_for_memory(env, nullptr, 0, 1, 1), nullptr);
    dendrix_node_free_tree(env, add);
}

TEST_F(Dendrix, NavigatesByKindAndReadsElementText) {
    // The root has six children in this order: text, comment, a, a single space, the processing
    // instruction and b. The space is a text node of its own, which matters for the sibling steps
    // below.
    dendrix_node_t* root = parse("<r>lead<!--note--><a>1</a> <?pi data?><b>x<c/>y</b></r>");
    ASSERT_NE(root, nullptr);
    // Compares with the bare number to pin the value of the element kind, not just its name.
    EXPECT_EQ(dendrix_node_get_node_type(env, root), 2);
    EXPECT_EQ(dendrix_node_get_parent(env, root), nullptr);

    dendrix_node_t* lead = dendrix_node_get_first_child(env, root);
    EXPECT_EQ(dendrix_node_get_node_type(env, lead), DENDRIX_NODE_TEXT);
    EXPECT_STREQ(dendrix_node_get_value(env, lead), "lead");
    // Text nodes have no element, so the lookup gives null.
    EXPECT_EQ(dendrix_node_get_element(env, lead), nullptr);
    dendrix_node_t* comment = dendrix_node_get_next_sibling(env, lead);
    EXPECT_EQ(dendrix_node_get_node_type(env, comment), DENDRIX_NODE_COMMENT);
    EXPECT_STREQ(dendrix_node_get_value(env, comment), "note");
    EXPECT_EQ(dendrix_node_get_previous_sibling(env, comment), lead);
    // The last child is b.
    EXPECT_EQ(dendrix_node_get_node_type(env, dendrix_node_get_last_child(env, root)),
              DENDRIX_NODE_ELEMENT);

    // Steps over the text and the comment to reach a.
    dendrix_node_t* a = dendrix_node_get_first_element_child(env, root);
    EXPECT_STREQ(dendrix_element_get_localname(env, element(a)), "a");
    EXPECT_STREQ(dendrix_element_get_text(env, element(a)), "1");
    EXPECT_EQ(dendrix_node_get_parent(env, a), root);
    EXPECT_EQ(dendrix_node_get_first_element_child(env, root), a) << "one record per node";
    // Between a and b lie the space and the processing instruction, and both are skipped.
    dendrix_node_t* b = dendrix_node_get_next_element_sibling(env, a);
    EXPECT_EQ(dendrix_node_get_node_type(env, dendrix_node_get_previous_sibling(env, b)),
              DENDRIX_NODE_PI);
    // The element c splits the text of b into two nodes, "x" and "y", which are read as one
    // string.
    EXPECT_STREQ(dendrix_element_get_text(env, element(b)), "xy") << "own text, joined";
    EXPECT_EQ(dendrix_node_get_next_element_sibling(env, b), nullptr);
    // An element has no value of its own; its text is reached through the element functions.
    EXPECT_EQ(dendrix_node_get_value(env, b), nullptr);

    // Setting text replaces both text nodes but keeps the child element c, and the new text comes
    // after it.
    ASSERT_EQ(dendrix_element_set_text(env, element(b), "z & <z>"), OSTRAK_SUCCESS);
    // The markup characters are given raw and escaped when written, so callers must not escape
    // them first.
    EXPECT_EQ(text(b), "<b><c/>z &amp; &lt;z&gt;</b>");
    // Null removes the text; reading it afterwards gives an empty string and not null.
    dendrix_element_set_text(env, element(b), nullptr);
    EXPECT_STREQ(dendrix_element_get_text(env, element(b)), "");
    EXPECT_EQ(text(b), "<b><c/></b>");
    dendrix_node_free_tree(env, root);
}

TEST_F(Dendrix, DeclaresNamespacesOnlyWhereNeeded) {
    dendrix_namespace_t* soap =
        dendrix_namespace_create(env, "http://schemas.xmlsoap.org/soap/envelope/", "soapenv");
    // A null prefix makes this a default namespace.
    dendrix_namespace_t* service = dendrix_namespace_create(env, "urn:echo", nullptr);
    dendrix_node_t* envelope = nullptr;
    dendrix_element_create(env, nullptr, "Envelope", soap, &envelope);
    dendrix_node_t* body = nullptr;
    // Body uses the same prefix and URI as its parent, so the text below shows no second
    // declaration.
    dendrix_element_create(env, envelope, "Body", soap, &body);
    dendrix_node_t* echo = nullptr;
    dendrix_element_create(env, body, "echo", service, &echo);
    dendrix_node_t* inner = nullptr;
    dendrix_element_create(env, echo, "value", service, &inner);
    dendrix_node_t* plain = nullptr;
    // An element without namespace under xmlns="urn:echo" would fall into urn:echo when read back,
    // so it has to be written with xmlns="".
    dendrix_element_create(env, echo, "plain", nullptr, &plain);
    dendrix_text_create(env, inner, "hi");

    EXPECT_EQ(text(envelope),
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
              "<soapenv:Body><echo xmlns=\"urn:echo\"><value>hi</value><plain xmlns=\"\"/></echo>"
              "</soapenv:Body></soapenv:Envelope>");
    EXPECT_STREQ(dendrix_element_get_namespace_uri(env, element(inner)), "urn:echo");
    // Being in a default namespace means there is a URI but no prefix.
    EXPECT_EQ(dendrix_element_get_namespace_prefix(env, element(inner)), nullptr);
    EXPECT_EQ(dendrix_element_get_namespace_uri(env, element(plain)), nullptr);
    EXPECT_STREQ(dendrix_element_find_namespace_uri(env, element(plain), "soapenv"),
                 "http://schemas.xmlsoap.org/soap/envelope/");
    // A null prefix asks for the default namespace. The nearest declaration is the xmlns="" on
    // plain, so the answer is null although echo declares urn:echo further up.
    EXPECT_EQ(dendrix_element_find_namespace_uri(env, element(plain), nullptr), nullptr);
    EXPECT_EQ(dendrix_element_get_first_child_with_qname(
                  env, element(envelope), "http://schemas.xmlsoap.org/soap/envelope/", "Body"),
              body);
    // A null URI stands for no namespace and not for any namespace, so the soapenv Body does not
    // match.
    EXPECT_EQ(dendrix_element_get_first_child_with_qname(env, element(envelope), nullptr, "Body"),
              nullptr);

    ostrak_qname_t* qname = dendrix_element_get_qname(env, element(body));
    EXPECT_STREQ(ostrak_qname_get_localpart(env, qname), "Body");
    EXPECT_STREQ(ostrak_qname_get_prefix(env, qname), "soapenv");
    ostrak_qname_free(env, qname);

    EXPECT_EQ(dendrix_element_declare_namespace(env, element(envelope), "urn:x", "x"),
              OSTRAK_SUCCESS);
    // Declaring the same pair again succeeds, while the next call fails because x would change its
    // meaning on the same element.
    EXPECT_EQ(dendrix_element_declare_namespace(env, element(envelope), "urn:x", "x"),
              OSTRAK_SUCCESS);
    EXPECT_EQ(dendrix_element_declare_namespace(env, element(envelope), "urn:y", "x"),
              OSTRAK_FAILURE);
    EXPECT_EQ(dendrix_element_create(env, envelope, "bad:name", nullptr, nullptr), nullptr);
    // The first child of inner is the text "hi", used here as a parent.
    EXPECT_EQ(dendrix_element_create(env, dendrix_node_get_first_child(env, inner), "t", nullptr,
                                     nullptr),
              nullptr)
        << "a text node has no children";
    EXPECT_EQ(dendrix_namespace_create(env, "", "p"), nullptr);
    dendrix_namespace_free(env, soap);
    dendrix_namespace_free(env, service);
    dendrix_node_free_tree(env, envelope);
}

TEST_F(Dendrix, SetsAndReadsAttributesWithAndWithoutNamespace) {
    dendrix_node_t* node = nullptr;
    dendrix_element_t* e = dendrix_element_create(env, nullptr, "e", nullptr, &node);
    dendrix_namespace_t* soap = dendrix_namespace_create(env, "urn:soap", "s");
    // Without a prefix this would be a default namespace, which in XML does not apply to
    // attributes.
    dendrix_namespace_t* unprefixed = dendrix_namespace_create(env, "urn:other", nullptr);
    ASSERT_EQ(dendrix_element_add_attribute(env, e, "id", nullptr, "1"), OSTRAK_SUCCESS);
    // The same name a second time replaces the value, so only one id shows up in the text.
    ASSERT_EQ(dendrix_element_add_attribute(env, e, "id", nullptr, "2 \"quoted\""), OSTRAK_SUCCESS);
    ASSERT_EQ(dendrix_element_add_attribute(env, e, "mustUnderstand", soap, "1"), OSTRAK_SUCCESS);
    // An attribute can be in a namespace only through a prefix, so one is made up: ns1, the first
    // free number.
    ASSERT_EQ(dendrix_element_add_attribute(env, e, "kind", unprefixed, "k"), OSTRAK_SUCCESS);

    EXPECT_STREQ(dendrix_element_get_attribute_value(env, e, nullptr, "id"), "2 \"quoted\"");
    EXPECT_STREQ(dendrix_element_get_attribute_value(env, e, "urn:soap", "mustUnderstand"), "1");
    // The namespace is part of the name, so a lookup without one does not find s:mustUnderstand.
    EXPECT_EQ(dendrix_element_get_attribute_value(env, e, nullptr, "mustUnderstand"), nullptr);
    EXPECT_STREQ(dendrix_element_get_attribute_value(env, e, "urn:other", "kind"), "k");
    EXPECT_EQ(text(node),
              "<e xmlns:s=\"urn:soap\" xmlns:ns1=\"urn:other\" id=\"2 &quot;quoted&quot;\" "
              "s:mustUnderstand=\"1\" ns1:kind=\"k\"/>");
    // The prefix xml goes with exactly this URI; the refusals further down try each half with a
    // wrong partner.
    dendrix_namespace_t* xmlNs =
        dendrix_namespace_create(env, "http://www.w3.org/XML/1998/namespace", "xml");
    ASSERT_EQ(dendrix_element_add_attribute(env, e, "lang", xmlNs, "en"), OSTRAK_SUCCESS);
    EXPECT_STREQ(
        dendrix_element_get_attribute_value(env, e, "http://www.w3.org/XML/1998/namespace", "lang"),
        "en");
    // The prefix xml is bound by the XML standard itself, so lang is written without a
    // declaration. Searching for the end of the tag keeps the check short.
    EXPECT_NE(text(node).find(" xml:lang=\"en\"/>"), std::string::npos) << text(node);
    // The XML namespace is accepted for the attribute above but refused for an element.
    EXPECT_EQ(dendrix_element_create(env, node, "x", xmlNs, nullptr), nullptr);
    dendrix_namespace_free(env, xmlNs);

    // Names that would change what the text means are refused.
    EXPECT_EQ(dendrix_element_add_attribute(env, e, "", nullptr, "x"), OSTRAK_FAILURE);
    // As an attribute, xmlns would be read back as a namespace declaration.
    EXPECT_EQ(dendrix_element_add_attribute(env, e, "xmlns", nullptr, "urn:evil"), OSTRAK_FAILURE);
    // A quote in the name would end up in the markup, where only values are escaped.
    EXPECT_EQ(dendrix_element_add_attribute(env, e, "a\"b", nullptr, "x"), OSTRAK_FAILURE);
    EXPECT_EQ(dendrix_namespace_create(env, "urn:x", "xmlns"), nullptr);
    EXPECT_EQ(dendrix_namespace_create(env, "urn:x", "xml"), nullptr);
    EXPECT_EQ(dendrix_namespace_create(env, "http://www.w3.org/XML/1998/namespace", nullptr),
              nullptr);
    EXPECT_EQ(dendrix_element_declare_namespace(env, e, "urn:x", "xmlns"), OSTRAK_FAILURE);
    dendrix_namespace_free(env, soap);
    dendrix_namespace_free(env, unprefixed);
    dendrix_node_free_tree(env, node);
}

TEST_F(Dendrix, InnerNodesCarryTheNamespacesInScopeWhenWrittenCopiedOrDetached) {
    // All three bindings sit on the envelope, and x needs each of them: b for its own name, a
    // inside the attribute value, and the default namespace for y.
    dendrix_node_t* envelope = parse("<a:Env xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" xmlns=\"urn:d\">"
                                     "<a:Body><b:x type=\"a:T\"><y>1</y></b:x></a:Body></a:Env>");
    ASSERT_NE(envelope, nullptr);
    dendrix_node_t* body = dendrix_node_get_first_element_child(env, envelope);
    dendrix_node_t* x = dendrix_node_get_first_element_child(env, body);

    // The text stands on its own: parse it back and resolve the QName value inside.
    const std::string xText = text(x);
    dendrix_node_t* reparsed = parse(xText);
    ASSERT_NE(reparsed, nullptr) << xText;
    EXPECT_STREQ(dendrix_element_get_namespace_uri(env, element(reparsed)), "urn:b");
    // No element or attribute name in x uses a; it occurs only in the value a:T, so the
    // declaration must be carried for that value to keep its meaning.
    EXPECT_STREQ(dendrix_element_find_namespace_uri(env, element(reparsed), "a"), "urn:a");
    dendrix_node_t* y = dendrix_node_get_first_element_child(env, reparsed);
    EXPECT_STREQ(dendrix_element_get_namespace_uri(env, element(y)), "urn:d");
    dendrix_node_free_tree(env, reparsed);

    dendrix_node_t* clone = dendrix_node_clone(env, x);
    // The clone and the text of x agree because x uses all three declarations in scope.
    EXPECT_EQ(text(clone), xText);
    dendrix_node_free_tree(env, clone);

    // After this call x is a root of its own, and the test has to free it separately from the
    // envelope.
    ASSERT_EQ(dendrix_node_detach(env, x), OSTRAK_SUCCESS);
    EXPECT_EQ(dendrix_node_get_parent(env, x), nullptr);
    EXPECT_EQ(dendrix_node_get_first_element_child(env, body), nullptr);
    dendrix_node_free_tree(env, envelope); // x no longer leans on its old ancestors
    dendrix_node_t* detachedY = dendrix_node_get_first_element_child(env, x);
    EXPECT_STREQ(dendrix_element_get_namespace_uri(env, element(x)), "urn:b");
    EXPECT_STREQ(dendrix_element_get_namespace_uri(env, element(detachedY)), "urn:d");
    // Position 0 means that the text begins with this; the order of the remaining declarations is
    // left open.
    EXPECT_EQ(text(x).find("<b:x xmlns:b=\"urn:b\""), 0u) << text(x);
    dendrix_node_free_tree(env, x);
}

// Under an element with many declarations (which dendrix indexes), look-ups and copies see
// the same bindings as under a few: the nearest declaration wins, one declared later is found,
// and a prefix a copy binds itself is not taken from outside.
TEST_F(Dendrix, ManyDeclarationsInScopeResolveAsFewDo) {
    std::string declarations;
    for (int i = 0; i < 40; ++i) {
        declarations += " xmlns:p" + std::to_string(i) + "=\"urn:p" + std::to_string(i) + "\"";
    }
    dendrix_node_t* envelope = parse("<r" + declarations +
                                     "><w xmlns:p7=\"urn:near\"><v xmlns:p3=\"urn:inner\">p3:a"
                                     "<z>p3:b</z></v><t k=\"p39:k\">p7:c</t></w></r>");
    ASSERT_NE(envelope, nullptr);
    dendrix_node_t* w = dendrix_node_get_first_element_child(env, envelope);
    dendrix_node_t* v = dendrix_node_get_first_element_child(env, w);
    dendrix_node_t* t = dendrix_node_get_next_element_sibling(env, v);
    const struct {
        const char* prefix;
        const char* uri;
    } bindings[] = {{"p0", "urn:p0"}, {"p39", "urn:p39"}, {"p7", "urn:near"}, {"p40", nullptr}};
    for (const auto& b : bindings) {
        SCOPED_TRACE(b.prefix);
        EXPECT_STREQ(dendrix_element_find_namespace_uri(env, element(t), b.prefix), b.uri);
    }
    ASSERT_EQ(dendrix_element_declare_namespace(env, element(envelope), "urn:late", "late"),
              OSTRAK_SUCCESS);
    EXPECT_STREQ(dendrix_element_find_namespace_uri(env, element(t), "late"), "urn:late");

    const struct {
        dendrix_node_t* original;
        const char* text;
    } cases[] = {
        {v, "<v xmlns:p3=\"urn:inner\">p3:a<z>p3:b</z></v>"},
        {t, "<t xmlns:p39=\"urn:p39\" xmlns:p7=\"urn:near\" k=\"p39:k\">p7:c</t>"},
        {w, "<w xmlns:p7=\"urn:near\" xmlns:p39=\"urn:p39\"><v xmlns:p3=\"urn:inner\">p3:a"
            "<z>p3:b</z></v><t k=\"p39:k\">p7:c</t></w>"},
    };
    for (const auto& c : cases) {
        dendrix_node_t* clone = dendrix_node_clone(env, c.original);
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(text(clone), c.text);
        dendrix_node_free_tree(env, clone);
    }
    dendrix_node_free_tree(env, envelope);
}

TEST_F(Dendrix, ClonesCarryOnlyTheDeclarationsTheyUseAndDropThoseTheirNewParentHas) {
    dendrix_node_t* envelope = parse(
        "<s:Envelope xmlns:s=\"urn:soap\" xmlns:e=\"urn:e\" xmlns:q=\"urn:q\" xmlns:u=\"urn:u\">"
        "<s:Body><e:echo><e:text kind=\"q:T\">hi</e:text><e:code> u:Server </e:code>"
        "<e:bare xml:lang=\"en\"/></e:echo></s:Body></s:Envelope>");
    ASSERT_NE(envelope, nullptr);
    dendrix_node_t* echo = dendrix_node_get_first_element_child(
        env, dendrix_node_get_first_element_child(env, envelope));
    dendrix_node_t* textNode = dendrix_node_get_first_element_child(env, echo);
    dendrix_node_t* codeNode = dendrix_node_get_next_element_sibling(env, textNode);
    dendrix_node_t* bareNode = dendrix_node_get_next_element_sibling(env, codeNode);

    // Detached copies keep their meaning: the namespaces of names, and of prefixes that an
    // attribute value or a text names, but not the envelope's unused s.
    const struct {
        dendrix_node_t* original;
        const char* text;
    } cases[] = {
        {textNode, "<e:text xmlns:e=\"urn:e\" xmlns:q=\"urn:q\" kind=\"q:T\">hi</e:text>"},
        {codeNode, "<e:code xmlns:e=\"urn:e\" xmlns:u=\"urn:u\"> u:Server </e:code>"},
        {bareNode, "<e:bare xmlns:e=\"urn:e\" xml:lang=\"en\"/>"},
    };
    std::vector<dendrix_node_t*> clones;
    for (const auto& c : cases) {
        clones.push_back(dendrix_node_clone(env, c.original));
        ASSERT_NE(clones.back(), nullptr);
    }
    dendrix_node_free_tree(env, envelope); // the clones lean on nothing of it
    for (size_t i = 0; i < clones.size(); ++i) {
        EXPECT_EQ(text(clones[i]), cases[i].text);
    }

    // Added under an element that binds e to the same URI, the copy uses that declaration;
    // a prefix bound elsewhere or to another URI stays declared on the copy.
    dendrix_namespace_t* e = dendrix_namespace_create(env, "urn:e", "e");
    dendrix_node_t* response = nullptr;
    dendrix_element_create(env, nullptr, "echoResponse", e, &response);
    dendrix_namespace_free(env, e);
    ASSERT_EQ(dendrix_element_declare_namespace(env, element(response), "urn:other", "q"),
              OSTRAK_SUCCESS);
    for (dendrix_node_t* clone : clones) {
        ASSERT_EQ(dendrix_node_add_child(env, response, clone), OSTRAK_SUCCESS);
    }
    EXPECT_EQ(
        text(response),
        "<e:echoResponse xmlns:e=\"urn:e\" xmlns:q=\"urn:other\">"
        "<e:text xmlns:q=\"urn:q\" kind=\"q:T\">hi</e:text>"
        "<e:code xmlns:u=\"urn:u\"> u:Server </e:code><e:bare xml:lang=\"en\"/></e:echoResponse>");
    EXPECT_STREQ(dendrix_element_get_namespace_uri(env, element(clones[2])), "urn:e");

    // Taken out again, the copy declares what it uses once more.
    ASSERT_EQ(dendrix_node_detach(env, clones[2]), OSTRAK_SUCCESS);
    dendrix_node_free_tree(env, response);
    EXPECT_EQ(text(clones[2]), "<e:bare xmlns:e=\"urn:e\" xml:lang=\"en\"/>");
    dendrix_node_free_tree(env, clones[2]);
}

TEST_F(Dendrix, AddsOnlyDetachedRootsAndFreesSubtrees) {
    dendrix_node_t* parent = nullptr;
    dendrix_namespace_t* ns = dendrix_namespace_create(env, "urn:d", nullptr);
    dendrix_element_create(env, nullptr, "parent", ns, &parent);
    dendrix_namespace_free(env, ns);
    dendrix_node_t* response = nullptr;
    dendrix_element_create(env, nullptr, "response", nullptr, &response);
    dendrix_text_create(env, response, "r");

    ASSERT_EQ(dendrix_node_add_child(env, parent, response), OSTRAK_SUCCESS);
    // The response has no namespace, so under the default urn:d it needs xmlns="" to keep it that
    // way.
    EXPECT_EQ(text(parent), "<parent xmlns=\"urn:d\"><response xmlns=\"\">r</response></parent>");
    // A node with a parent must be detached before it can be added, even to the same parent.
    EXPECT_EQ(dendrix_node_add_child(env, parent, response), OSTRAK_FAILURE) << "has a parent";
    // The node to add is a root here, so having a parent is not the reason: the call would make a
    // cycle, with parent below its own child.
    EXPECT_EQ(dendrix_node_add_child(env, response, parent), OSTRAK_FAILURE) << "own ancestor";
    EXPECT_EQ(dendrix_node_add_child(env, dendrix_node_get_first_child(env, response), parent),
              OSTRAK_FAILURE)
        << "text parent";

    // A null parent gives a detached comment, which can be added like an element.
    dendrix_node_t* note = dendrix_comment_create(env, nullptr, "c");
    ASSERT_EQ(dendrix_node_add_child(env, parent, note), OSTRAK_SUCCESS);
    dendrix_node_free_tree(env, response); // an inner node: detached, then freed
    // With response gone, the comment has moved up to be the first child.
    EXPECT_EQ(dendrix_node_get_first_child(env, parent), note);
    EXPECT_EQ(text(parent), "<parent xmlns=\"urn:d\"><!--c--></parent>");
    // Frees note along with its parent, so it is not freed on its own.
    dendrix_node_free_tree(env, parent);
    // Freeing null is allowed and does nothing.
    dendrix_node_free_tree(env, nullptr);
}

TEST_F(Dendrix, WrapsAndAdoptsLibxmlTrees) {
    // A tree built with libxml2 alone, the way the data-object mapping writes one.
    xmlDocPtr doc = xmlNewDoc(xmlText("1.0"));
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, xmlText("addResponse"), nullptr);
    xmlDocSetRootElement(doc, root);
    xmlSetNs(root, xmlNewNs(root, xmlText("urn:calc"), xmlText("tns")));
    xmlNodePtr result = xmlNewChild(root, nullptr, xmlText("result"), xmlText("48")); // in tns
    xmlSetProp(result, xmlText("xml:lang"), xmlText("en"));
    dendrix_node_t* adopted = dendrix_libxml_adopt_document(env, doc);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(dendrix_libxml_get_node(adopted), root);
    EXPECT_EQ(root->doc, nullptr);
    EXPECT_EQ(text(adopted),
              "<tns:addResponse xmlns:tns=\"urn:calc\"><tns:result xml:lang=\"en\">48</tns:result>"
              "</tns:addResponse>");
    dendrix_node_t* resultNode = dendrix_node_get_first_element_child(env, adopted);
    EXPECT_EQ(dendrix_libxml_wrap_node(env, result), resultNode);
    EXPECT_STREQ(dendrix_element_get_text(env, element(resultNode)), "48");
    dendrix_node_free_tree(env, adopted);

    // A parsed document with a dictionary: the tree is copied out, the document stays ours.
    const std::string xml = "<p:a xmlns:p=\"urn:p\"><p:b>t</p:b></p:a>";
    xmlDocPtr parsed =
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    ASSERT_NE(parsed->dict, nullptr);
    dendrix_node_t* copied = dendrix_libxml_adopt_tree(env, xmlDocGetRootElement(parsed));
    xmlFreeDoc(parsed);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(text(copied), xml);
    dendrix_node_free_tree(env, copied);

    // An element made in a document but not linked, as the data-object mapping writes it.
    xmlDocPtr holder = xmlNewDoc(xmlText("1.0"));
    xmlNodePtr unlinked = xmlNewDocNode(holder, nullptr, xmlText("made"), xmlText("in doc"));
    xmlSetNsProp(unlinked, nullptr, xmlText("a"), xmlText("1"));
    dendrix_node_t* made = dendrix_libxml_adopt_tree(env, unlinked);
    xmlFreeDoc(holder);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(text(made), "<made a=\"1\">in doc</made>");
    dendrix_node_free_tree(env, made);

    xmlNodePtr lone = xmlNewNode(nullptr, xmlText("lone"));
    xmlNodePtr child = xmlNewChild(lone, nullptr, xmlText("child"), nullptr);
    EXPECT_EQ(dendrix_libxml_adopt_tree(env, child), nullptr) << "not a root";
    dendrix_node_t* loneNode = dendrix_libxml_adopt_tree(env, lone);
    ASSERT_NE(loneNode, nullptr);
    EXPECT_EQ(text(loneNode), "<lone><child/></lone>");
    dendrix_node_free_tree(env, loneNode);
}

namespace {

// What libxml2's own writer makes of node, unformatted.
std::string libxmlWriterText(const dendrix_node_t* node) {
    std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
    EXPECT_GE(xmlNodeDump(buffer.get(), nullptr, dendrix_libxml_get_node(node), 0, 0), 0);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<size_t>(xmlBufferLength(buffer.get())));
}

} // namespace

// dendrix writes trees itself; what it writes is what libxml2's writer writes, byte for byte,
// whatever the tree holds.
TEST_F(Dendrix, WritesTreesAsLibxmlDoes) {
    const char* const documents[] = {
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header/><s:Body>"
        "<e:echo xmlns:e=\"urn:orvane:echo\"><e:text>hello</e:text></e:echo></s:Body></s:Envelope>",
        "<a xmlns=\"urn:d\"><b xmlns=\"\"><c/></b><d xmlns:x=\"urn:x\" x:y=\"1\" z=\"2\"/></a>",
        "<a q='&quot;&lt;&gt;&amp;&#10;&#13;&#9;&apos;' r=\"it's\">x</a>",
        "<a>&lt;b&gt; &amp; ]]&gt; \t\n&#13;\n line</a>",
        "<a><!-- a comment --><?target some data?><?bare?><![CDATA[<raw> & ]]]]>"
        "<![CDATA[>]]></a>",
        "<a t=\"caf\xc3\xa9\">caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80</a>",
        "<a>mixed <b>content</b> with <c/> and <d>deep<e><f>er</f></e></d> text</a>",
        "<a xml:lang=\"fr\" xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"><b xml:space="
        "\"preserve\"> </b></a>",
        "<a b=\"&#x1F600;\" c=\"\"/>",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        dendrix_node_t* root = parse(document);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(text(root), libxmlWriterText(root));
        dendrix_node_free_tree(env, root);
    }

    // What the parser never makes: CDATA, an entity reference in an attribute, empty nodes,
    // a namespace name with a quote.
    xmlNodePtr built = xmlNewNode(nullptr, xmlText("built"));
    xmlSetNs(built, xmlNewNs(built, xmlText("urn:a\"b"), xmlText("q")));
    xmlAddChild(built, xmlNewCDataBlock(nullptr, xmlText("<kept>"), 6));
    xmlAddChild(built, xmlNewComment(nullptr));
    xmlAddChild(built, xmlNewText(nullptr));
    xmlAttrPtr attribute = xmlSetProp(built, xmlText("ref"), nullptr);
    xmlAddChild(reinterpret_cast<xmlNodePtr>(attribute), xmlNewReference(nullptr, xmlText("amp")));
    dendrix_node_t* adopted = dendrix_libxml_adopt_tree(env, built);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(text(adopted), libxmlWriterText(adopted));
    dendrix_node_free_tree(env, adopted);
}
