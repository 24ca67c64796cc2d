// Tests of the parser: round trips, refused DTDs and entities, malformed input, threads.
#include <dendrix/dendrix.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Drives the dendrix parser and writer through their C API and checks trees, written text and
// error numbers. The fixture gives each test a fresh environment; parse passes a string's data and
// size to the parser, and lastError and lastMessage read what a failed call left in that
// environment. Tests that get a tree free it before TearDown frees the environment. Loops over bad
// input clear the error before each parse, so that a stale number cannot satisfy the next check.
class Parsing : public testing::Test {
protected:
    void TearDown() override { ostrak_env_free(env); }

    dendrix_node_t* parse(const std::string& xml) {
        return dendrix_parser_parse_buffer(env, xml.data(), xml.size());
    }
    int lastError() const { return ostrak_error_get_number(ostrak_env_get_error(env)); }
    std::string lastMessage() const { return ostrak_error_get_message(ostrak_env_get_error(env)); }

    ostrak_env_t* env = ostrak_env_create_all(nullptr, OSTRAK_LOG_LEVEL_CRITICAL);
};

// Documents already in the form the writer gives, so text -> tree -> text is the identity.
const char* const roundTrips[] = {
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soapenv:Header/><soapenv:Body><ns1:add xmlns:ns1=\"http://sample/calculator\">"
    "<param1>40</param1><param2>8</param2></ns1:add></soapenv:Body></soapenv:Envelope>",
    "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">\n  <env:Body>\n"
    "    <echo xmlns=\"urn:echo\"><text xmlns=\"\">a &amp; b &lt; c</text></echo>\n"
    "  </env:Body>\n</env:Envelope>",
    "<a xmlns:x=\"urn:x\" x:attr=\"v&quot;1\" plain=\"&lt;&gt;\"><x:b "
    "xml:lang=\"fr\">\xc3\xa9t\xc3\xa9</x:b>"
    "<!-- note --><?target data?></a>",
    "<p:r xmlns:p=\"urn:1\"><p:r xmlns:p=\"urn:2\"><p:leaf/></p:r></p:r>",
};

std::string utf16(const std::string& ascii, bool big_endian);

} // namespace

TEST_F(Parsing, RoundTripsKeepNamespacesPrefixesAndText) {
    for (const char* document : roundTrips) {
        dendrix_node_t* root = parse(document);
        ASSERT_NE(root, nullptr) << document << ": " << lastMessage();
        char* written = dendrix_node_to_string(env, root);
        EXPECT_STREQ(written, document);
        // The written string comes from the environment's allocator, so it goes back through
        // OSTRAK_FREE and not through delete.
        OSTRAK_FREE(env, written);
        dendrix_node_free_tree(env, root);
    }
}

TEST_F(Parsing, ReadsPrologueCdataAndNestedScopes) {
    dendrix_node_t* root = parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before -->\n"
                                 "<p:r xmlns:p=\"urn:1\"><p:r xmlns:p=\"urn:2\"><![CDATA[<raw>]]>"
                                 "</p:r></p:r>");
    ASSERT_NE(root, nullptr) << lastMessage();
    // Both elements are named p:r, so only the namespace URI shows that the inner binding of p
    // hides the outer one.
    dendrix_node_t* inner = dendrix_node_get_first_element_child(env, root);
    dendrix_element_t* innerElement = dendrix_node_get_element(env, inner);
    EXPECT_STREQ(dendrix_element_get_namespace_uri(env, innerElement), "urn:2");
    EXPECT_STREQ(dendrix_element_get_text(env, innerElement), "<raw>");
    EXPECT_EQ(dendrix_node_get_node_type(env, dendrix_node_get_first_child(env, inner)),
              DENDRIX_NODE_TEXT);
    char* written = dendrix_node_to_string(env, root);
    // The declaration and the leading comment are not part of the root's output, and the CDATA
    // section returns as escaped text.
    EXPECT_STREQ(written, "<p:r xmlns:p=\"urn:1\"><p:r xmlns:p=\"urn:2\">&lt;raw&gt;</p:r></p:r>");
    OSTRAK_FREE(env, written);
    dendrix_node_free_tree(env, root);
}

