/*
 * Works out how long a level's plan takes, what it costs and why it may fail. LevelEstimate::of
 * makes an Estimator for one row, whose run() reads the row into shared maps, settles the amounts
 * to make and sell, and then times the goals. Demand, costs and sales feed one another through
 * made_, result_.costs and sold_, so they are repeated before any timing starts. Times are cached
 * and not cleared, so the timeline must come after the amounts are final. A fault does not stop
 * the run; it is added to the result's problems.
 */
#include "LevelEstimate.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "LevelNames.h"
#include "LevelTable.h"

namespace quorlund::levels {

namespace {

constexpr int kCoins = 400;
constexpr int kBear = 5;
constexpr int kTruck = 1;
constexpr int kPlane = 2;
constexpr int kLandingMs = 2000;     // an animal drops in before it starts to get hungry
constexpr int kHandOverMs = 1000;    // boxes fly in, products fly out and are clicked
constexpr int kBearCatchMs = 20000;  // a dropped bear lands, is boxed by nine clicks and carried in
constexpr int kGrassPerWater = 4;    // one planting: four tufts, one meal each
constexpr int kPlaneLineLimit = 100;

// Rounds up for amounts from zero upwards: 23 units at 10 a trip make 3 trips. A divisor of zero
// or less gives 0 instead of a division by zero.
int ceilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

// Here count, not level, tells a standing block from a site or an alternative; maker() and costs()
// both go by it.
struct Block {
    int base = 0;
    int level = 0;  // after the plan's upgrades; 0 while only a site or a replacement
    int count = 0;  // standing buildings of the block
    int slot = 0;
};

struct Times {
    int first = 0;  // the first unit
    int end = 0;    // the last unit made
    int units = 0;

    // When n of the units are there, the units coming evenly from the first to the last.
    int at(int n) const {
        if (n <= 0 || units <= 0) {
            return 0;
        }
        // With first 10000, end 40000 and 4 units, the second is there at 10000 + 30000 * 1 / 3 =
        // 20000. A single unit would divide by zero, so it takes first; n above units is held at
        // end, and long long keeps the product from overflowing.
        return units == 1 ? first
                          : first + static_cast<int>(static_cast<long long>(end - first) *
                                                     (std::min(n, units) - 1) / (units - 1));
    }
};

class Estimator {
public:
    Estimator(const LevelRow& row, const LevelFacts& facts) : row_(row), facts_(facts) {}

    Estimate run() {
        setUp();
        for (const CountEntry& goal : row_.goals) {
            // Animals and coins are not made by a recipe, so they stay out of goals_; timeline()
            // and sales() read them from the row.
            if (goal.uid >= 300 && goal.uid != kCoins) {
                goals_[goal.uid] = goal.count;
            }
        }
        // Sales depend on costs, and costs on what is made: a few rounds settle both.
        for (int round = 0; round < 4; ++round) {
            demand();
            costs();
            sales();
        }
        // The last sales() may have changed sold_, so made_ and the costs are brought in line with
        // it before the money check and the timing read them.
        demand();
        costs();
        checkMoney();
        timeline();
        finish();
        return result_;
    }

private:
    void problem(const std::string& what) {
        // costs() runs five times in one estimate and could report the same clash each time;
        // comparing the text keeps one copy.
        if (std::find(result_.problems.begin(), result_.problems.end(), what) == result_.problems.end()) {
            result_.problems.push_back(what);
        }
    }

    bool unlocked(int code) const {
        return std::find(row_.unlocks.begin(), row_.unlocks.end(), code) != row_.unlocks.end();
    }

