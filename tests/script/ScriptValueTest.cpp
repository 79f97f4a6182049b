/*
 * Pins down the rules of ScriptValue that other code can lean on: how typed reads convert or fail,
 * how indexing differs between const and non-const tables, and how values of mixed types are
 * ordered. The order matters because ScriptValueMap uses values as keys, so its iteration follows
 * the same comparison that is tested directly here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "script/ScriptValue.h"
#include "script/TypeMismatchError.h"

using namespace Diluculum;

namespace {

// The bodies differ so that these stay two distinct functions, with two addresses to compare.
int firstC(lua_State*) { return 0; }
int secondC(lua_State*) { return 1; }

}  // namespace

TEST(ScriptValue, TypedReadsAndTheirErrors) {
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(ScriptValue(2.9).asInteger(), 2);
    EXPECT_EQ(ScriptValue(-2.9).asInteger(), -2);
    // Numbers too large for the result stop at its limits, and NaN becomes 0. A bare C++ cast
    // would be undefined for these inputs.
    EXPECT_EQ(ScriptValue(1e300).asInteger(), INT32_MAX);
    EXPECT_EQ(ScriptValue(-1e300).asInteger(), INT32_MIN);
    EXPECT_EQ(ScriptValue(std::nan("")).asInteger(), 0);
    try {
        ScriptValue("text").asInteger();
        FAIL();
    } catch (const TypeMismatchError& error) {
        EXPECT_STREQ(error.what(), "Type mismatch: 'number' was expected but 'string' was found.");
    }
    // Pairs a value with a read that does not fit its type. Only the expected type name is listed;
    // the found one is taken from the value's own typeName().
    struct Case {
        ScriptValue value;
        std::function<void(const ScriptValue&)> read;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {ScriptValue(1), [](const ScriptValue& v) { v.asString(); }, "string"},
        {ScriptValue(), [](const ScriptValue& v) { v.asNumber(); }, "number"},
        {ScriptValue("x"), [](const ScriptValue& v) { v.asBoolean(); }, "boolean"},
        {ScriptValue(true), [](const ScriptValue& v) { v.asTable(); }, "table"},
        {ScriptValue(1), [](const ScriptValue& v) { v.asFunction(); }, "function"},
        {ScriptValue(1), [](const ScriptValue& v) { v.asUserData(); }, "userdata"},
        {ScriptValue("x"), [](const ScriptValue& v) { v[ScriptValue(1)]; }, "table"},
    };
    for (const Case& c : cases) {
        try {
            c.read(c.value);
            // Reached only when the read did not throw; the loop then carries on with the other
            // cases.
            ADD_FAILURE() << c.expected;
        } catch (const TypeMismatchError& error) {
            EXPECT_EQ(error.expectedType(), c.expected);
            EXPECT_EQ(error.foundType(), c.value.typeName());
        }
    }
}

TEST(ScriptValue, TableIndexForms) {
    const ScriptValue constTable{ScriptValueMap{{ScriptValue("a"), ScriptValue(1)}}};
    // Reading a missing key through a const table gives Nil and adds nothing, so the size stays 1.
    EXPECT_EQ(constTable[ScriptValue("missing")].type(), ScriptValue::Nil);
    EXPECT_EQ(constTable.asTable().size(), 1u);

    ScriptValue table = constTable;
    // The same lookup on a non-const table creates the entry even though nothing is assigned, and
    // the size grows to 2.
    table[ScriptValue("missing")];
    EXPECT_EQ(table.asTable().size(), 2u);
    table[ScriptValue("a")] = ScriptValue("changed");
    // Deep copy: the original kept its value.
    EXPECT_EQ(constTable[ScriptValue("a")], ScriptValue(1));
    EXPECT_EQ(table[ScriptValue("a")], ScriptValue("changed"));
}

TEST(ScriptValue, TotalOrderAcrossAndWithinTypes) {
    ScriptUserData small(2);
    ScriptUserData big(3);
    // Equal length and a different last byte, so the order of the two functions must come from
    // their contents.
    const unsigned char lua1[] = {1, 2};
    const unsigned char lua2[] = {1, 3};
    // Each value is less than every later one.
    const std::vector<ScriptValue> ascending = {
        ScriptValue(false),
        ScriptValue(true),
        ScriptValue(&firstC) < ScriptValue(&secondC) ? ScriptValue(&firstC) : ScriptValue(&secondC),
        ScriptValue(&firstC) < ScriptValue(&secondC) ? ScriptValue(&secondC) : ScriptValue(&firstC),
        ScriptValue(ScriptFunction(lua1, 2)),
        ScriptValue(ScriptFunction(lua2, 2)),
        ScriptValue(),
        ScriptValue(-1),
        ScriptValue(1),
        ScriptValue(""),
        ScriptValue("a"),
        ScriptValue(std::string("a\0", 2)),
        ScriptValue("b"),
        ScriptValue(ScriptValueMap{}),
        ScriptValue(ScriptValueMap{{ScriptValue(1), ScriptValue(1)}}),
        ScriptValue(ScriptValueMap{{ScriptValue(1), ScriptValue(2)}}),
        ScriptValue(ScriptValueMap{{ScriptValue(2), ScriptValue(0)}}),
        ScriptValue(small),
        ScriptValue(big),
    };
    for (size_t i = 0; i < ascending.size(); ++i) {
        EXPECT_FALSE(ascending[i] < ascending[i]) << i;
        EXPECT_TRUE(ascending[i] == ascending[i]) << i;
        // Compares each value with all later ones, not just its neighbour, so a break in
        // transitivity cannot hide: 19 values give 171 pairs.
        for (size_t j = i + 1; j < ascending.size(); ++j) {
            EXPECT_TRUE(ascending[i] < ascending[j]) << i << " < " << j;
            EXPECT_TRUE(ascending[j] > ascending[i]) << j << " > " << i;
            EXPECT_FALSE(ascending[j] < ascending[i]) << j << " !< " << i;
            EXPECT_FALSE(ascending[i] == ascending[j]) << i << " != " << j;
        }
    }
}

TEST(ScriptValue, MapKeyOrderAndEqualityRules) {
    ScriptValueMap map;
    // Keys go in from the highest type to the lowest, so the ascending order read back comes from
    // the comparison and not from insertion.
    map[ScriptValue(ScriptValueMap{})] = ScriptValue(4);
    map[ScriptValue("s")] = ScriptValue(3);
    map[ScriptValue(1)] = ScriptValue(2);
    map[ScriptValue(true)] = ScriptValue(1);
    std::vector<int> types;
    for (const auto& [key, value] : map) {
        types.push_back(key.type());
    }
    EXPECT_EQ(types, (std::vector<int>{ScriptValue::Boolean, ScriptValue::Number, ScriptValue::String, ScriptValue::Table}));

    EXPECT_EQ(ScriptValue(&firstC), ScriptValue(&firstC));
    // Even an empty ScriptFunction ranks above a C function.
    EXPECT_LT(ScriptValue(&secondC), ScriptValue(ScriptFunction()));

    ScriptUserData a(4);
    ScriptUserData b(4);
    a.setClassName("One");
    b.setClassName("Two");
    b.setReference(true);
    // Class name and reference flag differ, yet the values are equal: neither takes part in the
    // comparison.
    EXPECT_EQ(ScriptValue(a), ScriptValue(b));
}
