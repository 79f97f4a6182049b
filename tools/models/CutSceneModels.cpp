#include "CutSceneModels.h"

#include <cmath>
#include <string>

#include "Palette.h"

namespace quorlund::models {

namespace {

constexpr float kRadians = 3.14159265f / 180.0f;

Part part(Shape shape, Vector3f size, Vector3f position, int colour, Vector3f rotation = {}, int segments = 8) {
    Part value;
    value.shape = shape;
    value.size = size;
    value.position = position;
    value.rotation = rotation;
    value.colour = colour;
    value.segments = segments;
    return value;
}

// The heading (degrees) that makes -y point from a to b; 0 when they meet.
float headingOf(Vector3f a, Vector3f b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (std::fabs(dx) + std::fabs(dy) < 1e-3f) {
        return 0.0f;
    }
    return std::atan2(dx, -dy) / kRadians;
}

// A tag track written as a walk: points with times; each key faces the way to the next point,
// and the last keeps the heading it arrived with unless one is given.
class Track {
public:
    explicit Track(std::string tag) { track_.tag = std::move(tag); }
    Track& at(float time, Vector3f position, float scale = 1.0f, bool enabled = true) {
        track_.keys.push_back({time, position, heading_, scale, enabled});
        facePrevious();
        return *this;
    }
    // A key that turns the tag to face a point and keeps it turned.
    Track& facing(float time, Vector3f position, Vector3f towards, float scale = 1.0f, bool enabled = true) {
        heading_ = headingOf(position, towards);
        track_.keys.push_back({time, position, heading_, scale, enabled});
        fixed_ = false;
        return *this;
    }
    // Fixed headings for the next keys (a car that drives straight, a camera pair).
    Track& heading(float degrees) {
        heading_ = degrees;
        fixed_ = true;
        return *this;
    }
    TagTrack done() const { return track_; }

private:
    // The key before the last one faces the last one while the tag is moving.
    void facePrevious() {
        const size_t n = track_.keys.size();
        if (fixed_ || n < 2) {
            return;
        }
        TagKey& from = track_.keys[n - 2];
        TagKey& to = track_.keys[n - 1];
        const Vector3f d = to.position - from.position;
        if (std::fabs(d.x) + std::fabs(d.y) < 1e-3f) {
            to.heading = from.heading;
            return;
        }
        from.heading = headingOf(from.position, to.position);
        to.heading = from.heading;
        heading_ = from.heading;
    }

