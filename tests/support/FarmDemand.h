#pragma once
// The arithmetic a player does over a level's goals: from the goals left, the stock, what is on
// its way (lying on the field, thrown out or made by a working building, flying in by plane)
// and what each building makes of what, how many of every product must still be obtained, and
// what the storage holds beyond that. A goal counts what is obtained during the level, so a
// product that is both a goal and an ingredient is needed for the larger of the two. Plain
// values: the player fills a FarmView from what the level shows and asks.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "model/Goal.h"

namespace vek::test {

struct FarmView {
    std::vector<Goal> goals;
    int32_t money = 0;
    // By type code.
    std::map<int32_t, int32_t> stock;
    std::map<int32_t, int32_t> coming;
    // What is made of what: the product of a building (standing, a site or offered on a board)
    // and its one or two ingredients (0 for none).
    std::map<int32_t, std::array<int32_t, 2>> recipes;
};

class FarmDemand {
public:
    explicit FarmDemand(FarmView view);

    // Pieces of the product still to obtain; 0 once the goals and the buildings that take it
    // have what they need.
    int32_t need(int32_t product) const;
    // Pieces of the product in the storage that no goal and no building still needs.
    int32_t surplus(int32_t product) const;
    // Of an animal or bear goal, the animals still to obtain.
    int32_t animalsLeft(int32_t type) const;
    // Coins still to earn for the coins goal (0 without one or once it is reached).
    int32_t coinsLeft() const;
    // Whether some goal other than the coins goal is still open.
    bool goodsLeft() const;
    const FarmView& view() const { return view_; }

private:
    int32_t count(const std::map<int32_t, int32_t>& map, int32_t uid) const;
    int32_t goalLeft(int32_t uid) const;
    // What the buildings that take the product still ask for.
    int32_t takenBy(int32_t product) const;
    int32_t compute(int32_t product, int depth) const;

    FarmView view_;
    mutable std::map<int32_t, int32_t> needs_;
};

}  // namespace vek::test
