/*
 * Keeps the options pop-up and the live settings in step. Showing it copies the current sound,
 * display and profile settings into members and then into the controls; a control event applies
 * its change at once and saves the profile. Accept therefore only saves and tells the owner, while
 * the close button first puts the copies back through restore(). The copies must be taken in
 * onShow() before any event arrives, or restore() would bring back older values. Controls are
 * looked up by name on each use, so none is held between calls.
 */
#include "hud/OptionsMenu.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/DeviceManager.h"
#include "graphics/Renderer.h"
#include "gui/CheckBox.h"
#include "gui/Container.h"
#include "gui/TrackBar.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "screens/IOptionsController.h"
#include "screens/ISceneMessage.h"
#include "sound/Sound.h"
#include "sound/SoundManager.h"

namespace vek {

namespace {

using tesk::GUI::Control;

// The highest value a track bar reaches by dragging.
constexpr float kSliderEnd = 1.0f - 0.95f * tesk::GUI::TrackBar::kPointWidth;
// The highest value set_value keeps.
constexpr float kSliderSetEnd = 1.0f - tesk::GUI::TrackBar::kPointWidth;

// A null control or one of another class is ignored: dynamic_cast yields null for both, so a
// layout without the box needs no check by the caller.
void setChecked(Control* control, bool checked) {
    if (auto* box = dynamic_cast<tesk::GUI::CheckBox*>(control)) {
        box->set_checked(checked);
    }
}

// A missing box or a control of another class counts as not ticked.
bool isChecked(Control* control) {
    auto* box = dynamic_cast<tesk::GUI::CheckBox*>(control);
    return box != nullptr && box->is_checked();
}

}  // namespace

// Null profile and device fall back to the process's instances. The device is used without a null
// check from here on, while the owner, the profile and the screens are checked at each use.
OptionsMenu::OptionsMenu(IOptionsController* owner, bool sampleOnMusic, ProfileManager* profile,
                         tesk::DeviceManager* device, ISceneMessage* screens)
    : tesk::GUI::MenuHandler(1),
      owner_(owner),
      profile_(profile != nullptr ? profile : ProfileManager::getInstance()),
      device_(device != nullptr ? device : tesk::DeviceManager::getInstance()),
      screens_(screens),
      sampleOnMusic_(sampleOnMusic) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    samples_[0] = content->LoadSound("store/sounds/sfx_ok_option_1.wav");
    samples_[1] = content->LoadSound("store/sounds/sfx_ok_option_2.wav");
}

// Scales the volume to the highest value set_value keeps, so that full volume puts the point at
// its end. With a point width of 0.1, volume 0.5 gives 0.45.
float OptionsMenu::sliderOf(float volume) {
    return std::clamp(volume, 0.0f, 1.0f) * kSliderSetEnd;
}

// Inverse of sliderOf(), clamped because dragging goes slightly further than set_value. With a
// point width of 0.1, 0.45 gives 0.5, and a drag to 0.905 gives 0.905 / 0.9, cut to 1.
float OptionsMenu::volumeOf(float slider) {
    // Whatever the bar reports at or beyond the end of where set_value puts it is full volume.
    return std::clamp(slider / kSliderSetEnd, 0.0f, 1.0f);
}

// Returns null when the owner, the pop-up or the named control cannot be found; the callers here
// accept null.
Control* OptionsMenu::control(const char* name) const {
    Control* popup = owner_ != nullptr ? owner_->getOptionsControl("popup-options") : nullptr;
    if (popup == nullptr || popup->GetContainer() == nullptr) {
        return nullptr;
    }
    return popup->GetContainer()->findControl(name);
}

void OptionsMenu::save() {
    if (profile_ != nullptr) {
        profile_->save();
    }
}

void OptionsMenu::onShow() {
    // Without a sound manager the copies keep their former values, at first full volume.
    if (tesk::SoundManager* sound = device_->getSoundManager()) {
        soundVolume_ = sound->getSoundVolume();
        musicVolume_ = sound->getMusicVolume();
    }
    systemCursor_ = device_->isSystemCursor();
    fullScreen_ = device_->isFullScreen();
    // The profile stores these two as "off" flags while the boxes show "on", hence the negation.
    // Without a profile both boxes are unticked.
    hintsOn_ = profile_ != nullptr && !profile_->areHintsOff();
    tutorialOn_ = profile_ != nullptr && !profile_->isTutorialOff();
    if (auto* bar = dynamic_cast<tesk::GUI::TrackBar*>(control("options-trackbar-musicvolume"))) {
        bar->set_value(sliderOf(musicVolume_));
    }
    if (auto* bar = dynamic_cast<tesk::GUI::TrackBar*>(control("options-trackbar-soundvolume"))) {
        bar->set_value(sliderOf(soundVolume_));
    }
    setChecked(control("options-checkbox-cursor"), systemCursor_);
    setChecked(control("options-checkbox-fullscreen"), fullScreen_);
    setChecked(control("options-checkbox-hints"), hintsOn_);
    setChecked(control("options-checkbox-tutorial"), tutorialOn_);
}

