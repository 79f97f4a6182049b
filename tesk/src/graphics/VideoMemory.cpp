#include "graphics/VideoMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/Log.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ErrorText.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/VertexBuffer.h"

namespace tesk {

struct VideoMemory::Block {
    alignas(DirectXGeometryChunk) unsigned char storage[sizeof(DirectXGeometryChunk) * kChunkBlockSize];
};

namespace {

// Device primitive and primitive count for a chunk kind over n vertices or indices.
bool primitiveOf(int32_t kind, uint32_t n, uint32_t& type, uint32_t& count) {
    switch (kind) {
        case 0: type = gfx::Prim::PointList; count = n; break;
        case 1: type = gfx::Prim::LineList; count = n / 2; break;
        case 2: type = gfx::Prim::TriangleList; count = n / 3; break;
        case 3: type = gfx::Prim::TriangleStrip; count = n >= 3 ? n - 2 : 0; break;
        case 4: type = gfx::Prim::TriangleFan; count = n >= 3 ? n - 2 : 0; break;
        default: return false;
    }
    return count > 0;
}

}  // namespace

VideoMemory::VideoMemory(Renderer* renderer) : renderer_(renderer) {
    blocks_.push_back(std::make_unique<Block>());
    Transforms identity{};
    for (int i = 0; i < 16; i += 5) {
        identity.world[i] = identity.view[i] = identity.projection[i] = 1.0f;
    }
    transforms_.push_back(identity);
}

VideoMemory::~VideoMemory() {
    destroyQueued();
    releaseBuffers();
}

void VideoMemory::openBlock() {
    const size_t block = size_t(queuedCount_ / kChunkBlockSize);
    if (queuedCount_ == 0) {
        // Shader support is settled with the device: asked once a frame.
        highlight_ = renderer_->shaderSupport() ? 1.0f : 0.0f;
    } else if (block == blocks_.size()) {
        Log::warning("VideoMemory::addChunk() More than %d chunks queued in one frame; queue grown\n", queuedCount_);
    }
    if (block == blocks_.size()) {
        blocks_.push_back(std::make_unique<Block>());
    }
    nextRecord_ = reinterpret_cast<DirectXGeometryChunk*>(blocks_[block]->storage);
    blockEnd_ = nextRecord_ + kChunkBlockSize;
}

DirectXGeometryChunk* VideoMemory::addChunk() {
    if (nextRecord_ == blockEnd_) {
        openBlock();
    }
    DirectXGeometryChunk* chunk = new (nextRecord_) DirectXGeometryChunk(this, renderer_, highlight_);
    ++nextRecord_;
    ++queuedCount_;
    return chunk;
}

template <typename Visit>
void VideoMemory::forEachQueued(Visit visit) {
    DirectXGeometryChunk* record = nullptr;
    for (int i = 0; i < queuedCount_; ++i) {
        // The next record, found through its block only when a block begins.
        record = i % kChunkBlockSize == 0
                     ? reinterpret_cast<DirectXGeometryChunk*>(blocks_[size_t(i / kChunkBlockSize)]->storage)
                     : record + 1;
        visit(record);
    }
}

void VideoMemory::destroyQueued() {
    forEachQueued([](DirectXGeometryChunk* chunk) { chunk->~DirectXGeometryChunk(); });
    emptyQueue();
}

void VideoMemory::emptyQueue() {
    queuedCount_ = 0;
    nextRecord_ = nullptr;
    blockEnd_ = nullptr;
}

bool VideoMemory::FrameMemory::grow(uint64_t needed, uint32_t used) {
    constexpr uint64_t kFirstBytes = 64 * 1024;
    // Callers never need more than a frame may hold.
    const uint64_t size = std::min(std::max({needed, capacity * 2, kFirstBytes}), uint64_t(kMaxFrameBytes));
    std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[size]);
    if (!grown) {
        Log::error("VideoMemory::grow() Out of memory for %llu bytes of frame data\n",
                   (unsigned long long)size);
        return false;
    }
    if (used > 0) {
        std::memcpy(grown.get(), bytes.get(), used);
    }
    bytes = std::move(grown);
    capacity = size;
    return true;
}

uint32_t VideoMemory::recordNewTransforms(const gfx::Device& device, uint64_t revision) {
    const gfx::Device::State& state = device.getState();
    const Transforms& last = transforms_[recordedIndex_];
    if (std::memcmp(last.world, state.world, sizeof last.world) != 0 ||
        std::memcmp(last.view, state.view, sizeof last.view) != 0 ||
        std::memcmp(last.projection, state.projection, sizeof last.projection) != 0) {
        Transforms current;
        std::memcpy(current.world, state.world, sizeof current.world);
        std::memcpy(current.view, state.view, sizeof current.view);
        std::memcpy(current.projection, state.projection, sizeof current.projection);
        transforms_.push_back(current);
        recordedIndex_ = uint32_t(transforms_.size() - 1);
    }
    recordedHeld_ = true;
    recordedRevision_ = revision;
    return recordedIndex_;
}

