/*
 * Queues the drawing of a frame as chunk records and sends it to the device in one flush, in queue
 * order. Records are built in place in reusable blocks; their vertices and 16-bit indices go into
 * two shared buffers that stay locked while the frame is being collected. The flush joins what it
 * can into runs, sizes and unlocks the buffers, draws the surviving chunks and resets the queue
 * for the next frame. Matrices are kept once per change and referred to by index, and revision
 * counts let transforms and materials the device still holds be skipped.
 */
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

// Raw aligned storage: chunks are constructed and destroyed by hand inside it, and freeing a block
// runs no chunk destructor. Blocks are held by pointer, so records keep their addresses when the
// list of blocks grows.
struct VideoMemory::Block {
    alignas(DirectXGeometryChunk) unsigned char storage[sizeof(DirectXGeometryChunk) * kChunkBlockSize];
};

namespace {

// Device primitive and primitive count for a chunk kind over n vertices or indices.
bool primitiveOf(int32_t kind, uint32_t n, uint32_t& type, uint32_t& count) {
    // Leftover vertices are dropped by the division: 7 indices as a triangle list give 2
    // triangles, while 5 as a strip give 3. Too few for one primitive gives a count of 0 and so
    // false, as does an unknown kind.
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
    // Entry 0 is the identity for all three matrices and survives every flush. Steps of 5 hit the
    // diagonal elements 0, 5, 10 and 15.
    Transforms identity{};
    for (int i = 0; i < 16; i += 5) {
        identity.world[i] = identity.view[i] = identity.projection[i] = 1.0f;
    }
    transforms_.push_back(identity);
}

VideoMemory::~VideoMemory() {
    // Done first and unconditionally, because releaseBuffers destroys the queue only when buffer
    // space was reserved; chunks without any would otherwise miss their destructors.
    destroyQueued();
    releaseBuffers();
}

void VideoMemory::openBlock() {
    // Reached only when the current block is full or the queue is empty, so queuedCount_ is a
    // multiple of kChunkBlockSize and the quotient is the block to fill next. Blocks from earlier
    // frames are reused before a new one is made.
    const size_t block = size_t(queuedCount_ / kChunkBlockSize);
    if (queuedCount_ == 0) {
        // Shader support is settled with the device: asked once a frame.
        highlight_ = renderer_->shaderSupport() ? 1.0f : 0.0f;
    } else if (block == blocks_.size()) {
        Log::warning("VideoMemory::addChunk() More than %d chunks queued in one frame; queue grown\n",
                     queuedCount_);
    }
    if (block == blocks_.size()) {
        blocks_.push_back(std::make_unique<Block>());
    }
    nextRecord_ = reinterpret_cast<DirectXGeometryChunk*>(blocks_[block]->storage);
    blockEnd_ = nextRecord_ + kChunkBlockSize;
}

DirectXGeometryChunk* VideoMemory::addChunk() {
    if (newest_ != nullptr) {
        // Joined now, a record stays hot in the cache instead of being written and read again
        // at the flush: a busy frame queues ten thousand quads.
        if (newest_->settleAfter(run_)) {
            // The newest record needs no slot of its own any more, so the new chunk is built in
            // the same place. queuedCount_ stays as it is, since the slot was already counted.
            newest_->~DirectXGeometryChunk();
            return new (newest_) DirectXGeometryChunk(this, renderer_, highlight_);
        }
        // Only a prepared chunk can be the run that the next one joins; anything else breaks the
        // run.
        run_ = newest_->isPrepared() ? newest_ : nullptr;
    }
    // Both pointers are null after emptyQueue, so the first chunk of a frame also comes through
    // here.
    if (nextRecord_ == blockEnd_) {
        openBlock();
    }
    newest_ = new (nextRecord_) DirectXGeometryChunk(this, renderer_, highlight_);
    ++nextRecord_;
    ++queuedCount_;
    return newest_;
}

// Visits the slots in the order they were queued. The visitor may destroy the record, as only its
// address is used to step to the next one.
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

// Resets the bookkeeping only: the chunks must already have been destroyed. Blocks and buffers
// stay for the next frame, and a refusal to grow is forgotten.
void VideoMemory::emptyQueue() {
    queuedCount_ = 0;
    nextRecord_ = nullptr;
    blockEnd_ = nullptr;
    newest_ = nullptr;
    run_ = nullptr;
    vertexBytesReserved_ = 0;
    indicesReserved_ = 0;
    reservedStride_ = 0;
    reservedVertices_ = 0;
    vertices_.grown = false;
    indices_.grown = false;
    refused_ = false;
}

// Returns the index of the device's current matrices, adding an entry only when they differ from
// the last recorded one. Older entries are not searched, so going from A to B and back to A makes
// three entries.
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
        // The reference last may dangle after this push, which can move the array.
        transforms_.push_back(current);
        recordedIndex_ = uint32_t(transforms_.size() - 1);
    }
    recordedHeld_ = true;
    recordedRevision_ = revision;
    return recordedIndex_;
}

