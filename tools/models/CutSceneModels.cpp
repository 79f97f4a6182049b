#include "CutSceneModels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "LocationModels.h"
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

Key key(float time, Vector3f rotation, Vector3f offset = {}, Vector3f scale = {1, 1, 1}) {
    return Key{time, rotation, offset, scale};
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
    // The truck's cab is towards -y: turned half round, it drives up the road cab first.
    tracks.push_back(Track("tag_car_2").heading(180.0f).at(0, {650, -1500, 0}).at(6.5f, {650, -520, 0}).at(8.0f, kCarStop).done());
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
        // From the road behind the car to the yard, where the family meets. The camera looks
        // down on the family so that they stand in the upper half of the picture, clear of the
        // dialogue's panel while they talk.
        cameraPair(p, "1", {{0.0f, {{820, -1950, 330}, {600, -1350, 20}}},
                            {6.5f, {{820, -950, 330}, {600, -420, 30}}},
                            {9.0f, {{260, -900, 330}, {260, -140, 60}}},
                            {13.5f, {{-50, -520, 220}, {-50, 110, 0}}},
                            {14.5f, {{-50, -520, 220}, {-50, 110, 0}}}});
    });
}

ModelDescription scene1Stage2() {
    std::vector<TagTrack> tracks;
    // The robot helper comes out of the barn to say hello.
    tracks.push_back(Track("tag_helper_2").at(0, {260, 560, 0}).at(5.0f, {140, 40, 0}).facing(5.1f, {140, 40, 0}, kChildStop).done());
    return stage("1", 2, 5.5f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "1", {{0.0f, {{-50, -520, 220}, {-50, 110, 0}}}, {5.5f, {{0, -560, 240}, {40, 160, -20}}}});
    });
}

ModelDescription scene1Stage3() {
    std::vector<TagTrack> tracks;
    // The child runs off to the field with the robot behind.
    tracks.push_back(Track("tag_car_npc").at(0, kChildStop).at(3.0f, {-560, -80, 0}).done());
    tracks.push_back(Track("tag_helper_2").at(0, {140, 40, 0}).at(3.0f, {-420, -60, 0}).done());
    return stage("1", 3, 3.0f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "1", {{0.0f, {{0, -560, 240}, {40, 160, -20}}}, {3.0f, {{-200, -640, 260}, {-220, 40, 70}}}});
    });
}

// ---- Cut scene 2: the saucer steals the cow ----
// The family comes out of the farmhouse; the cow grazes west of the yard.

const Vector3f kCow{-470, 280, 0};
const Vector3f kGrandpa2{-200, 80, 0};
const Vector3f kGrandma2{-80, 60, 0};
const Vector3f kChild2{-140, 0, 0};
const Vector3f kGrandpa2b{-320, 130, 0};
const Vector3f kGrandma2b{-170, 100, 0};
const Vector3f kChild2b{-250, 60, 0};
const Vector3f kOverCow{-470, 280, 430};

// The three of them standing where they are, facing a point.
void family(std::vector<TagTrack>& tracks, Vector3f grandpa, Vector3f grandma, Vector3f child, Vector3f towards) {
    tracks.push_back(still("tag_npc_grandpa", grandpa, towards));
    tracks.push_back(still("tag_npc_grandma", grandma, towards));
    tracks.push_back(still("tag_npc_boy", child, towards));
}

ModelDescription scene2Stage1() {
    std::vector<TagTrack> tracks;
    tracks.push_back(still("tag_npc_grandpa", kGrandpa2, {0, 600, 300}));
    tracks.push_back(still("tag_npc_grandma", kGrandma2, {0, 600, 300}));
    // The child runs out of the farmhouse to the others.
    tracks.push_back(Track("tag_npc_boy").at(0, {-300, 520, 0}).at(2.8f, kChild2).facing(2.9f, kChild2, {0, 600, 300}).done());
    tracks.push_back(still("tag_car_2", kCarStop, {650, 300, 0}));
    tracks.push_back(still("tag_cow", kCow, {-300, 0, 0}));
    // The saucer hangs high over the barn.
    tracks.push_back(still("tag_ufo", {300, 900, 700}, {0, 0, 0}));
    return stage("2", 1, 3.2f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "2", {{0.0f, {{150, -620, 260}, {-150, 250, 120}}}, {3.2f, {{120, -600, 260}, {-120, 250, 160}}}});
    });
}

ModelDescription scene2Stage2() {
    std::vector<TagTrack> tracks;
    tracks.push_back(Track("tag_npc_grandpa").at(0, kGrandpa2).at(4.0f, kGrandpa2b).facing(4.1f, kGrandpa2b, kCow).done());
    tracks.push_back(Track("tag_npc_grandma").at(0, kGrandma2).at(2.5f, kGrandma2b).facing(2.6f, kGrandma2b, kCow).done());
    tracks.push_back(Track("tag_npc_boy").at(0, kChild2).at(2.5f, kChild2b).facing(2.6f, kChild2b, kCow).done());
    tracks.push_back(still("tag_car_2", kCarStop, {650, 300, 0}));
    // Down from the barn in a wide swing, to stop over the cow at 8 s.
    tracks.push_back(Track("tag_ufo").heading(0).at(0, {300, 900, 700}).at(3.0f, {500, 300, 600}).at(6.0f, {-200, 500, 480})
                         .at(8.0f, kOverCow).at(9.0f, kOverCow).done());
    return stage("2", 2, 9.0f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "2", {{0.0f, {{120, -600, 260}, {-120, 250, 160}}},
                            {6.0f, {{60, -640, 240}, {-250, 300, 260}}},
                            {9.0f, {{0, -620, 220}, {-330, 280, 230}}}});
    });
}

ModelDescription scene2Stage3() {
    std::vector<TagTrack> tracks;
    family(tracks, kGrandpa2b, kGrandma2b, kChild2b, kCow);
    tracks.push_back(still("tag_car_2", kCarStop, {650, 300, 0}));
    tracks.push_back(still("tag_ufo", kOverCow, {0, 0, 0}));
    // Up the beam the cow goes while the saucer steals, smaller and smaller, until it takes her in.
    tracks.push_back(Track("tag_cow").facing(0, kCow, {-300, 0, 0}).at(0.9f, kCow).at(1.8f, kOverCow - Vector3f(0, 0, 60), 0.25f)
                         .at(2.0f, kOverCow, 0.01f).done());
    return stage("2", 3, 3.2f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "2", {{0.0f, {{0, -620, 220}, {-330, 280, 230}}}, {3.2f, {{-40, -600, 240}, {-400, 280, 300}}}});
    });
}

ModelDescription scene2Stage4() {
    std::vector<TagTrack> tracks;
    family(tracks, kGrandpa2b, kGrandma2b, kChild2b, kOverCow);
    tracks.push_back(still("tag_car_2", kCarStop, {650, 300, 0}));
    // Away over the hills, slowing once before it goes.
    tracks.push_back(Track("tag_ufo").heading(0).at(0, kOverCow).at(1.5f, {-600, 600, 560}).at(2.5f, {-700, 800, 600})
                         .at(4.0f, {-1600, 2300, 900}).done());
    tracks.push_back(still("tag_cow", kOverCow, {0, 0, 0}));
    return stage("2", 4, 4.0f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "2", {{0.0f, {{-40, -600, 240}, {-400, 280, 300}}}, {4.0f, {{-120, -420, 190}, {-230, 110, 90}}}});
    });
}

