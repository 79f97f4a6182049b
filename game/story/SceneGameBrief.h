#pragma once
// The story scene shown between levels: a quick scene of one of the four story places (the
// town, the grand farm, the player's farm, the village) whose walkers offer their next level on
// a click, a cut scene, or the credits. One object shows one story kind (4 to 30, fixed at
// construction). Everything it loads lives in its own content group "SceneGameBrief", released
// by the destructor; the scene owns its model instances, walker paths, trails, footprints,
// click targets, menu and the particle emitter of its place. The scene message and the sound
// manager belong to the creator; the destructor stops every sound of that manager. Main thread
// only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Rect.h"
#include "level/SceneGame.h"
#include "model/GameTriggers.h"
#include "model/ITriggerHandler.h"
#include "story/Trail.h"

namespace tesk {
class MOMaterial;
class MOModel;
class MOTag;
class SoundManager;
class Texture;
}  // namespace tesk

namespace vek {

class AchievementsMenu;
class BriefMenu;
class CutsceneMenu;
class IBriefScene;
class CutScenePlayer;
struct LevelInfo;
class Shooting;

// One footprint decal: borrowed texture, age in thirds of seconds, world transform.
struct Footprint {
    tesk::Texture* texture = nullptr;
    float age = 0.0f;
    tesk::Matrix4f matrix;
};

class SceneGameBrief : public SceneGame, public GameTriggers, public ITriggerHandler {
public:
    // Story kinds that the screen manager creates by name.
    static constexpr int32_t kTown = 4;
    static constexpr int32_t kGrandFarm = 5;
    static constexpr int32_t kPlayerFarm = 6;
    static constexpr int32_t kVillage = 7;
    static constexpr int32_t kCredits = 30;
    enum class Place { None, Town, PlayerFarm, GrandFarm, Village };
    static constexpr int kCastSlots = 9;
    static constexpr int kWalkers = 4;
    static constexpr int kTrails = 5;
    static constexpr int kHotspots = 5;
    static constexpr int kHoveredHotspot = 10;
    static constexpr float kMaxStep = 0.05f;
    static constexpr float kCastRadius = 120.0f;
    static constexpr float kHotspotRadius = 200.0f;

    // A camera preset pair: eye and target of the far and the near view.
    struct Presets {
        tesk::Vector3f farEye, farTarget, nearEye, nearTarget;
    };
    // What the tree placement reads from a tag name: the tree number (0 skips the tag) and the
    // material of its first mesh.
    enum class Season { Normal, Autumn, Winter };
    struct TreeTag {
        int tree = 0;
        Season season = Season::Normal;
    };

    // sound: the manager whose sounds the scene plays; null for the device manager's.
    SceneGameBrief(ISceneMessage* message, int32_t kind, tesk::SoundManager* sound = nullptr);
    ~SceneGameBrief() override;

    void load() override;
    void update() override;
    void onKeyUp(uint32_t keyWord, uint32_t modifiers, uint32_t character) override;
    void onKeyDown(uint32_t keyWord, uint32_t modifiers, uint32_t character) override;
    void onResize(int32_t width, int32_t height) override;
    void onPointerMove(int32_t x, int32_t y) override;
    void onPointerUp(int32_t x, int32_t y, int32_t button) override;
    void onPointerDown(int32_t x, int32_t y, int32_t button) override;
    void render(bool drawWorld, bool drawGroundEffects) override;
    void pick() override;
    void onTrigger(GameTrigger& trigger) override;

    int32_t getKind() const { return kind_; }
    bool isCutScene() const { return kind_ >= 8 && kind_ != kCredits; }
    static Place placeOf(int32_t kind);
    // The particle effect the place's "root" emitter plays.
    static const char* placeEffectOf(int32_t kind);

    // The player's character in the profile's outfit, child or grown-up, into slot (the cached
    // model itself, no animation current). An outfit outside 0 to 5 leaves the slot unchanged.
    static void loadNpc(tesk::MOModel*& slot, bool ignoreProgress, bool forceAdult);
    static std::string npcFileOf(int outfit, bool adult);
    // Animal slots of a place; the credits text's climb in pixels and the overlay's fade in
    // alpha, each a second.
    static constexpr int kExtras = 4;
    static constexpr float kCreditsSpeed = 60.0f;
    static constexpr float kOverlayFadeSpeed = 50.0f;

    // Reads "tag_env_tree_<word>_<n>" (prefix given without its trailing "_"); maxTree: the
    // highest tree number, above which env trees are skipped and planet trees clamp.
    static TreeTag readTreeTag(const std::string& name, const std::string& prefix, bool clampHigh);
    static Presets presetsOf(Place place, int32_t width, int32_t height);

