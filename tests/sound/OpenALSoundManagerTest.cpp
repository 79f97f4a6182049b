/*
 * Tests the OpenAL sound manager: choosing a sound class for the given bytes, volumes, fades,
 * pausing, streaming, running out of sources, and shutdown. The fixture's manager has a device and
 * its own sound thread, so results that thread produces are polled with a time limit instead of
 * being read once. Tests that need an exact number of updates, or no device, build a manager with
 * Device::None and call update() themselves. Sounds are raw pointers listed by the manager, and
 * removeSound takes them off that list.
 */
#include "sound/al/OpenALSoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "SoundFiles.h"
#include "core/ProcessEnd.h"
#include "sound/EmptySound.h"
#include "sound/al/OggSound.h"
#include "sound/al/WavSound.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

using namespace std::chrono_literals;
using test::bytesOf;
using test::CapturedLog;
using test::readFile;
using test::waitFor;

class OpenALSoundManagerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can take the device
    // and the thread for granted.
    void SetUp() override { ASSERT_TRUE(manager->isInitialized()) << "the null driver should give a device"; }

    Sound* make(const std::string& name, ResourceKind kind, const std::string& bytes) {
        return manager->createSound(name, kind, bytesOf(bytes), bytes.size(), false);
    }
    WavSound* makeWavSound(double seconds = 0.5) {
        const std::string bytes = test::makeWav(seconds, 440.0);
        // The cast gives null when the manager returned some other kind of sound, such as an
        // EmptySound, so callers check the pointer before using it.
        return dynamic_cast<WavSound*>(make("tone.wav", ResourceKind::Wav, bytes));
    }
    OggSound* makeOgg(const std::string& path) {
        const std::string bytes = readFile(path);
        // The file image is a local that is gone on return, while callers go on to stream from the
        // sound, so the sound can't lean on this buffer.
        return dynamic_cast<OggSound*>(make(path, ResourceKind::Ogg, bytes));
    }

    // Built anew for each test, before SetUp runs, so volumes, pauses and listed sounds don't
    // carry over.
    std::unique_ptr<OpenALSoundManager> manager = std::make_unique<OpenALSoundManager>();
};

TEST_F(OpenALSoundManagerTest, ThreadUpdatesUntilShutdownStopsIt) {
    EXPECT_TRUE(manager->isThreadRunning());
    ASSERT_NE(makeWavSound(), nullptr);
    manager->setWindowActivity(false, false);
    // Only the sound thread moves the fade.
    EXPECT_TRUE(waitFor([&] { return manager->getActivityFade() < 1.0f; }, 2s));

    manager->shutdown();
    EXPECT_FALSE(manager->isThreadRunning());
    EXPECT_FALSE(manager->isInitialized());
    // With one sound the windowed fade takes 540 updates, as the fade test below shows, so it is
    // far from finished here. A thread that was still alive would change the value during the
    // sleep.
    const float fade = manager->getActivityFade();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(fade, manager->getActivityFade());
}

TEST(OpenALSoundManagerEnd, ProcessEndStopsTheSoundThreadFirst) {
    // The threadsafe style runs the test binary again for the child process instead of only
    // forking, which matters because a fork copies just the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OpenALSoundManager manager;
            const std::string bytes = test::makeWav(0.5, 440.0);
            manager.createSound("loop.wav", ResourceKind::Wav, bytesOf(bytes), bytes.size(), false)
                ->playLooped();
            ProcessEnd::addStopStep([&manager] {
                // Death tests match their pattern against stderr, hence fprintf. The line reports
                // whether the thread was alive at the moment this stop step ran.
                std::fprintf(stderr, manager.isThreadRunning() ? "thread running\n" : "thread stopped\n");
            });
            ProcessEnd::now(0);
        },
        ::testing::ExitedWithCode(0), "thread stopped");
}

