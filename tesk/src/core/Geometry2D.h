#pragma once
// Small geometry tests and curves on the ground plane and the screen: headings, segment
// crossings, circle overlaps and cubic Bézier points. Pure functions.
#include "core/Vector2f.h"
#include "core/Vector3f.h"

namespace tesk {

// The heading of p as seen from q in radians, in [0, 2π): 0 towards negative y, π/2 towards
// positive x, π towards positive y. 0 when p equals q.
float directionAngle(const Vector2f& p, const Vector2f& q);

// Where segment a1-a2 crosses segment b1-b2. Returns false, leaving point untouched, when the
// segments are (nearly) parallel or do not meet within both.
bool segmentIntersection(const Vector2f& a1, const Vector2f& a2, const Vector2f& b1, const Vector2f& b2,
                         Vector2f& point);

// True when both radii are at least 1 and the circles touch or overlap.
bool circlesOverlap(const Vector2f& centreA, float radiusA, const Vector2f& centreB, float radiusB);

// p0 t³ + 3 p1 t² (1 - t) + 3 p2 t (1 - t)² + p3 (1 - t)³: the curve runs from p3 at t = 0 to
// p0 at t = 1.
Vector2f bezierPoint(const Vector2f& p0, const Vector2f& p1, const Vector2f& p2, const Vector2f& p3, float t);
Vector3f bezierPoint(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, float t);

}  // namespace tesk