    // Footprints of one walking character: a print each time a foot lifts above 1.5.
    void trackFootprints(tesk::MOModel& model, tesk::Texture* texture, int32_t& flags);
    void addFootprint(int32_t& flags, tesk::MOModel& model, const std::string& footTag, int32_t bit,
                      tesk::Texture* texture);
    void drawFootprints();
    const std::vector<std::unique_ptr<Footprint>>& footprints() const { return footprints_; }
    Trail* getTrail(int index) const { return trails_[static_cast<size_t>(index)].get(); }
    void setTrail(int index, std::unique_ptr<Trail> trail) { trails_[static_cast<size_t>(index)] = std::move(trail); }

    tesk::MOModel* getCast(int slot) const { return cast_[static_cast<size_t>(slot)]; }
    void setCast(int slot, tesk::MOModel* model) { cast_[static_cast<size_t>(slot)] = model; }
    tesk::MOModel* getWalker(int slot) const { return walkers_[static_cast<size_t>(slot)].get(); }
    const std::array<int32_t, 3>& getIdleKinds() const { return idleKinds_; }
    const Presets& getPresets() const { return presets_; }
    const std::string& getMusicName() const { return musicName_; }
    const std::vector<std::string>& getHotspotTags() const { return hotspotTags_; }
    // The material of the player's-farm building 0..4 (hotspot order) that glows under the
    // pointer; null when the place has no such mesh.
    tesk::MOMaterial* buildingMaterial(int index) const;
    BriefMenu* getMenu() const { return menu_.get(); }
    // The player's own farm (kind 6) has the farm menu instead of the brief menu.
    AchievementsMenu* getFarmMenu() const { return farmMenu_.get(); }
    float getStep() const { return step_; }
    bool isHelpOpen() const { return helpOpen_; }
    tesk::MOModel* getShovel() const { return shovel_; }
    // The place's animals (the player's farm's cows), 0-based.
    tesk::MOModel* getExtra(int index) const { return extras_[static_cast<size_t>(index)].get(); }
    tesk::MOModel* getWharf() const { return wharf_.get(); }
    tesk::MOModel* getKite() const { return kite_.get(); }
    tesk::MOModel* getKiteTag() const { return kiteTag_.get(); }
    tesk::MOModel* getPhoto() const { return photo_; }
    tesk::MOModel* getBug(int index) const { return bugs_[static_cast<size_t>(index)].get(); }
    tesk::MOModel* getTornado() const { return tornado_.get(); }
    tesk::MOModel* getCredits() const { return credits_.get(); }
    // The credits text's top in window pixels, its laid-out rectangle and the black overlay's alpha.
    float getCreditsTop() const { return creditsTop_; }
    const tesk::Rect& getCreditsRect() const { return creditsRect_; }
    // Which dance stage of the outro leads (0 to 2); the outro's script moves it on.
    int32_t getOutroStage() const { return outroStage_; }
    float getOverlayAlpha() const { return overlayAlpha_; }

    // Starts a sound of the scene's bank at a volume unless it is playing already.
    void playSoundOnce(const std::string& name, float volume);
    // One frame of the cut scene of the scene's kind; its player, null outside cut scenes.
    void updateCutScene();
    CutScenePlayer* getCutScenePlayer() const { return cutScene_.get(); }

    // A level start confirmed in the menu: the current level's place is played, the scene ends.
    void startConfirmedLevel();
    // The levels the character of a cast slot offers in a quick scene, givers in order.
    std::vector<LevelInfo*> levelsOffered(int slot) const;

protected:
    // Makes the scene's menu; tests without a GUI return null.
    virtual std::unique_ptr<BriefMenu> createMenu();
    // Milliseconds of engine-clock time since the last frame.
    virtual float clockDelta() const;
    // Where the credits text stands and how it was laid out, as the render step leaves them.
    void setCreditsLayout(float top, const tesk::Rect& rect) {
        creditsTop_ = top;
        creditsRect_ = rect;
    }

private:
    // The menu showing the scene's dialogue and level question: the farm menu on the player's farm.
    CutsceneMenu* dialogueMenu() const;
    IBriefScene* levelQuestion() const;
    void openSubScreen(int32_t subScreen);
    void closeHelpNote();
    // The cut-scene player drives the cast, props, trails, sounds and menu of the scene.
    friend class CutScenePlayer;
    void loadCutScene();
    void loadCommon();
    void loadTown(int lid);
    void loadPlayerFarm(int lid);
    void loadGrandFarm(int lid);
    void loadVillage(int lid);
    void loadTail();
    void attachPlaceEffect();
    // The building 0..4 glows, the others not; -1: none glows.
    void glowBuilding(int index);
    // What lies under the pointer: a member of the cast, a building of the player's farm or nothing.
    void pickUnderPointer();
    // The hovered building of the player's farm glows and its name shows at (x, y); nothing is
    // redone while it stays the one shown.
    void showHoveredBuilding(int32_t x, int32_t y);
    void addHelpTriggers();
    void loadPlaceModel(const std::string& name);
    tesk::MOModel* loadCharacter(const std::string& stem, const std::vector<std::string>& animations);
    void placeCast(int slot, const std::string& tag, const std::string& animation, bool looped);
    void addWalkerPath(int slot, const std::string& stem);
    std::unique_ptr<tesk::MOModel> animatedInstance(const std::string& model, const std::string& animation);
    void loadSky(const std::string& name);
    void loadMusic(const std::string& name);
    void updateCameraWalk();
    void loadSkyModels();
    void loadPortraits(Place place);
    void loadFarmProps();
    void loadVillageProps();
    void loadCredits();
    // The outro's five stages and its nine dancers with their moves, walk and idle.
    void loadOutro();
    void loadPlanetTrees();
    void aimCreditsCamera();
    void drawSkyModels();
    void drawPlanetTrees();
    void drawPhoto();
    void drawTornado();
    void drawExtras();
    void drawBugs();
    void drawCredits();
    // The season the loader dresses the trees in by kind; null: the models' own material.
    const Season* kindSeason() const;
    static std::string seasonMaterial(const std::string& family, Season season);
    void dressTree(tesk::MOModel& tree, const std::string& material);
    std::unique_ptr<tesk::MOModel> modelWithAnimation(const std::string& stem, const std::string& animation);
    void drawTrees();
    void drawBlobShadow(const tesk::Matrix4f& matrix, float size);
    void endScene();
    void progress(int32_t percent);