void VideoMemory::sendTransforms(gfx::Device& device, uint32_t index) {
    if (sentHeld_ && index == sentIndex_ && device.getTransformRevision() == sentRevision_) {
        return;
    }
    const Transforms& wanted = transforms_[index];
    const gfx::Device::State& state = device.getState();
    if (std::memcmp(state.world, wanted.world, sizeof wanted.world) != 0) {
        device.setTransform(gfx::Transform::World, wanted.world);
    }
    if (std::memcmp(state.projection, wanted.projection, sizeof wanted.projection) != 0) {
        device.setTransform(gfx::Transform::Projection, wanted.projection);
    }
    if (std::memcmp(state.view, wanted.view, sizeof wanted.view) != 0) {
        device.setTransform(gfx::Transform::View, wanted.view);
    }
    sentHeld_ = true;
    sentIndex_ = index;
    sentRevision_ = device.getTransformRevision();
}

void VideoMemory::bindOwnMaterial(ChunkMaterial& material) {
    if (boundHeld_ && renderer_->getStateRevision() == boundRevision_) {
        if (material.sameLook(bound_)) {
            return;
        }
        material.bindOver(*renderer_, bound_);
    } else {
        material.bind(*renderer_);
    }
    bound_ = material;
    boundHeld_ = true;
    boundRevision_ = renderer_->getStateRevision();
}

void VideoMemory::setCulling(uint32_t value) {
    const bool held = boundHeld_ && renderer_->getStateRevision() == boundRevision_;
    renderer_->setRenderState(27, value);
    if (held) {
        boundRevision_ = renderer_->getStateRevision();
    }
}

void VideoMemory::releaseBuffers() {
    boundHeld_ = false;
    unlockBuffers();
    gfx::releaseAndClear(vertexBuffer_);
    gfx::releaseAndClear(indexBuffer_);
    vertexCapacity_ = 0;
    indexCapacity_ = 0;
}

void VideoMemory::unlockBuffers() {
    if (vertexLocked_ && vertexBuffer_ != nullptr) {
        vertexBuffer_->unlock();
    }
    if (indexLocked_ && indexBuffer_ != nullptr) {
        indexBuffer_->unlock();
    }
    vertexLocked_ = false;
    indexLocked_ = false;
}

uint8_t* VideoMemory::reserveVerticesSlowly(uint32_t count, uint32_t stride, uint32_t& base) {
    if (count == 0 || stride == 0) {
        return nullptr;
    }
    // After a reservation of the same stride the next free byte is a multiple of it already.
    uint64_t start = vertexBytesReserved_;
    uint32_t first = reservedVertices_;
    if (stride != reservedStride_) {
        first = uint32_t((start + stride - 1) / stride);
        start = uint64_t(first) * stride;
    }
    const uint64_t end = start + uint64_t(count) * stride;
    if (end > kMaxFrameBytes) {
        Log::error(
            "VideoMemory::reserveVertices() %u vertices of %u bytes do not fit this frame's %u bytes\n",
            count, stride, kMaxFrameBytes);
        return nullptr;
    }
    if (end > vertexMemory_.capacity && !vertexMemory_.grow(end, vertexBytesReserved_)) {
        return nullptr;
    }
    base = first;
    reservedStride_ = stride;
    reservedVertices_ = first + count;
    vertexBytesReserved_ = uint32_t(end);
    return vertexMemory_.bytes.get() + start;
}

uint16_t* VideoMemory::reserveIndicesSlowly(uint32_t count, uint32_t& start) {
    if (count == 0) {
        return nullptr;
    }
    const uint64_t end = uint64_t(indicesReserved_) + count;
    if (end * 2 > kMaxFrameBytes) {
        Log::error("VideoMemory::reserveIndices() %u indices do not fit this frame's %u bytes\n", count,
                   kMaxFrameBytes);
        return nullptr;
    }
    if (end * 2 > indexMemory_.capacity && !indexMemory_.grow(end * 2, indicesReserved_ * 2)) {
        return nullptr;
    }
    start = indicesReserved_;
    indicesReserved_ = uint32_t(end);
    return reinterpret_cast<uint16_t*>(indexMemory_.bytes.get()) + start;
}

