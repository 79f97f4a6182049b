/*
 * Covers the trigger list: how conditions are compared, how events find their triggers and what
 * handlers may do while being called. A trigger holds a name, an event number, a comparison
 * number, a value and an argument. fireEvent looks for unfired triggers of its event, tests their
 * condition, marks those that match as fired, stores the results and calls the handler, if one is
 * set. A fired trigger stays silent until it is armed again, and time conditions read the world
 * clock, which the fake clock controls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GameTriggers.h"
#include "model/ITriggerHandler.h"
#include "tests/model/FakeClock.h"

namespace vek {
namespace {

using tesk::Variable;

// The cast picks the 32-bit integer type, since a Variable can also hold a float or a text and
// compare treats those differently.
Variable integer(int value) {
    return Variable(static_cast<int32_t>(value));
}

// Records the names of the triggers that fired, and may run an action on each.
class Recorder : public ITriggerHandler {
public:
    // The name is stored before the action runs, so the record is complete even if the action
    // changes the trigger list.
    void onTrigger(GameTrigger& trigger) override {
        fired.push_back(trigger.name);
        if (action) {
            action(trigger);
        }
    }
    std::vector<std::string> fired;
    // May be left empty; the trigger is then only recorded.
    std::function<void(GameTrigger&)> action;
};

// For integers the numbers 0 to 5 mean equal, not equal, less, greater, at most and at least; 6
// holds regardless of the values, and 7 does not hold. Texts follow the same order except for 5,
// which is strict: "a" against "a" is false, while 4 against 4 is true. Equality does not hold for
// floats or empty variables even when both sides are alike.
TEST(TriggerCompare, RulesForIntegersTextsAndOtherTypes) {
    struct Case {
        int op;
        Variable left;
        Variable right;
        bool result;
    };
    const Case cases[] = {
        {0, integer(3), integer(3), true},           {0, integer(3), integer(4), false},
        {1, integer(3), integer(4), true},           {2, integer(3), integer(4), true},
        {2, integer(4), integer(4), false},          {3, integer(5), integer(4), true},
        {4, integer(4), integer(4), true},           {5, integer(4), integer(4), true},
        {5, integer(3), integer(4), false},          {6, integer(0), integer(9), true},
        {7, integer(4), integer(4), false},          {0, Variable("abc"), Variable("abc"), true},
        {1, Variable("abc"), Variable("abd"), true}, {2, Variable("abc"), Variable("abd"), true},
        {3, Variable("b"), Variable("a"), true},     {4, Variable("a"), Variable("a"), true},
        {5, Variable("a"), Variable("a"), false},    {5, Variable("b"), Variable("a"), true},
        {0, Variable(1.0f), Variable(1.0f), false},  {6, Variable(1.0f), Variable(2.0f), true},
        {0, Variable(), Variable(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameTriggers::compare(c.op, c.left, c.right), c.result)
            << "op " << c.op << " type " << static_cast<int>(c.left.getType());
    }
}

TEST(GameTriggersTest, AddingAnExistingNameOnlyRearmsIt) {
    GameTriggers triggers;
    // The arguments are name, event, comparison, value and argument.
    GameTrigger* first = triggers.addTrigger("t", 12, 5, 100, integer(0));
    first->fired = 1;
    // The second call gets other settings throughout, so the checks show that the event and value
    // of the first call survive and only the fired mark is reset.
    GameTrigger* again = triggers.addTrigger("t", 1, 0, 7, integer(1));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->fired, 0);
    EXPECT_EQ(again->event, 12);
    EXPECT_EQ(again->value, 100);
    EXPECT_EQ(triggers.size(), 1u);
}

TEST(GameTriggersTest, TriggersFireOnceInHashOrderEachWithItsHandler) {
    GameTriggers triggers;
    Recorder a, b;
    triggers.addTrigger("money_a", 12, 5, 100, integer(0));
    triggers.addTrigger("money_b", 12, 5, 50, integer(0));
    triggers.setHandler("money_a", &a);
    triggers.setHandler("money_b", &b);
    // One list shared by both actions, because the recorders' own lists cannot show which of the
    // two came first.
    std::vector<std::string> order;
    a.action = b.action = [&order](GameTrigger& t) { order.push_back(t.name); };

    // 120 is at least 100 and at least 50, so both triggers match in a single walk.
    triggers.fireEvent(12, 120, integer(0));
    // The expected order is computed from the hashes instead of being written down, since it
    // follows neither the names nor the order of adding.
    const bool aFirst = GameTriggers::hashName("money_a") < GameTriggers::hashName("money_b");
    EXPECT_EQ(order, aFirst ? (std::vector<std::string>{"money_a", "money_b"})
                            : (std::vector<std::string>{"money_b", "money_a"}));
    EXPECT_EQ(triggers.getTrigger("money_a")->resultA.getInt(), 120);
    // 130 would satisfy both conditions again; only the fired mark holds the triggers back.
    triggers.fireEvent(12, 130, integer(0));
    EXPECT_EQ(a.fired.size(), 1u) << "a fired trigger waits to be re-armed";
    EXPECT_FALSE(triggers.setHandler("missing", &a));
}

TEST(GameTriggersTest, ArgumentGroupNeedsTheIntegerToMatch) {
    GameTriggers triggers;
    Recorder recorder;
    // For this event the integer must equal the value 3, and the comparison, here "greater", is
    // applied to the argument against 2.
    triggers.addTrigger("dogs", 1, 3, 3, integer(2));
    triggers.setHandler("dogs", &recorder);
    // The argument 10 is well above 2, so only the uid can be what stops the trigger.
    triggers.fireEvent(1, 4, integer(10));
    EXPECT_TRUE(recorder.fired.empty()) << "uid 4 is not the trigger's value 3";
    triggers.fireEvent(1, 3, integer(2));
    EXPECT_TRUE(recorder.fired.empty()) << "2 is not above 2";
    triggers.fireEvent(1, 3, integer(3));
    EXPECT_EQ(recorder.fired.size(), 1u);
    EXPECT_EQ(triggers.getTrigger("dogs")->resultA.getInt(), 3);
}

TEST(GameTriggersTest, ValueGroupsFillTheirResults) {
    GameTriggers triggers;
    triggers.addTrigger("shot", 5, 5, 13, integer(0));
    triggers.addTrigger("bonus", 3, 0, 1, integer(0));
    // The trigger compares the event's integer, and 17 is at least 13. The first result receives
    // the 17 that was sent, not the limit of 13. No handler is set, yet the results are still
    // filled in.
    triggers.fireEvent(5, 17, integer(0));
    triggers.fireEvent(3, 1, integer(250));
    EXPECT_EQ(triggers.getTrigger("shot")->resultA.getInt(), 17);
    // For this event the first result is the argument and the second is the integer that was
    // matched.
    EXPECT_EQ(triggers.getTrigger("bonus")->resultA.getInt(), 250);
    EXPECT_EQ(triggers.getTrigger("bonus")->resultB.getInt(), 1);
}

TEST(GameTriggersTest, TimeTriggersFollowTheWorldClock) {
    test::FakeClock clock;
    GameTriggers triggers;
    triggers.addTrigger("late", 0, 5, 3000, integer(0));
    triggers.addTrigger("soon", 0, 4, 3000, integer(0));
    // Event 0 compares world time, not the integer passed in. At the start the time is below 3000,
    // which meets "at most" but not "at least".
    triggers.fireEvent(0, 0, integer(0));
    EXPECT_TRUE(triggers.getTrigger("soon")->fired);
    EXPECT_FALSE(triggers.getTrigger("late")->fired);
    clock.advance(2000);
    clock.stopWorld();
    clock.advance(5000);
    triggers.fireEvent(0, 0, integer(0));
    EXPECT_FALSE(triggers.getTrigger("late")->fired) << "a paused world clock delays it";
    clock.startWorld();
    // World time is now 2000 + 1000 = 3000, as the 5000 spent while stopped do not count; "at
    // least" includes the limit itself.
    clock.advance(1000);
    triggers.fireEvent(0, 0, integer(0));
    EXPECT_TRUE(triggers.getTrigger("late")->fired);
}

// Name and prefix are compared over the shorter of the two lengths, so "ach" and "a" are removed
// along with the achieve_ names, while "tut_1" differs at its first letter. Short names are
// therefore easily caught by a longer prefix.
TEST(GameTriggersTest, RemoveByPrefixUsesTheShorterLength) {
    GameTriggers triggers;
    for (const char* name : {"achieve_a", "achieve_b", "ach", "tut_1", "a"}) {
        triggers.addTrigger(name, 1, 0, 0, integer(0));
    }
    triggers.removeByPrefix("achieve_");
    EXPECT_EQ(triggers.size(), 1u);
    EXPECT_NE(triggers.getTrigger("tut_1"), nullptr);
}

TEST(GameTriggersTest, HandlersMayRemoveOtherTriggersDuringTheWalk) {
    GameTriggers triggers;
    Recorder recorder;
    // Whichever trigger comes first removes the other, so the test does not depend on the hash
    // order. Arming itself again must not make the trigger fire twice in the same walk.
    recorder.action = [&triggers](GameTrigger& t) {
        triggers.removeTrigger(t.name == "one" ? "two" : "one");
        t.rearm();
    };
    triggers.addTrigger("one", 18, 6, 0, integer(0));
    triggers.addTrigger("two", 18, 6, 0, integer(0));
    triggers.setHandler("one", &recorder);
    triggers.setHandler("two", &recorder);
    triggers.fireEvent(18, 0, integer(0));
    EXPECT_EQ(recorder.fired.size(), 1u);
    EXPECT_EQ(triggers.size(), 1u);
}

TEST(GameTriggersTest, EventsOutsideTheRangeFireNothing) {
    GameTriggers triggers;
    Recorder recorder;
    for (int event : {-1, 22}) {
        // Comparison 6 accepts any values, so only the event number can keep these triggers from
        // firing.
        triggers.addTrigger("e" + std::to_string(event), event, 6, 0, integer(0));
        triggers.setHandler("e" + std::to_string(event), &recorder);
        triggers.fireEvent(event, 0, integer(0));
    }
    EXPECT_TRUE(recorder.fired.empty());
}

}  // namespace
}  // namespace vek
