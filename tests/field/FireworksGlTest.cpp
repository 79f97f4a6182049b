// The level-end show drawn under llvmpipe and read back: a gold show has coloured bursts over
// the results screen and streamers falling, and the last level's fade ends fully black. The gold
// frame is written to "fireworks_gold.png" in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

#include "BackBuffer.h"
#include "core/DeviceManager.h"
#include "core/Random.h"
#include "graphics/RenderTestHost.h"
#include "graphics/VertexBatch.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/Fireworks.h"
#include "level/IFireworksHost.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "support/ImageFixtures.h"

namespace vek::test {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// The tests below repeat its channels 0x20, 0x28 and 0x48 as literals; change them together.
constexpr uint32_t kFireworksClear = 0xff202848u;
constexpr float kFrame = 1.0f / 30.0f;

// The scene's side as the play scene gives it: streamer quads spanned by the matrix's axes.
class ShowHost : public IFireworksHost {
public:
    int getFireworksWidth() const override { return kWidth; }
    int getFireworksHeight() const override { return kHeight; }
    void addBillboardQuad(const tesk::Vector3f& c, tesk::VertexBatch& batch, const tesk::Matrix4f& m,
                          float halfSize) override {
        // Makes room for the six vertices of a quad, with spare space so that not each quad
        // reallocates. An empty batch grows to 134, enough for 22 quads (132 vertices); the 23rd
        // needs 138 and raises the capacity to 266. The vertices must come from malloc or be null,
        // as realloc requires.
        if (batch.count + 6 > batch.capacity) {
            batch.capacity = batch.count + 134;
            batch.vertices = static_cast<tesk::VertexBatch::Vertex*>(
                std::realloc(batch.vertices, batch.capacity * sizeof(tesk::VertexBatch::Vertex)));
        }
        // Takes the first and second columns of the matrix as the quad's axes. With the identity
        // and a half size of 2, right is (2, 0, 0) and up is (0, 2, 0).
        const tesk::Vector3f right = tesk::Vector3f(m[0], m[4], m[8]) * halfSize;
        const tesk::Vector3f up = tesk::Vector3f(m[1], m[5], m[9]) * halfSize;
        const tesk::Vector3f a = c - right + up, b = c + right + up, d = c + right - up, e = c - right - up;
        // Two triangles, a-b-d and d-e-a, share the diagonal from upper left to lower right. The
        // last two numbers are texture coordinates, laid a quarter turn round: they change in v
        // along the top edge and in u down the side.
        const tesk::VertexBatch::Vertex quad[6] = {{a.x, a.y, a.z, 0, 1}, {b.x, b.y, b.z, 0, 0},
                                                   {d.x, d.y, d.z, 1, 0}, {d.x, d.y, d.z, 1, 0},
                                                   {e.x, e.y, e.z, 1, 1}, {a.x, a.y, a.z, 0, 1}};
        for (const auto& vertex : quad) {
            batch.vertices[batch.count++] = vertex;
        }
    }
    void playFireworkSound(int) override {}
    // Counted and not just flagged, so a test can tell one call from several.
    void leaveLevel() override { ++left; }
    int left = 0;
};

class FireworksGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window comes first because the host is built on its native handle.
        window = std::make_unique<tesk::gfx::OffscreenWindow>(kWidth, kHeight);
        ASSERT_NE(window->getNativeWindow(), nullptr) << window->error();
        host = std::make_unique<tesk::test::RenderTestHost>(kWidth, kHeight, window->getNativeWindow());
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(host.get());
        ASSERT_TRUE(owned->loadDirect3D());
        ASSERT_TRUE(owned->onApplicationInit());
        // The raw pointer is taken before ownership moves to the device manager below; it is valid
        // until TearDown sets the manager's renderer to null.
        renderer = owned.get();
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        // Content loaded from here on belongs to this group, which TearDown pops.
        content->PushGroup("fireworks_gl");
        tesk::ModelLoader::registerAll(*content, renderer);
        tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
        renderer->setClearColour(kFireworksClear);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: content made with the renderer goes while the renderer still
        // exists, and the renderer goes before the window it draws to.
        tesk::ContentManager::getInstance()->PopGroup();
        tesk::DeviceManager::getInstance()->setRenderer(nullptr);
        tesk::DeviceManager::getInstance()->setRendererType(tesk::DeviceManager::kRendererUndefined);
        window.reset();
    }
    void frame(const std::function<void()>& draw) {
        // The show is run inside this callback, so its drawing falls within the frame being
        // rendered.
        host->onDraw = draw;
        ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
    }

    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::test::RenderTestHost> host;
    tesk::DirectX9SceneManager* renderer = nullptr;
    ShowHost showHost;
};

