/*
 * Checks a table of level rows for contradictions and collects a message for each one instead of
 * stopping at the first. For every row it first tests what depends on the table (numbering, names,
 * order of opening) and the giver and place words, then hands the row to a checker for its
 * contents. Both add to the same list, so messages come out in table order, and an empty list
 * means that nothing was found. Rows with a hand-written script get a much shorter content check.
 */
#include "LevelChecks.h"

#include <algorithm>
#include <set>

#include "LevelNames.h"

namespace quorlund::levels {

namespace {

// The well and the storage each have one fixed slot; production buildings use 1 to 9.
constexpr int kSlotStorage = 10;
constexpr int kSlotWell = 11;
constexpr int kMaxGoals = 5;  // the goals panel's slots

// Checks one row's contents. It keeps references to the row and the fault list, so both must
// outlive it; check() uses it as a temporary within one statement.
class RowChecks {
public:
    RowChecks(const LevelRow& row, std::vector<std::string>& faults) : row_(row), faults_(faults) {}

    // The checks change nothing but the fault list, so their order only decides the order of the
    // messages, and one row can fail several of them.
    void run() {
        if (row_.handScript) {
            hand();
            return;
        }
        times();
        buildings();
        animals();
        goals();
        pests();
        events();
        plan();
    }

private:
    void fault(const std::string& what) {
        faults_.push_back("line " + std::to_string(row_.line) + ": level " + std::to_string(row_.lid) + ": " +
                          what);
    }

    // Counts the animals a level gives without buying: those on the field plus those that drop in,
    // at whatever time. goals() and events() both rely on this sum.
    int startAnimals(int type) const {
        int count = 0;
        for (const CountEntry& animal : row_.animals) {
            count += animal.uid == type ? animal.count : 0;
        }
        for (const DropEntry& drop : row_.drops) {
            count += drop.type == type ? drop.count : 0;
        }
        return count;
    }

    bool unlocked(int code) const {
        return std::find(row_.unlocks.begin(), row_.unlocks.end(), code) != row_.unlocks.end();
    }

    // A level above `level` of the block can be bought: an unlock of that level or a higher one.
    bool upgradeUnlocked(int base, int level) const {
        for (int code : row_.unlocks) {
            // An unlock code is a block's base, a multiple of 5, plus a level. Code 107 is level 2
            // of block 105, so it answers true for level 1 and false for level 2.
            if (code - code % 5 == base && code % 5 > level) {
                return true;
            }
        }
        return false;
    }

    void hand() {
        // A field counts as given when it differs from zero or empty, so a zero written out in the
        // row passes.
        const bool describes = row_.money != 0 || row_.truck != 0 || row_.plane != 0 ||
                               !row_.buildings.empty() || !row_.animals.empty() || !row_.unlocks.empty() ||
                               !row_.stock.empty() || !row_.goals.empty() || !row_.drops.empty() ||
                               !row_.events.empty() || !row_.plan.empty() || row_.silverMs != 0 ||
                               row_.estimateMs != 0 || row_.moleChance != 0.0f || row_.bearChance != 0.0f;
        if (describes) {
            fault(
                "a hand-written level takes its set-up from its script: give only giver, place, after and "
                "gold");
        }
        if (row_.goldMs <= 0) {
            fault("gold time missing (the level list's time)");
        }
    }

    // Times are kept in milliseconds and must satisfy estimate <= gold < silver. The chain reports
    // only the first breach, since comparisons with a missing time would mean nothing. An estimate
    // equal to the gold time passes.
    void times() {
        if (row_.goldMs <= 0 || row_.silverMs <= 0 || row_.estimateMs <= 0) {
            fault("gold, silver and estimate are needed");
        } else if (row_.silverMs <= row_.goldMs) {
            fault("the silver time must be longer than the gold time");
        } else if (row_.estimateMs > row_.goldMs) {
            fault("the estimate " + std::to_string(row_.estimateMs / 1000) + " s is above the gold time");
        }
        if (row_.truck < 0 || row_.truck > 4 || row_.plane < 0 || row_.plane > 4) {
            fault("transport levels are 0 to 4");
        }
    }