    int32_t kind_;
    std::array<tesk::MOModel*, kCastSlots> cast_{};
    std::array<uint8_t, kCastSlots> hovered_{};
    std::array<int32_t, 3> idleKinds_{9, 9, 9};
    std::array<std::unique_ptr<tesk::MOModel>, kWalkers> walkers_;
    std::array<std::unique_ptr<Trail>, kTrails> trails_;
    std::vector<std::unique_ptr<Footprint>> footprints_;
    std::vector<std::unique_ptr<tesk::MOModel>> fountains_;
    std::unique_ptr<tesk::MOModel> snowman_;
    std::unique_ptr<tesk::MOModel> lampGlow_;
    std::vector<tesk::MOTag*> snowmanTags_;
    std::unique_ptr<tesk::MOModel> grass_;
    std::unique_ptr<tesk::MOModel> wind_;
    std::array<std::unique_ptr<tesk::MOModel>, 4> envTrees_;
    std::vector<tesk::MOTag*> envTreeTags_;
    std::array<tesk::MOMaterial*, 3> treeMaterials_{};
    std::unique_ptr<tesk::MOModel> car_;
    tesk::MOModel* shovel_ = nullptr;
    tesk::MOModel* photo_ = nullptr;
    std::unique_ptr<tesk::MOModel> wharf_;
    std::unique_ptr<tesk::MOModel> kite_;
    std::unique_ptr<tesk::MOModel> kiteTag_;
    std::array<std::unique_ptr<tesk::MOModel>, kExtras> extras_;
    std::array<std::unique_ptr<tesk::MOModel>, 2> clouds_;
    std::unique_ptr<tesk::MOModel> godRays_;
    std::array<std::unique_ptr<tesk::MOModel>, 3> bugs_;
    std::unique_ptr<tesk::MOModel> bugsPath_;
    std::unique_ptr<tesk::MOModel> tornado_;
    std::unique_ptr<tesk::MOModel> tornadoPath_;
    std::unique_ptr<tesk::MOModel> sand_;
    std::array<std::unique_ptr<tesk::MOModel>, 4> planetTrees_;
    std::vector<tesk::MOTag*> planetTreeTags_;
    std::vector<tesk::Texture*> portraits_;
    std::unique_ptr<tesk::MOModel> credits_;
    float creditsTop_ = 0.0f;
    int32_t outroStage_ = 0;
    tesk::Rect creditsRect_;
    std::array<std::unique_ptr<Shooting>, 3> targets_;
    std::unique_ptr<BriefMenu> menu_;
    std::unique_ptr<AchievementsMenu> farmMenu_;
    std::vector<std::string> hotspotTags_;
    Presets presets_{};
    std::string musicName_;
    tesk::Texture* shadowTexture_ = nullptr;
    tesk::Texture* footprintTexture_ = nullptr;
    tesk::Texture* chickenFootprintTexture_ = nullptr;
    float step_ = 0.0f;
    float overlayAlpha_ = 120.0f;
    int32_t lastPointerX_ = 0;
    int32_t lastPointerY_ = 0;
    // The pointer as the farm's hover last took it.
    int32_t hoverX_ = 0;
    int32_t hoverY_ = 0;
    // The building 0..4 that glows and is named, -1 none, kNoBuildingShown before the first.
    static constexpr int32_t kNoBuildingShown = -2;
    int32_t shownBuilding_ = kNoBuildingShown;
    tesk::SoundManager* soundManager_;
    bool helpOpen_ = false;
    // The farm's sub-screen a shown note speaks over (0 none).
    int32_t noteSubScreen_ = 0;
    std::unique_ptr<CutScenePlayer> cutScene_;
};

}  // namespace vek
