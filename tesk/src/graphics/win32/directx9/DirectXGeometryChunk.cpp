#include "graphics/win32/directx9/DirectXGeometryChunk.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "graphics/Renderer.h"
#include "graphics/VideoMemory.h"
#include "platform/gfx/Device.h"

namespace tesk {

namespace {

// A list draws whole primitives only: leftover indices or vertices of one chunk would shift
// every primitive after them in a joined draw.
bool wholePrimitives(int32_t kind, uint32_t n) {
    switch (kind) {
        case 0: return true;
        case 1: return n % 2 == 0;
        case 2: return n % 3 == 0;
        default: return false;
    }
}

// Copies count indices with offset added; returns the highest index read.
uint32_t copyIndices(uint16_t* out, const uint16_t* in, uint32_t count, uint32_t offset) {
    uint32_t highest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        highest = std::max<uint32_t>(highest, in[i]);
        out[i] = uint16_t(in[i] + offset);
    }
    return highest;
}

}  // namespace

DirectXGeometryChunk::DirectXGeometryChunk(VideoMemory* queue, Renderer* renderer, float highlight)
    : Geometry(queue, highlight), renderer_(renderer) {}

DirectXGeometryChunk::~DirectXGeometryChunk() = default;

void DirectXGeometryChunk::setVertexData(const void* data, uint32_t vertexFormat, uint32_t stride, uint32_t count,
                                         bool copy) {
    vertexFormat_ = vertexFormat;
    stride_ = stride;
    vertexCount_ = data != nullptr ? count : 0;
    vertexData_ = nullptr;
    const size_t bytes = size_t(stride) * vertexCount_;
    if (bytes == 0 || bytes > 0x7FFFFFFFu) {
        vertexCount_ = 0;
        return;
    }
    if (copy) {
        void* own = queue_->allocateFrameBytes(bytes);
        if (own == nullptr) {
            Log::error("DirectXGeometryChunk::setVertexData() Out of memory for %u vertices\n", count);
            vertexCount_ = 0;
            return;
        }
        std::memcpy(own, data, bytes);
        vertexData_ = own;
    } else {
        vertexData_ = data;
    }
    queue_->requestVertices(uint32_t(bytes), stride);
}

void DirectXGeometryChunk::setIndexData(const void* data, bool indices32, uint32_t count, bool copy) {
    indexCount_ = data != nullptr ? count : 0;
    indexData_ = nullptr;
    if (indexCount_ == 0) {
        return;
    }
    if (count > 0x3FFFFFFFu) {
        indexCount_ = 0;
        return;
    }
    if (indices32) {
        // The queue's index buffer is 16-bit: narrow now, refusing what does not fit.
        const uint32_t* wide = static_cast<const uint32_t*>(data);
        uint16_t* narrow = static_cast<uint16_t*>(queue_->allocateFrameBytes(size_t(count) * 2));
        if (narrow == nullptr) {
            indexCount_ = 0;
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (wide[i] > 0xFFFFu) {
                Log::error("DirectXGeometryChunk::setIndexData() Index %u does not fit the 16-bit queue; chunk "
                           "not drawn\n", wide[i]);
                indexCount_ = 0;
                vertexCount_ = 0;
                return;
            }
            narrow[i] = uint16_t(wide[i]);
        }
        indexData_ = narrow;
    } else if (copy) {
        void* own = queue_->allocateFrameBytes(size_t(count) * 2);
        if (own == nullptr) {
            indexCount_ = 0;
            return;
        }
        std::memcpy(own, data, size_t(count) * 2);
        indexData_ = own;
    } else {
        indexData_ = data;
    }
    queue_->requestIndexBytes(count * 2);
}

