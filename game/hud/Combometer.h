#pragma once
// The HUD's combo bar: a progress bar with five graduation lines labelled 20, 50, 100, 300 and
// 500 from bottom to top; a label is tinted once the bar has reached its line since it was
// last empty. The labels use the font of the body element's idle state (without one the bar
// and lines draw without labels) and leave that shared font at size 24 in white.
// Layouts create it under the class name "VEKCombometer" (registered at start-up with
// createCombometer). Owned by its parent container; owns its graduation image. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "core/Rect.h"
#include "gui/ProgressBar.h"

namespace tesk::GUI {
class Control;
class Image;
class ParentControl;
}  // namespace tesk::GUI

namespace vek {

class Combometer : public tesk::GUI::ProgressBar {
public:
    static constexpr const char* kClassName = "VEKCombometer";
    static constexpr const char* kGraduationPicture = "store/textures/ui/combometr_graduate";
    static constexpr uint32_t kReachedColour = 0xFF00F2FFu;
    static constexpr uint32_t kPendingColour = 0x80FFFFFFu;
    static constexpr std::array<int32_t, 5> kGraduations = {20, 50, 100, 300, 500};

    Combometer(const char* name, tesk::GUI::ParentControl* parent);
    ~Combometer() override;

    void Draw() override;

    // The highest value shown since the bar was last empty (0 to 1).
    float getPeak() const { return peak_; }
    // The bar with its labels as last drawn, in pixels; the bar alone before its first draw.
    tesk::Rect GetDrawnRect() override;
    tesk::GUI::Image* getGraduationImage() const { return graduation_.get(); }

private:
    std::unique_ptr<tesk::GUI::Image> graduation_;
    float peak_ = 0.0f;
    tesk::Rect labels_{0.0f, 0.0f, 0.0f, 0.0f};
    bool labelled_ = false;
};

// The control factory's creator for "VEKCombometer": a new Combometer that the caller owns.
tesk::GUI::Control* createCombometer(const char* name, tesk::GUI::ParentControl* parent);

}  // namespace vek
