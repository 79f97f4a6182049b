#pragma once
// The graphics device as the renderer sees it, shaped like a Direct3D 9 device: states and
// transforms are set one by one and kept here (with Direct3D's defaults), resources are made
// by the device and drawn from through streams. The OpenGL device and the recording device
// derive from it. State calls and draws belong to the main thread; resource creation and
// resource locks may come from another thread and are guarded by the device lock.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/gfx/Types.h"

namespace tesk::gfx {

class BaseTexture;
class Buffer;
class CubeTexture;
class IndexBuffer;
class Shader;
class Surface;
class Texture;
class VertexBuffer;
class VertexDeclaration;
class VolumeTexture;

class Device {
public:
    enum class GlObject { Buffer, Texture, Renderbuffer };

    // The device's state as last set.
    struct State {
        uint32_t renderStates[RS::Count] = {};
        uint32_t stageStates[kTextureStages][TSS::Count] = {};
        uint32_t samplerStates[kTextureStages][Samp::Count] = {};
        BaseTexture* textures[kTextureStages] = {};
        float world[16] = {};
        float view[16] = {};
        float projection[16] = {};
        Viewport viewport;
        Rect scissor;
        Material material;
        uint32_t fvf = 0;
        VertexDeclaration* declaration = nullptr;
        VertexBuffer* stream = nullptr;
        uint32_t streamOffset = 0;
        uint32_t streamStride = 0;
        IndexBuffer* indices = nullptr;
        float vertexConstants[kVertexFloatRegisters][4] = {};
        float pixelConstants[kPixelFloatRegisters][4] = {};
        int32_t vertexIntConstants[kIntRegisters][4] = {};
        int32_t pixelIntConstants[kIntRegisters][4] = {};
        Shader* vertexShader = nullptr;
        Shader* pixelShader = nullptr;
    };

    explicit Device(const PresentParameters& parameters);
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Frame.
    virtual Result beginScene();
    virtual Result endScene();
    virtual Result present();
    virtual Result testCooperativeLevel();
    // Adopts the new back-buffer size and mode and returns every state to its default.
    virtual Result reset(PresentParameters& parameters);
    virtual Result clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z, uint32_t stencil);

    // Transforms, viewport, scissor.
    virtual Result setTransform(uint32_t kind, const float matrix[16]);
    virtual Result getTransform(uint32_t kind, float out[16]) const;
    virtual Result setViewport(const Viewport& viewport);
    virtual Result getViewport(Viewport& out) const;
    virtual Result setScissorRect(const Rect& rect);

    // States.
    virtual Result setRenderState(uint32_t state, uint32_t value);
    virtual Result getRenderState(uint32_t state, uint32_t& value) const;
    virtual Result setTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    virtual Result getTextureStageState(uint32_t stage, uint32_t type, uint32_t& value) const;
    virtual Result setSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    virtual Result getSamplerState(uint32_t sampler, uint32_t type, uint32_t& value) const;
    virtual Result setMaterial(const Material& material);
    // The device holds a reference to the texture while it is set.
    virtual Result setTexture(uint32_t stage, BaseTexture* texture);

