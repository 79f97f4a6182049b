/*
 * Plays one farm level, from loading to the frame that draws it. The constructor opens a content
 * group and builds the menu; load then fills sounds, models and textures, runs the level's Lua
 * script and leaves the scene waiting to open. Script calls check their arguments and pass on to
 * placing methods, which enter creatures, items and buildings in the owning lists and report
 * events to triggers_. Creatures refer to items by number, so an item may vanish between two
 * frames. render updates as well as draws, and its ground pass takes the dead out of the lists.
 */
#include "level/SceneGamePlay.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "gui/Control.h"
#include "hud/GameMenu.h"
#include "level/GameTutorial.h"
#include "level/ISceneMessage.h"
#include "level/ScriptApi.h"
#include "model/Achieve.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOEmitter.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ResourceData.h"
#include "resource/WrappedMesh.h"
#include "screens/CollectionsMenu.h"
#include "screens/HelpAchieve.h"
#include "screens/HelpAnimals.h"
#include "script/LuaError.h"
#include "script/Script.h"
#include "script/ScriptVariable.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"

namespace vek {

namespace {

// What differs from one location to the next. crowd and anim are stems, not paths: crowd is
// appended to the model and to the animation directory in turn, and anim completes anim_grass_, so
// the town loads anim_grass_town.
struct LocationContent {
    const char* skyBox;
    const char* model;
    const char* crowd;
    const char* music;
    const char* tripParticles;
    const char* anim;  // the location's stem for its animated grass
    int32_t tripDestination;
};

// Indexed by PlayLocation.
constexpr LocationContent kLocations[4] = {
    {"store/textures/skybox/skybox_city.dds", "store/models/game_town.mob", "game_town_anim_npc",
     "store/music/music_town_quest", "store/textures/ui_effect/transport_snow.png", "town", GameMenu::kToCity},
    {"store/textures/skybox/skybox_grand_farm.dds", "store/models/game_grand_farm.mob", "game_grand_farm_anim_npc",
     "store/music/music_home2", "store/textures/ui_effect/transport_leaf_1.png", "grand_farm",
     GameMenu::kToGrandFarm},
    {"store/textures/skybox/skybox_player_farm.dds", "store/models/game_player_farm.mob",
     "game_player_farm_anim_npc", "store/music/music_scene", "store/textures/ui_effect/transport_leaf_2.png",
     "player_farm", GameMenu::kToPlayerFarm},
    {"store/textures/skybox/skybox_village.dds", "store/models/game_village.mob", "game_village_anim_npc",
     "store/music/music_village_quest", "store/textures/ui_effect/transport_rolling_stone.png", "village",
     GameMenu::kToVillage},
};

// Level names build a path: only names of letters, digits and underscores are accepted.
bool isPlainName(const std::string& name) {
    // Letters are compared by range instead of by isalnum, so the locale has no say. A dot or a
    // slash fails, which keeps a name from leading to another directory.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Callers run this before they read an argument, so a script call with the wrong number of
// arguments changes nothing in the level.
void expectCount(const Diluculum::ScriptValueList& arguments, size_t count, const char* message) {
    if (arguments.size() != count) {
        throw Diluculum::LuaError(message);
    }
}

// A type code of the given block, else the count-style error naming the method.
int32_t codeArgument(const Diluculum::ScriptValue& value, int32_t low, int32_t high, const char* message) {
    const int32_t code = value.asInteger();
    if (code < low || code > high) {
        throw Diluculum::LuaError(message);
    }
    return code;
}

// The level's menu as the game builds it, with its books: each makes its own menus, as the
// farm hub's do.
std::unique_ptr<GameMenu> levelMenu(IGameUICallback* callback, GameController* scene, ProfileManager& profile) {
    auto menu = std::make_unique<GameMenu>(callback, scene, &profile);
    menu->setBooks(std::make_unique<HelpAnimals>(nullptr, nullptr, profile),
                   std::make_unique<HelpAchieve>(nullptr, nullptr, profile),
                   std::make_unique<CollectionsMenu>(profile));
    return menu;
}

}  // namespace

SceneGamePlay::SceneGamePlay(ISceneMessage* message, int32_t location, MenuFactory menus)
    : SceneGame(message), location_(location), menus_(std::move(menus)) {
    // location_ indexes kLocations, so a value outside the table is replaced before sceneKind_ and
    // the loading methods use it.
    if (location_ < kLocationTown || location_ > kLocationVillage) {
        tesk::Log::warning("SceneFarm::SceneFarm() Unknown location %d, the grand farm is used\n", location_);
        location_ = kLocationGrandFarm;
    }
    sceneKind_ = location_;
    // Opened before the menu and the level load, so that their content falls into the group the
    // destructor pops.
    this->content().PushGroup(kContentGroup);
    menu_ = menus_ ? menus_(this, this) : levelMenu(this, this, profile());
    menu_->load();
    // The dim layer darkens the HUD around what a lesson points at, never the lesson's own words.
    menu_->setDrawnUnderDialogue([this] {
        tesk::Renderer* r = renderer();
        if (r == nullptr || effectState_ == 0) {
            return;
        }
        drawScreenEffect();
        // render draws the HUD under identity matrices. The dim layer is drawn in the middle of
        // that, so the identities are set again and the dialogue that follows lands where it would
        // without the layer.
        const tesk::Matrix4f identity;
        r->setMatrix(tesk::Renderer::kWorld, identity);
        r->setMatrix(tesk::Renderer::kView, identity);
        r->setMatrix(tesk::Renderer::kProjection, identity);
    });
    menu_->setTargetPlaces(
        [this](int32_t target, tesk::Vector3f& foot, float& height) { return targetPlace(target, foot, height); });
    clearEntities();
    // These hold until the level script sets its own. By the rule of PlayRules 0.1 draws
    // randomInt(0, 9) and 0.3 draws randomInt(0, 7), and the chance comes true on a 1.
    bearChance_ = 0.1f;
    moleChance_ = 0.3f;
    lastBearCheck_ = tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total;
    achieve_ = std::make_unique<Achieve>(triggers_, profile());
    tutorial_ = std::make_unique<GameTutorial>(*this, profile());
    profile().setHandler(this);
}

// Everything that uses the level's content goes before the content group is popped: the
// entities' sound banks and the model instances would otherwise outlive what they point to.
SceneGamePlay::~SceneGamePlay() {
    // Another handler may have been set in the meantime; it must not be cleared along with this
    // scene.
    if (profile().getHandler() == this) {
        profile().setHandler(nullptr);
    }
    clearEntities();
    sounds().stopAll();
    if (fireworkManager_ != nullptr) {
        fireworkManager_->stopAll();
    }
    achieve_.reset();
    levelScript_.reset();
    releaseModels();
    releaseFireworkSounds();
    menu_.reset();
    content().PopGroup();
}

void SceneGamePlay::releaseModels() {
    // The location's emitter was built with a pointer to the location model, so the emitters go
    // before the model does.
    emitters().deleteAll();
    setLocationModel(nullptr);
    for (auto* group : {&crowdPaths_, &npcClicks_, &upgradeEffects_, &tripPanels_, &cloudLayers_}) {
        for (auto& model : *group) {
            model.reset();
        }
    }
    for (auto* group : {&envTrees_, &planetTrees_, &tripEffects_}) {
        for (auto& model : *group) {
            model.reset();
        }
    }
    for (auto& model : bugs_) {
        model.reset();
    }
    for (auto* model : {&vane_, &car_, &plane_, &bird_, &animatedGrass_, &bugPath_, &godrays_, &leafFall_,
                        &leafFallBack_, &rainbow_, &tornado_, &tornadoPath_, &eagle_, &eaglePath_, &vulture_,
                        &vulturePath_, &sand_, &blizzard_, &lampGlow_}) {
        model->reset();
    }
    // The walkers come straight from LoadModel and belong to the content manager, so the pointers
    // are dropped without deleting. The tags below point into models that were just released and
    // would dangle.
    npcs_ = {};
    vaneTag_ = carTag_ = planeTag_ = nullptr;
    envTreeTags_.clear();
    planetTreeTags_.clear();
    bugTags_ = {};
}

tesk::ContentManager& SceneGamePlay::content() const {
    return *tesk::ContentManager::getInstance();
}

tesk::SoundManager* SceneGamePlay::soundManager() const {
    return tesk::DeviceManager::getInstance()->getSoundManager();
}

std::unique_ptr<platform::Cursor> SceneGamePlay::loadCursor(const std::string& fileName) {
    return tesk::DeviceManager::getInstance()->loadCursor(fileName);
}

platform::Cursor* SceneGamePlay::currentCursor() const { return tesk::DeviceManager::getInstance()->getCursor(); }

void SceneGamePlay::showCursor(platform::Cursor* cursor) { tesk::DeviceManager::getInstance()->setCursor(cursor); }

int SceneGamePlay::musicRoll() {
    return tesk::Random::getInstance()->next() % 100;
}

ProfileManager& SceneGamePlay::profile() const {
    return *ProfileManager::getInstance();
}

void SceneGamePlay::progress(int32_t percent) {
    if (message_ != nullptr) {
        message_->setLoadingProgress(percent);
    }
}

// Copies the model the content manager keeps, so that several owners can run their own animation
// on it. An empty animation name adds none. Returns null when the model cannot be loaded, which
// leaves the member it is stored in empty.
std::unique_ptr<tesk::MOModel> SceneGamePlay::instance(const std::string& model, const std::string& animation,
                                                       const std::string& play, bool loop) {
    tesk::MOModel* master = content().LoadModel(model);
    if (master == nullptr) {
        return nullptr;
    }
    std::unique_ptr<tesk::MOModel> copy = master->createInstance();
    if (!animation.empty()) {
        copy->AddAnimation(content().LoadAnimation(animation));
    }
    copy->SetAnimation(play);
    copy->setLoop(loop);
    copy->setPlaying(true);
    return copy;
}

std::unique_ptr<tesk::MOModel> SceneGamePlay::created(const std::string& model, const std::string& animation,
                                                      const std::string& play, bool loop) {
    std::unique_ptr<tesk::MOModel> fresh = content().CreateModel(model);
    if (!fresh) {
        return nullptr;
    }
    fresh->AddAnimation(content().LoadAnimation(animation));
    fresh->SetAnimation(play);
    fresh->setLoop(loop);
    fresh->setPlaying(true);
    return fresh;
}

// The order matters. loadLocation gives addLocationEmitter its model, the tutorial state is known
// before the script places anything, and the camera is set after SceneGame::load has made it. The
// status is set near the end; frame leaves out the drawing until it moves on from
// GAME_STATUS_TO_OPEN.
void SceneGamePlay::load() {
    progress(0);
    progress(5);
    tesk::SoundBank& bank = sounds();
    bank.LoadSound("store/sounds/sfx_click", "click");
    bank.LoadSound("store/sounds/sfx_menu_click", "menu_click");
    for (const char* name : {"sfx_building_ok", "sfx_building", "sfx_nothing", "sfx_combometer_up"}) {
        bank.LoadSound(std::string("store/sounds/") + name, name);
    }
    if (tesk::Sound* nothing = bank.getSound("sfx_nothing")) {
        nothing->setVolume(0.5f);
    }
    treeMaterials_[0] = content().LoadMaterial("store/models/materials/planet_tree.mom");
    treeMaterials_[1] = content().LoadMaterial("store/models/materials/planet_tree_autumn.mom");
    treeMaterials_[2] = content().LoadMaterial("store/models/materials/planet_tree_winter.mom");
    loadLocation();
    loadMusic();
    menu_->setTransportIcons(kLocations[location_].tripDestination);
    loadWalkers();
    addLocationEmitter();
    progress(8);

    transportSentInShop_ = false;
    // Comes before loadLevel, since the script's buildings are entered in the same profile.
    profile().resetLevelState();
    levelIndex_ = profile().getCurrentLevelIndex();
    // The tutorial first: the animals the level script places keep out of the field's band
    // under the tutorial's dialogue, where the player could not reach what they lay.
    tutorial_->setupHelpNotifications(levelIndex_);
    tutorialRunning_ = tutorial_->isActive();
    loadLevel(profile().getCurrentLevelName());
    preloadFarmLayout();
    progress(10);

    loadTrees();
    vane_ = instance("store/models/env_vane.mob", "store/models/animation/env_vane.mobva", "process", true);
    progress(40);

    upgradeEffects_[0] = instance("store/models/building_upgrade", "store/models/animation/building_upgrade",
                                  "process", false);
    upgradeEffects_[1] = instance("store/models/building_upgrade", "store/models/animation/building_upgrade",
                                  "process", false);
    loadTransportModels();
    bird_ = instance("store/models/bird.mob", "store/models/animation/bird_fly.mobsa", "fly", true);
    progress(60);
    progress(70);

    const char* panels[2] = {"store/models/transport_car.mob", "store/models/transport_plane.mob"};
    for (size_t i = 0; i < 2; ++i) {
        tripPanels_[i] = instance(panels[i], "store/models/animation/transport.moxva", "transport", true);
        if (tripPanels_[i]) {
            tripPanels_[i]->AddAnimation(content().LoadAnimation("store/models/animation/transport_reverse.moxva"));
        }
    }
    progress(82);

    tripParticles_ = content().LoadTexture2D(kLocations[location_].tripParticles, false);
    column_ = content().LoadTexture2D("store/textures/ui/transport/column.png", false);
    progress(85);
    clouds_[0] = content().LoadTexture2D("store/textures/ui/transport/cloud_1.png", false);
    clouds_[1] = content().LoadTexture2D("store/textures/ui/transport/cloud_2.png", false);
    progress(90);
    select_ = content().LoadTexture2D("store/textures/ui/select.png", false);

    bank.LoadSoundByPath("store/sounds/amb_bird_big", "birds1");
    bank.LoadSoundByPath("store/sounds/amb_bird_mid", "birds2");
    bank.LoadSoundByPath("store/sounds/amb_bird_small", "birds3");
    progress(96);
    bank.LoadSoundByPath("store/sounds/amb_buzz", "buzz");
    bank.LoadSoundByPath("store/sounds/amb_frogs", "frogs");
    bank.LoadSoundByPath("store/sounds/amb_trees", "trees");
    bank.LoadSoundByPath("store/sounds/amb_water", "water");
    progress(98);
    bank.LoadSoundByPath("store/sounds/amb_wvane", "vane");

    // Only warms the caches: the grass the player plants is made later.
    for (int i = 1; i <= 6; ++i) {
        const std::string stem = "grass_" + std::to_string(i);
        if (content().LoadModel("store/models/" + stem + ".mob") != nullptr) {
            content().LoadAnimation("store/models/animation/" + stem + "_start");
            content().LoadAnimation("store/models/animation/" + stem + "_wiggle");
        }
    }
    // Pairs of start and finish, the car's at 0 and 1 and the plane's at 2 and 3.
    const char* trips[4] = {"transport_start_car", "transport_finish_car", "transport_start_plane",
                            "transport_finish_plane"};
    for (size_t i = 0; i < 4; ++i) {
        tripEffects_[i] = created(std::string("store/models/") + trips[i],
                                  std::string("store/models/animation/") + trips[i] + ".moxva", "process", false);
    }
    loadFireworkSounds();
    // Makes the camera and lights afresh. setCamera does nothing without a camera, and a position
    // set earlier would be lost here, so placeCamera follows further down.
    SceneGame::load();

    const std::string grass = std::string("anim_grass_") + kLocations[location_].anim;
    animatedGrass_ = instance("store/models/" + grass + ".mob", "store/models/animation/" + grass, "process", true);
    if (location_ == kLocationVillage) {
        for (size_t i = 0; i < 3; ++i) {
            const std::string bug = "bug_" + std::to_string(i + 1);
            bugs_[i] = instance("store/models/" + bug, "store/models/animation/" + bug, "process", true);
        }
        bugPath_ = instance("store/models/bugs_path_game_village", "store/models/animation/bugs_path_game_village",
                            "process", true);
        // The three bugs are separate models, and their places are tags 1 to 3 of one path model,
        // looked up once here. If the path failed to load, the lookup is left out.
        if (bugPath_) {
            for (size_t i = 0; i < 3; ++i) {
                bugTags_[i] = bugPath_->getTag("tag_bug_" + std::to_string(i + 1));
            }
        }
    }
    progress(100);

    cursorMode_ = 0;
    pointerOverMole_ = false;
    const uint32_t levelNow = tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total;
    lastMoleTime_ = levelNow;
    lastTargetTime_ = levelNow;
    defaultCursor_ = currentCursor();
    hammerCursors_[0] = loadCursor("store/hammer_1.cur");
    hammerCursors_[1] = loadCursor("store/hammer_2.cur");
    placeCamera();
    loadSkyEffects();
    achieve_->registerTriggers();
    trophiesThisLevel_.clear();
    piecesThisLevel_.clear();
    cameraLockOwner_ = 0;
    tutorialShopCounter_ = 0;
    setStatus(GAME_STATUS_TO_OPEN);
    // Event 11 with code 0 opens the level and carries its number counted from one: index 0 sends
    // 1. leaveLevel closes it with code 3.
    triggers_.fireEvent(11, 0, tesk::Variable(static_cast<int32_t>(levelIndex_ + 1)));
}

void SceneGamePlay::loadLocation() {
    const LocationContent& where = kLocations[location_];
    setSkyTexture(content().LoadTextureCubemap(where.skyBox));
    tesk::MOModel* master = content().LoadModel(where.model);
    // The scene owns an instance while the master stays with the content manager. If the model is
    // missing there is no instance; render then skips the location and addLocationEmitter returns
    // early.
    setLocationModel(master != nullptr ? master->createInstance() : nullptr);
    for (size_t i = 0; i < 2; ++i) {
        crowdPaths_[i] = created(std::string("store/models/") + where.crowd,
                                 std::string("store/models/animation/") + where.crowd, "process", false);
    }
    if (location_ == kLocationVillage) {
        eagle_ = created("store/models/game_village_eagle", "store/models/animation/game_village_eagle", "process", true);
        eaglePath_ = created("store/models/game_village_eagle_path", "store/models/animation/game_village_eagle_path",
                             "process", true);
        vulture_ = created("store/models/game_village_vulture", "store/models/animation/game_village_vulture",
                           "process", true);
        vulturePath_ = created("store/models/game_village_vulture_path",
                               "store/models/animation/game_village_vulture_path", "process", true);
        sand_ = created("store/models/game_village_sand", "store/models/animation/game_village_sand", "process", true);
    }
    setPlayZoomPresets({0.0f, -1232.562f, 1312.735f}, {0.0f, -164.366f, -79.662f}, {0.0f, -1392.76f, 539.746f},
                   {0.0f, 108.404f, -111.495f});
}

void SceneGamePlay::loadMusic() {
    const int roll = musicRoll();
    // The roll is 0 to 99, so the first tune gets 26 of 100 (0 to 25), the second 25 (26 to 50)
    // and the location's own the remaining 49.
    if (roll <= 25) {
        musicName_ = "store/music/music_scene_alt1";
    } else if (roll <= 50) {
        musicName_ = "store/music/music_scene_alt2";
    } else {
        musicName_ = kLocations[location_].music;
    }
    sounds().LoadSound(musicName_, "theme1");
}

void SceneGamePlay::loadWalkers() {
    npcPauses_ = {0.0f, 0.0f};
    for (size_t i = 0; i < 2; ++i) {
        npcClicks_[i] = instance("store/models/effect_npc_click.mob", "store/models/animation/effect_npc_click.mobva",
                                 "process", false);
    }
    const std::vector<Walker> walkers = walkersForLevel(profile().getCurrentLevelIndex());
    // Two places exist for walkers, so a longer list is cut there. A shorter one leaves the other
    // place as it is.
    for (size_t i = 0; i < walkers.size() && i < 2; ++i) {
        npcs_[i] = content().LoadModel("store/models/npc_" + walkers[i].name + ".mob");
        if (npcs_[i] != nullptr) {
            for (const std::string& animation : walkers[i].animations) {
                npcs_[i]->AddAnimation(content().LoadAnimation("store/models/animation/npc_" + walkers[i].name + "_" +
                                                               animation + ".mobsa"));
            }
        }
        idleAnimations_[i] = walkers[i].idle;
    }
}

void SceneGamePlay::addLocationEmitter() {
    tesk::MOModel* location = getLocationModel();
    if (location == nullptr) {
        return;
    }
    // The location gets a tag at the origin to carry the emitter, named like the key under which
    // the emitter is stored.
    tesk::MOTag* root = location->addTag("root");
    if (root != nullptr) {
        root->position = {0.0f, 0.0f, 0.0f};
        auto emitter = std::make_unique<tesk::MOEmitter>(location, "root");
        emitter->setParticlesEffectName(location_ == kLocationTown ? "snow" : "magic_light");
        emitter->setMode(0);
        emitter->setActive(true);
        emitters().set("root", std::move(emitter));
    }
    vaneTag_ = location->getTag("tag_vane");
    carTag_ = location->getTag("tag_car");
    planeTag_ = location->getTag("tag_plane");
    farmTags_ = {carTag_, planeTag_};
    // The positions the tags have on loading are kept as home points. A location without such a
    // tag leaves the home point alone.
    if (carTag_ != nullptr) {
        carHome_ = carTag_->position;
    }
    if (planeTag_ != nullptr) {
        planeHome_ = planeTag_->position;
    }
    envTreeTags_ = location->getTagsByPrefix("tag_env_tree_");
    planetTreeTags_ = location->getTagsByPrefix("tag_planet_tree_");
}

void SceneGamePlay::loadTrees() {
    // Summer, autumn and winter materials; the town is in winter, the grand farm and the
    // village in autumn.
    // Names inside "store/models/materials/".
    const char* envMaterial = location_ == kLocationTown        ? "env_tree_winter.mom"
                              : location_ == kLocationPlayerFarm ? "env_tree.mom"
                                                                 : "env_tree_autumn.mom";
    const char* planetMaterial = location_ == kLocationTown        ? "planet_tree_winter.mom"
                                 : location_ == kLocationPlayerFarm ? "planet_tree.mom"
                                                                    : "planet_tree_autumn.mom";
    tesk::ModelServices services;
    services.content = &content();
    services.renderer = renderer();
    // Swaps the material of a tree's first mesh and leaves further meshes as they are. The tests
    // let a tree that failed to load, or one without a mesh, pass without stopping the others.
    for (size_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        envTrees_[i] = instance("store/models/env_tree_" + n + ".mob", "store/models/animation/env_tree_" + n + ".mobva",
                                "process", true);
        planetTrees_[i] = instance("store/models/planet_tree_" + n + ".mob",
                                   "store/models/animation/planet_tree_" + n + ".mobva", "process", true);
        if (envTrees_[i] && envTrees_[i]->getWrappedMeshAt(0) != nullptr) {
            envTrees_[i]->getWrappedMeshAt(0)->setMaterial(envMaterial, services);
        }
        if (planetTrees_[i] && planetTrees_[i]->getWrappedMeshAt(0) != nullptr) {
            planetTrees_[i]->getWrappedMeshAt(0)->setMaterial(planetMaterial, services);
        }
    }
}

void SceneGamePlay::loadTransportModels() {
    const int car = profile().getTransportLevel(ProfileManager::kTruck);
    // Transport level 0 loads neither model nor sound, and car_ stays as it is. Otherwise the
    // sound's name is freed first, so that truck stands for the sound of the present level even if
    // another was loaded under it before.
    if (car != 0) {
        const std::string n = std::to_string(car);
        car_ = instance("store/models/car_" + n + ".mob", "store/models/animation/car_" + n + ".mobva", "process", true);
        sounds().removeSound("truck");
        sounds().LoadSoundByPath("store/sounds/sfx_truck_" + n + ".wav", "truck");
        carUpgrade_ = false;
    }
    const int plane = profile().getTransportLevel(ProfileManager::kPlane);
    if (plane != 0) {
        const std::string n = std::to_string(plane);
        plane_ = instance("store/models/plane_" + n + ".mob", "store/models/animation/plane_" + n + ".mobva", "process",
                          true);
        if (plane_ && (plane == 3 || plane == 4)) {
            const float s = plane == 3 ? 0.85f : 0.7f;
            plane_->scale = {s, s, s};
        }
        sounds().removeSound("plane");
        sounds().LoadSoundByPath("store/sounds/sfx_plane_" + n + ".wav", "plane");
        planeUpgrade_ = false;
    }
}

void SceneGamePlay::preloadFarmLayout() {
    for (int slot = 1; slot <= ProfileManager::kFarmSlots; ++slot) {
        const ProfileManager::FarmSlotRecord& record = profile().getFarmSlotRecord(slot);
        for (int i = 0; i < record.count && i < ProfileManager::kFarmSlotCodes; ++i) {
            // A code is a block of five plus a level, and a remainder of 0 also counts as level 1:
            // 105 and 106 both give level 1 of block 105, and 108 gives level 3. The Building is a
            // temporary that dies at the end of its line and is not entered in buildings_.
            const int code = record.codes[i];
            const int level = code % 5 == 0 ? 1 : code % 5;
            Building(code - code % 5, level, 0, &profile());
        }
    }
}

void SceneGamePlay::loadFireworkSounds() {
    tesk::SoundManager* sound = soundManager();
    // A second call adds nothing while the list is filled. Without a sound manager the list stays
    // empty, and releaseFireworkSounds then has no sound to hand to fireworkManager_, which may be
    // null.
    if (!fireworkSounds_.empty() || sound == nullptr) {
        return;
    }
    // The destructor gives them back to this manager.
    fireworkManager_ = sound;
    for (int i = 0; i < kFireworkSounds; ++i) {
        std::unique_ptr<tesk::ResourceData> record = content().FindResource("store/sounds/sfx_salut.wav");
        if (tesk::Sound* salute = sound->CreateSound2D(*record)) {
            fireworkSounds_.push_back(salute);
        }
    }
}

void SceneGamePlay::releaseFireworkSounds() {
    for (tesk::Sound* salute : fireworkSounds_) {
        fireworkManager_->removeSound(salute);
    }
    fireworkSounds_.clear();
}

void SceneGamePlay::placeCamera() {
    // These two window sizes put the camera farther back and bring their own zoom presets, which
    // replace those of loadLocation. Other sizes keep those presets and get a nearer camera.
    const bool far = (windowWidth() == 1024 && windowHeight() == 768) ||
                     (windowWidth() == 1280 && windowHeight() == 1024);
    if (far) {
        setCamera(0.0f, -1500.71f, 882.993f, 25.0f, 15.0f, -253.0f, 45.0f);
        setPlayZoomPresets({0.0f, -1332.562f, 1712.735f}, {0.0f, -164.366f, -79.662f}, {0.0f, -1592.76f, 1039.746f},
                       {0.0f, 108.404f, -111.495f});
    } else {
        setCamera(0.0f, -1352.71f, 732.993f, 25.0f, 15.0f, -103.0f, 45.0f);
    }
    // A saved camera wins over both. setCamera sets blend and goal to 0.25, so setZoomState has to
    // follow it; the other way round the saved zoom would be lost.
    if (profile().isCameraSaved()) {
        const ProfileManager::SavedCamera& saved = profile().getSavedCamera();
        setCamera(saved.position[0], saved.position[1], saved.position[2], saved.target[0], saved.target[1],
                  saved.target[2], 45.0f);
        setZoomState(saved.zoomBlend, static_cast<int32_t>(saved.zoomMode), saved.zoomBlendTarget);
    }
}

void SceneGamePlay::loadSkyEffects() {
    cloudLayers_[0] = instance("store/models/anim_clouds_1.mob", "store/models/animation/anim_clouds_1", "process", true);
    cloudLayers_[1] = instance("store/models/anim_clouds_2.mob", "store/models/animation/anim_clouds_2", "process", true);
    godrays_ = instance("store/models/godrays.mob", "store/models/animation/godrays", "process", true);
    tripRunning_ = false;
    // Members for the other locations stay as they are. The constructor admits four locations, so
    // the last branch is the town. The leaf falls are not looped; each has a timer, started at 0
    // here.
    if (location_ == kLocationPlayerFarm) {
        leafFall_ = instance("store/models/leaf_fall_player_farm.mob", "store/models/animation/leaf_fall_player_farm",
                             "process", false);
        leafFallTimer_ = 0.0f;
        rainbow_ = instance("store/models/rainbow.mob", "store/models/animation/rainbow", "process", true);
        rainbowTimer_ = 0.0f;
    } else if (location_ == kLocationGrandFarm) {
        leafFall_ = instance("store/models/leaf_fall.mob", "store/models/animation/leaf_fall", "process", false);
        leafFallBack_ =
            instance("store/models/leaf_fall_back.mob", "store/models/animation/leaf_fall_back", "process", false);
        leafFallTimer_ = 0.0f;
        leafFallBackTimer_ = 0.0f;
    } else if (location_ == kLocationVillage) {
        tornado_ = instance("store/models/tornado.mob", "store/models/animation/tornado", "process", true);
        tornadoPath_ = instance("store/models/tornado_path.mob", "store/models/animation/tornado_path", "process", true);
    } else {
        blizzard_ = instance("store/models/game_town_blizzard.mob", "store/models/animation/game_town_blizzard",
                             "process", true);
        lampGlow_ = instance("store/models/game_town_lamp_glow.mob", "store/models/animation/game_town_lamp_glow",
                             "process", true);
    }
}

// Chooses who walks about from the level's index, which starts at 0. The first list holds the
// animations to load, the second those kept as idle animations, so walk appears in the first
// alone. Index 9 gives grandma and grandpa, index 19 the trader, and an index outside 0 to 90 an
// empty list.
std::vector<Walker> SceneGamePlay::walkersForLevel(int32_t level) {
    if (level >= 0 && level <= 6) {
        return {{"helper_2", {"idle", "walk", "happy"}, {"idle", "happy"}}};
    }
    if (level >= 7 && level <= 18) {
        return {{"grandma", {"idle", "walk", "glasses", "talk_1"}, {"idle", "glasses", "talk_1"}},
                {"grandpa", {"idle", "walk", "scratch", "talk_2"}, {"idle", "scratch", "talk_2"}}};
    }
    if (level == 19) {
        return {{"trader", {"idle", "walk", "pocket", "gape"}, {"idle", "pocket", "gape"}}};
    }
    if (level >= 20 && level <= 34) {
        return {{"cook", {"idle", "walk", "scarf", "stomp"}, {"idle", "scarf", "stomp"}}};
    }
    if (level >= 35 && level <= 49) {
        return {{"mayor", {"idle", "walk", "look"}, {"idle", "look"}}};
    }
    if (level >= 50 && level <= 64) {
        return {{"confect", {"idle", "walk", "talk_1", "stomp"}, {"idle", "stomp", "talk_1"}}};
    }
    if (level >= 65 && level <= 79) {
        return {{"elder", {"idle", "walk", "smoke", "pipe"}, {"idle", "smoke"}}};
    }
    if (level >= 80 && level <= 90) {
        return {{"alien", {"idle", "walk", "fly", "tilt"}, {"idle", "fly", "tilt"}}};
    }
    return {};
}

bool SceneGamePlay::loadLevel(const std::string& name) {
    // The path is built from the name: only names the level database holds are taken.
    if (!isPlainName(name) || !profile().isKnownLevelName(name)) {
        tesk::Log::warning("SceneFarm::loadLevel() No level script for the level '%s'\n", name.c_str());
        // True here as well: a level without a script still loads, with no starting animals, items
        // or buildings from one.
        return true;
    }
    runLevelScript(content().LoadScript("store/scripts/levels/" + name + ".lua"));
    return true;
}

void SceneGamePlay::runLevelScript(std::unique_ptr<tesk::Script> script) {
    levelScript_ = std::move(script);
    if (!levelScript_) {
        return;
    }
    try {
        // The API is registered before Execute, since the body of the script may already call it,
        // and onInit is called after the body that defines it has run.
        if (!levelScript_->isExecuted()) {
            vek::registerScriptApi(*levelScript_, *this, profile());
            levelScript_->Execute();
        }
        (*levelScript_)["onInit"]();
        menu_->showCombometer(levelIndex_ != 0 && levelIndex_ != 1);
        updateBuildingLabels();
    } catch (const std::exception& error) {
        // A script error ends the script, not the loading. If onInit fails, what it had placed
        // before stays on the field, the combometer and label steps are left out, and animals
        // already added are still settled below.
        tesk::Log::error("SceneFarm::loadLevel() Level script throw exception: %s\n", error.what());
    }
    settleStartingAnimals();
}

void SceneGamePlay::settleStartingAnimals() {
    // The opening notes and the goals hold the world still before the first step: a level's own
    // animals dropping in would hang in the air until they close. Their spots were drawn as for
    // any drop, so the field looks as it would once they had landed.
    for (Creature* creature : creatureView_) {
        if (creature->getAction() == Creature::kFall) {
            creature->standOnGround();
        }
    }
}

// Draws in groups: sky, walkers, location, ground effects, then creatures, items, buildings and
// vehicles, with weather and HUD on top. Creatures, items and buildings are updated here too, and
// what dies in its update is still drawn once, since the dead are removed by drawGroundEffects
// earlier in the pass.
void SceneGamePlay::render(bool drawWorld, bool drawGround) {
    tesk::Renderer* r = renderer();
    if (r == nullptr) {
        return;
    }
    const float dt = visualStep();
    drawSky(dt);
    drawWalkers(dt);
    if (drawWorld && getLocationModel() != nullptr && isLocationVisible()) {
        r->pushMatrix();
        // Both sides of the location's faces are drawn, and culling goes back on for what follows.
        // The emitters move on only while the location is shown.
        r->setRenderState(kStateCullNone, 1);
        getLocationModel()->draw();
        r->setRenderState(kStateCullClockwise, 1);
        r->popMatrix();
        emitters().updateAll();
    }
    drawVillageBirds(dt);
    if (drawGround) {
        drawGroundEffects();
    }
    drawScenery(dt);
    r->setRenderState(kStateCullClockwise, 1);
    // A copy is sorted, so creatureView_ keeps its own order. It is taken after drawGroundEffects
    // has removed the dead, so it holds no pointer to a deleted creature.
    std::vector<Creature*> animals = creatureView_;
    sortFarthestFirst(animals);
    for (Creature* creature : animals) {
        creature->update();
        creature->draw(drawWorld);
    }
    // In a modal status items and buildings still get update and draw, but animate is held back.
    const bool modal = GameController::isModalStatus();
    for (const std::unique_ptr<Item>& item : items_) {
        item->update();
        item->draw(drawWorld);
        if (!modal) {
            item->animate();
        }
    }
    std::vector<Building*> buildings;
    for (const std::unique_ptr<Building>& building : buildings_) {
        buildings.push_back(building.get());
    }
    sortFarthestFirst(buildings);
    for (Building* building : buildings) {
        building->update();
        if (!modal) {
            building->animate();
        }
        building->draw(drawWorld);
    }
    for (const std::unique_ptr<Entity>& entity : molesAndTargets_) {
        entity->draw(drawWorld);
    }
    drawTransports(dt);
    drawWeather(dt);
    updateHoverHint();
    // The HUD draws over the world with the camera's matrices for its world-anchored items.
    tesk::Matrix4f view;
    tesk::Matrix4f projection;
    tesk::Matrix4f world;
    r->getMatrix(tesk::Renderer::kView, view);
    r->getMatrix(tesk::Renderer::kProjection, projection);
    r->getMatrix(tesk::Renderer::kWorld, world);
    const tesk::Matrix4f identity;
    r->setMatrix(tesk::Renderer::kWorld, identity);
    r->setMatrix(tesk::Renderer::kView, identity);
    r->setMatrix(tesk::Renderer::kProjection, identity);
    // The HUD takes the matrices in the order world, view, projection, as they were before the
    // identities replaced them.
    menu_->setHudMatrix1(world);
    menu_->setHudMatrix2(view);
    menu_->setHudMatrix3(projection);
    const bool results = getStatus() == GAME_STATUS_RESULTS_SCREEN;
    // On the results screen the fireworks come in two passes, one behind the HUD and one in front
    // of it.
    if (results) {
        runFireworks(false);
        // The show is a flat layer behind the HUD, whose pictures must not test against its depth.
        r->clearDepth();
    }
    menu_->draw();
    if (results) {
        runFireworks(true);
    }
    // The pick and the pointer's ground point follow the frame: they unproject through the
    // camera's matrices, not the HUD's.
    r->setMatrix(tesk::Renderer::kWorld, world);
    r->setMatrix(tesk::Renderer::kView, view);
    r->setMatrix(tesk::Renderer::kProjection, projection);
}

// Far things are drawn first so that nearer ones blend over them. The sort is stable, so two at
// the same distance keep the order they had in the list and do not swap from frame to frame.
// Without a camera the list stays as it came.
template <typename T>
void SceneGamePlay::sortFarthestFirst(std::vector<T>& list) const {
    if (getCamera() == nullptr) {
        return;
    }
    const tesk::Vector3f eye = getCamera()->getPosition();
    std::stable_sort(list.begin(), list.end(), [&eye](const T& a, const T& b) {
        return tesk::Vector3f::distance(eye, a->getPosition()) > tesk::Vector3f::distance(eye, b->getPosition());
    });
}

// Besides drawing on the ground, this is where the dead leave the lists; a pass drawn without
// ground effects removes none. Erasing returns the place to go on from, so the neighbour of a
// removed entry is not skipped.
void SceneGamePlay::drawGroundEffects() {
    for (const std::unique_ptr<Building>& building : buildings_) {
        building->drawGroundEffects();
    }
    for (auto it = creatures_.begin(); it != creatures_.end();) {
        Creature* creature = it->get();
        if (!creature->isDead()) {
            creature->drawShadow();
            ++it;
            continue;
        }
        // A bear is counted in bearsOnField_ and reported to the triggers, while other animals are
        // taken out of the profile's holdings.
        if (creature->getType() == Creature::kBear) {
            triggers_.fireEvent(6, 1, tesk::Variable());
            --bearsOnField_;
        } else {
            profile().removeItem(creature->getType());
        }
        // creatureView_ holds bare pointers to what creatures_ owns. The view has to let go first,
        // or render would go on to use a deleted creature. The erase relies on the creature being
        // in the view, so whoever adds to one list must add to the other.
        creatureView_.erase(std::find(creatureView_.begin(), creatureView_.end(), creature));
        it = creatures_.erase(it);
    }
    for (auto it = items_.begin(); it != items_.end();) {
        Item* item = it->get();
        if (!item->isDead()) {
            item->drawGroundEffects();
            ++it;
            continue;
        }
        // grassCount_ follows the list, since findNearestFood relies on it to tell whether there
        // is grass. Other items report how they went through event 14: code 1 when removed by
        // status, code 0 when spoiled away. Items with another outcome send nothing here.
        if (item->isGrass()) {
            --grassCount_;
        } else if (item->getOutcome() == Item::kRemovedByStatus) {
            triggers_.fireEvent(14, 1, tesk::Variable());
        } else if (item->getOutcome() == Item::kSpoiledAway) {
            triggers_.fireEvent(14, 0, tesk::Variable());
        }
        // The map is keyed by address, so the entry goes while the item still exists; a later item
        // may get the same address.
        itemIds_.erase(item);
        it = items_.erase(it);
    }
}

void SceneGamePlay::onDeactivate() {
    const GameStatus status = getStatus();
    // In these statuses the scene is not yet open, already pausing or showing the goals, and a new
    // status would break that off. From other statuses it moves to the pause.
    if (status != GAME_STATUS_TO_OPEN && status != GAME_STATUS_TO_PAUSE && status != GAME_STATUS_PAUSE &&
        status != GAME_STATUS_GOALS_SCREEN) {
        setStatus(GAME_STATUS_TO_PAUSE);
    }
}

void SceneGamePlay::onActivate() {
    tutorialShopCounter_ = 0;
}

void SceneGamePlay::onUIEvent(tesk::GUI::Control* control, int32_t event, int32_t, int32_t, int32_t) {
    const char* name = control != nullptr ? control->get_name() : nullptr;
    if (name == nullptr) {
        return;
    }
    if (event == 1) {
        triggers_.fireEvent(7, 0, tesk::Variable(name));
    } else if (event == 3) {
        triggers_.fireEvent(7, 1, tesk::Variable(name));
    }
}

void SceneGamePlay::leaveLevel() {
    // The play time is the level clock less the start: at 65000 with a start of 5000 the event
    // carries 60000.
    const int32_t now = static_cast<int32_t>(tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total);
    triggers_.fireEvent(11, 3, tesk::Variable(static_cast<int32_t>(now - getLevelStartTime())));
    // The top of the stack is replaced, not pushed upon, so the status that was running is not
    // there to return to. The stack must not be empty.
    statusStack().back() = GAME_STATUS_EXIT;
}

tesk::Rect SceneGamePlay::getFieldRect() const {
    // Margins are counted in cells. The first narrows the field on both sides, the second at the
    // bottom: margins 1 and 1 give x from -500 to 500 and y from -590 to 310.
    tesk::Rect rect(kFieldLeft + static_cast<float>(fieldMargins_[0]) * kCellWidth, kFieldTop,
                    kGridOriginX - static_cast<float>(fieldMargins_[0]) * kCellWidth,
                    kGridOriginY - static_cast<float>(fieldMargins_[1]) * kCellHeight);
    if (tutorialRunning_) {
        // Moves the top edge from -590 to -240, so random points keep out of the band under the
        // tutorial's dialogue.
        rect.top += 350.0f;
    }
    return rect;
}

tesk::Vector3f SceneGamePlay::getRandomPoint() {
    const tesk::Rect field = getFieldRect();
    tesk::Random* random = tesk::Random::getInstance();
    // Sorts the ends first, so a field turned inside out by wide margins still gives a point. A
    // draw of 0 gives the lower end; on -600 to 600 a draw of 32767 gives 32767 / (32767 / 1201 +
    // 1), about 1158.5, and so x of about 558.5. Equal ends return at once.
    const auto randomFloat = [random](float a, float b) {
        const float lo = std::min(a, b);
        const float hi = std::max(a, b);
        if (lo == hi) {
            return lo;
        }
        return static_cast<float>(random->next()) / (32767.0f / (hi - lo + 1.0f) + 1.0f) + lo;
    };
    const float x = randomFloat(field.left, field.right);
    const float y = randomFloat(field.top, field.bottom);
    return {x, y, 0.0f};
}

// Sorts a type code into a kind by its range: creatures, 1 to 99, give 3, buildings, 100 to 199,
// give 1, and items, 300 to 517, give 4. A code in 200 to 299 gives 2, and one in none of the
// ranges, such as 0 or 518, gives 0.
int32_t SceneGamePlay::entityKindById(int32_t type) {
    if (type >= 1 && type <= 99) {
        return 3;
    }
    if (type >= 100 && type <= 199) {
        return 1;
    }
    if (type >= 200 && type <= 299) {
        return 2;
    }
    if (type >= 300 && type <= 517) {
        return 4;
    }
    return 0;
}

bool SceneGamePlay::findGlobalEvent(const std::string& name, float& value) const {
    const auto found = globalEvents_.find(name);
    if (found == globalEvents_.end()) {
        // value is left untouched, so the caller must give it a start value or test the result.
        return false;
    }
    value = found->second;
    return true;
}

Diluculum::ScriptValueList SceneGamePlay::luaGetPlayer(const Diluculum::ScriptValueList&) {
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaGetCreature(const Diluculum::ScriptValueList&) {
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaGetBuilding(const Diluculum::ScriptValueList&) {
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaGetTransport(const Diluculum::ScriptValueList&) {
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaAddTransport(const Diluculum::ScriptValueList&) {
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaAddCreature(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "SceneFarm::luaAddCreature() Exactly one parameter was expected.");
    const int32_t type = codeArgument(arguments[0], 1, 99, "SceneFarm::luaAddCreature() A creature type 1..99 was expected.");
    addCreature(type);
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaAddBuilding(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 3, "SceneFarm::luaAddBuilding() Three parameteres was expected.\n");
    const int32_t code =
        codeArgument(arguments[0], 100, 184, "SceneFarm::luaAddBuilding() A building code 100..184 was expected.\n");
    const int32_t level = arguments[1].asInteger();
    const int32_t slot =
        codeArgument(arguments[2], 1, ProfileManager::kFarmSlots, "SceneFarm::luaAddBuilding() A farm slot 1..11 was expected.\n");
    placeNewBuilding(code, level, slot);
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaAddItem(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "SceneFarm::luaAddItem() One parameteres was expected.\n");
    const int32_t type = codeArgument(arguments[0], 300, 517, "SceneFarm::luaAddItem() An item type 300..517 was expected.\n");
    placeNewItem(type);
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaAddDropTrigger(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 3, "SceneFarm::luaAddDropTrigger() Three parameteres was expected.\n");
    DropTrigger drop;
    drop.time = arguments[0].asInteger();
    drop.type = codeArgument(arguments[1], 1, 99, "SceneFarm::luaAddDropTrigger() A creature type 1..99 was expected.\n");
    drop.count = arguments[2].asInteger();
    addDropTrigger(drop.time, drop.type, drop.count);
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaSendGlobalEvent(const Diluculum::ScriptValueList& arguments) {
    if (arguments.empty()) {
        throw Diluculum::LuaError("SceneFarm::luaSendGlobalEvent() One parameteres was expected.\n");
    }
    // Arguments are name and value in turn, stored pair by pair; a last one without a partner is
    // ignored. With five arguments k = 0 needs 2 and k = 1 needs 4, while k = 2 would need 6 and
    // ends the loop. A name stored before gets the new value.
    for (size_t k = 0; 2 * k + 2 <= arguments.size(); ++k) {
        const std::string& name = arguments[2 * k].asString();
        const float value = static_cast<float>(arguments[2 * k + 1].asNumber());
        globalEvents_[name] = value;
    }
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaGetGlobalEvent(const Diluculum::ScriptValueList& arguments) {
    if (arguments.empty()) {
        throw Diluculum::LuaError("SceneFarm::luaGetGloabEvent() One parameteres was expected.\n");
    }
    float value = 0.0f;
    const bool found = findGlobalEvent(arguments[0].asString(), value);
    Diluculum::ScriptValueList results;
    // Two results, so that a script can tell a stored 0 from a name that is not there.
    results.push_back(Diluculum::ScriptValue(found));
    results.push_back(Diluculum::ScriptValue(found ? static_cast<double>(value) : 0.0));
    return results;
}

Diluculum::ScriptValueList SceneGamePlay::luaDeleteGlobalEvent(const Diluculum::ScriptValueList& arguments) {
    if (arguments.empty()) {
        throw Diluculum::LuaError("SceneFarm::luaDeleteGloabEvent() One parameteres was expected.\n");
    }
    globalEvents_.erase(arguments[0].asString());
    return {};
}

void SceneGamePlay::setMedalTime(const Diluculum::ScriptValueList& arguments, const char* message, bool gold) {
    expectCount(arguments, 2, message);
    const int64_t minutes = arguments[0].asInteger();
    const int64_t seconds = arguments[1].asInteger();
    // Whole seconds that fit the 32-bit time; a script's absurd values are held at its ends.
    const int64_t limit = INT32_MAX / 1000 * 1000;
    // Computed in 64 bits and clamped before the cast, which must not overflow: 2 minutes 30
    // seconds give 150000, while 40000 minutes would be 2400000000 and are held at 2147483000.
    const int32_t ms = static_cast<int32_t>(std::clamp<int64_t>((minutes * 60 + seconds) * 1000, -limit, limit));
    if (gold) {
        setGoldTime(ms);
    } else {
        setSilverTime(ms);
    }
}

Diluculum::ScriptValueList SceneGamePlay::luaSetGoldTime(const Diluculum::ScriptValueList& arguments) {
    setMedalTime(arguments, "SceneFarm::luaSetGoldTime() Two parameteres was expected.\n", true);
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaSetSilverTime(const Diluculum::ScriptValueList& arguments) {
    setMedalTime(arguments, "SceneFarm::luaSetSilverTime() Two parameteres was expected.\n", false);
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaSetBearChance(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "SceneFarm::luaSetBearChance() One parameteres was expected.\n");
    bearChance_ = static_cast<float>(arguments[0].asNumber());
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaSetMoleChance(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "SceneFarm::luaSetMoleChance() One parameteres was expected.\n");
    moleChance_ = static_cast<float>(arguments[0].asNumber());
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaSetMoleCountVeteran(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "SceneFarm::luaSetMoleCountVeteran() One parameteres was expected.\n");
    // The three count setters share one array: beginner is entry 0, mature 1 and veteran 2.
    moleCounts_[2] = arguments[0].asInteger();
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaSetMoleCountMature(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "SceneFarm::luaSetMoleCountMature() One parameteres was expected.\n");
    moleCounts_[1] = arguments[0].asInteger();
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaSetMoleCountBeginner(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "SceneFarm::luaSetMoleCountBeginner() One parameteres was expected.\n");
    moleCounts_[0] = arguments[0].asInteger();
    return {};
}

Diluculum::ScriptValueList SceneGamePlay::luaIsCollectionEffectActive(const Diluculum::ScriptValueList& arguments) {
    expectCount(arguments, 1, "SceneFarm::luaIsCollectionEffectActive() One parameteres was expected.\n");
    Diluculum::ScriptValueList results;
    results.push_back(Diluculum::ScriptValue(profile().isCollectionActive(arguments[0].asInteger())));
    return results;
}

Building* SceneGamePlay::findStorage() {
    for (const std::unique_ptr<Building>& building : buildings_) {
        // Matches the one code 106 and returns the first found. pickupItem copes with null by
        // giving the item no target.
        if (building->getType() == 106) {
            return building.get();
        }
    }
    return nullptr;
}

Item* SceneGamePlay::registerItem(std::unique_ptr<Item> item) {
    if (!item) {
        return nullptr;
    }
    // Grass cannot be picked and takes no pick id; it is counted instead, and drawGroundEffects
    // counts it down again.
    if (item->isGrass()) {
        item->setPickId(false, 0);
        ++grassCount_;
    } else {
        item->setPickId(true, nextPickId());
    }
    const int32_t type = item->getType();
    // Gives the item a number that creatures can keep instead of a pointer. itemIdOf finds it by
    // the item's address and answers 0 for an item that is not listed.
    itemIds_[item.get()] = ++itemSerial_;
    // The list owns the item from here. Growing the vector moves the owners, not the items, so
    // pointers and map keys stay good.
    items_.push_back(std::move(item));
    // Event 2 carries the number of items on the field, this one and the grass included.
    triggers_.fireEvent(2, type, tesk::Variable(static_cast<int32_t>(items_.size())));
    // Fresh products draw moles; grass and the first products do not.
    if (type >= 301 && type <= 325) {
        spawnMoleForItem(*items_.back());
    }
    return items_.back().get();
}

Item* SceneGamePlay::findNearestItem(const tesk::Vector3f& point, float radius) {
    Item* nearest = nullptr;
    float best = radius;
    for (const std::unique_ptr<Item>& item : items_) {
        if (item->isGrass()) {
            continue;
        }
        const float distance = tesk::Vector3f::distance(point, item->getPosition());
        // Strictly nearer: an item exactly at the radius does not count, and of two at one
        // distance the earlier in the list stays.
        if (distance < best) {
            best = distance;
            nearest = item.get();
        }
    }
    return nearest;
}

Item* SceneGamePlay::findNearestFood(const tesk::Vector3f& point, float radius) {
    // Event 19 reports a field with no grass at all. Grass that exists but is too far or already
    // being eaten gives null without the event.
    if (grassCount_ == 0) {
        triggers_.fireEvent(19, 0, tesk::Variable());
        return nullptr;
    }
    Item* nearest = nullptr;
    float best = radius;
    for (const std::unique_ptr<Item>& item : items_) {
        if (!item->isGrass() || item->isBeingEaten()) {
            continue;
        }
        const float distance = tesk::Vector3f::distance(point, item->getPosition());
        if (distance < best) {
            best = distance;
            nearest = item.get();
        }
    }
    return nearest;
}

Building* SceneGamePlay::registerBuilding(std::unique_ptr<Building> building) {
    building->setScene(this);
    building->setPickId(true, static_cast<uint32_t>(pickIdCounter_));
    pickIdCounter_ += 4;
    // The event names the first level of the building's block of five, whatever its own level: 108
    // / 5 * 5 + 1 = 106.
    const int32_t levelOne = building->getType() / 5 * 5 + 1;
    buildings_.push_back(std::move(building));
    triggers_.fireEvent(1, levelOne, tesk::Variable(static_cast<int32_t>(1)));
    return buildings_.back().get();
}

void SceneGamePlay::pickupItem(const Item& wanted) {
    for (const std::unique_ptr<Item>& item : items_) {
        if (!item->isPickable() || item->getPickId() != wanted.getPickId()) {
            continue;
        }
        const int32_t type = item->getType();
        // The profile takes the product first. When it refuses, the item stays on the field and a
        // refusal notice goes out; the count, the combo and the event follow a success alone.
        if (!profile().addItem(type)) {
            notifyRefusal(kRefusalStorage);
            return;
        }
        ++collectedCount_;
        item->pickUp(Item::kCollectedByPlayer, false);
        if (Building* storage = findStorage()) {
            item->setTarget(storage->getPosition());
        }
        gainCombo(1.0f);
        startFirstProductEffect(type);
        // Reads the count after addItem, so the event carries the number with this product
        // included.
        triggers_.fireEvent(1, type, tesk::Variable(static_cast<int32_t>(profile().getItemCount(type))));
        return;
    }
}

void SceneGamePlay::startFirstProductEffect(int32_t type) {
    // Code 327 acts at once through the combo; two other codes are remembered in
    // firstProductEffect_, where a later one replaces the earlier. Other products pass without
    // effect.
    if (type == 327) {
        combo_.startRush();
    } else if (type == kFirstProductDrop || type == kFirstProductSpeedUp) {
        firstProductEffect_ = type;
    }
}

void SceneGamePlay::clearEntities() {
    // The bare pointers and the map keyed by address are cleared before the lists that own what
    // they refer to. grassCount_ goes to 0 with the items, so that it agrees with the empty list.
    creatureView_.clear();
    creatures_.clear();
    itemIds_.clear();
    items_.clear();
    buildings_.clear();
    molesAndTargets_.clear();
    dropTriggers_.clear();
    grassCount_ = 0;
}

Creature* SceneGamePlay::addCreature(int32_t type) {
    return placeCreature(std::make_unique<Creature>(type));
}

Creature* SceneGamePlay::findNearestCreature(const tesk::Vector3f& point, int32_t type) {
    Creature* nearest = nullptr;
    float best = kSearchRadius;
    for (Creature* creature : creatureView_) {
        if (creature->getType() != type) {
            continue;
        }
        const float distance = tesk::Vector3f::distance(point, creature->getPosition());
        if (distance < best) {
            best = distance;
            nearest = creature;
        }
    }
    return nearest;
}

uint32_t SceneGamePlay::itemIdOf(const Item* item) const {
    const auto found = itemIds_.find(item);
    return found != itemIds_.end() ? found->second : 0;
}

std::optional<ICreatureScene::FieldItem> SceneGamePlay::findNearestItem(const tesk::Vector3f& from, float radius,
                                                                          bool food) {
    // Creatures get a number and a position, not the item itself, which may be removed before they
    // arrive. food chooses between the search for grass and the one for other items.
    Item* item = food ? findNearestFood(from, radius) : findNearestItem(from, radius);
    if (item == nullptr) {
        return std::nullopt;
    }
    return FieldItem{itemIdOf(item), item->getPosition()};
}

std::optional<tesk::Vector3f> SceneGamePlay::getItemPosition(uint32_t id) const {
    for (const std::unique_ptr<Item>& item : items_) {
        // A dead item stays in the list until the next ground pass, so finding the number does not
        // prove that the item can still be reached.
        if (itemIdOf(item.get()) == id && !item->isDead()) {
            return item->getPosition();
        }
    }
    return std::nullopt;
}

bool SceneGamePlay::pickupItem(uint32_t id) {
    for (const std::unique_ptr<Item>& item : items_) {
        if (itemIdOf(item.get()) == id && item->isPickable() && !item->isDead()) {
            // The other pickupItem returns nothing, so success is read from collectedCount_: a
            // refusal by the profile leaves it unchanged and gives false.
            const int32_t before = collectedCount_;
            pickupItem(*item);
            return collectedCount_ != before;
        }
    }
    return false;
}

bool SceneGamePlay::eatFood(uint32_t id) {
    for (const std::unique_ptr<Item>& item : items_) {
        // Grass already being eaten is refused, so of two animals heading for one patch the second
        // gets false.
        if (itemIdOf(item.get()) == id && item->isGrass() && !item->isBeingEaten()) {
            item->pickUp(Item::kEaten, true);
            return true;
        }
    }
    return false;
}

void SceneGamePlay::layProduct(int type, const tesk::Vector3f& position) {
    // Placed before it is registered: a mole sent for it at once takes its place from there.
    auto item = std::make_unique<Item>(type, &profile());
    item->setPosition(position.x, position.y, position.z);
    registerItem(std::move(item));
}

void SceneGamePlay::registerScriptApi(Diluculum::LuaState& state) {
    // The vek:: prefix is needed: inside the class the plain name finds this one-argument member.
    vek::registerScriptApi(state, *this, profile());
}

void SceneGamePlay::placeNewBuilding(int32_t code, int32_t level, int32_t slot) {
    auto building = std::make_unique<Building>(code, level, slot, &profile());
    if (tesk::MOModel* location = getLocationModel()) {
        char name[32];
        // Slots 10 and 11 are the storage and the well, with tags of their own; slot 4 looks for
        // tag_buildings_4. Without the location, the tag or the building's model no transform is
        // copied.
        if (slot == 10) {
            std::snprintf(name, sizeof name, "tag_storage");
        } else if (slot == 11) {
            std::snprintf(name, sizeof name, "tag_well");
        } else {
            std::snprintf(name, sizeof name, "tag_buildings_%d", slot);
        }
        tesk::MOTag* tag = location->getTag(name);
        if (tag != nullptr && building->getModel() != nullptr) {
            tag->getMatrix(building->getModel()->transform);
        }
    }
    // Read before addBuilding enters the building in the profile. In a free slot the building goes
    // onto the field; in a taken one the profile is still told, and the object made here is
    // dropped at the end.
    const bool slotFree = profile().getFarmSlotRecord(slot).count == 0;
    profile().addBuilding(code, level, slot, building->getWellCapacity());
    if (slotFree) {
        registerBuilding(std::move(building));
    }
}

void SceneGamePlay::placeNewItem(int32_t type) {
    auto item = std::make_unique<Item>(type, &profile());
    const tesk::Vector3f point = getRandomPoint();
    item->setPosition(point.x, point.y, point.z);
    registerItem(std::move(item));
}

}  // namespace vek
