/*
 * Except for testCooperativeLevel, an override runs the Device version first, so the inherited
 * state_ is kept as on any device, and then passes the result to record, which counts the call and
 * stores it with up to three of its arguments. Failed calls are recorded too, with their result. A
 * successful draw also goes through recordDraw, which copies state_ and the vertices as they are
 * at that moment. recordsMutex_ guards the two record vectors, while the counters are atomic and
 * move even when records are switched off.
 */
#include "platform/gfx/RecordingDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/BaseTexture.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexLayout.h"

namespace tesk::gfx {

namespace {

// Whether every index of the range lies in [low, end): the lowest and highest are found in one
// pass without a branch per index.
template <typename Index>
bool indicesWithin(const Index* indices, uint32_t count, uint32_t low, uint64_t end) {
    // The start values are the opposite extremes, so the first index replaces both. Indices 4, 7,
    // 5 end with lowest 4 and highest 7, which fits low 4 with end 8 but not with end 7.
    Index lowest = ~Index(0);
    Index highest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        lowest = std::min(lowest, indices[i]);
        highest = std::max(highest, indices[i]);
    }
    // With no index read, lowest and highest still hold their start values and say nothing about
    // the range, so an empty range passes by its own test.
    return count == 0 || (lowest >= low && highest < end);
}

}  // namespace

// Empties the stored records only. The call, draw and reset counters run on, so after this
// getCallCount no longer matches the size of getCalls.
void RecordingDevice::clearRecords() {
    std::lock_guard lock(recordsMutex_);
    calls_.clear();
    draws_.clear();
}

// Scans under the lock and returns copies, so the result stays valid when more calls are recorded
// or the records are cleared.
std::vector<RecordingDevice::Call> RecordingDevice::callsOf(Op op) const {
    std::vector<Call> found;
    std::lock_guard lock(recordsMutex_);
    for (const Call& call : calls_) {
        if (call.op == op) {
            found.push_back(call);
        }
    }
    return found;
}

// Returns the result unchanged, so an override can run the base call, record it and return in one
// expression. The base call is an argument here, so it has finished before the counter moves or
// the lock is taken.
Result RecordingDevice::record(Op op, Result result, uint32_t a, uint32_t b, uint32_t c) {
    ++callCount_;
    if (keep_) {
        std::lock_guard lock(recordsMutex_);
        calls_.push_back(Call{op, a, b, c, result});
    }
    return result;
}

// Takes a snapshot of a draw the base device has accepted; callers skip it for a failed one. base
// is the address of vertex 0 with the stream offset already added. A draw without indices walks on
// from firstVertex, while an indexed one passes 0 there and uses firstIndex and baseVertex.
void RecordingDevice::recordDraw(uint32_t type, uint32_t primitiveCount, bool indexed, const uint8_t* base,
                                 uint32_t stride, const uint8_t* indices, uint32_t indexSize, uint32_t firstIndex,
                                 int32_t baseVertex, uint32_t firstVertex) {
    ++drawCount_;
    if (!keep_) {
        return;
    }
    DrawRecord draw;
    draw.primitiveType = type;
    draw.primitiveCount = primitiveCount;
    draw.indexed = indexed;
    // Matrices and states are copied by value, so a later change of state does not alter a stored
    // draw.
    std::memcpy(draw.world, state_.world, sizeof draw.world);
    std::memcpy(draw.view, state_.view, sizeof draw.view);
    std::memcpy(draw.projection, state_.projection, sizeof draw.projection);
    draw.fvf = state_.fvf;
    draw.stride = stride;
    std::memcpy(draw.renderStates, state_.renderStates, sizeof draw.renderStates);
    std::memcpy(draw.stage0, state_.stageStates[0], sizeof draw.stage0);
    std::memcpy(draw.sampler0, state_.samplerStates[0], sizeof draw.sampler0);
    draw.texture0 = state_.textures[0];
    draw.material = state_.material;
    draw.scissor = state_.scissor;
    draw.viewport = state_.viewport;
    const uint32_t count = vertexCountOf(type, primitiveCount);
    // Vertices are stored once per use, packed at the draw's stride: an index that occurs twice
    // gives two copies.
    draw.vertices.resize(size_t(count) * stride);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t vertex = firstVertex + i;
        if (indexed) {
            // With 2-byte indices, firstIndex 6 and i 0, the index is read at byte 12. If it holds
            // 3 and baseVertex is 10, vertex 13 is copied, which at stride 24 starts at byte 312
            // of base.
            const uint8_t* at = indices + size_t(firstIndex + i) * indexSize;
            if (indexSize == 2) {
                uint16_t v;
                std::memcpy(&v, at, 2);
                vertex = v;
            } else {
                std::memcpy(&vertex, at, 4);
            }
            // A negative baseVertex works through unsigned wrap-around: index 5 with baseVertex -2
            // gives vertex 3.
            vertex += uint32_t(baseVertex);
        }
        std::memcpy(draw.vertices.data() + size_t(i) * stride, base + size_t(vertex) * stride, stride);
    }
    // The lock is taken only for the push, so copying a large draw does not hold up another thread
    // that is recording.
    std::lock_guard lock(recordsMutex_);
    draws_.push_back(std::move(draw));
}