    void buildings() {
        std::set<int> slots;
        bool well = false;
        bool storage = false;
        for (const BuildingEntry& b : row_.buildings) {
            // insert() returns false in its second member when the slot was already taken.
            if (!slots.insert(b.slot).second) {
                fault("two buildings on slot " + std::to_string(b.slot) + " (write the second as \"or\")");
            }
            // Level 0 is let through here: it is the building site.
            if (b.level < 0 || b.level > 4) {
                fault(LevelNames::buildingWord(b.base) + ": levels are 1 to 4 or site");
            }
            const bool fixed = b.base == 100 || b.base == 105;
            if (b.base == 100) {
                // A site does not count as built, so a well at level 0 still leads to the fault
                // after the loop.
                well = b.slot == kSlotWell && b.level >= 1;
            } else if (b.base == 105) {
                storage = b.slot == kSlotStorage && b.level >= 1;
            } else if (b.slot < 1 || b.slot > 9) {
                fault(LevelNames::buildingWord(b.base) + " on slot " + std::to_string(b.slot) +
                      ": production buildings stand on slots 1 to 9");
            }
            for (int other : b.alternatives) {
                // Both sides of a replacement must be production buildings, and a building can not
                // be its own alternative.
                if (fixed || other == 100 || other == 105 || other == b.base) {
                    fault("only production buildings replace one another");
                }
            }
        }
        if (!well || !storage) {
            fault("a level needs a built well on slot 11 and a built storage on slot 10");
        }
    }

    void animals() {
        for (const CountEntry& animal : row_.animals) {
            // Type 5 is the bear.
            if (animal.uid == 5 || animal.count <= 0) {
                fault("animals on the field are farm animals, at least one (bears come by drops)");
            }
        }
    }

    void goals() {
        if (row_.goals.empty() || row_.goals.size() > static_cast<size_t>(kMaxGoals)) {
            fault("a level has 1 to " + std::to_string(kMaxGoals) + " goals");
        }
        std::set<int> seen;
        for (const CountEntry& goal : row_.goals) {
            const std::string word = LevelNames::countableWord(goal.uid);
            // The insert comes first in the condition, so a goal with a bad count is still
            // remembered and its repeat is found.
            if (!seen.insert(goal.uid).second || goal.count <= 0) {
                fault("goal " + word + ": each goal once, above 0");
            }
            if (goal.uid == 400) {
                // Goal 400 is coins. With 500 to start with, a goal of 500 would already be met,
                // so it has to be higher.
                if (goal.count <= row_.money) {
                    fault("a coins goal at or below the starting money is won by waiting");
                }
                if (row_.truck == 0) {
                    fault("a coins goal needs the truck to sell");
                }
            } else if (goal.uid <= 99 && goal.uid != 5 && goal.count <= startAnimals(goal.uid)) {
                // (A bear counts only once it is boxed and stored.)
                fault("the " + word + " goal is met by the animals the level gives");
            }
            // animals() refuses bears on the field, which leaves drops as the accepted source.
            if (goal.uid == 5 && startAnimals(5) == 0) {
                fault("a bear goal needs a bear that drops in (drops bear ...)");
            }
        }
    }

    void pests() {
        if (row_.moleChance < 0.0f || row_.moleChance > 1.0f || row_.bearChance < 0.0f ||
            row_.bearChance > 1.0f) {
            fault("chances are 0 to 1");
        }
        const int moles = row_.moles[0] + row_.moles[1] + row_.moles[2];
        // The two sides must agree: a chance of 0.2 without moles is a fault, and so are 3 moles
        // at chance 0. Neither of them is fine.
        if ((row_.moleChance > 0.0f) != (moles > 0)) {
            fault("moles need both a chance and a count");
        }
        if (row_.bearChance > 0.0f && !unlocked(5)) {
            fault("random bears come only when \"unlock bear\" is given");
        }
        for (const DropEntry& drop : row_.drops) {
            if (drop.timeMs <= 0 || drop.count <= 0) {
                fault("a drop needs a time and a count");
            }
        }
    }

    void events() {
        for (const EventEntry& event : row_.events) {
            if (event.name == "FIRST_PRODUCT") {
                const int code = static_cast<int>(event.value);
                // Pairs each product with the animal type it needs; 0 marks a code that is not
                // accepted.
                const int layer = code == 326 ? 1 : code == 327 ? 7 : code == 328 ? 2 : 0;
                // The value is a float, so comparing it with the truncated code refuses fractions:
                // 326.5 would otherwise pass as 326.
                if (layer == 0 || event.value != static_cast<float>(code)) {
                    // An animal that drops in later also satisfies the test below, because
                    // startAnimals() includes drops.
                    fault("FIRST_PRODUCT is 326, 327 or 328");
                } else if (startAnimals(layer) == 0) {
                    fault("the first product " + std::to_string(code) + " needs a " +
                          LevelNames::countableWord(layer));
                }
            } else if (event.name != "BONUS_DOLLI" && event.name != "BONUS_CERBER") {
                fault("unknown event " + event.name);
            }
        }
    }

