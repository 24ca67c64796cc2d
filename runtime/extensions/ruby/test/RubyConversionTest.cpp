// RubyConversionTest: every row of the conversions between Operation values and Ruby values.
#include "RubyTestSupport.h"

#include "orvane/sca/core/Operation.h"
#include "orvane/sca/ruby/RubyServiceRuntimeException.h"

#include "commonj/sdo/SDO.h"

#include <ruby.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

namespace orvane {
namespace sca {
namespace ruby {
namespace test {
namespace {

using Op = Operation;

class RubyConversionTest : public RubyRuntimeTest {
protected:
    // "Class:inspect" of the value as the Ruby component received it.
    std::string describe(const std::function<void(Op&)>& addValue) {
        Op call("describe");
        addValue(call);
        std::string result;
        call.setReturnValue(&result);
        wrapperOf("Kinds")->invoke(call);
        return result;
    }

    // The text of Kinds#result(kind) read through a return slot of the given code.
    std::string resultAs(const char* kind, Op::ParameterType type) {
        Op call("result");
        const char* argument = kind;
        call.addParameter(&argument);
        bool b = false;
        short s = 0;
        unsigned short us = 0;
        int i = 0;
        unsigned int ui = 0;
        long l = 0;
        unsigned long ul = 0;
        float f = 0;
        double d = 0;
        long double ld = 0;
        const char* cs = nullptr;
        std::string str;
        switch (type) {
        case Op::PARAM_BOOL: call.setReturnValue(&b); break;
        case Op::PARAM_SHORT: call.setReturnValue(&s); break;
        case Op::PARAM_USHORT: call.setReturnValue(&us); break;
        case Op::PARAM_INT: call.setReturnValue(&i); break;
        case Op::PARAM_UINT: call.setReturnValue(&ui); break;
        case Op::PARAM_LONG: call.setReturnValue(&l); break;
        case Op::PARAM_ULONG: call.setReturnValue(&ul); break;
        case Op::PARAM_FLOAT: call.setReturnValue(&f); break;
        case Op::PARAM_DOUBLE: call.setReturnValue(&d); break;
        case Op::PARAM_LONGDOUBLE: call.setReturnValue(&ld); break;
        case Op::PARAM_CSTRING: call.setReturnValue(&cs); break;
        case Op::PARAM_STRING: call.setReturnValue(&str); break;
        default: break; // no preset slot
        }
        const void* preset = call.getReturnValue();
        try {
            wrapperOf("Kinds")->invoke(call);
        } catch (const RubyServiceRuntimeException& e) {
            return std::string("error:") + e.getMessageText();
        }
        std::ostringstream text;
        if (preset != nullptr && call.getReturnValue() == preset) {
            switch (type) {
            case Op::PARAM_BOOL: text << "b" << b; break;
            case Op::PARAM_SHORT: text << s; break;
            case Op::PARAM_USHORT: text << us; break;
            case Op::PARAM_INT: text << i; break;
            case Op::PARAM_UINT: text << ui; break;
            case Op::PARAM_LONG: text << l; break;
            case Op::PARAM_ULONG: text << ul; break;
            case Op::PARAM_FLOAT: text << "f" << f; break;
            case Op::PARAM_DOUBLE: text << "d" << d; break;
            case Op::PARAM_LONGDOUBLE: text << "ld" << static_cast<double>(ld); break;
            case Op::PARAM_CSTRING: text << "'" << cs << "'"; break;
            case Op::PARAM_STRING: text << "\"" << str << "\""; break;
            default: break;
            }
            return text.str();
        }
        // Replaced by the wrapper's own storage: code and value.
        text << "replaced" << call.getReturnType() << ":";
        const void* value = call.getReturnValue();
        switch (call.getReturnType()) {
        case Op::PARAM_BOOL: text << *static_cast<const bool*>(value); break;
        case Op::PARAM_LONG: text << *static_cast<const long*>(value); break;
        case Op::PARAM_DOUBLE: text << *static_cast<const double*>(value); break;
        case Op::PARAM_LONGDOUBLE:
            text << static_cast<double>(*static_cast<const long double*>(value));
            break;
        case Op::PARAM_CSTRING: text << *static_cast<const char* const*>(value); break;
        default: text << "?"; break;
        }
        return text.str();
    }
};

TEST_F(RubyConversionTest, OperationValuesArriveAsRubyValues) {
    bool yes = true, no = false;
    short negative = -3;
    unsigned short high = 65535;
    int integer = -123456;
    unsigned int unsignedInteger = 4000000000u;
    long wide = LONG_MIN;
    unsigned long unsignedWide = ULONG_MAX;
    float single = 1.5f;
    double real = 0.1;
    long double extended = 2.5L;
    const char* text = "hello";
    std::string string = "two words";
    const struct {
        std::function<void(Op&)> add;
        const char* expected;
    } rows[] = {
        {[&](Op& op) { op.addParameter(&yes); }, "Integer:1"},
        {[&](Op& op) { op.addParameter(&no); }, "Integer:0"},
        {[&](Op& op) { op.addParameter(&negative); }, "Integer:-3"},
        {[&](Op& op) { op.addParameter(&high); }, "Integer:65535"},
        {[&](Op& op) { op.addParameter(&integer); }, "Integer:-123456"},
        {[&](Op& op) { op.addParameter(&unsignedInteger); }, "Integer:4000000000"},
        {[&](Op& op) { op.addParameter(&wide); }, "Integer:-9223372036854775808"},
        {[&](Op& op) { op.addParameter(&unsignedWide); }, "Integer:18446744073709551615"},
        {[&](Op& op) { op.addParameter(&single); }, "Float:1.5"},
        {[&](Op& op) { op.addParameter(&real); }, "Float:0.1"},
        {[&](Op& op) { op.addParameter(&extended); }, "Float:2.5"},
        {[&](Op& op) { op.addParameter(&text); }, "String:\"hello\""},
        {[&](Op& op) { op.addParameter(&string); }, "String:\"two words\""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.expected, describe(row.add));
    }
    // Text keeps its bytes both ways.
    Op echo("echo");
    const std::string accented = "h\xc3\xa9llo \xe2\x82\xac";
    echo.addParameter(&accented);
    std::string echoed;
    echo.setReturnValue(&echoed);
    wrapperOf("Kinds")->invoke(echo);
    EXPECT_EQ(accented, echoed);

    for (Op::ParameterType code : {Op::PARAM_POINTER, Op::PARAM_CHAR}) {
        char c = 'c';
        try {
            describe([&](Op& op) {
                if (code == Op::PARAM_CHAR) {
                    op.addParameter(&c);
                } else {
                    op.addParameter(static_cast<const void*>(&c));
                }
            });
            ADD_FAILURE() << "code " << code << " was converted";
        } catch (const RubyServiceRuntimeException& e) {
            EXPECT_EQ("Operation parameter type not supported" + std::to_string(code),
                      e.getMessageText());
        }
    }
}

TEST_F(RubyConversionTest, RubyResultsFillTheReturnSlot) {
    const struct {
        const char* kind;
        Op::ParameterType type;
        const char* expected;
    } rows[] = {
        // true/false column
        {"true", Op::PARAM_BOOL, "b1"},
        {"false", Op::PARAM_SHORT, "0"},
        {"true", Op::PARAM_LONG, "1"},
        {"true", Op::PARAM_DOUBLE, "d1"},
        {"true", Op::PARAM_CSTRING, "'true'"},
        {"false", Op::PARAM_STRING, "\"false\""},
        {"true", Op::PARAM_POINTER, "replaced2:1"},
        // Integer column
        {"int", Op::PARAM_BOOL, "b1"},
        {"int", Op::PARAM_SHORT, "5"},
        {"int", Op::PARAM_USHORT, "5"},
        {"negative", Op::PARAM_SHORT, "error:Ruby number out of range: -70000"},
        {"negative", Op::PARAM_USHORT, "error:Ruby number out of range: -70000"},
        {"int", Op::PARAM_INT, "5"},
        {"int", Op::PARAM_LONG, "5"},
        {"int", Op::PARAM_ULONG, "5"},
        {"int", Op::PARAM_FLOAT, "f5"},
        {"int", Op::PARAM_LONGDOUBLE, "ld5"},
        {"int", Op::PARAM_CSTRING, "'5'"},
        {"int", Op::PARAM_STRING, "\"5\""},
        {"int", Op::PARAM_POINTER, "replaced5:5"},
        // Float and Integer beyond a machine word
        {"float", Op::PARAM_BOOL, "b1"},
        {"float", Op::PARAM_INT, "2"},
        {"float", Op::PARAM_FLOAT, "f2.75"},
        {"float", Op::PARAM_DOUBLE, "d2.75"},
        {"float", Op::PARAM_CSTRING, "'2.750000'"},
        {"float", Op::PARAM_POINTER, "replaced10:2.75"},
        {"big", Op::PARAM_DOUBLE, "d1.18059e+21"},
        {"big", Op::PARAM_POINTER, "replaced11:1.18059e+21"},
        {"big", Op::PARAM_LONG, "error:Ruby number out of range: 1.18059e+21"},
        // A Bignum that fits a long stays exact; one no double holds exactly is refused.
        {"wide", Op::PARAM_LONG, "4611686018427387905"},
        {"wide", Op::PARAM_CSTRING, "'4611686018427387905'"},
        {"wide", Op::PARAM_POINTER, "replaced5:4611686018427387905"},
        {"inexact", Op::PARAM_DOUBLE, "error:Ruby number out of range: 1180591620717411303425"},
        {"inexact", Op::PARAM_POINTER, "error:Ruby number out of range: 1180591620717411303425"},
        // An integer slot refuses what it cannot hold.
        {"ten billion", Op::PARAM_INT, "error:Ruby number out of range: 10000000000"},
        {"ten billion", Op::PARAM_UINT, "error:Ruby number out of range: 10000000000"},
        {"ten billion", Op::PARAM_LONG, "10000000000"},
        {"negative", Op::PARAM_UINT, "error:Ruby number out of range: -70000"},
        {"negative", Op::PARAM_ULONG, "error:Ruby number out of range: -70000"},
        {"negative", Op::PARAM_INT, "-70000"},
        {"99999999999", Op::PARAM_INT, "error:Ruby number out of range: 99999999999"},
        {"99999999999999999999", Op::PARAM_LONG,
         "error:Ruby number out of range: 99999999999999999999"},
        // String column
        {"false", Op::PARAM_POINTER, "replaced2:0"},
        {"0", Op::PARAM_BOOL, "b0"},
        {"", Op::PARAM_BOOL, "b0"},
        {"text false", Op::PARAM_BOOL, "b0"},
        {"no", Op::PARAM_BOOL, "b1"},
        {"70000", Op::PARAM_SHORT, "error:Ruby number out of range: 70000"},
        {"42abc", Op::PARAM_LONG, "42"},
        {"2.5", Op::PARAM_FLOAT, "f2.5"},
        {"2.5", Op::PARAM_DOUBLE, "d2.5"},
        {"text", Op::PARAM_CSTRING, "'text'"},
        {"text", Op::PARAM_STRING, "\"text\""},
        {"text", Op::PARAM_POINTER, "replaced12:text"},
        // A NUL would end a C string early: refused there, kept in a std::string.
        {"nul", Op::PARAM_CSTRING,
         "error:Ruby string holds a NUL character, which a C string cannot carry"},
        {"nul", Op::PARAM_POINTER,
         "error:Ruby string holds a NUL character, which a C string cannot carry"},
        // Kinds without a row
        {"nil", Op::PARAM_LONG, "error:Ruby type not supported: 17"},
        {"symbol", Op::PARAM_STRING, "error:Ruby type not supported: 20"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.expected, resultAs(row.kind, row.type)) << row.kind << " as " << row.type;
    }
    EXPECT_EQ(std::string("\"a\0b\"", 5), resultAs("nul", Op::PARAM_STRING));
    EXPECT_EQ(T_NIL, 17);
    EXPECT_EQ(T_SYMBOL, 20);
}

TEST_F(RubyConversionTest, DataObjectsTravelAsDocuments) {
    commonj::sdo::DataFactoryPtr factory = application()->getDataFactory();
    commonj::sdo::DataObjectPtr person = factory->create("http://orvane.test/person", "Person");
    person->setCString("name", "Grace");
    person->setInteger("age", 85);
    Op in("person_name");
    in.addParameter(&person);
    std::string name;
    in.setReturnValue(&name);
    invoke("Kinds", in);
    EXPECT_EQ("Person:Grace", name);

    Op out("make_person");
    const char* newName = "Alan";
    long age = 41;
    out.addParameter(&newName);
    out.addParameter(&age);
    long ignored = 0;
    out.setReturnValue(&ignored); // a document replaces whatever slot was preset
    invoke("Kinds", out);
    ASSERT_EQ(Op::PARAM_DATAOBJECT, out.getReturnType());
    commonj::sdo::DataObjectPtr made = *static_cast<commonj::sdo::DataObjectPtr*>(out.getReturnValue());
    ASSERT_TRUE(made);
    EXPECT_STREQ("Alan", made->getCString("name"));
    EXPECT_EQ(41, made->getInteger("age"));

    Op broken("not_a_person");
    try {
        wrapperOf("Kinds")->invoke(broken);
        ADD_FAILURE() << "a broken document was converted";
    } catch (const RubyServiceRuntimeException& e) {
        EXPECT_NE(nullptr, std::strstr(e.getMessageText(), "REXML::ParseException"))
            << e.getMessageText();
    }
}

} // namespace
} // namespace test
} // namespace ruby
} // namespace sca
} // namespace orvane
