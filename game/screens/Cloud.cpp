/*
 * Animates and draws one cloud of billboard sprites that drifts over a sphere and blends between
 * lists of parts. morphTo and dissolve fill source_ and target_ with equally many parts, and draw
 * moves parts_ from one to the other by morphClock_ until finishMorph adopts the target. Between
 * morphs, draw counts shapeTimer_ down and then picks the next shape. It also stores each part's
 * depth, which CloudLayer::sort reads before the next frame's drawing, so clouds are ordered by
 * the previous frame's depths.
 */
#include "screens/Cloud.h"

#include <algorithm>
#include <cmath>

#include "core/MathFunctions.h"
#include "core/Matrix4f.h"
#include "core/Random.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/VertexBatch.h"
#include "level/SceneGame.h"

namespace vek {

namespace {

constexpr float kFrameCap = 1.0f / 30.0f;
constexpr float kDriftPerSecond = 700.0f;
// The angles grow by the step over this divisor: 700 / 35000 is 0.02 radians per second, before
// the random share.
constexpr float kDriftDivisor = 35000.0f;
// Depth times this is the alpha: a cloud fades in over its nearest 2550 units.
constexpr float kAlphaPerUnit = 0.1f;

float randomUnit() { return tesk::randomFloat(1000.0f, 0.0f) / 1000.0f; }

tesk::Vector3f lerpPosition(const tesk::Vector3f& a, const tesk::Vector3f& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

Cloud::Cloud(tesk::Texture* texture, std::unique_ptr<tesk::VertexBatch> batch)
    : texture_(texture), batch_(std::move(batch)) {}

Cloud::~Cloud() = default;

void Cloud::setAngles(float azimuth, float polar) {
    azimuth_ = azimuth;
    polar_ = polar;
}

void Cloud::morphTo(const CloudShape& shape, float duration) {
    // The target count may name more parts than a dissolved cloud still has.
    const size_t current = std::min(targetCount_ != 0 ? static_cast<size_t>(targetCount_) : parts_.size(), parts_.size());
    // Parts are paired by index, so both lists get the longer length. Going from 5 parts to a
    // shape of 3, parts 3 and 4 shrink to radius 0; targetCount_ becomes 3, and the next morph
    // leaves those two invisible parts out.
    const size_t count = std::max(current, shape.size());
    source_.clear();
    target_.clear();
    for (size_t i = 0; i < count; ++i) {
        CloudPart from = i < current ? parts_[i] : shape[i];
        if (i >= current) {
            from.radius = 0.0f;
        }
        CloudPart to = i < shape.size() ? shape[i] : parts_[i];
        if (i >= shape.size()) {
            to.radius = 0.0f;
        }
        source_.push_back(from);
        target_.push_back(to);
    }
    parts_ = source_;
    morphDuration_ = duration;
    targetCount_ = static_cast<int>(shape.size());
    morphing_ = true;
    morphClock_ = 0.0f;
}

void Cloud::setShape(const CloudShape& shape) {
    parts_ = shape;
    morphing_ = false;
    targetCount_ = static_cast<int>(shape.size());
}

void Cloud::dissolve(float duration) {
    static const tesk::Vector3f kDirections[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    source_.clear();
    target_.clear();
    for (const CloudPart& part : parts_) {
        for (const tesk::Vector3f& direction : kDirections) {
            source_.push_back(part);
            CloudPart to = part;
            to.position = part.position + direction;
            to.radius = 0.0f;
            target_.push_back(to);
        }
    }
    parts_ = source_;
    morphDuration_ = duration;
    targetCount_ = static_cast<int>(target_.size());
    morphing_ = true;
    morphClock_ = 0.0f;
    // The shrunken parts stay in the list at radius 0 until shapeTimer_ runs out after the morph.
    // Only then does draw empty it, so the following shape grows from nothing.
    discardPending_ = true;
}

void Cloud::morphToRandomShape() {
    CloudShape shape;
    for (int row = 0; row < 6; ++row) {
        const int count = std::max(tesk::randomInt(0, 8), 4);
        float width = 0.0f;
        for (int k = 1; k <= count; ++k) {
            // The radius runs on from part to part within a row: with 8 parts, 2 and 3 add to it
            // and 4 to 8 take from it.
            if (k == 1) {
                width = randomUnit() * 0.4f;
            } else if (static_cast<float>(k) / static_cast<float>(count) < 0.5f) {
                width += randomUnit() * 0.1f;
            } else {
                width -= randomUnit() * 0.1f;
            }
            CloudPart part;
            part.position = tesk::Vector3f(randomUnit() * 0.1f, static_cast<float>(row) + 0.1f * static_cast<float>(k), 0.0f);
            part.radius = width;
            shape.push_back(part);
        }
    }
    morphTo(shape, kMorphSeconds);
}

void Cloud::finishMorph() {
    morphing_ = false;
    parts_ = target_;
    shapeTimer_ = tesk::randomFloat(10.0f, 0.0f);
}

void Cloud::draw(tesk::Renderer& renderer, float frameTime) {
    if (!morphing_) {
        // This counts draws, not seconds: a timer of 10 lasts about 100 draws. It starts at 0, so
        // a new cloud with a shape list begins a morph in its first draw.
        shapeTimer_ -= 0.1f;
        if (shapeTimer_ <= 0.0f) {
            shapeTimer_ = tesk::randomFloat(10.0f, 0.0f);
            if (discardPending_) {
                parts_.clear();
                source_.clear();
                target_.clear();
                discardPending_ = false;
            }
            if (shapes_ != nullptr && !shapes_->empty()) {
                const int count = static_cast<int>(shapes_->size());
                // The upper bound maps to the last valid index: with 9 shapes it is 800, and 800 /
                // 100 is 8. A single shape gives 0.
                const int index = tesk::randomInt(0, 100 * (count - 1)) / 100;
                morphTo((*shapes_)[static_cast<size_t>(index)], kMorphSeconds);
            }
        }
    }
    // Computed after the timer block, so a morph begun in this frame starts at 0. A duration of
    // zero or less gives 1, which finishes the morph in this draw.
    const float t = morphDuration_ > 0.0f ? morphClock_ / morphDuration_ : 1.0f;

    renderer.pushMatrix();
    const float clamped = std::clamp(frameTime, 0.0f, kFrameCap);
    const float step = kDriftPerSecond * clamped;
    renderer.translate(kOrbitRadius * std::sin(polar_) * std::cos(azimuth_),
                       kOrbitRadius * std::sin(polar_) * std::sin(azimuth_), kOrbitRadius * std::cos(polar_));
    tesk::Random* random = tesk::Random::getInstance();
    azimuth_ += (static_cast<float>(random->next() % 15) + step) / kDriftDivisor;
    polar_ += (static_cast<float>(random->next() % 15) + step) / kDriftDivisor;

    tesk::Matrix4f world;
    renderer.getMatrix(tesk::Renderer::kWorld, world);
    const tesk::Camera* camera = renderer.getCamera();
    const tesk::Vector3f eye = camera != nullptr ? camera->getPosition() : tesk::Vector3f();

    if (morphing_ && t >= 1.0f) {
        finishMorph();
    }
    float alpha = 255.0f;
    for (size_t i = 0; i < parts_.size(); ++i) {
        CloudPart& part = parts_[i];
        if (morphing_ && i < source_.size() && i < target_.size()) {
            part.position = t <= 0.0f ? source_[i].position : lerpPosition(source_[i].position, target_[i].position, t);
            part.radius = tesk::lerp(t, source_[i].radius, target_[i].radius);
        }
        const tesk::Vector3f p(part.position.x * world[0] + part.position.y * world[4] + part.position.z * world[8] + world[12],
                               part.position.x * world[1] + part.position.y * world[5] + part.position.z * world[9] + world[13],
                               part.position.x * world[2] + part.position.y * world[6] + part.position.z * world[10] + world[14]);
        part.depth = (p - eye).length();
        // The minimum carries over from part to part, so the nearest part sets the fade of the
        // whole cloud: depths of 1200 and 1000 give 100. A cloud without parts keeps 255.
        alpha = std::floor(std::min(alpha, std::clamp(kAlphaPerUnit * part.depth, 0.0f, 255.0f)));
        if (batch_) {
            addBillboardQuad(part.position, *batch_, world, part.radius);
        }
    }
    alpha_ = static_cast<uint32_t>(alpha);
    if (batch_) {
        renderer.setMaterialColour((alpha_ << 24) | 0x00FFFFFFu);
        if (texture_ != nullptr) {
            texture_->bind(0);
        }
        batch_->draw();
        if (texture_ != nullptr) {
            unbindTexture(renderer);
        }
    }
    if (morphing_) {
        // The clock runs three times as fast as frame time, so a duration of 20 takes about 6.7
        // seconds, or 200 frames at the cap of 1/30.
        morphClock_ += 3.0f * clamped;
    }
    renderer.popMatrix();
}

}  // namespace vek
