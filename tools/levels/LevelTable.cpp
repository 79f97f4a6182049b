/*
 * Parses the campaign text line by line into rows and stops at the first fault, naming its line.
 * Each line is cut at "#" and split into words, and its first word decides: "level" opens a new
 * row, anything else goes to a short-lived reader that fills the newest row. Scalar keys are read
 * as pairs of key and value, list keys as comma-separated items that are each matched word by
 * word. Helpers report failure by returning false and leaving a message, to which the reading loop
 * adds the line number. Links between neighbouring levels are filled in last, once the rows are
 * complete.
 */
#include "LevelTable.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "LevelNames.h"

namespace quorlund::levels {

namespace {

// Splits at any white space, so tabs and the carriage return of a Windows line end vanish as well.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// Blank items are dropped, which makes a trailing or doubled comma harmless. The others keep their
// surrounding spaces, since they are split into words later.
std::vector<std::string> items(const std::string& text) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        if (!words(item).empty()) {
            out.push_back(item);
        }
    }
    return out;
}

// The whole text must be a number: "3x" and "" fail, and then out keeps its old value. Callers use
// that to leave a default in place.
bool toInt(const std::string& text, int& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Differs from toInt in that out is overwritten even when the text turns out malformed. Just the
// form is judged, not the range.
bool toFloat(const std::string& text, float& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return *end == '\0';
}

// Keep this list in step with RowReader::scalar. Its last branch takes whatever key is left as the
// estimate, so a key added here without a branch of its own there would be parsed as a time and
// stored in estimateMs.
bool isScalarKey(const std::string& key) {
    for (const char* scalar :
         {"giver", "place", "script", "money", "truck", "plane", "bears", "gold", "silver", "estimate"}) {
        if (key == scalar) {
            return true;
        }
    }
    return false;
}

// Fills one row from the words of one line. It holds references to the row and to the message, so
// it must not outlive them, and a fault can leave the row partly filled.
class RowReader {
public:
    RowReader(LevelRow& row, std::string& error) : row_(row), error_(error) {}

    bool scalar(const std::string& key, const std::string& value) {
        if (key == "giver") {
            row_.giver = value;
            return true;
        }
        if (key == "place") {
            row_.place = value;
            return true;
        }
        if (key == "script") {
            row_.handScript = value == "hand";
            return value == "hand" || fail("script takes \"hand\"");
        }
        if (key == "money" || key == "truck" || key == "plane") {
            int& target = key == "money" ? row_.money : key == "truck" ? row_.truck : row_.plane;
            return toInt(value, target) || fail(key + " takes a whole number");
        }
        if (key == "bears") {
            return toFloat(value, row_.bearChance) || fail("bears takes a chance from 0 to 1");
        }
        // Of the scalar keys just gold, silver and estimate get this far. The result is stored
        // before it is tested, so a malformed time leaves -1 in the row along with the error.
        int& time = key == "gold" ? row_.goldMs : key == "silver" ? row_.silverMs : row_.estimateMs;
        time = LevelTable::parseTime(value);
        return time >= 0 || fail(key + " takes a time m:ss");
    }

    bool list(const std::string& key, const std::string& rest) {
        // Handled before the split at commas, so that a note may contain them. Blanks at both ends
        // are trimmed, an empty note gives an empty string, and a second story line replaces the
        // first.
        if (key == "story") {
            const size_t first = rest.find_first_not_of(" \t");
            const size_t last = rest.find_last_not_of(" \t\r");
            row_.story = first == std::string::npos ? std::string() : rest.substr(first, last + 1 - first);
            return true;
        }
        // Items are matched one at a time and the first bad one ends the line. Those before it are
        // already in the row. List entries are appended, so a key may be spread over several lines
        // of the same level.
        for (const std::string& item : items(rest)) {
            const std::vector<std::string> w = words(item);
            if (!(key == "after"     ? after(w)
                  : key == "build"   ? build(w)
                  : key == "animals" ? counted(w, row_.animals, true)
                  : key == "unlock"  ? unlock(w)
                  : key == "stock"   ? counted(w, row_.stock, false)
                  : key == "goals"   ? counted(w, row_.goals, false)
                  : key == "moles"   ? moles(w)
                  : key == "drops"   ? drop(w)
                  : key == "events"  ? event(w)
                  : key == "plan"    ? plan(w)
                                     : fail("unknown key \"" + key + "\""))) {
                return false;
            }
        }
        return true;
    }

private:
    // Returns false so that "test || fail(...)" sets the message and gives the result in one
    // expression.
    bool fail(const std::string& what) {
        error_ = what;
        return false;
    }

    bool after(const std::vector<std::string>& w) {
        int lid = 0;
        if (w.size() != 1 || !toInt(w[0], lid)) {
            return fail("after takes lids");
        }
        row_.after.push_back(lid);
        return true;
    }

    // <building> <level|site> @<slot> [or <building>]...
    bool build(const std::vector<std::string>& w) {
        BuildingEntry entry;
        entry.base = w.empty() ? 0 : LevelNames::building(w[0]);
        if (w.size() < 3 || entry.base == 0) {
            return fail("build takes <building> <level or site> @<slot> [or <building>]");
        }
        // The word "site" leaves the level at its default 0, which the script writer takes as
        // unbuilt.
        if (w[1] != "site" && !toInt(w[1], entry.level)) {
            return fail("a building's level is 1 to 4 or \"site\"");
        }
        if (w[2].size() < 2 || w[2][0] != '@' || !toInt(w[2].substr(1), entry.slot)) {
            return fail("a building's slot is written @<slot>");
        }
        // Walks pairs of "or" and a building from the fourth word on. A trailing "or" has no
        // partner, gives code 0 and is refused.
        for (size_t i = 3; i < w.size(); i += 2) {
            const int other = i + 1 < w.size() ? LevelNames::building(w[i + 1]) : 0;
            if (w[i] != "or" || other == 0) {
                return fail("a slot's other buildings are written \"or <building>\"");
            }
            entry.alternatives.push_back(other);
        }
        row_.buildings.push_back(entry);
        return true;
    }

    bool counted(const std::vector<std::string>& w, std::vector<CountEntry>& out, bool animalsOnly) {
        CountEntry entry;
        // Any word count but two gives uid 0, and the test below then stops before it reads w[1].
        // The same pattern guards the words in drop().
        entry.uid = w.size() == 2 ? LevelNames::countable(w[0]) : 0;
        if (entry.uid == 0 || !toInt(w[1], entry.count) || (animalsOnly && entry.uid > 99)) {
            return fail("\"" + (w.empty() ? std::string() : w[0]) + "\": expected <" +
                        (animalsOnly ? "animal" : "product, animal or coins") + "> <count>");
        }
        out.push_back(entry);
        return true;
    }

    // <building> <level>, truck <level>, plane <level>, or an animal or product word.
    bool unlock(const std::vector<std::string>& w) {
        int level = 0;
        // A level outside 1 to 4 skips this branch, and because two words are no single item, it
        // ends in the general message below. "truck 3" is stored as 203 and "plane 2" as 207, the
        // codes the script writer takes apart again.
        if (w.size() == 2 && toInt(w[1], level) && level >= 1 && level <= 4) {
            const int base = w[0] == "truck" ? 200 : w[0] == "plane" ? 205 : LevelNames::building(w[0]);
            if (base == 0) {
                return fail("unknown building \"" + w[0] + "\"");
            }
            row_.unlocks.push_back(base + level);
            return true;
        }
        const int uid = w.size() == 1 ? LevelNames::countable(w[0]) : 0;
        if (uid == 0 || uid == 400) {
            return fail("unlock takes <building|truck|plane> <level> or an animal or product");
        }
        row_.unlocks.push_back(uid);
        return true;
    }

    bool moles(const std::vector<std::string>& w) {
        // The order is that of LevelRow::moles, as the index found here is the index written
        // there.
        static const char* const kKinds[] = {"beginner", "mature", "veteran"};
        if (w.size() == 2 && w[0] == "chance") {
            return toFloat(w[1], row_.moleChance) || fail("moles chance takes 0 to 1");
        }
        for (int kind = 0; kind < 3; ++kind) {
            if (w.size() == 2 && w[0] == kKinds[kind]) {
                return toInt(w[1], row_.moles[kind]) || fail("a mole count is a whole number");
            }
        }
        return fail("moles takes chance, beginner, mature and veteran");
    }

    // <animal> <count> at <m:ss>
    bool drop(const std::vector<std::string>& w) {
        DropEntry entry;
        entry.type = w.size() == 4 ? LevelNames::countable(w[0]) : 0;
        entry.timeMs = w.size() == 4 ? LevelTable::parseTime(w[3]) : -1;
        if (entry.type == 0 || entry.type > 99 || !toInt(w[1], entry.count) || w[2] != "at" ||
            entry.timeMs < 0) {
            return fail("drops takes <animal> <count> at <m:ss>");
        }
        row_.drops.push_back(entry);
        return true;
    }

    bool event(const std::vector<std::string>& w) {
        EventEntry entry;
        if (w.size() != 2 || !toFloat(w[1], entry.value)) {
            return fail("events takes <NAME> <value>");
        }
        entry.name = w[0];
        row_.events.push_back(entry);
        return true;
    }

    // buy <animal> <count>, upgrade <building|truck|plane> <level>, sell <product or bear>
    bool plan(const std::vector<std::string>& w) {
        // The count means different things by kind: animals bought for buy, the level reached for
        // upgrade, and an untouched 0 for sell.
        PlanEntry entry;
        if (w.size() == 3 && w[0] == "buy") {
            entry.kind = PlanEntry::kBuy;
            entry.uid = LevelNames::countable(w[1]);
            if (entry.uid == 0 || entry.uid > 99 || !toInt(w[2], entry.count)) {
                return fail("plan buy takes <animal> <count>");
            }
        } else if (w.size() == 3 && w[0] == "upgrade") {
            entry.kind = PlanEntry::kUpgrade;
            entry.uid = w[1] == "truck" ? 200 : w[1] == "plane" ? 205 : LevelNames::building(w[1]);
            if (entry.uid == 0 || !toInt(w[2], entry.count)) {
                return fail("plan upgrade takes <building|truck|plane> <level>");
            }
        } else if (w.size() == 2 && w[0] == "sell") {
            entry.kind = PlanEntry::kSell;
            entry.uid = LevelNames::countable(w[1]);
            // An unknown word has code 0 and fails as being below 300; 5 is the one code below
            // that which is let through.
            if ((entry.uid < 300 && entry.uid != 5) || entry.uid == 400) {
                return fail("plan sell takes a product or bear");
            }
        } else {
            return fail("plan takes buy, upgrade and sell");
        }
        row_.plan.push_back(entry);
        return true;
    }

    LevelRow& row_;
    std::string& error_;
};

}  // namespace

