#pragma once
// One queued draw of the draw queue: vertex and index data (the caller's memory or a copy),
// the primitive kind and the world, view and projection transforms current when it was
// queued. Lives in a pool slot of its queue until the next flush draws and destroys it, or
// until it joins the draw of the chunk before it; a copy of its data goes straight into the
// queue's locked buffers, where the flush finds it.
#include <cstdint>

#include "graphics/Geometry.h"
#include "graphics/VideoMemory.h"

namespace tesk {

class Renderer;

class DirectXGeometryChunk final : public Geometry {
public:
    DirectXGeometryChunk(VideoMemory* queue, Renderer* renderer, float highlight);
    ~DirectXGeometryChunk() override;

    void setVertexData(const void* data, uint32_t vertexFormat, uint32_t stride, uint32_t count, bool copy) override;
    // 32-bit indices are narrowed (always copied) for the queue's 16-bit buffer; a chunk with an
    // index of 65536 or more is refused (logged, draws nothing).
    void setIndexData(const void* data, bool indices32, uint32_t count, bool copy) override;
    // Outside a flush: records the kind and the current transforms. During a flush: draws.
    void draw(int32_t kind) override;
    // Places data the caller kept in the queue's buffers, checks the indices (flush only).
    void prepare() override { prepareAfter(nullptr); }
    // Before the buffers are drawn from: prepare (once), after run (the chunk that draws last so
    // far, or null). A chunk that would draw alike right after run (its own material of
    // the same look, one vertex format, stride, transforms and list kind, its data right after
    // run's) joins run's draw and returns true: it draws nothing of its own and may be
    // destroyed at once.
    // So runs of alike chunks (glyphs, GUI quads) reach the device as one draw; a joined
    // chunk's indices count from run's first vertex, so a run stays within 16-bit indices.
    bool prepareAfter(DirectXGeometryChunk* run);
    // While queuing: prepareAfter for a queued chunk that holds only copies (data the caller
    // keeps is read at the flush alone); false for any other.
    bool settleAfter(DirectXGeometryChunk* run) {
        return vertexData_ == nullptr && indexData_ == nullptr && prepareAfter(run);
    }

    uint32_t getVertexCount() const { return vertexCount_; }
    uint32_t getIndexCount() const { return indexCount_; }
    uint32_t getStride() const { return stride_; }
    bool isQueued() const { return queued_; }
    bool isPrepared() const { return prepared_; }
    // Valid until the flush ends.
    const float* getWorld() const { return queue_->getTransforms(transforms_).world; }
    const float* getView() const { return queue_->getTransforms(transforms_).view; }
    const float* getProjection() const { return queue_->getTransforms(transforms_).projection; }

private:
    bool drawsAlike(const DirectXGeometryChunk& next) const;
    // Places in the queue's buffers the data the caller kept; false when refused.
    bool placeKeptData();
    // Places kept data and checks the indices; a chunk refused here (logged) is no longer queued.
    bool prepareData();
    // The exact check when the indices' bits do not show them below the vertex count (logged).
    bool indicesFit() const;

    Renderer* renderer_;
    uint32_t vertexFormat_ = 0;
    uint32_t stride_ = 0;
    uint32_t vertexCount_ = 0;
    uint32_t baseVertex_ = 0;
    uint32_t indexCount_ = 0;
    uint32_t startIndex_ = 0;
    // Data the caller keeps until the flush, until placed in the queue's buffers (null
    // once there, and for copies, which go there at once).
    const void* vertexData_ = nullptr;
    const void* indexData_ = nullptr;
    // No index exceeds it (the highest for 32-bit indices, else their bitwise or).
    uint32_t indexBits_ = 0;
    bool queued_ = false;
    bool prepared_ = false;
    // The draw this chunk makes: its own data and what joined it.
    uint32_t drawVertexCount_ = 0;
    uint32_t drawIndexCount_ = 0;
    // The queue's entry of the transforms recorded when queued.
    uint32_t transforms_ = VideoMemory::kIdentityTransforms;
};

}  // namespace tesk
