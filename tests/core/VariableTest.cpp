/*
 * Checks a value holder that carries one of eleven types and converts between some of them on
 * reading. Conversions fall into three groups: those that give a value, those that quietly give an
 * empty one, and those that give an empty one and log an error with the type number. Most tests
 * capture the log and compare its whole text, so the wording, the number and the order of the
 * messages are all fixed here. The last test checks that copies do not share their text.
 */
#include "core/Variable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/CapturedLog.h"

namespace tesk {
namespace {

// The messages carry their own line break, so in the expected text it falls before the closing tag
// and a second one follows it.
std::string variableErrorEntry(const std::string& text) {
    return "\t\t<li class=\"error\">" + text + "</li>\n";
}

// One value of every type, indexed by type number.
std::vector<Variable> everyType() {
    // Slots 0 to 10 match the type numbers. Slot 0 stays default-constructed, which is the type
    // None.
    std::vector<Variable> values(11);
    values[1] = Variable(2.5f);
    values[2] = Variable(-7);
    values[3] = Variable(4000000000u);
    values[4] = Variable(true);
    values[5] = Variable("text");
    values[6] = Variable(u"wide");
    values[7] = Variable(Rect(1.0f, 2.0f, 3.0f, 4.0f));
    values[8] = Variable(Vector2f(5.0f, 6.0f));
    values[9] = Variable(Vector3f(7.0f, 8.0f, 9.0f));
    values[10] = Variable(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    return values;
}

TEST(Variable, ConstructorsSetTheTypeNumber) {
    const std::vector<Variable> values = everyType();
    for (size_t type = 0; type < values.size(); ++type) {
        EXPECT_EQ(static_cast<int>(type), static_cast<int>(values[type].getType()));
    }
    // A literal 0 could also convert to a null pointer, so this makes sure it becomes an Int and
    // not a text.
    EXPECT_EQ(VariableType::Int, Variable(0).getType());
    // The cast selects the text constructor. A null pointer still gives a String, with empty text,
    // rather than None.
    EXPECT_EQ(VariableType::String, Variable(static_cast<const char*>(nullptr)).getType());
    EXPECT_EQ("", Variable(static_cast<const char*>(nullptr)).getString());
}

TEST(Variable, GettersGiveTheirOwnType) {
    test::CapturedLog log;
    const std::vector<Variable> v = everyType();
    EXPECT_EQ(2.5f, v[1].getFloat());
    EXPECT_EQ(-7, v[2].getInt());
    EXPECT_EQ(4000000000u, v[3].getUInt());
    EXPECT_TRUE(v[4].getBool());
    EXPECT_EQ("text", v[5].getString());
    EXPECT_EQ(u"wide", v[6].getWString());
    EXPECT_EQ(Rect(1.0f, 2.0f, 3.0f, 4.0f), v[7].getRect());
    EXPECT_EQ(Vector2f(5.0f, 6.0f), v[8].getVector2f());
    EXPECT_EQ(Vector3f(7.0f, 8.0f, 9.0f), v[9].getVector3f());
    const Quaternionf q = v[10].getQuaternion();
    EXPECT_EQ(1.0f, q.w);
    EXPECT_EQ("", log.entries());
}

TEST(Variable, NumbersConvertWhereSafe) {
    test::CapturedLog log;
    EXPECT_EQ(-7.0f, Variable(-7).getFloat());
    EXPECT_EQ(2, Variable(2.9f).getInt());
    EXPECT_EQ(-2, Variable(-2.9f).getInt());
    EXPECT_EQ(12, Variable(12u).getInt());
    // A plain cast of a float outside the int range is undefined in C++, so getInt() has to clamp
    // to the nearest limit and turn NaN into 0. Values in range are cut towards zero: 2.9 gives 2
    // and -2.9 gives -2.
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), Variable(1e20f).getInt());
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), Variable(-1e20f).getInt());
    EXPECT_EQ(0, Variable(std::nanf("")).getInt());
    EXPECT_TRUE(Variable(0.5f).getBool());
    EXPECT_FALSE(Variable(-0.0f).getBool());
    EXPECT_TRUE(Variable(-3).getBool());
    EXPECT_FALSE(Variable(0).getBool());
    // Going from three components to two drops z. The other direction is refused and logged, as
    // WrongTypesLogTheirTypeNumber shows.
    EXPECT_EQ(Vector2f(7.0f, 8.0f), Variable(Vector3f(7.0f, 8.0f, 9.0f)).getVector2f());
    EXPECT_EQ("", log.entries());
}

TEST(Variable, TextsGiveEmptyNumbersWithoutAMessage) {
    test::CapturedLog log;
    // Texts are not parsed: "12" reads as 0, not 12, and nothing is logged. This holds for
    // getFloat(), getInt() and, for a narrow text, getBool(); getUInt() on a text does log.
    for (const Variable& text : {Variable("12"), Variable(u"12")}) {
        EXPECT_EQ(0.0f, text.getFloat());
        EXPECT_EQ(0, text.getInt());
    }
    EXPECT_FALSE(Variable("true").getBool());
    EXPECT_EQ("", log.entries());
}

