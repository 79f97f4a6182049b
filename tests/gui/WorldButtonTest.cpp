// Buttons placed in the 3-D scene (positioning 2): the glyph is a billboard facing the camera
// and the caption is written on it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "../graphics/RenderTestHost.h"
#include "LayoutFixture.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "gui/skin/SkinElement.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ImageData.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// Five packed floats, 20 bytes, in the order of the recorded vertex data; the byte copies below
// depend on this layout.
struct QuadVertex {
    float x, y, z, u, v;
};

using DrawRecord = gfx::RecordingDevice::DrawRecord;

// The vertices a draw read, in drawing order.
std::vector<QuadVertex> verticesOf(const DrawRecord& draw) {
    std::vector<QuadVertex> out(draw.vertices.size() / sizeof(QuadVertex));
    std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(QuadVertex));
    return out;
}

// The glyph's four vertices as queued (its triangles read them as 3, 0, 2, 2, 0, 1).
std::vector<QuadVertex> glyphCorners(const DrawRecord& draw) {
    // Undoes the triangle order: vertex 0 is read second, 1 last, 2 third and 3 first. A draw
    // without exactly six vertices is not a single quad and gives an empty result, which callers
    // notice by its size.
    const std::vector<QuadVertex> read = verticesOf(draw);
    if (read.size() != 6) {
        return {};
    }
    return {read[1], read[5], read[2], read[0]};
}

float dot(const Vector3f& a, const Vector3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TEST(BillboardCornersTest, CornersSpanTheViewsRightAndUpAxesInOrder) {
    struct Case {
        Vector3f eye;
        Vector3f up;
    };
    const Case cases[] = {{{0, -10, 0}, {0, 0, 1}}, {{7, 3, 5}, {0, 0, 1}}, {{0, 0, 10}, {0, 1, 0}}};
    const Vector3f centre(1, 2, 3);
    for (const Case& c : cases) {
        const Matrix4f view = Matrix4f::lookAtLH(c.eye, centre, c.up);
        // Columns 0 and 1 of the view matrix hold the camera's right and up axes in world space.
        const Vector3f right(view[0], view[4], view[8]);
        const Vector3f up(view[1], view[5], view[9]);
        Vector3f corners[4];
        Renderer::getBillboardCorners(centre, view, 4.0f, 2.0f, corners);
        // The 4 x 2 quad reaches 2 along right and 1 along up. The corners go row by row, +right
        // before -right, and not round the edge.
        const Vector3f expected[4] = {centre + right * 2.0f + up * 1.0f, centre - right * 2.0f + up * 1.0f,
                                      centre + right * 2.0f - up * 1.0f, centre - right * 2.0f - up * 1.0f};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i].x, expected[i].x, 1e-5f) << i;
            EXPECT_NEAR(corners[i].y, expected[i].y, 1e-5f) << i;
            EXPECT_NEAR(corners[i].z, expected[i].z, 1e-5f) << i;
        }
    }
}

// Places a button at one fixed world point and reads back what it sends to the recording device.
// The tests measure positions as offsets from centre along the view's axes, so the expected
// numbers are the same for any eye.
class WorldButtonTest : public LayoutTest {
protected:
    template <class T>
    T* place(Container& root, const Matrix4f& view) {
        auto* control = new T("b", &root);
        control->set_positioning(kWorld);
        control->set_x(centre.x);
        control->set_y(centre.y);
        control->set_z(centre.z);
        control->set_width(6.0f);
        control->set_height(3.0f);
        // The billboard is turned by this matrix, so a test must measure with the same view it
        // passed in.
        control->set_viewMatrix(view);
        control->SetSkin(skin, "default");
        root.addChild(control);
        return control;
    }
    Texture* makeTexture(int width, int height) {
        // The fixture holds one texture at a time: a further call destroys the previous one, so a
        // pointer from an earlier call must not be drawn with again.
        texture.reset(DeviceManager::getInstance()->getRenderer()->createTexture(false));
        std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xFF);
        EXPECT_TRUE(texture->LoadTexture2D(width, height, int32_t(PixelFormat::RGBA), pixels.data()));
        return texture.get();
    }
    // The draws of one Draw call, in order.
    std::vector<DrawRecord> drawOnce(Control* control) {
        // The records are cleared first so that index 0 is this control's first draw, and the
        // flush empties the queue before they are read. The result is a copy that later calls do
        // not change.
        device->clearRecords();
        control->Draw();
        DeviceManager::getInstance()->getRenderer()->flush();
        return device->getDraws();
    }

    std::unique_ptr<Texture> texture;
    const Vector3f centre{10.0f, 20.0f, 2.0f};
};

