// Tests of the invocation record and the wrapper and proxy bases.
#include "CapturingLogWriter.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/core/ServiceProxy.h"
#include "orvane/sca/core/ServiceWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using orvane::sca::Operation;
using orvane::sca::ServiceProxy;
using orvane::sca::ServiceWrapper;
using orvane::sca::test::CapturedLog;
using orvane::sca::test::LogLine;

namespace {

// Checks the operation record that carries a call's parameters and result, and the wrapper and
// proxy bases that work with it. A record stores the addresses of plain values together with a
// type code chosen by overload, so the caller's variables must outlive its use. Tests fill a
// record, read it back by index, and copy or assign it to see that order, codes and addresses
// survive. The wrapper tests then pass a record to invoke, which reads the parameters and writes
// through the result address set beforehand.
TEST(OperationTest, NewRecordIsEmpty) {
    Operation unnamed;
    EXPECT_EQ(unnamed.getName(), "");
    EXPECT_EQ(unnamed.getNParms(), 0u);
    EXPECT_EQ(unnamed.getReturnValue(), nullptr);
    EXPECT_EQ(unnamed.getReturnType(), 1);
    EXPECT_EQ(Operation("add").getName(), "add");
}

// Adds the value as a parameter and sets it as the return value, checking both codes, the
// stored pointer and the two level-4 texts.
template <class T>
void expectOverload(T* value, Operation::ParameterType code, const char* addText,
                    const char* returnText) {
    // Capturing has to start before the record is used. The final comparison expects exactly two
    // lines at level 4, so making the record must log nothing there.
    CapturedLog log(4);
    Operation operation("op");
    operation.addParameter(value);
    operation.setReturnValue(value);
    EXPECT_EQ(operation.getParameterType(0), code) << addText;
    // Compares addresses and not contents: the record has to hand back the caller's own pointer,
    // not one to a copy.
    EXPECT_EQ(operation.getParameterValue(0), static_cast<const void*>(value)) << addText;
    EXPECT_EQ(operation.getReturnType(), code) << returnText;
    EXPECT_EQ(operation.getReturnValue(), static_cast<const void*>(value)) << returnText;
    EXPECT_EQ(log.messagesAt(4), (std::vector<std::string>{addText, returnText}));
}

// The log texts are compared letter for letter, and they are not uniform: the result text for
// short ends in "short*" while the one for int has no star.
TEST(OperationTest, EachOverloadRecordsItsCodeAndLogsItsText) {
    int raw = 0;
    const bool b = true;
    const short s = 1;
    const int i = 2;
    const long l = 3;
    const unsigned short us = 4;
    const unsigned int ui = 5;
    const unsigned long ul = 6;
    const float f = 7;
    const double d = 8;
    const long double ld = 9;
    const char* cstring = "text";
    const char c = 'c';
    const std::string string = "string";
    // Without the cast the int overload would be chosen and the code would be PARAM_INT.
    expectOverload(static_cast<const void*>(&raw), Operation::PARAM_POINTER,
                   "Operation::addParameter(void*)", "Operation::setReturnValue(void*)");
    expectOverload(&b, Operation::PARAM_BOOL, "Operation::addParameter(bool)",
                   "Operation::setReturnValue(bool*)");
    expectOverload(&s, Operation::PARAM_SHORT, "Operation::addParameter(short)",
                   "Operation::setReturnValue(short*)");
    expectOverload(&i, Operation::PARAM_INT, "Operation::addParameter(int)",
                   "Operation::setReturnValue(int)");
    expectOverload(&l, Operation::PARAM_LONG, "Operation::addParameter(long)",
                   "Operation::setReturnValue(long*)");
    expectOverload(&us, Operation::PARAM_USHORT, "Operation::addParameter(unsigned short)",
                   "Operation::setReturnValue(unsigned short*)");
    expectOverload(&ui, Operation::PARAM_UINT, "Operation::addParameter(unsigned int)",
                   "Operation::setReturnValue(unsigned int)");
    expectOverload(&ul, Operation::PARAM_ULONG, "Operation::addParameter(unsigned long)",
                   "Operation::setReturnValue(unsigned long*)");
    expectOverload(&f, Operation::PARAM_FLOAT, "Operation::addParameter(float)",
                   "Operation::setReturnValue(float*)");
    expectOverload(&d, Operation::PARAM_DOUBLE, "Operation::addParameter(double)",
                   "Operation::setReturnValue(double*)");
    expectOverload(&ld, Operation::PARAM_LONGDOUBLE, "Operation::addParameter(long double)",
                   "Operation::setReturnValue(long double*)");
    // Passes the address of the pointer, a const char**, which marks a C string. The address of a
    // single char, as in the next call, is a const char* and marks one character.
    expectOverload(&cstring, Operation::PARAM_CSTRING, "Operation::addParameter(char*)",
                   "Operation::setReturnValue(char*)");
    expectOverload(&c, Operation::PARAM_CHAR, "Operation::addParameter(char)",
                   "Operation::setReturnValue(char)");
    expectOverload(&string, Operation::PARAM_STRING, "Operation::addParameter(string)",
                   "Operation::setReturnValue(string*)");
}

// The level of indirection decides the code: a pointer to char is one character, and a pointer to
// a char pointer is a string.
TEST(OperationTest, CharacterPointersPickCharOrString) {
    Operation operation;
    char letter = 'x';
    const char* text = "abc";
    operation.addParameter(&letter); // a non-const char* is still one character
    operation.addParameter(&text);
    EXPECT_EQ(operation.getParameterType(0), Operation::PARAM_CHAR);
    EXPECT_EQ(operation.getParameterType(1), Operation::PARAM_CSTRING);
}

// The accessors treat a bad index differently. getParameterType answers PARAM_POINTER and
// getParameterValue answers null, while getParameter throws.
TEST(OperationTest, IndexOutOfRange) {
    Operation operation;
    const int a = 1, b = 2;
    operation.addParameter(&a);
    operation.addParameter(&b);
    EXPECT_EQ(operation.getParameterType(5), Operation::PARAM_POINTER);
    EXPECT_EQ(operation.getParameterValue(5), nullptr);
    EXPECT_EQ(operation.getParameter(1).getValue(), &b);
    try {
        // With two parameters the valid indexes are 0 and 1, so 2 is the first one out of range.
        operation.getParameter(2);
        FAIL() << "no exception";
    } catch (const char* text) {
        // The thrown value is a plain C string and not an exception class, so a handler for
        // std::exception would not catch it.
        EXPECT_STREQ(text, "index out of range");
    }
}

TEST(OperationTest, CopiesSharePlainValuesAndKeepTheName) {
    const int value = 41;
    double result = 0;
    // Held by pointer so that the test can destroy the source midway and read the copies
    // afterwards.
    auto source = std::make_unique<Operation>("add");
    source->addParameter(&value);
    source->setReturnValue(&result);

    // Created after the source is filled, so that the trace below belongs to the copy constructor
    // alone.
    CapturedLog log(1);
    Operation copy(*source);
    // The nesting shows the order of work: the copy constructor calls copy, which first calls
    // clean on the new record and then takes over the source's contents.
    EXPECT_EQ(log.messagesAt(1), (std::vector<std::string>{
                                     "Entering: Operation::copy contructor",
                                     "Entering: Operation::copy",
                                     "Entering: Operation::clean",
                                     "Exiting: Operation::clean",
                                     "Exiting: Operation::copy",
                                     "Exiting: Operation::copy contructor",
                                 }));
    Operation assigned("other");
    assigned = *source;
    // The copies must stand without the source. Their addresses stay valid because value and
    // result are locals of this test.
    source.reset();
    for (const Operation* operation : {&copy, &assigned}) {
        EXPECT_EQ(operation->getName(), "add");
        ASSERT_EQ(operation->getNParms(), 1u);
        EXPECT_EQ(operation->getParameterValue(0), &value);
        EXPECT_EQ(operation->getReturnValue(), &result);
        EXPECT_EQ(operation->getReturnType(), Operation::PARAM_DOUBLE);
    }

    // Clearing the record before copying would lose its own parameters when source and target are
    // the same object, so the parameter is checked again afterwards.
    Operation& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.getNParms(), 1u);
    EXPECT_EQ(assigned.getParameterValue(0), &value);
}

