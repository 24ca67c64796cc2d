// Lists of many-valued properties and sequences of sequenced objects.
#include "SdoFixture.h"

namespace sdotest {
namespace {

// gtest constructs a new fixture object for each test, so the lists built in one test are not
// those of another; kinds(), factory and kUri come from SdoFixture.
class ListTest : public SdoFixture {};

// Values of several C++ types go into one integer list and are converted on entry. The calls build
// [1, 3], then [1, 2, 3], then [1, 2, 3, 4], and the last element becomes 40.
TEST_F(ListTest, ListsAppendInsertRemoveAndConvert) {
    DataObjectPtr d = kinds();
    DataObjectList& ints = d->getList("ints");
    ints.append(int32_t(1));
    ints.append("3");
    ints.insert(1, int64_t(2));
    ints.append(4.0);
    ASSERT_EQ(ints.size(), 4u);
    EXPECT_EQ(ints.getInteger(0), 1);
    EXPECT_EQ(ints.getLong(1), 2);
    EXPECT_STREQ(ints.getCString(2), "3");
    EXPECT_EQ(ints.getDouble(3), 4.0);
    ints.setCString(3, "40");
    EXPECT_EQ(ints.getShort(3), 40);
    // Removing a plain value gives a result that tests false. The later elements move down,
    // leaving [2, 3, 40].
    EXPECT_FALSE(ints.remove(0));
    EXPECT_EQ(ints.getInteger(0), 2);
    EXPECT_TRUE(d->isSet("ints"));
    // The two path forms count differently: brackets start at 1, so "ints[3]" is the last element,
    // while a dot starts at 0, so "ints.0" is the first.
    EXPECT_EQ(d->getInteger("ints[3]"), 40);
    EXPECT_EQ(d->getInteger("ints.0"), 2);
    EXPECT_THROW(ints.append("many"), SDOInvalidConversionException);
    EXPECT_THROW(ints.insert(9, int32_t(1)), SDOIndexOutOfRangeException);
    // With three elements the valid indexes are 0 to 2, so the size itself is already out of range
    // for remove.
    EXPECT_THROW(ints.remove(3), SDOIndexOutOfRangeException);
    // The subscript operator yields a data object, which an integer element cannot become; plain
    // values need the typed getters.
    EXPECT_THROW(ints[0], SDOInvalidConversionException);
    EXPECT_EQ(&d->getList(d->getType().getProperty("ints")), &ints);
    // The reference taken at the start is read again after this call, so unset has to empty the
    // list in place rather than replace it.
    d->unset("ints");
    EXPECT_EQ(ints.size(), 0u);
    EXPECT_FALSE(d->isSet("ints"));
}

TEST_F(ListTest, DataObjectListsOwnTheirElements) {
    DataObjectPtr d = kinds();
    DataObjectList& kids = d->getList("children");
    DataObjectPtr a = factory->create(kUri, "Child");
    DataObjectPtr b = factory->create(kUri, "Child");
    kids.append(a);
    kids.append(b);
    // An object has one place in its containment list. Appending it again turns [a, b] into [b, a]
    // instead of holding a twice.
    kids.append(a); // moves a to the end
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0], b);
    EXPECT_EQ(kids[1], a);
    EXPECT_EQ(a->getContainer(), d);
    // Detaching works from the element's side: it both clears the container and takes the element
    // out of the parent's list.
    a->detach();
    EXPECT_EQ(kids.size(), 1u);
    EXPECT_FALSE(a->getContainer());
    EXPECT_EQ(kids.getType().getTypeEnum(), Type::DataObjectType);
    EXPECT_THROW(kids.append("text"), SDOInvalidConversionException);
}

TEST_F(ListTest, MovesWithinAListLandAtTheNamedPlace) {
    DataObjectPtr d = kinds();
    DataObjectList& kids = d->getList("children");
    DataObjectPtr a = factory->create(kUri, "Child");
    DataObjectPtr b = factory->create(kUri, "Child");
    DataObjectPtr c = factory->create(kUri, "Child");
    kids.append(a);
    kids.append(b);
    kids.append(c);
    // The index refers to the list before a is taken out, where 2 names c. Applied after the
    // removal, it would give [b, c, a] instead of [b, a, c].
    kids.insert(2, a); // a leaves place 0, so it lands before c
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0], b);
    EXPECT_EQ(kids[1], a);
    EXPECT_EQ(kids[2], c);
    // Index 2 again counts before the move: in [b, a, c] it names c. One element leaves its place
    // and another is dropped, so the result is [a, b] and b ends up at index 1.
    kids.setDataObject(2, b); // b leaves place 0 and replaces c, which is let go
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0], a);
    EXPECT_EQ(kids[1], b);
    EXPECT_EQ(b->getContainer(), d);
    EXPECT_FALSE(c->getContainer());
    kids.setDataObject(1, b); // setting an element to itself changes nothing
    EXPECT_EQ(kids.size(), 2u);
    EXPECT_EQ(b->getContainer(), d);
}

