/*
 * Works out what a farm level still asks for from a fixed snapshot of it. Needs run backwards
 * through the recipes: compute asks what each product made from this one needs, then takes off
 * stock and goods on their way. Results are kept in needs_, which stays valid because the view
 * does not change after construction; a new state of the level takes a new object.
 */
#include "support/FarmDemand.h"

#include <algorithm>
#include <utility>

#include "model/TypeCodes.h"

namespace vek::test {

namespace {

// Recipes chain a few buildings deep; a loop in them would be a fault of the view.
constexpr int kDeepestChain = 16;

}  // namespace

FarmDemand::FarmDemand(FarmView view) : view_(std::move(view)) {}

int32_t FarmDemand::count(const std::map<int32_t, int32_t>& map, int32_t uid) const {
    const auto found = map.find(uid);
    return found == map.end() ? 0 : found->second;
}

int32_t FarmDemand::goalLeft(int32_t uid) const {
    int32_t left = 0;
    for (const Goal& goal : view_.goals) {
        // Several open goals for one product overlap, so the largest remainder counts: 6 and 4
        // left give 6, not 10.
        if (goal.uid == uid && goal.reached == 0) {
            left = std::max(left, goal.target - goal.progress);
        }
    }
    return left;
}

int32_t FarmDemand::need(int32_t product) const {
    return compute(product, 0);
}

int32_t FarmDemand::compute(int32_t product, int depth) const {
    if (const auto known = needs_.find(product); known != needs_.end()) {
        return known->second;
    }
    // Ends the recursion if recipes form a loop; this 0 is not stored in needs_.
    if (depth > kDeepestChain) {
        return 0;
    }
    int32_t downstream = 0;
    for (const auto& [made, inputs] : view_.recipes) {
        // One piece of the product is counted for each piece made, even when both ingredients are
        // the same.
        if (inputs[0] == product || inputs[1] == product) {
            downstream += compute(made, depth + 1);
        }
    }
    const int32_t coming = count(view_.coming, product);
    // Stock counts only against the buildings' demand. With 6 left on the goal, 9 asked
    // downstream, 2 in stock and 1 coming, this is max(0, 5, 6) = 6.
    const int32_t needed =
        std::max({0, goalLeft(product) - coming, downstream - count(view_.stock, product) - coming});
    needs_[product] = needed;
    return needed;
}

int32_t FarmDemand::takenBy(int32_t product) const {
    int32_t taken = 0;
    for (const auto& [made, inputs] : view_.recipes) {
        if (inputs[0] == product || inputs[1] == product) {
            taken += need(made);
        }
    }
    return taken;
}

int32_t FarmDemand::surplus(int32_t product) const {
    const int32_t stock = count(view_.stock, product);
    // With 5 in stock, 2 coming and 4 taken the surplus is 3; with none taken, 7 is cut to the 5
    // really in stock.
    return std::clamp(stock + count(view_.coming, product) - takenBy(product), 0, stock);
}

int32_t FarmDemand::animalsLeft(int32_t type) const {
    return goalLeft(type);
}

int32_t FarmDemand::coinsLeft() const {
    int32_t left = 0;
    for (const Goal& goal : view_.goals) {
        if (goal.uid == kUidMoney && goal.reached == 0) {
            // Measured against the money in hand rather than the goal's progress: target 1000 with
            // 700 in hand leaves 300.
            left = std::max(left, goal.target - view_.money);
        }
    }
    return left;
}

bool FarmDemand::goodsLeft() const {
    return std::any_of(view_.goals.begin(), view_.goals.end(),
                       [](const Goal& goal) { return goal.reached == 0 && goal.uid != kUidMoney; });
}

}  // namespace vek::test