TEST_F(WorldButtonTest, GlyphIsABillboardFacingTheCameraFromEitherSide) {
    // The centre is at y 20, so the eyes at y 0 and y 35 see the button from opposite sides along
    // y.
    const Vector3f eyes[2] = {{10.0f, 0.0f, 8.0f}, {-15.0f, 35.0f, 2.0f}};
    for (const Vector3f& eye : eyes) {
        const Matrix4f view = Matrix4f::lookAtLH(eye, centre, Vector3f(0, 0, 1));
        Container root(nullptr);
        Button* button = place<Button>(root, view);
        button->set_glyphTexture(makeTexture(16, 16));
        const auto draws = drawOnce(button);
        ASSERT_GE(draws.size(), 2u) << "the skin, then the glyph";
        const auto glyph = glyphCorners(draws[1]);
        ASSERT_EQ(glyph.size(), 4u);
        const Vector3f right = Vector3f(view[0], view[4], view[8]);
        const Vector3f up = Vector3f(view[1], view[5], view[9]);
        const Vector3f forward = Vector3f(view[2], view[6], view[10]);
        // Bottom-left, top-left, top-right, bottom-right of a 6 x 3 quad around the centre.
        const float sideR[4] = {-3, -3, 3, 3};
        const float sideU[4] = {-1.5f, 1.5f, 1.5f, -1.5f};
        const float u[4] = {0, 0, 1, 1};
        const float v[4] = {1, 0, 0, 1};
        for (int i = 0; i < 4; ++i) {
            const Vector3f p(glyph[i].x, glyph[i].y, glyph[i].z);
            const Vector3f offset = p - centre;
            EXPECT_NEAR(dot(offset, forward), 0.0f, 1e-4f) << "in the plane facing the camera, corner " << i;
            EXPECT_NEAR(dot(offset, right), sideR[i], 1e-4f) << i;
            EXPECT_NEAR(dot(offset, up), sideU[i], 1e-4f) << i;
            EXPECT_FLOAT_EQ(glyph[i].u, u[i]) << i;
            EXPECT_FLOAT_EQ(glyph[i].v, v[i]) << i;
        }
        EXPECT_EQ(draws[1].renderStates[gfx::RS::AlphaBlendEnable], 1u);
        EXPECT_NE(draws[1].texture0, nullptr);
    }
}

TEST_F(WorldButtonTest, RegionTradesLeftAndRightAndDisabledShowsTheDisabledGlyphEvenWhenNone) {
    const Matrix4f view = Matrix4f::lookAtLH(Vector3f(10, 0, 2), centre, Vector3f(0, 0, 1));
    Container root(nullptr);
    Button* button = place<Button>(root, view);
    button->set_glyphRegion(makeTexture(64, 32), 16, 8, 48, 24);
    // The skin is draw 0 and the glyph draw 1; at() throws if the glyph was not drawn.
    const auto glyph = glyphCorners(drawOnce(button).at(1));
    ASSERT_EQ(glyph.size(), 4u);
    // The region is read half a texel inside its border.
    EXPECT_FLOAT_EQ(glyph[0].u, 47.5f / 64.0f) << "bottom-left takes the region's right";
    // Half a texel in, the edges are 48 - 0.5 = 47.5 and 16 + 0.5 = 16.5 in u, and 24 - 0.5 = 23.5
    // and 8 + 0.5 = 8.5 in v. Only u is mirrored: the bottom corner still reads the region's
    // bottom.
    EXPECT_FLOAT_EQ(glyph[2].u, 16.5f / 64.0f) << "top-right takes the region's left";
    EXPECT_FLOAT_EQ(glyph[0].v, 23.5f / 32.0f);
    EXPECT_FLOAT_EQ(glyph[1].v, 8.5f / 32.0f);

    button->set_enabled(false);
    const auto draws = drawOnce(button);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(glyphCorners(draws[1]).size(), 4u);
    EXPECT_EQ(draws[1].texture0, nullptr) << "no disabled glyph: an untextured billboard";
}

TEST_F(WorldButtonTest, CaptionIsWrittenOnTheInsetBillboard) {
    const Matrix4f view = Matrix4f::lookAtLH(Vector3f(30, 5, 12), centre, Vector3f(0, 0, 1));
    for (const bool check : {false, true}) {
        Container root(nullptr);
        Button* button =
            check ? static_cast<Button*>(place<CheckButton>(root, view)) : place<Button>(root, view);
        button->SetProperty("caption", "Go");
        button->set_innerMargins(Rect(0.25f, 0.2f, 0.0f, 0.0f));
        const auto draws = drawOnce(button);
        ASSERT_GE(draws.size(), 2u) << "the skin, then the caption's glyphs";
        // The caption is drawn last, so back() finds it however many draws come before. Its
        // vertices come four to a character.
        const auto text = verticesOf(draws.back());
        ASSERT_EQ(text.size() % 4, 0u);
        ASSERT_FALSE(text.empty());
        const Vector3f right = Vector3f(view[0], view[4], view[8]);
        const Vector3f up = Vector3f(view[1], view[5], view[9]);
        const Vector3f forward = Vector3f(view[2], view[6], view[10]);
        // The pen starts at the inset top-left corner: 6 * 0.25 in from the left, 3 * 0.2 down.
        float minR = 1e9f, maxU = -1e9f;
        for (const QuadVertex& q : text) {
            const Vector3f offset = Vector3f(q.x, q.y, q.z) - centre;
            EXPECT_NEAR(dot(offset, forward), 0.0f, 1e-3f);
            minR = std::min(minR, dot(offset, right));
            maxU = std::max(maxU, dot(offset, up));
        }
        // The inset left edge is at -3 + 1.5 = -1.5. It is tested as a lower bound, since a
        // character's quad may start a little to the right of the pen.
        EXPECT_GE(minR, -3.0f + 1.5f - 1e-3f) << (check ? "check button" : "button");
        // The top edge is tested exactly: 1.5 - 0.6 = 0.9 above the centre.
        EXPECT_NEAR(maxU, 1.5f - 0.6f, 1e-3f) << (check ? "check button" : "button");
    }
}

