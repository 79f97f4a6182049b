/*
 * Checks how progress bars and track bars turn a value into the geometry of their pieces, and how
 * a dragged track bar reports its values. place() hangs a bar in the shared window; a test then
 * sets a value or sends pointer input and reads the pieces back as fractions of the bar. A drag
 * uses two inputs: the window's pointer event says which bar was touched, DeviceManager knows
 * where the pointer is, and Draw() turns both into a value and a report.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LayoutFixture.h"
#include "gui/MenuHandler.h"
#include "gui/Panel.h"
#include "gui/ProgressBar.h"
#include "gui/TrackBar.h"
#include "gui/Window.h"
#include "gui/skin/SkinState.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// Keeps track values in the order they arrive and drops other events. The float travels inside the
// integer argument a, so it is read back through TrackBar::eventValue().
class ValueHandler : public MenuHandler {
public:
    ValueHandler() : MenuHandler(0) {}
    void update(Container*) override {}
    void onControlEvent(Control*, int32_t event, int32_t a, int32_t, int32_t) override {
        if (event == kEventTrackValue) {
            values.push_back(TrackBar::eventValue(a));
        }
    }
    std::vector<float> values;
};

class BarsTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        window.set_positioning(kAbsolute);
        window.set_rect(0, 0, 1280, 720);
        window.set_limited(true);
        window.setHandler(&handler);
    }
    // The numbers are edges, not a size: 100, 100, 300, 120 makes a bar 200 wide and 20 high. The
    // control is handed to the window by addChild() and the tests do not delete it.
    template <class T>
    T* place(float left, float top, float right, float bottom) {
        auto* control = new T("bar", &window);
        control->set_positioning(kAbsolute);
        control->set_rect(left, top, right, bottom);
        control->SetSkin(skin, "default");
        window.addChild(control);
        return control;
    }
    Window window{"w", nullptr};
    ValueHandler handler;
};

TEST_F(BarsTest, ProgressBarValuesAndPercents) {
    struct Case {
        const char* what;
        int32_t orientation;
        bool usePercent;
        float value;
        int percent;
        // The byte type matters: -0.2 is -20 percent, which wraps to 256 - 20 = 236.
        uint8_t expectedPercent;
        float x, y, width, height;  // of the fill piece
    };
    ProgressBar* bar = place<ProgressBar>(100, 100, 300, 120);
    // A vertical bar set by percent takes this coordinate off its fill height, so 40 percent gives
    // 0.4 - u0. At zero the last case could not show that difference.
    const float u0 = bar->body()->get_current()->uv[0][0];
    ASSERT_GT(u0, 0.0f);
    const Case cases[] = {
        {"half", 0, false, 0.5f, 0, 50, 0, 0, 0.5f, 1},
        {"above one is full", 0, false, 1.5f, 0, 100, 0, 0, 1.0f, 1},
        {"below zero is not clamped", 0, false, -0.2f, 0, 236, 0, 0, -0.2f, 1},
        {"percent above 100", 0, true, 0, 150, 100, 0, 0, 1.0f, 1},
        {"percent 30", 0, true, 0, 30, 30, 0, 0, 0.3f, 1},
        {"vertical fills from the bottom", 1, false, 0.25f, 0, 25, 0, 0.75f, 1, 0.25f},
        {"vertical percent leaves the body's first u", 1, true, 0, 40, 40, 0, 0.6f, 1, 0.4f - u0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->set_width(200);
        bar->set_height(20);
        bar->set_y(100);
        bar->set_orientation(c.orientation);
        if (c.usePercent) {
            bar->set_percent(c.percent);
        } else {
            bar->set_value(c.value);
        }
        EXPECT_EQ(bar->get_percent(), c.expectedPercent);
        EXPECT_FLOAT_EQ(bar->scale()->get_x(), c.x);
        EXPECT_FLOAT_EQ(bar->scale()->get_y(), c.y);
        EXPECT_FLOAT_EQ(bar->scale()->get_width(), c.width);
        EXPECT_FLOAT_EQ(bar->scale()->get_height(), c.height);
    }
}

TEST_F(BarsTest, ProgressBarGeometryKeepsItsPiecesInStep) {
    ProgressBar* bar = place<ProgressBar>(100, 100, 300, 120);
    bar->set_value(0.3f);
    // The width change alone takes the fill from 0.3 to 1.0, so whoever resizes a bar has to set
    // its value again. The fill's width is a fraction, hence a maximum of 1 and not 400.
    bar->set_width(400);
    EXPECT_FLOAT_EQ(bar->scale()->get_width(), 1.0f) << "full until the next value";
    EXPECT_EQ(bar->scale()->get_maxWidth(), 1);
    bar->set_positioning(kWorld);
    // Mirrored, a quarter fill starts at 1 - 0.25 = 0.75.
    bar->set_value(0.25f);
    EXPECT_FLOAT_EQ(bar->scale()->get_x(), 0.75f) << "in the scene the bar fills from the other end";
    EXPECT_EQ(bar->body()->get_positioning(), kWorld);
    bar->set_opacity(3.0f);
    EXPECT_FLOAT_EQ(bar->upBody()->get_opacity(), 1.0f);
    bar->Hide();
    EXPECT_FALSE(bar->body()->isVisible());
    bar->Show();
    EXPECT_TRUE(bar->isVisible()) << "a bar without an element of its own still shows";
    EXPECT_TRUE(bar->scale()->isVisible());

    // Body, fill, overlay: three nine-piece meshes over the bar's rectangle (alike pieces may
    // reach the device as one draw).
    bar->set_positioning(kAbsolute);
    bar->set_rect(100, 100, 300, 120);
    bar->set_value(0.5f);
    device->clearRecords();
    bar->Draw();
    // Draws can still be waiting in the renderer's batch, so they are flushed to the device before
    // counting. A nine-piece mesh is 9 quads of 2 triangles, 18 in all, and three of them make 54.
    DeviceManager::getInstance()->getRenderer()->flush();
    uint32_t triangles = 0;
    for (const auto& draw : device->getDraws()) {
        triangles += draw.primitiveCount;
    }
    EXPECT_EQ(triangles, 3u * 18);
}

// The farm's bars are moved every frame after their value is set: a standing bar's fill stays on
// its bottom, a lying one keeps its length, the frame pieces stay at the corner.
TEST_F(BarsTest, AMovedBarKeepsItsFillWhereItsValuePutIt) {
    ProgressBar* standing = place<ProgressBar>(100, 100, 30, 80);
    standing->set_orientation(1);
    standing->set_value(0.25f);
    standing->set_x(140.0f);
    standing->set_y(160.0f);
    EXPECT_FLOAT_EQ(standing->scale()->get_y(), 0.75f);
    EXPECT_FLOAT_EQ(standing->scale()->get_height(), 0.25f);
    EXPECT_FLOAT_EQ(standing->body()->get_y(), 0.0f);
    // A new height, unlike a move, discards the fill set by the value: its start drops from 0.75
    // to 0, and the move that follows does not bring it back.
    standing->set_height(90.0f);
    standing->set_y(150.0f);
    EXPECT_FLOAT_EQ(standing->scale()->get_y(), 0.0f) << "full again until the next value";

    ProgressBar* lying = place<ProgressBar>(100, 300, 200, 20);
    lying->set_positioning(kWorld);
    lying->set_value(0.4f);
    lying->set_x(120.0f);
    lying->set_y(310.0f);
    EXPECT_FLOAT_EQ(lying->scale()->get_x(), 0.6f) << "in the scene the bar fills from the other end";
    EXPECT_FLOAT_EQ(lying->scale()->get_y(), 0.0f);
    EXPECT_FLOAT_EQ(lying->scale()->get_width(), 0.4f);
}

TEST_F(BarsTest, TrackBarValueStaysBetweenOnePixelAndThePoint) {
    TrackBar* bar = place<TrackBar>(100, 100, 300, 120);  // 200 pixels wide
    struct Case {
        float in, out;
    };
    // The value is the point's left edge, so it stops where the point still fits: 1 - 0.14 = 0.86,
    // for 0.95 and 1 alike. The lower bound is one pixel of the width, 1 / 200 = 0.005, which
    // catches 0 and -1.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{0.95f, 0.86f}, Case{1.0f, 0.86f}, Case{0.0f, 0.005f},
                          Case{-1.0f, 0.005f}, Case{0.005f, 0.005f}}) {
        bar->set_value(c.in);
        EXPECT_FLOAT_EQ(bar->get_value(), c.out) << c.in;
    }
    bar->set_value(0.9f);
    EXPECT_FLOAT_EQ(bar->get_pointRight(), 1.0f);
    // At width 0 the one-pixel bound would be 1 / 0, so this bar has to keep the 0 it is given.
    TrackBar flat("flat", &window);
    flat.set_rect(0, 0, 0, 0);
    flat.set_value(0.0f);
    EXPECT_EQ(flat.get_value(), 0.0f) << "no width, no infinite lower bound";
}

TEST_F(BarsTest, TrackBarPointIsSquareAndCentred) {
    TrackBar* bar = place<TrackBar>(0, 0, 0, 0);
    bar->set_positioning(kPercents);
    // 0.5 / 0.05 is 10, so the point is 0.14 x 10 = 1.4 bar heights tall and starts at (1 - 1.4) /
    // 2 = -0.2. The fill ends under the point's middle, at 0.3 + 0.07 = 0.37.
    bar->set_rect(0.1f, 0.1f, 0.6f, 0.15f);  // stored width ten times the height
    bar->set_value(0.3f);
    bar->Draw();
    EXPECT_NEAR(bar->point()->get_height(), 1.4f, 1e-5f);
    EXPECT_NEAR(bar->point()->get_y(), -0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(bar->point()->get_width(), TrackBar::kPointWidth);
    EXPECT_FLOAT_EQ(bar->point()->get_x(), 0.3f);
    EXPECT_FLOAT_EQ(bar->scale()->get_width(), 0.3f + TrackBar::kPointWidth / 2.0f);
}

TEST_F(BarsTest, DraggingReportsValuesUntilTheButtonComesUp) {
    TrackBar* bar = place<TrackBar>(100, 100, 300, 120);
    // This local hides the fixture's device, from which other tests read draws; here the name
    // means the source of pointer input.
    DeviceManager* device = DeviceManager::getInstance();
    window.dispatchPointer(2, 150, 110, 0);
    EXPECT_EQ(bar->point()->get_state(), kStateNormal);
    bar->Draw();
    EXPECT_EQ(bar->point()->get_state(), kStateHover);
    // The press goes to both sides: the window's event starts the drag, and the device's button is
    // what Draw() later finds released.
    device->dispatchPointerButton(150, 110, 1, 0);
    window.dispatchPointer(0, 150, 110, 1);
    ASSERT_TRUE(bar->isDragging());

    struct Frame {
        int32_t pointerX;
        float value;
    };
    // Far right stops at 1 - 0.95 x 0.14; far left at 0.
    for (const Frame& f : {Frame{2000, 1.0f - 0.95f * 0.14f}, Frame{-500, 0.0f}}) {
        // The value follows the device's position, while the window's 150 only tells the bar that
        // the pointer moved. The results, 0.867 and 0, lie outside the 0.005 to 0.86 of
        // set_value(), so dragging has bounds of its own.
        device->dispatchPointerMove(f.pointerX, 110);
        window.dispatchPointer(2, 150, 110, 0);  // the pointer moved over the bar
        handler.values.clear();
        bar->Draw();
        EXPECT_FLOAT_EQ(bar->get_value(), f.value);
        EXPECT_EQ(bar->point()->get_state(), kStatePressed);
        ASSERT_EQ(handler.values.size(), 1u);
        EXPECT_FLOAT_EQ(handler.values[0], f.value);
    }
    handler.values.clear();
    bar->Draw();
    EXPECT_TRUE(handler.values.empty()) << "no move, no report";

    device->dispatchPointerButton(-500, 110, 1, 1);
    bar->Draw();
    EXPECT_FALSE(bar->isDragging()) << "the release ends the drag after this frame";
    device->dispatchPointerMove(250, 110);
    bar->Draw();
    EXPECT_FLOAT_EQ(bar->get_value(), 0.0f);
}

TEST_F(BarsTest, TrackBarOutsideAWindowNeverReports) {
    // With a plain Container as parent the drag still moves the value, but no report is sent,
    // although the same handler is set.
    Container plain(nullptr);
    plain.setHandler(&handler);
    auto* bar = new TrackBar("bar", &plain);
    bar->set_positioning(kAbsolute);
    bar->set_rect(100, 100, 300, 120);
    plain.addChild(bar);
    plain.dispatchPointer(2, 150, 110, 0);
    plain.dispatchPointer(0, 150, 110, 1);
    DeviceManager::getInstance()->dispatchPointerMove(250, 110);
    handler.values.clear();
    bar->Draw();
    EXPECT_GT(bar->get_value(), 0.0f);
    EXPECT_TRUE(handler.values.empty());
    EXPECT_NE(bar->get_state(), kStatePressed) << "pressing a track bar does not press it";
}

TEST_F(BarsTest, MissingSkinsAreLogged) {
    CapturedLog log;
    auto* bar = new ProgressBar("p", &window);
    window.addChild(bar);
    bar->SetSkin(skin, "nope");
    auto* track = new TrackBar("t", &window);
    window.addChild(track);
    track->SetSkin(skin, "nope");
    auto* panel = new Panel("q", &window);
    window.addChild(panel);
    panel->SetSkin(skin, "nope");
    const std::string entries = log.entries();
    // No check box is made here: a track bar's missing skin is to be looked for under the CheckBox
    // text.
    for (const char* line : {"GUI::ProgressBar::SetSkin() Skin 'nope' not found in container",
                             "GUI::CheckBox::SetSkin() Skin 'nope' not found in container",
                             "GUI::Panel::SetSkin() Skin 'nope' not found in container"}) {
        EXPECT_NE(entries.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tesk::test
