// The draw queue and whole frames: CPU time to queue and flush GUI quads through the recording
// device, and the same work through the OpenGL device beside plain OpenGL doing it directly
// (Mesa llvmpipe under SDL's offscreen driver, 1280 x 720).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "BenchRenderHost.h"
#include "core/Log.h"
#include "graphics/Camera.h"
#include "graphics/StaticGeometry.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/GlReferenceDrawer.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "platform/gfx/Texture.h"

namespace {

using namespace tesk;

// Compares the renderer's draw queue with direct OpenGL on the same geometry. Bench sets up the
// window, host, renderer and a small texture; guiQuads and litMesh produce the vertices, and
// queueQuads turns quads into chunks. The queue benchmarks time queueing plus flush, on the
// recording device and on OpenGL, while the 3D pair draws a lit mesh under a small overlay. The
// OpenGL loops end each pass with finish, so that the drawing itself is counted and not only the
// calls. Vertex data is built before the loops.
constexpr int kWidth = BenchRenderHost::kWidth;
constexpr int kHeight = BenchRenderHost::kHeight;
constexpr int kGuiQuads = 10000;
constexpr int kOverlayQuads = 200;
// Three position floats and one pair of texture coordinates: five floats, or 20 bytes a vertex,
// which must match guiQuads and the stride in queueQuads.
constexpr uint32_t kQuadFormat = gfx::Fvf::Xyz | gfx::Fvf::tex(1);

// A renderer ready to draw, on the OpenGL device (with a hidden window) or the recording one.
struct Bench {
    explicit Bench(bool recording) {
        // Set before the window is made, as SDL reads it when video starts; the final 0 keeps a
        // value the caller has already chosen.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Log::getInstance()->reopen("/dev/null");
        if (!recording) {
            window = std::make_unique<gfx::OffscreenWindow>(kWidth, kHeight);
        }
        host = std::make_unique<BenchRenderHost>(window ? window->getNativeWindow() : nullptr);
        renderer = std::make_unique<DirectX9SceneManager>(host.get(),
                                                          recording ? new gfx::RecordingInterface() : nullptr);
        // The second call runs only if the first succeeded. When ok stays false no texture is
        // made, and the benchmarks must stop.
        ok = renderer->loadDirect3D() && renderer->onApplicationInit();
        if (ok) {
            const uint32_t texels[4] = {0xffffffffu, 0xffc0c0c0u, 0xffc0c0c0u, 0xffffffffu};
            renderer->getDevice()->createTexture(2, 2, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, &texture);
            gfx::LockedRect locked;
            texture->lockRect(0, &locked, nullptr, 0);
            // One copy fills both rows, which relies on a row pitch of 8 bytes (two texels of 4
            // bytes); a larger texture or padded rows would need a copy per row.
            std::memcpy(locked.bits, texels, sizeof texels);
            texture->unlockRect(0);
        }
    }
    // The texture is released while the renderer whose device made it still exists, and the
    // renderer goes before the host and window it was built on.
    ~Bench() {
        if (texture != nullptr) {
            texture->release();
        }
        renderer.reset();
    }