TEST(OpenALSoundManagerNoDevice, EveryRequestIsASilentEmptySoundAndNothingLeaks) {
    CapturedLog log;
    OpenALSoundManager manager(OpenALSoundManager::Device::None);
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_FALSE(manager.isThreadRunning());

    const std::string wav = test::makeWav(0.1, 440.0);
    const std::string ogg = readFile("fixtures/sound/blip.ogg");
    const std::string other = "not a sound";
    Sound* sounds[] = {manager.createSound("a.wav", ResourceKind::Wav, bytesOf(wav), wav.size(), false),
                       manager.createSound("b.ogg", ResourceKind::Ogg, bytesOf(ogg), ogg.size(), false),
                       manager.createSound("c.txt", ResourceKind::None, bytesOf(other), other.size(), false)};
    ResourceData record("store/sounds/d.wav", wav);
    Sound* placed = manager.CreateSound3D(record);
    EXPECT_NE(dynamic_cast<EmptySound*>(placed), nullptr);
    // Removed before the count further down, which therefore covers just the array's three sounds.
    EXPECT_TRUE(manager.removeSound(placed));
    for (Sound* sound : sounds) {
        ASSERT_NE(dynamic_cast<EmptySound*>(sound), nullptr);
        sound->play();
        sound->playLooped();
        sound->setVolume(0.5f);
        EXPECT_FALSE(sound->queryPlaying());
        EXPECT_EQ(0, sound->getLength());
        // An empty sound doesn't keep the volume set above: 0.5 reads back as 0.
        EXPECT_EQ(0.0f, sound->getVolume());
    }
    // The category volumes are kept even without a device, unlike the volume of an empty sound.
    manager.setSoundVolume(0.3f);
    manager.setMusicVolume(0.2f);
    EXPECT_FLOAT_EQ(0.3f, manager.getSoundVolume());
    EXPECT_FLOAT_EQ(0.2f, manager.getMusicVolume());
    manager.pauseAll();
    manager.resumeAll();
    manager.pauseMusic();
    manager.resumeMusic();
    manager.stopAll();
    manager.update();

    // Empty sounds are listed, so the cache gives them back and they are freed.
    EXPECT_EQ(3u, manager.soundCount());
    for (Sound* sound : sounds) {
        EXPECT_TRUE(manager.removeSound(sound));
    }
    EXPECT_EQ(0u, manager.soundCount());

    EXPECT_EQ(1u, log.count("OpenALSoundManager::Initialization() Initialization failed"));
    EXPECT_EQ(1u, log.count("OpenALSoundManager::CreateSound2D() Can't load sound from 'a.wav'. OPENAL sound "
                            "system not initialized."));
    // Four sounds were requested without a device, yet the message appears once, for the first of
    // them.
    EXPECT_EQ(1u, log.count("not initialized")) << log.entries();
}

TEST_F(OpenALSoundManagerTest, FormatComesFromTheKindOrTheFirstBytes) {
    const std::string wav = test::makeWav(0.1, 440.0);
    const std::string ogg = readFile("fixtures/sound/blip.ogg");
    struct Case {
        const char* name;
        ResourceKind kind;
        // A reference, so the long-lived strings aren't copied. The temporary in the mp3 row lives
        // as long as the array because aggregate initialisation extends it; giving Case a
        // constructor would end that and leave the reference dangling.
        const std::string& bytes;
        const char* expected;
    };
    // The kind settles it for Wav and Ogg, and the bytes settle it for None. A Flac record holding
    // a WAV image also becomes a WavSound, while the mp3 bytes give null, not an EmptySound.
    const Case cases[] = {
        {"a.wav", ResourceKind::Wav, wav, "wav"},
        {"a.dat", ResourceKind::None, wav, "wav"},
        {"m.ogg", ResourceKind::Ogg, ogg, "ogg"},
        {"m.bin", ResourceKind::None, ogg, "ogg"},
        {"x.flac", ResourceKind::Flac, wav, "wav"},
        {"x.mp3", ResourceKind::Mp3, std::string("ID3\3"), "none"},
    };
    for (const Case& c : cases) {
        const size_t before = manager->soundCount();
        Sound* sound = make(c.name, c.kind, c.bytes);
        const std::string found = dynamic_cast<WavSound*>(sound)   ? "wav"
                                  : dynamic_cast<OggSound*>(sound) ? "ogg"
                                  : sound == nullptr               ? "none"
                                                                   : "other";
        EXPECT_EQ(c.expected, found) << c.name;
        // A null result must not be listed, so the count grows by one for a sound and by none
        // otherwise. The sounds stay listed from case to case, which is why the count is taken
        // anew each round.
        EXPECT_EQ(before + (sound ? 1 : 0), manager->soundCount()) << c.name;
    }
}

