// Listens to what really comes out: a child run of this test program plays a known tone and a
// short Ogg through OpenAL Soft's wave-writer driver, and the test reads the written file back.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "core/LittleEndian.h"
#include "sound/al/OggSound.h"
#include "sound/al/OpenALSoundManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

// POSIX leaves the declaration of this variable to the program; runChild() copies the environment
// from it.
extern char** environ;

namespace tesk {
namespace {

using namespace std::chrono_literals;
using test::bytesOf;
using test::readFile;
using test::waitFor;

// The rate the wave driver is configured for. The window lengths and the Goertzel coefficient rest
// on it, so the test checks the written file's rate before it measures.
constexpr int kRate = 44100;

// Runs only inside the child that the test below starts with the wave driver configured.
TEST(SoundOutputChild, DISABLED_PlayToneThenSteps) {
    OpenALSoundManager manager;
    ASSERT_TRUE(manager.isInitialized());
    const std::string tone = readFile("fixtures/sound/tone_440.wav");
    Sound* effect = manager.createSound("tone_440.wav", ResourceKind::Wav, bytesOf(tone), tone.size(), false);
    effect->play();
    // Waiting for the tone to end keeps it from overlapping the Ogg, so the file holds one after
    // the other.
    ASSERT_TRUE(waitFor([&] { return !effect->queryPlaying(); }, 5s));
    const std::string steps = readFile("fixtures/sound/steps.ogg");
    auto* music = dynamic_cast<OggSound*>(
        manager.createSound("steps.ogg", ResourceKind::Ogg, bytesOf(steps), steps.size(), false));
    ASSERT_NE(music, nullptr);
    music->play();
    // The music counts as finished once it has stopped and its stream stands at frame 0 again.
    ASSERT_TRUE(waitFor([&] { return !music->queryPlaying() && music->getStreamFrame() == 0; }, 10s));
    // Leaves the driver a little time to write the last samples before the manager is destroyed.
    std::this_thread::sleep_for(100ms);
}

// The zeros stay when no usable format chunk is found, and the test's checks then fail on them.
struct Wave {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};

// Does no bounds check: the caller makes sure that four bytes from this offset lie within the
// string.
uint32_t le32(const std::string& s, size_t at) {
    return le::loadU32(s.data() + at);
}

uint16_t le16(const std::string& s, size_t at) {
    return le::loadU16(s.data() + at);
}

// Walks the chunks in any order and skips those it does not know. Input that is too short or does
// not start with RIFF gives an empty Wave.
Wave readWave(const std::string& bytes) {
    Wave wave;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) {
        return wave;
    }
    // The first chunk follows the 12 bytes of "RIFF", length and "WAVE". The condition guarantees
    // a whole 8-byte chunk header.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        // Cuts a declared length down to what the file holds: with 100 bytes, a chunk at 36 that
        // declares 1000 gets 56. The subtraction can't wrap, thanks to the loop condition.
        const size_t size = std::min<size_t>(le32(bytes, at + 4), bytes.size() - at - 8);
        if (id == "fmt " && size >= 16) {
            // The chunk's body starts at +8, so these are body offsets 2, 4 and 14; the size check
            // above covers the last of them.
            wave.channels = le16(bytes, at + 10);
            wave.rate = static_cast<int>(le32(bytes, at + 12));
            wave.bits = le16(bytes, at + 22);
        } else if (id == "data") {
            // Takes the data as 16-bit samples whatever the format says, so the caller must check
            // bits. An odd last byte is dropped.
            wave.samples.resize(size / 2);
            std::memcpy(wave.samples.data(), bytes.data() + at + 8, wave.samples.size() * 2);
        }
        // Chunks start at even offsets: a body of 3 bytes takes 8 + 3 + 1 = 12.
        at += 8 + size + (size & 1);
    }
    return wave;
}

