// The planet hub's planet: a meadow ball of radius 300 with four location icons (the town, the
// grand farm, the village and the player's farm) placed where the hub's flights turn them to
// the camera, tags for trees of three seasons and grass standing on its surface, lakes and
// stones.
#include "HubModels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ModelCatalogue.h"
#include "Palette.h"
#include "core/Matrix4f.h"

namespace quorlund::models {

namespace {

std::string iconMaterial(int icon) { return "planet_icon_" + std::to_string(icon) + ".mom"; }

using tesk::Matrix4f;
using tesk::Quaternionf;

constexpr float kRadius = 300.0f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegrees = 180.0f / kPi;

// The hub's flight targets: the orientation that brings each location to the camera.
const Quaternionf kTargets[4] = {
    {0.383416f, -0.052031f, 0.026017f, 0.921742f},
    {0.914673f, -0.010421f, 0.055322f, -0.400254f},
    {-0.247671f, 0.07391f, -0.066507f, 0.963729f},
    {0.08983f, 0.93557f, -0.046652f, -0.338324f},
};
// Icons 1..4 fly to these targets.
constexpr int kIconTarget[4] = {1, 0, 3, 2};

Vector3f rowTimes(const Vector3f& v, const Matrix4f& m) {
    return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
            v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

// The surface direction that an orientation turns to face the camera after a flight (which
// ends looking slightly down on the planet).
Vector3f facingDirection(const Quaternionf& orientation) {
    Matrix4f m;
    orientation.toMatrix(m);
    const Vector3f seen = Vector3f(0.0f, -0.45f, 0.9f).normalized();
    // p . M = seen, so p = seen . M^T.
    return Vector3f(seen.x * m[0] + seen.y * m[1] + seen.z * m[2], seen.x * m[4] + seen.y * m[5] + seen.z * m[6],
                    seen.x * m[8] + seen.y * m[9] + seen.z * m[10])
        .normalized();
}

// Part rotation (degrees about x, y, z) that stands a part's z axis along the direction.
Vector3f standing(const Vector3f& d) {
    const float theta = std::acos(std::clamp(d.z, -1.0f, 1.0f));
    const float phi = std::atan2(d.y, d.x);
    for (float sy : {1.0f, -1.0f}) {
        for (float sz : {1.0f, -1.0f}) {
            const Matrix4f m = Matrix4f::rotationY(sy * theta) * Matrix4f::rotationZ(sz * phi);
            const Vector3f up = rowTimes({0, 0, 1}, m);
            if ((up - d).length() < 1e-3f) {
                return {0.0f, sy * theta * kDegrees, sz * phi * kDegrees};
            }
        }
    }
    return {0.0f, theta * kDegrees, phi * kDegrees};
}

// A tag rotation that stands what is placed on it along the direction.
Quaternionf standingTag(const Vector3f& d) {
    Vector3f axis = Vector3f::cross({0, 0, 1}, d);
    const float angle = std::acos(std::clamp(d.z, -1.0f, 1.0f));
    if (axis.length() < 1e-5f) {
        return d.z > 0 ? Quaternionf() : Quaternionf(1, 0, 0, 0);
    }
    axis.normalize();
    const float s = std::sin(angle / 2), c = std::cos(angle / 2);
    for (float sign : {1.0f, -1.0f}) {
        const Quaternionf q(sign * axis.x * s, sign * axis.y * s, sign * axis.z * s, c);
        Matrix4f m;
        q.toMatrix(m);
        if ((rowTimes({0, 0, 1}, m) - d).length() < 1e-3f) {
            return q;
        }
    }
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, c);
}

// A part of the given shape and size standing on the surface at direction d, its base lifted by
// `lift` and its centre `height` above that.
Part onSurface(Shape shape, Vector3f size, const Vector3f& d, float lift, float height, int colour, int segments = 8) {
    Part part;
    part.shape = shape;
    part.size = size;
    part.position = d * (kRadius + lift + height);
    part.rotation = standing(d);
    part.colour = colour;
    part.segments = segments;
    return part;
}

Vector3f direction(float polarDegrees, float azimuthDegrees) {
    const float p = polarDegrees / kDegrees, a = azimuthDegrees / kDegrees;
    return {std::sin(p) * std::cos(a), std::sin(p) * std::sin(a), std::cos(p)};
}

// A small house: walls and a roof.
std::vector<Part> house(const Vector3f& d, float size, int walls, int roof) {
    return {onSurface(Shape::Box, {size, size, size * 0.8f}, d, 0.0f, size * 0.4f, walls),
            onSurface(Shape::Cone, {size * 1.3f, size * 1.3f, size * 0.7f}, d, size * 0.8f, size * 0.35f, roof, 4)};
}

// Points spread evenly over the sphere (a golden-angle spiral).
std::vector<Vector3f> spiral(int count) {
    std::vector<Vector3f> points;
    const float golden = kPi * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        const float z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(1.0f - z * z);
        const float a = golden * static_cast<float>(i);
        points.push_back({r * std::cos(a), r * std::sin(a), z});
    }
    return points;
}

ModelDescription planet() {
    ModelDescription model;
    model.file = "planet.mob";
    model.mesh = "planet";
    Part ball;
    ball.shape = Shape::Sphere;
    ball.size = {2 * kRadius, 2 * kRadius, 2 * kRadius};
    ball.colour = Palette::kMeadow;
    ball.segments = 28;
    model.parts.push_back(ball);
    // Fields and paths in lighter and darker greens and sand.
    const struct {
        float polar, azimuth, size;
        int colour;
    } patches[] = {{40, 20, 150, Palette::kLightGreen}, {70, 150, 130, Palette::kSand},  {110, 260, 160, Palette::kLightGreen},
                   {150, 60, 120, Palette::kSoil},      {95, 320, 110, Palette::kGreen}, {20, 200, 100, Palette::kSand}};
    for (const auto& patch : patches) {
        model.parts.push_back(onSurface(Shape::Sphere, {patch.size, patch.size, 16}, direction(patch.polar, patch.azimuth),
                                        -6.0f, 0.0f, patch.colour, 16));
    }
    std::vector<Vector3f> icons;
    for (int n = 0; n < 4; ++n) {
        icons.push_back(facingDirection(kTargets[kIconTarget[n]]));
    }
    // 1 the town (stone houses), 2 the grand farm (a barn), 3 the village, 4 the player's farm.
    const int walls[4] = {Palette::kStone, Palette::kWall, Palette::kWood, Palette::kCream};
    const int roofs[4] = {Palette::kSlate, Palette::kRoof, Palette::kTerracotta, Palette::kRed};
    for (int n = 0; n < 4; ++n) {
        // Each icon in a material of its own: the hub lights the one under the pointer.
        NamedMesh icon{"planet_icon_" + std::to_string(n + 1), house(icons[static_cast<size_t>(n)], 56.0f, walls[n], roofs[n]),
                       iconMaterial(n + 1)};
        model.extraMeshes.push_back(icon);
        model.turnedTags.push_back({"tag_icon_" + std::to_string(n + 1), icons[static_cast<size_t>(n)] * (kRadius + 30.0f),
                                    standingTag(icons[static_cast<size_t>(n)])});
    }
    // Flowers around the player's farm.
    NamedMesh flowers{"icon_4_flowers", {}};
    const Vector3f farm = icons[3];
    const Vector3f side = Vector3f::cross(farm, {0, 0, 1}).normalized();
    const Vector3f other = Vector3f::cross(farm, side).normalized();
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const Vector3f d = (farm + side * (0.2f * std::cos(a)) + other * (0.2f * std::sin(a))).normalized();
        flowers.parts.push_back(onSurface(Shape::Sphere, {14, 14, 14}, d, 0.0f, 7.0f, i % 2 == 0 ? Palette::kPink : Palette::kYellow));
    }
    model.extraMeshes.push_back(flowers);
    // Trees and grass, clear of the icons; the seasons by latitude: winter near the top,
    // autumn near the bottom, summer between.
    int counts[4] = {};
    const char* prefixes[4] = {"tag_tree_planet_", "tag_tree_autumn_", "tag_tree_winter_", "tag_grass_"};
    const std::vector<Vector3f> places = spiral(90);
    for (size_t i = 0; i < places.size(); ++i) {
        const Vector3f& d = places[i];
        bool clear = true;
        for (const Vector3f& icon : icons) {
            clear = clear && Vector3f::dot(icon, d) < 0.93f;
        }
        if (!clear) {
            continue;
        }
        const int kind = i % 3 == 0 ? 3 : (d.z > 0.6f ? 2 : (d.z < -0.5f ? 1 : 0));
        const Vector3f scale = kind == 3 ? Vector3f(0.8f, 0.8f, 0.8f) : Vector3f(0.32f, 0.32f, 0.32f);
        model.turnedTags.push_back({prefixes[kind] + std::to_string(++counts[kind]), d * kRadius, standingTag(d), scale});
    }
    return model;
}