int LevelTable::parseTime(const std::string& text) {
    // A distance of 3 from the colon to the end means exactly two digits of seconds. "2:05" gives
    // 125000, while "2:5", ":30" and "2:60" give -1.
    const size_t colon = text.find(':');
    int minutes = 0;
    int seconds = 0;
    if (colon == std::string::npos || text.size() - colon != 3 || !toInt(text.substr(0, colon), minutes) ||
        !toInt(text.substr(colon + 1), seconds) || minutes < 0 || seconds < 0 || seconds > 59) {
        return -1;
    }
    return (minutes * 60 + seconds) * 1000;
}

std::string LevelTable::formatTime(int ms) {
    const int seconds = ms / 1000;
    char text[16];
    std::snprintf(text, sizeof(text), "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

bool LevelTable::read(const std::string& text, std::vector<LevelRow>& rows, std::string& error) {
    // Rows are added to the caller's vector, which is not cleared first, so it should arrive
    // empty. After a fault it still holds what was read up to there.
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Without a "#" find gives npos and the whole line stays. The cut comes before the keys
        // are looked at, so a story note cannot contain the sign either.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string> w = words(line);
        if (w.empty()) {
            continue;
        }
        std::string what;
        if (w[0] == "level") {
            LevelRow row;
            row.line = number;
            if (w.size() != 4 || !toInt(w[1], row.lid) || w[3].size() < 2 || w[3][0] != '$') {
                error = "line " + std::to_string(number) + ": expected level <lid> <name> <$text key>";
                return false;
            }
            row.name = w[2];
            row.titleKey = w[3];
            rows.push_back(row);
            continue;
        }
        if (rows.empty()) {
            error = "line " + std::to_string(number) + ": \"" + w[0] + "\" before the first level";
            return false;
        }
        // Bound to the last row, so the reader must be done before the next push_back, which may
        // move the rows in memory. Building it anew for each line keeps that true.
        RowReader reader(rows.back(), what);
        bool ok = true;
        if (isScalarKey(w[0])) {
            // Once a line starts with a scalar key, each word in an even place must be one too.
            // The loop stops at the first fault so that its message is not overwritten.
            for (size_t i = 0; ok && i < w.size(); i += 2) {
                if (!isScalarKey(w[i])) {
                    ok = false;
                    what = "\"" + w[i] + "\" cannot share a line with other keys";
                } else if (i + 1 >= w.size()) {
                    ok = false;
                    what = w[i] + " without a value";
                } else {
                    ok = reader.scalar(w[i], w[i + 1]);
                }
            }
        } else {
            // Just white space can stand before the first word, so find hits the key itself and
            // not a later repeat of it. The rest is passed uncut because items and notes need
            // their commas and blanks.
            const size_t keyEnd = line.find(w[0]) + w[0].size();
            ok = reader.list(w[0], line.substr(keyEnd));
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    if (rows.empty()) {
        error = "the table holds no level";
        return false;
    }
    // Unless it says otherwise, a level opens when the one before it is completed.
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].after.empty()) {
            rows[i].after.push_back(rows[i - 1].lid);
        }
    }
    return true;
}

}  // namespace quorlund::levels
