#pragma once
// The device over OpenGL (compatibility profile): states, transforms and resources are kept by
// the Device base and sent to OpenGL lazily at each draw, only where they differ from what
// OpenGL already has. Keeps Direct3D's conventions for the callers (row-vector matrices,
// depth 0 to 1, pixel centres on whole coordinates, clockwise culling as seen on screen, ARGB
// colours). Owns the OpenGL context; every OpenGL call happens on the thread that created it.
// Present keeps at most kFramesInFlight frames queued in the driver: a software driver draws on
// worker threads behind the caller and holds all of a queued frame's work in memory, so frames
// presented back to back (a load's progress frames, the hardware test) would otherwise pile up.
#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/VertexLayout.h"

namespace tesk::gfx {

class GlShaderPrograms;

class GlDevice : public Device {
public:
    // window: an SDL_Window made for OpenGL; context: its SDL_GLContext, owned from now on.
    GlDevice(void* window, void* context, const PresentParameters& parameters);
    ~GlDevice() override;

    Result beginScene() override;
    // The scene's batched draws reach OpenGL when it ends.
    Result endScene() override;
    Result present() override;
    Result reset(PresentParameters& parameters) override;
    Result clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    Result drawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result drawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                uint32_t startIndex, uint32_t primitiveCount) override;
    Result drawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* data, uint32_t stride) override;
    Result setRenderTarget(uint32_t index, Surface* surface) override;
    Result setDepthStencilSurface(Surface* surface) override;
    Result getRenderTargetData(Surface* target, Surface* destination) override;
    void retireGlObject(GlObject kind, uint32_t name) override;
    ObjectCounts countObjects() const override;

    static constexpr size_t kFramesInFlight = 2;

private:
    struct Applied;
    // Consecutive indexed draws from the same buffers with nothing changed between them, sent
    // to OpenGL as one multi-draw.
    struct Batch {
        uint32_t mode = 0;
        uint32_t indexType = 0;
        uint32_t fvf = 0;
        const VertexDeclaration* declaration = nullptr;
        const VertexBuffer* stream = nullptr;
        const IndexBuffer* indices = nullptr;
        uint32_t offset = 0;
        uint32_t stride = 0;
        const BaseTexture* textures[2] = {};
        bool programmed = false;  // drawn with shader programs: never continued
        // The device's revisions when the batch's states were last found equal to the device's:
        // while they stand, nothing was set since and the states need no comparing.
        uint64_t stateRevision = 0;
        uint64_t transformRevision = 0;
        std::vector<int32_t> counts;
        std::vector<const void*> starts;
        std::vector<int32_t> bases;
        // List primitives: the indices of every draw with its base vertex added, drawn as one.
        bool mergeable = false;
        std::vector<uint32_t> merged;
    };

    bool continuesBatch(uint32_t mode, uint32_t indexType);
    void flushBatch();
    // Appends a draw's indices with its base vertex added to the batch's merged list.
    void mergeIndices(uint32_t startIndex, uint32_t count, int32_t baseVertex);

    void applyGlDefaults();
    void applyState(const VertexLayout& layout);
    void applyRenderStates(bool hasColour);
    void applyTransforms();
    void applyStages();
    void applyTarget();
    void bindTexture(uint32_t unit, BaseTexture* texture);
    void uploadPlain(const Texture& texture, uint32_t dirty);
    void uploadVolume(const VolumeTexture& texture, uint32_t dirty);
    void uploadCube(const CubeTexture& texture, uint32_t dirty);
    void uploadBuffer(Buffer* buffer, uint32_t target);
    void pointArrays(const VertexLayout& layout, uintptr_t base, uint32_t stride);
    const VertexLayout& currentLayout();
    void deleteRetired();
    bool drawingIntoTexture() const;
    uint32_t targetHeight() const;
    void forgetApplied();
    void waitForQueuedFrames();

    void* window_;
    void* context_;
    std::thread::id thread_;
    Applied* applied_;
    GlShaderPrograms* programs_;
    uint32_t layoutFvf_ = 0xFFFFFFFFu;
    VertexLayout fvfLayout_;
    uint32_t framebuffer_ = 0;
    std::vector<std::pair<GlObject, uint32_t>> retired_;
    uint32_t samplers_[kTextureStages] = {};
    Batch batch_;
    uint32_t mergedIndexBuffer_ = 0;
    // Fences (OpenGL sync objects) put in after each present, oldest first.
    std::deque<void*> frameFences_;
    // OpenGL object names this device made and has not deleted.
    uint32_t glNames_ = 0;
};

}  // namespace tesk::gfx