    // The order matters: the starting buildings, the animals and the event are read before the
    // plan, because its steps are priced from the levels already reached and from the half price.
    void setUp() {
        truck_ = row_.truck;
        plane_ = row_.plane;
        for (const BuildingEntry& b : row_.buildings) {
            Block& block = blocks_[b.base];
            block.base = b.base;
            block.slot = b.slot;
            if (b.level > 0) {
                block.level = std::max(block.level, b.level);
                ++block.count;
            }
            if (b.base == 100) {
                well_ = b.level;
            } else if (b.base == 105) {
                storage_ = b.level;
            }
            for (int other : b.alternatives) {
                Block& alternative = blocks_[other];
                alternative.base = other;
                alternative.slot = b.slot;
                // Keeps whether the alternative would take the place of a standing building (its
                // base) or just fill a site (0); costs() needs this to find clashes.
                replaces_[other] = b.level > 0 ? b.base : 0;
            }
        }
        for (const CountEntry& animal : row_.animals) {
            animals_[animal.uid] += animal.count;
        }
        for (const CountEntry& goal : row_.goals) {
            bears_ = goal.uid == kBear ? goal.count : bears_;
        }
        halfPrice_ = std::any_of(row_.events.begin(), row_.events.end(),
                                 [](const EventEntry& e) { return e.name == "BONUS_DOLLI"; });
        for (const PlanEntry& step : row_.plan) {
            if (step.kind == PlanEntry::kBuy) {
                animals_[step.uid] += step.count;
                int price = facts_.price(step.uid);
                price = halfPrice_ && (step.uid == 1 || step.uid == 4) ? price / 2 : price;
                buys_ += price * step.count;
            } else if (step.kind == PlanEntry::kSell) {
                sell_ = step.uid;
            } else if (step.uid == 200 || step.uid == 205 || step.uid == 100 || step.uid == 105) {
                int& level = step.uid == 200   ? truck_
                             : step.uid == 205 ? plane_
                             : step.uid == 100 ? well_
                                               : storage_;
                // Pays for the levels in between as well: a truck going from 0 to 2 costs
                // price(201) + price(202).
                for (int l = level + 1; l <= step.count; ++l) {
                    upgrades_ += facts_.price(step.uid + l);
                }
                level = step.count;
            } else {
                Block& block = blocks_[step.uid];
                block.base = step.uid;
                // A site at base 110 raised to level 3 pays price(111) here and 112 and 113 in the
                // loop; a block standing at level 2 pays just 113. With count at 1, costs() does
                // not charge the building a second time.
                if (block.count == 0) {  // a site built and raised at once
                    upgrades_ += facts_.price(step.uid + 1);
                    block.count = 1;
                }
                for (int l = std::max(block.level, 1) + 1; l <= step.count; ++l) {
                    upgrades_ += facts_.price(step.uid + l);
                }
                block.level = step.count;
            }
        }
        if (blocks_.count(100)) {
            blocks_[100].level = well_;
        }
        if (blocks_.count(105)) {
            blocks_[105].level = storage_;
        }
    }

    // The block that makes a product, a standing one before one still to build; null for none.
    const Block* maker(int product) const {
        // Among equals the lowest base wins, as the map is sorted. A level of 0 is asked as 1,
        // since recipes start there. The pointer leads into blocks_, whose nodes do not move, so
        // costs() can compare it by address.
        const Block* found = nullptr;
        for (const auto& [base, block] : blocks_) {
            if (base == 100 || base == 105 ||
                facts_.recipe(base, std::max(block.level, 1)).output != product) {
                continue;
            }
            if (found == nullptr || (found->count == 0 && block.count > 0)) {
                found = &block;
            }
        }
        return found;
    }

    // Prefers a type the level has or buys. Failing that, it names the first type that could lay
    // the product, so that produce() can say which animal is missing; 0 means that no animal was
    // found for it.
    int animalMaking(int product) const {
        for (const auto& [type, count] : animals_) {
            if (count > 0 && facts_.animalProduct(type) == product) {
                return type;
            }
        }
        for (int type = 1; type <= 7; ++type) {
            if (type != kBear && facts_.animalProduct(type) == product) {
                return type;
            }
        }
        return 0;
    }

    int stock(int uid) const {
        for (const CountEntry& s : row_.stock) {
            if (s.uid == uid) {
                return s.count;
            }
        }
        return 0;
    }