TEST_F(FireworksGlTest, AGoldShowHasColouredBurstsAndFallingStreamers) {
    // A generator of the test's own with a fixed seed, so the same rockets and streamers come each
    // run.
    tesk::Random random(7);
    Fireworks show(showHost, &random);
    // Long enough for rockets to rise and burst.
    for (int step = 0; step < 60; ++step) {
        // Sixty steps of a thirtieth make two seconds of show.
        frame([&] { show.run(kFrame, Fireworks::kGold, false); });
    }
    ASSERT_GT(show.countFlying(), 0);
    // Fatal, because front() is called on this list further down.
    ASSERT_FALSE(show.getStreamers().empty());
    std::vector<uint8_t> pixels = readBackBuffer(*renderer, kWidth, kHeight);
    // Holds up to six codes, one per pair of strongest and weakest channel: (250, 120, 40) has red
    // leading and blue last, which gives 0 + 2 = 2.
    std::set<int> hues;
    int coloured = 0;
    for (size_t at = 0; at < pixels.size(); at += 4) {
        const int r = pixels[at], g = pixels[at + 1], b = pixels[at + 2];
        const int high = std::max({r, g, b}), low = std::min({r, g, b});
        // Strong, bright colours only. The clear colour is (32, 40, 72), a spread of 40, so empty
        // background doesn't count.
        if (high - low > 90 && high > 150) {
            ++coloured;
            // A coarse hue: which channel leads, and which follows.
            hues.insert((r == high ? 0 : g == high ? 3 : 6) + (r == low ? 0 : g == low ? 1 : 2));
        }
    }
    EXPECT_GT(coloured, 200);
    EXPECT_GE(hues.size(), 3u);
    // Every streamer still in the window covers its place with paper (or a burst drawn over it).
    int covered = 0;
    for (const Fireworks::Streamer& streamer : show.getStreamers()) {
        const int x = static_cast<int>(streamer.x), y = static_cast<int>(streamer.y);
        // Streamers outside the window have no pixels to look at and are passed over.
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) {
            continue;
        }
        bool hit = false;
        // Looks at the 9 by 9 pixels around the position and stops at the first that isn't the
        // clear colour; the clamp keeps the search inside the picture at its edges.
        for (int dy = -4; dy <= 4 && !hit; ++dy) {
            for (int dx = -4; dx <= 4 && !hit; ++dx) {
                const int px = std::clamp(x + dx, 0, kWidth - 1), py = std::clamp(y + dy, 0, kHeight - 1);
                const uint8_t* p = &pixels[(static_cast<size_t>(py) * kWidth + px) * 4];
                hit = !(p[0] == 0x20 && p[1] == 0x28 && p[2] == 0x48);
            }
        }
        covered += hit ? 1 : 0;
    }
    // One covered streamer is enough to pass.
    EXPECT_GT(covered, 0);
    // Falling: a streamer is lower a few frames later.
    const float before = show.getStreamers().front().y;
    for (int step = 0; step < 3; ++step) {
        frame([&] { show.run(kFrame, Fireworks::kGold, false); });
    }
    // y grows downwards, so falling means a larger value; the three frames in between make a tenth
    // of a second.
    EXPECT_GT(show.getStreamers().front().y, before);

    // Uses the pixels read before the last three frames, so the picture is the one the checks
    // looked at.
    std::vector<uint8_t> rgb;
    for (size_t at = 0; at < pixels.size(); at += 4) {
        rgb.insert(rgb.end(), {pixels[at], pixels[at + 1], pixels[at + 2]});
    }
    std::ofstream("fireworks_gold.png", std::ios::binary)
        << tesk::test::encodePng(tesk::test::PngSpec(kWidth, kHeight, 2, 8, rgb));
}

TEST_F(FireworksGlTest, TheLastLevelsFadeEndsFullyBlack) {
    tesk::Random random(3);
    Fireworks show(showHost, &random);
    // Two long steps stand in for the whole fade, 8 seconds here and 17.1 in total after the
    // second.
    frame([&] { show.run(8.0f, Fireworks::kNoMedal, true); });
    std::vector<uint8_t> half = readBackBuffer(*renderer, kWidth, kHeight);
    const uint8_t* middle = &half[(static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4];
    // Half way: darker than the clear colour, not yet black.
    EXPECT_LT(middle[2], 0x48);
    EXPECT_GT(middle[2], 0);
    frame([&] { show.run(9.1f, Fireworks::kNoMedal, true); });
    // The end of the fade must have asked to leave the level, and just once.
    EXPECT_EQ(showHost.left, 1);
    std::vector<uint8_t> black = readBackBuffer(*renderer, kWidth, kHeight);
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{kWidth / 2, kHeight / 2}, std::pair{kWidth - 1, kHeight - 1}}) {
        // Two opposite corners and the middle are sampled, so a fade that left an edge uncovered
        // there would show.
        const uint8_t* p = &black[(static_cast<size_t>(y) * kWidth + x) * 4];
        EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
    }
}

}  // namespace
}  // namespace vek::test