// ---- Cut scene 2_5: the saucer drops a bear ----

const Vector3f kDrop{260, 200, 0};
const Vector3f kOverDrop{260, 200, 430};

ModelDescription scene2_5Stage(int m) {
    std::vector<TagTrack> tracks;
    family(tracks, {-200, 20, 0}, {-80, 0, 0}, {-140, -60, 0}, kDrop);
    tracks.push_back(still("tag_chicken_1", {-420, -120, 0}, {-300, -300, 0}));
    float duration = 3.0f;
    void (*camera)(PervertexAnimation&) = nullptr;
    if (m == 1) {
        // In from the east, the bear aboard (too small to see).
        tracks.push_back(Track("tag_ufo").heading(0).at(0, {1800, 900, 800}).at(2.6f, kOverDrop).at(3.0f, kOverDrop).done());
        tracks.push_back(Track("tag_bear").heading(0).at(0, {1800, 900, 800}, 0.01f).at(2.6f, kOverDrop, 0.01f)
                             .at(3.0f, kOverDrop, 0.01f).done());
        camera = [](PervertexAnimation& p) {
            cameraPair(p, "2_5", {{0.0f, {{-300, -700, 280}, {400, 400, 400}}}, {3.0f, {{-250, -650, 260}, {200, 220, 220}}}});
        };
    } else if (m == 2) {
        // Down the beam the bear comes and grows to its size; it lands at 2.2 s.
        tracks.push_back(still("tag_ufo", kOverDrop, {0, 0, 0}));
        tracks.push_back(Track("tag_bear").facing(0, kOverDrop - Vector3f(0, 0, 60), {-100, 0, 0}, 0.05f)
                             .at(2.2f, kDrop, 1.0f).at(3.0f, kDrop, 1.0f).done());
        camera = [](PervertexAnimation& p) {
            cameraPair(p, "2_5", {{0.0f, {{-250, -650, 260}, {200, 220, 220}}}, {3.0f, {{-220, -600, 220}, {160, 180, 120}}}});
        };
    } else {
        // The saucer leaves; the bear runs off behind the barn.
        duration = 4.0f;
        tracks.push_back(Track("tag_ufo").heading(0).at(0, kOverDrop).at(3.0f, {1200, 2200, 900}).at(4.0f, {1500, 2700, 950}).done());
        tracks.push_back(Track("tag_bear").at(0, kDrop).at(0.5f, {300, 300, 0}).at(4.0f, {700, 1100, 0}).done());
        camera = [](PervertexAnimation& p) {
            cameraPair(p, "2_5", {{0.0f, {{-220, -600, 220}, {160, 180, 120}}}, {4.0f, {{-260, -560, 220}, {260, 600, 120}}}});
        };
    }
    return stage("2_5", m, duration, std::move(tracks), camera);
}

// ---- Cut scene 3: the trader comes to the farm ----

ModelDescription scene3Stage() {
    const Vector3f grandpa{-160, 140, 0}, grandma{40, 120, 0}, child{-60, 40, 0}, trader{600, -260, 0};
    const Vector3f grandpaTo{-60, 30, 0}, grandmaTo{70, 50, 0}, childTo{10, -40, 0}, traderTo{170, -90, 0};
    std::vector<TagTrack> tracks;
    // The family waits in the yard, then walks out to meet the stranger coming up from the road.
    const auto walk = [&](const std::string& tag, Vector3f from, Vector3f to, Vector3f lookAt) {
        tracks.push_back(Track(tag).facing(0, from, to).at(3.3f, from).at(6.9f, to).facing(7.0f, to, lookAt).done());
    };
    walk("tag_npc_grandpa", grandpa, grandpaTo, traderTo);
    walk("tag_npc_grandma", grandma, grandmaTo, traderTo);
    walk("tag_npc_boy", child, childTo, traderTo);
    walk("tag_npc_trader", trader, traderTo, childTo);
    tracks.push_back(still("tag_cow", {-470, 300, 0}, {-400, 0, 0}));
    tracks.push_back(still("tag_chicken_1", {-330, -120, 0}, {-330, -200, 0}));
    tracks.push_back(still("tag_chicken_2", {-260, -150, 0}, {-200, -200, 0}));
    tracks.push_back(still("tag_chicken_3", {-380, -170, 0}, {-450, -200, 0}));
    return stage("3", 1, 8.0f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "3", {{0.0f, {{700, -900, 300}, {300, -100, 60}}},
                            {3.3f, {{520, -760, 280}, {250, -80, 70}}},
                            {7.0f, {{80, -560, 210}, {60, -10, 80}}},
                            {8.0f, {{80, -560, 210}, {60, -10, 80}}}});
    });
}

// ---- Cut scene 4_5: the new cow settles in ----

ModelDescription scene4_5Stage() {
    const Vector3f cow{-470, 300, 0};
    const Vector3f childTo{-330, 200, 0};
    std::vector<TagTrack> tracks;
    tracks.push_back(still("tag_npc_grandpa", {-230, 110, 0}, cow));
    tracks.push_back(still("tag_npc_grandma", {-120, 150, 0}, cow));
    // The child walks from the farmhouse door over to the cow.
    tracks.push_back(Track("tag_npc_boy").at(0, {-260, 520, 0}).at(3.5f, {-160, 330, 0}).at(7.5f, childTo)
                         .facing(7.6f, childTo, cow).done());
    tracks.push_back(still("tag_car_2", kCarStop, {650, 300, 0}));
    tracks.push_back(still("tag_cow", cow, {-300, 100, 0}));
    // The smoke rises from the farmhouse chimney.
    tracks.push_back(still("tag_tube_smoke", {-380, 660, 300}, {-380, 0, 300}));
    return stage("4_5", 1, 8.5f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "4_5", {{0.0f, {{100, -300, 330}, {-300, 520, 150}}},
                              {5.0f, {{0, -380, 260}, {-300, 330, 90}}},
                              {8.5f, {{-60, -360, 220}, {-330, 250, 80}}}});
    });
}

// ---- Cut scene 16: the trader digs for the saucer's secret ----

ModelDescription scene16Stage() {
    const Vector3f trader{-320, -40, 0};
    std::vector<TagTrack> tracks;
    tracks.push_back(Track("tag_npc_grandpa").at(0, {-60, 120, 0}).at(1.1f, {-150, 60, 0}).facing(1.2f, {-150, 60, 0}, trader).done());
    tracks.push_back(still("tag_npc_trader", trader, {-320, -200, 0}));
    return stage("16", 1, 5.0f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "16", {{0.0f, {{60, -480, 230}, {-200, 40, 70}}}, {5.0f, {{-60, -420, 200}, {-250, 20, 70}}}});
    });
}

// ---- Cut scenes 11, 12 and 13: the saucer comes down in the yard ----
// The family waits west of the yard; the saucer lands in the middle of it, where the ground
// saucer's crater lies.

const Vector3f kGrandpa11{-420, 120, 0};
const Vector3f kGrandma11{-300, 170, 0};
const Vector3f kChild11{-330, 40, 0};
const Vector3f kLanding{0, 0, 0};

