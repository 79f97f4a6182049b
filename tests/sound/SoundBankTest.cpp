/*
 * Checks how a SoundBank names sounds that a ContentManager caches and an OpenALSoundManager
 * counts. Each test works over a temporary content tree, so a load goes from the bank through the
 * content cache to the loader that the fixture registered. Together the tests follow a sound's
 * life: taken under a name, shared between banks, dropped from a bank while still cached, and
 * given back to the manager when its content group is popped. The source sounds are read by
 * relative path, so the tests must run from the build folder.
 */
#include "sound/SoundBank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "SoundFiles.h"
#include "resource/ContentManager.h"
#include "sound/EmptySound.h"
#include "sound/SoundLoader.h"
#include "sound/al/OggSound.h"
#include "sound/al/OpenALSoundManager.h"
#include "sound/al/WavSound.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace tesk {
namespace {

using test::CapturedLog;
using test::readFile;

// A content tree with a few sounds, a content manager over it and a sound manager that the
// content cache gives its sounds back to (declared first: it outlives the cache).
class SoundBankTest : public ::testing::Test {
protected:
    // The device is a parameter so that a derived fixture can run the same tree without sound
    // output.
    explicit SoundBankTest(OpenALSoundManager::Device device = OpenALSoundManager::Device::Default)
        : sounds(device) {
        // The folders come first because an ofstream does not create missing ones.
        std::filesystem::create_directories(root / "store/sounds");
        std::filesystem::create_directories(root / "store/music");
        write("store/sounds/sfx_click.wav", readFile("store/sounds/sfx_click.wav"));
        write("store/sounds/sfx_buy.wav", readFile("store/sounds/sfx_buy.wav"));
        write("store/sounds/theme.mp3", "ID3\3\0\0\0\0\0\0");
        write("store/music/music_home.ogg", readFile("store/music/music_home.ogg"));
        content = std::make_unique<ContentManager>(ContentManager::Settings{root.path(), nullptr, false});
        // Must come before a test's first load: the loader is what ties this cache to the sound
        // manager.
        SoundLoader::registerWith(*content, sounds);
    }

    // The name is relative to the temporary root. The stream closes on return, so the bytes are on
    // disk before anything reads them.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream out(root / name, std::ios::binary);
        out << bytes;
    }

    OpenALSoundManager sounds;
    // Members are destroyed in reverse order: the content manager, then this folder, then the
    // sound manager.
    test::TempDir root{"soundbank"};
    std::unique_ptr<ContentManager> content;
};

TEST_F(SoundBankTest, LoadsSoundsByNameFromTheContentCache) {
    SoundBank bank(content.get());
    // The name carries no extension; the lookup finds the file that has one. LoadSoundByPath takes
    // the full path and uses it as the sound's name too.
    EXPECT_TRUE(bank.LoadSound("store/sounds/sfx_click", "click"));
    EXPECT_TRUE(bank.LoadSoundByPath("store/sounds/sfx_buy.wav"));
    EXPECT_TRUE(bank.LoadSound("store/music/music_home", "music"));
    // The dynamic type shows which kind of sound was made for the file: WavSound for .wav,
    // OggSound for .ogg.
    EXPECT_NE(dynamic_cast<WavSound*>(bank.getSound("click")), nullptr);
    EXPECT_NE(dynamic_cast<WavSound*>(bank.getSound("store/sounds/sfx_buy.wav")), nullptr);
    EXPECT_NE(dynamic_cast<OggSound*>(bank.getSound("music")), nullptr);
    EXPECT_EQ(nullptr, bank.getSound("missing"));

    EXPECT_TRUE(bank.removeSound("click"));
    EXPECT_FALSE(bank.hasSound("click"));
    EXPECT_FALSE(bank.removeSound("click"));
    // The sound stays in the cache: loading it again gives the same object.
    EXPECT_TRUE(bank.LoadSound("store/sounds/sfx_click", "click"));
    // Equal pointers show that the bank holds the cached object and not a copy of its own.
    EXPECT_EQ(content->LoadSound("store/sounds/sfx_click"), bank.getSound("click"));
}

