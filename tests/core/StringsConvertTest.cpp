/*
 * Checks the conversions from text to numbers, flags, vectors, quaternions and float lists. Most
 * write into a reference and return whether the text was accepted, so the targets start from
 * marker values that show what was left untouched. The vector readers follow two sets of rules:
 * those for Vector2f, Vector2i and Vector3i want each component closed and log faults, while those
 * for Vector3f and Quaternionf just take the tokens in turn. Log checks compare whole entries, so
 * the wording of a message is part of what is tested.
 */
#include "core/StringConvert.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/CapturedLog.h"

namespace tesk {
namespace {

// Builds the log's markup for one error. The messages end in a newline of their own, which
// therefore stands before the closing tag.
std::string errorEntry(const std::string& text) {
    return "\t\t<li class=\"error\">" + text + "</li>\n";
}

TEST(StringToNumber, ReadsLikeTheCRunTime) {
    float f = -1.0f;
    EXPECT_TRUE(StringToFloat(" 1.5abc", f));
    EXPECT_FLOAT_EQ(1.5f, f);
    // True only means that there was text to read. Text without a number still succeeds and stores
    // 0.
    EXPECT_TRUE(StringToFloat("abc", f));
    EXPECT_FLOAT_EQ(0.0f, f);

    int i = 0;
    EXPECT_TRUE(StringToInt("-12x", i));
    EXPECT_EQ(-12, i);
    unsigned u = 0;
    EXPECT_TRUE(StringToUInt("-1", u));
    // Negative input wraps around: -1 becomes 2^32 - 1.
    EXPECT_EQ(4294967295u, u);
    short s = 0;
    EXPECT_TRUE(StringToShort("70000", s));
    // Values too large for the type lose their high bits: 70000 - 65536 = 4464.
    EXPECT_EQ(4464, s);
    unsigned short us = 0;
    EXPECT_TRUE(StringToUShort("65535", us));
    EXPECT_EQ(65535, us);
    char c = 0;
    EXPECT_TRUE(StringToChar("65", c));
    // The text is read as a number, so "65" gives the character with code 65 and not '6'.
    EXPECT_EQ('A', c);
    unsigned char uc = 0;
    EXPECT_TRUE(StringToUChar("300", uc));
    // Cut to eight bits: 300 - 256 = 44.
    EXPECT_EQ(44, uc);
}

TEST(StringToNumber, NullTextLeavesTheTarget) {
    float f = 2.0f;
    int i = 3;
    unsigned u = 4;
    bool b = true;
    int hex = 5;
    EXPECT_FALSE(StringToFloat(nullptr, f));
    EXPECT_FALSE(StringToInt(nullptr, i));
    EXPECT_FALSE(StringToUInt(nullptr, u));
    EXPECT_FALSE(StringToBool(nullptr, b));
    EXPECT_FALSE(HexStringToInt(nullptr, hex));
    EXPECT_EQ(2.0f, f);
    EXPECT_EQ(3, i);
    EXPECT_EQ(4u, u);
    EXPECT_TRUE(b);
    EXPECT_EQ(5, hex);
}

TEST(StringToBool, KnowsFourTextsAndLeavesTheTargetOtherwise) {
    const std::tuple<const char*, bool, bool> cases[] = {
        // text, result, value (the target starts opposite to the value)
        {"true", true, true},  {"1", true, true},      {"false", true, false}, {"0", true, false},
        {"yes", false, false}, {"TRUE", false, false}, {"", false, false},     {"10", false, true},
    };
    for (const auto& [text, result, value] : cases) {
        // Starting from the opposite value makes a write visible. On a refused text such as "10"
        // the target starts as false and has to stay false.
        bool target = !value;
        EXPECT_EQ(result, StringToBool(text, target)) << text;
        EXPECT_EQ(result ? value : !value, target) << text;
    }
}

TEST(HexStringToInt, ReadsHexOrFails) {
    // The 7 in the failing rows is the value the target started with. Unlike StringToInt, text
    // without digits fails here, and so does FFFFFFFF, which is too large for a positive int.
    const std::tuple<const char*, bool, int> cases[] = {
        {"10DE", true, 0x10DE}, {"0x1002", true, 0x1002}, {"8086", true, 0x8086}, {" ff", true, 0xFF},
        {"zz", false, 7},       {"", false, 7},           {"FFFFFFFF", false, 7},
    };
    for (const auto& [text, result, value] : cases) {
        int target = 7;
        EXPECT_EQ(result, HexStringToInt(text, target)) << text;
        EXPECT_EQ(value, target) << text;
    }
}

TEST(StringToVector2f, ReadsClosedComponents) {
    test::CapturedLog log;
    // A component is stored only when a semicolon or a closing bracket ends it, and 9 marks one
    // that was not stored. Too few components are no fault: "(3)" sets x, leaves y at 9, returns
    // true and logs nothing.
    const std::tuple<const char*, float, float> cases[] = {
        {"(1; 2)", 1.0f, 2.0f}, {"(1.5;2)", 1.5f, 2.0f},   {"1.5;2;", 1.5f, 2.0f},
        {"1.5;2", 1.5f, 9.0f},  // the last component is not closed
        {"(3)", 3.0f, 9.0f},    {"\t( -1 ;", -1.0f, 9.0f}, {"(", 9.0f, 9.0f},
    };
    for (const auto& [text, x, y] : cases) {
        Vector2f v(9.0f, 9.0f);
        EXPECT_TRUE(StringToVector2f(text, v)) << text;
        EXPECT_EQ(Vector2f(x, y), v) << text;
    }
    EXPECT_EQ("", log.entries());
}

TEST(StringToVector2f, LogsFaultsAndKeepsWhatWasRead) {
    struct Case {
        const char* text;
        Vector2f expected;
        std::string line;
    };
    // Reading stops at the first fault, and components stored before it stay. In "(1;;2)" x
    // becomes 1, the empty second component ends the reading, and the 2 is never reached. A
    // newline after the closing bracket counts as one more component, an empty one. Null and empty
    // text share one message.
    const Case cases[] = {
        {"(1;;2)",
         {1.0f, 9.0f},
         "StringToVector2f() String '(1;;2)' conversation error. Empty component value\n"},
        {"(1;2;3)",
         {1.0f, 2.0f},
         "StringToVector2f() String '(1;2;3)' conversation error. Too many components\n"},
        {"(1;2)\n",
         {1.0f, 2.0f},
         "StringToVector2f() String '(1;2)\n' conversation error. Empty component value\n"},
        {"()", {9.0f, 9.0f}, "StringToVector2f() String '()' conversation error. Empty component value\n"},
        {"", {9.0f, 9.0f}, "StringToVector2f() Can't create Vector2f from empty string\n"},
        {nullptr, {9.0f, 9.0f}, "StringToVector2f() Can't create Vector2f from empty string\n"},
    };
    for (const Case& c : cases) {
        // A new log for each case, so the comparison sees only the entry of that case.
        test::CapturedLog log;
        Vector2f v(9.0f, 9.0f);
        EXPECT_FALSE(StringToVector2f(c.text, v)) << c.line;
        EXPECT_EQ(c.expected, v) << c.line;
        EXPECT_EQ(errorEntry(c.line), log.entries());
    }
}

TEST(StringToVectorInt, ReadsAndLogsWithItsOwnNames) {
    test::CapturedLog log;
    Vector2i v2(7, 7);
    EXPECT_TRUE(StringToVector2i("(-4; 5)", v2));
    EXPECT_EQ(Vector2i(-4, 5), v2);
    Vector3i v3(7, 7, 7);
    EXPECT_TRUE(StringToVector3i("(1;2;3)", v3));
    EXPECT_EQ(Vector3i(1, 2, 3), v3);
    EXPECT_EQ("", log.entries());

    EXPECT_FALSE(StringToVector3i("(1;2;3;4)", v3));
    // The first component is already empty, so the 1 after it is not read.
    EXPECT_FALSE(StringToVector2i("(;1)", v2));
    EXPECT_FALSE(StringToVector3i("", v3));
    // The entries stand in the order of the three failed calls, each under the name of the
    // function called.
    EXPECT_EQ(errorEntry("StringToVector3i() String '(1;2;3;4)' conversation error. Too many components\n") +
                  errorEntry("StringToVector2i() String '(;1)' conversation error. Empty component value\n") +
                  errorEntry("StringToVector3i() Can't create Vector3i from empty string\n"),
              log.entries());
}

// Unlike the Vector2f reader, this one splits at brackets and semicolons and treats a run of them
// as a single break. Tokens after the third are ignored, missing ones leave their component as it
// was, and no closing mark is needed.
TEST(StringToVector3f, TakesTheFirstTokensAndLeavesTheRest) {
    test::CapturedLog log;
    const char text[] = "(1; -2.5;3;4)";
    Vector3f v(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(StringToVector3f(text, v));
    EXPECT_EQ(Vector3f(1.0f, -2.5f, 3.0f), v);
    // The text must come back unchanged, which rules out splitting it in place as strtok does.
    EXPECT_STREQ("(1; -2.5;3;4)", text);

    v = Vector3f(9.0f, 9.0f, 9.0f);
    // The tokens are 4 and 5, so z keeps its 9. The Vector2f rules would report the empty
    // component instead.
    EXPECT_TRUE(StringToVector3f("((4;;5", v));
    EXPECT_EQ(Vector3f(4.0f, 5.0f, 9.0f), v);
    EXPECT_TRUE(StringToVector3f("", v));
    EXPECT_EQ(Vector3f(4.0f, 5.0f, 9.0f), v);
    // Null is refused but not logged, whereas the quaternion reader logs it.
    EXPECT_FALSE(StringToVector3f(nullptr, v));
    EXPECT_EQ("", log.entries());
}

TEST(StringToQuaternionf, ReadsFourTokensAndLogsNullText) {
    test::CapturedLog log;
    Quaternionf q(9.0f, 9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(StringToQuaternionf("(0.5;0;-0.5;1)", q));
    EXPECT_EQ(0.5f, q.x);
    EXPECT_EQ(0.0f, q.y);
    EXPECT_EQ(-0.5f, q.z);
    EXPECT_EQ(1.0f, q.w);
    EXPECT_EQ("", log.entries());
    EXPECT_FALSE(StringToQuaternionf(nullptr, q));
    // The refused call leaves the components from the earlier one in place.
    EXPECT_EQ(1.0f, q.w);
    EXPECT_EQ(errorEntry("StringToQuaternionf() Can't create Quaternionf from empty string\n"),
              log.entries());
}

TEST(StringToFloatList, SkipsEmptyComponents) {
    EXPECT_EQ((std::vector<float>{1.0f, 2.5f, -3.0f}), StringToFloatList("(1;;2.5; -3)"));
    // The 2 is dropped because nothing closes it, the same rule as for Vector2f.
    EXPECT_EQ((std::vector<float>{1.0f}), StringToFloatList("1;2"));
    EXPECT_TRUE(StringToFloatList("").empty());
    EXPECT_TRUE(StringToFloatList(nullptr).empty());
}

// Guards against state shared between calls, such as the hidden position strtok keeps. Each thread
// reads its own numbers, so a mix-up would show as a wrong vector.
TEST(StringToVector3f, RunsOnManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so no lock is needed, and the counts are read only
    // after all threads have been joined.
    std::vector<int> faults(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &faults] {
            const float n = static_cast<float>(t);
            const std::string text =
                "(" + std::to_string(t) + ";" + std::to_string(t + 10) + ";" + std::to_string(t + 20) + ")";
            for (int i = 0; i < 5000; ++i) {
                Vector3f v;
                StringToVector3f(text.c_str(), v);
                // Exact comparison works because small whole numbers have exact float values.
                if (!(v == Vector3f(n, n + 10.0f, n + 20.0f))) {
                    ++faults[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), faults);
}

}  // namespace
}  // namespace tesk
