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

// Copies count indices with offset added to each, four at a time as one 64-bit word: every
// sum stays below 65536, so no lane carries into the next. out may be in. Returns the bitwise
// or of the indices read, which none of them exceeds: most chunks' indices are checked against
// their vertex count by it alone. Inlined where it is called, so a plain copy (offset 0) pays
// nothing for the rebase.
[[gnu::always_inline]] inline uint32_t copyIndices(uint16_t* out, const uint16_t* in, uint32_t count,
                                                   uint32_t offset) {
    const uint64_t lanes = uint64_t(offset) * 0x0001000100010001ull;
    uint64_t bits = 0;
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint64_t four;
        std::memcpy(&four, in + i, sizeof four);
        bits |= four;
        four += lanes;
        std::memcpy(out + i, &four, sizeof four);
    }
    if (count - i >= 2) {
        uint32_t two;
        std::memcpy(&two, in + i, sizeof two);
        bits |= two;
        two += uint32_t(lanes);
        std::memcpy(out + i, &two, sizeof two);
        i += 2;
    }
    if (i < count) {
        bits |= in[i];
        out[i] = uint16_t(in[i] + offset);
    }
    bits |= bits >> 32;
    bits |= bits >> 16;
    return uint32_t(bits & 0xFFFFu);
}

}  // namespace

DirectXGeometryChunk::DirectXGeometryChunk(VideoMemory* queue, Renderer* renderer, float highlight)
    : Geometry(queue, highlight), renderer_(renderer) {}

DirectXGeometryChunk::~DirectXGeometryChunk() = default;

void DirectXGeometryChunk::setVertexData(const void* data, uint32_t vertexFormat, uint32_t stride, uint32_t count,
                                         bool copy) {
    vertexFormat_ = vertexFormat;
    stride_ = stride;
    vertexCount_ = 0;
    vertexData_ = nullptr;
    const uint64_t bytes = uint64_t(stride) * count;
    if (data == nullptr || bytes == 0 || bytes > 0x7FFFFFFFu) {
        return;
    }
    if (copy) {
        uint8_t* own = queue_->reserveVertices(count, stride, baseVertex_);
        if (own == nullptr) {
            return;
        }
        std::memcpy(own, data, size_t(bytes));
    } else {
        vertexData_ = data;
    }
    vertexCount_ = count;
}

void DirectXGeometryChunk::setIndexData(const void* data, bool indices32, uint32_t count, bool copy) {
    indexCount_ = 0;
    indexData_ = nullptr;
    if (data == nullptr || count == 0 || count > 0x3FFFFFFFu) {
        return;
    }
    if (indices32) {
        // The queue's index buffer is 16-bit: narrow now, refusing what does not fit.
        const uint32_t* wide = static_cast<const uint32_t*>(data);
        uint16_t* narrow = queue_->reserveIndices(count, startIndex_);
        if (narrow == nullptr) {
            return;
        }
        uint32_t highest = 0;
        for (uint32_t i = 0; i < count; ++i) {
            highest = std::max(highest, wide[i]);
            narrow[i] = uint16_t(wide[i]);
        }
        if (highest > 0xFFFFu) {
            Log::error(
                "DirectXGeometryChunk::setIndexData() Index %u does not fit the 16-bit queue; chunk not "
                "drawn\n",
                highest);
            vertexCount_ = 0;
            return;
        }
        indexBits_ = highest;
    } else if (copy) {
        uint16_t* own = queue_->reserveIndices(count, startIndex_);
        if (own == nullptr) {
            return;
        }
        indexBits_ = copyIndices(own, static_cast<const uint16_t*>(data), count, 0);
    } else {
        indexData_ = data;
    }
    indexCount_ = count;
}

void DirectXGeometryChunk::draw(int32_t kind) {
    gfx::Device* device = renderer_->getDevice();
    if (!queue_->isFlushing()) {
        kind_ = kind;
        if (vertexCount_ == 0 || device == nullptr) {
            return;
        }
        transforms_ = queue_->recordTransforms(*device, device->getTransformRevision());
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

bool DirectXGeometryChunk::placeKeptData() {
    if (vertexData_ != nullptr) {
        uint8_t* vertices = queue_->reserveVertices(vertexCount_, stride_, baseVertex_);
        if (vertices == nullptr) {
            return false;
        }
        std::memcpy(vertices, vertexData_, size_t(stride_) * vertexCount_);
        vertexData_ = nullptr;
    }
    if (indexData_ != nullptr) {
        uint16_t* indices = queue_->reserveIndices(indexCount_, startIndex_);
        if (indices == nullptr) {
            return false;
        }
        indexBits_ = copyIndices(indices, static_cast<const uint16_t*>(indexData_), indexCount_, 0);
        indexData_ = nullptr;
    }
    return true;
}

bool DirectXGeometryChunk::indicesFit() const {
    const uint16_t* indices = queue_->indicesAt(startIndex_);
    const uint32_t highest = *std::max_element(indices, indices + indexCount_);
    if (highest >= vertexCount_) {
        Log::error(
            "DirectXGeometryChunk::prepare() Index %u beyond the chunk's %u vertices; chunk not drawn\n",
            highest, vertexCount_);
        return false;
    }
    return true;
}

bool DirectXGeometryChunk::prepareData() {
    if (!queued_ || vertexCount_ == 0) {
        return false;
    }
    // Data the caller keeps until the flush is placed now, after everything copied when queued.
    const bool kept = vertexData_ != nullptr || indexData_ != nullptr;
    if ((kept && !placeKeptData()) || (indexCount_ > 0 && indexBits_ >= vertexCount_ && !indicesFit())) {
        queued_ = false;
        return false;
    }
    drawVertexCount_ = vertexCount_;
    drawIndexCount_ = indexCount_;
    prepared_ = true;
    return true;
}

bool DirectXGeometryChunk::prepareAfter(DirectXGeometryChunk* run) {
    if ((!prepared_ && !prepareData()) || run == nullptr || !run->prepared_ || !run->drawsAlike(*this)) {
        return false;
    }
    if (indexCount_ == 0) {
        if (baseVertex_ != run->baseVertex_ + run->drawVertexCount_ ||
            !wholePrimitives(kind_, run->drawVertexCount_) || !wholePrimitives(kind_, vertexCount_)) {
            return false;
        }
        run->drawVertexCount_ += vertexCount_;
        return true;
    }
    // Joined, the indices count from the run's first vertex, which keeps them 16-bit.
    const uint32_t offset = baseVertex_ - run->baseVertex_;
    if (startIndex_ != run->startIndex_ + run->drawIndexCount_ || baseVertex_ < run->baseVertex_ ||
        uint64_t(offset) + vertexCount_ > 0x10000u || !wholePrimitives(kind_, run->drawIndexCount_) ||
        !wholePrimitives(kind_, indexCount_)) {
        return false;
    }
    uint16_t* indices = queue_->indicesAt(startIndex_);
    copyIndices(indices, indices, indexCount_, offset);
    run->drawVertexCount_ = offset + vertexCount_;
    run->drawIndexCount_ += indexCount_;
    return true;
}

}  // namespace tesk
