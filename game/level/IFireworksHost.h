#pragma once
// What the level-end fireworks ask of the play scene that shows them: the window size, the
// camera-facing quads of the streamers, the firework sounds and leaving the level once the last
// level's fade is black. The play scene implements it; tests fake it. Main thread only.
#include "core/Matrix4f.h"
#include "core/Vector3f.h"

namespace tesk {
class VertexBatch;
}

namespace vek {

class IFireworksHost {
public:
    virtual ~IFireworksHost() = default;

    virtual int getFireworksWidth() const = 0;
    virtual int getFireworksHeight() const = 0;
    // Appends the six vertices of a square of half size halfSize around the centre, spanned by
    // the matrix's right and up axes.
    virtual void addBillboardQuad(const tesk::Vector3f& centre, tesk::VertexBatch& batch,
                                  const tesk::Matrix4f& matrix, float halfSize) = 0;
    // Plays the firework sound of this index (0..23); nothing when there is none.
    virtual void playFireworkSound(int index) = 0;
    virtual void leaveLevel() = 0;
};

}  // namespace vek
