// DendrixHelper against XMLHelper on the same documents, inside SOAP envelopes, on bad input
// and from several threads.
#include "commonj/sdo_dendrix/DendrixHelper.h"

#include "commonj/sdo/SDO.h"

#include <dendrix/dendrix.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace commonj::sdo;
using commonj::sdo_dendrix::DendrixHelper;

namespace {

// Checks the node-to-object converter by running the same XML through it and through XMLHelper,
// then comparing types, saved text and error counts. The fixture builds an environment, a helper,
// a factory loaded with the test schemas plus SOAP body types, and an XMLHelper over that same
// factory, so that both sides resolve names against identical types. Each parsed or generated tree
// sits in an owner that frees it, except a node that is handed to another tree. The thread test
// stands outside the fixture, because its workers need environments and helpers of their own.
const char* const kLedger = "http://www.example.org/Ledger";
const char* const kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
const char* const kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

// The helper's destructor is private, so the default deleter of unique_ptr would not compile;
// releasing goes through the class's own function.
struct HelperRelease {
    void operator()(DendrixHelper* helper) const { DendrixHelper::releaseHelper(helper); }
};
using HelperHandle = std::unique_ptr<DendrixHelper, HelperRelease>;

struct EnvFree {
    void operator()(ostrak_env_t* env) const { ostrak_env_free(env); }
};

// A tree with the environment that frees it.
class Tree {
public:
    // Takes over root and frees it with the same environment, so env has to outlive the Tree.
    // Copying is deleted because two owners would free one tree twice.
    Tree(const ostrak_env_t* env, dendrix_node_t* root) : env_(env), root_(root) {}
    ~Tree() { dendrix_node_free_tree(env_, root_); }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    dendrix_node_t* get() const { return root_; }

private:
    const ostrak_env_t* env_;
    dendrix_node_t* root_;
};

// All types are defined here, before the factory is handed out, since types must not be added to a
// factory that is already in use.
DataFactoryPtr ledgerFactory() {
    XSDHelperPtr xsd = HelperProvider::getXSDHelper();
    xsd->defineFile(SDO_DENDRIX_TEST_DATA "/ledger.xsd");
    xsd->defineFile(SDO_DENDRIX_TEST_DATA "/extension.xsd");
    DataFactoryPtr factory = xsd->getDataFactory();
    // The SOAP body types, as the web-service libraries define them.
    for (const char* soap : {kSoap12, kSoap11}) {
        factory->addType(soap, "RootType");
        // Body is added as an open type and gets no property of its own. Whatever element a
        // message carries therefore arrives as open content; on a closed type it would be skipped
        // and reported as an error.
        factory->addType(soap, "Body", false, true);
        factory->addPropertyToType(soap, "RootType", "Body", soap, "Body");
    }
    return factory;
}

// Copies the text into a string first and then gives the buffer back through the environment that
// allocated it. A null result becomes an empty string, which makes the comparisons in the tests
// fail instead of crashing.
std::string nodeText(const ostrak_env_t* env, const dendrix_node_t* node) {
    char* text = dendrix_node_to_string(env, node);
    std::string copy = text != nullptr ? text : "";
    OSTRAK_FREE(env, text);
    return copy;
}

class DendrixHelperTest : public ::testing::Test {
protected:
    // Members are initialized in the order of their declaration, not of this list: factory_ must
    // stay declared before xml_, which is built from it. With env_ declared first, it is also
    // destroyed last.
    DendrixHelperTest()
        : env_(ostrak_env_create(ostrak_allocator_init(nullptr))),
          helper_(DendrixHelper::getHelper()), factory_(ledgerFactory()),
          xml_(HelperProvider::getXMLHelper(factory_)) {}

    // Uses EXPECT because the fatal ASSERT macros work only in functions returning void. On a
    // parse failure the caller still gets a Tree, holding null.
    std::unique_ptr<Tree> parse(const std::string& text) {
        auto tree = std::make_unique<Tree>(
            env_.get(), dendrix_parser_parse_buffer(env_.get(), text.data(), text.size()));
        EXPECT_NE(tree->get(), nullptr) << text;
        return tree;
    }

    DataObjectPtr load(const std::string& text, const std::string& targetNamespace = "") {
        return xml_->load(text, targetNamespace)->getRootDataObject();
    }