    // How much of every product must be made: a goal counts what is obtained, so stock does not
    // serve it; what the buildings use and the truck sells may come from stock.
    void demand() {
        made_.clear();
        std::map<int, int> used;
        // A round works with the inputs the round before asked for, so a chain of recipes is
        // followed one step deeper at a time. It ends when the input amounts repeat, or after 12
        // rounds.
        for (int round = 0; round < 12; ++round) {
            std::map<int, int> next;
            made_.clear();
            std::set<int> products;
            for (const auto& [uid, n] : goals_)
                products.insert(uid);
            for (const auto& [uid, n] : used)
                products.insert(uid);
            for (const auto& [uid, n] : sold_) {
                // Bears are sold but not made; bearTime() looks for them among the drops.
                if (uid != kBear) {
                    products.insert(uid);
                }
            }
            for (int product : products) {
                const int goal = goals_.count(product) ? goals_.at(product) : 0;
                const int need = (used.count(product) ? used.at(product) : 0) +
                                 (sold_.count(product) ? sold_.at(product) : 0) - stock(product);
                // The larger of the two, not the sum, because a unit obtained for a goal can still
                // be used or sold. With a goal of 4, 6 used and 1 in stock, need is 5 and 5 are
                // made.
                const int make = std::max(goal, need);
                if (make <= 0) {
                    continue;
                }
                made_[product] = make;
                if (const Block* block = maker(product)) {
                    const LevelFacts::Recipe recipe = facts_.recipe(block->base, std::max(block->level, 1));
                    for (int input : {recipe.input1, recipe.input2}) {
                        if (input != 0) {
                            next[input] += make;
                        }
                    }
                }
            }
            if (next == used) {
                break;
            }
            used = next;
        }
        used_ = used;
    }

    void costs() {
        int builds = 0;
        std::set<int> replaced;
        for (const auto& [product, n] : made_) {
            const Block* block = maker(product);
            // Blocks the plan has built already count as standing and are paid for in upgrades_;
            // what is still missing is charged here at its level 1 price.
            if (block == nullptr || block->count > 0) {
                continue;
            }
            builds += facts_.price(block->base + 1);
            if (replaces_.count(block->base) && replaces_.at(block->base) != 0) {
                replaced.insert(replaces_.at(block->base));
            }
        }
        for (int gone : replaced) {
            const int product = facts_.recipe(gone, std::max(blocks_.at(gone).level, 1)).output;
            // Losing the old building is a fault just when it is still the maker of something the
            // level needs.
            if (made_.count(product) && maker(product) == &blocks_.at(gone)) {
                problem("slot " + std::to_string(blocks_.at(gone).slot) + " cannot hold the " +
                        LevelNames::buildingWord(gone) + " and its replacement at once");
            }
        }
        int goods = 0;
        int animalProducts = 0;
        for (const auto& [product, n] : made_) {
            if (LevelNames::isPlaneGood(product)) {
                goods += facts_.price(product) * n;
            } else if (maker(product) == nullptr) {
                animalProducts += n;
            }
        }
        const int water = well_ >= 1 && well_ <= 3 ? facts_.wellWater(well_) : 0;
        // One unit of water feeds four products, so 30 animal products with 5 units a refill need
        // 30 / 20, rounded up to 2 refills. Outside levels 1 to 3 the facts are not asked, and 2
        // coins per four products become half a coin each.
        const int fees = water > 0 ? ceilDiv(animalProducts, kGrassPerWater * water) * facts_.wellFee(well_)
                                   : animalProducts / 2;  // a level-4 well: 2 coins a planting
        result_.costs = builds + buys_ + upgrades_ + goods + fees;
    }

    void sales() {
        sold_.clear();
        for (const CountEntry& goal : row_.goals) {
            if (goal.uid == kCoins && sell_ != 0) {
                // The costs come out of the same purse as the goal: a goal of 1000 with 300 at the
                // start and costs of 200 leaves 900 to earn, which is 23 units at 40 coins. If the
                // money already suffices, 0 units are sold.
                const int missing = goal.count - row_.money + result_.costs;
                sold_[sell_] = ceilDiv(std::max(missing, 0), facts_.price(sell_));
            }
        }
    }

    void checkMoney() {
        if (result_.costs > row_.money) {
            problem("the plan costs " + std::to_string(result_.costs) + " coins, the level gives " +
                    std::to_string(row_.money));
        }
    }