// Goertzel's algorithm: the signal's power at one frequency, from a recurrence over the last two
// states. The result grows with loudness and count, so compare only values taken from the same
// window.
double goertzelPower(const int16_t* samples, size_t count, double frequency) {
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / kRate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double s0 = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The dominant candidate frequency of each loud 50 ms window, runs of at least three windows.
std::vector<int> toneSequence(const Wave& wave) {
    // 2205 samples, or 50 ms. Every candidate fits a whole number of cycles into that, 20 for 400
    // Hz and 22 for 440 Hz, which keeps even these two neighbours apart.
    const size_t window = kRate / 20;
    const int candidates[] = {400, 440, 800, 1200, 1600};
    std::vector<int> labels;
    for (size_t at = 0; at + window <= wave.samples.size(); at += window) {
        double energy = 0.0;
        for (size_t i = 0; i < window; ++i) {
            energy += static_cast<double>(wave.samples[at + i]) * wave.samples[at + i];
        }
        // A window with an RMS below 1000 is labelled 0, for silence, so that noise gets no
        // frequency.
        if (std::sqrt(energy / window) < 1000.0) {
            labels.push_back(0);
            continue;
        }
        int best = 0;
        double bestPower = 0.0;
        for (int f : candidates) {
            const double power = goertzelPower(&wave.samples[at], window, f);
            if (power > bestPower) {
                bestPower = power;
                best = f;
            }
        }
        labels.push_back(best);
    }
    std::vector<int> sequence;
    for (size_t i = 0; i < labels.size();) {
        size_t j = i;
        while (j < labels.size() && labels[j] == labels[i]) {
            ++j;
        }
        // A window that straddles two tones may get a wrong label, but such short runs are
        // dropped. Comparing with the last entry joins a tone broken by a gap: 440 five times, 0
        // once, 440 four times gives a single 440.
        if (labels[i] != 0 && j - i >= 3 && (sequence.empty() || sequence.back() != labels[i])) {
            sequence.push_back(labels[i]);
        }
        i = j;
    }
    return sequence;
}

// Frequency from the rising zero crossings over the loud part of the 440 Hz tone.
double measuredToneFrequency(const Wave& wave) {
    size_t first = 0;
    while (first < wave.samples.size() && std::abs(wave.samples[first]) < 2000) {
        ++first;
    }
    // Skips 100 ms after the first loud sample, then measures half a second, 22050 samples.
    const size_t begin = first + kRate / 10;
    const size_t end = begin + kRate / 2;
    // Too little sound gives 0, which fails the comparison with 440.
    if (end > wave.samples.size()) {
        return 0.0;
    }
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        if (wave.samples[i - 1] < 0 && wave.samples[i] >= 0) {
            ++crossings;
        }
    }
    // Each cycle crosses upwards once, so 220 crossings in half a second make 440 Hz. One crossing
    // more or less shifts the result by 2 Hz, well within the test's tolerance of 6.
    return crossings / 0.5;
}

// Runs one disabled test of this program in a child process with OpenAL Soft's settings
// replaced by these; the child's exit status, or -1 when it did not end normally.
int runChild(const std::string& test, const std::vector<std::string>& alsoftSettings) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // The parent's own ALSOFT_ variables are left out, so only the given settings reach the
        // child.
        if (std::strncmp(*e, "ALSOFT_", 7) != 0) {
            env.emplace_back(*e);
        }
    }
    env.insert(env.end(), alsoftSettings.begin(), alsoftSettings.end());
    std::vector<char*> envp;
    for (std::string& e : env) {
        // These pointers lead into the strings of env, which must not change or grow until the
        // spawn.
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    // On Linux this link leads to the running program, so the child is the same test binary.
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + test;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    // A child killed by a signal has no exit status and gives -1, so a crash can't pass for
    // success.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Runs only in a child whose OpenAL Soft has no driver at all: a machine without sound.
TEST(SoundOutputChild, DISABLED_NoDriverLeavesTheGameSilent) {
    // Set up before the manager, because the messages checked below come from its construction.
    test::CapturedLog log;
    OpenALSoundManager manager;
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_FALSE(manager.isThreadRunning());
    EXPECT_NE(log.entries().find("OpenALSoundManager::Initialization() Initialization failed"),
              std::string::npos);
    EXPECT_NE(log.entries().find("OpenALSoundManager::Initialization() Alut error: "), std::string::npos)
        << log.entries();
    const std::string tone = test::makeWav(0.1, 440.0);
    for (int i = 0; i < 3; ++i) {
        // Without a driver createSound() must still give an object that can be played and removed,
        // so callers need no special case.
        Sound* sound = manager.createSound("tone.wav", ResourceKind::Wav, bytesOf(tone), tone.size(), false);
        sound->play();
        EXPECT_FALSE(sound->queryPlaying());
        EXPECT_TRUE(manager.removeSound(sound));
    }
}

TEST(SoundOutput, WithoutAnyDriverEverySoundIsSilent) {
    EXPECT_EQ(0, runChild("SoundOutputChild.DISABLED_NoDriverLeavesTheGameSilent",
                          {"ALSOFT_DRIVERS=no-such-driver"}));
}

TEST(SoundOutput, ToneAndOggSamplesReachTheDeviceInOrder) {
    test::TempDir dir("waveout");
    const std::string output = dir / "out.wav";
    const std::string config = dir / "alsoft.conf";
    {
        std::ofstream conf(config);
        conf << "[general]\nchannels = mono\nsample-type = int16\nfrequency = 44100\n[wave]\nfile = "
             << output << "\n";
    }
    ASSERT_EQ(0, runChild("SoundOutputChild.DISABLED_PlayToneThenSteps",
                          {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + config}));

    const Wave wave = readWave(readFile(output));
    // The measurements take mono 16-bit samples at kRate for granted, so a mismatch stops the test
    // here.
    ASSERT_EQ(1, wave.channels);
    ASSERT_EQ(kRate, wave.rate);
    ASSERT_EQ(16, wave.bits);
    ASSERT_GT(wave.samples.size(), static_cast<size_t>(3 * kRate));

    EXPECT_NEAR(440.0, measuredToneFrequency(wave), 6.0);
    // 440 is the WAV tone and the other four come from the Ogg, so a lost, repeated or swapped
    // part changes the list.
    EXPECT_EQ((std::vector<int>{440, 400, 800, 1200, 1600}), toneSequence(wave));
}

}  // namespace
}  // namespace tesk
