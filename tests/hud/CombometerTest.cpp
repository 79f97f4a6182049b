// The combo meter: which graduation labels are tinted as the bar rises and falls, what a
// hidden meter keeps, and a skin without a font.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinElement.h"
#include "gui/skin/SkinState.h"

namespace vek::test {
namespace {

const char* kCombometerLayout = R"(<ui version="0.1"><widget class="TESKWindow" name="gameplay"><property>
    <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property><item>
    <widget class="VEKCombometer" name="combometer"><property>
      <rect><x>0.9</x><y>0.3</y><width>0.03</width><height>0.4</height></rect>
      <skin>combometer</skin><orientation>vertical</orientation></property></widget>
    </item></widget></ui>)";

class CombometerTest : public HudTest {
protected:
    // The labels' main colours of one frame, top (500) to bottom (20): 'T' tinted, 'N' not.
    std::string drawFrame(Combometer& meter, int percent) {
        // The records are cleared after the new percent is set and before the draw, and the flush
        // hands the batched draws to the device, so the string describes exactly this frame.
        meter.set_percent(percent);
        device->clearRecords();
        meter.Draw();
        renderer()->flush();
        std::string labels;
        for (const auto& draw : device->getDraws()) {
            const auto& d = draw.material.diffuse;
            // A tinted label is cyan, with red 0, green 242/255 (about 0.95) and blue 1. An
            // untinted one is white at alpha 128/255 (about 0.5). Draws of other colours, such as
            // the bar, add no letter.
            if (d.r < 0.01f && std::fabs(d.g - 242.0f / 255.0f) < 0.01f && d.b > 0.99f) {
                labels += 'T';
            } else if (d.r > 0.99f && d.g > 0.99f && d.b > 0.99f && std::fabs(d.a - 128.0f / 255.0f) < 0.01f) {
                labels += 'N';
            }
        }
        return labels;
    }
};

TEST_F(CombometerTest, LabelsAreTintedFromTheirLineUpUntilTheBarIsEmpty) {
    auto manager = loadMenu(kCombometerLayout);
    auto* meter = dynamic_cast<Combometer*>(manager->getWindow("gameplay")->findControl("combometer"));
    ASSERT_NE(meter, nullptr);
    struct Step {
        int percent;
        const char* labels;  // 500, 300, 100, 50, 20
    };
    // Tints follow the highest value since the bar was last empty, not the current one. In the
    // third sequence 100 tints all five labels and 30 keeps them; 0 clears them, after which the
    // same 30 tints just the lowest.
    const std::vector<std::vector<Step>> sequences = {
        {{0, "NNNNN"}},
        {{0, "NNNNN"}, {20, "NNNNT"}, {45, "NNNTT"}},
        {{100, "TTTTT"}, {30, "TTTTT"}, {0, "NNNNN"}, {30, "NNNNT"}},
        {{0, "NNNNN"}, {60, "NNTTT"}},
        {{0, "NNNNN"}, {80, "NTTTT"}, {10, "NTTTT"}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        // The sequences share one meter, so without this frame at 0 the peak of one would carry
        // over and tint labels in the next.
        drawFrame(*meter, 0);  // every sequence starts from an empty bar
        for (const Step& step : sequences[s]) {
            EXPECT_EQ(drawFrame(*meter, step.percent), step.labels) << "sequence " << s << " at " << step.percent;
        }
    }
    // The labels are drawn with the font of the skin's state 0, so a size or tint left in it after
    // these frames would show in whatever draws with it next.
    tesk::GUI::Font* font = meter->body()->get_element()->GetState(0)->font;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->get_size(), 24);
    EXPECT_EQ(font->get_colour(), 0xFFFFFFFFu) << "the shared font is left white at 24";
}

TEST_F(CombometerTest, AHiddenMeterDrawsNothingAndKeepsItsPeak) {
    auto manager = loadMenu(kCombometerLayout);
    auto* meter = dynamic_cast<Combometer*>(manager->getWindow("gameplay")->findControl("combometer"));
    ASSERT_NE(meter, nullptr);
    drawFrame(*meter, 70);
    EXPECT_NEAR(meter->getPeak(), 0.7f, 1e-6f);
    meter->Hide();
    // On a visible meter a frame at 0 would clear the peak. Here the percent is set and Draw is
    // called while hidden, and the peak stays.
    EXPECT_EQ(drawFrame(*meter, 0), "");
    EXPECT_TRUE(device->getDraws().empty());
    EXPECT_NEAR(meter->getPeak(), 0.7f, 1e-6f);
    meter->Show();
    // At 40 alone the 100 label would be plain, as 45 does not tint it above; it is tinted here
    // because of the 70 drawn before hiding.
    EXPECT_EQ(drawFrame(*meter, 40), "NNTTT") << "the peak of 70 still holds";
}

TEST_F(CombometerTest, WithoutAFontTheBarAndLinesDrawWithoutLabels) {
    // Declared before the manager so that it is destroyed after it: the meter's body points at
    // this element until the window tree is gone.
    tesk::GUI::SkinElement body;
    tesk::GUI::SkinState& idle = *body.GetState(0);
    idle.described = true;
    auto manager = loadMenu(kCombometerLayout);
    auto* meter = dynamic_cast<Combometer*>(manager->getWindow("gameplay")->findControl("combometer"));
    ASSERT_NE(meter, nullptr);
    meter->body()->SetElementsSkin(&body);
    // An empty string means that no draw had either label colour; the peak must still follow the
    // bar.
    EXPECT_EQ(drawFrame(*meter, 50), "");
    EXPECT_FALSE(device->getDraws().empty()) << "the bar still draws";
    EXPECT_NEAR(meter->getPeak(), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace vek::test
