/*
 * Puts ScriptValueList through copies, moves, swaps and edits at several sizes, comparing whole
 * lists after each step. The lists mix numbers with long strings, so a value lost or damaged when
 * storage changes hands shows up as an inequality.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "script/ScriptValueList.h"

using namespace Diluculum;

namespace {

// Enough values to leave the inline room, with heap-owning strings among them.
ScriptValueList numbered(int count) {
    ScriptValueList list;
    for (int i = 0; i < count; ++i) {
        // Even positions hold their index and odd ones forty equal letters: numbered(3) is 0,
        // forty times 'b', 2.
        if (i % 2 == 0) {
            list.push_back(ScriptValue(i));
        } else {
            list.push_back(ScriptValue(std::string(40, static_cast<char>('a' + i))));
        }
    }
    return list;
}

}  // namespace

TEST(ScriptValueList, CopyMoveAndGrowthAcrossTheInlineRoom) {
    for (const int count : {0, 1, 4, 5, 9}) {
        SCOPED_TRACE(count);
        const ScriptValueList original = numbered(count);
        ASSERT_EQ(original.size(), static_cast<size_t>(count));

        ScriptValueList copy = original;
        EXPECT_EQ(copy, original);

        ScriptValueList moved = std::move(copy);
        EXPECT_EQ(moved, original);
        // The source must be empty after the move, which is more than the usual "valid but
        // unspecified" state.
        EXPECT_TRUE(copy.empty());
        copy.push_back(ScriptValue(7));  // a moved-from list stays usable
        EXPECT_EQ(copy.size(), 1u);

        // The target already holds three values, so move assignment has to replace them and not
        // add to them.
        ScriptValueList assigned = numbered(3);
        assigned = std::move(moved);
        EXPECT_EQ(assigned, original);

        ScriptValueList other{ScriptValue("x")};
        other.swap(assigned);
        EXPECT_EQ(other, original);
        ASSERT_EQ(assigned.size(), 1u);
        EXPECT_EQ(assigned[0].asString(), "x");
    }
}

TEST(ScriptValueList, EditsKeepOrderAndValues) {
    ScriptValueList list{1, 2, 3};
    // The pushed value lives in the list that grows under it.
    list.push_back(list[0]);
    list.push_back(list[1]);
    EXPECT_EQ(list, (ScriptValueList{1, 2, 3, 1, 2}));

    // Inserting gives {1, "in", 2, 3, 1, 2}; index 3 is then the old 3, which erase takes out.
    list.insert(list.begin() + 1, ScriptValue("in"));
    list.erase(list.begin() + 3);
    EXPECT_EQ(list, (ScriptValueList{1, "in", 2, 1, 2}));

    list.insert(list.end(), {4, 5});
    // The end of the range is exclusive, so 1 and "in" go and 2 becomes the first value.
    list.erase(list.begin(), list.begin() + 2);
    EXPECT_EQ(list, (ScriptValueList{2, 1, 2, 4, 5}));

    // Shrinking keeps {2, 1}; growing again fills the new place with the given value.
    list.resize(2);
    list.resize(3, ScriptValue(true));
    EXPECT_EQ(list, (ScriptValueList{2, 1, true}));
    const ScriptValueList tail(list.begin() + 1, list.end());
    EXPECT_EQ(tail, (ScriptValueList{1, true}));
    // With three values, index 3 is the first one out of range.
    EXPECT_THROW(static_cast<void>(list.at(3)), std::out_of_range);

    list.clear();
    EXPECT_TRUE(list.empty());
}