// Past the few parameters a record holds in itself, the list moves to the heap; order, copies
// and assignment in both directions between short and long lists must survive that.
TEST(OperationTest, LongParameterListsKeepOrderThroughCopies) {
    // The elements are all zero, so only their addresses tell them apart, and that is what the
    // checks compare.
    int values[11] = {};
    Operation longList("long");
    for (int& value : values) {
        longList.addParameter(&value);
    }
    Operation copy(longList);
    Operation shortened("short");
    shortened.addParameter(&values[0]);
    // This is copy construction, not assignment. It gives a short record for the next line to
    // overwrite with the list of eleven.
    Operation lengthened = shortened;
    lengthened = longList;
    for (const Operation* operation : {&longList, &copy, &lengthened}) {
        ASSERT_EQ(operation->getNParms(), 11u);
        for (unsigned int i = 0; i < 11; ++i) {
            EXPECT_EQ(operation->getParameterValue(i), &values[i]) << i;
        }
    }
    // Assigning an empty record must reset the count too, so that the next parameter lands at
    // index 0.
    shortened = Operation("none");
    EXPECT_EQ(shortened.getNParms(), 0u);
    shortened.addParameter(&values[3]);
    EXPECT_EQ(shortened.getParameterValue(0), &values[3]);
    // Goes from eleven parameters down to one.
    lengthened = shortened;
    ASSERT_EQ(lengthened.getNParms(), 1u);
    EXPECT_EQ(lengthened.getParameterValue(0), &values[3]);
    // Index 1 held an address while the list was long. It must now count as out of range and give
    // null, not the old entry.
    EXPECT_EQ(lengthened.getParameterValue(1), nullptr);
}

TEST(ServiceWrapperTest, BasesKeepAndCopyTheirModelPointer) {
    // Made-up addresses serve as markers. The test only copies and compares them, and they must
    // not be dereferenced.
    auto* service = reinterpret_cast<orvane::sca::model::Service*>(0x10);
    auto* reference = reinterpret_cast<orvane::sca::model::Reference*>(0x20);
    struct Wrapper : ServiceWrapper {
        using ServiceWrapper::ServiceWrapper;
        void invoke(Operation&) override {}
    };
    Wrapper wrapper(service);
    Wrapper copy(wrapper);
    EXPECT_EQ(copy.getService(), service);
    ServiceProxy proxy(reference);
    // Starts with a null reference, so the comparison below can only succeed if the assignment
    // carries the pointer over.
    ServiceProxy proxyCopy(nullptr);
    proxyCopy = proxy;
    EXPECT_EQ(proxyCopy.getReference(), reference);
}

} // namespace
