/*
 * Measures the goals against the item accounts and keeps one flag telling whether all of them are
 * met.
 */
#include "model/GoalList.h"

#include "model/ItemAccounts.h"

namespace vek {

void GoalList::clear() {
    goals_.clear();
    allReached_ = false;
}

void GoalList::check(const ItemAccounts& accounts) {
    // An empty list counts as not reached.
    bool all = !goals_.empty();
    for (Goal& goal : goals_) {
        if (goal.uid == kUidMoney && goal.reached) {
            continue;
        }
        const int value = goal.uid == kUidMoney ? accounts.count(kUidMoney) : accounts.total(goal.uid);
        if (value >= goal.target) {
            goal.reached = 1;
        }
        goal.progress = value;
        all = all && goal.reached;
    }
    allReached_ = all;
}

void GoalList::completeAll(ItemAccounts& accounts) {
    for (Goal& goal : goals_) {
        goal.reached = 1;
        accounts.setCount(goal.uid, goal.target);
        accounts.setTotal(goal.uid, goal.target);
    }
    // With every goal marked above, this sets allReached_ unless the list is empty.
    check(accounts);
}

}  // namespace vek
