/*
 * Builds the level overview as Markdown text, one table line per row under a fixed head of 13
 * columns. The two helpers turn lists into comma-separated cells, with codes changed back into
 * words by LevelNames.
 */
#include "LevelMarkdown.h"

#include <sstream>

#include "LevelNames.h"
#include "LevelTable.h"

namespace quorlund::levels {

namespace {

std::string counts(const std::vector<CountEntry>& entries) {
    std::string out;
    for (const CountEntry& e : entries) {
        out += (out.empty() ? "" : ", ") + LevelNames::countableWord(e.uid) + " " + std::to_string(e.count);
    }
    return out;
}

std::string buildings(const LevelRow& row) {
    std::string out;
    for (const BuildingEntry& b : row.buildings) {
        // The well and the storage are listed just when they start above level 1, so that the cell
        // shows what differs from a plain start.
        if (b.base == 100 || b.base == 105) {
            if (b.level > 1) {
                out += (out.empty() ? "" : ", ") + LevelNames::buildingWord(b.base) + " " +
                       std::to_string(b.level);
            }
            continue;
        }
        // A level 0 block reads as a site with its choices, such as "mixer site or dryer".
        std::string entry =
            LevelNames::buildingWord(b.base) + (b.level == 0 ? " site" : " " + std::to_string(b.level));
        for (int other : b.alternatives) {
            entry += " or " + LevelNames::buildingWord(other);
        }
        out += (out.empty() ? "" : ", ") + entry;
    }
    return out;
}

}  // namespace

std::string LevelMarkdown::write(const std::vector<LevelRow>& rows) {
    std::ostringstream out;
    out << "| lid | index | level | giver | place | story | coins | buildings | animals | goals | estimate | "
           "gold | silver |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelRow& row : rows) {
        out << "| " << row.lid << " | " << row.lid - 1 << " | " << row.name << " | " << row.giver << " | "
            << row.place << " | " << row.story << " | ";
        // A hand-written level leaves its set-up to its script, so just the gold time is filled
        // in; the empty cells keep the line at 13 columns.
        if (row.handScript) {
            out << "(script) | | | | | " << LevelTable::formatTime(row.goldMs) << " | |\n";
            continue;
        }
        out << row.money << " | " << buildings(row) << " | " << counts(row.animals) << " | "
            << counts(row.goals) << " | " << LevelTable::formatTime(row.estimateMs) << " | "
            << LevelTable::formatTime(row.goldMs) << " | " << LevelTable::formatTime(row.silverMs) << " |\n";
    }
    return out.str();
}

}  // namespace quorlund::levels
