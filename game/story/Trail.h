#pragma once
// A ribbon laid behind a moving point (a car's wheel, the robot helper): each point offered
// more than 10 units from the last adds one vertex, alternately left and right of the path, so
// the vertices form a triangle strip; vertices fade slowly and leave when transparent. The
// texture belongs to the content cache; the story scene owns its trails. Main thread only.
#include <cstdint>
#include <vector>

#include "core/Vector3f.h"

namespace tesk {
class Renderer;
class Texture;
}  // namespace tesk

namespace vek {

class Trail {
public:
    // The renderer's layout: position, ARGB colour, one texture coordinate pair (24 bytes).
    struct Vertex {
        tesk::Vector3f position;
        uint32_t colour = 0;
        float u = 0.0f;
        float v = 0.0f;
    };
    static constexpr uint32_t kVertexFormat = 0x142;
    static constexpr const char* kTextureName = "store/textures/car_trail.png";

    Trail() = default;

    void loadTexture();
    void setTexture(tesk::Texture* texture) { texture_ = texture; }
    void setUp(float x, float y, float z) { up_ = {x, y, z}; }
    void setColour(uint32_t argb) { colour_ = argb; }
    void setHalfWidth(float halfWidth) { halfWidth_ = halfWidth; }

    void addPoint(float x, float y, float z);
    // Fades by the frame time (seconds) and draws the strip; fewer than 3 vertices do nothing.
    void draw(tesk::Renderer& renderer, float frameTime);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    uint32_t getColour() const { return colour_; }
    float getHalfWidth() const { return halfWidth_; }
    tesk::Texture* getTexture() const { return texture_; }

private:
    // Every vertex loses one step of alpha; those that reach 0 leave.
    void fade();

    tesk::Vector3f direction_;
    tesk::Vector3f up_;
    tesk::Vector3f lastPoint_;
    uint32_t colour_ = 0xff000000u;
    float halfWidth_ = 64.0f;
    std::vector<Vertex> vertices_;
    bool leftSide_ = true;
    float fadeTimer_ = 0.0f;
    tesk::Texture* texture_ = nullptr;
};

static_assert(sizeof(Trail::Vertex) == 24, "the renderer reads 24-byte trail vertices");

}  // namespace vek
