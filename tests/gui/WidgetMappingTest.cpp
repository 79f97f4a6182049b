// The render widget's fill-bar texture mapping (both orientations) and its placement in the
// 3-D scene (positionings 2 and 3) and over a projected point (positioning 4).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "LayoutFixture.h"
#include "gui/Container.h"
#include "gui/DirectXWidget.h"
#include "gui/SkinnedControl.h"
#include "gui/skin/SkinElement.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// Pair k: u from the column's value, v from the row's.
constexpr float kColumnU[4] = {0.0f, 0.25f, 0.75f, 1.0f};
// The inner steps, 0.2 and 0.8, differ from the columns' 0.25 and 0.75, so a u written where a v
// belongs fails the comparisons.
constexpr float kRowV[4] = {0.0f, 0.2f, 0.8f, 1.0f};
constexpr int32_t kBorders[4] = {10, 8, 12, 6};  // left, top, right, bottom

// A test takes a control from control(), sets it up, hands it to widgetOf(), calls build() and
// compares the sixteen vertices. They run row by row: vertex k is column k % 4 of row k / 4.
class WidgetMappingTest : public RecordingGuiTest {
protected:
    void SetUp() override {
        RecordingGuiTest::SetUp();
        SkinState& normal = *element.GetState(0);
        normal.described = true;
        std::memcpy(normal.borders, kBorders, sizeof kBorders);
        for (int k = 0; k < 16; ++k) {
            normal.uv[k][0] = kColumnU[k % 4];
            normal.uv[k][1] = kRowV[k / 4];
        }
    }
    // A control of that positioning, absolute size in pixels (fractions for 0 and 3). The
    // fixture keeps it beyond the widget made for it, which tells its control when it goes.
    SkinnedControl* control(int32_t positioning, ParentControl* owner = nullptr) {
        auto c = std::make_unique<SkinnedControl>(kKindPanel, "part", owner, false);
        c->SetElementsSkin(&element);
        c->set_positioning(positioning);
        controls.push_back(std::move(c));
        return controls.back().get();
    }
    DirectXWidget& widgetOf(SkinnedControl& c) {
        // Assigning drops the widget of the previous call, so a reference returned earlier must
        // not be used after this. The earlier control is still held in controls when its widget
        // goes.
        widget = createDirectXWidget(&c);
        return static_cast<DirectXWidget&>(*widget);
    }

    SkinElement element;
    Container parent{nullptr};
    std::vector<std::unique_ptr<SkinnedControl>> controls;
    // Declared last and so destroyed first: the widget goes while its control, the parent
    // container and the skin element still exist.
    std::unique_ptr<Widget> widget;
};

