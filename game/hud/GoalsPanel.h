#pragma once
// The HUD strip in the bottom-right corner that shows the level's goals: per goal its item
// picture and "count / target", a short hop of the picture when the count rises (with a sound)
// and a tick with a starburst when the goal is reached (with a sound once per level). Reads
// the goals from the profile every frame and keeps only its own presentation state.
// Layouts create it under the class name "VEKGoals" (registered at start-up with
// createGoalsPanel). Owned by its parent container; owns its three part pieces and the models
// of its five slots; sounds, pictures and the profile are only referenced. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/CompositePart.h"
#include "gui/Panel.h"

namespace tesk {
class MOModel;
class Sound;
}  // namespace tesk
namespace tesk::GUI {
class Control;
class Font;
class ParentControl;
}  // namespace tesk::GUI

namespace vek {

class ProfileManager;

class GoalsPanel : public tesk::GUI::Panel {
public:
    static constexpr const char* kClassName = "VEKGoals";
    static constexpr const char* kReachedSound = "store/sounds/sfx_target_get";
    static constexpr const char* kFinishedSound = "store/sounds/sfx_target_finish";
    static constexpr int kSlots = 5;
    static constexpr int kPulseSteps = 51;
    // The goal icon's margin in its slot (pixels); the share of its slot's width the count keeps
    // clear on either side (a count that reaches the card's border reads as cut by it), its
    // distance from the strip's bottom (pixels) and its smallest font size.
    static constexpr float kIconMargin = 3.0f;
    static constexpr float kCountSide = 0.1f;
    static constexpr float kCountBottom = 10.0f;
    static constexpr int kMinCountSize = 10;
    // The reached goal's starburst and tick keep this margin inside their slot (pixels).
    static constexpr float kModelMargin = 3.0f;

    struct Slot {
        std::unique_ptr<tesk::MOModel> effect;
        std::unique_ptr<tesk::MOModel> check;
        int32_t lastCount = 0;
        uint8_t finishedSoundPlayed = 0;
        uint8_t pulsing = 0;
        float pulseTime = 0.0f;
    };

    GoalsPanel(const char* name, tesk::GUI::ParentControl* parent);
    ~GoalsPanel() override;

    void Draw() override;
    void SetProperty(const char* /*name*/, const char* /*value*/) override {}
    void SetSkin(tesk::GUI::SkinContainer* skin, const char* skinName) override;

    // A new level: models restart, counts, flags and pulses return to 0.
    void reset();
    // "%dkk" from a million, "%dk" from a thousand, else "%d".
    static std::string formatCount(int32_t n);
    static const std::array<float, kPulseSteps>& pulseTable();

    // Seams: the profile whose goals are shown (null: the game's), the sounds (null: silent)
    // and the frame time in seconds.
    void setProfile(ProfileManager* profile) { profile_ = profile; }
    void setSounds(tesk::Sound* reached, tesk::Sound* finished);
    void setFrameTimeSource(std::function<float()> source) { frameTime_ = std::move(source); }

    const Slot& getSlot(int index) const { return slots_[size_t(index)]; }
    const tesk::GUI::CompositePart& getPart(int index) const;
    // The icon's lift in pixels of the last draw, per slot.
    float getLastLift(int index) const { return lastLift_[size_t(index)]; }
    // Per slot, the pixel square of the icon and the cells of the count's glyphs of the last draw
    // (empty where nothing was drawn).
    const tesk::Rect& getLastIconRect(int index) const { return lastIcon_[size_t(index)]; }
    const tesk::Rect& getLastCountRect(int index) const { return lastCount_[size_t(index)]; }
    // Per slot, the card it was drawn on at the last draw, in pixels.
    const tesk::Rect& getLastCardRect(int index) const { return lastCard_[size_t(index)]; }

private:
    tesk::Rect drawIcon(int uid, const tesk::Rect& area, float lift);
    void drawModels(Slot& slot, const tesk::Rect& area, float dt);
    static void fitToArea(tesk::MOModel& model, const tesk::Rect& area, bool turning);
    tesk::Rect drawCount(const tesk::Rect& area, int32_t count, int32_t target);
    // The count's font (the first part's skin font, null without one), its size at this window
    // size and the top of its line in a slot.
    tesk::GUI::Font* countFont() const;
    static int countSize(const tesk::GUI::Font& font);
    float countTop(const tesk::Rect& area) const;

    tesk::GUI::CompositePart first_;
    tesk::GUI::CompositePart second_;
    tesk::GUI::CompositePart third_;
    tesk::Sound* reachedSound_ = nullptr;
    tesk::Sound* finishedSound_ = nullptr;
    std::array<Slot, kSlots> slots_;
    std::array<float, kSlots> lastLift_{};
    std::array<tesk::Rect, kSlots> lastIcon_{};
    std::array<tesk::Rect, kSlots> lastCount_{};
    std::array<tesk::Rect, kSlots> lastCard_{};
    ProfileManager* profile_ = nullptr;
    std::function<float()> frameTime_;
};

// The control factory's creator for "VEKGoals": a new GoalsPanel that the caller owns.
tesk::GUI::Control* createGoalsPanel(const char* name, tesk::GUI::ParentControl* parent);

}  // namespace vek