void OptionsMenu::onHide() {
    save();
}

void OptionsMenu::update(tesk::GUI::Container*) {
    // The box follows the device's actual mode on every update, so a switch made elsewhere shows
    // too. The copy in fullScreen_ is left alone, since restore() needs the mode from when the
    // pop-up was shown.
    setChecked(control("options-checkbox-fullscreen"), device_->isFullScreen());
}

void OptionsMenu::onControlEvent(Control* control, int32_t event, int32_t a, int32_t, int32_t) {
    if (control == nullptr || control->get_name() == nullptr) {
        return;
    }
    const char* name = control->get_name();
    tesk::SoundManager* sound = device_->getSoundManager();
    if (event == tesk::GUI::kEventTrackValue) {
        // The event carries the slider's float as the bits of an integer, so a numeric cast would
        // give a wrong value: the bits 0x3F000000 mean 0.5.
        const float volume = volumeOf(std::bit_cast<float>(a));
        if (std::strcmp(name, "options-trackbar-musicvolume") == 0) {
            if (sound != nullptr) {
                sound->setMusicVolume(volume);
            }
            if (sampleOnMusic_) {
                playSample();
            }
        } else if (std::strcmp(name, "options-trackbar-soundvolume") == 0) {
            if (sound != nullptr) {
                sound->setSoundVolume(volume);
            }
            playSample();
        }
        save();
        return;
    }
    if (event != tesk::GUI::kEventClick) {
        // Pointer moves change nothing worth writing to disk.
        return;
    }
    if (std::strcmp(name, "options-button-accept") == 0) {
        save();
        if (owner_ != nullptr) {
            owner_->acceptOptions();
        }
        return;
    }
    if (std::strcmp(name, "popup-options-close") == 0) {
        // The old settings must be back before save(), or the profile would be written with the
        // changes being undone.
        restore();
        save();
        if (owner_ != nullptr) {
            owner_->closeOptions();
        }
        return;
    }
    if (std::strcmp(name, "options-checkbox-fullscreen") == 0) {
        device_->setFullScreen(isChecked(control));
        // A change of mode is followed by a reset of the renderer's device, here and in restore().
        if (tesk::Renderer* renderer = device_->getRenderer()) {
            renderer->resetDevice();
        }
    } else if (std::strcmp(name, "options-checkbox-cursor") == 0) {
        device_->setSystemCursor(isChecked(control));
    } else if (std::strcmp(name, "options-checkbox-hints") == 0) {
        if (profile_ != nullptr) {
            // The setter takes the "off" flag, so a ticked box passes 0.
            profile_->setHintsOff(isChecked(control) ? 0 : 1);
        }
    } else if (std::strcmp(name, "options-checkbox-tutorial") == 0) {
        if (profile_ != nullptr) {
            profile_->setTutorialEnabled(isChecked(control) ? 0 : 1);
        }
    } else if (std::strcmp(name, "options-button-credits") == 0) {
        if (screens_ != nullptr) {
            screens_->menuAction(kCreditsAction, 0);
        }
    }
    // Any click that did not return above ends here, even one on a control this handler does not
    // know.
    save();
}

void OptionsMenu::restore() {
    if (tesk::SoundManager* sound = device_->getSoundManager()) {
        sound->setSoundVolume(soundVolume_);
        sound->setMusicVolume(musicVolume_);
    }
    device_->setSystemCursor(systemCursor_);
    // The mode is compared first so that closing without a change of mode does not reset the
    // renderer's device.
    if (device_->isFullScreen() != fullScreen_) {
        device_->setFullScreen(fullScreen_);
        if (tesk::Renderer* renderer = device_->getRenderer()) {
            renderer->resetDevice();
        }
    }
    if (profile_ != nullptr) {
        profile_->setHintsOff(hintsOn_ ? 0 : 1);
        profile_->setTutorialEnabled(tutorialOn_ ? 0 : 1);
    }
}

// Starts the first sample that is not playing, so a dragged slider, which sends many events, has
// at most two sounds running. While both play, the call does nothing.
void OptionsMenu::playSample() {
    for (tesk::Sound* sample : samples_) {
        if (sample != nullptr && !sample->queryPlaying()) {
            sample->play();
            return;
        }
    }
}

// Hides the labels along with their boxes; names absent from the layout are skipped. onShow()
// still sets the boxes but does not make them visible again.
void OptionsMenu::hideTutorialOptions() {
    for (const char* name : {"options-checkbox-hints", "options-checkbox-tutorial", "options-label-hint",
                             "options-label-tutorial"}) {
        if (Control* found = control(name)) {
            found->set_visible(false);
        }
    }
}

}  // namespace vek
