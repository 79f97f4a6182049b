#pragma once
// The per-frame draw queue, the renderer's second base. Callers take a chunk, give it vertex
// and index data and call its draw, which only records; once per frame (and whenever the GUI
// asks) flush packs every queued chunk into one dynamic vertex and one 16-bit index buffer and
// draws them in submission order, each with the transforms recorded when it was queued; a run
// of chunks that draw alike goes to the device as one draw.
// Owns the chunk records and the two device buffers. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/ChunkMaterial.h"

namespace tesk {

class DirectXGeometryChunk;
class Renderer;

namespace gfx {
class Device;
class IndexBuffer;
class VertexBuffer;
}  // namespace gfx

class VideoMemory {
public:
    // Chunk records made at construction; a busier frame adds another block of this size.
    static constexpr int kChunkBlockSize = 1512;

    // The world, view and projection transforms a chunk was queued with.
    struct Transforms {
        float world[16];
        float view[16];
        float projection[16];
    };
    // The entry every chunk starts with: identity transforms.
    static constexpr uint32_t kIdentityTransforms = 0;

    explicit VideoMemory(Renderer* renderer);
    virtual ~VideoMemory();
    VideoMemory(const VideoMemory&) = delete;
    VideoMemory& operator=(const VideoMemory&) = delete;

    // A new chunk at the end of the queue; valid until the next flush.
    DirectXGeometryChunk* addChunk();
    // Draws and empties the queue.
    void flush();

    // The steps of the flush.
    void prepareBuffers();
    void bindBuffers(uint32_t stride);
    void drawIndexed(uint32_t indexCount, int32_t kind, uint32_t baseVertex, uint32_t vertexCount,
                     uint32_t startIndex);
    void draw(uint32_t vertexCount, int32_t kind, uint32_t baseVertex);
    // Room for bytes of vertices aligned to stride; null when refused. base receives the
    // first vertex number of the room.
    uint8_t* reserveVertices(uint32_t bytes, uint32_t stride, uint32_t& base);
    // Room for bytes of 16-bit indices; null when refused. start receives the first index.
    uint8_t* reserveIndices(uint32_t bytes, uint32_t& start);

    bool isFlushing() const { return flushing_; }
    // Ends a flush that a nested frame left open.
    void leaveFlushing() { flushing_ = false; }
    int getQueuedCount() const { return queuedCount_; }

    // Memory for a chunk's copy of its data, valid until the end of the next flush (16-byte
    // aligned; null when out of memory).
    void* allocateFrameBytes(size_t bytes) {
        bytes = (bytes + 15) & ~size_t(15);
        if (arenaBlock_ < arena_.size() && arenaUsed_ + bytes <= arena_[arenaBlock_].second) {
            void* at = arena_[arenaBlock_].first.get() + arenaUsed_;
            arenaUsed_ += bytes;
            return at;
        }
        return allocateFrameBlock(bytes);
    }

    // The device's current transforms as an entry of this frame's table, valid until the flush
    // ends; chunks queued under the same transforms share one entry.
    uint32_t recordTransforms(const gfx::Device& device);
    const Transforms& getTransforms(uint32_t index) const { return transforms_[index]; }
    // During a flush: sends the entry's transforms that the device does not hold.
    void sendTransforms(gfx::Device& device, uint32_t index);
    // During a flush: binds a chunk's own material, sending only what differs from the own
    // material bound before it as long as nothing else has set render state since.
    void bindOwnMaterial(ChunkMaterial& material);
    // Another material is bound: the next own material is bound whole.
    void forgetBoundMaterial() { boundHeld_ = false; }

    // Called by chunks when they receive data: bytes of vertices of one stride (the flush adds
    // the room their alignment may need) and bytes of indices.
    void requestVertices(uint32_t bytes, uint32_t stride);
    void requestIndexBytes(uint32_t bytes) { requestedIndexBytes_ += bytes; }

    // Releases the device buffers (device release); they are made again when needed.
    void releaseBuffers();

    uint32_t getVertexBufferCapacity() const { return vertexCapacity_; }
    uint32_t getIndexBufferCapacity() const { return indexCapacity_; }

private:
    struct Block;
    DirectXGeometryChunk* slot(int index);
    void unlockBuffers();
    void* allocateFrameBlock(size_t bytes);
    // Engine render state 27 for the flush, keeping a held material valid across it: culling is
    // no part of what a material binds.
    void setCulling(uint32_t value);

    Renderer* renderer_;
    bool vertexLocked_ = false;
    bool indexLocked_ = false;
    uint32_t vertexCapacity_ = 0;
    uint32_t indexCapacity_ = 0;
    uint8_t* vertexWrite_ = nullptr;
    uint32_t vertexBytesReserved_ = 0;
    uint8_t* indexWrite_ = nullptr;
    uint32_t indexBytesReserved_ = 0;
    gfx::VertexBuffer* vertexBuffer_ = nullptr;
    gfx::IndexBuffer* indexBuffer_ = nullptr;
    uint32_t requestedIndexBytes_ = 0;
    uint32_t requestedVertexBytes_ = 0;
    // This frame's vertex requests by stride: (stride, requests), and all requests.
    std::vector<std::pair<uint32_t, uint32_t>> requestedStrides_;
    uint32_t requestedStrideCount_ = 0;
    bool buffersBound_ = false;
    int queuedCount_ = 0;
    // The highlight this frame's chunks start with.
    float highlight_ = 0.0f;
    std::vector<std::unique_ptr<Block>> blocks_;
    // The chunks that draw in this flush, in queue order (kept for its capacity).
    std::vector<DirectXGeometryChunk*> drawing_;
    bool flushing_ = false;
    // Chunk data copies of this frame: blocks reused every frame, grown when a frame needs more.
    std::vector<std::pair<std::unique_ptr<uint8_t[]>, size_t>> arena_;
    size_t arenaBlock_ = 0;
    size_t arenaUsed_ = 0;
    // Vertex reservations in a row with one stride start where the last ended.
    uint32_t reservedStride_ = 0;
    uint32_t reservedVertices_ = 0;
    // Transforms of this frame's chunks (entry 0: identity) and the device's transforms as
    // last recorded and last sent, with the device's transform revision at that time.
    std::vector<Transforms> transforms_;
    bool recordedHeld_ = false;
    uint32_t recordedIndex_ = 0;
    uint64_t recordedRevision_ = 0;
    bool sentHeld_ = false;
    uint32_t sentIndex_ = 0;
    uint64_t sentRevision_ = 0;
    // The own material bound last and the renderer's state revision right after.
    ChunkMaterial bound_;
    bool boundHeld_ = false;
    uint64_t boundRevision_ = 0;
};

}  // namespace tesk
