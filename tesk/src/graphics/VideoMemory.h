#pragma once
// The per-frame draw queue, the renderer's second base. Callers take a chunk, give it vertex
// and index data and call its draw, which only records; once per frame (and whenever the GUI
// asks) flush packs every queued chunk into one dynamic vertex and one 16-bit index buffer and
// draws them in submission order, each with the transforms recorded when it was queued; a run
// of chunks that draw alike goes to the device as one draw.
// The two device buffers stay locked while a frame is queued: data a chunk copies goes straight
// into them, and a buffer too small for the frame is replaced by a larger one holding what was
// written. Owns the chunk records and the two device buffers. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/ChunkMaterial.h"

namespace tesk {

class DirectXGeometryChunk;
class Renderer;

namespace gfx {
class Buffer;
class Device;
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

    // A new chunk at the end of the queue; valid until the next flush, or once drawn until the
    // next addChunk: a drawn chunk that holds only copies and joins the draw of the chunk before
    // it hands its record to the next chunk, so a run of alike quads keeps one record.
    DirectXGeometryChunk* addChunk();
    // Draws and empties the queue.
    void flush();

    // The steps of the flush. prepareBuffers leaves the buffers locked, holding the frame's
    // bytes at exactly the frame's size when the frame grew them (so that later frames upload
    // no more than they need); false when there is nothing to draw from or the device refused.
    bool prepareBuffers();
    void bindBuffers(uint32_t stride);
    void drawIndexed(uint32_t indexCount, int32_t kind, uint32_t baseVertex, uint32_t vertexCount,
                     uint32_t startIndex);
    void draw(uint32_t vertexCount, int32_t kind, uint32_t baseVertex);
    // Room for count vertices of stride bytes in the locked vertex buffer, starting on a
    // multiple of the stride so that chunks of different strides mix; null when refused (no
    // vertices, no stride, no device or buffer). base receives the first vertex number. The
    // room is valid until the next reservation, which may move the buffer.
    uint8_t* reserveVertices(uint32_t count, uint32_t stride, uint32_t& base) {
        const uint64_t end = vertexBytesReserved_ + uint64_t(count) * stride;
        if (stride != reservedStride_ || count == 0 || vertices_.data == nullptr ||
            end > vertices_.capacity) {
            return reserveVerticesSlowly(count, stride, base);
        }
        uint8_t* at = vertices_.data + vertexBytesReserved_;
        base = reservedVertices_;
        reservedVertices_ += count;
        vertexBytesReserved_ = uint32_t(end);
        return at;
    }
    // Room for count 16-bit indices in the locked index buffer; null when refused. start
    // receives the first index. Valid until the next reservation.
    uint16_t* reserveIndices(uint32_t count, uint32_t& start) {
        if (count == 0 || indices_.data == nullptr ||
            uint64_t(indicesReserved_) + count > indices_.capacity / 2) {
            return reserveIndicesSlowly(count, start);
        }
        uint16_t* at = reinterpret_cast<uint16_t*>(indices_.data) + indicesReserved_;
        start = indicesReserved_;
        indicesReserved_ += count;
        return at;
    }
    // The locked index buffer from start (for checking and joining queued chunks).
    uint16_t* indicesAt(uint32_t start) { return reinterpret_cast<uint16_t*>(indices_.data) + start; }

    bool isFlushing() const { return flushing_; }
    // Ends a flush that a nested frame left open.
    void leaveFlushing() { flushing_ = false; }
    int getQueuedCount() const { return queuedCount_; }