TEST_F(OpenALSoundManagerTest, RecordsMakeTwoAndThreeDimensionalSounds) {
    // The name ends in .dat, yet a WavSound is expected, so the extension can't be what picks the
    // class.
    ResourceData effect("store/sounds/effect.dat", test::makeWav(0.1, 440.0));
    Sound* flat = manager->CreateSound2D(effect);
    ASSERT_NE(dynamic_cast<WavSound*>(flat), nullptr);
    EXPECT_FALSE(flat->is3D());
    ResourceData music("store/music/blip.ogg", readFile("fixtures/sound/blip.ogg"));
    Sound* placed = manager->CreateSound3D(music);
    ASSERT_NE(dynamic_cast<OggSound*>(placed), nullptr);
    EXPECT_TRUE(placed->is3D());
    placed->setPosition(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(2.0f, placed->getPosition().y);

    // Capturing starts only now, which keeps the two successful creations above out of the
    // searched log.
    CapturedLog log;
    ResourceData missing("store/sounds/none.wav");
    Sound* empty = manager->CreateSound3D(missing);
    EXPECT_NE(dynamic_cast<EmptySound*>(empty), nullptr);
    EXPECT_NE(
        log.entries().find("OpenALSoundManager: Can't load sound from 'store/sounds/none.wav'. Can't open "
                           "resource."),
        std::string::npos)
        << log.entries();
}

TEST_F(OpenALSoundManagerTest, CorruptBytesGiveALogLineAndAnEmptySound) {
    const std::string ogg = readFile("fixtures/sound/steps.ogg");
    std::string scrambled = ogg;
    // Starts at byte 40, so the OggS marker at the front survives and the image still reaches the
    // Ogg loader. XOR with a nonzero mask is sure to change each byte it touches.
    for (size_t i = 40; i < scrambled.size(); i += 3) {
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
    }
    struct Case {
        const char* name;
        ResourceKind kind;
        std::string bytes;
        const char* line;
    };
    const Case cases[] = {
        {"bad.wav", ResourceKind::Wav, std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20),
         "WavSound::WavSound() Can't decode 'bad.wav': no format chunk"},
        {"cut.wav", ResourceKind::Wav, test::makeWav(0.1, 440.0).substr(0, 30),
         "WavSound::WavSound() Can't decode 'cut.wav': format chunk cut short"},
        {"empty.wav", ResourceKind::Wav, "",
         "WavSound::WavSound() Can't decode 'empty.wav': not a RIFF WAVE image"},
        {"bad.ogg", ResourceKind::Ogg, "OggS and nothing more",
         "OggSound::loadOgg() Loading file 'bad.ogg' failed"},
        {"cut.ogg", ResourceKind::Ogg, ogg.substr(0, 100),
         "OggSound::loadOgg() Loading file 'cut.ogg' failed"},
        {"scrambled.ogg", ResourceKind::Ogg, scrambled,
         "OggSound::loadOgg() Loading file 'scrambled.ogg' failed"},
    };
    for (const Case& c : cases) {
        // A new log for each case, so a line from an earlier case can't satisfy the search.
        CapturedLog log;
        Sound* sound = make(c.name, c.kind, c.bytes);
        EXPECT_NE(dynamic_cast<EmptySound*>(sound), nullptr) << c.name;
        EXPECT_NE(log.entries().find(c.line), std::string::npos) << c.name << ": " << log.entries();
        // Broken input still gives a listed sound, which has to be removed like a real one.
        EXPECT_TRUE(manager->removeSound(sound));
    }
}

