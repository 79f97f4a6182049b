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
    for (int i = 0; i < queuedCount_; ++i) {
        slot(i)->~DirectXGeometryChunk();
    }
    releaseBuffers();
}

DirectXGeometryChunk* VideoMemory::slot(int index) {
    Block& block = *blocks_[size_t(index / kChunkBlockSize)];
    return reinterpret_cast<DirectXGeometryChunk*>(block.storage) + index % kChunkBlockSize;
}

DirectXGeometryChunk* VideoMemory::addChunk() {
    if (queuedCount_ == int(blocks_.size()) * kChunkBlockSize) {
        Log::warning("VideoMemory::addChunk() More than %d chunks queued in one frame; queue grown\n", queuedCount_);
        blocks_.push_back(std::make_unique<Block>());
    }
    // Shader support is settled with the device: asked once a frame.
    if (queuedCount_ == 0) {
        highlight_ = renderer_->shaderSupport() ? 1.0f : 0.0f;
    }
    DirectXGeometryChunk* chunk = new (slot(queuedCount_)) DirectXGeometryChunk(this, renderer_, highlight_);
    ++queuedCount_;
    return chunk;
}

void* VideoMemory::allocateFrameBlock(size_t bytes) {
    constexpr size_t kArenaBlockBytes = 1 << 20;
    while (arenaBlock_ < arena_.size() && arenaUsed_ + bytes > arena_[arenaBlock_].second) {
        ++arenaBlock_;
        arenaUsed_ = 0;
    }
    if (arenaBlock_ == arena_.size()) {
        const size_t size = std::max(bytes, kArenaBlockBytes);
        std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size]);
        if (!block) {
            return nullptr;
        }
        arena_.emplace_back(std::move(block), size);
        arenaUsed_ = 0;
    }
    void* at = arena_[arenaBlock_].first.get() + arenaUsed_;
    arenaUsed_ += bytes;
    return at;
}

uint32_t VideoMemory::recordTransforms(const gfx::Device& device) {
    const uint64_t revision = device.getTransformRevision();
    if (recordedHeld_ && revision == recordedRevision_) {
        return recordedIndex_;
    }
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
    vertexWrite_ = nullptr;
    indexWrite_ = nullptr;
}

void VideoMemory::requestVertices(uint32_t bytes, uint32_t stride) {
    requestedVertexBytes_ += bytes;
    ++requestedStrideCount_;
    // A frame has few strides, usually one after another.
    for (auto it = requestedStrides_.rbegin(); it != requestedStrides_.rend(); ++it) {
        if (it->first == stride) {
            ++it->second;
            return;
        }
    }
    requestedStrides_.emplace_back(stride, 1);
}

void VideoMemory::prepareBuffers() {
    vertexBytesReserved_ = 0;
    reservedStride_ = 0;
    reservedVertices_ = 0;
    indexBytesReserved_ = 0;
    buffersBound_ = false;
    // A reservation is moved to a multiple of its stride only where the stride differs from the
    // one before it: the chunks of one stride are moved at most once a run of them, and there
    // are no more runs of them than chunks of other strides, plus one.
    uint64_t alignment = 0;
    for (const auto& [stride, count] : requestedStrides_) {
        alignment += uint64_t(stride - 1) * std::min(count, requestedStrideCount_ - count + 1);
    }
    const uint32_t vertexBytes =
        uint32_t(std::min<uint64_t>(uint64_t(requestedVertexBytes_) + alignment, 0xFFFFFFFFu));
    const uint32_t indexBytes = requestedIndexBytes_;
    requestedVertexBytes_ = 0;
    requestedStrides_.clear();
    requestedStrideCount_ = 0;
    requestedIndexBytes_ = 0;
    gfx::Device* device = renderer_->getDevice();
    if (vertexBytes == 0 || device == nullptr) {
        return;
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
            return;
        }
        vertexCapacity_ = vertexBytes;
        indexCapacity_ = indexSize;
    }
    void* data = nullptr;
    if (!vertexLocked_ && !gfx::failed(vertexBuffer_->lock(0, 0, &data, gfx::Lock::Discard))) {
        vertexWrite_ = static_cast<uint8_t*>(data);
        vertexLocked_ = true;
    }
    if (!indexLocked_ && !gfx::failed(indexBuffer_->lock(0, 0, &data, gfx::Lock::Discard))) {
        indexWrite_ = static_cast<uint8_t*>(data);
        indexLocked_ = true;
    }
}

uint8_t* VideoMemory::reserveVertices(uint32_t bytes, uint32_t stride, uint32_t& base) {
    if (bytes == 0 || stride == 0 || !vertexLocked_) {
        return nullptr;
    }
    // Vertices start on a whole multiple of their stride, so chunks of different strides mix.
    // After a reservation of the same stride the next free byte is such a multiple already.
    uint64_t start = vertexBytesReserved_;
    uint32_t first = reservedVertices_;
    if (stride != reservedStride_) {
        first = uint32_t((start + stride - 1) / stride);
        start = uint64_t(first) * stride;
    }
    if (start + bytes > vertexCapacity_) {
        return nullptr;
    }
    base = first;
    vertexBytesReserved_ = uint32_t(start + bytes);
    const uint32_t count = bytes / stride;
    reservedStride_ = count * stride == bytes ? stride : 0;
    reservedVertices_ = first + count;
    return vertexWrite_ + start;
}

uint8_t* VideoMemory::reserveIndices(uint32_t bytes, uint32_t& start) {
    if (bytes == 0 || !indexLocked_ || uint64_t(indexBytesReserved_) + bytes > indexCapacity_) {
        return nullptr;
    }
    start = indexBytesReserved_ / 2;
    uint8_t* at = indexWrite_ + indexBytesReserved_;
    indexBytesReserved_ += bytes;
    return at;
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
        prepareBuffers();
        // One pass prepares, joins runs and lets go of every chunk that will not draw, so the
        // drawing pass visits only the chunks that draw.
        drawing_.clear();
        DirectXGeometryChunk* run = nullptr;
        DirectXGeometryChunk* record = nullptr;
        for (int i = 0; i < queuedCount_; ++i) {
            // The next record, found through its block only when a block begins.
            record = i % kChunkBlockSize == 0 ? slot(i) : record + 1;
            if (!record->prepareAfter(run) && record->isPrepared()) {
                run = record;
                drawing_.push_back(record);
            } else {
                record->~DirectXGeometryChunk();
            }
        }
        uint32_t boundStride = 0;
        for (DirectXGeometryChunk* chunk : drawing_) {
            if (chunk->getStride() != boundStride) {
                bindBuffers(chunk->getStride());
                boundStride = chunk->getStride();
            }
            chunk->draw(0);
            chunk->~DirectXGeometryChunk();
        }
        drawing_.clear();
        unlockBuffers();
    } else {
        for (int i = 0; i < queuedCount_; ++i) {
            slot(i)->~DirectXGeometryChunk();
        }
    }
    setCulling(1);
    queuedCount_ = 0;
    transforms_.resize(1);
    recordedHeld_ = false;
    recordedIndex_ = kIdentityTransforms;
    arenaBlock_ = 0;
    arenaUsed_ = 0;
    requestedVertexBytes_ = 0;
    requestedStrides_.clear();
    requestedStrideCount_ = 0;
    requestedIndexBytes_ = 0;
    flushing_ = false;
}

}  // namespace tesk
