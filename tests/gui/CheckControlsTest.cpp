/*
 * Drives buttons, check buttons and check boxes with pointer and key input and checks the state
 * they show, the image that goes with it and the events they send. One table of pointer sequences
 * serves both button types: a plain button shows the state of each step, while a checked one keeps
 * its checked look and only remembers that state. Input goes through a root container, which finds
 * the control under the pointer, and drawn meshes are counted on the recording device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "gui/MenuHandler.h"
#include "gui/skin/SkinElement.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// Records whatever event arrives, not only clicks, so a test has to search the list for
// kEventClick.
class ClickCounter : public MenuHandler {
public:
    ClickCounter() : MenuHandler(0) {}
    void update(Container*) override {}
    void onControlEvent(Control*, int32_t event, int32_t, int32_t, int32_t) override {
        events.push_back(event);
    }
    std::vector<int32_t> events;
};

// One pointer step: type 0 down, 1 up, 2 move; inside the control or well outside it.
struct Step {
    int32_t type;
    bool inside;
    int32_t state;  // the state shown afterwards
};

struct Sequence {
    const char* what;
    std::vector<Step> steps;
    bool clicked;
};

const std::vector<Sequence>& sequences() {
    // State 0 is at rest, 1 hover and 2 pressed. Dragging out drops the pressed look but not the
    // press: coming back shows 2 again, and a release inside then clicks. A press begun outside
    // leads only to hover, with no click on release.
    static const std::vector<Sequence> table = {
        {"hover, press, release inside", {{2, true, 1}, {0, true, 2}, {1, true, 1}, {2, false, 0}}, true},
        {"press inside, drag out, release outside",
         {{2, true, 1}, {0, true, 2}, {2, false, 0}, {1, false, 0}},
         false},
        {"press, leave and come back still pressed",
         {{2, true, 1}, {0, true, 2}, {2, false, 0}, {2, true, 2}, {1, true, 1}},
         true},
        {"press outside, release inside", {{0, false, 0}, {2, true, 1}, {1, true, 1}}, false},
    };
    return table;
}

class CheckControlsTest : public LayoutTest {
protected:
    template <class T>
    T* place(const char* skinName = "default") {
        root.setHandler(&handler);
        auto* control = new T("c", &root);
        control->set_positioning(kAbsolute);
        control->set_rect(100, 100, 300, 150);
        control->SetSkin(skin, skinName);
        root.addChild(control);
        return control;
    }
    // Only the type and the place are used; comparing the state is left to the caller, so steps
    // built in place can carry any state. The control spans x 100 to 300, which 150 hits and 600
    // misses.
    void run(const Step& step) {
        const int32_t x = step.inside ? 150 : 600;
        root.dispatchPointer(step.type, x, 120, step.type == 2 ? 0 : 1);
    }
    Container root{nullptr};
    ClickCounter handler;
};

TEST_F(CheckControlsTest, ButtonStatesFollowPressAndReleaseInsideAndOutside) {
    for (const Sequence& sequence : sequences()) {
        SCOPED_TRACE(sequence.what);
        handler.events.clear();
        // Every sequence places its button on the same rectangle, so the previous one is taken out
        // and purged first and cannot receive the pointer.
        root.removeAll();
        root.purgeRemoved();
        Button* button = place<Button>();
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            run(sequence.steps[i]);
            EXPECT_EQ(button->get_state(), sequence.steps[i].state) << "after step " << i;
            // The image has to change together with the state: it is the skin element's entry for
            // that same state number.
            EXPECT_EQ(button->get_current(), button->get_element()->GetState(sequence.steps[i].state));
        }
        const bool clicked =
            std::find(handler.events.begin(), handler.events.end(), kEventClick) != handler.events.end();
        EXPECT_EQ(clicked, sequence.clicked);
    }
}

TEST_F(CheckControlsTest, CheckedButtonKeepsItsCheckedLookThroughEverySequence) {
    for (const Sequence& sequence : sequences()) {
        SCOPED_TRACE(sequence.what);
        root.removeAll();
        root.purgeRemoved();
        CheckButton* button = place<CheckButton>();
        button->set_checked(true);
        button->Draw();
        for (const Step& step : sequence.steps) {
            run(step);
            EXPECT_EQ(button->get_state(), kStateChecked);
            // Under the checked look the button goes on tracking the pointer, which is how it
            // knows what to show once it is unchecked.
            EXPECT_EQ(button->get_requestedState(), step.state);
            EXPECT_EQ(button->get_current(), button->get_element()->GetState(kStateChecked));
        }
        EXPECT_TRUE(button->is_checked()) << "a click never toggles a check button";
        button->set_checked(false);
        button->Draw();
        EXPECT_EQ(button->get_state(), sequence.steps.back().state) << "the requested state shows again";
    }
}

TEST_F(CheckControlsTest, ReleasingAnyKeyTogglesAFocusedCheckButton) {
    CheckButton* button = place<CheckButton>();
    root.setFocus(button);
    ASSERT_EQ(button->get_state(), kStateFocused);
    // The first argument is true for a release and false for a press. Enter and A toggle alike, so
    // the choice of key plays no part.
    root.dispatchKey(true, 13 << 16, 0, u'\r');
    EXPECT_TRUE(button->is_checked());
    EXPECT_EQ(button->get_state(), kStateChecked) << "checking shows at once";
    root.dispatchKey(false, 65 << 16, 0, u'a');
    EXPECT_TRUE(button->is_checked()) << "pressing a key does nothing";
    root.dispatchKey(true, 65 << 16, 0, u'a');
    EXPECT_FALSE(button->is_checked());
    button->Draw();
    EXPECT_EQ(button->get_state(), kStateChecked - 2) << "back to the focused look";
}

TEST_F(CheckControlsTest, DisabledCheckButtonShowsDisabledWhileUnchecked) {
    CheckButton* button = place<CheckButton>();
    button->set_enabled(false);
    // On an enabled button these two steps would end in the pressed state.
    run({2, true, 0});
    run({0, true, 0});
    EXPECT_EQ(button->get_state(), kStateDisabled);
    button->set_checked(true);
    button->Draw();
    EXPECT_EQ(button->get_state(), kStateDisabled) << "a disabled control always shows state 4";
}

TEST_F(CheckControlsTest, GlyphScaleKeysDifferBetweenButtonAndCheckButton) {
    Button* button = place<Button>();
    auto* check = new CheckButton("k", &root);
    root.addChild(check);
    // Property names are case-sensitive and the two classes differ: Button reads glyphScale,
    // CheckButton reads glyphscale. The other spelling is ignored and leaves the scale at 1.
    button->SetProperty("glyphscale", "0.5");
    check->SetProperty("glyphScale", "0.5");
    EXPECT_FLOAT_EQ(button->get_glyphScale(), 1.0f);
    EXPECT_FLOAT_EQ(check->get_glyphScale(), 1.0f);
    button->SetProperty("glyphScale", "0.8");
    check->SetProperty("glyphscale", "0.25");
    EXPECT_FLOAT_EQ(button->get_glyphScale(), 0.8f);
    EXPECT_FLOAT_EQ(check->get_glyphScale(), 0.25f);
    // A 200 x 50 button at scale 0.8 has a 40 x 40 glyph in its middle.
    const Rect g = button->get_glyphRect();
    EXPECT_FLOAT_EQ(g.left, 180.0f);
    EXPECT_FLOAT_EQ(g.top, 105.0f);
    EXPECT_FLOAT_EQ(g.right - g.left, 40.0f);
    EXPECT_FLOAT_EQ(g.bottom - g.top, 40.0f);
}

TEST_F(CheckControlsTest, CheckBoxTogglesOnReleaseWithoutChangingItsLook) {
    CheckBox* box = place<CheckBox>();
    ASSERT_NE(box->body()->get_current(), nullptr);
    ASSERT_NE(box->select()->get_current(), nullptr);
    // Each round is one whole click, so the box goes on, off and on again, while both pieces stay
    // in the normal state even with the pointer over them.
    for (bool expected : {true, false, true}) {
        run({2, true, 0});
        run({0, true, 0});
        run({1, true, 0});
        EXPECT_EQ(box->is_checked(), expected);
        EXPECT_EQ(box->body()->get_state(), kStateNormal);
        EXPECT_EQ(box->select()->get_state(), kStateNormal);
    }
    // Checked: body and tick; unchecked: the body alone (nine-piece meshes each).
    Renderer* renderer = DeviceManager::getInstance()->getRenderer();
    for (bool checked : {true, false}) {
        box->set_checked(checked);
        device->clearRecords();
        box->Draw();
        renderer->flush();
        uint32_t triangles = 0;
        for (const auto& draw : device->getDraws()) {
            triangles += draw.primitiveCount;
        }
        // The tick adds a second mesh of 9 quads, 36 triangles in place of 18.
        EXPECT_EQ(triangles, checked ? 2u * 18 : 18u);
    }
    // The pieces fill the box.
    Rect r;
    box->getRect(r);
    EXPECT_FLOAT_EQ(r.left, 100.0f);
    EXPECT_FLOAT_EQ(r.right, 300.0f);
    const Rect piece = box->body()->GetAbsoluteRect();
    EXPECT_FLOAT_EQ(piece.left, 100.0f);
    EXPECT_FLOAT_EQ(piece.bottom, 150.0f);
}

TEST_F(CheckControlsTest, MissingSkinsAreLoggedAndLeaveNothingDrawn) {
    CapturedLog log;
    CheckBox* box = place<CheckBox>("no-such-skin");
    auto* check = new CheckButton("k", &root);
    root.addChild(check);
    check->SetSkin(skin, "no-such-skin");
    EXPECT_NE(log.entries().find("GUI::CheckBox::SetSkin() Skin 'no-such-skin' not found in container"),
              std::string::npos);
    // A check button's missing skin is logged under Button's name, not its own.
    EXPECT_NE(log.entries().find("GUI::Button::SetSkin() Skin 'no-such-skin' not found in container"),
              std::string::npos);
    device->clearRecords();
    // Checked, so that the tick would be due for drawing as well as the body.
    box->set_checked(true);
    box->Draw();
    check->Draw();
    DeviceManager::getInstance()->getRenderer()->flush();
    EXPECT_TRUE(device->getDraws().empty());
}

}  // namespace
}  // namespace tesk::test
