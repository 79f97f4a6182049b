#pragma once
// A skeleton or one pose of it: joints with their parent, position and orientation. Models own
// their bind skeleton and an animated copy; skeletal animations own one pose per frame.
#include <cstdint>
#include <vector>

#include "core/Quaternionf.h"
#include "core/Vector3f.h"

namespace tesk {

// 32 bytes in files and in memory.
struct MOJoint {
    int32_t parent = 0;  // -1 for a root
    Vector3f position;
    Quaternionf orientation;
};
static_assert(sizeof(MOJoint) == 32);

class MOSkeleton {
public:
    MOSkeleton() = default;
    explicit MOSkeleton(int jointCount) { resize(jointCount); }

    // Every joint at parent 0, the origin and the identity orientation.
    void resize(int jointCount) {
        joints.assign(static_cast<size_t>(jointCount < 0 ? 0 : jointCount), MOJoint{});
        jointsInUse = static_cast<int>(joints.size());
    }
    int getJointCount() const { return static_cast<int>(joints.size()); }

    int jointsInUse = 0;
    std::vector<MOJoint> joints;
};

}  // namespace tesk