// A file cut short still makes a sound of what is there, and one log line names it and the cut.
TEST_F(OpenALSoundManagerTest, ACutFilePlaysWhatItHasAndSaysSoInOneLine) {
    const std::string wav = test::makeWav(0.2, 440.0);
    const std::string ogg = readFile("store/music/music_planet.ogg");
    ASSERT_GT(ogg.size(), 20000u) << "the menu music, longer than its headers";
    struct Case {
        const char* name;
        ResourceKind kind;
        std::string bytes;
        std::string line;  // "": no line of ours
    };
    // The samples are the file's last chunk: what is cut off them is what the file lacks.
    const std::string missing = std::to_string(wav.size() - wav.size() / 2);
    const Case cases[] = {
        {"whole.wav", ResourceKind::Wav, wav, ""},
        {"whole.ogg", ResourceKind::Ogg, ogg, ""},
        {"half.wav", ResourceKind::Wav, wav.substr(0, wav.size() / 2),
         "WavSound::WavSound() 'half.wav' is cut short: " + missing + " of its sample bytes are missing"},
        {"half.ogg", ResourceKind::Ogg, ogg.substr(0, ogg.size() / 2),
         "OggSound::OggSound() 'half.ogg' is cut short: its last page at byte "},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        Sound* sound = make(c.name, c.kind, c.bytes);
        EXPECT_EQ(dynamic_cast<EmptySound*>(sound), nullptr) << c.name;
        if (auto* music = dynamic_cast<OggSound*>(sound)) {
            music->play();
            // play() decodes ahead before it returns, so the count can be read without waiting for
            // the sound thread.
            EXPECT_GT(music->getDecodedBytes(), 0u) << c.name;
            music->stop();
        } else {
            EXPECT_GT(sound->getLength(), 0) << c.name;
        }
        // Whole files must not give the line at all, and cut ones must give it once, not once for
        // each read or buffer.
        EXPECT_EQ(log.count("is cut short"), c.line.empty() ? 0u : 1u) << c.name << ": " << log.entries();
        if (!c.line.empty()) {
            EXPECT_NE(log.entries().find(c.line), std::string::npos) << c.name << ": " << log.entries();
        }
        EXPECT_TRUE(manager->removeSound(sound));
    }
}

TEST_F(OpenALSoundManagerTest, SourcesRunOutLoudlyAndComeBackWhenSoundsAreRemoved) {
    const std::string bytes = test::makeWav(0.01, 440.0);
    std::vector<Sound*> made;
    {
        CapturedLog log;
        for (int i = 0; i < 300; ++i) {
            made.push_back(make("many.wav", ResourceKind::Wav, bytes));
        }
        const auto real =
            std::count_if(made.begin(), made.end(), [](Sound* s) { return dynamic_cast<WavSound*>(s); });
        // How many sources a driver offers isn't fixed, so the bounds are loose: more than 100
        // sounds must be real, and fewer than 300 so that the supply did run out.
        EXPECT_GT(real, 100);
        EXPECT_LT(real, 300);
        EXPECT_NE(log.entries().find("WavSound::WavSound() No sound source left for 'many.wav'"),
                  std::string::npos);
    }
    // The sounds that got no source are listed as well, so removing succeeds for all 300.
    for (Sound* sound : made) {
        EXPECT_TRUE(manager->removeSound(sound));
    }
    // Each sound is removed before the next is made. The supply is below 300, as shown above, so a
    // source lost in each round would make a later round fail.
    for (int i = 0; i < 300; ++i) {
        Sound* sound = make("again.wav", ResourceKind::Wav, bytes);
        ASSERT_NE(dynamic_cast<WavSound*>(sound), nullptr) << i;
        manager->removeSound(sound);
    }
    // Streamed sounds need a source too, and one must still be free after the loop.
    OggSound* music = makeOgg("fixtures/sound/blip.ogg");
    ASSERT_NE(music, nullptr);
    manager->removeSound(music);
}

