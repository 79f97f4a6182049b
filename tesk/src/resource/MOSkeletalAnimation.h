#pragma once
// A skeletal animation: one absolute pose of the model's skeleton per frame, blended by the
// model's playback. Reads ".mobsa" and ".moxsa" and writes ".mobsa".
#include <vector>

#include "resource/MOAnimation.h"
#include "resource/MOSkeleton.h"

namespace tinyxml2 {
class XMLElement;
}

namespace tesk {

class MOSkeletalAnimation : public MOAnimation {
public:
    MOSkeletalAnimation() : MOAnimation(kSkeletal) {}

    bool LoadFromResource(ResourceData& record) override;
    bool SaveToFile(const std::string& path) override;
    void FlipTexCoordV() override {}

    bool LoadFromBinary(ResourceData& record);
    bool LoadFromXML(ResourceData& record);

    // Blends frames a and b (t from 0 to 1) into out, which has the animation's joint count.
    void interpolate(int a, int b, float t, MOSkeleton& out) const;

    // Joint count of the first pose; 0 without poses.
    int getJointCount() const { return frames.empty() ? 0 : frames.front().getJointCount(); }
    // Adds a pose and makes the frame count follow the poses held.
    void addFrame(const MOSkeleton& pose);

    std::vector<MOSkeleton> frames;

private:
    bool buildFrame(const std::vector<MOJoint>& base, const std::vector<int>& flags,
                    const tinyxml2::XMLElement* frame, MOSkeleton& pose, int index) const;
    // Frames beyond the poses held are never played.
    void clampToPoses(ResourceData& record);
};

}  // namespace tesk