    TagTrack track_;
    float heading_ = 0.0f;
    bool fixed_ = false;
};

// A still tag, facing a point.
TagTrack still(const std::string& tag, Vector3f position, Vector3f towards) {
    return Track(tag).facing(0.0f, position, towards).done();
}

// The camera pair "tag_cam_<n>"/"tag_cam_target_<n>" through eye and target keys at the same times.
void cameraPair(PervertexAnimation& stage, const std::string& n,
                const std::vector<std::pair<float, std::pair<Vector3f, Vector3f>>>& keys) {
    Track eye("tag_cam_" + n);
    Track target("tag_cam_target_" + n);
    eye.heading(0.0f);
    target.heading(0.0f);
    for (const auto& [time, pair] : keys) {
        eye.at(time, pair.first);
        target.at(time, pair.second);
    }
    stage.tagTracks.push_back(eye.done());
    stage.tagTracks.push_back(target.done());
}

// Stage M of cut scene N: a model of tags only, with its "process" over the duration.
ModelDescription stage(const std::string& scene, int m, float duration, std::vector<TagTrack> tracks,
                       void (*camera)(PervertexAnimation&) = nullptr) {
    ModelDescription model;
    const std::string stem = "store/cut_scenes/cut_scene_" + scene + "/stage_" + std::to_string(m);
    model.file = stem + ".mob";
    PervertexAnimation process;
    process.name = "process";
    process.file = stem + ".mobva";
    process.duration = duration;
    process.frameRate = 15;
    process.cyclic = false;
    process.tagTracks = std::move(tracks);
    if (camera != nullptr) {
        camera(process);
    }
    model.morphs = {process};
    return model;
}

// ---- Cut scene 1: the child arrives at the grandparents' farm ----
// The grand farm: road along x = 650, farmhouse at (-300, 650), barn at (260, 700), the yard
// between; grandpa and grandma wait at (-160, 140) and (40, 120).

const Vector3f kGrandpa{-160, 140, 0};
const Vector3f kGrandma{40, 120, 0};
const Vector3f kCarStop{650, -300, 0};
const Vector3f kChildStop{-60, 40, 0};

ModelDescription scene1Stage1() {
    std::vector<TagTrack> tracks;
    // The car comes up the road and stops by the yard at 8 s.
    tracks.push_back(Track("tag_car_2").heading(0.0f).at(0, {650, -1500, 0}).at(6.5f, {650, -520, 0}).at(8.0f, kCarStop).done());
    // The child rides in the car, gets out at 8.9 s and runs to the grandparents until 13.5 s.
    tracks.push_back(Track("tag_car_npc")
                         .heading(0.0f).at(0, {650, -1500, 0}).at(6.5f, {650, -520, 0}).at(8.0f, kCarStop)
                         .at(8.9f, {590, -300, 0}).facing(8.95f, {585, -295, 0}, kChildStop)
                         .at(13.5f, kChildStop).facing(13.6f, kChildStop, kGrandpa).done());
    tracks.push_back(still("tag_npc_1", kGrandpa, kCarStop));
    tracks.push_back(still("tag_npc_2", kGrandma, kCarStop));
    tracks.push_back(still("tag_animal_1", {-470, 300, 0}, {-400, 0, 0}));
    // The hens peck by the fence, scurry off at 3.3 s and start at the noise of the car.
    const Vector3f hens[3] = {{-330, -120, 0}, {-260, -150, 0}, {-380, -170, 0}};
    for (int i = 0; i < 3; ++i) {
        const Vector3f from = hens[i];
        const Vector3f to = from + Vector3f(-70.0f - 15.0f * static_cast<float>(i), 40, 0);
        tracks.push_back(Track("tag_chicken_" + std::to_string(i + 1))
                             .facing(0, from, from + Vector3f(0, -10, 0)).at(3.3f, from).at(5.0f, to)
                             .facing(5.05f, to, kCarStop).done());
    }
    return stage("1", 1, 14.5f, std::move(tracks), [](PervertexAnimation& p) {
        // From the road behind the car to the yard, where the family meets.
        cameraPair(p, "1", {{0.0f, {{820, -1950, 330}, {600, -1350, 20}}},
                            {6.5f, {{820, -950, 330}, {600, -420, 30}}},
                            {9.0f, {{260, -900, 330}, {260, -140, 60}}},
                            {13.5f, {{-50, -520, 220}, {-50, 110, 70}}},
                            {14.5f, {{-50, -520, 220}, {-50, 110, 70}}}});
    });
}

ModelDescription scene1Stage2() {
    std::vector<TagTrack> tracks;
    // The robot helper comes out of the barn to say hello.
    tracks.push_back(Track("tag_helper_2").at(0, {260, 560, 0}).at(5.0f, {140, 40, 0}).facing(5.1f, {140, 40, 0}, kChildStop).done());
    return stage("1", 2, 5.5f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "1", {{0.0f, {{-50, -520, 220}, {-50, 110, 70}}}, {5.5f, {{0, -560, 240}, {40, 160, 70}}}});
    });
}

ModelDescription scene1Stage3() {
    std::vector<TagTrack> tracks;
    // The child runs off to the field with the robot behind.
    tracks.push_back(Track("tag_car_npc").at(0, kChildStop).at(3.0f, {-560, -80, 0}).done());
    tracks.push_back(Track("tag_helper_2").at(0, {140, 40, 0}).at(3.0f, {-420, -60, 0}).done());
    return stage("1", 3, 3.0f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "1", {{0.0f, {{0, -560, 240}, {40, 160, 70}}}, {3.0f, {{-200, -640, 260}, {-220, 40, 70}}}});
    });
}