TEST_F(OpenALSoundManagerTest, WavLengthIsInMilliseconds) {
    const std::string oneSecond = readFile("fixtures/sound/tone_440.wav");
    EXPECT_EQ(1000, make("tone_440.wav", ResourceKind::Wav, oneSecond)->getLength());
    const std::string half = test::makeWav(0.5, 440.0, 22050);
    // The length has to use the file's own rate: half a second at 22050 Hz is 11025 samples, which
    // would come out as 250 ms if 44100 Hz were assumed.
    EXPECT_EQ(500, make("half.wav", ResourceKind::Wav, half)->getLength());
}

TEST_F(OpenALSoundManagerTest, GainIsCategoryVolumeTimesOwnVolumeAndMayExceedOne) {
    WavSound* wav = makeWavSound();
    OggSound* ogg = makeOgg("fixtures/sound/blip.ogg");
    ASSERT_TRUE(wav && ogg);
    // The gain may reach the sound only with a later update of the sound thread, so it is polled.
    // The tolerance absorbs the rounding of the float products.
    auto gainBecomes = [](auto* sound, float expected) {
        return waitFor([&] { return std::fabs(sound->getGain() - expected) < 1e-4f; }, 2s);
    };
    manager->setSoundVolume(0.5f);
    manager->setMusicVolume(0.7f);
    wav->setVolume(0.8f);
    ogg->setVolume(0.5f);
    // 0.5 for effects times 0.8 gives 0.4; for the Ogg sound, 0.7 for music times 0.5 gives 0.35.
    EXPECT_TRUE(gainBecomes(wav, 0.4f)) << wav->getGain();
    EXPECT_TRUE(gainBecomes(ogg, 0.35f)) << ogg->getGain();

    manager->setSoundVolume(1.0f);
    manager->setMusicVolume(2.0f);
    wav->setVolume(1.5f);
    // 1.0 times 1.5 stays 1.5 and isn't capped at 1. The Ogg sound still has its own 0.5, so a
    // music volume of 2.0 brings it to 1.0.
    EXPECT_TRUE(gainBecomes(wav, 1.5f)) << wav->getGain();
    EXPECT_TRUE(gainBecomes(ogg, 1.0f)) << ogg->getGain();
}

TEST_F(OpenALSoundManagerTest, FullScreenFallsSilentInTheBackgroundAndComesBackAtOnce) {
    WavSound* wav = makeWavSound();
    ASSERT_NE(wav, nullptr);
    manager->setWindowActivity(true, false);
    // The limit tells this apart from the windowed fade: with one sound that takes 540 updates,
    // about 2.7 s at 5 ms each, so it would miss the 2 s. The gain must reach exactly 0, not just
    // come near it.
    EXPECT_TRUE(waitFor([&] { return wav->getGain() == 0.0f; }, 2s));
    manager->setWindowActivity(true, true);
    EXPECT_TRUE(waitFor([&] { return wav->getGain() == 1.0f; }, 2s));
}

TEST(OpenALSoundManagerFade, WindowedFadeTakesOneStepPerListedSound) {
    struct Case {
        int sounds;
        int updatesToSilence;
    };
    // Both cases make 540 steps in total: 1 sound times 540 updates, or 10 sounds times 54.
    for (const Case c : {Case{1, 540}, Case{10, 54}}) {
        // Without a device there is no sound thread, so the update() calls below are the only ones
        // and can be counted exactly.
        OpenALSoundManager manager(OpenALSoundManager::Device::None);
        const std::string bytes = "x";
        for (int i = 0; i < c.sounds; ++i) {
            // These are empty sounds, which is enough because the fade goes by how many are
            // listed, not by what they play.
            manager.createSound("s", ResourceKind::None, bytesOf(bytes), bytes.size(), false);
        }
        manager.setWindowActivity(false, false);
        // Stops one update short to show that the fade isn't over early; the next update must then
        // land on exactly 0 in spite of float rounding.
        for (int i = 0; i < c.updatesToSilence - 1; ++i) {
            manager.update();
        }
        EXPECT_GT(manager.getActivityFade(), 0.0f) << c.sounds;
        manager.update();
        EXPECT_EQ(0.0f, manager.getActivityFade()) << c.sounds;
        manager.setWindowActivity(false, true);
        for (int i = 0; i < c.updatesToSilence; ++i) {
            manager.update();
        }
        EXPECT_EQ(1.0f, manager.getActivityFade()) << c.sounds;
    }
}