void VideoMemory::sendTransforms(gfx::Device& device, uint32_t index) {
    // The same index at an unchanged transform revision means the device still holds these
    // matrices, so even the comparisons are skipped.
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
    // Read after the calls above, so that the changes made here do not look like someone else's
    // next time.
    sentRevision_ = device.getTransformRevision();
}

void VideoMemory::bindOwnMaterial(ChunkMaterial& material) {
    // An unchanged revision proves that nobody touched the state since bound_ was set, so only
    // then may it serve as the starting point. Otherwise the material is bound in full.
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
    // Has to be worked out before the set, which may move the revision itself. Noting the new
    // revision afterwards keeps the bound material valid across this one change.
    const bool held = boundHeld_ && renderer_->getStateRevision() == boundRevision_;
    renderer_->setRenderState(27, value);
    if (held) {
        boundRevision_ = renderer_->getStateRevision();
    }
}

void VideoMemory::releaseBuffers() {
    if (vertexBytesReserved_ > 0 || indicesReserved_ > 0) {
        // The queued chunks' data lives in the buffers: they go together.
        destroyQueued();
    }
    boundHeld_ = false;
    unlockBuffers();
    for (QueueBuffer* side : {&vertices_, &indices_}) {
        gfx::releaseAndClear(side->buffer);
        *side = QueueBuffer{};
    }
}

// A non-null data pointer is the mark of a locked buffer, so calling this twice does no harm.
void VideoMemory::unlockBuffers() {
    for (QueueBuffer* side : {&vertices_, &indices_}) {
        if (side->data != nullptr) {
            side->buffer->unlock();
            side->data = nullptr;
        }
    }
}

// Tells vertices from indices by the address of side, so callers must pass the member itself and
// not a copy. The new buffer is left unlocked.
bool VideoMemory::createBuffer(QueueBuffer& side, uint32_t size) {
    gfx::Device* device = renderer_->getDevice();
    if (device == nullptr) {
        return false;
    }
    // Direct3D 9Ex devices do not support the managed pool, so they get a dynamic buffer in the
    // default pool.
    const bool ex = renderer_->isDirect3D9Ex();
    const uint32_t usage = ex ? gfx::Usage::Dynamic | gfx::Usage::WriteOnly : 0;
    const uint32_t pool = ex ? gfx::Pool::Default : gfx::Pool::Managed;
    gfx::Result result;
    if (&side == &vertices_) {
        gfx::VertexBuffer* buffer = nullptr;
        result = device->createVertexBuffer(size, usage, 0, pool, &buffer);
        side.buffer = buffer;
    } else {
        gfx::IndexBuffer* buffer = nullptr;
        result = device->createIndexBuffer(size, usage, gfx::Format::Index16, pool, &buffer);
        side.buffer = buffer;
    }
    if (gfx::failed(result) || side.buffer == nullptr) {
        Log::error(
            "VideoMemory::createBuffer() Failed to create a queue buffer of %u bytes. Error (%s): %s\n", size,
            gfx::ErrorText::name(result), gfx::ErrorText::description(result));
        side.buffer = nullptr;
        return false;
    }
    side.capacity = size;
    return true;
}

bool VideoMemory::lockBuffer(QueueBuffer& side) {
    void* data = nullptr;
    const gfx::Result result = side.buffer->lock(0, 0, &data, gfx::Lock::Discard);
    if (gfx::failed(result)) {
        Log::error("VideoMemory::lockBuffer() Failed to lock a queue buffer. Error (%s): %s\n",
                   gfx::ErrorText::name(result), gfx::ErrorText::description(result));
        return false;
    }
    side.data = static_cast<uint8_t*>(data);
    return true;
}

// Swaps in a buffer of the given size, locked and holding the first used bytes of the old one.
// Pointers into the old buffer are dead afterwards, so reserved space must be filled before a
// later reservation can grow the buffer.
bool VideoMemory::replaceBuffer(QueueBuffer& side, uint32_t size, uint32_t used) {
    const QueueBuffer old = side;
    side = QueueBuffer{};
    if (!createBuffer(side, size) || !lockBuffer(side)) {
        // On failure the old buffer comes back untouched, still locked if it was, with its data in
        // place.
        gfx::releaseAndClear(side.buffer);
        side = old;
        return false;
    }
    if (used > 0) {
        std::memcpy(side.data, old.data, used);
    }
    if (old.buffer != nullptr) {
        if (old.data != nullptr) {
            old.buffer->unlock();
        }
        old.buffer->release();
    }
    side.grown = true;
    return true;
}

bool VideoMemory::makeRoom(QueueBuffer& side, uint64_t needed, uint32_t used) {
    // One failure refuses all further room until the queue is emptied, so a failing device is not
    // asked again for each chunk.
    if (refused_) {
        return false;
    }
    bool ready;
    if (side.buffer != nullptr && needed <= side.capacity) {
        ready = side.data != nullptr || lockBuffer(side);
    } else {
        // At least doubling: a frame that outgrows the buffer copies what it wrote a few times only.
        constexpr uint64_t kFirstBytes = 64 * 1024;
        // With a capacity of 65536, a need of 70000 bytes gives 131072 and a need of 200000 gives
        // 200000. Callers have checked needed against kMaxFrameBytes, so the cap never cuts below
        // it.
        const uint64_t size =
            std::min(std::max({needed, uint64_t(side.capacity) * 2, kFirstBytes}), uint64_t(kMaxFrameBytes));
        ready = replaceBuffer(side, uint32_t(size), used);
    }
    refused_ = !ready;
    return ready;
}

