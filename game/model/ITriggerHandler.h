#pragma once
// What reacts when a trigger fires (achievements, the tutorial, the scenes). The trigger
// table calls it with the trigger that fired; the trigger stays owned by the table.
namespace vek {

struct GameTrigger;

class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    // May re-arm this trigger and remove others, but must not remove this one.
    virtual void onTrigger(GameTrigger& trigger) = 0;
};

}  // namespace vek