    // Resources (any thread). The caller owns the one reference of a created object.
    virtual Result createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                      VertexBuffer** out);
    virtual Result createIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                     IndexBuffer** out);
    virtual Result createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                 uint32_t format, uint32_t pool, Texture** out);
    // Volume and cube textures: levels 0 means the full chain; no render targets, no automatic
    // mip levels; formats of BaseTexture::isVolumeOrCubeFormat.
    virtual Result createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                       uint32_t usage, uint32_t format, uint32_t pool, VolumeTexture** out);
    virtual Result createCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                                     CubeTexture** out);
    // elements end with kDeclEnd.
    virtual Result createVertexDeclaration(const VertexElement* elements, VertexDeclaration** out);
    virtual Result createDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format,
                                             uint32_t multiSample, uint32_t quality, bool discard,
                                             Surface** out);
    virtual Result createOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format,
                                               uint32_t pool, Surface** out);

    // Vertex input.
    virtual Result setVertexDeclaration(VertexDeclaration* declaration);
    virtual Result setFVF(uint32_t fvf);
    virtual Result getFVF(uint32_t& fvf) const;
    virtual Result setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    virtual Result setIndices(IndexBuffer* buffer);

    // Drawing.
    virtual Result drawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount);
    virtual Result drawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex,
                                        uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount);
    virtual Result drawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* data, uint32_t stride);

    // Targets. Get* hand out a new reference.
    virtual Result getBackBuffer(Surface** out);
    virtual Result getRenderTarget(uint32_t index, Surface** out);
    // Also resets the viewport to the whole target.
    virtual Result setRenderTarget(uint32_t index, Surface* surface);
    virtual Result getDepthStencilSurface(Surface** out);
    virtual Result setDepthStencilSurface(Surface* surface);
    // Copies a render target into a memory surface of the same size.
    virtual Result getRenderTargetData(Surface* target, Surface* destination);

    // Shader constants (register files of the programs).
    virtual Result setVertexShaderConstantF(uint32_t start, const float* data, uint32_t count);
    virtual Result setPixelShaderConstantF(uint32_t start, const float* data, uint32_t count);
    virtual Result setVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count);
    virtual Result setPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count);

    // Programs (GLSL text, see Shader.h); creation from any thread. A set program is referenced
    // by the device; null returns the stage to the fixed pipeline.
    virtual Result createVertexShader(const void* code, uint32_t size, Shader** out);
    virtual Result createPixelShader(const void* code, uint32_t size, Shader** out);
    virtual Result setVertexShader(Shader* shader);
    virtual Result setPixelShader(Shader* shader);

    const State& getState() const { return state_; }
    // Move with every call that sets render, stage or sampler states, the material, a texture or
    // a program (state revision) or a transform, the viewport, the scissor rectangle or the
    // render target (transform revision), and with every reset: an unchanged revision means
    // nothing of that kind was set in between.
    uint64_t getStateRevision() const { return stateRevision_; }
    uint64_t getTransformRevision() const { return transformRevision_; }
    const PresentParameters& getPresentParameters() const { return parameters_; }
    bool isInScene() const { return inScene_; }
    // The device lock, for resource locks from other threads.
    std::recursive_mutex& getLock() { return lock_; }
    // A resource with an OpenGL object is going away; the object is deleted on the main thread.
    virtual void retireGlObject(GlObject kind, uint32_t name) {}

    // What is alive: objects made by devices (all of the process's devices), and the OpenGL
    // objects and linked programs this device holds (none without OpenGL).
    struct ObjectCounts {
        uint32_t deviceObjects = 0;
        uint32_t glObjects = 0;
        uint32_t glPrograms = 0;
    };
    virtual ObjectCounts countObjects() const;

    // Vertices read by a draw of primitiveCount primitives of that type.
    static uint32_t vertexCountOf(uint32_t type, uint32_t primitiveCount);

protected:
    void setDefaultStates();
    void releaseBindings();
    void releaseShaders();
    // Whether a draw may read indices [start, start + count) and vertices up to base + extent.
    bool indexRangeValid(uint32_t startIndex, uint32_t indexCount) const;
    bool streamRangeValid(uint64_t firstVertex, uint64_t vertexCount) const;
    uint32_t currentStride() const;

    State state_;
    uint64_t stateRevision_ = 0;
    uint64_t transformRevision_ = 0;
    PresentParameters parameters_;
    bool inScene_ = false;
    Surface* backBuffer_ = nullptr;
    Surface* autoDepthStencil_ = nullptr;
    Surface* renderTarget_ = nullptr;
    Surface* depthStencil_ = nullptr;
    std::recursive_mutex lock_;
};

}  // namespace tesk::gfx