ModelDescription scene11Stage1() {
    std::vector<TagTrack> tracks;
    tracks.push_back(still("tag_npc_grandpa", kGrandpa11, kCarStop));
    tracks.push_back(still("tag_npc_grandma", kGrandma11, kCarStop));
    // The truck comes up the road cab first and stops; the player gets out at 3.85 s and runs over.
    tracks.push_back(Track("tag_car_2").heading(180.0f).at(0, {650, -1300, 0}).at(3.0f, kCarStop).done());
    tracks.push_back(Track("tag_npc_boy").heading(0).at(0, {590, -300, 0}, 1.0f, false).at(3.85f, {590, -300, 0}, 1.0f, false)
                         .facing(3.9f, {590, -300, 0}, kChild11).at(6.5f, kChild11).facing(6.6f, kChild11, kGrandpa11).done());
    tracks.push_back(still("tag_ufo", {0, 2000, 1200}, {0, 0, 0}));
    return stage("11", 1, 6.8f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "11", {{0.0f, {{200, -900, 330}, {600, -400, 40}}},
                             {3.9f, {{150, -800, 300}, {300, -150, 60}}},
                             {6.8f, {{-200, -420, 220}, {-370, 110, 80}}}});
    });
}

ModelDescription scene11Stage2() {
    std::vector<TagTrack> tracks;
    // The three stand until 6.4 s, then go over towards where the saucer comes down.
    const auto approach = [&](const std::string& name, Vector3f from, Vector3f to) {
        tracks.push_back(Track(name).facing(0, from, kLanding).at(6.4f, from).at(10.0f, to).facing(10.1f, to, kLanding).done());
    };
    approach("tag_npc_grandpa", kGrandpa11, {-300, 110, 0});
    approach("tag_npc_grandma", kGrandma11, {-220, 170, 0});
    approach("tag_npc_boy", kChild11, {-200, 20, 0});
    tracks.push_back(still("tag_car_2", kCarStop, {650, 300, 0}));
    // Out of sight (switched off) until it comes over the hill at 2 s, then down into the yard.
    tracks.push_back(Track("tag_ufo").heading(0).at(0, {1500, 2000, 1000}, 1.0f, false).at(2.0f, {1500, 2000, 1000})
                         .at(5.0f, {600, 800, 500}).at(7.75f, {kLanding.x, kLanding.y, 30}).at(10.5f, {kLanding.x, kLanding.y, 30}).done());
    return stage("11", 2, 10.5f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "11", {{0.0f, {{-200, -420, 220}, {-370, 110, 80}}},
                             {2.0f, {{-420, -600, 260}, {300, 600, 400}}},
                             {7.75f, {{-450, -520, 240}, {0, 20, 60}}},
                             {10.5f, {{-420, -480, 220}, {-150, 60, 60}}}});
    });
}

// The alien steps out of the crashed saucer; its robot sits sadly by the ship.
ModelDescription scene12Stage() {
    std::vector<TagTrack> tracks;
    tracks.push_back(still("tag_npc_grandpa", {-300, 110, 0}, kLanding));
    tracks.push_back(still("tag_npc_grandma", {-220, 170, 0}, kLanding));
    tracks.push_back(still("tag_npc_boy", {-200, 20, 0}, kLanding));
    tracks.push_back(Track("tag_npc_alien").at(0, {40, -40, 0}).at(3.0f, {-90, 40, 0}).facing(3.1f, {-90, 40, 0}, {-220, 80, 0}).done());
    tracks.push_back(still("tag_npc_helper_1", {110, -120, 0}, {-200, 60, 0}));
    tracks.push_back(still("tag_car_3", kCarStop, {650, 300, 0}));
    tracks.push_back(still("tag_ufo", {kLanding.x, kLanding.y, 20}, {0, -100, 20}));
    return stage("12", 1, 4.0f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "12", {{0.0f, {{-120, -560, 240}, {0, 40, 60}}}, {4.0f, {{-240, -480, 200}, {-150, 80, 80}}}});
    });
}

// Grandpa and the player come over to the mended ship; it hovers over its crater (the second
// stage loops).
ModelDescription scene13Stage(int m) {
    std::vector<TagTrack> tracks;
    if (m == 1) {
        tracks.push_back(Track("tag_npc_grandpa").at(0, {-420, 120, 0}).at(5.0f, {-250, 90, 0}).facing(5.1f, {-250, 90, 0}, {-90, 30, 0}).done());
        tracks.push_back(still("tag_npc_grandma", {-300, 180, 0}, {-90, 30, 0}));
        tracks.push_back(Track("tag_npc_boy").at(0, {-400, -40, 0}).at(4.0f, {-190, 0, 0}).facing(4.1f, {-190, 0, 0}, {-90, 30, 0}).done());
        tracks.push_back(still("tag_npc_alien", {-90, 30, 0}, {-220, 40, 0}));
        tracks.push_back(still("tag_car_3", kCarStop, {650, 300, 0}));
        return stage("13", 1, 5.5f, std::move(tracks), [](PervertexAnimation& p) {
            cameraPair(p, "13", {{0.0f, {{-320, -620, 260}, {-200, 60, 80}}}, {5.5f, {{-220, -480, 200}, {-170, 70, 80}}}});
        });
    }
    tracks.push_back(Track("tag_ufo").heading(0).at(0, {40, 140, 80}).at(1.5f, {40, 140, 100}).at(3.0f, {40, 140, 80}).done());
    tracks.push_back(still("tag_npc_helper_1", {110, -60, 0}, {-200, 60, 0}));
    return stage("13", 2, 3.0f, std::move(tracks));
}

// ---- Cut scene 4: the trader visits the player's farm ----

ModelDescription scene4Stage() {
    const Vector3f traderAt{330, 110, 0};
    const Vector3f childTo{170, 170, 0};
    std::vector<TagTrack> tracks;
    tracks.push_back(still("tag_npc_trader", traderAt, {200, 700, 0}));
    // The player comes out of the house and down the path to the trader, who gapes at the farm.
    tracks.push_back(Track("tag_npc_boy").at(0, {200, 700, 0}).at(6.0f, {160, 450, 0}).at(13.0f, childTo)
                         .facing(13.1f, childTo, traderAt).done());
    return stage("4", 1, 14.0f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "4", {{0.0f, {{420, -360, 300}, {230, 500, 80}}},
                            {8.0f, {{380, -300, 260}, {220, 260, 80}}},
                            {14.0f, {{300, -260, 200}, {240, 150, 80}}}});
    });
}

// ---- Cut scenes 8 and 9: the village ----

ModelDescription scene8Stage(int m) {
    std::vector<TagTrack> tracks;
    if (m == 1) {
        tracks.push_back(Track("tag_npc_boy").at(0, {-420, -260, 0}).at(4.0f, {-120, -60, 0}).done());
        tracks.push_back(Track("tag_npc_elder").at(0, {240, 140, 0}).at(4.0f, {120, 60, 0}).done());
        return stage("8", 1, 4.0f, std::move(tracks), [](PervertexAnimation& p) {
            cameraPair(p, "8", {{0.0f, {{-100, -760, 300}, {-80, 20, 60}}}, {4.0f, {{-20, -600, 260}, {0, 20, 70}}}});
        });
    }
    tracks.push_back(Track("tag_npc_boy").at(0, {-120, -60, 0}).at(3.0f, {-40, 10, 0}).facing(3.1f, {-40, 10, 0}, {60, 40, 0}).done());
    tracks.push_back(Track("tag_npc_elder").at(0, {120, 60, 0}).at(3.0f, {60, 40, 0}).facing(3.1f, {60, 40, 0}, {-40, 10, 0}).done());
    return stage("8", 2, 3.5f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "8", {{0.0f, {{-20, -600, 260}, {0, 20, 70}}}, {3.5f, {{10, -420, 200}, {10, 30, 70}}}});
    });
}

