#pragma once
// A closed ten-sided unit cylinder around the z axis from z = 0 to 1, drawn scaled by the
// caller's radius and height. All cylinders of a renderer share one set of buffers.

namespace tesk {

class Cylinder {
public:
    virtual ~Cylinder() = default;
    virtual void build() = 0;
    virtual void draw(float radius, int height) = 0;
};

}  // namespace tesk
