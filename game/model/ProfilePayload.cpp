/*
 * Turns the saved part of the profile into bytes and back. write and read go through the fields in
 * one fixed order with no tags between them, so a field added, moved or resized in one must change
 * in the other as well. read first fills a local Payload and starts on the profile only when all
 * required fields and level records have been accepted, so a refused payload leaves the profile as
 * it was.
 */
#include "model/ProfilePayload.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "model/IProfileServices.h"
#include "model/ProfileArchive.h"
#include "model/ProfileManager.h"

namespace vek {
namespace {

using tesk::Log;

// Minimum bytes of one saved level record: key, index, four strings, six numbers, the
// requirement count.
constexpr size_t kMinLevelRecordBytes = 2 + 4 + 4 * 2 + 6 * 4 + 4;

// Everything a payload holds, read completely before any of it is applied.
struct Payload {
    tesk::WString name;
    float musicVolume = 0.0f;
    float soundVolume = 0.0f;
    uint8_t systemCursor = 0;
    uint8_t fullScreen = 0;
    uint32_t launchCount = 0;
    uint8_t featureStates[ProfileSettings::kFeatureStateBytes] = {};
    ProfileSettings::SavedCamera camera;
    uint32_t character = 0;
    uint8_t pieces[Collections::kPieceSlots] = {};
    uint32_t pending[Collections::kSlots] = {};
    uint8_t achievements[AchievementRecord::kAchievements] = {};
    uint8_t hints[ProfileSettings::kHints] = {};
    uint8_t levelMapFlags[ProfileSettings::kLevelMapFlags] = {};
    uint32_t tutorialProgress = 0;
    uint8_t tutorialOff = 0;
    uint8_t hintsOff = 0;
    uint8_t stageFlags[ProfileSettings::kStageFlags] = {};
    int32_t counters[AchievementRecord::kCounters] = {};
    uint32_t levelCount = 0;
    // Owns the records until replaceLevels takes them; on an early return they are freed with the
    // Payload.
    std::vector<std::unique_ptr<LevelInfo>> levels;
    uint8_t reserved[ProfileSettings::kReservedBytes] = {};
};

// A short read counts as a failure, even if some of the bytes were there.
bool readBytes(ProfileBuffer& buffer, void* target, size_t n) {
    return buffer.read(target, n) == static_cast<int>(n);
}

// Reads one record in the order write stores it. On false the level may be half filled, so the
// caller must drop it.
bool readLevel(ProfileArchive& archive, LevelInfo& level) {
    ProfileBuffer& in = archive.buffer;
    std::string key;
    uint32_t index = 0, lid = 0, flags = 0, best = 0, time = 0, plays = 0, requirements = 0;
    int32_t giver = 0;
    if (!archive.readString(key) || !in.readU32(index) || !archive.readString(level.name) ||
        !archive.readString(level.script) || !archive.readString(level.scene) ||
        !archive.readString(level.localizedName) || !in.readU32(lid) || !in.readI32(giver) ||
        !in.readU32(flags) || !in.readU32(best) || !in.readU32(time) || !in.readU32(plays) ||
        !in.readU32(requirements)) {
        return false;
    }
    // The key is the name stored a second time, so a mismatch shows that the reading position or
    // the data is wrong. The index limit keeps index + 1 within int32_t. A requirement takes 8
    // bytes: with 20 bytes left, 20 / 8 = 2, so a count of 3 is refused before resize can allocate
    // for it. Dividing also avoids the overflow that requirements * 8 could have.
    if (key != level.name || index >= 0x7FFFFFFF || requirements > in.remaining() / 8) {
        return false;
    }
    level.index = static_cast<int32_t>(index);
    level.lid = static_cast<int32_t>(lid);
    level.giver = giver;
    level.flags = flags;
    level.bestTime = best;
    level.time = time;
    level.playCount = plays;
    level.requirements.resize(requirements);
    for (LevelRequirement& requirement : level.requirements) {
        // The results need no check, since the test above made sure that 8 bytes are left for each
        // requirement.
        in.readI32(requirement.type);
        in.readI32(requirement.lid);
    }
    return true;
}

}  // namespace

void ProfilePayload::write(const ProfileManager& profile, ProfileArchive& archive) {
    const ProfileSettings& settings = profile.settings_;
    const Collections& collections = profile.collections_;
    const AchievementRecord& achievements = profile.achievements_;
    IProfileServices* services = profile.services_;
    ProfileBuffer& out = archive.buffer;
    archive.writeWString(profile.getPlayerName());
    out.writeF32(profile.getMusicVolume());
    out.writeF32(profile.getSoundVolume());
    // With services present, the engine's current state is saved, not the copy in the settings,
    // which may be behind it.
    out.writeU8(services ? services->getSystemCursor() : settings.systemCursor_);
    out.writeU8(services ? (services->isFullScreen() ? 1 : 0) : settings.fullScreen_);
    out.writeU32(settings.launchCount_);
    out.write(settings.featureStates_, sizeof settings.featureStates_);
    // Position goes before target, the reverse of the argument order of saveCamera; read follows
    // the same order.
    for (float v : settings.camera_.position) {
        out.writeF32(v);
    }
    for (float v : settings.camera_.target) {
        out.writeF32(v);
    }
    out.writeF32(settings.camera_.zoomBlend);
    out.writeU32(settings.camera_.zoomMode);
    out.writeF32(settings.camera_.zoomBlendTarget);
    out.writeU8(settings.camera_.stored);
    out.writeU32(static_cast<uint32_t>(settings.character_));
    // The raw arrays carry no length, so their sizes are part of the format: one more piece slot
    // would shift every field after it.
    out.write(collections.pieces_, sizeof collections.pieces_);
    for (int32_t id : collections.pendingCollections_) {
        out.writeU32(static_cast<uint32_t>(id));
    }
    out.write(achievements.achievements_, sizeof achievements.achievements_);
    out.write(settings.hintFlags_, sizeof settings.hintFlags_);
    out.write(settings.levelMapFlags_, sizeof settings.levelMapFlags_);
    out.writeU32(settings.tutorialProgress_);
    out.writeU8(settings.tutorialOff_);
    out.writeU8(settings.hintsOff_);
    out.write(settings.stageFlags_, sizeof settings.stageFlags_);
    for (int32_t counter : achievements.counters_) {
        out.writeI32(counter);
    }
    // A fixed mark that read compares, not the length of a record: records hold strings and a
    // requirement list, so their real sizes differ.
    out.writeU32(ProfileManager::kLevelRecordSize);
    // Records this build does not know are kept and written back, in one name order.
    std::vector<const LevelInfo*> levels;
    // The pointers are borrowed for this call only; the profile keeps owning the records.
    for (const auto& [name, level] : profile.getLevels()) {
        levels.push_back(level.get());
    }
    for (const auto& level : profile.getRetainedLevels()) {
        levels.push_back(level.get());
    }
    std::sort(levels.begin(), levels.end(),
              [](const LevelInfo* a, const LevelInfo* b) { return a->name < b->name; });
    out.writeU32(static_cast<uint32_t>(levels.size()));
    for (const LevelInfo* level : levels) {
        // Written twice, first as the key and then as the name, because readLevel refuses a record
        // in which the two differ.
        archive.writeString(level->name);
        out.writeU32(static_cast<uint32_t>(level->index));
        archive.writeString(level->name);
        archive.writeString(level->script);
        archive.writeString(level->scene);
        archive.writeString(level->localizedName);
        out.writeU32(static_cast<uint32_t>(level->lid));
        out.writeI32(level->giver);
        out.writeU32(level->flags);
        out.writeU32(level->bestTime);
        out.writeU32(level->time);
        out.writeU32(level->playCount);
        out.writeU32(static_cast<uint32_t>(level->requirements.size()));
        for (const LevelRequirement& requirement : level->requirements) {
            out.writeI32(requirement.type);
            out.writeI32(requirement.lid);
        }
    }
    // Must stay last: read accepts a payload that ends before this block, which works only if
    // nothing follows it.
    out.write(settings.reserved_, sizeof settings.reserved_);
}

bool ProfilePayload::read(ProfileManager& profile, ProfileArchive& archive) {
    ProfileBuffer& in = archive.buffer;
    Payload p;
    // After the first failure ok stays false and the && chains skip all further reads, so one test
    // after the counters covers the whole settings part.
    bool ok = archive.readWString(p.name) && in.readF32(p.musicVolume) && in.readF32(p.soundVolume) &&
              in.readU8(p.systemCursor) && in.readU8(p.fullScreen) && in.readU32(p.launchCount) &&
              readBytes(in, p.featureStates, sizeof p.featureStates);
    for (float& v : p.camera.position) {
        ok = ok && in.readF32(v);
    }
    for (float& v : p.camera.target) {
        ok = ok && in.readF32(v);
    }
    ok = ok && in.readF32(p.camera.zoomBlend) && in.readU32(p.camera.zoomMode) &&
         in.readF32(p.camera.zoomBlendTarget) && in.readU8(p.camera.stored) && in.readU32(p.character) &&
         readBytes(in, p.pieces, sizeof p.pieces);
    for (uint32_t& id : p.pending) {
        ok = ok && in.readU32(id);
    }
    ok = ok && readBytes(in, p.achievements, sizeof p.achievements) &&
         readBytes(in, p.hints, sizeof p.hints) && readBytes(in, p.levelMapFlags, sizeof p.levelMapFlags) &&
         in.readU32(p.tutorialProgress) && in.readU8(p.tutorialOff) && in.readU8(p.hintsOff) &&
         readBytes(in, p.stageFlags, sizeof p.stageFlags);
    for (int32_t& counter : p.counters) {
        ok = ok && in.readI32(counter);
    }
    uint32_t recordSize = 0;
    ok = ok && in.readU32(recordSize);
    if (!ok) {
        Log::error("ProfileManager::load() Profile settings are cut short\n");
        return false;
    }
    // Tested before any record is parsed, so records of another layout are refused rather than
    // misread.
    if (recordSize != ProfileManager::kLevelRecordSize) {
        Log::error("ProfileManager::load() Level record size %u is not %u\n", recordSize,
                   ProfileManager::kLevelRecordSize);
        return false;
    }
    // The smallest record takes 2 + 4 + 8 + 24 + 4 = 42 bytes: with 100 bytes left, 100 / 42 = 2,
    // so a count of 3 is refused. This is only an upper bound, as the reserved block is counted in
    // the remaining bytes too; readLevel still checks each record.
    if (!in.readU32(p.levelCount) || p.levelCount > in.remaining() / kMinLevelRecordBytes) {
        Log::error("ProfileManager::load() Level count %u does not fit the profile\n", p.levelCount);
        return false;
    }
    for (uint32_t n = 0; n < p.levelCount; ++n) {
        auto level = std::make_unique<LevelInfo>();
        if (!readLevel(archive, *level)) {
            Log::error("ProfileManager::load() Level record %u is malformed\n", n);
            return false;
        }
        p.levels.push_back(std::move(level));
    }
    // An older profile may end before the reserved block; it then stays zero.
    readBytes(in, p.reserved, sizeof p.reserved);

    // Everything was read: apply it.
    ProfileSettings& settings = profile.settings_;
    Collections& collections = profile.collections_;
    AchievementRecord& achievements = profile.achievements_;
    // Without services, or without sound for the volumes, the values are just kept in the settings
    // below.
    if (IProfileServices* services = profile.services_) {
        if (services->hasSound()) {
            services->setVolumes(p.musicVolume, p.soundVolume);
        }
        services->setSystemCursor(p.systemCursor);
    }
    settings.musicVolume_ = p.musicVolume;
    settings.soundVolume_ = p.soundVolume;
    settings.systemCursor_ = p.systemCursor;
    settings.fullScreen_ = p.fullScreen;
    // Each successful read counts as a launch: a file holding 4 gives 5 here, and write stores
    // that 5 as it is.
    settings.launchCount_ = p.launchCount + 1;
    std::memcpy(settings.featureStates_, p.featureStates, sizeof settings.featureStates_);
    settings.camera_ = p.camera;
    // Takes no argument, so fullScreen_ has to be set before this call.
    profile.applyFullScreen();
    // Goes through the profile's own call instead of setting the field, so that whatever belongs
    // to a change of character happens on loading too.
    profile.setCharacter(static_cast<int>(p.character));
    std::memcpy(collections.pieces_, p.pieces, sizeof collections.pieces_);
    for (int slot = 0; slot < Collections::kSlots; ++slot) {
        // The cast undoes the one in write: an id of -1 is stored as 0xFFFFFFFF and comes back as
        // -1.
        collections.pendingCollections_[slot] = static_cast<int32_t>(p.pending[slot]);
    }
    std::memcpy(achievements.achievements_, p.achievements, sizeof achievements.achievements_);
    std::memcpy(settings.hintFlags_, p.hints, sizeof settings.hintFlags_);
    std::memcpy(settings.levelMapFlags_, p.levelMapFlags, sizeof settings.levelMapFlags_);
    settings.tutorialProgress_ = p.tutorialProgress;
    settings.tutorialOff_ = p.tutorialOff;
    settings.hintsOff_ = p.hintsOff;
    std::memcpy(settings.stageFlags_, p.stageFlags, sizeof settings.stageFlags_);
    // A plain copy will do, because readI32 has already decoded the counters one by one.
    std::memcpy(achievements.counters_, p.counters, sizeof achievements.counters_);
    // Hands over ownership of the records. The count comes from p.levelCount, which the move
    // leaves alone, while p.levels.size() might already be 0 here; the min keeps the cast from
    // going negative.
    profile.replaceLevels(std::move(p.levels),
                          static_cast<int32_t>(std::min<uint32_t>(p.levelCount, 0x7FFFFFFF)));
    std::memcpy(settings.reserved_, p.reserved, sizeof settings.reserved_);
    return true;
}

}  // namespace vek