    // The object as XMLHelper writes it, without the XML declaration.
    std::string save(const DataObjectPtr& object, const std::string& uri, const std::string& name) {
        std::string text = xml_->save(object, uri, name);
        // Searching backwards from position 0 can match only at the very start, so text without a
        // declaration is returned unchanged. The 2 skips the closing "?>" itself.
        return text.rfind("<?xml", 0) == 0 ? text.substr(text.find("?>") + 2) : text;
    }

    std::unique_ptr<ostrak_env_t, EnvFree> env_;
    HelperHandle helper_;
    DataFactoryPtr factory_;
    XMLHelperPtr xml_;
};

struct Document {
    // Has to equal the local name of the root element in text, because the tests save and rebuild
    // the object under this name and compare the result with the original.
    const char* name;
    const char* text;
};

// The tests below also pick entries by position (0, 2, 3 and 4), so new documents belong at the
// end; inserting one earlier would shift those indexes.
const Document kDocuments[] = {
    {"add", "<c:add xmlns:c=\"http://www.example.org/Ledger\"><c:x>3</c:x><c:y>-4</c:y></c:add>"},
    {"addResponse", "<addResponse xmlns=\"http://www.example.org/Ledger\">"
                    "<result>-1.5</result></addResponse>"},
    {"postEntries",
     "<l:postEntries xmlns:l=\"http://www.example.org/Ledger\">"
     "<l:account id=\"A-17\"><l:holder>Ada &amp; Co</l:holder></l:account>"
     "<l:entry currency=\"GBP\"><l:amount>12.25</l:amount>"
     "<l:posted>2026-03-01T10:00:00Z</l:posted><l:memo>a &lt; b, \"c\"</l:memo></l:entry>"
     "<l:entry><l:amount>-2</l:amount><l:posted>2026-03-02T00:00:00Z</l:posted></l:entry>"
     "</l:postEntries>"},
    {"postEntriesResponse", "<l:postEntriesResponse xmlns:l=\"http://www.example.org/Ledger\">"
                            "<l:balance>10.25</l:balance><l:count>8589934592</l:count>"
                            "</l:postEntriesResponse>"},
    {"annotate", "<l:annotate xmlns:l=\"http://www.example.org/Ledger\" "
                 "xmlns:e=\"urn:example:extension\" xmlns:o=\"urn:example:other\" "
                 "e:source=\"desk\" o:flag=\"on\"><l:note>check</l:note>"
                 "<e:priority>3</e:priority><o:thing kind=\"x\"><o:part>p</o:part></o:thing>"
                 "</l:annotate>"},
};

TEST_F(DendrixHelperTest, RoundTripsAgreeWithXMLHelperOnTheSameDocuments) {
    for (const Document& document : kDocuments) {
        SCOPED_TRACE(document.name);
        DataObjectPtr expected = load(document.text);
        ASSERT_TRUE(expected);
        // The reference load has to be free of errors first, otherwise the comparison below could
        // pass on two equally incomplete objects.
        ASSERT_EQ(xml_->getErrorCount(), 0u) << xml_->getErrorMessage(0);
        const std::string expectedText = save(expected, kLedger, document.name);

        // dendrix tree -> data object, against XMLHelper's load of the same text.
        auto tree = parse(document.text);
        DataObjectPtr converted = helper_->toSdo(tree->get(), factory_, nullptr);
        ASSERT_TRUE(converted);
        EXPECT_EQ(helper_->getErrorCount(), 0u) << helper_->getErrorMessage(0);
        EXPECT_TRUE(converted->getType().equals(expected->getType()));
        // Comparing saved text covers the whole object at once, nested objects, lists and open
        // content included, without naming each property.
        EXPECT_EQ(save(converted, kLedger, document.name), expectedText);

        // data object -> dendrix tree, read back by XMLHelper.
        Tree made(env_.get(), helper_->toDendrixNode(expected, kLedger, document.name));
        ASSERT_NE(made.get(), nullptr) << helper_->getErrorMessage(0);
        // The new element must have no parent: made frees it as a root of its own.
        EXPECT_EQ(dendrix_node_get_parent(env_.get(), made.get()), nullptr);
        dendrix_element_t* element = dendrix_node_get_element(env_.get(), made.get());
        EXPECT_STREQ(dendrix_element_get_localname(env_.get(), element), document.name);
        EXPECT_STREQ(dendrix_element_get_namespace_uri(env_.get(), element), kLedger);
        const std::string madeText = nodeText(env_.get(), made.get());
        EXPECT_EQ(madeText, expectedText) << "the tree and the text writer disagree";
        // Reading the generated text back shows that it is complete by itself, with every
        // namespace it uses declared on it, and that it yields the same object again.
        DataObjectPtr reloaded = load(madeText);
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(save(reloaded, kLedger, document.name), expectedText);
    }
}

TEST_F(DendrixHelperTest, ValuesAreTypedBySchemaAndOpenContentByItsNamespace) {
    auto add = parse(kDocuments[0].text);
    DataObjectPtr request = helper_->toSdo(add->get(), factory_);
    EXPECT_EQ(request->getInstanceProperty("x").getTypeEnum(), Type::IntegerType);
    // 3 + -4 = -1, so a lost sign would show up here.
    EXPECT_EQ(request->getInteger("x") + request->getInteger("y"), -1);

    auto entries = parse(kDocuments[2].text);
    DataObjectPtr ledger = helper_->toSdo(entries->get(), factory_);
    EXPECT_STREQ(ledger->getCString("account/id"), "A-17");
    EXPECT_STREQ(ledger->getCString("account/holder"), "Ada & Co");
    ASSERT_EQ(ledger->getList("entry").size(), 2u);
    // Brackets in a path count from 1: entry[1] is the first entry, with 12.25 and GBP. The second
    // entry has no currency attribute, so entry[2] must report the default.
    EXPECT_DOUBLE_EQ(ledger->getDouble("entry[1]/amount"), 12.25);
    EXPECT_EQ(ledger->getInstanceProperty("entry").getType().getProperty("posted").getTypeEnum(),
              Type::DateType);
    EXPECT_STREQ(ledger->getCString("entry[1]/memo"), "a < b, \"c\"");
    EXPECT_STREQ(ledger->getCString("entry[1]/currency"), "GBP");
    EXPECT_STREQ(ledger->getCString("entry[2]/currency"), "EUR") << "the schema's default";

    auto response = parse(kDocuments[3].text);
    // 8589934592 is 2 to the power of 33, so the value survives only if no step narrows it to 32
    // bits.
    EXPECT_EQ(helper_->toSdo(response->get(), factory_)->getLong("count"), 8589934592LL);

    auto annotate = parse(kDocuments[4].text);
    DataObjectPtr open = helper_->toSdo(annotate->get(), factory_);
    EXPECT_STREQ(open->getCString("note"), "check");
    // The lookup returns null for a property the object does not have, hence the fatal check
    // before each pointer is used. Open content is found by its local name, without a prefix.
    const Property* priority = open->findInstanceProperty("priority");
    ASSERT_NE(priority, nullptr);
    EXPECT_EQ(priority->getTypeEnum(), Type::IntegerType) << "typed through its RootType";
    const Property* thing = open->findInstanceProperty("thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->getTypeEnum(), Type::OpenDataObjectType) << "no namespace declares it";
    // Attributes from foreign namespaces become open properties just as elements do; source and
    // flag come from two different namespaces.
    ASSERT_NE(open->findInstanceProperty("source"), nullptr);
    EXPECT_STREQ(open->getCString("source"), "desk");
    ASSERT_NE(open->findInstanceProperty("flag"), nullptr);
    EXPECT_STREQ(open->getCString("flag"), "on");
}

// The web-service libraries convert the SOAP body element of a parsed envelope, and put the
// response element into the envelope of the reply.
TEST_F(DendrixHelperTest, ConvertsTheBodyOfEitherSoapEnvelope) {
    for (const char* soap : {kSoap11, kSoap12}) {
        SCOPED_TRACE(soap);
        const std::string envelope =
            std::string("<s:Envelope xmlns:s=\"") + soap +
            "\" xmlns:c=\"http://www.example.org/Ledger\"><s:Header/>"
            "<s:Body><c:add><c:x>3</c:x><c:y>4</c:y></c:add></s:Body></s:Envelope>";
        auto tree = parse(envelope);
        dendrix_node_t* header = dendrix_node_get_first_element_child(env_.get(), tree->get());
        dendrix_node_t* body = dendrix_node_get_next_element_sibling(env_.get(), header);
        DataObjectPtr bodyObject = helper_->toSdo(body, factory_, nullptr);
        ASSERT_TRUE(bodyObject) << helper_->getErrorMessage(0);
        EXPECT_EQ(helper_->getErrorCount(), 0u) << helper_->getErrorMessage(0);
        EXPECT_STREQ(bodyObject->getType().getURI(), soap);
        EXPECT_STREQ(bodyObject->getType().getName(), "Body");
        PropertyList properties = bodyObject->getInstanceProperties();
        ASSERT_EQ(properties.size(), 1u);
        const Property& wrapper = properties[0];
        DataObjectPtr request =
            wrapper.isMany() ? bodyObject->getList(wrapper)[0] : bodyObject->getDataObject(wrapper);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->getInteger("x") + request->getInteger("y"), 7);

        // Converted on its own, the body keeps the declarations in scope around it; loaded
        // inside the whole envelope, it is written with generated prefixes.
        const std::string content = "<c:add><c:x>3</c:x><c:y>4</c:y></c:add>";
        EXPECT_EQ(save(bodyObject, soap, "Body"),
                  std::string("<s:Body xmlns:s=\"") + soap +
                      "\" xmlns:c=\"http://www.example.org/Ledger\">" + content + "</s:Body>");
        DataObjectPtr loaded = load(envelope)->getDataObject("Body");
        EXPECT_EQ(save(loaded, soap, "Body"),
                  std::string("<ns1:Body xmlns:ns1=\"") + soap +
                      "\" xmlns:ns2=\"http://www.example.org/Ledger\"><ns2:add><ns2:x>3</ns2:x>"
                      "<ns2:y>4</ns2:y></ns2:add></ns1:Body>");

        // The response goes into a reply envelope built with dendrix; freeing the envelope
        // frees the converted element with it.
        DataObjectPtr result = factory_->create(kLedger, "addResponse");
        result->setDouble("result", 7);
        dendrix_namespace_t* ns = dendrix_namespace_create(env_.get(), soap, "env");
        dendrix_node_t* replyRoot = nullptr;
        dendrix_element_create(env_.get(), nullptr, "Envelope", ns, &replyRoot);
        Tree reply(env_.get(), replyRoot);
        dendrix_node_t* replyBody = nullptr;
        dendrix_element_create(env_.get(), replyRoot, "Body", ns, &replyBody);
        dendrix_namespace_free(env_.get(), ns);
        dendrix_node_t* response = helper_->toDendrixNode(result, kLedger, "addResponse");
        ASSERT_NE(response, nullptr);
        ASSERT_EQ(dendrix_node_add_child(env_.get(), replyBody, response), OSTRAK_SUCCESS);
        DataObjectPtr replied = load(nodeText(env_.get(), reply.get()));
        ASSERT_TRUE(replied);
        EXPECT_DOUBLE_EQ(replied->getDouble("Body/addResponse/result"), 7);
    }
}

TEST_F(DendrixHelperTest, TargetNamespaceTypesAnElementWithoutNamespaceAsXMLHelperDoes) {
    const std::string text = "<addResponse><result>2</result></addResponse>";
    auto tree = parse(text);
    DataObjectPtr converted = helper_->toSdo(tree->get(), factory_, kLedger);
    DataObjectPtr loaded = load(text, kLedger);
    ASSERT_TRUE(converted);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(converted->getType().equals(loaded->getType()));
    // Agreement with XMLHelper alone would also hold if both fell back to an untyped object, so
    // the type is compared with the one declared for addResponse too.
    EXPECT_TRUE(converted->getType().equals(
        factory_->getType(kLedger, "RootType").getProperty("addResponse").getType()));
    // The counts are compared with each other and not with zero: what matters is that both report
    // the same number of problems for unqualified content.
    EXPECT_EQ(helper_->getErrorCount(), xml_->getErrorCount());
    EXPECT_EQ(save(converted, kLedger, "addResponse"), save(loaded, kLedger, "addResponse"));
}

TEST_F(DendrixHelperTest, NullAndFailureCases) {
    // toSdo: nothing to convert gives null, with the reason.
    EXPECT_FALSE(helper_->toSdo(nullptr, factory_));
    EXPECT_EQ(helper_->getErrorCount(), 1u);
    auto mixed = parse("<a>text</a>");
    EXPECT_FALSE(
        helper_->toSdo(dendrix_node_get_first_child(env_.get(), mixed->get()), factory_, nullptr))
        << "a text node";
    EXPECT_NE(helper_->getErrorMessage(0), nullptr);
    // With a message at index 0 and null at index 1, exactly one problem was recorded.
    EXPECT_EQ(helper_->getErrorMessage(1), nullptr);

    auto add = parse(kDocuments[0].text);
    EXPECT_THROW(helper_->toSdo(add->get(), DataFactoryPtr()), SDONullPointerException);
    auto shape = parse("<shape xmlns=\"http://www.example.org/Ledger\"><name>n</name></shape>");
    EXPECT_FALSE(helper_->toSdo(shape->get(), factory_)) << "an abstract type";
    // A count of exactly 1 also shows that the errors of the failed conversions before this one
    // are gone.
    ASSERT_EQ(helper_->getErrorCount(), 1u);
    EXPECT_NE(std::string(helper_->getErrorMessage(0)).find("cannot be created"), std::string::npos)
        << helper_->getErrorMessage(0);

    // Content a closed type does not declare is skipped and reported, as XMLHelper does.
    const std::string extra =
        "<add xmlns=\"http://www.example.org/Ledger\"><x>1</x><z>9</z><y>2</y></add>";
    auto extraTree = parse(extra);
    DataObjectPtr skipped = helper_->toSdo(extraTree->get(), factory_);
    ASSERT_TRUE(skipped);
    // The undeclared z stands between x and y, so reading y as 2 proves that the conversion
    // carries on after skipping an element.
    EXPECT_EQ(skipped->getInteger("y"), 2);
    ASSERT_GE(helper_->getErrorCount(), 1u);
    EXPECT_NE(std::string(helper_->getErrorMessage(0)).find('z'), std::string::npos)
        << helper_->getErrorMessage(0);
    load(extra);
    EXPECT_EQ(helper_->getErrorCount(), xml_->getErrorCount());
    helper_->toSdo(add->get(), factory_);
    EXPECT_EQ(helper_->getErrorCount(), 0u) << "errors are those of the last call";

    // toDendrixNode: no object or no valid name gives null, with the reason.
    DataObjectPtr object = helper_->toSdo(add->get(), factory_);
    EXPECT_EQ(helper_->toDendrixNode(DataObjectPtr(), kLedger, "add"), nullptr);
    EXPECT_EQ(helper_->getErrorCount(), 1u);
    // One name for each way to be invalid: null, empty, with a prefix, starting with a digit,
    // containing a space. The cast gives the list a single element type, without which it would
    // not compile.
    for (const char* name : {static_cast<const char*>(nullptr), "", "c:add", "1add", "a b"}) {
        EXPECT_EQ(helper_->toDendrixNode(object, kLedger, name), nullptr)
            << (name != nullptr ? name : "(null)");
        // The count stays at 1 through all five rounds, because each call starts with an empty
        // error list.
        EXPECT_EQ(helper_->getErrorCount(), 1u);
    }
    Tree plain(env_.get(), helper_->toDendrixNode(object, nullptr, "sum"));
    ASSERT_NE(plain.get(), nullptr);
    EXPECT_EQ(dendrix_element_get_namespace_uri(env_.get(),
                                                dendrix_node_get_element(env_.get(), plain.get())),
              nullptr);

    DendrixHelper::releaseHelper(nullptr);
}

// Request threads each take a helper; some share one factory, others have their own.
TEST(DendrixHelperThreads, ConcurrentConversionsWithSharedAndOwnFactories) {
    DataFactoryPtr shared = ledgerFactory();
    // The workers only count failures; the main thread checks the total after joining them.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while threads are starting. The rest
        // is captured by reference, which holds because this function joins every thread before
        // its locals go away.
        threads.emplace_back([&, t] {
            // Even threads use the shared factory, whose types were complete before the first
            // thread started. Odd threads define types while others convert, but in a factory
            // nobody else uses.
            DataFactoryPtr factory = t % 2 == 0 ? shared : ledgerFactory();
            std::unique_ptr<ostrak_env_t, EnvFree> env(
                ostrak_env_create(ostrak_allocator_init(nullptr)));
            HelperHandle helper(DendrixHelper::getHelper());
            for (int i = 0; i < 200; ++i) {
                const std::string text = "<c:add xmlns:c=\"http://www.example.org/Ledger\"><c:x>" +
                                         std::to_string(t) + "</c:x><c:y>" + std::to_string(i) +
                                         "</c:y></c:add>";
                Tree tree(env.get(),
                          dendrix_parser_parse_buffer(env.get(), text.data(), text.size()));
                DataObjectPtr request = helper->toSdo(tree.get(), factory);
                if (!request) {
                    ++failures;
                    continue;
                }
                DataObjectPtr response = factory->create(kLedger, "addResponse");
                response->setDouble("result", request->getInteger("x") + request->getInteger("y"));
                Tree reply(env.get(), helper->toDendrixNode(response, kLedger, "addResponse"));
                // A failed toDendrixNode leaves reply empty, and toSdo then returns null, so the
                // check below counts that case as well.
                DataObjectPtr back = helper->toSdo(reply.get(), factory);
                if (!back || !back->getType().equals(response->getType()) ||
                    back->getDouble("result") != t + i) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
