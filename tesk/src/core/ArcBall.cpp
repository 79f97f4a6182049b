/*
 * Turns mouse drags into rotations by projecting window points onto a unit half-sphere.
 * setBounds() fixes the scale, click() stores the start point and time, and drag() then rotates
 * from that start, so click() must come first.
 */
#include "core/ArcBall.h"

#include <cmath>

#include "core/Log.h"
#include "core/Timer.h"

namespace tesk {

namespace {

constexpr double kParallelEpsilon = 1.1920929e-7;

std::uint32_t worldTime() {
    return Timer::getInstance()->clock(Timer::kWorldClock).total;
}

}  // namespace

ArcBall::ArcBall(float width, float height) {
    setBounds(width, height);
}

void ArcBall::setBounds(float width, float height) {
    // Width 801 gives a half width of 400, so x 0, 400 and 800 map to -1, 0 and 1.
    const double halfWidth = (double(width) - 1.0) / 2.0;
    const double halfHeight = (double(height) - 1.0) / 2.0;
    if (!(halfWidth > 0.0 && halfHeight > 0.0)) {
        Log::warning("ArcBall::setBounds() Size %fx%f is too small to turn\n", width, height);
        xScale_ = 0.0f;
        yScale_ = 0.0f;
        return;
    }
    xScale_ = static_cast<float>(1.0 / halfWidth);
    yScale_ = static_cast<float>(1.0 / halfHeight);
}

Vector3f ArcBall::mapToSphere(const Vector2f& position) {
    const double x = double(position.x) * xScale_ - 1.0;
    const double y = 1.0 - double(position.y) * yScale_;
    const double lengthSquared = x * x + y * y;
    lengthSquared_ = static_cast<float>(lengthSquared);
    // Points outside the circle are pulled to its rim, while lengthSquared_ keeps the unclamped
    // value.
    if (lengthSquared > 1.0) {
        const double length = std::sqrt(lengthSquared);
        return {static_cast<float>(x / length), static_cast<float>(y / length), 0.0f};
    }
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(std::sqrt(1.0 - lengthSquared))};
}

void ArcBall::click(const Vector2f& position) {
    start_ = mapToSphere(position);
    clickTime_ = worldTime();
}

Quaternionf ArcBall::drag(const Vector2f& position) {
    end_ = mapToSphere(position);
    const Vector3f v = Vector3f::cross(start_, end_);
    if (!(v.length() > kParallelEpsilon)) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    // For unit vectors an angle t gives sin t and cos t, which as a quaternion turns by 2t: a 90
    // degree arc rotates 180.
    return {v.x, v.y, v.z, Vector3f::dot(start_, end_)};
}

float ArcBall::dragDistance() const {
    return Vector2f::distance({start_.x, start_.y}, {end_.x, end_.y});
}

std::uint32_t ArcBall::timeSinceClick() const {
    // Unsigned subtraction stays right across one wrap of the clock.
    return worldTime() - clickTime_;
}

}  // namespace tesk