Result RecordingDevice::beginScene() { return record(Op::BeginScene, Device::beginScene()); }

Result RecordingDevice::endScene() { return record(Op::EndScene, Device::endScene()); }

// The base present runs in either case; a pending loss then replaces its result. The flag is used
// up here, so one loseDevice call spoils a single present, and needsReset_ carries the condition
// on until a reset succeeds.
Result RecordingDevice::present() {
    Result result = Device::present();
    if (lost_) {
        lost_ = false;
        needsReset_ = true;
        result = Err::DeviceLost;
    }
    return record(Op::Present, result);
}

// Polling leaves no trace: this call is neither counted nor recorded.
Result RecordingDevice::testCooperativeLevel() { return needsReset_ ? Err::DeviceNotReset : Err::Ok; }

// A failed reset leaves needsReset_ and the reset count as they were but is still recorded. The
// parameters are read after the base call, so the record shows the values they hold by then.
Result RecordingDevice::reset(PresentParameters& parameters) {
    const Result result = Device::reset(parameters);
    if (!failed(result)) {
        needsReset_ = false;
        ++resets_;
    }
    return record(Op::Reset, result, parameters.backBufferWidth, parameters.backBufferHeight, parameters.windowed);
}

Result RecordingDevice::clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z,
                              uint32_t stencil) {
    // The depth is recorded as its raw float bits, since the record fields are integers: 1.0f is
    // stored as 0x3F800000. The rectangles and their count are not recorded.
    uint32_t zBits;
    std::memcpy(&zBits, &z, sizeof zBits);
    return record(Op::Clear, Device::clear(count, rects, flags, argb, z, stencil), flags, argb, zBits);
}

Result RecordingDevice::setTransform(uint32_t kind, const float matrix[16]) {
    return record(Op::SetTransform, Device::setTransform(kind, matrix), kind);
}

Result RecordingDevice::setViewport(const Viewport& viewport) {
    // Width and height share c, 16 bits each: 640 by 480 becomes 0x028001E0. Read them back with c
    // >> 16 and c & 0xFFFF.
    return record(Op::SetViewport, Device::setViewport(viewport), viewport.x, viewport.y,
                  viewport.width << 16 | (viewport.height & 0xFFFF));
}

Result RecordingDevice::setScissorRect(const Rect& rect) {
    // Packed like the viewport, but c holds the right and bottom edges, not a width and height.
    return record(Op::SetScissorRect, Device::setScissorRect(rect), uint32_t(rect.left), uint32_t(rect.top),
                  uint32_t(rect.right) << 16 | (uint32_t(rect.bottom) & 0xFFFF));
}

Result RecordingDevice::setRenderState(uint32_t state, uint32_t value) {
    return record(Op::SetRenderState, Device::setRenderState(state, value), state, value);
}

Result RecordingDevice::setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    return record(Op::SetTextureStageState, Device::setTextureStageState(stage, type, value), stage, type, value);
}

Result RecordingDevice::setSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
    return record(Op::SetSamplerState, Device::setSamplerState(sampler, type, value), sampler, type, value);
}

Result RecordingDevice::setMaterial(const Material& material) {
    return record(Op::SetMaterial, Device::setMaterial(material));
}

// c: the kind of a set texture (BaseTexture::Kind).
Result RecordingDevice::setTexture(uint32_t stage, BaseTexture* texture) {
    // b tells a cleared stage from a set one. c alone could not, because it is 0 for a null
    // texture and may be 0 for a kind as well.
    return record(Op::SetTexture, Device::setTexture(stage, texture), stage, texture != nullptr ? 1 : 0,
                  texture != nullptr ? uint32_t(texture->getKind()) : 0);
}

Result RecordingDevice::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                           VertexBuffer** out) {
    // The vertex format is not part of the record.
    return record(Op::CreateVertexBuffer, Device::createVertexBuffer(length, usage, fvf, pool, out), length, usage,
                  pool);
}

Result RecordingDevice::createIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                          IndexBuffer** out) {
    // Here b is the format, unlike vertex buffers, where it is the usage.
    return record(Op::CreateIndexBuffer, Device::createIndexBuffer(length, usage, format, pool, out), length, format,
                  pool);
}

Result RecordingDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                      uint32_t format, uint32_t pool, Texture** out) {
    // Only the size and usage are kept; levels, format and pool are not.
    return record(Op::CreateTexture, Device::createTexture(width, height, levels, usage, format, pool, out), width,
                  height, usage);
}

// a: width (edge), b: height, c: depth of a volume, format of a cube.
Result RecordingDevice::createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                            uint32_t usage, uint32_t format, uint32_t pool, VolumeTexture** out) {
    return record(Op::CreateVolumeTexture,
                  Device::createVolumeTexture(width, height, depth, levels, usage, format, pool, out), width, height,
                  depth);
}

