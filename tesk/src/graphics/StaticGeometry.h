#pragma once
// Retained geometry: a device vertex buffer with an optional index buffer that its owner fills
// once (or locks and writes) and draws any number of times. Primitive kinds of draw:
// 0 points, 1 lines, 2 triangle list, 3 triangle strip, 4 triangle fan.
#include <cstdint>

namespace tesk {

class VertexFormat;

class StaticGeometry {
public:
    virtual ~StaticGeometry() = default;
    virtual bool setVertexData(const void* data, VertexFormat* layout, uint32_t stride, uint32_t count) = 0;
    virtual bool setVertexData(const void* data, uint32_t vertexFormat, uint32_t stride, uint32_t count) = 0;
    virtual bool setIndiciesData(const void* data, bool indices32, uint32_t count) = 0;
    // Null when the buffer cannot be made or locked; unlock before drawing.
    virtual void* lockVertexData(VertexFormat* layout, uint32_t stride, uint32_t count) = 0;
    virtual void* lockVertexData(uint32_t vertexFormat, uint32_t stride, uint32_t count) = 0;
    virtual void* lockIndexData(bool indices32, uint32_t count) = 0;
    virtual void unlock() = 0;
    virtual void draw(int32_t kind) = 0;
    virtual void release() = 0;
};

}  // namespace tesk
