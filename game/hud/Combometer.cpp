/*
 * Paints the progress bar and over it five graduation lines with their numbers to the left. Draw
 * lets the base class paint first, looks up the label font, then moves one shared image to each
 * line in turn. On the way it updates the peak and the labels' bounds, which GetDrawnRect joins
 * with the bar, so that rectangle follows the last drawing.
 */
#include "hud/Combometer.h"

#include <algorithm>

#include "gui/Image.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinElement.h"
#include "gui/skin/SkinState.h"

namespace vek {

Combometer::Combometer(const char* name, tesk::GUI::ParentControl* parent)
    : tesk::GUI::ProgressBar(name, parent), graduation_(std::make_unique<tesk::GUI::Image>("", this)) {
    graduation_->set_image(kGraduationPicture);
}

Combometer::~Combometer() = default;

void Combometer::Draw() {
    if (!visible_) {
        return;
    }
    tesk::GUI::ProgressBar::Draw();
    tesk::GUI::SkinElement* element = body()->get_element();
    tesk::GUI::SkinState* idle = element != nullptr ? element->GetState(tesk::GUI::kStateNormal) : nullptr;
    tesk::GUI::Font* font = idle != nullptr && idle->described ? idle->font : nullptr;
    const float v = float(percent_) / 100.0f;
    // A full bar clears the peak too, but the max in the loop raises it to v again before the
    // first label is coloured.
    if (v <= 0.0f || v >= 1.0f) {
        peak_ = 0.0f;
    }
    labelled_ = false;
    for (int i = 0; i < 5; ++i) {
        // The lines run from top to bottom, so the numbers are taken from the end: i = 0 draws
        // 500, i = 4 draws 20.
        const int32_t g = kGraduations[size_t(4 - i)];
        const float f = float(i) / 5.0f;
        graduation_->set_x(0.0f);
        graduation_->set_y(f - 0.04f);
        graduation_->set_width(1.0f);
        graduation_->set_height(0.11f);
        // Read after the four setters, because the label is placed by where the line now lies.
        const tesk::Rect r = graduation_->GetAbsoluteRect();
        peak_ = std::max(peak_, v);
        if (font != nullptr) {
            // Set before measuring, so that the width fits the size printed.
            font->set_size(20);
            // The line for 20 has f = 0.8 and is tinted from a peak of 0.2; the one for 500 needs
            // a full bar.
            font->set_colour(peak_ >= 1.0f - f ? kReachedColour : kPendingColour);
            const float w = font->GetTextWidth(u"%d", g);
            font->Print(r.left - 5.0f - w, r.top, u"%d", g);
            const tesk::Rect label(r.left - 5.0f - w, r.top, r.left - 5.0f, r.top + font->get_lineHeight());
            // The first label starts the bounds; joining it with the initial zeros would stretch
            // them to the window's corner.
            labels_ = labelled_ ? tesk::Rect(std::min(labels_.left, label.left), std::min(labels_.top, label.top),
                                             std::max(labels_.right, label.right),
                                             std::max(labels_.bottom, label.bottom))
                                : label;
            labelled_ = true;
            font->set_colour(0xFFFFFFFFu);
            font->set_size(24);
        }
        graduation_->Draw();
    }
}

tesk::Rect Combometer::GetDrawnRect() {
    const tesk::Rect bar = GetAbsoluteRect();
    if (!labelled_) {
        return bar;
    }
    return {std::min(bar.left, labels_.left), std::min(bar.top, labels_.top), std::max(bar.right, labels_.right),
            std::max(bar.bottom, labels_.bottom)};
}

tesk::GUI::Control* createCombometer(const char* name, tesk::GUI::ParentControl* parent) {
    return new Combometer(name, parent);
}

}  // namespace vek