ModelDescription scene9Stage(int m) {
    // The confectioner runs to and fro in her grief; at the end the player runs to her.
    const Vector3f spots[] = {{240, 140, 0}, {80, 0, 0}, {-120, 60, 0}, {40, -60, 0}};
    std::vector<TagTrack> tracks;
    const Vector3f from = spots[m - 1];
    const Vector3f to = m < 4 ? spots[m] : spots[3];
    const Vector3f childAt{-230, -70, 0};
    if (m < 4) {
        tracks.push_back(Track("tag_npc_confect").at(0, from).at(2.0f, to).done());
        tracks.push_back(still("tag_npc_boy", childAt, to));
    } else {
        tracks.push_back(still("tag_npc_confect", to, childAt));
        tracks.push_back(Track("tag_npc_boy").at(0, childAt).at(3.0f, {-50, -100, 0}).facing(3.1f, {-50, -100, 0}, to).done());
    }
    const float duration = m < 4 ? 2.2f : 3.3f;
    ModelDescription model = stage("9", m, duration, std::move(tracks));
    cameraPair(model.morphs.front(), "9", {{0.0f, {{-40, -560, 250}, {20, 30, 70}}}, {duration, {{-60, -500, 230}, {0, 10, 70}}}});
    return model;
}

// ---- Cut scenes 5, 6 and 7: the town square ----
// The fountain stands at (0, 250); the square's paving spreads around it.

ModelDescription scene5Stage(int m) {
    std::vector<TagTrack> tracks;
    const Vector3f mayorAt{150, -20, 0};
    if (m == 1) {
        tracks.push_back(Track("tag_npc_boy").at(0, {-520, -360, 0}).at(4.0f, {-200, -150, 0}).done());
        tracks.push_back(still("tag_npc_mayor", mayorAt, {-200, -150, 0}));
        return stage("5", 1, 4.0f, std::move(tracks), [](PervertexAnimation& p) {
            cameraPair(p, "5", {{0.0f, {{-300, -800, 300}, {-200, -100, 80}}}, {4.0f, {{-150, -720, 260}, {-40, -60, 80}}}});
        });
    }
    const Vector3f childTo{-60, -90, 0};
    const Vector3f mayorTo{70, -50, 0};
    tracks.push_back(Track("tag_npc_boy").at(0, {-200, -150, 0}).at(1.5f, childTo).facing(1.6f, childTo, mayorTo).done());
    tracks.push_back(Track("tag_npc_mayor").at(0, mayorAt).at(3.2f, mayorTo).facing(3.3f, mayorTo, childTo).done());
    return stage("5", 2, 3.6f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "5", {{0.0f, {{-150, -720, 260}, {-40, -60, 80}}}, {3.6f, {{0, -520, 200}, {0, -60, 80}}}});
    });
}

ModelDescription scene6Stage() {
    const Vector3f childTo{-80, -100, 0};
    const Vector3f cookTo{60, -60, 0};
    std::vector<TagTrack> tracks;
    tracks.push_back(Track("tag_npc_boy").at(0, {-520, -320, 0}).at(2.95f, childTo).facing(3.0f, childTo, cookTo).done());
    tracks.push_back(Track("tag_npc_cook").at(0, {320, 220, 0}).at(4.4f, cookTo).facing(4.5f, cookTo, childTo).done());
    return stage("6", 1, 4.8f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "6", {{0.0f, {{-200, -800, 300}, {0, 0, 80}}}, {4.8f, {{-10, -520, 200}, {-10, -70, 80}}}});
    });
}

ModelDescription scene7Stage(int m) {
    const Vector3f child{-90, -110, 0}, cook{40, -30, 0}, mayor{150, -100, 0};
    std::vector<TagTrack> tracks;
    tracks.push_back(still("tag_npc_boy", child, cook));
    tracks.push_back(still("tag_npc_cook", cook, child));
    tracks.push_back(still("tag_npc_mayor", mayor, child));
    ModelDescription model = stage("7", m, 3.0f, std::move(tracks));
    if (m == 1) {
        cameraPair(model.morphs.front(), "7", {{0.0f, {{200, -700, 320}, {20, -60, 80}}}, {3.0f, {{80, -580, 240}, {20, -60, 80}}}});
    } else {
        cameraPair(model.morphs.front(), "7", {{0.0f, {{80, -580, 240}, {20, -60, 80}}}, {3.0f, {{30, -500, 210}, {20, -60, 80}}}});
    }
    return model;
}

// ---- Cut scene 14: the saucer carries the trader off, and drops him ----

ModelDescription scene14Stage(int m) {
    const Vector3f traderTo{-150, -80, 0};
    const Vector3f over{-150, -80, 420};
    const Vector3f childAt{250, 150, 0};
    const Vector3f childTo{60, 40, 0};
    std::vector<TagTrack> tracks;
    float duration = 3.0f;
    std::vector<std::pair<float, std::pair<Vector3f, Vector3f>>> camera;
    switch (m) {
        case 1:
            duration = 5.0f;
            tracks.push_back(Track("tag_npc_trader").at(0, {100, 60, 0}).at(5.0f, traderTo).done());
            tracks.push_back(Track("tag_ufo").heading(0).at(0, {-1500, 1200, 900}, 1.0f, false).at(2.5f, {-1500, 1200, 900})
                                 .at(5.0f, {-300, 200, 600}).done());
            tracks.push_back(Track("tag_npc_boy").facing(0, childAt, traderTo, 1.0f, false).done());
            camera = {{0.0f, {{260, -520, 240}, {0, 0, 90}}}, {5.0f, {{150, -560, 280}, {-150, 40, 200}}}};
            break;
        case 2:
            duration = 4.0f;
            tracks.push_back(still("tag_npc_trader", traderTo, {0, -300, 0}));
            tracks.push_back(Track("tag_ufo").heading(0).at(0, {-300, 200, 600}).at(2.5f, over).at(4.0f, over).done());
            tracks.push_back(still("tag_npc_boy", childAt, traderTo));
            camera = {{0.0f, {{150, -560, 280}, {-150, 40, 200}}}, {4.0f, {{120, -520, 220}, {-120, -20, 160}}}};
            break;
        case 3:
        case 4: {
            const bool up = m == 3;
            tracks.push_back(Track("tag_npc_trader").at(0, up ? traderTo : Vector3f(-150, -80, 150), up ? 1.0f : 0.8f)
                                 .at(3.0f, up ? Vector3f(-150, -80, 150) : Vector3f(-150, -80, 380), up ? 0.8f : 0.05f).done());
            tracks.push_back(still("tag_ufo", over, {0, -300, 420}));
            camera = {{0.0f, {{120, -520, 220}, {-120, -20, 160}}}, {3.0f, {{80, -540, 240}, {-140, -40, 260}}}};
            break;
        }
        default:
            duration = 4.0f;
            // Dropped at 1.5 s: back on the ground with a bump, full size again.
            tracks.push_back(Track("tag_npc_trader").at(0, {-150, -80, 380}, 0.05f).at(1.5f, {-150, -80, 380}, 0.05f)
                                 .at(1.6f, {-150, -80, 380}, 1.0f).at(2.0f, traderTo, 1.0f).done());
            tracks.push_back(Track("tag_ufo").heading(0).at(0, over).at(2.0f, over).at(4.0f, {-1500, 2000, 900}).done());
            tracks.push_back(Track("tag_npc_boy").at(0, childAt).at(2.4f, childTo).facing(2.5f, childTo, traderTo).done());
            camera = {{0.0f, {{80, -540, 240}, {-140, -40, 260}}}, {2.0f, {{80, -480, 200}, {-60, -20, 80}}},
                      {4.0f, {{60, -420, 180}, {-50, -20, 70}}}};
            break;
    }
    ModelDescription model = stage("14", m, duration, std::move(tracks));
    cameraPair(model.morphs.front(), "14", camera);
    return model;
}

