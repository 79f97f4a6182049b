/*
 * Declares the records and the device that fills them. Overrides feed calls_ through record and
 * draws_ through recordDraw; tests read them back through getCalls, getDraws and callsOf, and
 * start afresh with clearRecords. With keep_ off only the counters grow. A lost device is
 * simulated in steps: loseDevice arms it, the next present reports it, testCooperativeLevel then
 * asks for a reset, and a successful reset ends it.
 */
#pragma once
// A device with no OpenGL behind it that records what it was sent, for tests and benchmarks:
// every call in order, and for every draw the transforms, states and the vertices it read.
// It keeps the state like any device, so gets answer what was set.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/gfx/Device.h"

namespace tesk::gfx {

class RecordingDevice : public Device {
public:
    // The pixel and vertex constant setters both use SetShaderConstant. testCooperativeLevel has
    // no value here because it is not recorded.
    enum class Op : uint16_t {
        BeginScene, EndScene, Present, Reset, Clear, SetTransform, SetViewport, SetScissorRect,
        SetRenderState, SetTextureStageState, SetSamplerState, SetMaterial, SetTexture, SetFvf,
        SetVertexDeclaration, SetStreamSource, SetIndices, DrawPrimitive, DrawIndexedPrimitive,
        DrawPrimitiveUP, SetRenderTarget, SetDepthStencilSurface, GetRenderTargetData,
        CreateVertexBuffer, CreateIndexBuffer, CreateTexture, CreateVertexDeclaration,
        SetShaderConstant, CreateVolumeTexture, CreateCubeTexture
    };

    // One recorded call. What a, b and c mean depends on op and is decided by the override that
    // records it; fields an override does not fill stay 0.
    struct Call {
        Op op;
        uint32_t a = 0;
        uint32_t b = 0;
        uint32_t c = 0;
        Result result = Err::Ok;
    };

    // The state at the moment of one successful draw. The arrays have no initial values;
    // recordDraw fills them before the record is stored.
    struct DrawRecord {
        uint32_t primitiveType = 0;
        uint32_t primitiveCount = 0;
        bool indexed = false;
        float world[16];
        float view[16];
        float projection[16];
        uint32_t fvf = 0;
        uint32_t stride = 0;
        uint32_t renderStates[RS::Count];
        // Only stage 0 and sampler 0 are kept, so the states of further stages cannot be checked
        // from a draw record.
        uint32_t stage0[TSS::Count];
        uint32_t sampler0[Samp::Count];
        // A plain pointer for comparing identity. The record takes no reference, so it does not
        // keep the texture alive.
        const BaseTexture* texture0 = nullptr;
        Material material;
        Rect scissor;
        Viewport viewport;
        // The vertices the draw read, in drawing order (indices resolved).
        std::vector<uint8_t> vertices;
    };

    explicit RecordingDevice(const PresentParameters& parameters) : Device(parameters) {}

    // Off: only the counters move (for benchmarks). The record vectors are read while no
    // loader is running.
    void setKeepRecords(bool keep) { keep_ = keep; }
    // This and getDraws return the live vector without locking. Recording another call may move
    // its elements, so do not hold pointers or iterators into it across device calls.
    const std::vector<Call>& getCalls() const { return calls_; }
    const std::vector<DrawRecord>& getDraws() const { return draws_; }
    // Includes failed calls and calls made while records are off, and is not set back by
    // clearRecords. getDrawCount differs in that it counts successful draws only.
    uint64_t getCallCount() const { return callCount_; }
    uint64_t getDrawCount() const { return drawCount_; }
    void clearRecords();
    // Calls of one kind, in order.
    std::vector<Call> callsOf(Op op) const;

    // The next present reports a lost device; the device then asks for a reset.
    void loseDevice() { lost_ = true; }
    // Successful resets only; a failed one shows just in the call records.
    int getResetCount() const { return resets_; }

    Result beginScene() override;
    Result endScene() override;
    Result present() override;
    Result testCooperativeLevel() override;
    Result reset(PresentParameters& parameters) override;
    Result clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    Result setTransform(uint32_t kind, const float matrix[16]) override;
    Result setViewport(const Viewport& viewport) override;
    Result setScissorRect(const Rect& rect) override;
    Result setRenderState(uint32_t state, uint32_t value) override;
    Result setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    Result setSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    Result setMaterial(const Material& material) override;
    Result setTexture(uint32_t stage, BaseTexture* texture) override;
    Result createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, VertexBuffer** out) override;
    Result createIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, IndexBuffer** out) override;
    Result createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                         uint32_t pool, Texture** out) override;
    Result createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                               uint32_t format, uint32_t pool, VolumeTexture** out) override;
    Result createCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                             CubeTexture** out) override;
    Result createVertexDeclaration(const VertexElement* elements, VertexDeclaration** out) override;
    Result setVertexDeclaration(VertexDeclaration* declaration) override;
    Result setFVF(uint32_t fvf) override;
    Result setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    Result setIndices(IndexBuffer* buffer) override;
    Result drawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result drawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                uint32_t startIndex, uint32_t primitiveCount) override;
    Result drawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* data, uint32_t stride) override;
    Result setRenderTarget(uint32_t index, Surface* surface) override;
    Result setDepthStencilSurface(Surface* surface) override;
    Result getRenderTargetData(Surface* target, Surface* destination) override;
    Result setVertexShaderConstantF(uint32_t start, const float* data, uint32_t count) override;
    Result setPixelShaderConstantF(uint32_t start, const float* data, uint32_t count) override;

private:
    // Counts the call, stores it if records are kept, and hands back result.
    Result record(Op op, Result result, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0);
    // Counts the draw and, if records are kept, stores its state and vertices. indices may be null
    // when indexed is false.
    void recordDraw(uint32_t type, uint32_t primitiveCount, bool indexed, const uint8_t* base, uint32_t stride,
                    const uint8_t* indices, uint32_t indexSize, uint32_t firstIndex, int32_t baseVertex,
                    uint32_t firstVertex);

    // Checked after the counters have moved, so turning it off saves the copying and the lock but
    // not the counting.
    bool keep_ = true;
    // The loader thread creates resources while the main thread draws.
    mutable std::mutex recordsMutex_;
    std::vector<Call> calls_;
    std::vector<DrawRecord> draws_;
    // Atomic because the counters are raised outside recordsMutex_ by whichever thread makes the
    // call.
    std::atomic<uint64_t> callCount_ = 0;
    std::atomic<uint64_t> drawCount_ = 0;
    // Set by loseDevice and cleared by the next present, which sets needsReset_ in its place.
    bool lost_ = false;
    // While set, testCooperativeLevel answers DeviceNotReset. Only a successful reset clears it;
    // other calls are not refused because of it.
    bool needsReset_ = false;
    int resets_ = 0;
};

}  // namespace tesk::gfx
