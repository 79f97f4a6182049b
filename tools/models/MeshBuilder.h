#pragma once
// Turns primitive parts into geometry: triangles wound by the right-hand rule around their
// outward normal, texture coordinates at the part's palette cell and, for skinned models, one
// full weight on the part's joint with the position made local to that joint's bind place.
#include <vector>

#include "ModelDescription.h"
#include "resource/MOGeometryBuffer.h"

namespace quorlund::models {

class MeshBuilder {
public:
    // joints: the model's skeleton (bind orientations are the identity); may be empty.
    MeshBuilder(tesk::MOGeometryBuffer& out, const std::vector<Joint>& joints) : out_(out), joints_(joints) {}

    void add(const Part& part);
    // The model-space box of everything added so far.
    void finish();

private:
    struct Corner {
        Vector3f position;
        Vector3f normal;
    };
    void emit(const Part& part, const std::vector<Corner>& corners, const std::vector<int>& triangles);
    void box(const Part& part);
    void round(const Part& part, float topScale);
    void sphere(const Part& part);
    void plane(const Part& part);

    tesk::MOGeometryBuffer& out_;
    const std::vector<Joint>& joints_;
    std::vector<Vector3f> modelPositions_;
};

}  // namespace quorlund::models