TEST_F(SoundBankTest, ATakenNameFailsAndKeepsTheFirstSound) {
    CapturedLog log;
    SoundBank bank(content.get());
    // Without a second argument the path itself becomes the name, so the same call made again
    // meets a taken name.
    ASSERT_TRUE(bank.LoadSound("store/sounds/sfx_click"));
    Sound* first = bank.getSound("store/sounds/sfx_click");
    EXPECT_FALSE(bank.LoadSound("store/sounds/sfx_click"));
    EXPECT_EQ(first, bank.getSound("store/sounds/sfx_click"));
    EXPECT_NE(
        log.entries().find("SoundBank::LoadSound() Sound with name 'store/sounds/sfx_click' already exist."),
        std::string::npos)
        << log.entries();
}

TEST_F(SoundBankTest, BanksShareCachedSoundsAndStopThemForEachOther) {
    SoundBank one(content.get());
    SoundBank two(content.get());
    ASSERT_TRUE(one.LoadSound("store/sounds/sfx_click", "click"));
    ASSERT_TRUE(two.LoadSound("store/sounds/sfx_click", "tick"));
    ASSERT_EQ(one.getSound("click"), two.getSound("tick"));
    // Looped, so the sound can't run out by itself before the last check; only the other bank's
    // stopAll() explains the silence.
    two.getSound("tick")->playLooped();
    ASSERT_TRUE(two.getSound("tick")->queryPlaying());
    one.stopAll();
    EXPECT_FALSE(two.getSound("tick")->queryPlaying());
}

// No sound from either; each is named by one line a load: the bank's for the MP3 it was refused,
// the lookup's for the missing file (which the bank does not name again).
TEST_F(SoundBankTest, NoSoundFromAnMp3OrAMissingFile) {
    const struct {
        const char* path;
        const char* line;
    } cases[] = {
        {"store/sounds/theme.mp3",
         "SoundBank::LoadSound() Loading sound from 'store/sounds/theme.mp3' failed"},
        {"store/sounds/none.wav",
         "ContentManager::FindResource() Can't locate resource 'store/sounds/none.wav'"},
    };
    for (const auto& c : cases) {
        // A new log and a new bank for each case keep the counts from adding up.
        CapturedLog log;
        SoundBank bank(content.get());
        EXPECT_FALSE(bank.LoadSound(c.path, "x")) << c.path;
        EXPECT_FALSE(bank.hasSound("x"));
        // The path is part of the expected line, so a count of one for both means that nothing
        // else in the log names the file.
        EXPECT_EQ(log.count(c.path), 1u) << log.entries();
        EXPECT_EQ(log.count(c.line), 1u) << log.entries();
    }
    EXPECT_EQ(0u, sounds.soundCount());
}

TEST_F(SoundBankTest, PoppingAGroupGivesItsSoundsBackToTheManager) {
    SoundBank menu(content.get());
    // Loaded before PushGroup, so it belongs to the outer group and outlives the pop.
    ASSERT_TRUE(menu.LoadSound("store/sounds/sfx_click"));
    content->PushGroup("level");
    {
        SoundBank level(content.get());
        ASSERT_TRUE(level.LoadSound("store/sounds/sfx_buy"));
        ASSERT_TRUE(level.LoadSound("store/music/music_home"));
        // One sound from the outer group and two from "level".
        EXPECT_EQ(3u, sounds.soundCount());
    }
    // The level bank is already gone here, so no bank is left with pointers to the sounds this
    // frees.
    content->PopGroup();
    EXPECT_EQ(1u, sounds.soundCount());
}

class SoundBankWithoutDeviceTest : public SoundBankTest {
protected:
    SoundBankWithoutDeviceTest() : SoundBankTest(OpenALSoundManager::Device::None) {}
};

TEST_F(SoundBankWithoutDeviceTest, EmptySoundsAreCachedAndFreedWithTheirGroup) {
    content->PushGroup("level");
    SoundBank bank(content.get());
    ASSERT_TRUE(bank.LoadSound("store/sounds/sfx_click", "click"));
    EXPECT_NE(dynamic_cast<EmptySound*>(bank.getSound("click")), nullptr);
    bank.getSound("click")->play();
    bank.stopAll();
    // A silent sound is counted by the manager like a real one.
    EXPECT_EQ(1u, sounds.soundCount());
    // Takes only the name away; the cached sound lives on until the pop, and the bank no longer
    // points to it then.
    bank.removeSound("click");
    content->PopGroup();
    EXPECT_EQ(0u, sounds.soundCount());
}

}  // namespace
}  // namespace tesk