// ---- The intro: the grown-up player on the porch of the farm ----

ModelDescription introStage() {
    const Vector3f porch{200, 640, 0};
    std::vector<TagTrack> tracks;
    tracks.push_back(still("tag_npc", porch, {200, 0, 0}));
    return stage("intro", 1, 6.0f, std::move(tracks), [](PervertexAnimation& p) {
        cameraPair(p, "intro", {{0.0f, {{420, 100, 300}, {200, 640, 60}}}, {6.0f, {{290, 380, 150}, {200, 640, 60}}}});
    });
}

// ---- Props ----

// The flying saucer: a grey disc with a glass dome and a ring of lamps that run round ("idle").
ModelDescription ufo() {
    ModelDescription model;
    model.file = "ufo.mob";
    model.mesh = "ufo";
    std::vector<Part>& p = model.parts;
    p.push_back(part(Shape::Cylinder, {200, 200, 24}, {0, 0, 0}, Palette::kGrey, {}, 20));
    p.push_back(part(Shape::Cone, {200, 200, 26}, {0, 0, -24}, Palette::kDarkGrey, {180, 0, 0}, 20));
    p.push_back(part(Shape::Sphere, {96, 96, 70}, {0, 0, 22}, Palette::kCyan, {}, 14));
    const int lamps = 8;
    for (int i = 0; i < lamps; ++i) {
        const float a = static_cast<float>(i) * 360.0f / lamps * kRadians;
        p.push_back(part(Shape::Sphere, {14, 14, 10}, {std::cos(a) * 96, std::sin(a) * 96, 0},
                         i % 2 == 0 ? Palette::kYellow : Palette::kSpark, {}, 6));
    }
    PervertexAnimation idle;
    idle.name = "idle";
    idle.file = "ufo_idle.mobva";
    idle.duration = 1.6f;
    idle.frameRate = 15;
    // The saucer bobs a little; the lamps blink in turn.
    idle.whole = {key(0.0f, {}), key(0.8f, {}, {0, 0, 6}), key(1.6f, {})};
    for (int i = 0; i < lamps; ++i) {
        const float t = static_cast<float>(i) * 0.2f;
        idle.tracks.push_back({3 + i, {key(0.0f, {}), key(t, {}), key(t + 0.1f, {}, {}, {1.6f, 1.6f, 1.6f}), key(t + 0.2f, {}),
                                       key(1.6f, {})}});
    }
    model.morphs = {idle};
    return model;
}

// The saucer's beam: thin rays from under the saucer to the ground and a bright ring where
// they land, so that what rides the beam stays in sight. The ray parts grow down as the beam
// comes on and shrink back as it goes out.
ModelDescription ufoLight() {
    ModelDescription model;
    model.file = "ufo_light.mob";
    model.mesh = "ufo_light";
    const int rays = 10;
    const float height = 420.0f;
    std::vector<Part>& p = model.parts;
    for (int i = 0; i < rays; ++i) {
        const float a = static_cast<float>(i) * 360.0f / rays * kRadians;
        p.push_back(part(Shape::Cylinder, {5, 5, height}, {std::cos(a) * 70, std::sin(a) * 70, -height / 2 - 20},
                         i % 2 == 0 ? Palette::kButter : Palette::kCream, {}, 5));
    }
    p.push_back(part(Shape::Cylinder, {150, 150, 2}, {0, 0, -height - 18}, Palette::kButter, {}, 20));
    const auto beam = [&](const std::string& name, const std::string& file, float duration,
                          const std::vector<std::pair<float, float>>& lengths, bool cyclic) {
        PervertexAnimation a;
        a.name = name;
        a.file = file;
        a.duration = duration;
        a.frameRate = 20;
        a.cyclic = cyclic;
        for (int i = 0; i <= rays; ++i) {
            PartTrack track{i, {}};
            for (const auto& [time, length] : lengths) {
                const float l = std::max(length, 0.02f);
                // Scaled about its centre, a ray moves up by half of what it loses to stay hung.
                const Vector3f offset = i < rays ? Vector3f(0, 0, height * (1.0f - l) / 2.0f) : Vector3f(0, 0, 0);
                const float ring = i < rays ? 1.0f : l;
                track.keys.push_back(key(time, {}, offset, i < rays ? Vector3f(1, 1, l) : Vector3f(ring, ring, 1)));
            }
            a.tracks.push_back(track);
        }
        return a;
    };
    model.morphs = {beam("light_in", "ufo_light_in.mobva", 1.0f, {{0.0f, 0.0f}, {1.0f, 1.0f}}, false),
                    beam("light_in_base", "ufo_light_in_base.mobva", 1.0f, {{0.0f, 0.0f}, {1.0f, 1.0f}}, false),
                    beam("light_out", "ufo_light_out.mobva", 1.0f, {{0.0f, 1.0f}, {1.0f, 0.0f}}, false),
                    beam("light_out_base", "ufo_light_out_base.mobva", 1.0f, {{0.0f, 1.0f}, {1.0f, 0.0f}}, false),
                    beam("steal_cycle", "ufo_light_steal.mobva", 0.85f, {{0.0f, 1.0f}, {0.4f, 0.85f}, {0.85f, 1.0f}}, false),
                    beam("drop_cycle", "ufo_light_drop.mobva", 1.2f, {{0.0f, 1.0f}, {0.6f, 0.9f}, {1.2f, 1.0f}}, true)};
    return model;
}

// ---- Props ----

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
    sorrow.tracks = {{kHead, {key(0, {}), key(0.6f, {25, 0, 0}), key(1.4f, {25, 0, 10}), key(2.0f, {})}},
                     {kChest, {key(0, {}), key(0.6f, {12, 0, 0}), key(2.0f, {})}},
                     {kArmL, {key(0, {}), key(0.6f, {0, 10, 0}), key(2.0f, {})}},
                     {kArmR, {key(0, {}), key(0.6f, {0, -10, 0}), key(2.0f, {})}}};
    SkeletalAnimation round;
    round.name = "round";
    round.file = "npc_helper_2_round.mobsa";
    round.duration = 1.0f;
    round.frameRate = 20;
    round.tracks = {{kHips, {key(0, {}), key(0.33f, {0, 0, 120}), key(0.66f, {0, 0, 240}), key(1.0f, {0, 0, 359})}}};
    model.animations = {sorrow, round};
    return model;
}