bool VideoMemory::prepareBuffers() {
    buffersBound_ = false;
    const uint32_t vertexBytes = vertexBytesReserved_;
    const uint32_t indexBytes = indicesReserved_ * 2;
    gfx::Device* device = renderer_->getDevice();
    if (vertexBytes == 0 || device == nullptr) {
        return false;
    }
    if (vertexBuffer_ == nullptr || indexBuffer_ == nullptr || vertexCapacity_ < vertexBytes ||
        indexCapacity_ < indexBytes) {
        releaseBuffers();
        const bool ex = renderer_->isDirect3D9Ex();
        const uint32_t usage = ex ? gfx::Usage::Dynamic | gfx::Usage::WriteOnly : 0;
        const uint32_t pool = ex ? gfx::Pool::Default : gfx::Pool::Managed;
        const uint32_t indexSize = indexBytes > 0 ? indexBytes : 1024;
        gfx::Result result = device->createVertexBuffer(vertexBytes, usage, 0, pool, &vertexBuffer_);
        if (!gfx::failed(result)) {
            result = device->createIndexBuffer(indexSize, usage, gfx::Format::Index16, pool, &indexBuffer_);
        }
        if (gfx::failed(result)) {
            Log::error("VideoMemory::prepareBuffers() Failed to create the queue buffers. Error (%s): %s\n",
                       gfx::ErrorText::name(result), gfx::ErrorText::description(result));
            releaseBuffers();
            return false;
        }
        vertexCapacity_ = vertexBytes;
        indexCapacity_ = indexSize;
    }
    unlockBuffers();
    void* data = nullptr;
    gfx::Result result = vertexBuffer_->lock(0, 0, &data, gfx::Lock::Discard);
    if (!gfx::failed(result)) {
        vertexLocked_ = true;
        std::memcpy(data, vertexMemory_.bytes.get(), vertexBytes);
        result = indexBuffer_->lock(0, 0, &data, gfx::Lock::Discard);
    }
    if (!gfx::failed(result)) {
        indexLocked_ = true;
        if (indexBytes > 0) {
            std::memcpy(data, indexMemory_.bytes.get(), indexBytes);
        }
    }
    if (gfx::failed(result)) {
        Log::error("VideoMemory::prepareBuffers() Failed to lock the queue buffers. Error (%s): %s\n",
                   gfx::ErrorText::name(result), gfx::ErrorText::description(result));
        unlockBuffers();
        return false;
    }
    return true;
}

void VideoMemory::bindBuffers(uint32_t stride) {
    if (!buffersBound_) {
        unlockBuffers();
        buffersBound_ = true;
    }
    gfx::Device* device = renderer_->getDevice();
    device->setStreamSource(0, vertexBuffer_, 0, stride);
    device->setIndices(indexBuffer_);
}

void VideoMemory::drawIndexed(uint32_t indexCount, int32_t kind, uint32_t baseVertex, uint32_t vertexCount,
                              uint32_t startIndex) {
    uint32_t type = 0;
    uint32_t count = 0;
    if (!primitiveOf(kind, indexCount, type, count)) {
        return;
    }
    const gfx::Result result =
        renderer_->getDevice()->drawIndexedPrimitive(type, int32_t(baseVertex), 0, vertexCount, startIndex, count);
    if (gfx::failed(result)) {
        Log::error("VideoMemory::drawIndexed() Draw failed. Error (%s): %s\n", gfx::ErrorText::name(result),
                   gfx::ErrorText::description(result));
    }
}

void VideoMemory::draw(uint32_t vertexCount, int32_t kind, uint32_t baseVertex) {
    uint32_t type = 0;
    uint32_t count = 0;
    if (!primitiveOf(kind, vertexCount, type, count)) {
        return;
    }
    const gfx::Result result = renderer_->getDevice()->drawPrimitive(type, baseVertex, count);
    if (gfx::failed(result)) {
        Log::error("VideoMemory::draw() Draw failed. Error (%s): %s\n", gfx::ErrorText::name(result),
                   gfx::ErrorText::description(result));
    }
}

void VideoMemory::flush() {
    if (flushing_) {
        return;
    }
    flushing_ = true;
    sentHeld_ = false;
    setCulling(0);
    if (renderer_->getDevice() != nullptr) {
        // One pass places what was not copied when queued, joins runs and lets go of every
        // chunk that will not draw, so the drawing pass visits only the chunks that draw.
        drawing_.clear();
        DirectXGeometryChunk* run = nullptr;
        forEachQueued([&](DirectXGeometryChunk* record) {
            if (!record->prepareAfter(run) && record->isPrepared()) {
                run = record;
                drawing_.push_back(record);
            } else {
                record->~DirectXGeometryChunk();
            }
        });
        const bool ready = !drawing_.empty() && prepareBuffers();
        uint32_t boundStride = 0;
        for (DirectXGeometryChunk* chunk : drawing_) {
            if (ready) {
                if (chunk->getStride() != boundStride) {
                    bindBuffers(chunk->getStride());
                    boundStride = chunk->getStride();
                }
                chunk->draw(0);
            }
            chunk->~DirectXGeometryChunk();
        }
        drawing_.clear();
        unlockBuffers();
        emptyQueue();
    } else {
        destroyQueued();
    }
    setCulling(1);
    transforms_.resize(1);
    recordedHeld_ = false;
    recordedIndex_ = kIdentityTransforms;
    vertexBytesReserved_ = 0;
    indicesReserved_ = 0;
    reservedStride_ = 0;
    reservedVertices_ = 0;
    flushing_ = false;
}

}  // namespace tesk
