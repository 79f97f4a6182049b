// The story scene's props: sky, the player's farm's cows, wharf and kite, the village's bugs,
// tornado and sand, the planet trees and the portraits.
#include <string>

#include "core/FeatureConfig.h"
#include "core/Log.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ModelServices.h"
#include "resource/WrappedMesh.h"
#include "story/SceneGameBrief.h"

namespace vek {

namespace {

constexpr const char* kModels = "store/models/";
constexpr const char* kAnimations = "store/models/animation/";
constexpr float kBugScale = 0.3f;

tesk::ContentManager& content() {
    return *tesk::ContentManager::getInstance();
}

// Overwrites the model's transform with the tag's current matrix. Nothing links the two
// afterwards, so a model riding a moving tag must be placed again after every update of the tag's
// model.
void placeAt(tesk::MOModel& model, tesk::MOTag& tag) {
    tag.getMatrix(model.transform);
}

// Accepts null, so the draw methods can pass props that failed to load. Updating first makes the
// drawn pose belong to this frame.
void advanceAndDraw(tesk::MOModel* model, float dt) {
    if (model != nullptr) {
        model->update(dt);
        model->draw();
    }
}

}  // namespace

// The stem gets its folder and ".mob" here, but the animation must bring its own extension:
// "godrays" and "godrays.mobva" become store/models/godrays.mob and
// store/models/animation/godrays.mobva.
std::unique_ptr<tesk::MOModel> SceneGameBrief::modelWithAnimation(const std::string& stem,
                                                                  const std::string& animation) {
    return animatedInstance(kModels + stem + ".mob", kAnimations + animation);
}

void SceneGameBrief::loadSkyModels() {
    clouds_[0] = modelWithAnimation("anim_clouds_1", "anim_clouds_1.mobva");
    clouds_[1] = modelWithAnimation("anim_clouds_2", "anim_clouds_2.mobva");
    godRays_ = modelWithAnimation("godrays", "godrays.mobva");
    // Loaded for every kind: the tree tags choose among them when the trees are drawn.
    treeMaterials_ = {content().LoadMaterial("store/models/materials/planet_tree.mom"),
                      content().LoadMaterial("store/models/materials/planet_tree_autumn.mom"),
                      content().LoadMaterial("store/models/materials/planet_tree_winter.mom")};
}

// Appends the portraits of the characters met at the place, in list order, and adds none for a
// place without a list. Nothing is cleared first, so a second call would append the same portraits
// again.
void SceneGameBrief::loadPortraits(Place place) {
    static const std::vector<std::string> kTown = {"cook", "mayor"};
    static const std::vector<std::string> kFarm = {"trader"};
    static const std::vector<std::string> kGrandFarm = {"grandpa", "grandma", "alien"};
    static const std::vector<std::string> kVillage = {"confect", "elder"};
    const std::vector<std::string>* names = place == Place::Town         ? &kTown
                                            : place == Place::PlayerFarm ? &kFarm
                                            : place == Place::GrandFarm  ? &kGrandFarm
                                            : place == Place::Village    ? &kVillage
                                                                         : nullptr;
    if (names == nullptr) {
        return;
    }
    for (const std::string& name : *names) {
        portraits_.push_back(content().LoadTexture2D("store/textures/ui/hint/npc_" + name + ".png", false));
    }
}

// Each prop is optional: whatever cannot be loaded or placed stays null, and drawExtras() passes
// over it.
void SceneGameBrief::loadFarmProps() {
    tesk::MOModel* place = getLocationModel();
    static const char* const kAnimalTags[] = {"tag_animal_1", "tag_animal_2", "tag_animal_3"};
    // Each cow's idle loop is advanced by a different amount at load, 0.3, 0.6 and 0.0, so the
    // three do not move in step.
    static const float kStarts[] = {0.3f, 0.6f, 0.0f};
    for (size_t i = 0; i < 3; ++i) {
        // A missing place model is treated like a missing tag, so each cow is then skipped with
        // its own warning.
        tesk::MOTag* tag = place != nullptr ? place->getTag(kAnimalTags[i]) : nullptr;
        if (tag == nullptr) {
            tesk::Log::warning(
                "SceneGameBrief::loadFarmProps() The place has no tag '%s'; its cow stays away\n",
                kAnimalTags[i]);
            continue;
        }
        std::unique_ptr<tesk::MOModel> cow = content().CreateModel("store/models/cow.mob");
        if (cow == nullptr) {
            continue;
        }
        cow->AddAnimation(content().LoadAnimation("store/models/animation/cow_idle.mobsa"));
        cow->play("idle");
        cow->setLoop(true);
        cow->update(kStarts[i]);
        placeAt(*cow, *tag);
        // The cow keeps its tag's index, so a skipped cow leaves a null gap rather than shifting
        // the others down.
        extras_[i] = std::move(cow);
    }
    wharf_ = modelWithAnimation("qs_player_farm_wharf", "qs_player_farm_wharf.mobva");
    std::unique_ptr<tesk::MOModel> kite =
        modelWithAnimation("qs_player_farm_kite", "qs_player_farm_kite.mobva");
    std::unique_ptr<tesk::MOModel> kiteTag =
        modelWithAnimation("tag_kite_qs_player_farm", "tag_kite_qs_player_farm.mobva");
    // The kite and its tag model are built in locals and handed over together once the tag is
    // found, so this method never stores one without the other. drawExtras() needs both.
    if (kite != nullptr && kiteTag != nullptr) {
        kite->update(0.0f);
        if (tesk::MOTag* tag = kiteTag->getTag("tag_kite_qs_player_farm"); tag != nullptr) {
            placeAt(*kite, *tag);
            kite_ = std::move(kite);
            kiteTag_ = std::move(kiteTag);
        } else {
            tesk::Log::warning(
                "SceneGameBrief::loadFarmProps() No tag 'tag_kite_qs_player_farm'; the kite stays away\n");
        }
    }
}

void SceneGameBrief::loadVillageProps() {
    bugsPath_ = modelWithAnimation("bugs_path_qs_village", "bugs_path_qs_village.mobva");
    for (size_t i = 0; i < bugs_.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // Tags and files count from 1 and the array from 0: bugs_[0] uses "tag_bug_1" and
        // bug_1.mob. Without the path model every bug is skipped.
        if (bugsPath_ == nullptr || bugsPath_->getTag("tag_bug_" + n) == nullptr) {
            tesk::Log::warning(
                "SceneGameBrief::loadVillageProps() No bug tag 'tag_bug_%s'; that bug stays away\n",
                n.c_str());
            continue;
        }
        bugs_[i] = modelWithAnimation("bug_" + n, "bug_" + n + ".mobva");
    }
    tornadoPath_ = content().CreateModel("store/models/tornado_path.mob");
    if (tornadoPath_ != nullptr) {
        tornadoPath_->AddAnimation(content().LoadAnimation("store/models/animation/tornado_path.mobsa"));
        tornadoPath_->play("process");
        tornadoPath_->setLoop(true);
        if (tornadoPath_->getTag("tag_tornado") == nullptr) {
            tesk::Log::warning(
                "SceneGameBrief::loadVillageProps() No tag 'tag_tornado'; the tornado stays away\n");
        } else {
            // Loaded only when the path has a tag to carry it; drawTornado() takes a null tornado_
            // as the sign to draw nothing.
            tornado_ = modelWithAnimation("tornado", "tornado.mobva");
        }
    }
    sand_ = modelWithAnimation("game_village_sand", "game_village_sand.mobva");
    if (sand_ != nullptr) {
        sand_->resetAnimationFrames();
    }
}

// Returns a pointer so that null can mean "this kind sets no season". The values are static
// because the caller reads them after the return.
const SceneGameBrief::Season* SceneGameBrief::kindSeason() const {
    static constexpr Season kWinter = Season::Winter;
    static constexpr Season kAutumn = Season::Autumn;
    static constexpr Season kNormal = Season::Normal;
    switch (kind_) {
        case kTown:
            return &kWinter;
        case kGrandFarm:
        case kVillage:
            return &kAutumn;
        case kPlayerFarm:
            return &kNormal;
        default:
            return nullptr;
    }
}

// The normal season adds no suffix: "planet_tree" gives planet_tree_winter.mom for winter and
// planet_tree_autumn.mom for autumn, but plain planet_tree.mom otherwise.
std::string SceneGameBrief::seasonMaterial(const std::string& family, Season season) {
    return family +
           (season == Season::Winter   ? "_winter"
            : season == Season::Autumn ? "_autumn"
                                       : "") +
           ".mom";
}

// Changes the material of the tree's first mesh only; further meshes keep theirs, and a tree
// without a mesh is left alone. The services hand setMaterial() the content manager and renderer.
void SceneGameBrief::dressTree(tesk::MOModel& tree, const std::string& material) {
    tesk::ModelServices services;
    services.content = &content();
    services.renderer = renderer();
    if (tesk::WrappedMesh* mesh = tree.getWrappedMeshAt(0); mesh != nullptr) {
        mesh->setMaterial(material, services);
    }
}

void SceneGameBrief::loadPlanetTrees() {
    for (size_t i = 0; i < planetTrees_.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        planetTrees_[i] = modelWithAnimation("planet_tree_" + n, "planet_tree_" + n + ".mobva");
        // A kind without a season leaves the tree in the material its model came with.
        if (planetTrees_[i] && kindSeason() != nullptr) {
            dressTree(*planetTrees_[i], seasonMaterial("planet_tree", *kindSeason()));
        }
    }
    if (tesk::MOModel* place = getLocationModel(); place != nullptr) {
        // Collected once here so that drawPlanetTrees() need not search the place model every
        // frame.
        planetTreeTags_ = place->getTagsByPrefix("tag_planet_tree_");
    }
}

// ---- Drawing ----

void SceneGameBrief::drawSkyModels() {
    if (!tesk::FeatureConfig::getInstance()->isEnabled("SCENE_BRIEF_CLOUD")) {
        return;
    }
    // The cloud height depends on the scene kind: 500 in town, 300 on the two farms, and 100 for
    // the rest, the village included.
    const float height = kind_ == kTown                                ? 500.0f
                         : kind_ == kGrandFarm || kind_ == kPlayerFarm ? 300.0f
                                                                       : 100.0f;
    // Divisors for the time step, one per cloud model: a step of 0.6 advances the first by 0.06
    // and the second by 0.1, so the layers move at different speeds.
    const float slowdown[2] = {10.0f, 6.0f};
    for (size_t i = 0; i < clouds_.size(); ++i) {
        if (clouds_[i]) {
            clouds_[i]->transform = tesk::Matrix4f();
            clouds_[i]->transform.setTranslation({0, 0, height});
            advanceAndDraw(clouds_[i].get(), step_ / slowdown[i]);
        }
    }
    if (godRays_) {
        godRays_->transform = tesk::Matrix4f();
        godRays_->transform.setTranslation({0, 0, 70.0f});
        advanceAndDraw(godRays_.get(), step_);
    }
}

// Each tree model serves as a stamp: it is moved, dressed and drawn once for every tag that names
// it. Place and material must therefore be set before each draw, since the previous tag may have
// left others on the same model.
void SceneGameBrief::drawPlanetTrees() {
    if (!tesk::FeatureConfig::getInstance()->isEnabled("SCENE_BRIEF_TREE")) {
        return;
    }
    for (tesk::MOTag* tag : planetTreeTags_) {
        const TreeTag read = readTreeTag(tag->name, "tag_planet_tree", true);
        // Tree numbers in tags start at 1, so tree 3 is planetTrees_[2]; 0 means the tag names no
        // tree. readTreeTag() must not return a number above the array's size.
        tesk::MOModel* tree =
            read.tree == 0 ? nullptr : planetTrees_[static_cast<size_t>(read.tree - 1)].get();
        if (tree != nullptr) {
            placeAt(*tree, *tag);
            // The season comes from the tag here, so it replaces the one loadPlanetTrees() chose
            // for the scene kind.
            dressTree(*tree, seasonMaterial("planet_tree", read.season));
            tree->draw();
        }
    }
}

void SceneGameBrief::drawPhoto() {
    if (photo_ != nullptr) {
        photo_->draw();
    }
}

void SceneGameBrief::drawTornado() {
    if (!tornado_) {
        return;
    }
    // While the path plays, the tornado spins and follows it. Once the path stops, both updates
    // are skipped and the tornado is still drawn, frozen where it was last placed.
    if (tornadoPath_ && tornadoPath_->isPlaying()) {
        tornado_->update(step_);
        // The path runs at a third of the tornado's own speed: a step of 0.3 moves it by 0.1. It
        // must advance before the tag is read, or the tornado would trail a frame behind.
        tornadoPath_->update(step_ / 3.0f);
        if (tesk::MOTag* tag = tornadoPath_->getTag("tag_tornado"); tag != nullptr) {
            placeAt(*tornado_, *tag);
        }
    }
    tornado_->draw();
    advanceAndDraw(sand_.get(), step_);
}

void SceneGameBrief::drawExtras() {
    tesk::Renderer* r = renderer();
    if (r == nullptr) {
        return;
    }
    r->setRenderState(kStateCullNone, 1);
    for (std::unique_ptr<tesk::MOModel>& extra : extras_) {
        if (extra) {
            // The shadow goes down before the cow, so that the cow is drawn over it. It uses the
            // transform set at load, as cows stay on their tags.
            drawBlobShadow(extra->transform, 128.0f);
            advanceAndDraw(extra.get(), step_);
        }
    }
    advanceAndDraw(wharf_.get(), step_);
    // The kite rides its tag model's path over the meadow.
    if (kite_ && kiteTag_) {
        // Path first, then placement, then drawing, so the kite appears at this frame's position.
        // If the tag is not found, the kite keeps its last place.
        kiteTag_->update(step_);
        if (tesk::MOTag* tag = kiteTag_->getTag("tag_kite_qs_player_farm"); tag != nullptr) {
            placeAt(*kite_, *tag);
        }
        advanceAndDraw(kite_.get(), step_);
    }
}

void SceneGameBrief::drawBugs() {
    if (!bugsPath_) {
        return;
    }
    // The shared path is slowed while each bug's own animation runs at full speed: a step of 1.1
    // moves the path by 0.2.
    bugsPath_->update(step_ / 5.5f);
    for (size_t i = 0; i < bugs_.size(); ++i) {
        tesk::MOTag* tag = bugsPath_->getTag("tag_bug_" + std::to_string(i + 1));
        // A bug skipped at load is null here, and the index still matches its tag number, so the
        // others keep their own tags.
        if (!bugs_[i] || tag == nullptr) {
            continue;
        }
        placeAt(*bugs_[i], *tag);
        bugs_[i]->scale = {kBugScale, kBugScale, kBugScale};
        advanceAndDraw(bugs_[i].get(), step_);
    }
}

}  // namespace vek