// The trader's digging clips that only cut scene 16 plays, on the walkers' human skeleton.
ModelDescription traderClips() {
    enum { kHips, kChest, kHead, kLegL, kLegR, kArmL, kArmR };
    ModelDescription model;
    model.file = "npc_trader_cut_scene_rig.mob";
    model.joints = {{"hips", -1, {0, 0, 38}},     {"chest", kHips, {0, 0, 52}}, {"head", kChest, {0, 0, 72}},
                    {"leg_l", kHips, {-5, 0, 36}}, {"leg_r", kHips, {5, 0, 36}}, {"arm_l", kChest, {-11, 0, 66}},
                    {"arm_r", kChest, {11, 0, 66}}};
    model.tags = {{"tag_hand_r", {14, 0, 43}, kArmR}};
    const auto clip = [](const std::string& name, float duration, std::vector<JointTrack> tracks) {
        SkeletalAnimation a;
        a.name = name;
        a.file = "npc_trader_" + name + ".mobsa";
        a.duration = duration;
        a.frameRate = 20;
        a.tracks = std::move(tracks);
        return a;
    };
    model.animations = {
        // Bends down to the work.
        clip("work_in", 1.0f, {{kChest, {key(0, {}), key(1.0f, {35, 0, 0})}},
                               {kArmL, {key(0, {}), key(1.0f, {-50, 0, 0})}},
                               {kArmR, {key(0, {}), key(1.0f, {-50, 0, 0})}}}),
        // Digs in short strokes.
        clip("work_1", 1.2f, {{kChest, {key(0, {35, 0, 0}), key(0.6f, {20, 0, 0}), key(1.2f, {35, 0, 0})}},
                              {kArmL, {key(0, {-50, 0, 0}), key(0.6f, {-90, 0, 0}), key(1.2f, {-50, 0, 0})}},
                              {kArmR, {key(0, {-50, 0, 0}), key(0.6f, {-90, 0, 0}), key(1.2f, {-50, 0, 0})}}}),
        // Wipes the brow.
        clip("work_2", 1.6f, {{kChest, {key(0, {20, 0, 0}), key(0.8f, {0, 0, 0}), key(1.6f, {20, 0, 0})}},
                              {kArmR, {key(0, {-50, 0, 0}), key(0.8f, {-150, 0, 20}), key(1.6f, {-50, 0, 0})}}}),
    };
    return model;
}

// The confectioner's running and turning, which only cut scene 9 plays.
ModelDescription confectClips() {
    enum { kHips, kChest, kHead, kLegL, kLegR, kArmL, kArmR };
    ModelDescription model;
    model.file = "npc_confect_cut_scene_rig.mob";
    model.joints = {{"hips", -1, {0, 0, 38}},     {"chest", kHips, {0, 0, 52}}, {"head", kChest, {0, 0, 72}},
                    {"leg_l", kHips, {-5, 0, 36}}, {"leg_r", kHips, {5, 0, 36}}, {"arm_l", kChest, {-11, 0, 66}},
                    {"arm_r", kChest, {11, 0, 66}}};
    model.tags = {{"tag_hand_r", {14, 0, 43}, kArmR}};
    SkeletalAnimation run;
    run.name = "run";
    run.file = "npc_confect_run.mobsa";
    run.duration = 0.5f;
    run.frameRate = 30;
    run.tracks = {{kLegL, {key(0, {30, 0, 0}), key(0.25f, {-30, 0, 0})}},
                  {kLegR, {key(0, {-30, 0, 0}), key(0.25f, {30, 0, 0})}},
                  {kArmL, {key(0, {-45, 0, 0}), key(0.25f, {45, 0, 0})}},
                  {kArmR, {key(0, {45, 0, 0}), key(0.25f, {-45, 0, 0})}},
                  {kChest, {key(0, {10, 0, 0})}}};
    SkeletalAnimation round;
    round.name = "round";
    round.file = "npc_confect_round.mobsa";
    round.duration = 1.0f;
    round.frameRate = 20;
    round.tracks = {{kHips, {key(0, {}), key(0.33f, {0, 0, 120}), key(0.66f, {0, 0, 240}), key(1.0f, {0, 0, 359})}}};
    model.animations = {run, round};
    return model;
}

// ---- Cut scene 15: the saucer lands in the town square and brings the trader back ----
// The saucer comes down in front of the fountain and hovers over kLanding15 with its beam on;
// the trader, the player, grandpa, the alien and the robot ride the beam down one after the
// other and walk over to the crowd waiting round the landing spot.

// Arrivals keyed one stage frame (1/15 s) early: between frames a stage blends towards the next.
constexpr float kArrivalLead = 1.0f / 15.0f;

const Vector3f kLanding15{0, -150, 0};
const Vector3f kHover15{0, -150, 440};
const Vector3f kMayor15{-130, 90, 0};

// Headings that turn the short way: each key within half a turn of the one before.
TagTrack unwrapped(TagTrack track) {
    for (size_t i = 1; i < track.keys.size(); ++i) {
        float& heading = track.keys[i].heading;
        const float before = track.keys[i - 1].heading;
        while (heading - before > 180.0f) {
            heading -= 360.0f;
        }
        while (heading - before < -180.0f) {
            heading += 360.0f;
        }
    }
    return track;
}

// One rider of the beam: tiny inside the saucer until down, growing to full size as it drops out
// of the saucer, on the ground just before landed (its landing sound), off at leaves on a walk to
// its place, there by arrived, where it turns to look at a point.
TagTrack rider(const std::string& tag, float down, float landed, float leaves, float arrived, Vector3f to,
               Vector3f lookAt) {
    const Vector3f inside{kLanding15.x, kLanding15.y, 400};
    const Vector3f below{kLanding15.x, kLanding15.y, 330};
    Track track(tag);
    // Faces the way it will walk all the way down, so that it does not spin round on landing.
    track.facing(0, inside, to, 0.001f).at(down, inside, 0.001f).at(down + 0.3f, below, 1.0f).at(landed - 0.1f, kLanding15);
    track.at(leaves, kLanding15).at(arrived - kArrivalLead, to).facing(arrived + 0.5f, to, lookAt);
    return unwrapped(track.done());
}

// The saucer's hover: a slow bob of 8 units over the landing spot, 3 s a bob.
void hover15(Track& ufo, float from, float to) {
    for (float t = from; t < to - 1e-3f; t += 1.5f) {
        const int half = static_cast<int>(std::lround((t - from) / 1.5f));
        ufo.at(t, half % 2 == 0 ? kHover15 : kHover15 + Vector3f(0, 0, 8));
    }
    ufo.at(to, kHover15);
}

