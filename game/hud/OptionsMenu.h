#pragma once
// The options pop-up "popup-options": music and sound volume, full screen, system cursor, hints,
// tutorial and credits. Used in a level (owner: the in-level menu) and from the main menu
// (owner: the screen manager); it reaches its owner only through IOptionsController. Closing
// with the pop-up's close button undoes every change made since it was shown.
//
// Deleted with its window "options"; borrows the owner, the profile, the device manager, the
// screen manager (credits; may be null) and the two sample sounds (content cache). The
// sliders run over the whole volume range, 0 to 1, whatever the track bar's own end.
// Main thread only.
#include <cstdint>

#include "gui/MenuHandler.h"

namespace tesk {
class DeviceManager;
class Sound;
}  // namespace tesk

namespace vek {

class IOptionsController;
class ISceneMessage;
class ProfileManager;

class OptionsMenu : public tesk::GUI::MenuHandler {
public:
    // The screen manager's menu action that shows the credits.
    static constexpr int32_t kCreditsAction = 49;

    // sampleOnMusic: a moved music slider also plays a sample (in a level). profile and device:
    // null for the process's instances.
    OptionsMenu(IOptionsController* owner, bool sampleOnMusic, ProfileManager* profile = nullptr,
                tesk::DeviceManager* device = nullptr, ISceneMessage* screens = nullptr);

    void onShow() override;
    void onHide() override;
    void update(tesk::GUI::Container* menu) override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;

    void restore();
    void playSample();
    void hideTutorialOptions();
    // The track bar's value for a volume and back.
    static float sliderOf(float volume);
    static float volumeOf(float slider);
    void setSamples(tesk::Sound* first, tesk::Sound* second) {
        samples_[0] = first;
        samples_[1] = second;
    }

private:
    tesk::GUI::Control* control(const char* name) const;
    void save();

    IOptionsController* owner_;
    ProfileManager* profile_;
    tesk::DeviceManager* device_;
    ISceneMessage* screens_;
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool systemCursor_ = false;
    bool fullScreen_ = false;
    bool hintsOn_ = true;
    bool tutorialOn_ = true;
    tesk::Sound* samples_[2] = {nullptr, nullptr};
    bool sampleOnMusic_;
};

}  // namespace vek