TEST_F(OpenALSoundManagerTest, PauseMusicLeavesEffectsPlaying) {
    WavSound* wav = makeWavSound();
    OggSound* ogg = makeOgg("fixtures/sound/blip.ogg");
    ASSERT_TRUE(wav && ogg);
    // Looped, so that neither sound ends by itself between the checks; the Ogg track lasts just
    // 200 ms.
    wav->playLooped();
    ogg->playLooped();
    ASSERT_TRUE(wav->queryPlaying() && ogg->queryPlaying());

    manager->pauseMusic();
    EXPECT_FALSE(ogg->queryPlaying());
    // Ogg sounds count as music and WAV sounds as effects, so only the first falls silent.
    EXPECT_TRUE(wav->queryPlaying());
    manager->resumeMusic();
    EXPECT_TRUE(ogg->queryPlaying());

    manager->pauseAll();
    EXPECT_FALSE(ogg->queryPlaying());
    EXPECT_FALSE(wav->queryPlaying());
    manager->resumeAll();
    EXPECT_TRUE(ogg->queryPlaying());
    EXPECT_TRUE(wav->queryPlaying());

    manager->stopAll();
    EXPECT_FALSE(ogg->queryPlaying());
    EXPECT_FALSE(wav->queryPlaying());
}

TEST_F(OpenALSoundManagerTest, StopLeavesAPausedEffectPaused) {
    WavSound* wav = makeWavSound();
    ASSERT_NE(wav, nullptr);
    wav->playLooped();
    wav->pause();
    // stop() doesn't clear the pause: the sound is silent afterwards, yet the resume below sets it
    // playing again.
    wav->stop();
    EXPECT_FALSE(wav->queryPlaying());
    wav->resume();
    EXPECT_TRUE(wav->queryPlaying());
}

TEST_F(OpenALSoundManagerTest, FadeOutPlaysFullThenFadesToSilence) {
    WavSound* wav = makeWavSound(0.4);
    ASSERT_NE(wav, nullptr);
    wav->playFadeOut();
    // Read straight after the start, while the sound is still in its full-volume part. The fade
    // comes later and ends with the sound stopped.
    EXPECT_EQ(1.0f, wav->getFade());
    EXPECT_TRUE(waitFor([&] { return wav->getFade() < 0.5f; }, 2s));
    EXPECT_TRUE(waitFor([&] { return !wav->queryPlaying(); }, 2s));
    wav->play();
    // A new play must reset the fade, or the sound would start out silent.
    EXPECT_EQ(1.0f, wav->getFade());
}

TEST_F(OpenALSoundManagerTest, OggPauseContinuesAndStopRestartsFromTheStart) {
    OggSound* ogg = makeOgg("fixtures/sound/steps.ogg");
    ASSERT_NE(ogg, nullptr);
    // Two 64 KB buffers of 16-bit mono are decoded ahead.
    const int64_t twoBuffers = 2 * OggSound::kStreamBufferBytes / 2;
    ogg->play();
    EXPECT_EQ(twoBuffers, ogg->getStreamFrame());
    std::this_thread::sleep_for(100ms);
    ogg->pause();
    // This is the decoding position, not the one being heard. It must hold still while paused, and
    // resume() must go on from it without rewinding.
    const int64_t frame = ogg->getStreamFrame();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(frame, ogg->getStreamFrame());
    ogg->resume();
    EXPECT_TRUE(ogg->queryPlaying());
    EXPECT_EQ(frame, ogg->getStreamFrame());

    ogg->stop();
    EXPECT_FALSE(ogg->queryPlaying());
    EXPECT_EQ(0, ogg->getStreamFrame());
    ogg->play();
    EXPECT_TRUE(ogg->queryPlaying());
    // Decoding the same two buffers again shows that the restart began at frame 0.
    EXPECT_EQ(twoBuffers, ogg->getStreamFrame());
}