// Documents well beyond the parser's first buffer, small and large (the two are read
// differently), in every form an encoding can be told: byte order marks, UTF-16 without
// one, a declaration, none. Each reads whole, and so does one of more than 10 MB.
TEST_F(Parsing, ReadsLongDocumentsInEveryEncodingWhole) {
    for (int elements : {400, 4000}) {
        std::string body = "<a>";
        for (int i = 0; i < elements; ++i) {
            body += "<b n=\"" + std::to_string(i) + "\">text " + std::to_string(i) + "</b>";
        }
        const std::string ascii = body + "</a>";
        const std::string latin1 = body + "<c>\xe9</c></a>";
        body += "<c>\xc3\xa9</c></a>";
        const struct {
            const char* form;
            std::string text;
            const std::string& written;
        } documents[] = {
            {"plain", body, body},
            {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, body},
            {"UTF-8 byte order mark", "\xEF\xBB\xBF" + body, body},
            {"ISO-8859-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?>" + latin1, body},
            {"UTF-16BE byte order mark", utf16(ascii, true), ascii},
            {"UTF-16LE byte order mark", utf16(ascii, false), ascii},
            {"UTF-16LE declared, without mark",
             utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + ascii, false).substr(2), ascii},
        };
        for (const auto& document : documents) {
            SCOPED_TRACE(std::string(document.form) + ", " + std::to_string(elements));
            dendrix_node_t* root = parse(document.text);
            ASSERT_NE(root, nullptr) << lastMessage();
            char* written = dendrix_node_to_string(env, root);
            EXPECT_EQ(std::string(written), document.written);
            OSTRAK_FREE(env, written);
            dendrix_node_free_tree(env, root);
        }
    }
    std::string huge = "<a>";
    while (huge.size() < 12 * 1000 * 1000) {
        huge += "<b x=\"1\">some text</b>";
    }
    huge += "</a>";
    dendrix_node_t* root = parse(huge);
    EXPECT_NE(root, nullptr) << lastMessage();
    dendrix_node_free_tree(env, root);
}

