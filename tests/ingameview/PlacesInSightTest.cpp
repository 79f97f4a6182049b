// Every place's farm at the window's size (QUORLUND_VIEW_SIZE; the test command runs this
// program at every size the options offer), in play with both transports owned and their next
// levels on offer: what the player clicks on the farm (the truck, the plane, the storage, the
// well, every building site) lies inside the window however far the view drifts toward the
// pointer, and so do the boards that sell the transports' upgrades and the HUD's buttons. The
// farms are saved for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "FarmGlEnvironment.h"
#include "core/Matrix4f.h"
#include "core/Timer.h"
#include "gui/Container.h"
#include "hud/GameMenu.h"
#include "model/ProfileManager.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"

namespace vek::test {
namespace {

// The camera's target drifts this far (world units) toward the pointer: a thing must stay in
// sight with its box grown by it.
constexpr float kDrift = SceneGame::kDriftLimit;

struct Place {
    const char* name;
    int32_t location;
    const char* level;
};

const Place kPlaces[] = {
    {"town", kLocationTown, "43_the_big_truck"},
    {"grand farm", kLocationGrandFarm, "15_cake_for_grandpa"},
    {"player farm", kLocationPlayerFarm, "12_butter_for_the_market"},
    {"village", kLocationVillage, "61_sugar_by_the_plane_load"},
};

// A box on the screen, grown from the points put into it.
struct ScreenBox {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    void add(const tesk::Vector3f& p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    bool inside() const {
        return left >= 0.0f && top >= 0.0f && right <= float(kWidth) && bottom <= float(kHeight);
    }
    std::string text() const {
        return "(" + std::to_string(int(left)) + ", " + std::to_string(int(top)) + ", " +
               std::to_string(int(right)) + ", " + std::to_string(int(bottom)) + ")";
    }
};

// The play scene that keeps the frame's camera matrices, taken as it picks.
class PlaceScene : public FarmScene {
public:
    using FarmScene::FarmScene;
    void pick() override {
        FarmScene::pick();
        renderer()->getMatrix(tesk::Renderer::kView, view);
        renderer()->getMatrix(tesk::Renderer::kProjection, projection);
    }
    tesk::Vector3f toScreen(const tesk::Vector3f& point) {
        const tesk::Matrix4f world;
        tesk::Vector3f screen;
        renderer()->project(point, screen, &world, &view, &projection);
        return screen;
    }
    // The screen box of a ground box from low to high, grown by the drift on the ground.
    ScreenBox boxOf(tesk::Vector3f low, tesk::Vector3f high) {
        low.x -= kDrift;
        low.y -= kDrift;
        high.x += kDrift;
        high.y += kDrift;
        ScreenBox box;
        for (int corner = 0; corner < 8; ++corner) {
            box.add(toScreen(
                {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z}));
        }
        return box;
    }
    // A model standing at a point: the box of its meshes on the screen as the frame drew it, and
    // how deep its foot lies (the screen's depth, nearer is smaller).
    ScreenBox drawnBox(const tesk::MOModel& model, const tesk::Vector3f& at, float& depth) {
        ScreenBox box;
        for (int i = 0; i < model.getMeshCount(); ++i) {
            const tesk::MOMesh* mesh = model.getWrappedMeshAt(i)->getMesh();
            for (int corner = 0; mesh != nullptr && corner < 8; ++corner) {
                box.add(toScreen(at + tesk::Vector3f(corner & 1 ? mesh->boxMax.x : mesh->boxMin.x,
                                                     corner & 2 ? mesh->boxMax.y : mesh->boxMin.y,
                                                     corner & 4 ? mesh->boxMax.z : mesh->boxMin.z)));
            }
        }
        depth = toScreen(at).z;
        return box;
    }
    // A model standing at a point: the box of its meshes.
    ScreenBox modelBox(const tesk::MOModel& model, const tesk::Vector3f& at) {
        tesk::Vector3f low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (int i = 0; i < model.getMeshCount(); ++i) {
            const tesk::MOMesh* mesh = model.getWrappedMeshAt(i)->getMesh();
            if (mesh == nullptr) {
                continue;
            }
            low = {std::min(low.x, mesh->boxMin.x), std::min(low.y, mesh->boxMin.y),
                   std::min(low.z, mesh->boxMin.z)};
            high = {std::max(high.x, mesh->boxMax.x), std::max(high.y, mesh->boxMax.y),
                    std::max(high.z, mesh->boxMax.z)};
        }
        return boxOf(at + low, at + high);
    }

    tesk::Matrix4f view;
    tesk::Matrix4f projection;
};

class PlacesInSightTest : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        GlEnvironment& env = GlEnvironment::get();
        ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
        profile = ProfileManager::getInstance();
        profile->resetProgress();
        profile->setTutorialOff(1);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        for (int clock : {tesk::Timer::kWorldClock, tesk::Timer::kRealClock, tesk::Timer::kLevelClock}) {
            timer->start(clock);
        }
    }
    void TearDown() override {
        GlEnvironment::get().host->onDraw = nullptr;
        scene.reset();
        profile->setTutorialOff(0);
        tesk::Timer::getInstance()->reset();
    }
    void frame() {
        now_ += 33;
        tesk::Timer::getInstance()->update();
        ASSERT_EQ(GlEnvironment::get().renderer->renderFrame(), 0);
    }
    // The place's level in play, the goals read, both transports owned and their next levels on
    // offer.
    void play(const Place& place) {
        profile->setCurrentLevel(place.level);
        scene = std::make_unique<PlaceScene>(place.location);
        scene->load();
        GlEnvironment::get().host->onDraw = [this] { scene->frame(); };
        ASSERT_NO_FATAL_FAILURE(passGoalsScreen(*scene, [this] { frame(); }));
        for (const int32_t transport : {ProfileManager::kTruck, ProfileManager::kPlane}) {
            const int32_t level = std::clamp(profile->getTransportLevel(transport), 1, 3);
            profile->setTransportLevel(transport, level);
            profile->unlockPurchase((transport == ProfileManager::kTruck ? 201 : 206) + level);
        }
        scene->loadTransportModels();
        scene->updateBuildingLabels();
        // The pointer rests in the middle of the field, as the view starts.
        scene->onPointerMove(kWidth / 2, kHeight / 2);
        for (int i = 0; i < 60; ++i) {
            frame();
        }
    }

