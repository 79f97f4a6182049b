#pragma once
// The field geometry of a creature's steering: segment crossings with the field rectangle's
// edges, the strict inside test and turning a direction on the ground. Pure functions.
#include "core/Rect.h"
#include "core/Vector3f.h"

namespace vek {

// Tests a to b (x and y) against the left, right, top and bottom edges in that order, ends
// included; a later crossing overwrites the point (z 0) and the edge normal of an earlier one.
bool segmentCrossesRect(const tesk::Rect& rect, const tesk::Vector3f& a, const tesk::Vector3f& b,
                        tesk::Vector3f& point, tesk::Vector3f& normal);
// False only strictly inside.
bool isOutsideRect(const tesk::Rect& rect, const tesk::Vector3f& point);
// The vector made a unit vector and turned about z by angle radians (z becomes 0).
tesk::Vector3f rotateDirection(const tesk::Vector3f& vector, float angle);

}  // namespace vek