ModelDescription water() {
    ModelDescription model;
    model.file = "planet_water.mob";
    model.mesh = "planet_water";
    const struct {
        float polar, azimuth, size;
    } lakes[] = {{60, 90, 120}, {125, 200, 150}, {90, 10, 90}, {160, 300, 110}};
    for (const auto& lake : lakes) {
        model.parts.push_back(onSurface(Shape::Sphere, {lake.size, lake.size * 0.7f, 10}, direction(lake.polar, lake.azimuth),
                                        -2.0f, 0.0f, Palette::kWater, 16));
    }
    return model;
}

ModelDescription stones() {
    ModelDescription model;
    model.file = "planet_stones.mob";
    model.mesh = "planet_stones";
    const struct {
        float polar, azimuth, size;
    } rocks[] = {{35, 250, 26}, {38, 258, 18}, {80, 210, 30}, {118, 40, 22}, {122, 48, 16}, {140, 150, 28}, {100, 300, 20}};
    for (const auto& rock : rocks) {
        model.parts.push_back(onSurface(Shape::Sphere, {rock.size, rock.size * 0.9f, rock.size * 0.7f},
                                        direction(rock.polar, rock.azimuth), 0.0f, rock.size * 0.25f, Palette::kStone, 7));
    }
    return model;
}

}  // namespace

std::vector<std::pair<std::string, MaterialWriter>> hubMaterials() {
    MaterialWriter palette;
    palette.textures.push_back({"diffuse", ModelCatalogue::kPaletteFile, "clamp", false});
    std::vector<std::pair<std::string, MaterialWriter>> all;
    for (int n = 1; n <= 4; ++n) {
        all.push_back({iconMaterial(n), palette});
    }
    return all;
}

std::vector<ModelDescription> hubModels() {
    std::vector<ModelDescription> all = {planet(), water(), stones()};
    for (ModelDescription& model : hubLifeModels()) {
        all.push_back(std::move(model));
    }
    return all;
}

}  // namespace quorlund::models
