// The whole loop with the real sound manager: the window losing the focus fades every sound to
// silence through the sound thread, and getting it back brings them back.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "SoundFiles.h"
#include "core/DeviceManager.h"
#include "platform/SyntheticInput.h"
#include "resource/ResourceData.h"
#include "sound/SoundManager.h"
#include "sound/al/SourcedSound.h"
#include "support/CapturedLog.h"
#include "support/FakeRenderer.h"

namespace tesk {
namespace {

using namespace std::chrono;

TEST(BackgroundSoundTest, FocusAwayFadesTheSoundThreadsGainsToSilenceAndFocusBackRestoresThem) {
    test::CapturedLog log;
    DeviceManager device;
    device.setWindowSize(320, 240);
    device.setRendererFactory([](IRenderHost& host) { return std::make_unique<test::FakeRenderer>(&host); });
    device.setTextSource([](const std::string& key) { return WString(key.begin(), key.end()); });

    // The windowed fade moves one step per listed sound every update: 30 sounds fall silent
    // within 18 updates of the 5 ms sound thread.
    constexpr int kSounds = 30;
    const std::string wav = test::makeWav(0.2, 440.0);
    std::vector<SourcedSound*> sounds;
    enum class Phase { Start, Away, Back, Done } phase = Phase::Start;
    float lowest = 1.0f;
    float restored = 0.0f;
    // The patience runs from the first frame: the start before it (the window, the OpenAL
    // device, the sound thread) may take long on a busy machine, and none of it is the fade.
    std::optional<steady_clock::time_point> firstFrame;
    device.registerCallback(
        [&](const DeviceEventArgs&) {
            SoundManager* manager = device.getSoundManager();
            platform::SyntheticInput input(device.getWindow());
            const auto now = steady_clock::now();
            if (!firstFrame) {
                firstFrame = now;
            }
            if (now - *firstFrame > seconds(10) || manager == nullptr) {
                device.setQuit(true);
                return;
            }
            switch (phase) {
                case Phase::Start:
                    for (int i = 0; i < kSounds; ++i) {
                        ResourceData record("tone.wav", wav);
                        sounds.push_back(dynamic_cast<SourcedSound*>(manager->CreateSound2D(record)));
                    }
                    device.getWindow().setHeadlessForeground(false);
                    input.focus(false);
                    phase = Phase::Away;
                    break;
                case Phase::Away:
                    lowest = sounds.front() != nullptr ? sounds.front()->getGain() : 1.0f;
                    if (lowest == 0.0f) {
                        input.focus(true);
                        phase = Phase::Back;
                    }
                    break;
                case Phase::Back:
                    restored = sounds.front()->getGain();
                    if (restored == 1.0f) {
                        phase = Phase::Done;
                        device.setQuit(true);
                    }
                    break;
                case Phase::Done:
                    break;
            }
        },
        kDeviceEventApplicationDraw, false);
    ASSERT_TRUE(device.Init());
    ASSERT_TRUE(device.getSoundManager() != nullptr && device.getSoundManager()->isInitialized())
        << "the null OpenAL driver gives a device";
    ASSERT_EQ(sounds.size(), size_t(kSounds));
    for (SourcedSound* sound : sounds) {
        ASSERT_NE(sound, nullptr);
    }
    EXPECT_EQ(lowest, 0.0f) << "the sounds never fell silent in the background";
    EXPECT_EQ(restored, 1.0f) << "the sounds did not come back with the focus";
    EXPECT_EQ(phase, Phase::Done);
}

}  // namespace
}  // namespace tesk