ModelDescription scene15Stage1() {
    std::vector<TagTrack> tracks;
    // The waiting crowd, read once at the start: a ring open towards the camera.
    tracks.push_back(still("tag_npc_mayor", kMayor15, kLanding15));
    tracks.push_back(still("tag_npc_cook", {-330, -120, 0}, kLanding15));
    tracks.push_back(still("tag_npc_confect", {-300, 40, 0}, kLanding15));
    tracks.push_back(still("tag_npc_elder", {-360, -290, 0}, kLanding15));
    tracks.push_back(still("tag_npc_grandma", {330, -170, 0}, kLanding15));
    // Over the roofs from the north-east, down to hover by 4.5 s.
    Track ufo("tag_ufo");
    ufo.heading(0).at(0, {1400, 1900, 1200}).at(2.5f, {600, 500, 800}).at(4.5f, kHover15);
    hover15(ufo, 4.5f, 13.5f);
    ufo.at(14.5f, kHover15);
    tracks.push_back(ufo.done());
    // Down the beam and over to the crowd; each lands with its landing sound.
    const Vector3f alienTo{110, 30, 0};
    tracks.push_back(rider("tag_trader", 5.4f, 6.3f, 6.3f, 9.0f, {-20, 60, 0}, kLanding15));
    tracks.push_back(rider("tag_npc_boy", 6.5f, 7.4f, 7.4f, 10.4f, {170, -260, 0}, kLanding15));
    tracks.push_back(rider("tag_npc_grandpa", 7.8f, 8.8f, 8.8f, 12.4f, {300, -20, 0}, alienTo));
    tracks.push_back(rider("tag_npc_alien", 9.3f, 10.2f, 10.2f, 12.5f, alienTo, kMayor15));
    tracks.push_back(rider("tag_npc_helper_1", 10.6f, 11.4f, 11.6f, 13.4f, {150, -60, 0}, kMayor15));
    return stage("15", 1, 14.5f, std::move(tracks), [](PervertexAnimation& p) {
        // Up at the saucer coming in, down to the beam, wide on the arrivals until the robot is
        // down, and last in on the ring where the mayor, the alien, grandpa and the trader talk,
        // looking down enough to keep them above the dialogue panel.
        cameraPair(p, "15", {{0.0f, {{-200, -1000, 200}, {700, 900, 700}}},
                             {2.5f, {{-150, -1000, 220}, {400, 300, 550}}},
                             {4.5f, {{-40, -1000, 260}, {0, -120, 280}}},
                             {6.3f, {{0, -1000, 280}, {0, -120, 200}}},
                             {10.4f, {{40, -1100, 300}, {20, -80, 190}}},
                             {11.6f, {{40, -1100, 300}, {20, -80, 190}}},
                             {13.5f, {{60, -620, 250}, {70, 20, 20}}},
                             {14.5f, {{60, -620, 250}, {70, 20, 20}}}});
    });
}

// The saucer hovers on while they talk: one bob from where stage 1 left it and back.
ModelDescription scene15Stage2() {
    Track ufo("tag_ufo");
    ufo.heading(0);
    hover15(ufo, 0.0f, 3.0f);
    return stage("15", 2, 3.0f, {ufo.done()});
}

// ---- The outro: everybody dances on the town square while the credits roll ----
// Two rows facing the camera in front of the fountain; the camera looks over the dancers' heads
// so that they fill the lower part of the picture and the credits scroll over the sky above.
// Every dance stage starts and ends on the formation, so the stages follow each other in any order.

constexpr int kDancers = 9;
const Vector3f kFloor{0, -150, 0};  // the middle of the formation

// Dancers 1 alien, 2 confectioner, 3 cook, 4 elder, 5 cowgirl, 6 grandma, 7 grandpa, 8 cowboy,
// 9 mayor: the back row from left to right elder, mayor, alien, grandma, confectioner; the front
// row cowgirl, cook, cowboy, grandpa.
const Vector3f kFormation[kDancers] = {{0, -70, 0},    {320, -70, 0},  {-80, -240, 0}, {-320, -70, 0}, {-240, -240, 0},
                                       {160, -70, 0},  {240, -240, 0}, {80, -240, 0},  {-160, -70, 0}};
const float kWalkInEnd[kDancers] = {14.0f, 16.0f, 10.1f, 14.0f, 6.2f, 14.0f, 6.2f, 10.1f, 14.0f};

std::string dancerTag(int i) { return "tag_npc_" + std::to_string(i + 1); }

// The camera's rest: where every dance stage begins and ends.
const std::pair<Vector3f, Vector3f> kOutroView{{0, -950, 260}, {0, -150, 200}};

// The outro's pair "tag_cam_outro"/"tag_cam_outro_target" through its keys.
void outroCamera(PervertexAnimation& stage, const std::vector<std::pair<float, std::pair<Vector3f, Vector3f>>>& keys) {
    Track eye("tag_cam_outro");
    Track target("tag_cam_outro_target");
    eye.heading(0.0f);
    target.heading(0.0f);
    for (const auto& [time, pair] : keys) {
        eye.at(time, pair.first);
        target.at(time, pair.second);
    }
    stage.tagTracks.push_back(eye.done());
    stage.tagTracks.push_back(target.done());
}

// Where each dancer comes in from: the back row along its line from the sides (in file, the one
// with further to go ahead), the front row's outer pair from the sides in front of the snowmen,
// its inner pair from the front corners past the outer pair already standing, and the alien up
// the middle between them.
const Vector3f kWalkInFrom[kDancers] = {{0, -850, 0},     {900, -70, 0},  {-620, -720, 0}, {-900, -70, 0}, {-900, -480, 0},
                                        {900, -70, 0},    {900, -480, 0}, {620, -720, 0},  {-900, -70, 0}};

// Stage 1: each dancer walks in at an easy pace and reaches its place at its walk-in end, then
// turns to the camera and stands.
ModelDescription outroStage1() {
    std::vector<TagTrack> tracks;
    for (int i = 0; i < kDancers; ++i) {
        const Vector3f home = kFormation[i];
        const Vector3f from = kWalkInFrom[i];
        const float end = kWalkInEnd[i];
        const float start = std::max(0.0f, end - (home - from).length() / 90.0f);
        Track track(dancerTag(i));
        // In place a frame early, so that at the end time itself the dancer stands there.
        track.facing(0, from, home).at(start, from).at(end - kArrivalLead, home).facing(end + 0.4f, home, home + Vector3f(0, -100, 0));
        tracks.push_back(unwrapped(track.done()));
    }
    return stage("outro", 1, 16.5f, std::move(tracks), [](PervertexAnimation& p) {
        // Wide on the square as the first pair comes in, closing on the formation.
        outroCamera(p, {{0.0f, {{-150, -1550, 480}, {0, -100, 300}}},
                        {8.0f, {{-80, -1350, 380}, {0, -130, 260}}},
                        {16.0f, kOutroView},
                        {16.5f, kOutroView}});
    });
}

// A dance stage: each dancer's places over time (home at both ends), and the camera's keys.
ModelDescription outroStage(int m, float duration, const std::vector<std::vector<TagKey>>& keys,
                            const std::vector<std::pair<float, std::pair<Vector3f, Vector3f>>>& camera) {
    std::vector<TagTrack> tracks;
    for (int i = 0; i < kDancers; ++i) {
        TagTrack track;
        track.tag = dancerTag(i);
        track.keys = keys[static_cast<size_t>(i)];
        tracks.push_back(unwrapped(track));
    }
    ModelDescription model = stage("outro", m, duration, std::move(tracks));
    outroCamera(model.morphs.front(), camera);
    return model;
}

// Stage 2: the formation standing still.
ModelDescription outroStill() {
    std::vector<std::vector<TagKey>> keys;
    for (int i = 0; i < kDancers; ++i) {
        keys.push_back({{0.0f, kFormation[i], 0.0f}});
    }
    return outroStage(2, 4.0f, keys, {{0.0f, kOutroView}, {4.0f, kOutroView}});
}

