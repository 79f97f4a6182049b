/*
 * Merges the level list from XML with the records of a profile and answers queries by name, index,
 * lid or giver. Both updateFromElement and replaceLevels sort records by whether a level file has
 * named them: named ones go into the map, the others wait in a retained list that no query reads.
 * Merging notes the names, so it decides what a later replaceLevels accepts, and a merge after it
 * brings back retained records. Progress lives in each record's flags, which updateUnlocks
 * advances from the completed levels.
 */
#include "model/LevelsDatabase.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "resource/ResourceData.h"

namespace vek {
namespace {

using tesk::Log;

// A missing attribute becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string attribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

}  // namespace

// The code is the name's position in the list, so "head" gives 3. The comparison is exact; null
// and unknown names give -1, the giver of a fresh LevelInfo.
int LevelsDatabase::giverCode(const char* giver) {
    static constexpr const char* kGivers[] = {"granddad", "grandma", "pet",    "head", "confect",
                                              "mayor",    "chef",    "trader", "alien"};
    if (!giver) {
        return -1;
    }
    for (int code = 0; code < 9; ++code) {
        if (std::strcmp(giver, kGivers[code]) == 0) {
            return code;
        }
    }
    return -1;
}

uint32_t LevelsDatabase::parseTime(float v) {
    // From the single-precision value as written ("2.30" is 2.2999999...), so 2.30 gives 149999.
    const double whole = std::floor(static_cast<double>(v));
    // The two digits after the point are seconds, not a fraction of a minute: 1.50 has whole 1 and
    // gives (50 + 60) * 1000 = 110000 ms.
    const double ms = ((static_cast<double>(v) - whole) * 100.0 + whole * 60.0) * 1000.0;
    // Written as a negated test so that NaN also ends here; converting NaN or a negative value to
    // an unsigned integer would be undefined. Values too large for 32 bits are clamped below.
    if (!(ms > 0.0)) {
        return 0;
    }
    return ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
}

bool LevelsDatabase::updateData(tesk::ResourceData& resource) {
    if (!resource.isOpen()) {
        Log::warning("LevelsDatabase::updateData() Level Database not opened\n");
        return false;
    }
    const tinyxml2::XMLElement* root = resource.getXmlElement();
    if (!root) {
        return false;
    }
    return updateFromElement(root, resource.getName());
}

bool LevelsDatabase::updateFromElement(const tinyxml2::XMLElement* root, const std::string& source) {
    if (!root) {
        Log::warning("LevelsDatabase::updateData() Level Database not opened\n");
        return false;
    }
    const tinyxml2::XMLElement* element = root->FirstChildElement("level");
    if (!element) {
        Log::error("LevelsDatabase::updateData() '%s' holds no level\n", source);
        return false;
    }
    for (; element; element = element->NextSiblingElement("level")) {
        const char* name = element->Attribute("name");
        if (!name || !*name) {
            Log::warning("LevelsDatabase::updateData() '%s' line %d: level without a name\n", source,
                         element->GetLineNum());
            continue;
        }
        // Noted for known and new levels alike, since replaceLevels checks this set to tell which
        // saved records belong in the map. A name listed twice in the file finds its first record
        // below and changes just the giver.
        knownNames_.insert(name);
        // A level the profile knows keeps its saved record, but stands under the giver the file
        // names: the map must offer it where its boards, lessons and results say who gives it,
        // also in a profile saved while the file named another giver.
        if (const auto known = levels_.find(name); known != levels_.end()) {
            known->second->giver = giverCode(element->Attribute("giver"));
            continue;
        }
        const auto kept =
            std::find_if(retained_.begin(), retained_.end(),
                         [name](const std::unique_ptr<LevelInfo>& level) { return level->name == name; });
        if (kept != retained_.end()) {
            (*kept)->giver = giverCode(element->Attribute("giver"));
            // The pointer is moved out before the erase, which then removes an empty entry. The
            // record keeps its saved index and progress, so no running index is used up.
            levels_[name] = std::move(*kept);
            retained_.erase(kept);
            continue;
        }
        auto level = std::make_unique<LevelInfo>();
        // Indexes are handed out to new records alone; a level that is already known keeps the one
        // it was saved with.
        level->index = runningIndex_++;
        level->playCount = 0;
        level->lid = element->IntAttribute("lid", 0);
        float minutes = 0.0f;
        level->time =
            element->QueryFloatAttribute("time", &minutes) == tinyxml2::XML_SUCCESS ? parseTime(minutes) : 0;
        level->name = name;
        level->localizedName = attribute(element, "localizedName");
        level->script = attribute(element, "script");
        level->scene = attribute(element, "scene");
        // The level with lid 1 starts open. The others wait until updateUnlocks finds one of their
        // requirements completed.
        level->flags = level->lid == 1 ? LevelInfo::kUnlocked : 0;
        level->giver = giverCode(element->Attribute("giver"));
        if (const tinyxml2::XMLElement* require = element->FirstChildElement("require")) {
            for (const tinyxml2::XMLElement* child = require->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                if (std::strcmp(child->Name(), "level") == 0) {
                    level->requirements.push_back({1, child->IntAttribute("lid", 0)});
                }
            }
        }
        levels_[level->name] = std::move(level);
    }
    return true;
}

int LevelsDatabase::getIndexByName(const std::string& name) {
    // The last hit is shared with getLevelByIndex. It stays valid while levels are merged in,
    // because the map holds pointers and the records themselves do not move.
    if (lastFound_ && lastFound_->name == name) {
        return lastFound_->index;
    }
    const auto it = levels_.find(name);
    if (it == levels_.end()) {
        return -1;
    }
    lastFound_ = it->second.get();
    return lastFound_->index;
}

LevelInfo* LevelsDatabase::getLevelByIndex(int index) {
    if (lastFound_ && lastFound_->index == index) {
        return lastFound_;
    }
    for (const auto& [name, level] : levels_) {
        if (level->index == index) {
            lastFound_ = level.get();
            return lastFound_;
        }
    }
    return nullptr;
}

const char* LevelsDatabase::getNameByIndex(int index) {
    const LevelInfo* level = getLevelByIndex(index);
    return level ? level->name.c_str() : nullptr;
}

LevelInfo* LevelsDatabase::getLevelByLid(int lid) const {
    // The map runs in order of name, so if two levels share a lid, the one whose name sorts first
    // is returned.
    for (const auto& [name, level] : levels_) {
        if (level->lid == lid) {
            return level.get();
        }
    }
    return nullptr;
}

LevelInfo* LevelsDatabase::getLevelByName(const std::string& name) const {
    const auto it = levels_.find(name);
    return it == levels_.end() ? nullptr : it->second.get();
}

// The filter is a plain function pointer, which a lambda with captures cannot become, so the giver
// travels beside it as `argument`. The stable sort keeps levels with equal lids in order of name.
std::vector<LevelInfo*> LevelsDatabase::sortedByLid(bool (*keep)(const LevelInfo&, int), int argument) const {
    std::vector<LevelInfo*> result;
    for (const auto& [name, level] : levels_) {
        if (keep(*level, argument)) {
            result.push_back(level.get());
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const LevelInfo* a, const LevelInfo* b) { return a->lid < b->lid; });
    return result;
}

std::vector<LevelInfo*> LevelsDatabase::getAllLevels() const {
    return sortedByLid([](const LevelInfo&, int) { return true; }, 0);
}

std::vector<LevelInfo*> LevelsDatabase::getOpenLevels() const {
    return sortedByLid([](const LevelInfo& level, int) { return level.isUnlocked() && !level.isCompleted(); },
                       0);
}

std::vector<LevelInfo*> LevelsDatabase::getLevelsByGiver(int giver) const {
    return sortedByLid([](const LevelInfo& level, int g) { return level.giver == g; }, giver);
}

std::vector<LevelInfo*> LevelsDatabase::getAvailableLevelsByGiver(int giver) const {
    return sortedByLid([](const LevelInfo& level,
                          int g) { return level.giver == g && (level.isUnlocked() || level.isCompleted()); },
                       giver);
}

LevelInfo* LevelsDatabase::getLastUnlockedLevel() const {
    LevelInfo* last = nullptr;
    // The list ascends by lid, so the result is the open level with the highest lid, not the one
    // opened most recently. Null when no level is open.
    for (LevelInfo* level : getAllLevels()) {
        if (level->isUnlocked()) {
            last = level;
        }
    }
    return last;
}

int LevelsDatabase::getLocationByIndex(int index) {
    const LevelInfo* level = getLevelByIndex(index);
    if (!level) {
        return kLocationNone;
    }
    if (level->scene == "scene_town") {
        return kLocationTown;
    }
    if (level->scene == "scene_player_farm") {
        return kLocationPlayerFarm;
    }
    if (level->scene == "scene_village") {
        return kLocationVillage;
    }
    if (level->scene == "scene_grand_farm") {
        return kLocationGrandFarm;
    }
    return kLocationNone;
}

void LevelsDatabase::updateUnlocks() {
    for (const auto& [name, level] : levels_) {
        if (level->isUnlocked()) {
            continue;
        }
        for (const LevelRequirement& requirement : level->requirements) {
            if (requirement.type != 1) {
                continue;
            }
            const LevelInfo* required = getLevelByLid(requirement.lid);
            // One completed requirement is enough, even if others are listed. A requirement whose
            // lid matches no level is passed over. One pass will do, since opening a level never
            // sets the completed flag that other levels wait for.
            if (required && required->isCompleted()) {
                level->flags = LevelInfo::kUnlocked;
                break;
            }
        }
    }
}

void LevelsDatabase::resetProgress() {
    for (const auto& [name, level] : levels_) {
        level->bestTime = 0;
        level->time = 0;
        level->playCount = 0;
        level->flags = level->lid == 1 ? LevelInfo::kUnlocked : 0;
    }
}

void LevelsDatabase::replaceLevels(std::vector<std::unique_ptr<LevelInfo>> levels, int32_t runningIndex) {
    // Dropped before the records are destroyed, or the next lookup would read a freed level.
    lastFound_ = nullptr;
    levels_.clear();
    retained_.clear();
    for (auto& level : levels) {
        // Keeps new indexes clear of the saved ones: a saved index 7 with a given running index of
        // 5 raises it to 8.
        runningIndex = std::max(runningIndex, level->index + 1);
        const std::string name = level->name;
        if (levels_.count(name) || std::any_of(retained_.begin(), retained_.end(),
                                               [&name](const auto& kept) { return kept->name == name; })) {
            Log::warning(
                "LevelsDatabase::replaceLevels() Level '%s' is listed twice; the first record holds\n", name);
        } else if (isKnownLevelName(name)) {
            levels_[name] = std::move(level);
        } else {
            // Before any level file is merged, no name is known and every distinct record lands
            // here, until updateFromElement takes back those the file names.
            retained_.push_back(std::move(level));
        }
    }
    runningIndex_ = runningIndex;
}

}  // namespace vek
