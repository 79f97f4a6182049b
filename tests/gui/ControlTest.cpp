/*
 * Exercises the base control through its public calls: limits and sizes, rectangles under each
 * positioning, timed effects, the enabled state and pointer events, then the container's handling
 * of its menu handler and the sounds of a press. The window size and the real-time clock are
 * shared singletons, so a test sets the window it reckons with and the effects test puts the
 * clock's delta back. Messages that a test expects are read from a CapturedLog created before the
 * calls that write them.
 */
#include <gtest/gtest.h>

#include "GuiFixture.h"
#include "core/Timer.h"
#include "gui/Container.h"
#include "gui/Control.h"
#include "gui/MenuHandler.h"
#include "sound/Sound.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// A parent whose rectangle the test sets.
class FixedParent : public Container {
public:
    explicit FixedParent(const Rect& r) : Container(nullptr), rect_(r) {}
    // A child's rectangle is worked out from this answer, so a test places the parent directly and
    // needs no layout above it.
    void getRect(Rect& out) override { out = rect_; }
    Rect rect_;
};

TEST(ControlTest, IdentityAndLimits) {
    setGuiWindow(1280, 720);
    CapturedLog log;
    Control c(kKindLabel, "name", nullptr);
    EXPECT_EQ(c.get_maxWidth(), 1280);
    EXPECT_EQ(c.get_maxHeight(), 1280) << "both limits start at the window width";
    EXPECT_TRUE(c.set_id(5));
    EXPECT_FALSE(c.set_id(7));
    EXPECT_EQ(c.get_id(), 5);
    EXPECT_NE(c.get_nameHash(), 0u);
    c.set_name(nullptr);
    EXPECT_EQ(c.get_name(), nullptr);
    EXPECT_EQ(c.get_nameHash(), 0u);

    // Zero is refused with a log message. The getter reads 0 either way, so the message checked
    // below is what shows the refusal.
    c.set_minWidth(0.0f);
    EXPECT_EQ(c.get_minWidth(), 0);
    c.set_width(50.0f);
    c.set_minWidth(80.0f);
    EXPECT_FLOAT_EQ(c.get_width(), 80.0f);
    // 60 lies under the minimum of 80, so the limit stays at 1280 and the width keeps its 80.
    c.set_maxWidth(60.0f);
    EXPECT_EQ(c.get_maxWidth(), 1280) << "below the minimum: refused";
    c.set_width(500.0f);
    EXPECT_FLOAT_EQ(c.get_width(), 500.0f) << "set_width never clamps";
    // Unlike set_width, an accepted maximum pulls the present width down with it, here from 500 to
    // 200.
    c.set_maxWidth(200.0f);
    EXPECT_FLOAT_EQ(c.get_width(), 200.0f);
    const std::string text = log.text();
    EXPECT_NE(text.find("Id already set and cannot be changed"), std::string::npos);
    EXPECT_NE(text.find("Minimal width must be greater than null"), std::string::npos);
    EXPECT_NE(text.find("Maximal width must be greater than minimal width value"), std::string::npos);
}

TEST(ControlTest, RectanglesByPositioning) {
    setGuiWindow(1280, 720);
    FixedParent parent(Rect(100, 0, 500, 300));
    Control c(kKindLabel, "c", &parent);
    // Until a positioning is set the numbers are fractions of the parent, here 400 by 300 at (100,
    // 0): left is 100 + 0.25 * 400 = 200, right is 200 + 0.5 * 400 = 400 and bottom is 0.5 * 300 =
    // 150.
    c.set_x(0.25f);
    c.set_width(0.5f);
    c.set_height(0.5f);
    EXPECT_EQ(c.GetAbsoluteRect(), Rect(200, 0, 400, 150));
    c.set_positioning(kAbsolute);
    c.set_rect(0, 0, 100, 50);
    // The insets are fractions of the control's own size: left is 0 + 0.1 * 100 = 10. The right
    // side comes out at 91, one more than 100 - 10.
    c.set_impactRect(0.1f, 0.0f, -0.1f, 0.0f);
    const Rect hit = c.GetImpactRect();
    EXPECT_FLOAT_EQ(hit.left, 10.0f);
    EXPECT_FLOAT_EQ(hit.right, 91.0f);
    c.set_positioning(kNone);
    EXPECT_EQ(c.GetAbsoluteRect(), Rect());
    // Anchoring changes only what get_positioning reports. The stored value is still kNone, so the
    // rectangle stays empty.
    c.set_anchored(true);
    EXPECT_EQ(c.get_positioning(), kAbsolute);
    EXPECT_EQ(c.GetAbsoluteRect(), Rect()) << "the rectangle keeps to the stored positioning while anchored";
    CapturedLog log;
    // Fractions need a parent to refer to; without one the rectangle is empty and the lack is
    // logged.
    Control orphan(kKindLabel, "o", nullptr);
    EXPECT_EQ(orphan.GetAbsoluteRect(), Rect());
    EXPECT_NE(log.text().find("Element parent did not exist"), std::string::npos);
}

