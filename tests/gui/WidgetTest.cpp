/*
 * Checks what a DirectXWidget makes of a SkinnedControl, from the grid of vertices to the draws a
 * recording device receives. The fixture fills state 0 of one skin element with known borders and
 * texture coordinates; a test gives that element to a control, sets its rectangle and builds or
 * draws the widget. Vertices can be read straight after build(), but a drawn mesh reaches the
 * device's records only once the renderer is flushed. The last test needs no widget and looks at
 * how a control picks its state and visibility.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LayoutFixture.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/Container.h"
#include "gui/DirectXWidget.h"
#include "gui/SkinnedControl.h"
#include "gui/Window.h"
#include "gui/skin/SkinElement.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// The recording renderer with one skin element of known borders and texture coordinates.
class WidgetTest : public RecordingGuiTest {
protected:
    void SetUp() override {
        RecordingGuiTest::SetUp();
        SkinState& normal = *element.GetState(0);
        normal.described = true;
        const int32_t borders[4] = {10, 8, 12, 6};
        std::memcpy(normal.borders, borders, sizeof borders);
        for (int k = 0; k < 16; ++k) {
            normal.uv[k][0] = float(k % 4) / 3.0f;
            normal.uv[k][1] = float(k / 4) / 3.0f;
        }
    }
    // Reads the bytes recorded for one draw as vertices, so a corner shared by several triangles
    // appears once per use. at() throws when there is no such draw.
    std::vector<DirectXWidget::Vertex> drawnVertices(size_t draw) const {
        const auto& record = device->getDraws().at(draw);
        std::vector<DirectXWidget::Vertex> out(record.vertices.size() / sizeof(DirectXWidget::Vertex));
        std::memcpy(out.data(), record.vertices.data(), out.size() * sizeof(DirectXWidget::Vertex));
        return out;
    }

    SkinElement element;
};

TEST_F(WidgetTest, StretchedControlBuildsTheNineSliceGrid) {
    Container root(nullptr);
    SkinnedControl control(kKindPanel, "panel", &root, false);
    control.SetElementsSkin(&element);
    control.set_positioning(kPercents);
    control.set_rect(0.25f, 0.5f, 0.75f, 1.0f);  // 320..960 x 360..720 in the 1280x720 window
    auto widget = createDirectXWidget(&control);
    ASSERT_NE(widget, nullptr);
    auto& dx = static_cast<DirectXWidget&>(*widget);
    ASSERT_TRUE(dx.build());
    // The borders stay in pixels: 320 + 10 = 330 and 960 - 12 = 948 across, 360 + 8 = 368 and 720
    // - 6 = 714 down.
    const float cols[4] = {320, 330, 948, 960};
    const float rows[4] = {360, 368, 714, 720};
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(dx.vertices()[k].x, cols[k % 4]) << k;
        EXPECT_FLOAT_EQ(dx.vertices()[k].y, rows[k / 4]) << k;
        EXPECT_FLOAT_EQ(dx.vertices()[k].u, float(k % 4) / 3.0f) << k;
        EXPECT_FLOAT_EQ(dx.vertices()[k].v, float(k / 4) / 3.0f) << k;
    }
    // Vertical orientation: transposed coordinates and the second row clamped to the third.
    control.set_orientation(1);
    control.set_rect(0.0f, 0.0f, 0.1f, 0.01f);  // 7.2 pixels high, borders 10 + 12
    // The same widget is built again and takes up the control's new orientation and rectangle.
    ASSERT_TRUE(dx.build());
    // Unclamped, row 2 would lie at 7.2 - 12 = -4.8, above the control's top edge.
    EXPECT_FLOAT_EQ(dx.vertices()[4].y, dx.vertices()[8].y);
    EXPECT_GE(dx.vertices()[4].y, 0.0f);
    // Upright, the top row runs from pair 15 on the left to pair 3 on the right.
    EXPECT_FLOAT_EQ(dx.vertices()[0].u, element.GetState(0)->uv[15][0]);
    EXPECT_FLOAT_EQ(dx.vertices()[3].u, element.GetState(0)->uv[3][0]);
}

TEST_F(WidgetTest, QueuedMeshReachesTheDeviceWithOpacityAndClipping) {
    Container root(nullptr);
    auto* window = new Window("win", &root);
    root.addChild(window);
    window->set_positioning(kAbsolute);
    window->set_rect(100, 100, 300, 200);
    window->SetProperty("limited", "true");
    SkinnedControl control(kKindPanel, "panel", window, false);
    control.SetElementsSkin(&element);
    control.set_rect(0.0f, 0.0f, 0.5f, 1.0f);
    control.set_opacity(0.5f);
    auto widget = createDirectXWidget(&control);
    widget->Draw();
    // Draw() leaves the mesh in the renderer's queue; the flush is what hands it to the device.
    DeviceManager::getInstance()->getRenderer()->flush();
    ASSERT_EQ(device->getDraws().size(), 1u);
    const auto vertices = drawnVertices(0);
    // Nine cells of two triangles with three vertices each: 9 * 2 * 3 = 54.
    ASSERT_EQ(vertices.size(), 54u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    // Laid out in the limited window's rectangle.
    EXPECT_FLOAT_EQ(minX, 100.0f);
    // The control covers half of the window's 200 pixels from its left edge: 100 + 0.5 * 200.
    EXPECT_FLOAT_EQ(maxX, 200.0f);
    const auto& draw = device->getDraws()[0];
    // 0.5 * 255 = 127.5 is cut to the byte 127.
    EXPECT_NEAR(draw.material.diffuse.a, 127.0f / 255.0f, 1e-5f);
    EXPECT_EQ(draw.renderStates[gfx::RS::AlphaBlendEnable], 1u);
    EXPECT_EQ(draw.renderStates[gfx::RS::ZEnable], 0u);

    // Coloured drawing is opaque whatever the alpha byte says.
    device->clearRecords();
    // The control's opacity is still 0.5 here and does not count either.
    widget->DrawColoured(0x00FF0000u);
    DeviceManager::getInstance()->getRenderer()->flush();
    ASSERT_EQ(device->getDraws().size(), 1u);
    EXPECT_FLOAT_EQ(device->getDraws()[0].material.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(device->getDraws()[0].material.diffuse.a, 1.0f);
    EXPECT_EQ(device->getDraws()[0].renderStates[gfx::RS::AlphaBlendEnable], 0u);
}

TEST_F(WidgetTest, TiledMappingRepeatsOverTheControlWidth) {
    Container root(nullptr);
    SkinnedControl control(kKindPanel, "panel", &root, false);
    control.SetElementsSkin(&element);
    control.set_positioning(kAbsolute);
    control.set_rect(0, 0, 512, 64);
    struct SizedTexture : Texture {
        // The mapping is worked out from the texture's size, so no pixels are loaded.
        SizedTexture() : Texture(false) {
            width_ = 256;
            height_ = 64;
        }
    } texture;
    element.GetState(0)->texture = &texture;
    DirectXWidget widget(&control);
    widget.set_mapping(Widget::kMappingTiled);
    ASSERT_TRUE(widget.build());
    // One repeat per texture width: 512 / 256 = 2 across, and 64 / 64 = 1 down.
    EXPECT_FLOAT_EQ(widget.vertices()[3].u, 2.0f);
    EXPECT_FLOAT_EQ(widget.vertices()[15].v, 1.0f);
}

TEST_F(WidgetTest, StateWithoutRecordKeepsThePreviousOneAndNoneHides) {
    Container root(nullptr);
    SkinnedControl control(kKindButton, "b", &root, false);
    control.SetElementsSkin(&element);
    SkinState* normal = control.get_current();
    ASSERT_EQ(normal, element.GetState(0));
    // SetUp describes state 0 alone, so hover has no record to switch to.
    control.set_state(kStateHover);
    EXPECT_EQ(control.get_current(), normal);
    EXPECT_TRUE(control.isVisible());
    SkinElement empty;
    SkinnedControl bare(kKindButton, "c", &root, false);
    bare.SetElementsSkin(&empty);
    EXPECT_FALSE(bare.isVisible());
    SkinnedControl composite(kKindProgressBar, "p", &root, false);
    composite.set_state(kStateNormal);
    EXPECT_TRUE(composite.isVisible()) << "no element of its own: stays visible";
}

}  // namespace
}  // namespace tesk::test