// One 3-D button as it lands on screen under llvmpipe: its red glyph covers the middle of the
// window, where the camera looks at it, and nothing else.
TEST(WorldButtonReadBackTest, GlyphBillboardCoversTheMiddleOfTheView) {
    const int width = 96, height = 96;
    auto window = std::make_unique<gfx::OffscreenWindow>(width, height);
    ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
    RenderTestHost host(width, height, window->getNativeWindow());
    DeviceManager* dm = DeviceManager::getInstance();
    dm->setWindowSize(1024, 768);
    auto renderer = std::make_unique<DirectX9SceneManager>(&host);
    ASSERT_TRUE(renderer->loadDirect3D());
    ASSERT_TRUE(renderer->onApplicationInit());
    // Taken before the move, which leaves the unique_ptr empty; r is usable as long as the manager
    // holds the renderer.
    DirectX9SceneManager* r = renderer.get();
    dm->setRenderer(std::move(renderer));
    dm->setRendererType(DeviceManager::kRendererDirect3D9);
    {
        // The inner block ends the life of the texture, the skin element and the container before
        // the manager gives up the renderer below.
        std::unique_ptr<Texture> red(r->createTexture(false));
        std::vector<uint8_t> pixels(4 * 4 * 4);
        // Raw pixels go up in the device's order: blue, green, red, alpha.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i + 2] = 255;
            pixels[i + 3] = 255;
        }
        ASSERT_TRUE(red->LoadTexture2D(4, 4, int32_t(PixelFormat::RGBA), pixels.data()));
        SkinElement element;
        element.GetState(0)->described = true;

        // From 10 units away a 4 x 4 billboard under a 60-degree view spans about a third of
        // the window.
        const Vector3f centre(0.0f, 0.0f, 0.0f);
        // The distance is sqrt(36 + 64) = 10. There the view is 2 * 10 * tan(30 degrees) = 11.5
        // units high, so 4 units take about 33 of the 96 pixels, some 16 on each side of the
        // middle. The probe 12 pixels off lies inside that and the one at (3, 3) outside.
        const Vector3f eye(6.0f, -8.0f, 0.0f);
        const Matrix4f view = Matrix4f::lookAtRH(eye, centre, Vector3f(0, 0, 1));
        const Matrix4f projection =
            Matrix4f::perspectiveFov(60.0f * 3.14159265f / 180.0f, 1.0f, 0.1f, 100.0f);
        Container root(nullptr);
        auto* button = new Button("b", &root);
        root.addChild(button);
        button->SetElementsSkin(&element);
        button->set_positioning(kWorld);
        button->set_width(4.0f);
        button->set_height(4.0f);
        button->set_viewMatrix(view);
        button->set_glyphTexture(red.get());
        r->setClearColour(0xFF000000u);
        // The lambda refers to locals of this block, so the frame that runs it must be rendered
        // before the block ends.
        host.onDraw = [&] {
            r->setMatrix(Renderer::kProjection, projection);
            r->setMatrix(Renderer::kView, view);
            // The world matrix is the identity because the billboard's corners are already in
            // world coordinates.
            r->setMatrix(Renderer::kWorld, Matrix4f());
            button->Draw();
        };
        ASSERT_EQ(r->renderFrame(), 0);
        auto pixel = [&](int x, int y) {
            uint8_t out[4] = {};
            EXPECT_TRUE(r->readBackBufferPixels(x, y, 1, 1, out));
            // Read-back gives red first, unlike the upload order above, so out[0] is red.
            return std::array<int, 3>{out[0], out[1], out[2]};
        };
        EXPECT_EQ(pixel(width / 2, height / 2), (std::array<int, 3>{255, 0, 0})) << "the glyph in the middle";
        EXPECT_EQ(pixel(width / 2 + 12, height / 2 - 12), (std::array<int, 3>{255, 0, 0})) << "and around it";
        EXPECT_EQ(pixel(3, 3), (std::array<int, 3>{0, 0, 0})) << "nothing in the corner";
    }
    // The device manager is shared with other tests in the program, so the renderer, its type and
    // the 1280 x 720 window size are put back.
    dm->setRenderer(nullptr);
    dm->setRendererType(DeviceManager::kRendererUndefined);
    dm->setWindowSize(1280, 720);
}

}  // namespace
}  // namespace tesk::test
