#pragma once
// The renderer over the Direct3D-9-shaped device layer: creates the device for the host's
// window, keeps the engine's render-state cache and maps each engine state to device states,
// builds view and projection from the camera, draws one frame per call with the lost-device
// wait, and rebuilds the device on a size or mode change. Owns the device interface, the
// device, the world-matrix stack and the shared sphere and cylinder buffers.
// Main thread only, except the resource creation operations (also the loader thread).
#include <memory>

#include "graphics/MatrixStack.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/SharedShapes.h"
#include "platform/gfx/Types.h"

namespace tesk {

namespace gfx {
class Interface;
class Surface;
}  // namespace gfx

class DirectX9SceneManager : public Renderer {
public:
    // Engine render-state ids.
    enum State : int32_t {
        kBlend = 10, kDepthTest = 11, kDepthWrite = 12, kTexturing = 13, kLighting = 14, kFog = 15,
        kBlendOp = 16, kDepthBias = 17, kSlopeScaleDepthBias = 18, kStage0Texturing = 19,
        kMaterialColours = 20, kAlphaTest = 21, kAlphaRef = 22, kScissorTest = 23, kAddressU = 24,
        kAddressV = 25, kAddressW = 26, kCullClockwise = 27, kCullCounterClockwise = 28, kCullNone = 29,
        kTextureFactor = 30
    };
    static constexpr int kStateCacheSize = 32;
    // How long the lost-device wait sleeps between two tests of the device.
    static constexpr int kLostDeviceWaitMs = 500;

    // deviceInterface: the device layer to use (owned); null takes the OpenGL one at loadDirect3D.
    explicit DirectX9SceneManager(IRenderHost* host, gfx::Interface* deviceInterface = nullptr);
    ~DirectX9SceneManager() override;

    gfx::Device* getDevice() override { return device_; }
    void beginFrame(int unused) override;
    void endFrame() override;
    void begin3D() override;
    void clear() override;
    void clearColour() override;
    void clearDepth() override;
    int32_t present() override;
    void renderParticles() override;
    void drawScreenQuad(float width, float height) override;
    void setOrtho(int width, int height, float nearPlane, float farPlane) override;
    void setOrthoPixel(int width, int height, float nearPlane, float farPlane) override;
    void applyCamera() override;
    void drawTrianglesUP(uint32_t vertexFormat, const void* data, uint32_t primitiveCount, uint32_t stride) override;
    void drawTriangleStripUP(uint32_t vertexFormat, const void* data, uint32_t primitiveCount,
                             uint32_t stride) override;
    bool createVertexBuffer(uint32_t size, uint32_t usage, uint32_t vertexFormat, int32_t pool,
                            gfx::VertexBuffer** out) override;
    bool createIndexBuffer(uint32_t size, uint32_t usage, int32_t format, int32_t pool,
                           gfx::IndexBuffer** out) override;
    bool isDirect3D9Ex() const override { return attempt_ == 1; }
    bool shaderSupport() const override { return shaderSupport_; }
    VertexFormat* createVertexFormat() override;
    VertexBatch* createVertexBatch() override;
    bool loadDirect3D() override;
    bool onApplicationInit() override;
    void releaseDevice() override;
    int32_t renderFrame() override;
    void resetDevice() override;
    void setFog(float start, float end, uint32_t argb) override;
    void getViewport(int& x, int& y, int& width, int& height) override;
    void setViewport(int top, int left, int width, int height) override;
    void getMatrix(int32_t type, Matrix4f& out) override;
    gfx::Texture* getRenderTargetTexture() override { return nullptr; }
    void pushMatrix() override;
    void popMatrix() override;
    void translate(float x, float y, float z) override;
    void translateBy(float x, float y, float z) override;
    void loadIdentity() override;
    void scale(float x, float y, float z) override;
    void rotate(float degrees, float x, float y, float z) override;
    void setMatrix(int32_t type, const Matrix4f& matrix) override;
    void multiplyMatrix(int32_t type, const Matrix4f& matrix) override;
    void setRenderState(int32_t id, uint32_t value) override;
    void setTextureAddress(int32_t id, uint32_t mode) override;
    uint32_t getRenderState(int32_t id) const override;
    uint64_t getStateRevision() const override;
    void setMaterialColour(uint32_t colour) override;
    bool readBackBufferPixels(int x, int y, int width, int height, uint8_t out[4]) override;
    Vector3f& unproject(const Vector3f& screen, Vector3f& out) override;
    Vector3f& project(const Vector3f& point, Vector3f& out, const Matrix4f* world, const Matrix4f* view,
                      const Matrix4f* projection) override;
    void drawBillboard(const Vector3f& centre, const Matrix4f& view, float size) override;
    void drawQuad(float halfWidth, float halfHeight) override;
    void drawBox(float halfX, float halfY, float halfZ) override;
    const char* getAdapterName() const override { return adapterName_.c_str(); }
    int getEmitterCount() const override;
    int getActiveEmitterCount() const override;
    void setRenderTarget(gfx::BaseTexture* target) override;
    void resetRenderTarget() override;
    void setScissorRect(float left, float top, float right, float bottom) override;
    void setupCamera(Camera* camera) override;
    int32_t getMultiSampleType() const override { return multiSampleType_; }
    int32_t getMultiSampleQuality() const override { return multiSampleQuality_; }
    void applyLights(Lights* lights) override {}
    double gpuTest(const std::function<void()>& progress,
                   const GpuTestSetup& setup = GpuTestSetup()) override;

    SharedShapes& getSharedShapes() { return shapes_; }
    MatrixStack& getMatrixStack() { return stack_; }
    bool isInScene() const { return inScene_; }
    // The processor count that picks the multisampling (the machine's by default).
    void setProcessorCount(int count) { processors_ = count; }

private:
    void setDefaultStates();
    void sendWorld();
    bool createReadBackSurface();
    void releaseTargetSurfaces();
    void fillPresentParameters();

    int32_t multiSampleType_ = 0;
    int32_t multiSampleQuality_ = 0;
    bool inScene_ = false;
    bool shaderSupport_ = false;
    std::unique_ptr<gfx::Interface> interface_;
    gfx::Device* device_ = nullptr;
    MatrixStack stack_;
    gfx::PresentParameters parameters_;
    uint32_t cache_[kStateCacheSize] = {};
    // Moves with every engine render state set; the device's own revision is added to it.
    uint64_t stateRevision_ = 0;
    bool composition_ = false;
    gfx::Surface* savedBackBuffer_ = nullptr;
    gfx::Surface* savedDepthStencil_ = nullptr;
    gfx::Surface* targetSurface_ = nullptr;
    gfx::Surface* targetDepthStencil_ = nullptr;
    gfx::Surface* readBackSurface_ = nullptr;
    int32_t attempt_ = 1;
    int processors_;
    SharedShapes shapes_;
};

}  // namespace tesk
