// Saving and loading a full profile (ten achievements' worth of settings and 90 level
// records) in a folder on this machine's disk; a save includes the flush to disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/ProfileManager.h"
#include "resource/ResourceData.h"

namespace {

// Times ProfileManager's save and load on a profile in a fresh temporary folder. The fixture feeds
// the generated level list to the manager, creates a player and marks the levels as won, so that
// the records hold real values. Both benchmarks build their own fixture outside the timed loop.
std::string levelFile() {
    std::string xml = "<levels>";
    for (int lid = 1; lid <= 90; ++lid) {
        // Each level requires the one before it: lid 7 is named 7_level_name and requires lid 6.
        // Level 1 requires lid 0, which is not in the list.
        xml += "<level lid=\"" + std::to_string(lid) + "\" name=\"" + std::to_string(lid) +
               "_level_name\" localizedName=\"$level_" + std::to_string(lid) + "\" script=\"s" +
               std::to_string(lid) +
               "\" giver=\"mayor\" scene=\"scene_village\" time=\"4.30\"><require><level lid=\"" +
               std::to_string(lid - 1) + "\"/></require></level>";
    }
    return xml + "</levels>";
}

class ProfileFixture {
public:
    ProfileFixture() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/quorlund-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        tesk::ResourceData levels("store/levels.xml", levelFile());
        profile.updateData(levels);
        profile.scanProfiles(folder_);
        profile.createProfile(u"Benchmark player");
        for (auto* level : profile.getAllLevels()) {
            // Or-ed in, so flags the manager has already set are kept.
            level->flags |= vek::LevelInfo::kCompleted | vek::LevelInfo::kGold;
            level->bestTime = 123456;
        }
    }
    ~ProfileFixture() { std::filesystem::remove_all(folder_); }

    vek::ProfileManager profile;

private:
    std::string folder_;
};

void BM_ProfileSave(benchmark::State& state) {
    ProfileFixture fixture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.profile.save());
    }
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);

void BM_ProfileLoad(benchmark::State& state) {
    ProfileFixture fixture;
    // Puts a file on disk for the loop to read; this save is not timed.
    fixture.profile.save();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.profile.load());
    }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMillisecond);

}  // namespace
