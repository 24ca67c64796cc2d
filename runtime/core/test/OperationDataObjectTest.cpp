// Tests of the invocation record's own references on data-object parameters and results.
#include "orvane/sca/core/Operation.h"

#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <memory>

using commonj::sdo::DataFactory;
using commonj::sdo::DataObjectPtr;
using orvane::sca::Operation;

namespace {

// Checks that an operation record holds counted references of its own on the data objects it is
// given. The fixture creates one Item, and a test notes its reference count, passes it to records
// as parameter or result, and compares later counts with that starting value. Copying, assigning,
// replacing and destroying records must each move the count by exactly the references gained or
// lost.
class OperationDataObjectTest : public testing::Test {
protected:
    OperationDataObjectTest() {
        factory->addType("urn:test", "Item");
        factory->addPropertyToType("urn:test", "Item", "name", "commonj.sdo", "String");
        item = factory->create("urn:test", "Item");
        item->setString("name", "first");
    }
    // The count includes the fixture's own pointer and any other holder, so tests compare with an
    // earlier reading and not with a fixed number.
    unsigned int references() const { return item->getRefCount(); }

    commonj::sdo::DataFactoryPtr factory = DataFactory::getDataFactory();
    DataObjectPtr item;
};

TEST_F(OperationDataObjectTest, RecordHoldsItsOwnReferenceUntilDestroyed) {
    const unsigned int before = references();
    {
        // Lives in an inner block so that its destructor has run before the last count is taken.
        Operation operation;
        operation.addParameter(&item);
        EXPECT_EQ(operation.getParameterType(0), Operation::PARAM_DATAOBJECT);
        EXPECT_EQ(references(), before + 1);
        // The value is the record's own pointer, not the caller's.
        auto* held = static_cast<DataObjectPtr*>(operation.getParameterValue(0));
        // Two distinct smart pointers refer to one object, so the record does not depend on the
        // caller's variable staying alive.
        EXPECT_NE(held, &item);
        EXPECT_EQ(*held, item);
        operation.setReturnValue(&item);
        EXPECT_EQ(operation.getReturnType(), Operation::PARAM_DATAOBJECT);
        EXPECT_EQ(references(), before + 2);
    }
    EXPECT_EQ(references(), before);
}

TEST_F(OperationDataObjectTest, ReplacingADataObjectResultReleasesTheEarlierOne) {
    const unsigned int before = references();
    Operation operation;
    operation.setReturnValue(&item);
    operation.setReturnValue(&item);
    // One and not two: setting the second result gives back the reference held for the first.
    EXPECT_EQ(references(), before + 1);
    int plain = 0;
    operation.setReturnValue(&plain);
    // A plain int result takes no reference, so replacing the data object brings the count back to
    // where it began.
    EXPECT_EQ(references(), before);
}

TEST_F(OperationDataObjectTest, CopiesHoldTheirOwnReferences) {
    const unsigned int before = references();
    const int number = 7;
    auto source = std::make_unique<Operation>("op");
    source->addParameter(&number);
    source->addParameter(&item);
    source->setReturnValue(&item);
    Operation copy(*source);
    Operation assigned;
    // Gives the assignment below something to release; a leaked reference would show as 7 instead
    // of 6.
    assigned.addParameter(&item);
    assigned = *source;
    // Three records with two references each, one for the parameter and one for the result. The
    // int parameter adds none.
    EXPECT_EQ(references(), before + 6);
    source.reset();
    EXPECT_EQ(references(), before + 4);

    // Plain values are shared by address, so the copy points to the caller's number even after the
    // source is gone.
    EXPECT_EQ(copy.getParameterValue(0), &number);
    auto* held = static_cast<DataObjectPtr*>(copy.getParameterValue(1));
    EXPECT_EQ((*held)->getString("name"), "first");
    EXPECT_EQ(*static_cast<DataObjectPtr*>(assigned.getReturnValue()), item);

    // Self-assignment must neither drop the references nor take them twice.
    Operation& self = assigned;
    assigned = self;
    EXPECT_EQ(references(), before + 4);
}

// Past the parameters a record keeps inside itself the list moves to the heap: every data
// object there is still the record's own reference, copied and released exactly once.
TEST_F(OperationDataObjectTest, LongListsOfDataObjectsAreReleasedOnce) {
    const unsigned int before = references();
    constexpr unsigned int count = 9;
    {
        Operation source("many");
        for (unsigned int i = 0; i < count; ++i) {
            source.addParameter(&item);
        }
        Operation copy(source);
        Operation assigned;
        assigned.addParameter(&item);
        assigned = source;
        // Three records with nine references each make 27; the one parameter that assigned held
        // before has been released.
        EXPECT_EQ(references(), before + 3 * count);
        for (unsigned int i = 0; i < count; ++i) {
            EXPECT_EQ(*static_cast<DataObjectPtr*>(assigned.getParameterValue(i)), item) << i;
        }
        // Assigning an empty record gives back nine references and leaves 18 for source and copy.
        assigned = Operation();
        EXPECT_EQ(references(), before + 2 * count);
    }
    EXPECT_EQ(references(), before);
}

TEST_F(OperationDataObjectTest, NullArgumentIsANullDataObject) {
    Operation operation;
    // The cast selects the data object overload, which a bare nullptr could not do among several
    // pointer overloads.
    operation.addParameter(static_cast<const DataObjectPtr*>(nullptr));
    ASSERT_EQ(operation.getParameterType(0), Operation::PARAM_DATAOBJECT);
    // The stored value is still a pointer to a DataObjectPtr and can be dereferenced; it is that
    // DataObjectPtr which is empty.
    EXPECT_FALSE(*static_cast<DataObjectPtr*>(operation.getParameterValue(0)));
}

} // namespace
