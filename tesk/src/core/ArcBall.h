#pragma once
// Pointer-driven rotation: maps window positions onto a unit sphere around the window's centre
// (points outside its circle go to the rim) and turns a drag into a rotation quaternion.
// Click times are read from clock 0 of the engine clock (Timer). A plain value.
#include <cstdint>

#include "core/Quaternionf.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"

namespace tesk {

class ArcBall {
public:
    // The window size in pixels (see setBounds).
    ArcBall(float width, float height);

    // A size of 1 pixel or less leaves no room to turn: it is logged and every position then maps
    // to the same point, so drags give no rotation.
    void setBounds(float width, float height);

    // The window position on the sphere; keeps its squared distance from the centre.
    Vector3f mapToSphere(const Vector2f& position);

    // Starts a drag at the position and remembers the time on clock 0.
    void click(const Vector2f& position);
    // The rotation from the click position to this one: (start × end, start · end), all zero
    // when the two (nearly) coincide.
    Quaternionf drag(const Vector2f& position);

    // Distance in x and y between the start and end points on the sphere.
    float dragDistance() const;
    // Milliseconds of clock 0 since the last click.
    std::uint32_t timeSinceClick() const;

    // The squared distance from the centre of the last mapped position (in sphere units).
    float lastLengthSquared() const { return lengthSquared_; }

private:
    Vector3f start_;
    Vector3f end_;
    float xScale_ = 0.0f;
    float yScale_ = 0.0f;
    std::uint32_t clickTime_ = 0;
    float lengthSquared_ = 0.0f;
};

}  // namespace tesk
