#include "HudModels.h"

#include <cmath>
#include <numbers>

#include "ModelCatalogue.h"
#include "Palette.h"

namespace quorlund::models {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

Part part(Shape shape, Vector3f size, Vector3f position, Vector3f rotation, int colour, int segments = 8) {
    Part value;
    value.shape = shape;
    value.size = size;
    value.position = position;
    value.rotation = rotation;
    value.colour = colour;
    value.joint = 0;
    value.segments = segments;
    return value;
}

// Twelve rays, long yellow and short orange by turns, around a pale disc; flat in x and y.
ModelDescription completeEffect() {
    ModelDescription model;
    model.file = "complete_effect.mob";
    model.mesh = "burst";
    model.material = ModelCatalogue::kSkinnedMaterial;
    model.joints = {{"centre", -1, {0, 0, 0}}};
    for (int i = 0; i < 12; ++i) {
        const bool longRay = i % 2 == 0;
        const float length = longRay ? 34.0f : 22.0f;
        const float inner = 14.0f;
        const float angle = float(i) * 30.0f;
        const float r = inner + length / 2.0f;
        const float a = angle / kDegrees;
        // A cone points along z; a quarter turn about y lays it along x, then z turns it round.
        model.parts.push_back(part(Shape::Cone, {12, 4, length}, {r * std::cos(a), r * std::sin(a), 0}, {0, 90, angle},
                                   longRay ? Palette::kYellow : Palette::kOrange, 4));
    }
    model.parts.push_back(part(Shape::Cylinder, {30, 30, 4}, {0, 0, 0}, {}, Palette::kCream, 16));
    model.parts.push_back(part(Shape::Cylinder, {20, 20, 5}, {0, 0, 0}, {}, Palette::kYellow, 16));

    SkeletalAnimation process;
    process.name = "process";
    process.file = "complete_effect.mobsa";
    process.duration = 1.5f;
    process.frameRate = 24;
    // Sixty degrees bring the rays back onto themselves, so the jump to the start is unseen.
    process.cyclic = false;
    process.tracks = {{0, {Key{0.0f, {0, 0, 0}, {}}, Key{1.5f, {0, 0, 60}, {}}}}};
    model.animations = {process};
    return model;
}

// A tick as drawn on paper in a picture whose y grows downwards: a short stroke down to the
// right, then a long one up to the right, over a darker copy that reads as its outline.
ModelDescription completeCheck() {
    ModelDescription model;
    model.file = "complete_check.mob";
    model.mesh = "tick";
    model.material = ModelCatalogue::kSkinnedMaterial;
    model.joints = {{"tick", -1, {0, 0, 0}}};
    struct Stroke {
        float x0, y0, x1, y1;
    };
    const Stroke strokes[2] = {{-42, -2, -14, 24}, {-14, 24, 46, -36}};
    for (int layer = 0; layer < 2; ++layer) {
        const bool outline = layer == 0;
        const float grow = outline ? 6.0f : 0.0f;
        const float z = outline ? 4.0f : -1.0f;
        for (const Stroke& s : strokes) {
            const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
            const float length = std::sqrt(dx * dx + dy * dy) + grow;
            const float angle = std::atan2(dy, dx) * kDegrees;
            model.parts.push_back(part(Shape::Box, {length, 14 + grow, 8}, {(s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2, z},
                                       {0, 0, angle}, outline ? Palette::kDarkGreen : Palette::kGreen));
        }
        model.parts.push_back(part(Shape::Cylinder, {14 + grow, 14 + grow, 8}, {-14, 24, z}, {},
                                   outline ? Palette::kDarkGreen : Palette::kGreen, 10));
    }

    SkeletalAnimation process;
    process.name = "process";
    process.file = "complete_check.mobsa";
    process.duration = 1.2f;
    process.frameRate = 24;
    process.tracks = {{0, {Key{0.0f, {0, 0, 0}, {0, 0, 0}}, Key{0.6f, {0, 0, -6}, {0, -6, 0}}}}};
    model.animations = {process};
    return model;
}

}  // namespace

std::vector<ModelDescription> hudModels() { return {completeEffect(), completeCheck()}; }

}  // namespace quorlund::models