uint8_t* VideoMemory::reserveVerticesSlowly(uint32_t count, uint32_t stride, uint32_t& base) {
    if (count == 0 || stride == 0) {
        return nullptr;
    }
    // After a reservation of the same stride the next free byte is a multiple of it already.
    uint64_t start = vertexBytesReserved_;
    uint32_t first = reservedVertices_;
    if (stride != reservedStride_) {
        // Rounds up to a whole vertex of the new stride, because the draw addresses vertices by
        // number from the buffer's start. With 100 bytes used and a stride of 24, first is 5 and
        // start is 120.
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
    if ((vertices_.data == nullptr || end > vertices_.capacity) &&
        !makeRoom(vertices_, end, vertexBytesReserved_)) {
        return nullptr;
    }
    // The counters move only once the room is certain, so a refused reservation leaves the queue
    // as it was.
    base = first;
    reservedStride_ = stride;
    reservedVertices_ = first + count;
    vertexBytesReserved_ = uint32_t(end);
    return vertices_.data + start;
}

uint16_t* VideoMemory::reserveIndicesSlowly(uint32_t count, uint32_t& start) {
    if (count == 0) {
        return nullptr;
    }
    // Counted in indices, at two bytes each: 300 reserved and 6 more end at 306, which needs 612
    // bytes, and start is 300.
    const uint64_t end = uint64_t(indicesReserved_) + count;
    if (end * 2 > kMaxFrameBytes) {
        Log::error("VideoMemory::reserveIndices() %u indices do not fit this frame's %u bytes\n", count,
                   kMaxFrameBytes);
        return nullptr;
    }
    if ((indices_.data == nullptr || end * 2 > indices_.capacity) &&
        !makeRoom(indices_, end * 2, indicesReserved_ * 2)) {
        return nullptr;
    }
    start = indicesReserved_;
    indicesReserved_ = uint32_t(end);
    return reinterpret_cast<uint16_t*>(indices_.data) + start;
}

bool VideoMemory::prepareBuffers() {
    buffersBound_ = false;
    const uint32_t vertexBytes = vertexBytesReserved_;
    const uint32_t indexBytes = indicesReserved_ * 2;
    if (vertexBytes == 0 || vertices_.data == nullptr || renderer_->getDevice() == nullptr) {
        return false;
    }
    // Every frame uploads the buffers whole: after a frame that outgrew either, both are cut
    // to that frame's sizes (a failed cut keeps the larger buffer).
    const uint32_t indexSize = indexBytes > 0 ? indexBytes : 1024;
    if (vertices_.grown || indices_.grown) {
        if (vertices_.capacity > vertexBytes) {
            replaceBuffer(vertices_, vertexBytes, vertexBytes);
        }
        if (indices_.capacity != indexSize) {
            replaceBuffer(indices_, indexSize, indexBytes);
        }
    }
    return indices_.buffer != nullptr || createBuffer(indices_, indexSize);
}

void VideoMemory::bindBuffers(uint32_t stride) {
    // The first bind of a flush unlocks both buffers, which must happen before drawing; later
    // binds only change the stride. The stream offset stays 0 because each reservation starts at a
    // multiple of its own stride.
    if (!buffersBound_) {
        unlockBuffers();
        buffersBound_ = true;
    }
    gfx::Device* device = renderer_->getDevice();
    device->setStreamSource(0, static_cast<gfx::VertexBuffer*>(vertices_.buffer), 0, stride);
    device->setIndices(static_cast<gfx::IndexBuffer*>(indices_.buffer));
}

void VideoMemory::drawIndexed(uint32_t indexCount, int32_t kind, uint32_t baseVertex, uint32_t vertexCount,
                              uint32_t startIndex) {
    uint32_t type = 0;
    uint32_t count = 0;
    if (!primitiveOf(kind, indexCount, type, count)) {
        return;
    }
    // Indices count from baseVertex, so 16 bits are enough even when the chunk lies far into the
    // buffer.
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
    // A flush started from within a flush does nothing, so the queue is not walked again while its
    // chunks are being drawn and destroyed.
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
            // A true result means the record was joined to the run and has nothing left to draw
            // itself. A prepared record that was not joined starts the next run.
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
            // When the buffers are not ready nothing is drawn, but the chunks are still destroyed.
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
        // Needed when no chunk was bound, which leaves the buffers locked.
        unlockBuffers();
        // Not destroyQueued: each record has already been destroyed in one of the two passes.
        emptyQueue();
    } else {
        destroyQueued();
    }
    setCulling(1);
    // Only after drawing, as queued work refers to these entries by index. The identity entry
    // remains.
    transforms_.resize(1);
    recordedHeld_ = false;
    recordedIndex_ = kIdentityTransforms;
    flushing_ = false;
}

}  // namespace tesk