TEST(Variable, UnsignedReadAsFloatIsLogged) {
    test::CapturedLog log;
    // An unsigned value converts to int but not to float or bool. Both refusals give an empty
    // value even though 1234 is not zero.
    const Variable ticks(1234u);
    EXPECT_EQ(0.0f, ticks.getFloat());
    EXPECT_EQ(1234, ticks.getInt());
    EXPECT_FALSE(ticks.getBool());
    EXPECT_EQ(variableErrorEntry("Variable::getFloat() Can not convert variable of type '3' to float.\n") +
                  variableErrorEntry("Variable::getBool() Can not convert variable of type '3' to bool.\n"),
              log.entries());
}

TEST(Variable, ClearedValueLogsInEveryGetterAndGivesEmptyValues) {
    test::CapturedLog log;
    Variable value(Vector3f(1.0f, 2.0f, 3.0f));
    value.clear();
    EXPECT_EQ(VariableType::None, value.getType());
    EXPECT_EQ(0.0f, value.getFloat());
    EXPECT_EQ(0, value.getInt());
    // This call logs the same text as getInt(), which is why the int message is expected twice in
    // a row below.
    EXPECT_EQ(0u, value.getUInt());
    EXPECT_FALSE(value.getBool());
    EXPECT_EQ("", value.getString());
    EXPECT_EQ(u"", value.getWString());
    EXPECT_EQ(Rect(), value.getRect());
    EXPECT_EQ(Vector2f(0.0f, 0.0f), value.getVector2f());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), value.getVector3f());
    // The empty quaternion is zero in all four parts, w included, so it is not the identity
    // rotation.
    const Quaternionf q = value.getQuaternion();
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(0.0f, q.y);
    EXPECT_EQ(0.0f, q.z);
    EXPECT_EQ(0.0f, q.w);
    EXPECT_EQ(
        variableErrorEntry("Variable::getFloat() Can not convert variable of type '0' to float.\n") +
            variableErrorEntry("Variable::getInt() Can not convert variable of type '0' to int.\n") +
            variableErrorEntry("Variable::getInt() Can not convert variable of type '0' to int.\n") +
            variableErrorEntry("Variable::getBool() Can not convert variable of type '0' to bool.\n") +
            variableErrorEntry("Variable::getString() Can not convert variable of type '0' to string.\n") +
            variableErrorEntry("Variable::getWString() Can not convert variable of type '0' to wide string.\n") +
            variableErrorEntry("Variable::getRect() Can not convert variable of type '0' to rect.\n") +
            variableErrorEntry("Variable::getVector2f() Can not convert variable of type '0' to Vector2f.\n") +
            variableErrorEntry("Variable::getVector3f() Can not convert variable of type '0' to Vector3f.\n") +
            variableErrorEntry("Variable::getQuaternion() Can not convert variable of type '0' to Quaternion.\n"),
        log.entries());
}

TEST(Variable, WrongTypesLogTheirTypeNumber) {
    test::CapturedLog log;
    const std::vector<Variable> v = everyType();
    // The expected entries follow the order of these calls, so moving a line here means moving its
    // entry below. An Int is refused as unsigned, although an unsigned value can be read as an
    // int.
    EXPECT_EQ(0u, v[2].getUInt());
    EXPECT_EQ(0u, v[5].getUInt());
    EXPECT_FALSE(v[6].getBool());
    EXPECT_EQ("", v[9].getString());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), v[8].getVector3f());
    EXPECT_EQ(Rect(), v[1].getRect());
    EXPECT_EQ(Vector2f(0.0f, 0.0f), v[10].getVector2f());
    EXPECT_EQ(0, v[7].getInt());
    EXPECT_EQ(variableErrorEntry("Variable::getInt() Can not convert variable of type '2' to int.\n") +
                  variableErrorEntry("Variable::getInt() Can not convert variable of type '5' to int.\n") +
                  variableErrorEntry("Variable::getBool() Can not convert variable of type '6' to bool.\n") +
                  variableErrorEntry("Variable::getString() Can not convert variable of type '9' to string.\n") +
                  variableErrorEntry("Variable::getVector3f() Can not convert variable of type '8' to Vector3f.\n") +
                  variableErrorEntry("Variable::getRect() Can not convert variable of type '1' to rect.\n") +
                  variableErrorEntry("Variable::getVector2f() Can not convert variable of type '10' to Vector2f.\n") +
                  variableErrorEntry("Variable::getInt() Can not convert variable of type '7' to int.\n"),
              log.entries());
}

TEST(Variable, CopiesOwnTheirTexts) {
    const Variable first("farm");
    Variable copy(first);
    // Clearing the copy would empty or free the original's text if the two shared a buffer.
    copy.clear();
    EXPECT_EQ("farm", first.getString());

    Variable target(Vector2f(1.0f, 1.0f));
    // The target held a vector before, so the copy has to replace the type as well as the value.
    // Assigning another text to it afterwards must not reach back to the source.
    first.copyTo(target);
    EXPECT_EQ(VariableType::String, target.getType());
    target = Variable(u"other");
    EXPECT_EQ("farm", first.getString());

    Variable assigned;
    assigned = first;
    assigned.clear();
    EXPECT_EQ("farm", first.getString());

    Variable self(u"self");
    // Copying onto itself must not release the text before it has been read.
    self.copyTo(self);
    EXPECT_EQ(u"self", self.getWString());
}

}  // namespace
}  // namespace tesk
