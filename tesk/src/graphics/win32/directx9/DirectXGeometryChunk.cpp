#include "graphics/win32/directx9/DirectXGeometryChunk.h"

#include <cstdlib>
#include <cstring>

#include "core/Log.h"
#include "graphics/Renderer.h"
#include "graphics/VideoMemory.h"
#include "platform/gfx/Device.h"

namespace tesk {

DirectXGeometryChunk::DirectXGeometryChunk(VideoMemory* queue, Renderer* renderer, float highlight)
    : Geometry(queue, highlight), renderer_(renderer) {}

DirectXGeometryChunk::~DirectXGeometryChunk() {
    freeVertexData();
    freeIndexData();
}

void DirectXGeometryChunk::freeVertexData() {
    if (ownsVertexData_) {
        std::free(const_cast<void*>(vertexData_));
    }
    vertexData_ = nullptr;
}

void DirectXGeometryChunk::freeIndexData() {
    if (ownsIndexData_) {
        std::free(const_cast<void*>(indexData_));
    }
    indexData_ = nullptr;
}

void DirectXGeometryChunk::setVertexData(const void* data, uint32_t vertexFormat, uint32_t stride, uint32_t count,
                                         bool copy) {
    freeVertexData();
    vertexFormat_ = vertexFormat;
    stride_ = stride;
    vertexCount_ = data != nullptr ? count : 0;
    const size_t bytes = size_t(stride) * vertexCount_;
    ownsVertexData_ = copy;
    if (bytes == 0) {
        vertexCount_ = 0;
        return;
    }
    // The slack lets the queue start these vertices on a whole multiple of their stride.
    queue_->requestVertexBytes(uint32_t(bytes) + stride);
    if (copy) {
        void* own = std::malloc(bytes);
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
}

void DirectXGeometryChunk::setIndexData(const void* data, bool indices32, uint32_t count, bool copy) {
    freeIndexData();
    indexSize_ = indices32 ? 4 : 2;
    indexCount_ = data != nullptr ? count : 0;
    ownsIndexData_ = copy;
    if (indexCount_ == 0) {
        return;
    }
    if (indices32) {
        // The queue's index buffer is 16-bit: narrow now, refusing what does not fit.
        const uint32_t* wide = static_cast<const uint32_t*>(data);
        uint16_t* narrow = static_cast<uint16_t*>(std::malloc(size_t(count) * 2));
        if (narrow == nullptr) {
            indexCount_ = 0;
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (wide[i] > 0xFFFFu) {
                Log::error("DirectXGeometryChunk::setIndexData() Index %u does not fit the 16-bit queue; chunk "
                           "not drawn\n", wide[i]);
                std::free(narrow);
                indexCount_ = 0;
                vertexCount_ = 0;
                ownsIndexData_ = true;
                return;
            }
            narrow[i] = uint16_t(wide[i]);
        }
        indexData_ = narrow;
        ownsIndexData_ = true;
    } else if (copy) {
        void* own = std::malloc(size_t(count) * 2);
        if (own == nullptr) {
            indexCount_ = 0;
            return;
        }
        std::memcpy(own, data, size_t(count) * 2);
        indexData_ = own;
    } else {
        indexData_ = data;
    }
    indexSize_ = 2;
    queue_->requestIndexBytes(count * 2);
}

void DirectXGeometryChunk::draw(int32_t kind) {
    if (!queue_->isFlushing()) {
        kind_ = kind;
        if (vertexCount_ == 0) {
            return;
        }
        renderer_->getMatrix(Renderer::kWorld, world_);
        renderer_->getMatrix(Renderer::kProjection, projection_);
        renderer_->getMatrix(Renderer::kView, view_);
        queued_ = true;
        return;
    }
    if (!queued_ || !prepared_) {
        return;
    }
    gfx::Device* device = renderer_->getDevice();
    device->setTransform(gfx::Transform::World, world_.data());
    device->setTransform(gfx::Transform::Projection, projection_.data());
    device->setTransform(gfx::Transform::View, view_.data());
    uint32_t current = 0;
    device->getFVF(current);
    if (current != vertexFormat_ || device->getState().declaration != nullptr) {
        device->setFVF(vertexFormat_);
    }
    material_->bind(*renderer_);
    if (indexCount_ > 0) {
        queue_->drawIndexed(indexCount_, kind_, baseVertex_, vertexCount_, startIndex_);
    } else {
        queue_->draw(vertexCount_, kind_, baseVertex_);
    }
    material_->unbind(*renderer_);
}

void DirectXGeometryChunk::prepare() {
    prepared_ = false;
    if (!queued_) {
        freeVertexData();
        freeIndexData();
        return;
    }
    const uint16_t* indices16 = static_cast<const uint16_t*>(indexData_);
    for (uint32_t i = 0; i < indexCount_; ++i) {
        if (indices16[i] >= vertexCount_) {
            Log::error("DirectXGeometryChunk::prepare() Index %u beyond the chunk's %u vertices; chunk not drawn\n",
                       uint32_t(indices16[i]), vertexCount_);
            freeVertexData();
            freeIndexData();
            return;
        }
    }
    const uint32_t vertexBytes = stride_ * vertexCount_;
    uint8_t* vertices = queue_->reserveVertices(vertexBytes, stride_, baseVertex_);
    if (vertices != nullptr) {
        std::memcpy(vertices, vertexData_, vertexBytes);
        prepared_ = true;
        if (indexCount_ > 0) {
            uint8_t* indices = queue_->reserveIndices(indexCount_ * 2, startIndex_);
            if (indices != nullptr) {
                std::memcpy(indices, indexData_, size_t(indexCount_) * 2);
            } else {
                prepared_ = false;
            }
        }
    }
    freeVertexData();
    freeIndexData();
}

}  // namespace tesk