TEST_F(OpenALSoundManagerTest, NonLoopingOggEndsCleanlyAndReplaysWhole) {
    OggSound* ogg = makeOgg("fixtures/sound/blip.ogg");
    ASSERT_NE(ogg, nullptr);
    // 0.2 s at 44100 frames of 2 bytes is 17640 bytes, so the whole track fits into one stream
    // buffer.
    const uint64_t trackBytes = 0.2 * 44100 * 2;
    EXPECT_EQ(200, ogg->getLength());
    for (int round = 1; round <= 2; ++round) {
        ogg->play();
        EXPECT_TRUE(ogg->queryPlaying());
        // Waits for both signs of the end, the silence and the rewind to frame 0, so that the next
        // round doesn't start in between.
        ASSERT_TRUE(waitFor([&] { return !ogg->queryPlaying() && ogg->getStreamFrame() == 0; }, 3s)) << round;
        // Nothing is decoded once the track has ended, and each play decodes it once, whole.
        std::this_thread::sleep_for(30ms);
        // The counter runs on across plays: 17640 after the first round, 35280 after the second. A
        // tail decoded twice or left out would show here.
        EXPECT_EQ(round * trackBytes, ogg->getDecodedBytes()) << round;
    }
}

TEST_F(OpenALSoundManagerTest, LoopingOggWrapsWithoutStopping) {
    OggSound* ogg = makeOgg("fixtures/sound/blip.ogg");
    ASSERT_NE(ogg, nullptr);
    ogg->playLooped();
    const auto end = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_TRUE(ogg->queryPlaying());
        std::this_thread::sleep_for(10ms);
    }
    // The two buffers filled at the start hold 131072 bytes, and one lasts about 0.74 s, so a
    // refill falls within the second. As the track has just 17640 bytes, the total can pass that
    // mark only by wrapping round many times.
    EXPECT_GT(ogg->getDecodedBytes(), 2 * OggSound::kStreamBufferBytes);
    EXPECT_EQ(0, ogg->getUnderruns());
}

// A plain play of a sound that loops must not end the loop: the music would stop at its end.
TEST_F(OpenALSoundManagerTest, PlayOnALoopingSoundKeepsTheLoop) {
    WavSound* wav = makeWavSound(0.1);
    OggSound* ogg = makeOgg("fixtures/sound/blip.ogg");
    ASSERT_TRUE(wav && ogg);
    wav->playLooped();
    wav->play();
    ogg->playLooped();
    ogg->play();
    // Both are shorter than a quarter of this: a sound that lost its loop has stopped by then.
    std::this_thread::sleep_for(800ms);
    EXPECT_TRUE(wav->queryPlaying());
    EXPECT_TRUE(ogg->queryPlaying());
    wav->stop();
    ogg->stop();
}

TEST_F(OpenALSoundManagerTest, LongOggPlaysToItsEndWhileTheMainThreadIsBusy) {
    OggSound* ogg = makeOgg("fixtures/sound/steps.ogg");
    ASSERT_NE(ogg, nullptr);
    // 2 s of 16-bit mono at 44100 Hz is 176400 bytes, more than the 131072 decoded ahead, so at
    // least one refill has to happen while the main thread is busy.
    const uint64_t trackBytes = 2 * 44100 * 2;
    ogg->play();
    // Volatile keeps the compiler from dropping the loop that makes this thread busy.
    volatile double sink = 0.0;
    // Longer than the 2 s track, so the main thread stays loaded for the whole of its playing
    // time.
    const auto end = std::chrono::steady_clock::now() + 2200ms;
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 10000; ++i) {
            sink = sink + std::sqrt(static_cast<double>(i));
        }
        // The main thread also takes the sound lock now and then.
        (void)ogg->queryPlaying();
    }
    EXPECT_TRUE(waitFor([&] { return !ogg->queryPlaying(); }, 3s));
    EXPECT_EQ(0, ogg->getUnderruns());
    // Equal, not just at least: the track was decoded once to its end, with nothing skipped or
    // repeated.
    EXPECT_EQ(trackBytes, ogg->getDecodedBytes());
}

}  // namespace
}  // namespace tesk
