#pragma once
// The particle device over the renderer's graphics device: one vertex buffer of four
// 512-quad segments streamed in turn, one prebuilt quad index buffer, the particle render
// states around all particle drawing, and the batch state shared by every atlas. Owns its two
// buffers; the renderer and the content manager must outlive it.
#include <cstdint>
#include <string>

#include "graphics/MP_Device.h"
#include "platform/particles/ParticleKit.h"

namespace tesk {

class ContentManager;
class Renderer;

namespace gfx {
class Device;
class IndexBuffer;
class Texture;
class VertexBuffer;
}  // namespace gfx

class MP_Device_WRAP : public MP_Device {
public:
    static constexpr uint32_t kVertexFormat = 0x142;  // position, diffuse colour, one uv pair
    static constexpr uint32_t kStride = 24;
    static constexpr int kQuadsPerSegment = 512;
    static constexpr int kSegments = 4;
    static constexpr uint32_t kSegmentBytes = kQuadsPerSegment * 4 * kStride;  // 0xC000
    static constexpr uint32_t kVertexBytes = kSegmentBytes * kSegments;        // 0x30000
    static constexpr uint32_t kIndexBytes = kQuadsPerSegment * 6 * 2;          // 6,144

    MP_Device_WRAP(Renderer& renderer, ContentManager& content, int width, int height);
    ~MP_Device_WRAP() override;

    bool create() override;
    void destroy() override;
    void begin() override;
    void end() override;
    MP_Atlas* createAtlas(int width, int height, const std::string& fileName) override;

    // The batch calls of every atlas.
    void beginBatch();
    void drawParticle(const particles::ParticleKit::Quad& quad);
    void endBatch();
    // Binds the particle vertex format, buffers and sampling for a texture.
    void bindForDrawing(gfx::Texture* texture);

    gfx::Device* getDevice() const { return device_; }
    int getSegment() const { return segment_; }

private:
    Renderer& renderer_;
    ContentManager& content_;
    gfx::Device* device_;
    gfx::VertexBuffer* vertices_ = nullptr;
    gfx::IndexBuffer* indices_ = nullptr;
    // Batch state.
    uint8_t* write_ = nullptr;
    int quads_ = 0;
    int segment_ = 0;
    // States saved by begin.
    uint32_t savedAddress_[2] = {};
    uint32_t savedStage_[6] = {};
    uint32_t savedRender_[5] = {};
};

}  // namespace tesk
