#pragma once
// The goals of the running level: an item code and the count to reach. Money counts what the
// player holds now, other items what the level has produced in all (their totals); a money
// goal once reached stays reached.
#include <vector>

#include "model/Goal.h"

namespace vek {

class ItemAccounts;

class GoalList {
public:
    void clear();
    // Precondition: a valid item code.
    void add(int uid, int target) { goals_.push_back(Goal{0, uid, target, 0}); }
    // Updates every goal's progress from the accounts.
    void check(const ItemAccounts& accounts);
    // Marks every goal reached, its item's count and total set to the target.
    void completeAll(ItemAccounts& accounts);
    bool allReached() const { return allReached_; }
    const std::vector<Goal>& goals() const { return goals_; }

private:
    std::vector<Goal> goals_;
    bool allReached_ = false;
};

}  // namespace vek
