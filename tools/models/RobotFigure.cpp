/*
 * Turns a rig's joint heights and the tin's measures into a flat list of coloured parts. The
 * heights are worked out first, from the legs upwards, and the parts are then placed by their
 * centres. The front of the figure is towards -y, so the face and the chest panel sit at negative
 * y.
 */
#include "RobotFigure.h"

namespace quorlund::models {

namespace {

// Indexes into the rig's joint list. kHips holds no part here, but it must stay first so that
// kChest is 1.
enum Joint { kHips, kChest, kHead, kLegL, kLegR, kArmL, kArmR };

Part part(Shape shape, Vector3f size, Vector3f position, int colour, int segments, int joint) {
    Part value;
    value.shape = shape;
    value.size = size;
    value.position = position;
    value.colour = colour;
    value.joint = joint;
    value.segments = segments;
    return value;
}

}  // namespace

std::vector<Part> robotFigure(const RobotFrame& f) {
    constexpr float kDepth = 20.0f;
    const float front = -kDepth * 0.5f;
    // The body leaves a gap above the legs so the joints bend without the tin cutting through
    // itself; the head stands on a dark neck so that it never melts into the body of its colour.
    constexpr float kNeck = 3.0f;
    // A leg is legTop - 2 long and centred at legTop / 2 + 1, so it spans 2 to legTop; the body
    // starts 1 unit higher.
    const float bodyLow = f.legTop + 1.0f;
    const float bodyHigh = f.neck - 1.0f;
    const float belly = (bodyLow + bodyHigh) * 0.5f;
    // The neck cylinder reaches from f.neck - 1, the top of the body, to f.neck + 4, which is 1
    // unit inside the head, so no slit shows.
    const float headLow = f.neck + kNeck;
    const float headTop = headLow + f.headHeight;
    const float eyes = headLow + f.headHeight * 0.5f + 2.0f;
    // An arm is 5 thick, so a centre 3 units out from the body's side leaves a gap of 0.5.
    const float armX = f.bodyWidth * 0.5f + 3.0f;
    return {
        part(Shape::Box, {f.bodyWidth, kDepth, bodyHigh - bodyLow}, {0, 0, belly}, f.tin, 8, kChest),
        part(Shape::Box, {f.bodyWidth * 0.5f, 2, 10}, {0, front - 0.5f, belly + 2.0f}, f.lamps, 8, kChest),
        part(Shape::Box, {f.bodyWidth - 4.0f, kDepth, f.headHeight}, {0, 0, headLow + f.headHeight * 0.5f},
             f.tin, 8, kHead),
        part(Shape::Sphere, {6, 3, 6}, {-6, front, eyes}, f.lamps, 6, kHead),
        part(Shape::Sphere, {6, 3, 6}, {6, front, eyes}, f.lamps, 6, kHead),
        part(Shape::Box, {12, 2, 2}, {0, front - 0.5f, headLow + 4.0f}, f.trim, 8, kHead),
        part(Shape::Cylinder, {2, 2, f.antenna}, {0, 0, headTop + f.antenna * 0.5f}, f.trim, 6, kHead),
        part(Shape::Sphere, {5, 5, 5}, {0, 0, headTop + f.antenna + 1.0f}, f.bulb, 6, kHead),
        part(Shape::Cylinder, {6, 6, f.legTop - 2.0f}, {-f.legX, 0, f.legTop * 0.5f + 1.0f}, f.limbs, 6,
             kLegL),
        part(Shape::Cylinder, {6, 6, f.legTop - 2.0f}, {f.legX, 0, f.legTop * 0.5f + 1.0f}, f.limbs, 6,
             kLegR),
        part(Shape::Box, {9, 12, 4}, {-f.legX, -2, 2}, f.trim, 8, kLegL),
        part(Shape::Box, {9, 12, 4}, {f.legX, -2, 2}, f.trim, 8, kLegR),
        part(Shape::Cylinder, {5, 5, f.armLength}, {-armX, 0, f.shoulder - f.armLength * 0.5f}, f.limbs, 6,
             kArmL),
        part(Shape::Cylinder, {5, 5, f.armLength}, {armX, 0, f.shoulder - f.armLength * 0.5f}, f.limbs, 6,
             kArmR),
        part(Shape::Sphere, {7, 7, 7}, {-armX, 0, f.shoulder - f.armLength - 1.0f}, f.hands, 6, kArmL),
        part(Shape::Sphere, {7, 7, 7}, {armX, 0, f.shoulder - f.armLength - 1.0f}, f.hands, 6, kArmR),
        part(Shape::Cylinder, {12, 12, kNeck + 2.0f}, {0, 0, f.neck + kNeck * 0.5f}, f.trim, 8, kHead),
    };
}

}  // namespace quorlund::models
