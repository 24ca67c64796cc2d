// The umbrella header brings the whole API, and its exceptions behave (the build checks each header alone).
#include "commonj/sdo/SDO.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace commonj::sdo;

TEST(SDOHeaders, NullPointerThrowsTheDocumentedMessage) {
    DataObjectPtr p;
    EXPECT_FALSE(p);
    try {
        p->getType();
        FAIL() << "no exception";
    } catch (const SDONullPointerException& e) {
        EXPECT_STREQ(e.getMessageText(), "The referenced object is null");
        EXPECT_STREQ(e.getEClassName(), "SDONullPointerException");
    }
}