// The fill shows in u alone. The outer columns keep 0 and 1, and the inner ones are r * 0.25 times
// kColumnU: at width 100 r is 0.5, which gives 0.5 * 0.25 * 0.25 = 0.03125 and 0.5 * 0.25 * 0.75 =
// 0.09375. The mirrored cases hold such values in reverse order.
TEST_F(WidgetMappingTest, HorizontalFillBarStretchesItsInnerColumnsWithTheFilledFraction) {
    struct Case {
        int32_t positioning;
        float width;
        float columns[4];
    };
    // total 1, a' = b' = 0.25; r = width / 200. Positionings 2 and 3 are mirrored.
    const Case cases[] = {
        {kAbsolute, 200.0f, {0.0f, 0.0625f, 0.1875f, 1.0f}},
        {kAbsolute, 100.0f, {0.0f, 0.03125f, 0.09375f, 1.0f}},
        {kAbsolute, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
        {kProjected, 50.0f, {0.0f, 0.015625f, 0.046875f, 1.0f}},
        {kWorld, 100.0f, {1.0f, 0.09375f, 0.03125f, 0.0f}},
        {kNone, 200.0f, {1.0f, 0.1875f, 0.0625f, 0.0f}},
    };
    for (const Case& c : cases) {
        auto bar = control(c.positioning);
        bar->set_maxWidth(200.0f);
        bar->set_width(c.width);
        bar->set_height(20.0f);
        DirectXWidget& w = widgetOf(*bar);
        w.set_mapping(Widget::kMappingFillBar);
        ASSERT_TRUE(w.build());
        for (int k = 0; k < 16; ++k) {
            EXPECT_FLOAT_EQ(w.vertices()[k].u, c.columns[k % 4])
                << "positioning " << c.positioning << " width " << c.width << " vertex " << k;
            EXPECT_FLOAT_EQ(w.vertices()[k].v, kRowV[k / 4]) << k;
        }
    }
}

// At rv 0.1 and 0.25, not above a, the upper three rows share rv. At 0.5 the inner rows sit at
// their own 0.75 and 0.25 and row 0 lies between 0.75 and 1. At 0.9 row 0 has reached 1. Row 3 is
// 0 in each case.
TEST_F(WidgetMappingTest, VerticalFillBarFillsItsRowsFromTheBottom) {
    struct Case {
        float height;
        float rows[4];  // u of rows 0 (top) to 3
    };
    // rv = height / 100, a = b = 0.25. Between the ends row 0 follows the top border's share:
    // t = (row 1 y - row 0 y) / border right = 10 / 12.
    const float between = 0.75f + 0.25f * (10.0f / 12.0f);
    // For height 50 between is 0.75 + 0.25 * 0.8333 = 0.9583. The 10 is the left border: in an
    // upright bar the left and right borders become the heights of the top and bottom rows.
    const Case cases[] = {
        {10.0f, {0.1f, 0.1f, 0.1f, 0.0f}},
        {25.0f, {0.25f, 0.25f, 0.25f, 0.0f}},
        {50.0f, {between, 0.75f, 0.25f, 0.0f}},
        {90.0f, {1.0f, 0.75f, 0.25f, 0.0f}},
    };
    for (const Case& c : cases) {
        auto bar = control(kAbsolute);
        bar->set_orientation(1);
        bar->set_maxHeight(100.0f);
        bar->set_height(c.height);
        bar->set_width(30.0f);
        bar->set_y(100.0f);
        DirectXWidget& w = widgetOf(*bar);
        w.set_mapping(Widget::kMappingFillBar);
        ASSERT_TRUE(w.build());
        for (int k = 0; k < 16; ++k) {
            EXPECT_NEAR(w.vertices()[k].u, c.rows[k / 4], 1e-6f) << "height " << c.height << " vertex " << k;
        }
        // v keeps the transposed plain assignment: vertex (r, c) takes pair 15 - 4c - r.
        for (int k = 0; k < 16; ++k) {
            // The row term never changes pair / 4, so v depends on the column alone: column 0
            // reads kRowV[3] = 1 and column 3 reads kRowV[0] = 0. Vertex 5 has pair 15 - 4 - 1 =
            // 10 and v 0.8.
            const int pair = 15 - 4 * (k % 4) - k / 4;
            EXPECT_FLOAT_EQ(w.vertices()[k].v, kRowV[pair / 4]) << k;
        }
    }
}

TEST_F(WidgetMappingTest, BillboardsFaceTheCameraWithTheirBordersInWorldUnits) {
    struct Case {
        int32_t positioning;
        Vector3f eye;
    };
    const Case cases[] = {{kWorld, {0, -50, 10}}, {kWorld, {40, 30, 5}}, {kNone, {-20, 10, 30}}};
    for (const Case& c : cases) {
        // The kNone case needs an owner because its rectangle is given in fractions of the
        // parent's.
        auto part = control(c.positioning, c.positioning == kNone ? &parent : nullptr);
        part->set_rect(c.positioning == kNone ? 0.25f : 5.0f, c.positioning == kNone ? 0.5f : 7.0f,
                       c.positioning == kNone ? 0.5f : 45.0f, c.positioning == kNone ? 0.75f : 27.0f);
        part->set_z(3.0f);
        const Matrix4f view = Matrix4f::lookAtLH(c.eye, Vector3f(0, 0, 0), Vector3f(0, 0, 1));
        part->set_viewMatrix(view);
        DirectXWidget& w = widgetOf(*part);
        ASSERT_TRUE(w.build());
        float left, top, right, bottom;
        Vector3f p;
        if (c.positioning == kNone) {
            Rect pr;
            parent.getRect(pr);
            left = part->get_x() * (pr.right - pr.left) + pr.left;
            top = part->get_y() * (pr.bottom - pr.top) + pr.top;
            right = part->get_width() * (pr.right - pr.left) + left;
            bottom = part->get_height() * (pr.bottom - pr.top) + top;
            parent.getPosition(p);
            p.z -= (pr.bottom - pr.top) / 2.0f * part->get_y();
            // The shift is half the parent's width times x, less half the left border, 10 / 2 = 5
            // in whole numbers. With a parent 1280 wide and x 0.25 it is 160 - 5 = 155.
            p.x -= (pr.right - pr.left) / 2.0f * part->get_x() - float(kBorders[0] / 2);
        } else {
            left = 5.0f;
            top = 7.0f;
            right = 45.0f;
            bottom = 27.0f;
            p = Vector3f(left, top, 3.0f);
        }
        // Elements 0, 4 and 8 of the view matrix are the camera's right axis in world space, and
        // 1, 5 and 9 its up axis. Spanning the quad with them turns it to the camera.
        const Vector3f X = Vector3f(view[0], view[4], view[8]).normalized();
        const Vector3f Y = Vector3f(view[1], view[5], view[9]).normalized();
        const float hw = (right - left) / 2.0f;
        const float hh = (bottom - top) / 2.0f;
        const float inner = hw - float(kBorders[0] + kBorders[2]) / 2.0f;
        // For the 40-unit part inner is 20 - 11 = 9 and the columns are 21, 9, -9 and -19. Column
        // 0 carries the right border on the +X side, and as the borders differ by 2 the quad's
        // middle lies 1 unit off p.
        const float columns[4] = {inner + kBorders[2], inner, -inner, -(inner + kBorders[0])};
        // Each outer row coincides with its neighbour, so the top and bottom borders take no
        // height in a billboard.
        const float rows[4] = {hh, hh, -hh, -hh};
        for (int k = 0; k < 16; ++k) {
            const Vector3f expected = p + X * columns[k % 4] + Y * rows[k / 4];
            EXPECT_NEAR(w.vertices()[k].x, expected.x, 1e-3f) << c.positioning << " vertex " << k;
            EXPECT_NEAR(w.vertices()[k].y, expected.y, 1e-3f) << c.positioning << " vertex " << k;
            EXPECT_NEAR(w.vertices()[k].z, expected.z, 1e-3f) << c.positioning << " vertex " << k;
        }
    }
}

TEST_F(WidgetMappingTest, ProjectedControlsCentreOnTheirPointWithoutInsetsAtDepthZero) {
    struct Case {
        Vector3f point;
        float offsetX, offsetY;
    };
    const Case cases[] = {{{0, 0, 0}, 0, 0}, {{2, 1, -1}, 15, -4}, {{-3, 2, 1}, -7, 9}};
    Renderer* renderer = DeviceManager::getInstance()->getRenderer();
    const Matrix4f view = Matrix4f::lookAtLH(Vector3f(0, -10, 2), Vector3f(0, 0, 0), Vector3f(0, 0, 1));
    const Matrix4f projection = Matrix4f::perspectiveFov(1.0f, 1280.0f / 720.0f, 0.1f, 100.0f);
    for (const Case& c : cases) {
        auto marker = control(kProjected);
        marker->set_x(c.point.x);
        marker->set_y(c.point.y);
        marker->set_z(c.point.z);
        marker->set_width(40.0f);
        marker->set_height(20.0f);
        marker->set_viewMatrix(view);
        marker->set_projectionMatrix(projection);
        marker->set_screenOffset(c.offsetX, c.offsetY);
        DirectXWidget& w = widgetOf(*marker);
        // Insets of 5 would move the edges if they counted; the expected columns still span the
        // full 40 pixels and the rows the full 20.
        w.insets[0] = w.insets[1] = w.insets[2] = w.insets[3] = 5;
        ASSERT_TRUE(w.build());
        Vector3f at;
        renderer->project(c.point, at, marker->get_worldMatrix(), &view, &projection);
        // Relative to the projected point the columns are -20, -10, 8 and 20, and the rows -10,
        // -2, 4 and 10.
        const float columns[4] = {at.x - 20.0f, at.x - 20.0f + kBorders[0], at.x + 20.0f - kBorders[2],
                                  at.x + 20.0f};
        const float rows[4] = {at.y - 10.0f, at.y - 10.0f + kBorders[1], at.y + 10.0f - kBorders[3],
                               at.y + 10.0f};
        for (int k = 0; k < 16; ++k) {
            EXPECT_NEAR(w.vertices()[k].x, columns[k % 4] + c.offsetX, 1e-3f) << k;
            EXPECT_NEAR(w.vertices()[k].y, rows[k / 4] + c.offsetY, 1e-3f) << k;
            EXPECT_FLOAT_EQ(w.vertices()[k].z, 0.0f) << k;
        }
    }
}

}  // namespace
}  // namespace tesk::test
