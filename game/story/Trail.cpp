/*
 * Builds a ribbon from a stream of positions and draws it as one triangle strip. addPoint()
 * appends to the vertex list, and draw() first ages that list, then submits it. Fading happens
 * only inside draw(), so a trail that is not drawn keeps its alpha.
 */
#include "story/Trail.h"

#include <algorithm>

#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "level/SceneGame.h"
#include "resource/ContentManager.h"

namespace vek {

namespace {

constexpr int32_t kRsBlend = 10;
constexpr int32_t kRsDepthTest = 11;
constexpr int32_t kRsDepthWrite = 12;
constexpr int32_t kRsBlendOperation = 16;
constexpr int32_t kRsDepthBias = 17;
constexpr float kMinStep = 10.0f;
constexpr float kFadeStep = 0.3f;

}  // namespace

void Trail::loadTexture() {
    texture_ = tesk::ContentManager::getInstance()->LoadTexture2D(kTextureName, true);
}

void Trail::addPoint(float x, float y, float z) {
    const tesk::Vector3f point{x, y, z};
    // Dropping close points also keeps the difference below from being zero, which could not be
    // normalised.
    if (tesk::Vector3f::distance(lastPoint_, point) <= kMinStep) {
        return;
    }
    direction_ = (point - lastPoint_).normalized();
    lastPoint_ = point;
    // Perpendicular to both travel and up, so an up vector parallel to the travel would give the
    // ribbon no width.
    const tesk::Vector3f side = tesk::Vector3f::cross(direction_, up_);
    Vertex vertex;
    vertex.position = leftSide_ ? point - side * halfWidth_ : point + side * halfWidth_;
    vertex.u = leftSide_ ? 0.0f : 1.0f;
    vertex.v = static_cast<float>(vertices_.size()) * 0.5f;
    vertex.colour = colour_;
    vertices_.push_back(vertex);
    leftSide_ = !leftSide_;
}

void Trail::fade() {
    // Erasing keeps the remaining order, which the strip depends on. A vertex starting at alpha
    // 255 drops to 1 in 254 passes and leaves on the next.
    std::erase_if(vertices_, [](Vertex& vertex) {
        const uint32_t alpha = vertex.colour >> 24;
        if (alpha <= 1) {
            return true;
        }
        vertex.colour = (vertex.colour & 0x00ffffffu) | ((alpha - 1) << 24);
        return false;
    });
}

void Trail::draw(tesk::Renderer& renderer, float frameTime) {
    if (vertices_.size() < 3) {
        return;
    }
    // With frames of 0.125 s the timer reaches 0.375 after three draws, and the fourth fades.
    if (fadeTimer_ > kFadeStep) {
        fadeTimer_ = 0.0f;
        fade();
        if (vertices_.size() < 3) {
            return;
        }
    } else {
        fadeTimer_ += frameTime;
    }
    renderer.setRenderState(kRsDepthTest, 1);
    renderer.setRenderState(kRsDepthBias, 0);
    renderer.setRenderState(kRsBlend, 1);
    renderer.setRenderState(kRsDepthWrite, 0);
    renderer.setRenderState(kRsBlendOperation, 1);
    if (texture_ != nullptr) {
        texture_->setAddressMode(tesk::Texture::kAddressWrap);
        texture_->bind(0);
    }
    // Each vertex after the first two closes a triangle, so 5 vertices make 3.
    renderer.drawTriangleStripUP(kVertexFormat, vertices_.data(), static_cast<uint32_t>(vertices_.size() - 2),
                                 sizeof(Vertex));
    if (texture_ != nullptr) {
        unbindTexture(renderer);
    }
    renderer.setRenderState(kRsDepthWrite, 1);
    renderer.setRenderState(kRsBlendOperation, 1);
    renderer.setRenderState(kRsBlend, 0);
    renderer.setRenderState(kRsDepthTest, 1);
}

}  // namespace vek