    // Checks the steps that the estimate is based on. Each upgrade is compared with the row's
    // starting levels; earlier steps of the plan are not applied.
    void plan() {
        bool sells = false;
        for (const PlanEntry& step : row_.plan) {
            if (step.kind == PlanEntry::kSell) {
                sells = true;
                continue;
            }
            if (step.kind == PlanEntry::kBuy) {
                if (step.uid == 5 || step.count <= 0) {
                    fault("the plan buys farm animals");
                }
                continue;
            }
            int current = 0;
            // 200 is the truck and 205 the plane. Their levels are fields of the row, not entries
            // among its buildings.
            if (step.uid == 200 || step.uid == 205) {
                current = step.uid == 200 ? row_.truck : row_.plane;
            } else {
                const auto standing =
                    std::find_if(row_.buildings.begin(), row_.buildings.end(),
                                 [&](const BuildingEntry& b) { return b.base == step.uid; });
                // A building that is not there counts as 0 and a site as 1, so the lowest upgrade
                // accepted for a site is to level 2.
                current = standing == row_.buildings.end() ? 0 : std::max(1, standing->level);
            }
            // Passing count - 1 asks for an unlock of the target level or higher: an upgrade of
            // block 105 to level 2 needs code 107, 108 or 109.
            if (step.count <= current || step.count > 4 || !upgradeUnlocked(step.uid, step.count - 1)) {
                fault("the plan's upgrade to level " + std::to_string(step.count) +
                      " needs a lower level standing and that level unlocked");
            }
        }
        const bool coins = std::any_of(row_.goals.begin(), row_.goals.end(),
                                       [](const CountEntry& goal) { return goal.uid == 400; });
        if (coins && !sells) {
            fault("a coins goal needs \"plan sell <product>\" for the estimate");
        }
    }

    const LevelRow& row_;
    std::vector<std::string>& faults_;
};

}  // namespace

std::vector<std::string> LevelChecks::check(const std::vector<LevelRow>& rows) {
    std::vector<std::string> faults;
    std::set<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& row = rows[i];
        const std::string where =
            "line " + std::to_string(row.line) + ": level " + std::to_string(row.lid) + ": ";
        // Later code may take a lid as index + 1, so a gap, a repeat or a swapped row is reported
        // at each row that is out of step.
        if (row.lid != static_cast<int>(i) + 1) {
            faults.push_back(where + "lids run 1, 2, 3 ... in table order (a level's lid is its index + 1)");
        }
        const std::string prefix = std::to_string(row.lid) + "_";
        // rfind with position 0 tests only the start of the name. For lid 3, "3_first_hen" gives
        // the stem "first_hen" and the key "$level_first_hen". The "_" in the prefix keeps lid 1
        // from matching "12_...". Without the prefix the stem stays empty and fails the next test.
        const std::string stem = row.name.rfind(prefix, 0) == 0 ? row.name.substr(prefix.size()) : "";
        if (stem.empty() ||
            stem.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
            faults.push_back(where + "a name is the lid, \"_\" and lower-case words");
        } else if (row.titleKey != "$level_" + stem) {
            faults.push_back(where + "the text key of " + row.name + " is $level_" + stem);
        }
        if (!names.insert(row.name).second) {
            faults.push_back(where + "the name " + row.name + " is used twice");
        }
        if (LevelNames::giverCode(row.giver) < 0) {
            faults.push_back(where + "unknown giver \"" + row.giver + "\"");
        }
        if (!LevelNames::isPlace(row.place)) {
            faults.push_back(where + "unknown place \"" + row.place + "\"");
        }
        for (int lid : row.after) {
            // Pointing only to smaller lids rules out cycles, and it means that level 1 can not
            // wait for another level.
            if (lid < 1 || lid >= row.lid) {
                faults.push_back(where + "a level opens after an earlier one");
            }
        }
        RowChecks(row, faults).run();
    }
    return faults;
}

}  // namespace quorlund::levels
