#pragma once
// The tin figure both robot helpers share: a box body with a lamp panel, a square head with lamp
// eyes, a mouth slot and an antenna with a bulb, round legs with flat feet and round arms with
// ball hands. Measured from a rig's joints so that each robot keeps its own skeleton, and the
// clips made for that skeleton, while wearing the same kind of body.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

struct RobotFrame {
    // Where the rig's joints stand (heights in model space, x from the middle).
    float legTop = 0;    // the leg joints: the legs reach up to here, the body starts above
    float neck = 0;      // the head joint: the body ends below, the head sits on it
    float shoulder = 0;  // the arm joints: the arms hang from here
    float legX = 0;      // the legs' distance from the middle
    // The tin's measures.
    float bodyWidth = 0;
    float armLength = 0;
    float headHeight = 0;
    float antenna = 0;  // the antenna's length above the head
    // Palette cells.
    int tin = 0;    // body and head
    int limbs = 0;  // legs and arms
    int trim = 0;   // feet, mouth and antenna
    int lamps = 0;  // eyes and chest panel
    int hands = 0;
    int bulb = 0;
};

// The figure's parts, each bound to its joint. Precondition: the rig's joints come in the
// people's order (hips, chest, head, leg_l, leg_r, arm_l, arm_r).
std::vector<Part> robotFigure(const RobotFrame& frame);

}  // namespace quorlund::models
