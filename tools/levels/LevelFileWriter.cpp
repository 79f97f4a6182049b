/*
 * Turns the rows into the XML level list as one string, in the order given, and leaves saving it
 * to the caller. Prerequisites are stored as lids, so their names are looked up among the same
 * rows.
 */
#include "LevelFileWriter.h"

#include <cstdio>
#include <sstream>

namespace quorlund::levels {

std::string LevelFileWriter::minutesDotSeconds(int ms) {
    const int seconds = ms / 1000;
    char text[16];
    // Two digits keep 65000 ms as "1.05", which "1.5" would blur with 1 minute 50; parts of a
    // second are dropped.
    std::snprintf(text, sizeof(text), "%d.%02d", seconds / 60, seconds % 60);
    return text;
}

std::string LevelFileWriter::write(const std::vector<LevelRow>& rows) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<!-- Written by quorlund_levels from store/campaign.levels; change the table, not this file.\n"
        << "     The levels in the order they enter a new profile. time: minutes.seconds -->\n"
        << "<levels>\n";
    for (const LevelRow& row : rows) {
        out << "  <level lid=\"" << row.lid << "\" name=\"" << row.name << "\" localizedName=\""
            << row.titleKey << "\" script=\"" << row.name << "\" giver=\"" << row.giver << "\" scene=\"scene_"
            << row.place << "\" time=\"" << minutesDotSeconds(row.goldMs) << "\"";
        if (row.after.empty()) {
            out << "/>\n";
            continue;
        }
        out << ">\n    <require>\n";
        for (int lid : row.after) {
            std::string name;
            // Searches the whole list, so a prerequisite may stand later in the table; a lid
            // without a row leaves the name empty.
            for (const LevelRow& other : rows) {
                name = other.lid == lid ? other.name : name;
            }
            out << "      <level name=\"" << name << "\" lid=\"" << lid << "\"/>\n";
        }
        out << "    </require>\n  </level>\n";
    }
    out << "</levels>\n";
    return out.str();
}

}  // namespace quorlund::levels
