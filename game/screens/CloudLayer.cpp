#include "screens/CloudLayer.h"

#include <algorithm>
#include <string>

#include "core/Random.h"
#include "graphics/VertexBatch.h"
#include "screens/CloudShapeFile.h"

#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"

namespace vek {

namespace {

using State = tesk::DirectX9SceneManager::State;
constexpr uint32_t kAlphaReference = 20;
constexpr int kShapeFiles = 9;
constexpr float kPositionScale = 12.0f;
constexpr float kRadiusScale = 30.0f;

float randomUnit() { return tesk::randomFloat(1000.0f, 0.0f) / 1000.0f; }

}  // namespace

void CloudLayer::loadRing(std::vector<CloudShape>& shapes, tesk::Renderer* renderer, tesk::Texture* texture) {
    if (!clouds_.empty()) {
        return;
    }
    shapes.clear();
    for (int file = 1; file <= kShapeFiles; ++file) {
        shapes.push_back(CloudShapeFile::load("store/models/clouds/cloud_" + std::to_string(file) + ".cloud",
                                              kPositionScale, kRadiusScale));
    }
    // Rows above, on and below the equator: 8, 16 and 8 clouds.
    for (int row = -1; row <= 1; ++row) {
        const int count = row == 0 ? 16 : 8;
        for (int j = 1; j <= count; ++j) {
            std::unique_ptr<tesk::VertexBatch> batch(renderer != nullptr ? renderer->createVertexBatch() : nullptr);
            auto cloud = std::make_unique<Cloud>(texture, std::move(batch));
            const float azimuth = static_cast<float>(j) + randomUnit();
            cloud->setAngles(azimuth, 4.0f * static_cast<float>(row) + randomUnit());
            cloud->setShapes(&shapes);
            add(std::move(cloud));
        }
    }
}

void CloudLayer::sort(std::vector<std::unique_ptr<Cloud>>& clouds) {
    // A strict weak ordering: the key is the first part's depth, and a cloud without parts has
    // no key and ranks after every cloud that has one.
    std::stable_sort(clouds.begin(), clouds.end(), [](const std::unique_ptr<Cloud>& a, const std::unique_ptr<Cloud>& b) {
        const bool aHas = !a->getParts().empty();
        const bool bHas = !b->getParts().empty();
        if (aHas != bHas) {
            return aHas;
        }
        return aHas && a->getParts().front().depth > b->getParts().front().depth;
    });
}

void CloudLayer::draw(tesk::Renderer& renderer, float frameTime) {
    renderer.setRenderState(State::kDepthTest, 1);
    renderer.setRenderState(State::kDepthWrite, 0);
    renderer.setRenderState(State::kLighting, 0);
    // No fog: the planet's fog colour is a saturated cyan that the sky and the halo behind the
    // planet do not share, so every cloud past the planet's middle showed as a bright blue blob.
    renderer.setRenderState(State::kFog, 0);
    renderer.setRenderState(State::kBlend, 1);
    renderer.setRenderState(State::kAlphaTest, 1);
    renderer.setRenderState(State::kAlphaRef, kAlphaReference);
    renderer.setRenderState(State::kMaterialColours, 1);
    // The soft sprite times the material colour, alpha included: that is how a cloud fades. The
    // stage is set whole, whatever the model drawn before left: its texture taken (texturing
    // on), the texture factor out of it (a glowing model's factor turns the clouds black) and
    // modulation on. The stage stays on: switched off, it would draw the next frame's sky
    // untextured.
    renderer.setRenderState(State::kTexturing, 1);
    renderer.setRenderState(State::kTextureFactor, 0);
    renderer.setRenderState(State::kStage0Texturing, 1);
    sort(clouds_);
    for (const std::unique_ptr<Cloud>& cloud : clouds_) {
        cloud->draw(renderer, frameTime);
    }
    renderer.setRenderState(State::kAlphaTest, 0);
    renderer.setRenderState(State::kMaterialColours, 0);
    renderer.setRenderState(State::kDepthWrite, 1);
}

}  // namespace vek
