#pragma once
// Retained geometry in device buffers (see StaticGeometry). Made by the renderer; the caller
// owns it. Buffers may be made on the loader thread; drawing is main-thread only.
#include "graphics/StaticGeometry.h"

namespace tesk {

class Renderer;

namespace gfx {
class IndexBuffer;
class VertexBuffer;
}  // namespace gfx

class DirectXGeometry : public StaticGeometry {
public:
    // Lock flags.
    static constexpr uint32_t kVertexLocked = 2;
    static constexpr uint32_t kIndexLocked = 4;

    explicit DirectXGeometry(Renderer* renderer) : renderer_(renderer) {}
    ~DirectXGeometry() override;
    DirectXGeometry(const DirectXGeometry&) = delete;
    DirectXGeometry& operator=(const DirectXGeometry&) = delete;

    bool setVertexData(const void* data, VertexFormat* layout, uint32_t stride, uint32_t count) override;
    bool setVertexData(const void* data, uint32_t vertexFormat, uint32_t stride, uint32_t count) override;
    bool setIndiciesData(const void* data, bool indices32, uint32_t count) override;
    void* lockVertexData(VertexFormat* layout, uint32_t stride, uint32_t count) override;
    void* lockVertexData(uint32_t vertexFormat, uint32_t stride, uint32_t count) override;
    void* lockIndexData(bool indices32, uint32_t count) override;
    void unlock() override;
    void draw(int32_t kind) override;
    void release() override;

    uint32_t getVertexBytes() const { return vertexBytes_; }
    uint32_t getIndexBytes() const { return indexBytes_; }
    gfx::VertexBuffer* getVertexBuffer() const { return vertexBuffer_; }
    gfx::IndexBuffer* getIndexBuffer() const { return indexBuffer_; }

private:
    // Makes the vertex buffer fit bytes (null result and a log line on failure).
    void* prepareVertices(const char* method, VertexFormat* layout, uint32_t vertexFormat, uint32_t stride,
                          uint32_t count, bool keepLocked);
    void* prepareIndices(const char* method, bool indices32, uint32_t count, bool keepLocked);

    Renderer* renderer_;
    VertexFormat* layout_ = nullptr;
    uint32_t indexBytes_ = 0;
    uint32_t vertexBytes_ = 0;
    int32_t kind_ = 2;
    gfx::VertexBuffer* vertexBuffer_ = nullptr;
    gfx::IndexBuffer* indexBuffer_ = nullptr;
    uint32_t vertexFormat_ = 0;
    uint32_t stride_ = 0;
    uint32_t vertexCount_ = 0;
    uint32_t indexSize_ = 2;
    uint32_t indexCount_ = 0;
    uint32_t locks_ = 0;
};

}  // namespace tesk
