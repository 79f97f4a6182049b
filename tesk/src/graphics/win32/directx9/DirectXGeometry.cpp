/*
 * Keeps vertices and optional indices in device buffers and draws them as points, lines or
 * triangles. The set and lock calls all go through prepareVertices() or prepareIndices(), which
 * reuse or recreate a buffer and return its locked memory. The set calls copy and unlock at once,
 * while the lock calls leave the buffer locked until unlock(). locks_ records what the caller
 * still holds, and draw() issues no primitives until it is zero.
 */
#include "graphics/win32/directx9/DirectXGeometry.h"

#include <cstring>

#include "core/Log.h"
#include "graphics/Renderer.h"
#include "graphics/VertexFormat.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/VertexBuffer.h"

namespace tesk {

DirectXGeometry::~DirectXGeometry() { release(); }

// Unlocks first, because unlock() works through the buffer pointers that are given up next.
void DirectXGeometry::release() {
    unlock();
    gfx::releaseAndClear(vertexBuffer_);
    gfx::releaseAndClear(indexBuffer_);
    vertexBytes_ = 0;
    indexBytes_ = 0;
}

// Records the new layout and counts, drops a buffer of the wrong size, creates one if needed and
// returns it locked. Null means failure, and nothing is then left marked as locked.
void* DirectXGeometry::prepareVertices(const char* method, VertexFormat* layout, uint32_t vertexFormat,
                                       uint32_t stride, uint32_t count, bool keepLocked) {
    layout_ = layout;
    // A layout takes precedence and leaves the format at 0; draw() later chooses between the two
    // by testing layout_.
    vertexFormat_ = layout != nullptr ? 0 : vertexFormat;
    stride_ = stride;
    vertexCount_ = count;
    // Multiplied in 64 bits so that the range check sees the true size: stride 32 with 134217728
    // vertices is 4294967296 bytes, which would wrap to 0 in 32 bits.
    const uint64_t bytes = uint64_t(stride) * count;
    gfx::Device* device = renderer_->getDevice();
    if (bytes == 0 || bytes > 0xFFFFFFFFu || device == nullptr) {
        Log::error("DirectXGeometry::%s() Failed to create buffer. Error #%d\n", method, gfx::Err::InvalidCall);
        vertexCount_ = 0;
        return nullptr;
    }
    // A lock left from an earlier lockVertexData() ends here, before the buffer is released or
    // locked again. The pointer handed out then must no longer be used.
    if ((locks_ & kVertexLocked) != 0) {
        vertexBuffer_->unlock();
        locks_ &= ~kVertexLocked;
    }
    // Only an exact byte match is reused: 100 vertices of 32 bytes and 50 of 64 both need 3200
    // bytes and share a buffer, while 99 of 32 need 3168 and get a new one.
    if (vertexBuffer_ != nullptr && vertexBytes_ != bytes) {
        vertexBuffer_->release();
        vertexBuffer_ = nullptr;
        vertexBytes_ = 0;
    }
    if (vertexBuffer_ == nullptr) {
        // Direct3D 9Ex devices do not accept the managed pool, so they get a write-only buffer in
        // the default pool.
        const bool ex = renderer_->isDirect3D9Ex();
        const gfx::Result result =
            device->createVertexBuffer(uint32_t(bytes), ex ? gfx::Usage::WriteOnly : 0, vertexFormat_,
                                       ex ? gfx::Pool::Default : gfx::Pool::Managed, &vertexBuffer_);
        if (gfx::failed(result)) {
            Log::error("DirectXGeometry::%s() Failed to create buffer. Error #%d\n", method, result);
            vertexBuffer_ = nullptr;
            vertexCount_ = 0;
            return nullptr;
        }
        vertexBytes_ = uint32_t(bytes);
    }
    void* data = nullptr;
    if (gfx::failed(vertexBuffer_->lock(0, 0, &data, 0))) {
        Log::error("DirectXGeometry::%s() Can't lock vertex data buffer\n", method);
        return nullptr;
    }
    if (keepLocked) {
        locks_ |= kVertexLocked;
    }
    return data;
}

// The index counterpart of prepareVertices(), with the same order of steps: size check, end of an
// old lock, reuse or creation, then a new lock.
void* DirectXGeometry::prepareIndices(const char* method, bool indices32, uint32_t count, bool keepLocked) {
    indexSize_ = indices32 ? 4 : 2;
    indexCount_ = count;
    const uint64_t bytes = uint64_t(indexSize_) * count;
    gfx::Device* device = renderer_->getDevice();
    if (bytes == 0 || bytes > 0xFFFFFFFFu || device == nullptr) {
        Log::error("DirectXGeometry::%s() Failed to create buffer. Error #%d\n", method, gfx::Err::InvalidCall);
        indexCount_ = 0;
        return nullptr;
    }
    if ((locks_ & kIndexLocked) != 0) {
        indexBuffer_->unlock();
        locks_ &= ~kIndexLocked;
    }
    // Byte size alone is not enough here: six 16-bit and three 32-bit indices both take 12 bytes,
    // but the buffer's format differs.
    if (indexBuffer_ != nullptr && (indexBytes_ != bytes || indexBuffer_->getIndexSize() != indexSize_)) {
        indexBuffer_->release();
        indexBuffer_ = nullptr;
        indexBytes_ = 0;
    }
    if (indexBuffer_ == nullptr) {
        const bool ex = renderer_->isDirect3D9Ex();
        const gfx::Result result = device->createIndexBuffer(
            uint32_t(bytes), ex ? gfx::Usage::WriteOnly : 0, indices32 ? gfx::Format::Index32 : gfx::Format::Index16,
            ex ? gfx::Pool::Default : gfx::Pool::Managed, &indexBuffer_);
        if (gfx::failed(result)) {
            Log::error("DirectXGeometry::%s() Failed to create buffer. Error #%d\n", method, result);
            indexBuffer_ = nullptr;
            indexCount_ = 0;
            return nullptr;
        }
        indexBytes_ = uint32_t(bytes);
    }
    void* data = nullptr;
    if (gfx::failed(indexBuffer_->lock(0, 0, &data, 0))) {
        Log::error("DirectXGeometry::%s() Can't lock index data buffer\n", method);
        return nullptr;
    }
    if (keepLocked) {
        locks_ |= kIndexLocked;
    }
    return data;
}

// Null data is refused before prepareVertices() runs, so the geometry already stored stays as it
// was.
bool DirectXGeometry::setVertexData(const void* data, VertexFormat* layout, uint32_t stride, uint32_t count) {
    void* target = data != nullptr ? prepareVertices("setVertexData", layout, 0, stride, count, false) : nullptr;
    if (target == nullptr) {
        return false;
    }
    std::memcpy(target, data, size_t(stride) * count);
    vertexBuffer_->unlock();
    return true;
}

bool DirectXGeometry::setVertexData(const void* data, uint32_t vertexFormat, uint32_t stride, uint32_t count) {
    void* target =
        data != nullptr ? prepareVertices("setVertexData", nullptr, vertexFormat, stride, count, false) : nullptr;
    if (target == nullptr) {
        return false;
    }
    std::memcpy(target, data, size_t(stride) * count);
    vertexBuffer_->unlock();
    return true;
}

// The copy size uses indexSize_, which prepareIndices() has just set from indices32.
bool DirectXGeometry::setIndiciesData(const void* data, bool indices32, uint32_t count) {
    void* target = data != nullptr ? prepareIndices("setIndiciesData", indices32, count, false) : nullptr;
    if (target == nullptr) {
        return false;
    }
    std::memcpy(target, data, size_t(indexSize_) * count);
    indexBuffer_->unlock();
    return true;
}

// The caller fills count vertices through the returned pointer and must call unlock() before
// draw() will issue anything.
void* DirectXGeometry::lockVertexData(VertexFormat* layout, uint32_t stride, uint32_t count) {
    return prepareVertices("lockVertexData", layout, 0, stride, count, true);
}

void* DirectXGeometry::lockVertexData(uint32_t vertexFormat, uint32_t stride, uint32_t count) {
    return prepareVertices("lockVertexData", nullptr, vertexFormat, stride, count, true);
}

void* DirectXGeometry::lockIndexData(bool indices32, uint32_t count) {
    return prepareIndices("lockIndexData", indices32, count, true);
}

// Clearing the flags makes a repeated call harmless, as does calling it with nothing locked.
void DirectXGeometry::unlock() {
    if ((locks_ & kIndexLocked) != 0 && indexBuffer_ != nullptr) {
        indexBuffer_->unlock();
    }
    if ((locks_ & kVertexLocked) != 0 && vertexBuffer_ != nullptr) {
        vertexBuffer_->unlock();
    }
    locks_ = 0;
}

void DirectXGeometry::draw(int32_t kind) {
    gfx::Device* device = renderer_->getDevice();
    if (device == nullptr) {
        return;
    }
    kind_ = kind;
    if (layout_ != nullptr) {
        layout_->bind();
    } else {
        // The format is sent only when it changes. The declaration is checked as well, since one
        // left by another draw would otherwise decide how the vertices are read.
        uint32_t current = 0;
        device->getFVF(current);
        if (current != vertexFormat_ || device->getState().declaration != nullptr) {
            device->setFVF(vertexFormat_);
        }
    }
    device->setStreamSource(0, vertexBuffer_, 0, stride_);
    device->setIndices(indexBuffer_);
    // Without indices the vertices are drawn in stored order, and n counts vertices instead of
    // indices.
    const bool indexed = indexBuffer_ != nullptr && indexCount_ > 0;
    const uint32_t n = indexed ? indexCount_ : vertexCount_;
    uint32_t type = 0;
    uint32_t count = 0;
    // Turns n elements into primitives: 12 give 12 points, 6 lines, 4 listed triangles, or 10 in a
    // strip or fan. Leftovers in a list are dropped by the division. The n >= 3 test keeps the
    // unsigned n - 2 from wrapping, and an unknown kind leaves count at 0.
    switch (kind) {
        case 0: type = gfx::Prim::PointList; count = n; break;
        case 1: type = gfx::Prim::LineList; count = n / 2; break;
        case 2: type = gfx::Prim::TriangleList; count = n / 3; break;
        case 3: type = gfx::Prim::TriangleStrip; count = n >= 3 ? n - 2 : 0; break;
        case 4: type = gfx::Prim::TriangleFan; count = n >= 3 ? n - 2 : 0; break;
        default: break;
    }
    if (count > 0 && vertexBuffer_ != nullptr && locks_ == 0) {
        // Indices count from vertex 0 and must stay below vertexCount_, which is the range
        // declared to the device.
        const gfx::Result result = indexed
                                       ? device->drawIndexedPrimitive(type, 0, 0, vertexCount_, 0, count)
                                       : device->drawPrimitive(type, 0, count);
        if (gfx::failed(result)) {
            Log::error("DirectXGeometry::draw() Failed to draw primitive. Error #%d\n", result);
        }
    }
    // Runs even when nothing was drawn. Stages 0 and 1 lose their textures too, so a caller must
    // bind them again before each draw.
    device->setStreamSource(0, nullptr, 0, 0);
    device->setIndices(nullptr);
    device->setTexture(0, nullptr);
    device->setTexture(1, nullptr);
}

}  // namespace tesk