    // The device's current transforms as an entry of this frame's table, valid until the flush
    // ends; chunks queued under the same transforms share one entry. revision: the device's
    // transform revision, which tells at once that nothing changed since the last call.
    uint32_t recordTransforms(const gfx::Device& device, uint64_t revision) {
        return recordedHeld_ && revision == recordedRevision_ ? recordedIndex_
                                                              : recordNewTransforms(device, revision);
    }
    const Transforms& getTransforms(uint32_t index) const { return transforms_[index]; }
    // During a flush: sends the entry's transforms that the device does not hold.
    void sendTransforms(gfx::Device& device, uint32_t index);
    // During a flush: binds a chunk's own material, sending only what differs from the own
    // material bound before it as long as nothing else has set render state since.
    void bindOwnMaterial(ChunkMaterial& material);
    // Another material is bound: the next own material is bound whole.
    void forgetBoundMaterial() { boundHeld_ = false; }

    // Releases the device buffers (device release); they are made again when needed.
    void releaseBuffers();

    uint32_t getVertexBufferCapacity() const { return vertices_.capacity; }
    uint32_t getIndexBufferCapacity() const { return indices_.capacity; }

private:
    struct Block;
    // One of the two device buffers.
    struct QueueBuffer {
        gfx::Buffer* buffer = nullptr;
        // Its size in bytes.
        uint32_t capacity = 0;
        // Its memory while locked, else null.
        uint8_t* data = nullptr;
        // Replaced by a larger one during this frame.
        bool grown = false;
    };

    // A frame holds at most this many bytes of vertices, and as many of indices.
    static constexpr uint32_t kMaxFrameBytes = 0x7FFFFFFFu;

    // Makes the block for the next record current (and the frame's first block, asking for its
    // highlight).
    void openBlock();
    template <typename Visit>
    void forEachQueued(Visit visit);
    // Destroys every queued chunk and empties the queue.
    void destroyQueued();
    // The queue, the reservations and what the frame did to the buffers start over.
    void emptyQueue();
    void unlockBuffers();
    // side is locked with room for needed bytes; a larger buffer replaces one too small,
    // keeping the used bytes written this frame. False (logged) when refused: the device is not
    // asked again until the flush.
    bool makeRoom(QueueBuffer& side, uint64_t needed, uint32_t used);
    // side becomes a new locked buffer of size bytes holding the old one's first used bytes; on
    // failure (logged) side stays as it was.
    bool replaceBuffer(QueueBuffer& side, uint32_t size, uint32_t used);
    bool createBuffer(QueueBuffer& side, uint32_t size);
    bool lockBuffer(QueueBuffer& side);
    uint32_t recordNewTransforms(const gfx::Device& device, uint64_t revision);
    uint8_t* reserveVerticesSlowly(uint32_t count, uint32_t stride, uint32_t& base);
    uint16_t* reserveIndicesSlowly(uint32_t count, uint32_t& start);
    // Engine render state 27 for the flush, keeping a held material valid across it: culling is
    // no part of what a material binds.
    void setCulling(uint32_t value);

    Renderer* renderer_;
    QueueBuffer vertices_;
    QueueBuffer indices_;
    // A buffer the device refused this frame is not asked for again until the flush.
    bool refused_ = false;
    uint32_t vertexBytesReserved_ = 0;
    uint32_t indicesReserved_ = 0;
    // Vertex reservations in a row with one stride start where the last ended: its stride (0
    // before the first) and the vertices it has reserved so far.
    uint32_t reservedStride_ = 0;
    uint32_t reservedVertices_ = 0;
    bool buffersBound_ = false;
    int queuedCount_ = 0;
    // The highlight this frame's chunks start with.
    float highlight_ = 0.0f;
    std::vector<std::unique_ptr<Block>> blocks_;
    // The next free record and the end of its block (both null before a frame's first chunk).
    DirectXGeometryChunk* nextRecord_ = nullptr;
    DirectXGeometryChunk* blockEnd_ = nullptr;
    // The newest record, and the record before it when that one is prepared to draw (else null).
    DirectXGeometryChunk* newest_ = nullptr;
    DirectXGeometryChunk* run_ = nullptr;
    // The chunks that draw in this flush, in queue order (kept for its capacity).
    std::vector<DirectXGeometryChunk*> drawing_;
    bool flushing_ = false;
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
