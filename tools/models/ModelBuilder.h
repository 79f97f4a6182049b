#pragma once
// Builds the files of one described model: the binary model, its skeletal animations sampled
// into absolute poses, and its per-vertex animations sampled into whole-mesh frames.
#include <memory>
#include <string>
#include <vector>

#include "ModelDescription.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/MOSkeletalAnimation.h"
#include "resource/ModelWriter.h"

namespace quorlund::models {

class ModelBuilder {
public:
    explicit ModelBuilder(const ModelDescription& description) : description_(description) {}

    tesk::ModelWriter model() const;
    std::unique_ptr<tesk::MOSkeletalAnimation> skeletal(const SkeletalAnimation& animation) const;
    std::unique_ptr<tesk::MOPervertexAnimation> pervertex(const PervertexAnimation& animation) const;
    // The XML forms (".mox", ".moxva") of a model and of an animation that move tags only; the
    // engine's XML readers take them back. Parts are not written (false from the writers).
    std::string modelXml() const;
    static std::string pervertexXml(const tesk::MOPervertexAnimation& animation);
    bool hasGeometry() const { return !description_.parts.empty(); }

    // The key value of a track at time t (linear between keys; wrapping when cyclic).
    static Key sample(const std::vector<Key>& keys, float t, float duration, bool cyclic);
    // The tag of a path at a share (0..1) of its animation.
    static tesk::MOTag tagOnPath(const TagPath& path, float share);
    // The tag of a track at time t (seconds; held at the ends).
    static tesk::MOTag tagOnTrack(const TagTrack& track, float t);

private:
    tesk::MOGeometryBuffer geometry(const std::vector<Part>& parts) const;
    // Frames at the rate over the duration: a loop leaves out the frame that equals the first.
    static int frameCount(float duration, int frameRate, bool cyclic);

    const ModelDescription& description_;
};

}  // namespace quorlund::models
