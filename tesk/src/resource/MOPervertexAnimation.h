#pragma once
// A per-vertex (morph) animation: whole copies of the model's mesh geometry and tags per frame,
// blended vertex by vertex. Reads ".mobva", ".vobva" and ".moxva" and writes ".mobva".
#include <vector>

#include "resource/MOAnimation.h"
#include "resource/MOGeometryBuffer.h"
#include "resource/MOTag.h"

namespace tesk {

class MOMesh;

// One frame: a geometry buffer per mesh of the model (matched by name) and the tags.
struct MOPervertexFrame {
    std::vector<MOGeometryBuffer> buffers;
    std::vector<MOTag> tags;
};

class MOPervertexAnimation : public MOAnimation {
public:
    MOPervertexAnimation() : MOAnimation(kPervertex) {}

    bool LoadFromResource(ResourceData& record) override;
    // The "TVA" version 1 layout.
    bool SaveToFile(const std::string& path) override;
    void FlipTexCoordV() override;

    bool LoadFromBinary(ResourceData& record);
    bool LoadFromXML(ResourceData& record);

    // Blends the mesh's vertices between frames a and b into its draw array and its vertex data.
    void Transform(MOMesh& mesh, int a, int b, float t) const;
    // Moves the tag to its blend between frames a and b.
    void interpolateTag(MOTag& tag, int a, int b, float t) const;

    // Sets the frames and makes the frame count follow them.
    void setFrames(std::vector<MOPervertexFrame> frames);

    std::vector<MOPervertexFrame> frames;

private:
    bool readFrame(ResourceData& record, int version, MOPervertexFrame& frame);
};

}  // namespace tesk
