/*
 * Shows the level map as a 3-D scene and keeps a menu lined up over it. load() sets up camera and
 * light, finds the spot tags on the ground model and lets layoutMap() give the menu an entry for
 * each giver that has both levels and a spot. From then on frame() repeats one path: ease the
 * camera, hand it to the renderer, draw the models, copy the renderer's matrices to the menu and
 * draw the menu last. load() must come first, because the spots and tree copies are made there.
 */
#include "screens/SceneMap.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/DeviceManager.h"
#include "core/FeatureConfig.h"
#include "core/Log.h"
#include "core/Stopwatch.h"
#include "graphics/Light.h"
#include "graphics/Lights.h"
#include "graphics/Renderer.h"
#include "gui/Control.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMaterial.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ModelServices.h"
#include "resource/WrappedMesh.h"
#include "screens/IMainMenu.h"
#include "screens/MapMenu.h"
#include "screens/ScreenCodes.h"

namespace vek {

namespace {

constexpr int32_t kKeyEsc = 27;
constexpr int32_t kOpeningHint = 0;
// Indexed by season in drawTrees(): 0 is the default, 1 goes with tag names containing "autumn", 2
// with "winter".
constexpr const char* kTreeMaterials[3] = {"planet_tree.mom", "planet_tree_autumn.mom",
                                           "planet_tree_winter.mom"};

tesk::ContentManager& content() {
    return *tesk::ContentManager::getInstance();
}

// Spot changes by window size: x and y in model units.
struct SpotChange {
    // A width of 0 makes the row apply at any window size.
    int32_t width;
    int32_t height;
    int32_t giver;
    float dx;
    float dy;
};

constexpr SpotChange kSpotChanges[] = {
    {1024, 768, 0, 28, 0},    {1024, 768, 1, -28, 0}, {1024, 768, 3, 20, -10},
    {1024, 768, 5, -50, -10}, {1024, 768, 8, 0, -10}, {1280, 1024, 4, -50, -10},
    {1920, 1080, 0, -30, 0},  {1920, 1080, 1, 30, 0}, {0, 0, 6, 50, 0},
};

// The giver's levels sorted by lid.
std::vector<LevelInfo*> giverLevels(ProfileManager& profile, int32_t giver) {
    return profile.getLevelsByGiver(giver);
}

}  // namespace

const tesk::Vector3f SceneMap::kEyeGoal(4.444f, -533.354f, 470.971f);
const tesk::Vector3f SceneMap::kTargetGoal(0.0f, -75.478f, -10.134f);

SceneMap::SceneMap(IMainMenu* message, ProfileManager& profile, std::string programFolder, std::string ground)
    : SceneGame(message),
      mainMenu_(message),
      profile_(profile),
      programFolder_(std::move(programFolder)),
      groundName_(std::move(ground)),
      menu_(std::make_unique<MapMenu>(message, profile)),
      stopwatch_(std::make_unique<tesk::Stopwatch>(1.0f / 30.0f)) {}

// The menu is told to stop its music and hide while it still exists; it is destroyed after that.
SceneMap::~SceneMap() {
    stopwatch_.reset();
    menu_->stopMusic();
    menu_->onHide();
    menu_.reset();
}

// Makes a separate copy of a loaded model, so that its transform and playing state can change
// without touching the master. The copy loops "process" from frame 0. Returns null when the model
// cannot be loaded, and the drawing code tests for that.
std::unique_ptr<tesk::MOModel> SceneMap::instance(const std::string& model, const std::string& animation) {
    tesk::MOModel* master = content().LoadModel(model);
    if (master == nullptr) {
        return nullptr;
    }
    std::unique_ptr<tesk::MOModel> copy = master->createInstance();
    copy->AddAnimation(content().LoadAnimation(animation));
    copy->setLoop(true);
    copy->setFrame(0);
    copy->SetAnimation("process");
    copy->setPlaying(true);
    return copy;
}

void SceneMap::load() {
    if (!profile_.areHintsOff() && !profile_.isHintShown(kOpeningHint)) {
        profile_.setHintShown(kOpeningHint);
    }
    for (const char* material : kTreeMaterials) {
        content().LoadMaterial(std::string("store/models/materials/") + material);
    }
    sceneKind_ = kSceneKind;
    SceneGame::load();

    eyeGoal_ = kEyeGoal;
    targetGoal_ = kTargetGoal;
    eye_ = eyeGoal_;
    target_ = targetGoal_;
    ground_ = content().LoadModel(groundName_);
    sea_ = content().LoadModel(kSea);
    if (sea_ != nullptr) {
        sea_->AddAnimation(content().LoadAnimation("store/models/animation/map_wave"));
        sea_->setLoop(true);
        sea_->SetAnimation("process");
        sea_->setPlaying(true);
    }
    setCamera(eye_.x, eye_.y, eye_.z, target_.x, target_.y, target_.z, 45.0f);

    if (tesk::Lights* lights = getLights()) {
        tesk::Light light;
        tesk::initLight(light, -310.018f, 566.833f, 995.005f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                        1.0f);
        light.enabled = true;
        // An existing "base" light is overwritten in place, so loading does not add a second one
        // under the same name.
        if (tesk::Light* base = lights->getLight("base")) {
            *base = light;
        } else {
            lights->AddLight("base", light);
        }
    }

    for (int32_t giver = 0; giver < MapMenu::kGivers; ++giver) {
        // The tags are borrowed from the ground model. A null entry, from an absent ground or tag,
        // makes layoutMap() leave that giver out.
        spots_[static_cast<size_t>(giver)] = ground_ != nullptr ? ground_->getTag(kSpotTags[giver]) : nullptr;
    }
    for (int32_t i = 0; i < kTrees; ++i) {
        // File names count from 1 and the array from 0: trees_[0] holds planet_tree_1.
        const std::string n = std::to_string(i + 1);
        trees_[static_cast<size_t>(i)] = instance("store/models/planet_tree_" + n + ".mob",
                                                  "store/models/animation/planet_tree_" + n + ".mobva");
    }
    // The drifting clouds come with the planet hub's content; until it ships them the map has none.
    if (content().fileExists(std::string(kClouds) + ".mob")) {
        clouds_ = instance(kClouds, "store/models/animation/map_env_clouds");
    } else {
        tesk::Log::getInstance()->warning(
            "SceneMap::load() No '%s.mob' in the store: the map draws no clouds\n", kClouds);
    }

    // Replaces the 45 passed above by the 41 that frame() passes too, before the menu is laid out.
    setCamera(eye_.x, eye_.y, eye_.z, target_.x, target_.y, target_.z, 41.0f);
    if (tesk::Renderer* r = renderer()) {
        lendCamera(*r);
    }

    // layoutMap() clears and fills the menu, so it runs after the menu's own load and after spots_
    // is set.
    menu_->load();
    layoutMap();

    const bool help = !profile_.areHintsOff() && !profile_.isHintShown(MapMenu::kMapHint);
    for (const char* name : {"help-info", "help-text"}) {
        if (tesk::GUI::Control* control = menu_->findControl(name)) {
            control->set_visible(help);
            if (help) {
                control->BringToFront();
            }
        }
    }
    menu_->playMusic();
}

void SceneMap::update() {
    if (getStatus() == GAME_STATUS_TO_OPEN) {
        setStatus(GAME_STATUS_PLAY);
    } else if (getStatus() == GAME_STATUS_TO_EXIT) {
        setStatus(GAME_STATUS_EXIT);
    }
}

// Closes a share of the remaining distance equal to the frame time. With a frame time of 0.1, a
// value going from 0 to 100 reaches 10, then 19, so it slows down as it nears the goal.
void SceneMap::easeCamera() {
    auto ease = [this](tesk::Vector3f& current, const tesk::Vector3f& goal) {
        const float f = frameTime();
        if (f == 0.0f) {
            return;
        }
        if (f == 1.0f) {
            current = goal;
            return;
        }
        current = current + (goal - current) * f;
    };
    ease(eye_, eyeGoal_);
    ease(target_, targetGoal_);
    const int32_t w = windowWidth();
    const int32_t h = windowHeight();
    if ((w == 1024 && h == 768) || (w == 1280 && h == 1024)) {
        // Set after the easing, so at these two window sizes the eased height is replaced each
        // frame.
        eye_.z = 700.0f;
    }
}

// The camera must be set up on the renderer before drawing, and updateMapLayout() must follow,
// because it reads the matrices this frame was drawn with.
void SceneMap::frame() {
    easeCamera();
    setCamera(eye_.x, eye_.y, eye_.z, target_.x, target_.y, target_.z, 41.0f);
    if (tesk::Renderer* r = renderer()) {
        lendCamera(*r);
        r->setupCamera(getCamera());
    }
    pick();
    render(true, true);
    updateMapLayout();
}

// Ties icons 1 to 4 to the stages for levels 20, 12, 50 and 7, in that order. render() calls this
// after drawing the ground, so a change shows from the next draw.
void SceneMap::updateIcons() {
    if (ground_ == nullptr) {
        return;
    }
    const bool flags[4] = {
        profile_.hasStage(ProfileManager::kStageLid20), profile_.hasStage(ProfileManager::kStageLid12),
        profile_.hasStage(ProfileManager::kStageLid50), profile_.hasStage(ProfileManager::kStageLid7)};
    for (int i = 0; i < 4; ++i) {
        if (tesk::MOMesh* icon = ground_->getMesh("planet_icon_" + std::to_string(i + 1))) {
            icon->visible = flags[i];
        }
    }
}

// The few tree copies serve all the tags: each copy is advanced once, then moved from tag to tag
// and drawn there. Advancing it inside the tag loop would speed it up with the number of tags.
void SceneMap::drawTrees(float t) {
    for (auto& tree : trees_) {
        if (tree) {
            tree->update(t);
        }
    }
    if (ground_ == nullptr) {
        return;
    }
    tesk::ModelServices services;
    services.content = &content();
    services.renderer = renderer();
    for (tesk::MOTag* tag : ground_->getTagsByPrefix("tag_planet_tree")) {
        int n = 0;
        // "tag_planet_tree_3" gives 3 and so trees_[2]. A name with a word there, such as
        // "tag_planet_tree_winter_2", does not parse, stays 0 and uses trees_[0]. Numbers above
        // kTrees are skipped, as they would index past the array.
        if (std::sscanf(tag->name.c_str(), "tag_planet_tree_%d", &n) != 1) {
            n = 0;
        }
        if (n > kTrees) {
            continue;
        }
        tesk::MOModel* tree = trees_[static_cast<size_t>(n > 0 ? n - 1 : 0)].get();
        if (tree == nullptr) {
            continue;
        }
        const char* material = tag->name.find("winter") != std::string::npos   ? kTreeMaterials[2]
                               : tag->name.find("autumn") != std::string::npos ? kTreeMaterials[1]
                                                                               : kTreeMaterials[0];
        tesk::WrappedMesh* mesh = tree->getWrappedMeshAt(0);
        // One tree copy can stand at tags of different seasons, so its material is compared and
        // switched at each tag.
        if (mesh != nullptr && mesh->getMaterialFileName() != material) {
            mesh->setMaterial(material, services);
        }
        tag->getMatrix(tree->transform);
        tree->draw();
    }
}

void SceneMap::render(bool drawExtras, bool /*drawGroundEffects*/) {
    const float t = stopwatch_->elapsed();
    if (ground_ != nullptr) {
        ground_->draw();
    }
    updateIcons();
    if (sea_ != nullptr) {
        sea_->update(t);
        sea_->draw();
    }
    drawTrees(t);
    tesk::Renderer* r = renderer();
    if (r != nullptr) {
        r->pushMatrix();
    }
    if (clouds_ && tesk::FeatureConfig::getInstance()->isEnabled("SCENE_MAP_CLOUD")) {
        clouds_->update(t);
        clouds_->draw();
    }
    if (drawExtras && getLocationModel() != nullptr) {
        getLocationModel()->draw();
        emitters().updateAll();
    }
    if (r != nullptr) {
        r->popMatrix();
    }
}

// Adds up the rows that match giver and window. At 1024 by 768, giver 3 at (10, 20) moves to (30,
// 10); giver 6 moves 50 along x in any window.
tesk::Vector3f SceneMap::adjustSpot(int32_t giver, tesk::Vector3f spot, int32_t width, int32_t height) {
    for (const SpotChange& change : kSpotChanges) {
        const bool window = change.width == 0 || (change.width == width && change.height == height);
        if (window && change.giver == giver) {
            spot.x += change.dx;
            spot.y += change.dy;
        }
    }
    return spot;
}

// Starts from an empty menu, so it can run again at any time after load(). Without a renderer the
// menu keeps the matrices it had.
void SceneMap::layoutMap() {
    menu_->clearMap();
    if (tesk::Renderer* r = renderer()) {
        tesk::Matrix4f m;
        r->getMatrix(tesk::Renderer::kWorld, m);
        menu_->setWorldMatrix(m);
        r->getMatrix(tesk::Renderer::kView, m);
        menu_->setViewMatrix(m);
        r->getMatrix(tesk::Renderer::kProjection, m);
        menu_->setProjectionMatrix(m);
    }
    for (int32_t giver = 0; giver < MapMenu::kGivers; ++giver) {
        const std::vector<LevelInfo*> levels = giverLevels(profile_, giver);
        if (levels.empty()) {
            continue;
        }
        tesk::MOTag* spot = spots_[static_cast<size_t>(giver)];
        if (spot == nullptr) {
            // The giver's spot is missing from the map: it is left out rather than put anywhere.
            if (!reported_[static_cast<size_t>(giver)]) {
                reported_[static_cast<size_t>(giver)] = true;
                tesk::Log::getInstance()->warning(
                    "SceneMap::layoutMap() The map has no tag '%s': giver %d left out\n", kSpotTags[giver],
                    giver);
            }
            continue;
        }
        menu_->buildMap(giver, adjustSpot(giver, spot->position, windowWidth(), windowHeight()), levels);
    }
}

void SceneMap::updateMapLayout() {
    if (tesk::Renderer* r = renderer()) {
        tesk::Matrix4f m;
        r->getMatrix(tesk::Renderer::kWorld, m);
        menu_->setWorldMatrix(m);
        r->getMatrix(tesk::Renderer::kView, m);
        menu_->setViewMatrix(m);
        r->getMatrix(tesk::Renderer::kProjection, m);
        menu_->setProjectionMatrix(m);
    }
    menu_->draw();
}

void SceneMap::onKeyUp(uint32_t keyWord, uint32_t modifiers, uint32_t character) {
    // The key code sits in the upper 16 bits of the key word.
    const uint32_t key = keyWord >> 16;
    if (key == kKeyF1) {
        std::error_code error;
        // With the error code argument a failed lookup does not throw; it counts as no marker
        // file.
        if (std::filesystem::exists(std::filesystem::path(programFolder_) / kCheatMarker, error)) {
            menu_->showCheatPanel();
        }
    } else if (key == kKeyEsc && mainMenu_ != nullptr) {
        mainMenu_->postCommand(kCommandCloudsToHub);
    }
    SceneGame::onKeyUp(keyWord, modifiers, character);
}

// The spot adjustments depend on the window size, so the entries have to be placed anew.
void SceneMap::onResize(int32_t /*width*/, int32_t /*height*/) {
    layoutMap();
}

// Pointer events go to the base scene first and then to the menu; the press and release handlers
// below keep the same order.
void SceneMap::onPointerMove(int32_t x, int32_t y) {
    SceneGame::onPointerMove(x, y);
    menu_->onPointerMove(x, y);
}

void SceneMap::onPointerDown(int32_t x, int32_t y, int32_t button) {
    SceneGame::onPointerDown(x, y, button);
    menu_->onPointerDown(x, y, button);
}

void SceneMap::onPointerUp(int32_t x, int32_t y, int32_t button) {
    SceneGame::onPointerUp(x, y, button);
    menu_->onPointerUp(x, y, button);
}

}  // namespace vek
