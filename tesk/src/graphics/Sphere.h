#pragma once
// A unit sphere drawn at the current world transform, scaled by the caller's radius. All
// spheres of a renderer draw from one shared set of buffers; sphere objects are cheap handles.

namespace tesk {

class Sphere {
public:
    virtual ~Sphere() = default;
    virtual void build() = 0;
    virtual void draw(float radius) = 0;
};

}  // namespace tesk