    Times timeOf(int product) {
        // Recipes that share an input read the same times, and its line enters the workings once.
        // Inputs are worked out inside produce(), so their lines come before that of the product
        // they go into.
        if (times_.count(product)) {
            return times_.at(product);
        }
        Times t;
        const int make = made_.count(product) ? made_.at(product) : 0;
        if (make > 0) {
            t = produce(product, make);
            t.units = make;
        }
        times_[product] = t;
        return t;
    }

    // Tries the plane, then a building, then an animal. When none can deliver, the times stay
    // zero, a problem is noted and no workings line is written.
    Times produce(int product, int make) {
        std::ostringstream line;
        line << LevelNames::countableWord(product) << " " << make << ": ";
        Times t;
        if (LevelNames::isPlaneGood(product)) {
            if (plane_ < 1 || !unlocked(product)) {
                problem(LevelNames::countableWord(product) +
                        " comes by plane: the level needs the plane and the good unlocked");
                return t;
            }
            const int trip = facts_.tripMs(kPlane, plane_);
            const int perTrip = std::min(kPlaneLineLimit, facts_.transportCapacity(kPlane, plane_) /
                                                              std::max(1, facts_.storageSize(product)));
            t.first = trip;
            // Trips follow one another without a pause: 25 units at 10 a trip need 3 trips, so at
            // 60000 ms each the last units arrive at 180000.
            t.end = ceilDiv(make, perTrip) * trip;
            line << "plane " << ceilDiv(make, perTrip) << " trips";
        } else if (const Block* block = maker(product)) {
            const int level = std::max(block->level, 1);
            const LevelFacts::Recipe recipe = facts_.recipe(block->base, level);
            Times in;
            for (int input : {recipe.input1, recipe.input2}) {
                if (input == 0) {
                    continue;
                }
                const int missing = make - stock(input);
                if (missing <= 0) {
                    continue;
                }
                const Times it = timeOf(input);
                // Any stock lets the first cycle start at once as far as this input goes, while
                // the end still waits for the last missing unit. The later of two inputs counts,
                // since a cycle needs both.
                in.first = std::max(in.first, stock(input) > 0 ? 0 : it.first);
                in.end = std::max(in.end, it.at(missing));
            }
            const int cycles = ceilDiv(make, level * std::max(block->count, 1));
            t.first = in.first + recipe.durationMs + kHandOverMs;
            // Either the last input or the building's own pace sets the end. Ten units at level 2
            // in one building take 5 cycles; with 8000 ms a cycle, in.first 5000 and in.end 30000
            // this gives max(38000, 45000) + 1000 = 46000.
            t.end = std::max(in.end + recipe.durationMs, in.first + cycles * recipe.durationMs) + kHandOverMs;
            line << LevelNames::buildingWord(block->base) << " " << level << " " << cycles << " x "
                 << recipe.durationMs / 1000.0 << " s";
        } else if (const int type = animalMaking(product)) {
            const int animals = animals_.count(type) ? animals_.at(type) : 0;
            if (animals == 0) {
                problem("no " + LevelNames::countableWord(type) + " lays the " +
                        LevelNames::countableWord(product) + " (give one or plan to buy one)");
                return t;
            }
            const int cycle = facts_.animalCycleMs(type);
            t.first = kLandingMs + cycle;
            // The animals lay in step: 10 products from 3 animals take 4 rounds, so a cycle of
            // 12000 ms ends at 14000 + 3 * 12000 = 50000.
            t.end = t.first + (ceilDiv(make, animals) - 1) * cycle;
            line << animals << " " << LevelNames::countableWord(type) << " x " << cycle / 1000.0 << " s";
        } else {
            problem("nothing on the farm makes " + LevelNames::countableWord(product));
            return t;
        }
        line << ", from " << LevelTable::formatTime(t.first) << " to " << LevelTable::formatTime(t.end)
             << "\n";
        result_.workings += line.str();
        return t;
    }