// Bytes the document's encoding cannot carry are refused, wherever they are (even after a
// complete root element), and libxml2's converter writes nothing to standard error.
TEST_F(Parsing, RefusesBytesOutsideTheEncodingQuietly) {
    const std::string documents[] = {
        std::string("\xFF\xFE<\0a\0>\0\xD8\xD8\xD8\xD8<\0/\0a\0>\0", 20),
        std::string("\xFF\xFE<\0a\0/\0>\0\xD8\xD8\xD8\xD8", 14),
        "<?xml version='1.0' encoding='ISO-2022-JP'?><a/>\x1b$B\xff\xff",
        utf16("<a>" + std::string(100 * 1000, 'x') + "</a>", false) + "\xD8\xD8\xD8\xD8",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(testing::PrintToString(document.substr(0, 60)));
        ostrak_env_clear_error(env);
        testing::internal::CaptureStderr();
        EXPECT_EQ(parse(document), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(lastError(), OSTRAK_ERROR_XML_PARSE);
        EXPECT_NE(lastMessage().find("not valid in the document's encoding"), std::string::npos)
            << lastMessage();
    }
}

TEST_F(Parsing, RefusesEveryDocumentTypeDeclaration) {
    const char* const withDtd[] = {
        "<!DOCTYPE a [<!ENTITY e \"expanded\">]><a>&e;</a>",
        "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/evil.dtd\"><a/>",
        "<!DOCTYPE a [<!ENTITY file SYSTEM \"file:///etc/passwd\">]><a>&file;</a>",
        ("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
         "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]><a>&lol2;</a>"),
        "<!DOCTYPE a><a/>",
    };
    for (const char* document : withDtd) {
        ostrak_env_clear_error(env);
        EXPECT_EQ(parse(document), nullptr) << document;
        EXPECT_EQ(lastError(), OSTRAK_ERROR_XML_DTD_NOT_ALLOWED) << document;
    }
}

TEST_F(Parsing, ReportsMalformedInputWithTheParsersMessage) {
    // An undeclared entity, an unbound prefix, a repeated attribute and a control character count
    // as parse errors just like broken tags.
    const char* const malformed[] = {
        "",       "not xml",          "<a>",         "<a></b>", "<a/><b/>", "<a>&e;</a>",
        "<p:a/>", "<a x='1' x='2'/>", "<a>\x01</a>",
    };
    for (const char* document : malformed) {
        ostrak_env_clear_error(env);
        EXPECT_EQ(parse(document), nullptr) << document;
        EXPECT_EQ(lastError(), OSTRAK_ERROR_XML_PARSE) << document;
    }
    ostrak_env_clear_error(env);
    // The closing tag that does not match b stands on the third line, and the message has to name
    // that line.
    parse("<a>\n<b>\n</a>");
    EXPECT_NE(lastMessage().find("(line 3)"), std::string::npos) << lastMessage();
    // A null buffer is a parameter error, unlike the empty string above, which is a parse error.
    EXPECT_EQ(dendrix_parser_parse_buffer(env, nullptr, 0), nullptr);
    EXPECT_EQ(lastError(), OSTRAK_ERROR_INVALID_NULL_PARAM);
    const std::string truncated = "<a>complete</a>";
    // Only the first five bytes are passed, ending after the letters co, so success would mean
    // that the parser read on to the terminator.
    EXPECT_EQ(dendrix_parser_parse_buffer(env, truncated.data(), 5), nullptr) << "uses the length";
}

// One thread's documents in a row, each after one that failed or left state behind (another
// encoding, a stopped parse, many names): each is read as if it came first.
TEST_F(Parsing, EachDocumentOfAThreadIsReadAfresh) {
    std::string many_names = "<r>";
    for (int i = 0; i < 200; ++i) {
        many_names += "<n" + std::to_string(i) + "/>";
    }
    many_names += "</r>";
    const std::string before[] = {
        "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
        "<a><b></a>",
        "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xe9</a>",
        utf16("<a>wide</a>", true),
        many_names,
        "<a x='1' x='2'/>",
    };
    const std::string document = roundTrips[0];
    for (const std::string& first : before) {
        SCOPED_TRACE(first.substr(0, 40));
        dendrix_node_free_tree(env, parse(first));
        ostrak_env_clear_error(env);
        dendrix_node_t* root = parse(document);
        ASSERT_NE(root, nullptr) << lastMessage();
        EXPECT_EQ(lastError(), OSTRAK_ERROR_NONE);
        char* written = dendrix_node_to_string(env, root);
        EXPECT_STREQ(written, document.c_str());
        OSTRAK_FREE(env, written);
        dendrix_node_free_tree(env, root);
        EXPECT_EQ(parse("<a><b></a>"), nullptr);
        EXPECT_NE(lastMessage().find("(line 1)"), std::string::npos) << lastMessage();
    }
}

TEST_F(Parsing, ParsesAndWritesOnManyThreadsAtOnce) {
    const std::string document = roundTrips[0];
    std::vector<std::thread> threads;
    // One int per thread: distinct elements can be written concurrently without a lock, and they
    // are read only after every join.
    std::vector<int> matches(8, 0);
    for (size_t t = 0; t < matches.size(); ++t) {
        // Captures t by value because the loop changes it while earlier threads still run.
        threads.emplace_back([&, t] {
            ostrak_env_t* own = ostrak_env_create_child(env);
            for (int i = 0; i < 200; ++i) {
                dendrix_node_t* root =
                    dendrix_parser_parse_buffer(own, document.data(), document.size());
                char* written = dendrix_node_to_string(own, root);
                matches[t] += written != nullptr && document == written;
                OSTRAK_FREE(own, written);
                dendrix_node_free_tree(own, root);
            }
            ostrak_env_free(own);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int count : matches) {
        EXPECT_EQ(count, 200);
    }
}

namespace {

std::string utf16(const std::string& ascii, bool big_endian) {
    std::string wide = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        wide += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return wide;
}

std::string manyAttributes(int count) {
    std::string text = "<a";
    for (int i = 0; i < count; ++i) {
        text += " n" + std::to_string(i) + "='1'";
    }
    return text + "/>";
}

} // namespace

TEST_F(Parsing, RefusesDocumentsBeyondItsStructuralLimits) {
    dendrix_parser_limits_t limits;
    dendrix_parser_limits_init(&limits);
    limits.max_attributes = 3;
    limits.max_namespace_declarations = 2;
    limits.max_namespaces_in_scope = 3;
    limits.max_name_bytes = 8;
    limits.max_text_bytes = 10;
    struct Case {
        std::string document;
        int error; // 0: parsed
    } cases[] = {
        {"<a x='1' y='2' z='3'/>", 0},
        {"<a x='1' y='2' z='3' w='4'/>", OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        // Namespace declarations are counted apart from attributes.
        {"<a xmlns='urn:a' xmlns:p='urn:p' x='1' y='2' p:z='3'/>", 0},
        {"<a xmlns='urn:a' xmlns:p='urn:p' xmlns:q='urn:q'/>", OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        // Declarations in scope: those of the element and its ancestors, not its siblings'.
        {"<a xmlns:p='urn:p' xmlns:q='urn:q'><b xmlns:r='urn:r'/><b xmlns:r='urn:r'/>"
         "<c xmlns:s='urn:s'></c><d xmlns:t='urn:t'/></a>",
         0},
        {"<a xmlns:p='urn:p' xmlns:q='urn:q'><b><c xmlns:r='urn:r'><d xmlns:s='urn:s'/></c>"
         "</b></a>",
         OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        {"<a xmlns:p='urn:p' xmlns:q='urn:q'><b/><c xmlns:r='urn:r' xmlns:s='urn:s'/></a>",
         OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        {"<abcdefgh/>", 0},
        {"<abcdefghi/>", OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        {"<a><b></abcdefghi></a>", OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        {"<a abcdefghi='1'/>", OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        {"<a>0123456789</a>", 0},
        {"<a>0123456789X</a>", OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        {"<a>01234<![CDATA[56789X]]></a>", OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        {"<a>01234<!-- split -->56789</a>", 0},
        {"<a x='0123456789X'/>", OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        // Markup inside comments, instructions, CDATA and attribute values is not counted.
        {"<a x='>b c d e f' y=\"'\"><!-- <b p='1' q='2' r='3' s='4'> --><?pi <c p q r s t?>"
         "<![CDATA[<d p q r s]]></a>",
         0},
        {utf16("<a x='1' y='2' z='3'/>", true), 0},
        {utf16("<a x='1' y='2' z='3' w='4'/>", false), OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        {utf16("<a x='1' y='2' z='3' w='4'/>", true), OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        {std::string("\0\0\0<\0\0\0a\0\0\0/\0\0\0>", 16), OSTRAK_ERROR_XML_LIMIT_EXCEEDED},
        // What follows a fault is never read: the fault is reported, not the limit.
        {"<a b><c" + std::string(" x='1' y='2' z='3' w='4'") + "/></a>", OSTRAK_ERROR_XML_PARSE},
        {"<a><!X><b x='1' y='2' z='3' w='4'/></a>", OSTRAK_ERROR_XML_PARSE},
        {"<!DOCTYPE a><a x='1' y='2' z='3' w='4'/>", OSTRAK_ERROR_XML_DTD_NOT_ALLOWED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        ostrak_env_clear_error(env);
        dendrix_node_t* root = dendrix_parser_parse_buffer_with_limits(env, c.document.data(),
                                                                       c.document.size(), &limits);
        EXPECT_EQ(root != nullptr, c.error == 0) << lastMessage();
        EXPECT_EQ(lastError(), c.error) << lastMessage();
        dendrix_node_free_tree(env, root);
    }
    ostrak_env_clear_error(env);
    limits = dendrix_parser_limits_t{}; // all lifted
    std::string wide = manyAttributes(1000);
    dendrix_node_t* root =
        dendrix_parser_parse_buffer_with_limits(env, wide.data(), wide.size(), &limits);
    EXPECT_NE(root, nullptr) << lastMessage();
    dendrix_node_free_tree(env, root);
    wide = manyAttributes(257); // the defaults
    EXPECT_EQ(parse(wide), nullptr);
    EXPECT_NE(lastMessage().find("more than 256 attributes"), std::string::npos) << lastMessage();
}
