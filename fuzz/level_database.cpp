// The level file "store/levels.xml" as the level database reads it, then the queries that
// walk the records it made.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Log.h"
#include "model/LevelsDatabase.h"
#include "resource/ResourceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer runs once per process, on the first input, so the log is closed
    // before any record is parsed.
    static const bool quiet = [] {
        tesk::Log::getInstance()->close();
        return true;
    }();
    (void)quiet;
    tesk::ResourceData resource("store/levels.xml", std::string(reinterpret_cast<const char*>(data), size));
    vek::LevelsDatabase database;
    if (!database.updateData(resource)) {
        return 0;
    }
    // front() on an empty list is undefined, hence the check. The completed bit is set before
    // updateUnlocks() so that the unlock pass and the queries after it run with a finished level.
    if (!database.getAllLevels().empty()) {
        database.getAllLevels().front()->flags |= vek::LevelInfo::kCompleted;
    }
    database.updateUnlocks();
    database.getOpenLevels();
    database.getLastUnlockedLevel();
    for (int index = 0; index < static_cast<int>(database.getLevelCount()); ++index) {
        database.getLocationByIndex(index);
        // Giver codes wrap through 0 to 8: level index 10 asks for giver 1 again.
        database.getLevelsByGiver(index % 9);
    }
    database.resetProgress();
    return 0;
}
