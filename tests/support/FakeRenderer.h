/*
 * Lets code that drives a renderer run without a window or graphics card. A test builds it with a
 * host, lets the code under test call the Renderer interface, then reads the public counters and
 * the list of names. Only renderFrame calls back into the host; the other overrides record the
 * call, ignore it or give a fixed answer.
 */
#pragma once
// A renderer with no device for device-manager tests: its frame raises the draw event through
// its host (or skips, as the host says) and counts; start-up succeeds or fails as told; the
// screenshot names and device resets are recorded. Drawing operations do nothing.
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Vector3f.h"
#include "graphics/IRenderHost.h"
#include "graphics/Renderer.h"

namespace tesk::test {

class FakeRenderer : public Renderer {
public:
    // The host must not be null once frames are rendered, as renderFrame uses it unchecked. With
    // startsUp false, loadDirect3D still succeeds and onApplicationInit is the step that fails.
    explicit FakeRenderer(IRenderHost* host, bool startsUp = true)
        : Renderer(host, kTypeDirect3D9), startsUp_(startsUp) {}

    // A call of renderFrame raises either frames or skipped, not both: three calls with one skip
    // leave frames at 2 and skipped at 1.
    int frames = 0;
    int skipped = 0;
    int resets = 0;
    bool loaded = false;
    std::vector<std::string> screenshots;

    int32_t renderFrame() override {
        // The host is asked once per call and before the draw event, so a skipped frame raises no
        // event.
        if (host_->takeSkipDraw()) {
            ++skipped;
            return 0;
        }
        host_->dispatchDraw();
        // Counted after the event returns, so a draw handler that reads frames during the first
        // frame still sees 0.
        ++frames;
        return 0;
    }
    bool loadDirect3D() override {
        loaded = true;
        return true;
    }
    bool onApplicationInit() override { return startsUp_; }
    void resetDevice() override { ++resets; }
    // The text is copied into the list, so the caller may reuse its buffer; fileName must not be
    // null.
    void saveScreenshot(const char* fileName) override { screenshots.emplace_back(fileName); }

    // Callers get null here, so code under test must not go through the device.
    gfx::Device* getDevice() override { return nullptr; }
    void beginFrame(int) override {}
    void endFrame() override {}
    void begin3D() override {}
    void clear() override {}
    void clearColour() override {}
    void clearDepth() override {}
    int32_t present() override { return 0; }
    void renderParticles() override {}
    void drawScreenQuad(float, float) override {}
    void setOrtho(int, int, float, float) override {}
    void setOrthoPixel(int, int, float, float) override {}
    void applyCamera() override {}
    void drawTrianglesUP(uint32_t, const void*, uint32_t, uint32_t) override {}
    void drawTriangleStripUP(uint32_t, const void*, uint32_t, uint32_t) override {}
    // Reports failure and leaves the caller's buffer pointer as it was, so the result has to be
    // checked before the pointer is used.
    bool createVertexBuffer(uint32_t, uint32_t, uint32_t, int32_t, gfx::VertexBuffer**) override {
        return false;
    }
    bool createIndexBuffer(uint32_t, uint32_t, int32_t, int32_t, gfx::IndexBuffer**) override {
        return false;
    }
    bool isDirect3D9Ex() const override { return false; }
    bool shaderSupport() const override { return false; }
    VertexFormat* createVertexFormat() override { return nullptr; }
    VertexBatch* createVertexBatch() override { return nullptr; }
    void releaseDevice() override {}
    void setFog(float, float, uint32_t) override {}
    void getViewport(int& x, int& y, int& width, int& height) override { x = y = width = height = 0; }
    void setViewport(int, int, int, int) override {}
    // Leaves the caller's matrix unchanged; the matrix setters store nothing to read back.
    void getMatrix(int32_t, Matrix4f&) override {}
    gfx::Texture* getRenderTargetTexture() override { return nullptr; }
    void pushMatrix() override {}
    void popMatrix() override {}
    void translate(float, float, float) override {}
    void translateBy(float, float, float) override {}
    void loadIdentity() override {}
    void scale(float, float, float) override {}
    void rotate(float, float, float, float) override {}
    void setMatrix(int32_t, const Matrix4f&) override {}
    void multiplyMatrix(int32_t, const Matrix4f&) override {}
    void setRenderState(int32_t, uint32_t) override {}
    void setTextureAddress(int32_t, uint32_t) override {}
    // Gives 0 whatever setRenderState was told before.
    uint32_t getRenderState(int32_t) const override { return 0; }
    void setMaterialColour(uint32_t) override {}
    bool readBackBufferPixels(int, int, int, int, uint8_t[4]) override { return false; }
    // Hands back the caller's own out vector untouched, so the result is whatever it held before
    // the call.
    Vector3f& unproject(const Vector3f&, Vector3f& out) override { return out; }
    Vector3f& project(const Vector3f&, Vector3f& out, const Matrix4f*, const Matrix4f*,
                      const Matrix4f*) override {
        return out;
    }
    const char* getAdapterName() const override { return "fake"; }
    int getEmitterCount() const override { return 0; }
    int getActiveEmitterCount() const override { return 0; }
    void setRenderTarget(gfx::BaseTexture*) override {}
    void resetRenderTarget() override {}
    void setupCamera(Camera*) override {}
    int32_t getMultiSampleType() const override { return 0; }
    int32_t getMultiSampleQuality() const override { return 0; }
    void applyLights(Lights*) override {}
    // The callback is not called, so a test that waits for progress gets none from here.
    double gpuTest(const std::function<void()>&, const GpuTestSetup&) override { return 0.0; }

private:
    bool startsUp_;
};

}  // namespace tesk::test