    void timeline() {
        // Goal units that stay in the storage (goals are obtained, not spent) must fit, or the
        // truck makes room.
        int kept = 0;
        for (const auto& [uid, n] : goals_) {
            kept += n * facts_.storageSize(uid);
        }
        if (truck_ == 0 && kept > facts_.storageCapacity(std::max(storage_, 1))) {
            problem("the goals fill " + std::to_string(kept) +
                    " storage units and there is no truck to sell");
        }
        for (const CountEntry& goal : row_.goals) {
            int at = 0;
            if (goal.uid == kCoins) {
                at = coinsTime();
            } else if (goal.uid == kBear) {
                at = bearTime(goal.count);
            } else if (goal.uid <= 99) {
                // Bought at once: the plan's purchases count toward the costs.
                at = kLandingMs;
                const int dropped = std::accumulate(row_.drops.begin(), row_.drops.end(), 0,
                                                    [&](int n, const DropEntry& d) {
                                                        return n + (d.type == goal.uid ? d.count : 0);
                                                    });
                const int animals = animals_.count(goal.uid) ? animals_.at(goal.uid) : 0;
                if (animals + dropped < goal.count) {
                    problem("the plan buys too few of the " + LevelNames::countableWord(goal.uid) + " goal's animals");
                }
            } else {
                at = timeOf(goal.uid).end;
            }
            // Goals are worked on side by side, so the slowest one sets the time, not their sum.
            latest_ = std::max(latest_, at);
        }
    }

    int coinsTime() {
        if (sell_ == 0 || truck_ < 1) {
            problem("a coins goal needs the truck and a product to sell");
            return 0;
        }
        const int sold = sold_.count(sell_) ? sold_.at(sell_) : 0;
        // Bears have no entry in made_, so their times come from the drops, and the end waits for
        // the larger of the bears sold and the bears a goal asks for.
        const Times t =
            sell_ == kBear ? Times{bearTime(1), bearTime(std::max(sold, bears_)), sold} : timeOf(sell_);
        const int trip = facts_.tripMs(kTruck, truck_);
        const int perTrip =
            std::max(1, facts_.transportCapacity(kTruck, truck_) / std::max(1, facts_.storageSize(sell_)));
        const int trips = ceilDiv(sold, perTrip);
        result_.workings +=
            "coins: truck " + std::to_string(trips) + " trips of " + LevelNames::countableWord(sell_) + "\n";
        // The last load leaves when the last unit is made or when the truck is back from the trips
        // before, whichever is later. With 3 trips of 20000 ms, first 15000 and end 40000, that is
        // max(40000, 55000) + 20000 = 75000.
        return std::max(t.end, t.first + (trips - 1) * trip) + trip;
    }

    int bearTime(int bears) {
        int dropped = 0;
        int at = 0;
        for (const DropEntry& drop : row_.drops) {
            if (drop.type == kBear && dropped < bears) {
                dropped += drop.count;
                // Bears of one drop are caught one after another: 3 that fall at 60000 are in at
                // 120000. Drops after the needed number is reached are ignored.
                at = std::max(at, drop.timeMs + kBearCatchMs * std::min(drop.count, bears));
            }
        }
        if (dropped < bears) {
            problem("fewer bears drop in than the level needs");
        }
        return at;
    }

    void finish() {
        // A latest goal at 75000 becomes 75000 + 7500 + 10000 = 92500, which rounds up to 95000.
        const int padded = latest_ + latest_ / 10 + 10000;
        result_.ms = ceilDiv(padded, 5000) * 5000;
    }

    // Held by reference, so both must outlive the Estimator; the maps below start empty and are
    // not reset, so one Estimator serves one run.
    const LevelRow& row_;
    const LevelFacts& facts_;
    Estimate result_;
    std::map<int, Block> blocks_;
    std::map<int, int> replaces_;  // a replacement block -> the block it would replace (0: a site)
    std::map<int, int> animals_;
    std::map<int, int> goals_;
    std::map<int, int> used_;
    std::map<int, int> sold_;
    std::map<int, int> made_;
    std::map<int, Times> times_;
    int truck_ = 0;
    int plane_ = 0;
    int well_ = 0;
    int storage_ = 0;
    int sell_ = 0;
    int buys_ = 0;
    int upgrades_ = 0;
    bool halfPrice_ = false;
    int bears_ = 0;  // the bears a goal asks for
    int latest_ = 0;
};

}  // namespace

Estimate LevelEstimate::of(const LevelRow& row, const LevelFacts& facts) {
    return Estimator(row, facts).run();
}

}  // namespace quorlund::levels
