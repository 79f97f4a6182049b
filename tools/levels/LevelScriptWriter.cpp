/*
 * Turns one table row into the text of a Lua script: a marked header, then an onInit function with
 * one game call per line. The writer walks the row's fields in a fixed order and passes each value
 * to small helpers that format numbers and times and add a trailing note. Nothing is validated
 * here, so the row should have been through the table's checks first. The order of the blocks is
 * the order in which the game runs the calls, so moving a block changes how the level is set up.
 */
#include "LevelScriptWriter.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "LevelNames.h"
#include "LevelTable.h"

namespace quorlund::levels {

namespace {

// A chance as the shortest decimal that reads back as the same float.
std::string decimal(float value) {
    // Nine significant digits bring a finite float back unchanged, so the loop ends with an exact
    // text at the latest there. 0.1f already matches at one digit and is written as 0.1, while
    // nine digits would give 0.100000001.
    char text[32];
    for (int digits = 1; digits < 10; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

// Arguments are written as they come, so the caller supplies commas and string quotes. The note
// follows Lua's "--" and must therefore stay on one line.
void call(std::ostringstream& out, const char* object, const char* method, const std::string& arguments,
          const std::string& note = {}) {
    out << "    " << object << ":" << method << "(" << arguments << ")";
    if (!note.empty()) {
        out << "  -- " << note;
    }
    out << "\n";
}

std::string levelNote(const BuildingEntry& b) {
    return LevelNames::buildingWord(b.base) + (b.level == 0 ? " site" : ", level " + std::to_string(b.level));
}

// Minutes and seconds as two script arguments; a part of a second is dropped, so 95500 gives "1,
// 35".
std::string timeArguments(int ms) {
    const int seconds = ms / 1000;
    return std::to_string(seconds / 60) + ", " + std::to_string(seconds % 60);
}

}  // namespace

std::string LevelScriptWriter::write(const LevelRow& row) {
    std::ostringstream out;
    out << "-- Level " << row.lid << ", " << row.name << ": " << kMarker << " from store/campaign.levels;\n"
        << "-- change the table, not this file.\n"
        << "function onInit()\n";
    call(out, "Profile", "setMoneyCount", std::to_string(row.money));
    for (const BuildingEntry& b : row.buildings) {
        // A built building is named by its block's level-1 code, whatever its level.
        const int code = b.level == 0 ? b.base : b.base + 1;
        // Level 0 only marks a site in the row, so the script gets level 1 with the plain base
        // code. With base 110 in slot 4, level 3 is written "111, 3, 4" and a site "110, 1, 4".
        call(out, "Scene", "addBuilding",
             std::to_string(code) + ", " + std::to_string(b.level == 0 ? 1 : b.level) + ", " +
                 std::to_string(b.slot),
             levelNote(b));
        for (int other : b.alternatives) {
            call(out, "Scene", "addBuilding", std::to_string(other) + ", 1, " + std::to_string(b.slot),
                 "the slot may hold a " + LevelNames::buildingWord(other) + " instead");
        }
    }
    for (const CountEntry& animal : row.animals) {
        // The call takes no count, so a herd becomes that many equal lines, and just the first one
        // carries the note. A count of 0 writes nothing.
        for (int i = 0; i < animal.count; ++i) {
            call(out, "Scene", "addCreature", std::to_string(animal.uid),
                 i == 0 ? LevelNames::countableWord(animal.uid) : "");
        }
    }
    if (row.truck > 0) {
        call(out, "Profile", "setTransportLevel", "1, " + std::to_string(row.truck), "the truck");
    }
    if (row.plane > 0) {
        call(out, "Profile", "setTransportLevel", "2, " + std::to_string(row.plane), "the plane");
    }
    for (int code : row.unlocks) {
        // An unlock code is a base plus a level, and the bases lie five apart, so the remainder by
        // 5 is the level: 113 is base 110 at level 3, 203 the truck at 3 and 207 the plane at 2.
        const bool building = code >= 100 && code < 200;
        const std::string note =
            building ? LevelNames::buildingWord(code - code % 5) + " up to level " + std::to_string(code % 5)
            : code >= 200 && code < 205 ? "truck up to level " + std::to_string(code - 200)
            : code >= 205 && code < 210 ? "plane up to level " + std::to_string(code - 205)
                                        : LevelNames::countableWord(code);
        call(out, "Profile", "unlockEntity", std::to_string(code), note);
    }
    for (const CountEntry& stock : row.stock) {
        call(out, "Profile", "setItemCount", std::to_string(stock.uid) + ", " + std::to_string(stock.count),
             LevelNames::countableWord(stock.uid) + " in store");
    }
    for (const EventEntry& event : row.events) {
        call(out, "Scene", "sendGlobalEvent", "\"" + event.name + "\", " + decimal(event.value));
    }
    for (const DropEntry& drop : row.drops) {
        call(out, "Scene", "addDropTrigger",
             std::to_string(drop.timeMs) + ", " + std::to_string(drop.type) + ", " +
                 std::to_string(drop.count),
             LevelNames::countableWord(drop.type) + " at " + LevelTable::formatTime(drop.timeMs));
    }
    for (const CountEntry& goal : row.goals) {
        call(out, "Profile", "addGoal", std::to_string(goal.uid) + ", " + std::to_string(goal.count),
             LevelNames::countableWord(goal.uid));
    }
    call(out, "Scene", "setGoldTime", timeArguments(row.goldMs));
    call(out, "Scene", "setSilverTime", timeArguments(row.silverMs));
    call(out, "Scene", "setBearChance", decimal(row.bearChance));
    call(out, "Scene", "setMoleChance", decimal(row.moleChance));
    call(out, "Scene", "setMoleCountBeginner", std::to_string(row.moles[0]));
    call(out, "Scene", "setMoleCountMature", std::to_string(row.moles[1]));
    call(out, "Scene", "setMoleCountVeteran", std::to_string(row.moles[2]));
    out << "end\n";
    return out.str();
}

}  // namespace quorlund::levels