    ProfileManager* profile = nullptr;
    std::unique_ptr<PlaceScene> scene;
    uint32_t now_ = 1000;
};

TEST_P(PlacesInSightTest, WhatThePlayerClicksLiesInsideTheWindow) {
    const Place& place = GetParam();
    ASSERT_NO_FATAL_FAILURE(play(place));
    std::string picture = std::string("place_") + place.name + ".ppm";
    std::replace(picture.begin(), picture.end(), ' ', '_');
    savePicture(picture);

    for (const auto& [what, model, tag] :
         {std::tuple{"truck", scene->getCar(), scene->getFarmTag(ProfileManager::kTruck)},
          std::tuple{"plane", scene->getPlane(), scene->getFarmTag(ProfileManager::kPlane)}}) {
        ASSERT_NE(model, nullptr) << what;
        ASSERT_NE(tag, nullptr) << what;
        const ScreenBox box = scene->modelBox(*model, tag->position);
        EXPECT_TRUE(box.inside()) << place.name << ": the " << what << " at " << box.text();
    }
    // No tree of the farm stands in front of the truck or the plane: the player sees all of each.
    for (const auto& [what, model, tag] :
         {std::tuple{"truck", scene->getCar(), scene->getFarmTag(ProfileManager::kTruck)},
          std::tuple{"plane", scene->getPlane(), scene->getFarmTag(ProfileManager::kPlane)}}) {
        float depth = 0.0f;
        const ScreenBox vehicle = scene->drawnBox(*model, tag->position, depth);
        for (const tesk::MOTag* tree : scene->getLocationModel()->getTagsByPrefix("tag_env_tree_")) {
            const int32_t kind = SceneGamePlay::envTreeOfTag(tree->name);
            const tesk::MOModel* shape = kind >= 0 ? scene->getEnvTree(kind) : nullptr;
            if (shape == nullptr) {
                continue;
            }
            float treeDepth = 0.0f;
            const ScreenBox crown = scene->drawnBox(*shape, tree->position, treeDepth);
            const bool over = crown.left < vehicle.right && vehicle.left < crown.right &&
                              crown.top < vehicle.bottom && vehicle.top < crown.bottom;
            EXPECT_FALSE(treeDepth < depth && over)
                << place.name << ": " << tree->name << " at " << crown.text() << " stands in front of the "
                << what << " at " << vehicle.text();
        }
    }
    // The sites the buildings stand on, the storage's and the well's among them, whether built
    // or not: a site's click area, however small what stands on it.
    std::vector<std::string> sites = {"tag_storage", "tag_well"};
    for (int slot = 1; slot <= 9; ++slot) {
        sites.push_back("tag_buildings_" + std::to_string(slot));
    }
    for (const std::string& site : sites) {
        const tesk::MOTag* tag = scene->getLocationModel()->getTag(site);
        ASSERT_NE(tag, nullptr) << site;
        const ScreenBox box = scene->boxOf(tag->position - tesk::Vector3f(60, 60, 0),
                                           tag->position + tesk::Vector3f(60, 60, 80));
        EXPECT_TRUE(box.inside()) << place.name << ": the site " << site << " at " << box.text();
    }

    int transportBoards = 0;
    for (const GameMenu::WorldItem& item : scene->getMenu()->worldItems()) {
        if (item.type > GameMenu::kBoardTransport || item.control == nullptr || !item.control->isVisible()) {
            continue;
        }
        transportBoards += item.type == GameMenu::kBoardTransport ? 1 : 0;
        const tesk::Rect r = item.control->GetAbsoluteRect();
        EXPECT_TRUE(r.left >= 0.0f && r.top >= 0.0f && r.right <= float(kWidth) && r.bottom <= float(kHeight))
            << place.name << ": the board for " << item.uid << " at (" << r.left << ", " << r.top << ", "
            << r.right << ", " << r.bottom << ")";
    }
    EXPECT_EQ(transportBoards, 2) << place.name;

    for (const char* name : {"buy-chicken", "buy-cow", "buy-pig", "buy-sheep", "buy-dog", "buy-cat",
                             "button-pause", "panel-goals", "transport-path"}) {
        tesk::GUI::Control* control = scene->getMenu()->hud(name);
        ASSERT_NE(control, nullptr) << name;
        // What the level does not offer stays hidden.
        if (!control->isVisible()) {
            continue;
        }
        const tesk::Rect r = control->GetAbsoluteRect();
        EXPECT_TRUE(r.left >= 0.0f && r.top >= 0.0f && r.right <= float(kWidth) && r.bottom <= float(kHeight))
            << place.name << ": " << name << " at (" << r.left << ", " << r.top << ", " << r.right << ", "
            << r.bottom << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, PlacesInSightTest, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             std::string name = info.param.name;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

}  // namespace
}  // namespace vek::test