class SequenceTest : public SdoFixture {};

// Content enters through the object's setters, createDataObject and the sequence itself, and all
// of it must land in one order. The six items are "Hello ", a, " and ", b1, the second b and "!".
TEST_F(SequenceTest, SequenceKeepsTheOrderOfTextAndValues) {
    DataObjectPtr m = factory->create(kUri, "Mixed");
    SequencePtr seq = m->getSequence();
    ASSERT_TRUE(seq);
    EXPECT_EQ(kinds()->getSequence(), nullptr);
    seq->addText("Hello ");
    m->setCString("a", "A");
    seq->addText(" and ");
    DataObjectPtr b1 = m->createDataObject("b");
    b1->setCString("name", "b1");
    seq->addDataObject("b", factory->create(kUri, "Child"));
    seq->addText(std::string("!"));
    ASSERT_EQ(seq->size(), 6u);
    EXPECT_TRUE(seq->isText(0));
    EXPECT_EQ(seq->getText(0), "Hello ");
    EXPECT_STREQ(seq->getProperty(1).getName(), "a");
    EXPECT_STREQ(seq->getCStringValue(1), "A");
    EXPECT_EQ(seq->getTypeEnum(2), Type::TextType);
    EXPECT_EQ(seq->getDataObjectValue(3), b1);
    // Two numberings meet here: item 4 of the sequence is element 1 of list b, and getIndex maps
    // that pair back to 4.
    EXPECT_EQ(seq->getListIndex(4), 1u);
    EXPECT_EQ(seq->getIndex("b", 1), 4u);

    // Setting a set property again changes the value, not the order.
    m->setCString("a", "A2");
    EXPECT_EQ(seq->size(), 6u);
    EXPECT_EQ(seq->getText(1), "A2");
    // Property a is single-valued and already has its item, so a second add is refused, whereas
    // setCString just above replaced the value in place.
    EXPECT_THROW(seq->addCString("a", "again"), SDOUnsupportedOperationException);
    // An undeclared name on a closed type is refused as the setters refuse it.
    EXPECT_THROW(seq->addCString("undeclared", "x"), SDOPropertyNotFoundException);
    EXPECT_EQ(seq->size(), 6u);

    // Removing an item removes its value; unsetting removes its items.
    seq->remove(3);
    EXPECT_EQ(m->getList("b").size(), 1u);
    EXPECT_FALSE(b1->getContainer());
    m->unset("a");
    ASSERT_EQ(seq->size(), 4u);
    EXPECT_EQ(seq->getText(1), " and ");
    // Inserting through the list must also choose a place in the sequence: b1 goes directly before
    // the remaining b, giving "Hello ", " and ", b1, b, "!".
    m->getList("b").insert(0, b1);
    EXPECT_EQ(seq->getDataObjectValue(2), b1);
    EXPECT_EQ(seq->getListIndex(3), 1u);
    EXPECT_THROW(seq->getProperty(0), SDOUnsupportedOperationException);
    EXPECT_THROW(seq->getText(9), SDOIndexOutOfRangeException);
    EXPECT_THROW(seq->getDataObjectValue(0), SDOInvalidConversionException);
    seq->setText(0, "Bye ");
    EXPECT_EQ(seq->getText(0), "Bye ");
    // With a position as first argument, addText inserts rather than replaces, so ">" takes place
    // 0 ahead of "Bye ".
    seq->addText(0u, ">");
    EXPECT_EQ(seq->getText(0), ">");
}

TEST_F(SequenceTest, OpenSequencedObjectsCollectRepeatedContent) {
    DataObjectPtr o = factory->create(kSdo, "OpenDataObject");
    SequencePtr seq = o->getSequence();
    // The type declares no "item", so the first add brings the property into being on this object,
    // and the second add extends its list instead of being refused.
    seq->add("item", DataObjectPtr(factory->create(kUri, "Child")));
    seq->add("item", DataObjectPtr(factory->create(kUri, "Child")));
    seq->add("word", "w");
    seq->addText("tail");
    EXPECT_EQ(o->getList("item").size(), 2u);
    EXPECT_EQ(seq->size(), 4u);
    // Only "item" and "word" count as properties: two items share the first, and text belongs to
    // none, which is why four sequence items give two properties.
    EXPECT_EQ(o->getInstanceProperties().size(), 2u);
    EXPECT_EQ(seq->getCStringValue(2), std::string("w"));
}

} // namespace
} // namespace sdotest
