/*
 * Checks how a font draws its shadow, outline and main colour, first from the recorded draw calls
 * and then from pixels read back after a real render. Both tests initialise a renderer, install it
 * in the device manager for the length of a scope and only then build the glyphs, whose texture is
 * checked before use. The first test reads positions and colours pass by pass. The second finds
 * the stem of a letter in the atlas and works out from it which screen pixels to sample.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "GuiFixture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/font/Font.h"
#include "gui/font/Glyphs.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "../graphics/RenderTestHost.h"

namespace tesk::test {
namespace {

using GUI::Font;
using GUI::Glyphs;

// Has to match the layout of the recorded vertex bytes, five floats or 20 bytes each, as the test
// copies them straight into it.
struct GlyphVertex {
    float x, y, z, u, v;
};

// Hands a renderer to the device manager for the GUI and takes it back.
class GuiRendererScope {
public:
    // Takes over the renderer, so a test that still needs it keeps a plain pointer from before the
    // move.
    explicit GuiRendererScope(std::unique_ptr<Renderer> renderer) {
        DeviceManager::getInstance()->setRenderer(std::move(renderer));
        DeviceManager::getInstance()->setRendererType(DeviceManager::kRendererDirect3D9);
    }
    ~GuiRendererScope() {
        DeviceManager::getInstance()->setRenderer(nullptr);
        DeviceManager::getInstance()->setRendererType(DeviceManager::kRendererUndefined);
    }
};

// The font resource lives only while the glyphs are being built and is gone when they are
// returned.
std::unique_ptr<Glyphs> makeGlyphs(int size) {
    ResourceData font("DejaVuSans.ttf", readFile(kDejaVuSans), ResourceKind::Ttf);
    return std::make_unique<Glyphs>(size, font);
}

TEST(GlyphDrawTest, EffectsQueueShadowOutlineAndMainPassesAtTheirOffsets) {
    setGuiWindow(1024, 768);
    auto renderer = std::make_unique<DirectX9SceneManager>(DeviceManager::getInstance(), new gfx::RecordingInterface());
    ASSERT_TRUE(renderer->loadDirect3D());
    ASSERT_TRUE(renderer->onApplicationInit());
    // The device and the queue are fetched as plain pointers before the renderer is moved into the
    // scope, after which the local owner is empty.
    auto* device = static_cast<gfx::RecordingDevice*>(renderer->getDevice());
    Renderer* queue = renderer.get();
    GuiRendererScope scope(std::move(renderer));
    // Declared after the scope and so destroyed before it, while the renderer is still installed.
    auto glyphs = makeGlyphs(16);
    ASSERT_NE(glyphs->getTexture(), nullptr);
    Font font(glyphs.get(), "DejaVuSans.ttf");
    font.set_shadowOffset(3.0f);
    font.set_shadowColour(0xFFFF0000u);
    font.set_outlineWidth(2.0f);
    font.set_outlineColour(0xFF0000FFu);
    font.set_colour(0x80FFFFFFu);
    device->clearRecords();
    font.Draw(100.0f, 50.0f, u"Ab");
    // Drawing only queues the quads; the device has no records to read until the queue is flushed.
    queue->flush();
    const auto& draws = device->getDraws();
    // Each pass is two quads as two triangles each; the four outline passes share one look and
    // reach the device as one draw.
    ASSERT_EQ(draws.size(), 3u);
    std::vector<GlyphVertex> passFirsts;
    for (const auto& draw : draws) {
        // One pass is two letters of six vertices, 12 * 20 = 240 bytes. Stepping by that much
        // splits the merged outline draw into its four passes again.
        ASSERT_EQ(draw.vertices.size() % (12u * sizeof(GlyphVertex)), 0u);
        for (size_t at = 0; at < draw.vertices.size(); at += 12u * sizeof(GlyphVertex)) {
            GlyphVertex first;
            std::memcpy(&first, draw.vertices.data() + at, sizeof first);
            passFirsts.push_back(first);
        }
    }
    ASSERT_EQ(passFirsts.size(), 6u);
    // The text starts at (100, 50). The shadow moves by 3 straight down, the outline by 2 to the
    // left, right, down and up, and the main pass comes last at the plain position, so it covers
    // the others.
    const float expected[6][2] = {{100, 53}, {98, 50}, {102, 50}, {100, 52}, {100, 48}, {100, 50}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(passFirsts[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(passFirsts[i].y, expected[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(draws[0].material.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(draws[0].material.diffuse.b, 0.0f);
    EXPECT_FLOAT_EQ(draws[1].material.diffuse.b, 1.0f);
    // Colours are written alpha first, so 0x80FFFFFF has an alpha of 128 out of 255.
    EXPECT_NEAR(draws[2].material.diffuse.a, 128.0f / 255.0f, 1e-5f);

    // In rectangles the effects take the main colour's alpha.
    device->clearRecords();
    // A count of -1 takes the whole text. The shadow and outline colours have a full alpha of
    // their own, so reading 128 / 255 below shows that it was replaced.
    font.DrawTextInRect(Rect(0, 0, 400, 100), u"Ab", 0, -1, 0);
    queue->flush();
    ASSERT_EQ(device->getDraws().size(), 3u);
    EXPECT_NEAR(device->getDraws()[0].material.diffuse.a, 128.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(device->getDraws()[1].material.diffuse.a, 128.0f / 255.0f, 1e-5f);
    // Count 0 draws nothing.
    device->clearRecords();
    font.DrawTextInRect(Rect(0, 0, 400, 100), u"Ab", 0, 0, 0);
    queue->flush();
    // Having no draws at all passes too, as does a draw without vertices.
    for (const auto& draw : device->getDraws()) {
        EXPECT_TRUE(draw.vertices.empty());
    }
}

// The atlas as it lands on screen under llvmpipe: the main colour over the glyph's ink, the
// shadow below it and the outline beside it.
TEST(GlyphDrawTest, ShadowAndOutlinePixelsReadBackUnderLlvmpipe) {
    const int width = 128, height = 96;
    auto window = std::make_unique<gfx::OffscreenWindow>(width, height);
    ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
    RenderTestHost host(width, height, window->getNativeWindow());
    setGuiWindow(1024, 768);  // draw scale 1
    auto renderer = std::make_unique<DirectX9SceneManager>(&host);
    ASSERT_TRUE(renderer->loadDirect3D());
    ASSERT_TRUE(renderer->onApplicationInit());
    DirectX9SceneManager* r = renderer.get();
    GuiRendererScope scope(std::move(renderer));
    auto glyphs = makeGlyphs(64);
    ASSERT_NE(glyphs->getTexture(), nullptr);

    // The stem of 'I' in the atlas: its middle column and its lowest inked row.
    const Glyphs::Glyph* g = glyphs->GetGlyph(u'I');
    const int x0 = int(g->u0 * 256 + 0.5f), y0 = int(g->vTop * glyphs->getAtlasHeight() + 0.5f);
    // The starting values lie outside any cell, so the first full pixel replaces all three.
    int left = 1000, right = -1, bottom = -1;
    for (int y = y0; y < y0 + glyphs->getCellHeight(); ++y) {
        for (int x = x0; x < int(g->u1 * 256 + 0.5f); ++x) {
            // Only fully inked pixels count. The softened edge of the stem would mix its colour
            // with what lies beneath and give no exact value to compare.
            if (glyphs->getPixels()[size_t(y) * 256 + size_t(x)] == 255) {
                left = std::min(left, x - x0);
                right = std::max(right, x - x0);
                bottom = std::max(bottom, y - y0);
            }
        }
    }
    ASSERT_GE(right - left, 2) << "a solid stem";
    const int ox = 20, oy = 10;
    const int midX = ox + (left + right) / 2;

    Font font(glyphs.get(), "DejaVuSans.ttf");
    // The size equals the one the atlas was made at, so one texel covers one screen pixel and
    // distances measured in the atlas hold on screen.
    font.set_size(64);
    font.set_colour(0xFFFFFFFFu);
    font.set_shadowOffset(4.0f);
    font.set_shadowColour(0xFFFF0000u);
    font.set_outlineWidth(3.0f);
    font.set_outlineColour(0xFF0000FFu);
    r->setClearColour(0xFF000000u);
    // Runs inside renderFrame and refers to the locals by reference, so the font and the renderer
    // must stay alive until that call returns.
    host.onDraw = [&] {
        r->setOrthoPixel(width, height, -1.0f, 1.0f);
        font.Draw(float(ox), float(oy), u"I");
    };
    ASSERT_EQ(r->renderFrame(), 0);
    auto pixel = [&](int x, int y) {
        uint8_t out[4] = {};
        EXPECT_TRUE(r->readBackBufferPixels(x, y, 1, 1, out));
        return std::array<int, 3>{out[0], out[1], out[2]};
    };
    EXPECT_EQ(pixel(midX, oy + bottom - 2), (std::array<int, 3>{255, 255, 255})) << "main colour on the ink";
    // The shadow is the stem moved down by 4, so its last row is bottom + 4. The outline reaches
    // only bottom + 3, which leaves pure red here.
    EXPECT_EQ(pixel(midX, oy + bottom + 4), (std::array<int, 3>{255, 0, 0})) << "shadow below";
    // Two pixels left of the stem lie within the outline's 3. The shadow moves only downwards and
    // does not reach this column.
    EXPECT_EQ(pixel(ox + left - 2, oy + bottom - 6), (std::array<int, 3>{0, 0, 255})) << "outline beside";
    EXPECT_EQ(pixel(width - 2, height - 2), (std::array<int, 3>{0, 0, 0})) << "nothing elsewhere";
}

}  // namespace
}  // namespace tesk::test
