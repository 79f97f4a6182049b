#pragma once
// One level of the campaign table as the tool reads it: what the level database lists (lid,
// name, text key, giver, place, requirements, time) and, unless a hand-written script sets the
// level up, what its script gives (money, buildings, animals, transports, unlocks, stock,
// goals, pests, drops, events, medal times) and the plan the table's estimate assumes.
// Codes are the game's type codes; times are milliseconds.
#include <string>
#include <vector>

namespace quorlund::levels {

struct BuildingEntry {
    int base = 0;   // the block's site code
    int level = 0;  // 1..4; 0 for an unbuilt site
    int slot = 0;   // farm slot 1..11
    // Other blocks the slot remembers, offered as replacements (or as choices of a site).
    std::vector<int> alternatives;
};

struct CountEntry {
    int uid = 0;
    int count = 0;
};

struct DropEntry {
    int timeMs = 0;  // after the goals screen opened
    int type = 0;    // animal type
    int count = 0;
};

struct EventEntry {
    std::string name;
    float value = 0.0f;
};

// What the estimate assumes the player does at the start: buy animals, upgrade a building,
// the well, the storage or a transport, and which product (or the boxed bears) the truck sells
// for a coins goal.
struct PlanEntry {
    enum Kind { kBuy, kUpgrade, kSell };
    Kind kind = kBuy;
    int uid = 0;    // animal or product code; for an upgrade the block's site code, 200 truck, 205 plane
    int count = 0;  // animals bought, or the level an upgrade reaches
};

struct LevelRow {
    int line = 0;  // of the table, for messages
    int lid = 0;
    std::string name;
    std::string titleKey;  // "$level_..."
    std::string giver;
    std::string place;       // "town", "player_farm", "village" or "grand_farm"
    std::vector<int> after;  // lids of which one must be completed
    bool handScript = false;
    std::string story;  // a note on the story scene before the level, for the tables

    int money = 0;
    int truck = 0;
    int plane = 0;
    std::vector<BuildingEntry> buildings;
    std::vector<CountEntry> animals;
    std::vector<int> unlocks;  // codes passed to unlockEntity
    std::vector<CountEntry> stock;
    std::vector<CountEntry> goals;
    float moleChance = 0.0f;
    int moles[3] = {0, 0, 0};  // beginner, mature, veteran
    float bearChance = 0.0f;
    std::vector<DropEntry> drops;
    std::vector<EventEntry> events;

    int goldMs = 0;
    int silverMs = 0;
    int estimateMs = 0;
    std::vector<PlanEntry> plan;
};

}  // namespace quorlund::levels
