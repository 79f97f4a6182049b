#pragma once
// The game's levels ("store/levels.xml") with the player's progress on each. The profile
// replaces the records with its saved ones and the file is merged in after every load, so
// levels added to the file appear in old profiles; a saved record keeps every field but its
// giver, which the file names. Owns its records; pointers handed out stay valid until the
// records are replaced or the database is destroyed.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/LevelInfo.h"

namespace tinyxml2 {
class XMLElement;
}
namespace tesk {
class ResourceData;
}

namespace vek {

class LevelsDatabase {
public:
    static constexpr const char* kLevelFile = "store/levels.xml";

    enum Location {
        kLocationNone = -1,
        kLocationTown = 0,
        kLocationPlayerFarm = 1,
        kLocationVillage = 2,
        kLocationGrandFarm = 3
    };

    LevelsDatabase() = default;
    virtual ~LevelsDatabase() = default;
    LevelsDatabase(const LevelsDatabase&) = delete;
    LevelsDatabase& operator=(const LevelsDatabase&) = delete;

    // Merges a level file: levels not known yet are added with fresh progress; a known level
    // takes the file's giver and keeps the rest of its record.
    bool updateData(tesk::ResourceData& resource);
    // The same from the file's root element; `source` names the file in the log.
    bool updateFromElement(const tinyxml2::XMLElement* root, const std::string& source);

    int getIndexByName(const std::string& name);
    // Null when no level has that index.
    const char* getNameByIndex(int index);
    LevelInfo* getLevelByIndex(int index);
    LevelInfo* getLevelByLid(int lid) const;
    LevelInfo* getLevelByName(const std::string& name) const;

    std::vector<LevelInfo*> getAllLevels() const;
    std::vector<LevelInfo*> getOpenLevels() const;
    std::vector<LevelInfo*> getLevelsByGiver(int giver) const;
    std::vector<LevelInfo*> getAvailableLevelsByGiver(int giver) const;
    LevelInfo* getLastUnlockedLevel() const;
    int getLocationByIndex(int index);

    void updateUnlocks();
    void resetProgress();

    size_t getLevelCount() const { return levels_.size(); }
    int32_t getRunningIndex() const { return runningIndex_; }
    // Records in ascending order of name, as saved in profiles.
    const std::map<std::string, std::unique_ptr<LevelInfo>>& getLevels() const { return levels_; }
    // Replaces every record (a profile's saved ones); the next new level gets `runningIndex`.
    // Records of levels that no merged level file names are retained: never offered or
    // played, but saved again, and taken back if a later level file names them.
    void replaceLevels(std::vector<std::unique_ptr<LevelInfo>> levels, int32_t runningIndex);
    const std::vector<std::unique_ptr<LevelInfo>>& getRetainedLevels() const { return retained_; }
    // True when a merged level file names this level: only such names are taken from profiles.
    bool isKnownLevelName(const std::string& name) const { return knownNames_.count(name) != 0; }
    bool hasLevelFile() const { return !knownNames_.empty(); }

    static int giverCode(const char* giver);
    static uint32_t parseTime(float minutesDotSeconds);

private:
    std::vector<LevelInfo*> sortedByLid(bool (*keep)(const LevelInfo&, int), int argument) const;

    LevelInfo* lastFound_ = nullptr;
    std::map<std::string, std::unique_ptr<LevelInfo>> levels_;
    int32_t runningIndex_ = 0;
    std::set<std::string> knownNames_;
    std::vector<std::unique_ptr<LevelInfo>> retained_;
};

}  // namespace vek