    std::unique_ptr<gfx::OffscreenWindow> window;
    std::unique_ptr<BenchRenderHost> host;
    std::unique_ptr<DirectX9SceneManager> renderer;
    gfx::Texture* texture = nullptr;
    bool ok = false;
};

// GUI-style quads: 8 x 8 pixels on a grid, four (x, y, z, u, v) vertices each.
std::vector<float> guiQuads(int count) {
    std::vector<float> quads;
    quads.reserve(size_t(count) * 20);
    for (int i = 0; i < count; ++i) {
        // Quads sit 9 pixels apart and wrap at 1272, so that none crosses the right edge. Quad 141
        // is at x = 1269, y = 0, and quad 142 has 1278, which wraps to x = 6, y = 9. The last of
        // 10,000 is at x = 951, y = 630.
        const float x = float((i * 9) % (kWidth - 8));
        const float y = float(((i * 9) / (kWidth - 8)) * 9 % (kHeight - 8));
        const float corners[4][5] = {{x, y, 0, 0, 0}, {x + 8, y, 0, 1, 0}, {x, y + 8, 0, 0, 1}, {x + 8, y + 8, 0, 1, 1}};
        for (const auto& c : corners) {
            quads.insert(quads.end(), c, c + 5);
        }
    }
    return quads;
}

void queueQuads(Bench& bench, const std::vector<float>& quads, int count) {
    // Two triangles sharing the edge between corners 1 and 2, in the corner order guiQuads writes.
    static const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < count; ++i) {
        DirectXGeometryChunk* chunk = bench.renderer->addChunk();
        // The two 20s differ: the index steps by 20 floats, a whole quad, while the argument is
        // the 20 bytes of one vertex. The callers keep quads alive past the flush, so the pointer
        // stays valid.
        chunk->setVertexData(&quads[size_t(i) * 20], kQuadFormat, 20, 4, true);
        chunk->setIndexData(indices, false, 6, true);
        ChunkMaterial& material = chunk->getDefaultMaterial();
        material.setDiffuseTexture(bench.texture, gfx::Address::Clamp);
        material.setBlend(true);
        material.setDepth(false, false);
        chunk->draw(2);
    }
}