void DirectXGeometryChunk::draw(int32_t kind) {
    gfx::Device* device = renderer_->getDevice();
    if (!queue_->isFlushing()) {
        kind_ = kind;
        if (vertexCount_ == 0 || device == nullptr) {
            return;
        }
        transforms_ = queue_->recordTransforms(*device);
        queued_ = true;
        return;
    }
    if (!queued_ || !prepared_) {
        return;
    }
    // Chunks of one layer share their transforms and look: send only what changes.
    queue_->sendTransforms(*device, transforms_);
    const gfx::Device::State& state = device->getState();
    if (state.fvf != vertexFormat_ || state.declaration != nullptr) {
        device->setFVF(vertexFormat_);
    }
    if (material_ == &ownMaterial_) {
        queue_->bindOwnMaterial(ownMaterial_);
    } else {
        queue_->forgetBoundMaterial();
        material_->bind(*renderer_);
    }
    if (indexCount_ > 0) {
        queue_->drawIndexed(drawIndexCount_, kind_, baseVertex_, drawVertexCount_, startIndex_);
    } else {
        queue_->draw(drawVertexCount_, kind_, baseVertex_);
    }
    material_->unbind(*renderer_);
}

bool DirectXGeometryChunk::drawsAlike(const DirectXGeometryChunk& next) const {
    // Lists only: a strip or fan cannot continue across two chunks.
    return next.kind_ == kind_ && kind_ >= 0 && kind_ <= 2 && next.stride_ == stride_ &&
           next.transforms_ == transforms_ && next.vertexFormat_ == vertexFormat_ &&
           (indexCount_ > 0) == (next.indexCount_ > 0) && material_ == &ownMaterial_ &&
           next.material_ == &next.ownMaterial_ && ownMaterial_.sameLook(next.ownMaterial_);
}

bool DirectXGeometryChunk::prepareAfter(DirectXGeometryChunk* run) {
    prepared_ = false;
    if (!queued_) {
        return false;
    }
    const uint32_t vertexBytes = stride_ * vertexCount_;
    uint8_t* vertices = queue_->reserveVertices(vertexBytes, stride_, baseVertex_);
    if (vertices == nullptr) {
        return false;
    }
    std::memcpy(vertices, vertexData_, vertexBytes);
    bool joins = run != nullptr && run->prepared_ && run->drawsAlike(*this);
    if (indexCount_ == 0) {
        joins = joins && baseVertex_ == run->baseVertex_ + run->drawVertexCount_ &&
                wholePrimitives(kind_, run->drawVertexCount_) && wholePrimitives(kind_, vertexCount_);
    } else {
        uint8_t* target = queue_->reserveIndices(indexCount_ * 2, startIndex_);
        if (target == nullptr) {
            return false;
        }
        // Joined, the indices count from the run's first vertex, which keeps them 16-bit.
        joins = joins && startIndex_ == run->startIndex_ + run->drawIndexCount_ && baseVertex_ >= run->baseVertex_ &&
                uint64_t(baseVertex_ - run->baseVertex_) + vertexCount_ <= 0x10000u &&
                wholePrimitives(kind_, run->drawIndexCount_) && wholePrimitives(kind_, indexCount_);
        const uint32_t highest = copyIndices(reinterpret_cast<uint16_t*>(target), static_cast<const uint16_t*>(indexData_),
                                             indexCount_, joins ? baseVertex_ - run->baseVertex_ : 0);
        if (highest >= vertexCount_) {
            Log::error("DirectXGeometryChunk::prepare() Index %u beyond the chunk's %u vertices; chunk not drawn\n",
                       highest, vertexCount_);
            return false;
        }
    }
    drawVertexCount_ = vertexCount_;
    drawIndexCount_ = indexCount_;
    prepared_ = true;
    if (!joins) {
        return false;
    }
    run->drawIndexCount_ += indexCount_;
    run->drawVertexCount_ = indexCount_ > 0 ? baseVertex_ - run->baseVertex_ + vertexCount_
                                            : run->drawVertexCount_ + vertexCount_;
    return true;
}

}  // namespace tesk