TEST(ControlTest, EffectsFollowTheRealTimeClock) {
    Timer::Clock& clock = Timer::getInstance()->clock(Timer::kRealClock);
    const uint32_t saved = clock.delta;
    Control c(kKindLabel, "c", nullptr);
    c.set_effect(kEffectFadeOut);
    // Each Update adds the delta to the effect's time. One step of 125 halves the opacity and a
    // second ends the fade, which hides the control, sets the opacity back to 1 and clears the
    // effect.
    clock.delta = 125;
    c.Update();
    EXPECT_FLOAT_EQ(c.get_opacity(), 0.5f);
    c.Update();
    EXPECT_FALSE(c.isVisible());
    EXPECT_FLOAT_EQ(c.get_opacity(), 1.0f);
    EXPECT_EQ(c.get_effect(), kEffectNone);
    c.set_effect(kEffectPopIn);
    // The time adds up over a length of 2000: 500 gives 0.25, a further 750 gives 0.625 and a
    // further 1000 gives 1.125, which is past the end.
    clock.delta = 500;  // t = 0.25: half faded in
    c.Update();
    EXPECT_FLOAT_EQ(c.get_opacity(), 0.5f);
    clock.delta = 750;  // t = 0.625: first blink, f = 0.5
    c.Update();
    EXPECT_FLOAT_EQ(c.get_opacity(), 0.875f);
    clock.delta = 1000;  // t > 1: done
    c.Update();
    EXPECT_EQ(c.get_effect(), kEffectNone);
    EXPECT_FLOAT_EQ(c.get_opacity(), 1.0f);
    // The clock outlives this test, so a delta left at 1000 would carry over into later ones.
    clock.delta = saved;
}

TEST(ControlTest, DisabledControlKeepsStateFourAndIgnoresPointer) {
    Control c(kKindButton, "c", nullptr);
    // Disabling forces its own state, and set_state cannot leave it before set_enabled(true).
    c.set_enabled(false);
    EXPECT_EQ(c.get_state(), kStateDisabled);
    c.set_state(kStateHover);
    EXPECT_EQ(c.get_state(), kStateDisabled);
    c.OnPointerEnter(0, 1, 1);
    EXPECT_FALSE(c.isHovered());
    c.set_enabled(true);
    c.OnPointerEnter(0, 1, 1);
    EXPECT_EQ(c.get_state(), kStateHover);
    c.OnPointerDown(0, 1, 1);
    EXPECT_EQ(c.get_state(), kStatePressed);
    // The pointer is still over the control when the button is released, so the state falls back
    // to hover.
    c.OnPointerUp(0, 1, 1);
    EXPECT_EQ(c.get_state(), kStateHover);
}

// Counts its living instances in an int of the caller's, which must outlive it. The 1 passed to
// MenuHandler is the flag that lets an owning container delete the handler.
class CountingControlHandler : public MenuHandler {
public:
    explicit CountingControlHandler(int* alive) : MenuHandler(1), alive_(alive) { ++*alive_; }
    ~CountingControlHandler() override { --*alive_; }
    void update(Container*) override {}
    void onControlEvent(Control*, int32_t, int32_t, int32_t, int32_t) override {}

private:
    int* alive_;
};

// Both menus claim ownership with setOwnsHandler(true), so the flag given to the handler's
// constructor decides: with 1 it goes with the menu, with 0 it stays.
TEST(MenuHandlerTest, ContainerDeletesOnlyAnOwnedHandlerThatAgrees) {
    int alive = 0;
    {
        Container menu(nullptr);
        menu.setHandler(new CountingControlHandler(&alive));
        menu.setOwnsHandler(true);
        menu.setHandlerMode(3);
        EXPECT_EQ(menu.getHandlerIntValue("mode"), 0) << "the default accessors ignore sets";
    }
    EXPECT_EQ(alive, 0);
    int kept = 0;
    {
        // A handler made to outlive its menu (flag 0) survives it.
        class Survivor : public MenuHandler {
        public:
            explicit Survivor(int* alive) : MenuHandler(0), alive_(alive) { ++*alive_; }
            ~Survivor() override { --*alive_; }
            void update(Container*) override {}
            void onControlEvent(Control*, int32_t, int32_t, int32_t, int32_t) override {}

        private:
            int* alive_;
        };
        auto* survivor = new Survivor(&kept);
        {
            Container menu(nullptr);
            menu.setHandler(survivor);
            menu.setOwnsHandler(true);
        }
        EXPECT_EQ(kept, 1);
        // The menu left this handler alone, so the test must delete it; the count then drops from
        // 1 to 0.
        delete survivor;
    }
    EXPECT_EQ(kept, 0);
}

}  // namespace
}  // namespace tesk::test

namespace tesk::test {
namespace {

TEST(ControlTest, PressPlaysItsSoundOnlyWhenNotPlaying) {
    struct Counting : Sound {
        // Playing only counts and leaves the playing flag as it is, so the test decides what
        // queryPlaying answers.
        void play() override { ++plays; }
        bool queryPlaying() const override { return playing; }
        int plays = 0;
        bool playing = false;
    };
    // Derives from the control to reach its sound members, which the test fills with its counters.
    struct Probe : GUI::Control {
        Probe() : Control(GUI::kKindButton, "p", nullptr) {}
        void setSounds(Sound* click, Sound* disabled) {
            clickSound_ = click;
            disabledSound_ = disabled;
        }
    } control;
    Counting click, disabled;
    control.setSounds(&click, &disabled);
    // Of the three presses the first plays the click, the second finds it still playing and skips
    // it, and the third meets a disabled control and plays the other sound. Each counter therefore
    // ends at 1.
    control.OnPointerDown(0, 0, 0);
    click.playing = true;
    control.OnPointerDown(0, 0, 0);
    control.set_enabled(false);
    control.OnPointerDown(0, 0, 0);
    EXPECT_EQ(click.plays, 1);
    EXPECT_EQ(disabled.plays, 1);
}

}  // namespace
}  // namespace tesk::test