// ---- Props ----

// The farm car: a small truck whose front is +y, drawn at 2.5 times its size; the wheel tags are
// where the wheels touch the ground at that size.
ModelDescription car(const std::string& stem, int body) {
    ModelDescription model;
    model.file = stem + ".mob";
    model.mesh = stem;
    std::vector<Part>& p = model.parts;
    p.push_back(part(Shape::Box, {30, 64, 12}, {0, 0, 12}, body));
    p.push_back(part(Shape::Box, {28, 22, 14}, {0, 12, 25}, body));
    p.push_back(part(Shape::Box, {26, 2, 9}, {0, 23.2f, 26}, Palette::kSky));
    p.push_back(part(Shape::Box, {31, 4, 4}, {0, 32, 9}, Palette::kDarkGrey));
    for (float x : {-14.0f, 14.0f}) {
        for (float y : {-20.0f, 20.0f}) {
            p.push_back(part(Shape::Cylinder, {12, 12, 6}, {x, y, 6}, Palette::kBlack, {0, 90, 0}, 10));
        }
    }
    model.tags = {{"tag_wheel_front_left", {-35, 50, 0}}, {"tag_wheel_front_right", {35, 50, 0}},
                  {"tag_wheel_back_left", {-35, -50, 0}}, {"tag_wheel_back_right", {35, -50, 0}}};
    PervertexAnimation process;
    process.name = "process";
    process.file = stem + ".mobva";
    process.duration = 0.6f;
    process.frameRate = 20;
    process.cyclic = false;
    // The body rocks a little on the road.
    for (int i = 0; i < 4; ++i) {
        process.tracks.push_back({i, {{0.0f, {}, {}}, {0.3f, {2, 0, 0}, {0, 0, 1}}, {0.6f, {}, {}}}});
    }
    model.morphs = {process};
    return model;
}

// The robot helper's clips that only cut scenes play, on the walkers' human skeleton.
ModelDescription helperClips() {
    enum { kHips, kChest, kHead, kLegL, kLegR, kArmL, kArmR };
    ModelDescription model;
    model.file = "npc_helper_2_cut_scene_rig.mob";
    model.joints = {{"hips", -1, {0, 0, 38}},     {"chest", kHips, {0, 0, 52}}, {"head", kChest, {0, 0, 72}},
                    {"leg_l", kHips, {-5, 0, 36}}, {"leg_r", kHips, {5, 0, 36}}, {"arm_l", kChest, {-11, 0, 66}},
                    {"arm_r", kChest, {11, 0, 66}}};
    model.tags = {{"tag_hand_r", {14, 0, 43}, kArmR}};
    SkeletalAnimation sorrow;
    sorrow.name = "sorrow";
    sorrow.file = "npc_helper_2_sorrow.mobsa";
    sorrow.duration = 2.0f;
    sorrow.frameRate = 15;
    sorrow.tracks = {{kHead, {{0, {}}, {0.6f, {25, 0, 0}}, {1.4f, {25, 0, 10}}, {2.0f, {}}}},
                     {kChest, {{0, {}}, {0.6f, {12, 0, 0}}, {2.0f, {}}}},
                     {kArmL, {{0, {}}, {0.6f, {0, 10, 0}}, {2.0f, {}}}},
                     {kArmR, {{0, {}}, {0.6f, {0, -10, 0}}, {2.0f, {}}}}};
    SkeletalAnimation round;
    round.name = "round";
    round.file = "npc_helper_2_round.mobsa";
    round.duration = 1.0f;
    round.frameRate = 20;
    round.tracks = {{kHips, {{0, {}}, {0.33f, {0, 0, 120}}, {0.66f, {0, 0, 240}}, {1.0f, {0, 0, 359}}}}};
    model.animations = {sorrow, round};
    return model;
}

}  // namespace

std::vector<ModelDescription> cutSceneModels() {
    return {scene1Stage1(), scene1Stage2(), scene1Stage3(), car("car_2", Palette::kRed), helperClips()};
}

}  // namespace quorlund::models