// Stage 3: a turning ring. The outer eight step out onto a ring round the alien, the ring goes
// once round, and everybody steps back to their places.
ModelDescription outroRing() {
    const float duration = 10.0f;
    const float out = 1.5f;
    const float back = 8.5f;
    const float radius = 250.0f;
    const float twoPi = 2.0f * 3.14159265f;
    // The outer eight take evenly spaced places on the ring in the order they stand round the
    // middle, so that nobody crosses anybody on the way out.
    std::vector<std::pair<float, int>> around;
    for (int i = 1; i < kDancers; ++i) {
        const Vector3f d = kFormation[i] - kFloor;
        around.push_back({std::atan2(d.y, d.x), i});
    }
    std::sort(around.begin(), around.end());
    std::vector<float> place(kDancers, 0.0f);
    for (size_t k = 0; k < around.size(); ++k) {
        place[static_cast<size_t>(around[k].second)] = around.front().first + static_cast<float>(k) * twoPi / 8.0f;
    }
    std::vector<std::vector<TagKey>> keys;
    for (int i = 0; i < kDancers; ++i) {
        const Vector3f home = kFormation[i];
        std::vector<TagKey> track{{0.0f, home, 0.0f}};
        if (i == 0) {
            // The alien spins slowly in the middle.
            track.push_back({out, kFloor, 0.0f});
            track.push_back({(out + back) / 2, kFloor, 180.0f});
            track.push_back({back, kFloor, 360.0f});
            track.push_back({duration, home, 360.0f});
            keys.push_back(track);
            continue;
        }
        const int steps = 32;
        for (int s = 0; s <= steps; ++s) {
            const float u = static_cast<float>(s) / steps;
            const float a = place[static_cast<size_t>(i)] + u * twoPi;
            // Flattened front to back, so that the near side stays above the bottom bar.
            const Vector3f at = kFloor + Vector3f(std::cos(a) * radius, std::sin(a) * radius * 0.6f, 0);
            // Along the ring, turning the way it goes (anticlockwise seen from above).
            const float heading = headingOf({0, 0, 0}, {-std::sin(a), 0.6f * std::cos(a), 0});
            track.push_back({out + u * (back - out), at, heading});
        }
        track.push_back({duration, home, 0.0f});
        keys.push_back(track);
    }
    // The camera sweeps up and round to the left while the ring turns, and back.
    return outroStage(3, duration, keys,
                      {{0.0f, kOutroView},
                       {3.0f, {{-520, -820, 330}, {-20, -150, 180}}},
                       {6.5f, {{-280, -900, 380}, {0, -140, 185}}},
                       {duration, kOutroView}});
}

// Stage 4: the rows swap. The front row steps back through the gaps of the back row as the
// back row comes forward, and then the other way.
ModelDescription outroLines() {
    const float duration = 9.0f;
    std::vector<std::vector<TagKey>> keys;
    for (int i = 0; i < kDancers; ++i) {
        const Vector3f home = kFormation[i];
        const bool front = home.y < kFloor.y;
        const Vector3f other{home.x, front ? -70.0f : -240.0f, 0};
        keys.push_back({{0.0f, home, 0.0f}, {1.0f, home, 0.0f}, {3.5f, other, 0.0f}, {5.0f, other, 0.0f},
                        {7.5f, home, 0.0f}, {duration, home, 0.0f}});
    }
    // In close while the rows cross, then back out.
    return outroStage(4, duration, keys,
                      {{0.0f, kOutroView},
                       {3.5f, {{150, -880, 250}, {20, -150, 190}}},
                       {5.5f, {{-150, -880, 250}, {-20, -150, 190}}},
                       {duration, kOutroView}});
}

// Stage 5: a wave. Each dancer steps forward and back in turn from left to right, twice.
ModelDescription outroWave() {
    const float duration = 8.0f;
    std::vector<std::vector<TagKey>> keys;
    for (int i = 0; i < kDancers; ++i) {
        const Vector3f home = kFormation[i];
        const float delay = (home.x + 320.0f) / 640.0f * 1.6f;
        std::vector<TagKey> track{{0.0f, home, 0.0f}};
        for (float start : {0.8f, 4.2f}) {
            const float t = start + delay;
            track.push_back({t, home, 0.0f});
            track.push_back({t + 0.6f, home + Vector3f(0, -55, 0), 0.0f});
            track.push_back({t + 1.2f, home, 0.0f});
        }
        track.push_back({duration, home, 0.0f});
        keys.push_back(track);
    }
    // Round to the right and a little higher as the wave runs, and back.
    return outroStage(5, duration, keys,
                      {{0.0f, kOutroView},
                       {4.0f, {{460, -920, 340}, {20, -150, 170}}},
                       {duration, kOutroView}});
}

// The turn ("round") the cook and the elder make when cut scene 15 turns them to the saucer's
// crew, on their own figures' skeletons; the rig model (its hands as tags, like the other rigs)
// is never loaded by the game.
ModelDescription roundClip(const std::string& who) {
    enum { kArmL = 5, kArmR = 6 };
    ModelDescription model;
    model.file = "npc_" + who + "_round_rig.mob";
    for (const ModelDescription& figure : locationModels()) {
        if (figure.file == "npc_" + who + ".mob") {
            model.joints = figure.joints;
        }
    }
    for (const int arm : {kArmL, kArmR}) {
        const Vector3f shoulder = model.joints.at(arm).position;
        const float out = arm == kArmL ? -3.0f : 3.0f;
        model.tags.push_back({arm == kArmL ? "tag_hand_l" : "tag_hand_r", shoulder + Vector3f(out, 0, -22), arm});
    }
    SkeletalAnimation round;
    round.name = "round";
    round.file = "npc_" + who + "_round.mobsa";
    round.duration = 1.0f;
    round.frameRate = 20;
    round.tracks = {{0, {key(0, {}), key(0.33f, {0, 0, 120}), key(0.66f, {0, 0, 240}), key(1.0f, {0, 0, 359})}}};
    model.animations = {round};
    return model;
}

}  // namespace

std::vector<ModelDescription> cutSceneModels() {
    return {scene1Stage1(), scene1Stage2(), scene1Stage3(), scene2Stage1(), scene2Stage2(), scene2Stage3(), scene2Stage4(),
            scene2_5Stage(1), scene2_5Stage(2), scene2_5Stage(3), scene3Stage(), scene4_5Stage(), scene16Stage(), scene11Stage1(), scene11Stage2(), scene12Stage(), scene13Stage(1),
            scene13Stage(2), scene4Stage(), scene8Stage(1), scene8Stage(2), scene9Stage(1),
            scene9Stage(2), scene9Stage(3), scene9Stage(4), scene5Stage(1), scene5Stage(2),
            scene6Stage(), scene7Stage(1), scene7Stage(2), introStage(), scene14Stage(1), scene14Stage(2), scene14Stage(3), scene14Stage(4),
            scene14Stage(5), helperClips(), traderClips(), confectClips(), ufo(), ufoLight(), scene15Stage1(), scene15Stage2(),
            roundClip("cook"), roundClip("elder"), outroStage1(), outroStill(), outroRing(), outroLines(), outroWave()};
}

}  // namespace quorlund::models
