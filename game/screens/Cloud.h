#pragma once
// One cloud of the hub's sky: a few soft sprites on a sphere of radius 500 around the planet,
// drifting slowly, fading near the camera and now and then morphing into another shape from the
// hub's shape list. Owns its vertex batch; borrows its texture and the shape list (which must
// outlive it). Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "screens/CloudPart.h"

namespace tesk {
class Renderer;
class Texture;
class VertexBatch;
}  // namespace tesk

namespace vek {

class Cloud {
public:
    static constexpr float kOrbitRadius = 500.0f;
    static constexpr float kMorphSeconds = 20.0f;

    // texture may be null (drawn untextured); batch may be null (the cloud is then never drawn,
    // but still drifts and morphs).
    Cloud(tesk::Texture* texture, std::unique_ptr<tesk::VertexBatch> batch);
    ~Cloud();

    void setAngles(float azimuth, float polar);
    // The list new shapes are taken from; null keeps the current shape.
    void setShapes(const std::vector<CloudShape>* shapes) { shapes_ = shapes; }
    // Parts present on one side only grow from or shrink to nothing in place.
    void morphTo(const CloudShape& shape, float duration);
    void setShape(const CloudShape& shape);
    // Each part splits into four that move apart while shrinking; then the cloud empties.
    void dissolve(float duration);
    void morphToRandomShape();
    // One frame: shape timing, drift, morph, depth and fade; frameTime in seconds.
    void draw(tesk::Renderer& renderer, float frameTime);

    const std::vector<CloudPart>& getParts() const { return parts_; }
    bool isMorphing() const { return morphing_; }
    float getAzimuth() const { return azimuth_; }
    float getPolar() const { return polar_; }
    // The alpha byte of the last draw.
    uint32_t getAlpha() const { return alpha_; }
    int getTargetCount() const { return targetCount_; }
    float getShapeTimer() const { return shapeTimer_; }

private:
    void finishMorph();

    float azimuth_ = 0.0f;
    float polar_ = 0.0f;
    const std::vector<CloudShape>* shapes_ = nullptr;
    tesk::Texture* texture_;
    std::unique_ptr<tesk::VertexBatch> batch_;
    std::vector<CloudPart> parts_;
    std::vector<CloudPart> source_;
    std::vector<CloudPart> target_;
    bool morphing_ = false;
    bool discardPending_ = false;
    float morphDuration_ = 0.0f;
    float morphClock_ = 0.0f;
    float shapeTimer_ = 0.0f;
    int targetCount_ = 0;
    uint32_t alpha_ = 255;
};

}  // namespace vek