void setQuadCounters(benchmark::State& state, int quads) {
    // Rate and invert together give time divided by quads: 10 iterations of 10,000 quads in 0.2 s
    // show as 2 microseconds per quad. Benchmarks registered with UseRealTime divide wall time
    // instead of CPU time.
    state.counters["per_quad"] =
        benchmark::Counter(double(state.iterations()) * quads, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DrawQueueRecordingDevice(benchmark::State& state) {
    Bench bench(true);
    if (!bench.ok) {
        state.SkipWithError("no renderer");
        return;
    }
    // The cast is valid only because Bench was built with recording set to true.
    static_cast<gfx::RecordingDevice*>(bench.renderer->getDevice())->setKeepRecords(false);
    const std::vector<float> quads = guiQuads(kGuiQuads);
    bench.renderer->setOrthoPixel(kWidth, kHeight, -1.0f, 1.0f);
    for (auto _ : state) {
        queueQuads(bench, quads, kGuiQuads);
        bench.renderer->flush();
    }
    setQuadCounters(state, kGuiQuads);
}
BENCHMARK(BM_DrawQueueRecordingDevice)->Unit(benchmark::kMillisecond);

void BM_DrawQueueOpenGl(benchmark::State& state) {
    Bench bench(false);
    if (!bench.ok) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const std::vector<float> quads = guiQuads(kGuiQuads);
    bench.renderer->setOrthoPixel(kWidth, kHeight, -1.0f, 1.0f);
    gfx::Device* device = bench.renderer->getDevice();
    for (auto _ : state) {
        // A scene, as a game frame draws one: its end sends the device's batched draws, so the
        // frame is drawn before it is waited for.
        device->beginScene();
        bench.renderer->clear();
        queueQuads(bench, quads, kGuiQuads);
        bench.renderer->flush();
        device->endScene();
        gfx::GlReferenceDrawer::finish();
    }
    setQuadCounters(state, kGuiQuads);
}
// Wall time, because llvmpipe rasterises on worker threads whose work the main thread's CPU time
// would miss.
BENCHMARK(BM_DrawQueueOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawQuadsPlainOpenGl(benchmark::State& state) {
    // Used here only for its window and OpenGL context; the drawer bypasses the renderer.
    Bench bench(false);
    if (!bench.ok) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    gfx::GlReferenceDrawer drawer;
    const std::vector<float> quads = guiQuads(kGuiQuads);
    for (auto _ : state) {
        gfx::GlReferenceDrawer::clear(0xff000000u);
        drawer.drawQuads(quads.data(), kGuiQuads, kWidth, kHeight);
        gfx::GlReferenceDrawer::finish();
    }
    setQuadCounters(state, kGuiQuads);
}
BENCHMARK(BM_DrawQuadsPlainOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 small triangles in a grid facing the camera: (x, y, z, nx, ny, nz, u, v) per vertex.
std::vector<float> litMesh() {
    std::vector<float> mesh;
    const int columns = 100;
    const int rows = 50;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float x = float(c) * 0.2f - 10.0f;
            const float y = float(r) * 0.2f - 5.0f;
            // Both triangles run counter-clockwise seen from +z, the side the normals and the
            // camera are on.
            const float quad[6][2] = {{0, 0}, {0.2f, 0}, {0, 0.2f}, {0.2f, 0}, {0.2f, 0.2f}, {0, 0.2f}};
            for (const auto& p : quad) {
                // The factor 5 stretches the 0.2 cell to texture coordinates from 0 to 1, so each
                // cell shows the whole texture.
                const float v[8] = {x + p[0], y + p[1], 0.0f, 0, 0, 1, p[0] * 5, p[1] * 5};
                mesh.insert(mesh.end(), v, v + 8);
            }
        }
    }
    return mesh;
}

void BM_Frame3DOpenGl(benchmark::State& state) {
    Bench bench(false);
    if (!bench.ok) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    Camera camera(kWidth, kHeight);
    camera.setPosition(Vector3f(0, 0, 12));
    bench.renderer->setCamera(&camera);
    const std::vector<float> mesh = litMesh();
    // Declared after bench, so it is destroyed before the renderer that created it.
    std::unique_ptr<StaticGeometry> geometry(bench.renderer->createStaticGeometry());
    geometry->setVertexData(mesh.data(), gfx::Fvf::Xyz | gfx::Fvf::Normal | gfx::Fvf::tex(1), 32,
                            uint32_t(mesh.size() / 8));
    const std::vector<float> quads = guiQuads(kOverlayQuads);
    // Captures locals by reference, so frames may be rendered only while this function runs. The
    // mesh is drawn first, under the camera; the pixel projection is then set for the overlay
    // quads.
    bench.host->onDraw = [&] {
        DirectX9SceneManager& r = *bench.renderer;
        r.setRenderState(DirectX9SceneManager::kMaterialColours, 1);
        r.setMaterialColour(0xff6699ccu);
        r.setRenderState(DirectX9SceneManager::kStage0Texturing, 1);
        r.getDevice()->setTexture(0, bench.texture);
        geometry->draw(2);
        r.setOrthoPixel(kWidth, kHeight, -1.0f, 1.0f);
        queueQuads(bench, quads, kOverlayQuads);
    };
    for (auto _ : state) {
        bench.renderer->renderFrame();
        gfx::GlReferenceDrawer::finish();
    }
}
BENCHMARK(BM_Frame3DOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame3DPlainOpenGl(benchmark::State& state) {
    Bench bench(false);
    if (!bench.ok) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    gfx::GlReferenceDrawer drawer;
    const std::vector<float> mesh = litMesh();
    const std::vector<float> quads = guiQuads(kOverlayQuads);
    Camera camera(kWidth, kHeight);
    camera.setPosition(Vector3f(0, 0, 12));
    // The matrices come from the renderer's own camera set-up, so that both 3D benchmarks show the
    // mesh from the same view.
    bench.renderer->setupCamera(&camera);
    Matrix4f view, projection;
    bench.renderer->getMatrix(Renderer::kView, view);
    bench.renderer->getMatrix(Renderer::kProjection, projection);
    // OpenGL clip depth runs from -w to w.
    for (int i = 0; i < 4; ++i) {
        // Maps a depth range of 0 to w onto -w to w as z' = 2z - w: z = 0 becomes -w and z = w
        // stays w. It is applied to the matrix once, so the loop pays nothing for it.
        projection[4 * i + 2] = 2.0f * projection[4 * i + 2] - projection[4 * i + 3];
    }
    for (auto _ : state) {
        gfx::GlReferenceDrawer::clear(0xff000000u);
        // 24 floats make a triangle (three vertices of eight), so the 240,000 floats give 10,000
        // triangles.
        drawer.drawLitTriangles(mesh.data(), uint32_t(mesh.size() / 24), view.data(), projection.data());
        drawer.drawQuads(quads.data(), kOverlayQuads, kWidth, kHeight);
        gfx::GlReferenceDrawer::finish();
    }
}
BENCHMARK(BM_Frame3DPlainOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