Result RecordingDevice::createCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                          uint32_t pool, CubeTexture** out) {
    // The edge fills both a and b, so width and height are read from the same fields as for the
    // other textures.
    return record(Op::CreateCubeTexture, Device::createCubeTexture(edge, levels, usage, format, pool, out), edge, edge,
                  format);
}

Result RecordingDevice::createVertexDeclaration(const VertexElement* elements, VertexDeclaration** out) {
    return record(Op::CreateVertexDeclaration, Device::createVertexDeclaration(elements, out));
}

Result RecordingDevice::setVertexDeclaration(VertexDeclaration* declaration) {
    return record(Op::SetVertexDeclaration, Device::setVertexDeclaration(declaration), declaration != nullptr);
}

Result RecordingDevice::setFVF(uint32_t fvf) { return record(Op::SetFvf, Device::setFVF(fvf), fvf); }

Result RecordingDevice::setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    // a says whether a buffer was bound. The stream number is not recorded.
    return record(Op::SetStreamSource, Device::setStreamSource(stream, buffer, offset, stride), buffer != nullptr,
                  offset, stride);
}

Result RecordingDevice::setIndices(IndexBuffer* buffer) {
    return record(Op::SetIndices, Device::setIndices(buffer), buffer != nullptr);
}

// state_.stream is followed only after the base device has accepted the draw. The draw record is
// stored before the call record.
Result RecordingDevice::drawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    const Result result = Device::drawPrimitive(type, startVertex, primitiveCount);
    if (!failed(result)) {
        recordDraw(type, primitiveCount, false, state_.stream->getData() + state_.streamOffset, state_.streamStride,
                   nullptr, 0, 0, 0, startVertex);
    }
    return record(Op::DrawPrimitive, result, type, startVertex, primitiveCount);
}

// Adds a check of the index values to what the base device does. A draw that fails it appears
// among the calls as InvalidCall, but adds no draw record and does not move the draw count.
Result RecordingDevice::drawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex,
                                             uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) {
    Result result = Device::drawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
    if (!failed(result)) {
        // Every index must stay inside the declared vertex range.
        const uint32_t count = vertexCountOf(type, primitiveCount);
        // The sum is made in 64 bits so that it cannot wrap. minIndex 4 with vertexCount 4 gives
        // end 8, so indices 4 to 7 are allowed. The raw index values are tested, before baseVertex
        // is added.
        const uint64_t end = uint64_t(minIndex) + vertexCount;
        // The pointer is cast to the index type before startIndex is added, so startIndex counts
        // indices, not bytes.
        const uint8_t* data = state_.indices->getData();
        const bool within =
            state_.indices->getIndexSize() == 2
                ? indicesWithin(reinterpret_cast<const uint16_t*>(data) + startIndex, count, minIndex, end)
                : indicesWithin(reinterpret_cast<const uint32_t*>(data) + startIndex, count, minIndex, end);
        if (!within) {
            result = Err::InvalidCall;
        }
    }
    if (!failed(result)) {
        recordDraw(type, primitiveCount, true, state_.stream->getData() + state_.streamOffset, state_.streamStride,
                   state_.indices->getData(), state_.indices->getIndexSize(), startIndex, baseVertex, 0);
    }
    return record(Op::DrawIndexedPrimitive, result, type, startIndex, primitiveCount);
}

// The vertices come straight from the caller's memory, not from the bound stream. recordDraw
// copies them, so the caller may reuse that memory afterwards.
Result RecordingDevice::drawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* data, uint32_t stride) {
    const Result result = Device::drawPrimitiveUP(type, primitiveCount, data, stride);
    if (!failed(result)) {
        recordDraw(type, primitiveCount, false, static_cast<const uint8_t*>(data), stride, nullptr, 0, 0, 0, 0);
    }
    return record(Op::DrawPrimitiveUP, result, type, primitiveCount, stride);
}

Result RecordingDevice::setRenderTarget(uint32_t index, Surface* surface) {
    // Only the index is recorded, so the record does not show which surface was set or whether it
    // was null.
    return record(Op::SetRenderTarget, Device::setRenderTarget(index, surface), index);
}

Result RecordingDevice::setDepthStencilSurface(Surface* surface) {
    return record(Op::SetDepthStencilSurface, Device::setDepthStencilSurface(surface));
}

Result RecordingDevice::getRenderTargetData(Surface* target, Surface* destination) {
    return record(Op::GetRenderTargetData, Device::getRenderTargetData(target, destination));
}

Result RecordingDevice::setVertexShaderConstantF(uint32_t start, const float* data, uint32_t count) {
    // Vertex and pixel constants share one Op: a is 1 for vertex and 0 for pixel. The constant
    // values themselves are not recorded.
    return record(Op::SetShaderConstant, Device::setVertexShaderConstantF(start, data, count), 1, start, count);
}

Result RecordingDevice::setPixelShaderConstantF(uint32_t start, const float* data, uint32_t count) {
    return record(Op::SetShaderConstant, Device::setPixelShaderConstantF(start, data, count), 0, start, count);
}

}  // namespace tesk::gfx
