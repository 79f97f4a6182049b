#pragma once
// The scene in which a farm level is played, from loading to the level's end: it loads the
// location (sky, ground, trees, walkers, music, sounds) with a progress report, runs the level
// script, places the camera and owns the level's HUD, triggers, achievements watcher, level
// script and every model it loads. Its log and script texts use the class name "SceneFarm";
// level scripts see it as the script class "SceneGamePlay" ("_Scene", "Scene").
// Everything it loads belongs to the content group "SceneGamePlay", popped by the destructor.
// Main thread only. Tests replace the sound manager, the cursors, the music roll and the HUD
// through the constructor's menu factory and the protected hooks.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/Quaternionf.h"
#include "core/Rect.h"
#include "core/Stopwatch.h"
#include "level/ComboMeter.h"
#include "level/Fireworks.h"
#include "level/GameLock.h"
#include "level/IFireworksHost.h"
#include "level/IGameUICallback.h"
#include "level/ITutorial.h"
#include "level/SceneGame.h"
#include "model/GameTriggers.h"
#include "model/ICreatureScene.h"
#include "model/IGameHandler.h"
#include "model/PickCircle.h"
#include "script/ScriptValueList.h"

struct lua_State;

namespace platform {
class Cursor;
}

namespace tesk {
class ContentManager;
class MOAnimation;
class MOMaterial;
class MOTag;
class Script;
class Sound;
class SoundManager;
class Texture;
}  // namespace tesk

namespace vek {

class Achieve;
class Building;
class Creature;
class Entity;
class GameMenu;
class GameTutorial;
struct HoverHintContent;
class Item;
class Mole;
class ProfileManager;
class Shooting;

// The play location, as the screen manager creates the scene for it.
enum PlayLocation : int32_t { kLocationTown = 0, kLocationGrandFarm = 1, kLocationPlayerFarm = 2, kLocationVillage = 3 };

// A drop of animals the level script schedules: at time ms after the level's drop base time,
// count animals of the type. Fired records stay in the list.
// A walking character of the field: its model name (after "npc_"), the animations loaded for
// it and the ones it plays while it rests.
struct Walker {
    std::string name;
    std::vector<std::string> animations;
    std::vector<std::string> idle;
};

struct DropTrigger {
    int32_t time = 0;
    int32_t type = 0;
    int32_t count = 0;
    bool fired = false;
};

class SceneGamePlay : public SceneGame,
                      public IGameUICallback,
                      public ICreatureScene,
                      public ITutorial,
                      public IGameHandler,
                      public IFireworksHost {
public:
    using MenuFactory = std::function<std::unique_ptr<GameMenu>(IGameUICallback*, GameController*)>;

    static constexpr const char* kContentGroup = "SceneGamePlay";
    static constexpr int kFireworkSounds = 24;

    // Searches reach this far (world units, exclusive).
    static constexpr float kSearchRadius = 1000.0f;

    // location: 0..3 (another value is logged and taken as the grand farm). menus: null for
    // the game's HUD with its books (animal book, achievements book, collections showcase).
    SceneGamePlay(ISceneMessage* message, int32_t location, MenuFactory menus = nullptr);
    ~SceneGamePlay() override;

    // Loads the level of the profile's current level into this scene; reports progress
    // 0, 5, 8, 10, 40, 60, 70, 82, 85, 90, 96, 98, 100 and leaves GAME_STATUS_TO_OPEN.
    void load() override;
    // Runs "store/scripts/levels/<name>.lua": registration, the chunk, "onInit", then the HUD's
    // combo meter; the animals "onInit" placed then stand on the ground. Script errors are
    // logged; returns true.
    bool loadLevel(const std::string& name);
    // The second half of loadLevel for a script already obtained.
    void runLevelScript(std::unique_ptr<tesk::Script> script);
    // The walkers of a level index: one, two in the 7-18 band, none above 90.
    static std::vector<Walker> walkersForLevel(int32_t index);
    // The car and the plane of the profile's transport levels.
    void loadTransportModels();
    // Builds and drops every building of the profile's farm layout, so that their content sits
    // in the caches.
    void preloadFarmLayout();
    // The tutorial holds the camera still (or lets it go) and owns the lock from then on.
    void lockCamera(bool locked) override;
    // The tutorial has ended: the field's top band opens and Esc in the shop no longer pauses.
    void onTutorialEnded() override;
    // The scene's own camera lock request: an unlock is refused while the tutorial owns the
    // lock; a lock takes the ownership back.
    void requestCameraLock(bool locked);
    int32_t getCameraLockOwner() const { return cameraLockOwner_; }
    tesk::MOModel* getCar() const { return car_.get(); }
    tesk::MOModel* getPlane() const { return plane_.get(); }

    // Draws the farm: the location with its emitters, the entities' ground effects (removing
    // the dead), the animals and buildings far to near, the products, then the HUD.
    void render(bool drawWorld, bool drawGroundEffects) override;
    void onDeactivate() override;
    void onActivate() override;

    // Highlights what the pointer rests on and drives the HUD's hover hint; once per drawn frame.
    void updateHoverHint();
    // A walker answers a click: it pauses 2 s and plays its effect. npc: 0 or 1.
    void clickWalker(int npc);
    float getNpcPause(int npc) const { return npcPauses_[static_cast<size_t>(npc)]; }
    // Stands walker 0 or 1 at its tag "tag_npc_<walker + 1>" of the path, or far off the farm
    // (10000, 10000, 10000) when the path lacks it; true when it stands on its tag.
    static bool placeWalker(tesk::MOModel& npc, const tesk::MOModel& path, int walker);
    // The env-tree model (0..3) a "tag_env_tree_<name>_<n>" tag selects, -1 when it selects none
    // (the tree drawn there, which bears the fruit targets of that tag); and the material
    // (0 summer, 1 autumn, 2 winter) its name asks for.
    static int32_t envTreeOfTag(const std::string& tagName);
    static int32_t treeSeasonOfTag(const std::string& tagName);
    bool isCarHovered() const { return carHovered_; }
    bool isPlaneHovered() const { return planeHovered_; }
    float getTreeTimer() const { return treeTimer_; }
    float getGrassTimer() const { return grassTimer_; }
    tesk::MOModel* getCloudLayer(int i) const { return cloudLayers_[static_cast<size_t>(i)].get(); }
    tesk::MOModel* getEnvTree(int i) const { return envTrees_[static_cast<size_t>(i)].get(); }
    tesk::MOModel* getAnimatedGrass() const { return animatedGrass_.get(); }
    // The on-screen pointer effect the status step runs: state 0 draws nothing; otherwise the
    // window darkens by alpha (0..1) except a square of side size centred on (x, y) in window
    // pixels, which shows the selection frame.
    void setScreenEffect(int32_t state, float alpha, float x, float y, float size);
    // The field-hover position: where the pointer last moved over the field (pixels; -1, -1
    // while the HUD holds it). The move step keeps it; the hover hint opens beside it.
    void setHoverPointer(int32_t x, int32_t y) {
        fieldHoverX_ = x;
        fieldHoverY_ = y;
    }
    tesk::MOModel* getCrowdPath(int i) const { return crowdPaths_[static_cast<size_t>(i)].get(); }

    // The HUD's callback: a click or a pointer entry on a control fires trigger event 7 with
    // the control's name; the event's three values are not used.
    void onUIEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    // The tutorial's locks are the scene's one store of them: what the HUD and the shop ask
    // through these is what the field's input and the spawners read.
    bool isLocked(int32_t lock) override;
    bool isUnlocked(int32_t lock) override { return !isLocked(lock); }
    void setLock(int32_t lock, bool locked);
    void leaveLevel() override;

    // The field rectangle (left, top, right, bottom); its top band is closed while a tutorial
    // runs.
    tesk::Rect getFieldRect() const override;
    tesk::Vector3f getRandomPoint() override;

    // The field as the entities see it.
    Building* findStorage() override;
    Item* registerItem(std::unique_ptr<Item> item) override;
    bool isModalStatus() const override { return GameController::isModalStatus(); }
    // Queues the no-money hint with its arrow at the coin, or renews the one queued.
    void notifyNoMoney() override;
    // The nearest product that is not grass, or the nearest unclaimed grass; null beyond the
    // search radius. Ties keep the earlier product. A food query on a field without grass
    // fires trigger event 19.
    Item* findNearestItem(const tesk::Vector3f& point, float radius = kSearchRadius);
    Item* findNearestFood(const tesk::Vector3f& point, float radius = kSearchRadius);
    // Takes the building: pick ids, the building list, trigger event 1.
    Building* registerBuilding(std::unique_ptr<Building> building);
    // An animal collects the product with that pick id for the player, as a click would: the
    // storage-full notice when it has no room, else the combo point and a first product's effect.
    void pickupItem(const Item& item);
    // Creates the animal and places it as every new animal is (placeCreature): the level
    // script's animals and the tutorial's bear count as the profile's like bought ones.
    Creature* addCreature(int32_t type);
    // The nearest animal of the type within the search radius, or null.
    Creature* findNearestCreature(const tesk::Vector3f& point, int32_t type);

    // The field as the animals see it. Items are named by their ids, which never repeat
    // within a scene.
    const std::vector<Creature*>& getCreatures() const override { return creatureView_; }
    int takeCreatureId() override { return ++creatureSerial_; }
    std::optional<FieldItem> findNearestItem(const tesk::Vector3f& from, float radius, bool food) override;
    std::optional<tesk::Vector3f> getItemPosition(uint32_t id) const override;
    bool pickupItem(uint32_t id) override;
    bool eatFood(uint32_t id) override;
    void layProduct(int type, const tesk::Vector3f& position) override;
    void addComboPoints(float points) override { gainCombo(points); }
    bool isGoalsScreen() const override { return getStatus() == GAME_STATUS_GOALS_SCREEN; }
    bool isLockClear(int index) const override;
    ProfileManager& getProfile() override { return profile(); }
    float getFrameTime() const override { return frameTime(); }
    void registerScriptApi(Diluculum::LuaState& state) override;
    uint32_t itemIdOf(const Item* item) const;
    // Deletes every animal, building, product, mole and target and the drop triggers.
    void clearEntities();
    const std::vector<std::unique_ptr<Building>>& getBuildings() const { return buildings_; }
    const std::vector<std::unique_ptr<Item>>& getItems() const { return items_; }
    int32_t getGrassCount() const { return grassCount_; }
    int32_t getCollectedCount() const { return collectedCount_; }
    // A left press on the field arms the collecting sweep until the release.
    bool isCollectArmed() const { return collectArmed_; }
    // What is left of a first product's speed-up of the buildings (0 when none runs).
    float getSpeedUpSeconds() const { return speedUpSeconds_; }
    void setTutorialRunning(bool running) { tutorialRunning_ = running; }

    // Where a tutorial target stands on the farm: its foot and its height (the creature, building,
    // product, mole or target the lessons' arrows would point at, the truck, the plane or the
    // field's middle); false when the farm has none.
    bool targetPlace(int32_t target, tesk::Vector3f& foot, float& height) const;
    // The tutorial's operations (see ITutorial).
    GameTriggers& tutorialTriggers() override { return triggers_; }
    bool watchHolds(const GameTrigger& trigger) override;
    void showTutorialText(const std::string& key, bool freeze) override;
    void holdForTutorial(bool hold) override;
    bool consumeNextClick() override;
    bool consumeSkipClick() override;
    void enableDialogWindow(bool enable) override;
    void showArrow(const std::string& name, const std::string& text, int32_t target, int32_t amplitude,
                   int32_t period) override;
    void hideArrow(const std::string& name) override;
    bool isArrowShown(const std::string& name) override;
    void hideAllArrows() override;
    void stopScreenEffect() override;
    void forceProduce(int32_t creatureType) override;
    void spawnMoleThief(int32_t creatureType, int32_t moleKind) override;
    void spawnOwl() override;
    void spawnAshberry() override;
    void spawnBear() override;
    void setComboDecayPaused(bool paused) override { combo_.setDecayFrozen(paused); }
    void setComboCap(int32_t points) override { combo_.setCap(points < 0 ? 0u : static_cast<uint32_t>(points)); }
    void setComboPoints(int32_t points) override { combo_.setPoints(static_cast<float>(points)); }
    void extendMedalTimes(int32_t milliseconds) override;
    void plantGrass(int32_t count) override;
    void collectItems(int32_t itemType) override;
    void tutorialBuyAnimal(int32_t animalType) override { buyAnimal(animalType); }
    void buyBuildingById(int32_t code) override;
    void openShop(int32_t mode) override;
    void closeShop() override { setStatus(GAME_STATUS_SHOP_SELL_CLOSE); }
    void clickBuilding(int32_t code) override;
    void loadTransport(int32_t kind, int32_t itemType, int32_t count) override;
    void sendTransport(int32_t kind) override;
    void hitMoles() override;
    void driveOffMoles() override;
    void hitShootingTargets() override;
    void catchBears() override;
    void tutorialAddComboPoints(int32_t points) override { addComboPoints(static_cast<float>(points)); }
    void upgradeBuildingById(int32_t code) override;
    void completeProduction(int32_t code) override;
    void selectShopItem(int32_t uid) override;
    void addNotification(const std::string& name, const std::string& text, int32_t icon) override;
    void clearTutorialPause() override { GameController::clearTutorialPause(); }
    // The screen darkened except around a point (state 0 off, 1 starting, 6 fading out); with a
    // pick id, around that farm target wherever it goes while it lives.
    void startScreenEffect(float x, float y, float scale, int32_t durationMs, uint32_t followPickId = 0);
    int32_t getScreenEffectState() const { return screenEffectState_; }
    // One step of the screen effect on the real-time clock; the status step's companion.
    void stepScreenEffect();
    float getScreenEffectAlpha() const { return screenEffectAlpha_; }
    float getScreenEffectSize() const { return screenEffectSize_; }
    const tesk::Vector3f& getScreenEffectCurrent() const { return screenEffectCurrent_; }
    bool isScreenEffectSuspended() const { return screenEffectSuspended_; }
    int32_t getScreenEffectDuration() const { return screenEffectDuration_; }
    int32_t getComboCap() const { return static_cast<int32_t>(combo_.getCap()); }
    bool isComboDecayFrozen() const { return combo_.isDecayFrozen(); }
    float getComboPoints() const { return combo_.getPoints(); }
    GameTutorial* getTutorial() const { return tutorial_.get(); }

    // One step of the level: the tutorial's step, which ends with the status step.
    void update() override;
    // After a window resize the HUD lays itself out, the boards are made again and a running
    // tutorial shows its arrows again.
    void onResize(int32_t width, int32_t height) override;
    // The file in the program's folder whose presence lets F1 open the cheat panel.
    static constexpr const char* kCheatMarker = "plumtoffeeko.mads";
    // The current status's work, then what every status does: timer triggers, moles and
    // targets, the level's end, the profile's step, the combo decay and the HUD's meter.
    void processStatus() override;
    // All goals reached in GAME_STATUS_PLAY: the medal of the level time is recorded.
    void finishLevel();
    // Esc walks the statuses (and steps the level once more at once).
    void onKeyUp(uint32_t keyWord, uint32_t modifiers, uint32_t character) override;
    // Quick play's points: none in the first two levels; true when a bonus of 20 to 300 was paid.
    bool gainCombo(float points);
    ComboMeter& comboMeter() { return combo_; }

    // The profile's reports while this scene is its handler.
    void onTransportLoadChanged(int type, int uid, int count) override;
    void onTransportSent(int type) override;
    void onTransportReturned(int type) override;
    void onTransportArrived(int type) override;
    void onEntityUnlocked(int uid) override;
    void addEntity(int uid) override;
    void removeEntity(int uid) override;
    void onItemCountChanged(int uid, int count) override;
    void onCollectionPiece(int piece) override;
    void onAchievement(int id) override;
    void onMoneyChanged(int money) override;
    bool approveMoneyChange(int amount, int reason, int uid) override;
    // The pointer on the field (the HUD sees every event first).
    void onPointerMove(int32_t x, int32_t y) override;
    void onPointerDown(int32_t x, int32_t y, int32_t button) override;
    void onPointerUp(int32_t x, int32_t y, int32_t button) override;
    // The id under the pointer: the first circle the pointer's ray hits, in collection order.
    void pick() override;
    // Appends every pickable circle in the picking order: bears, moles and targets, products
    // but grass, buildings, walkers, the car and the plane.
    void collectPickCircles(std::vector<PickCircle>& out);
    // The id of the first circle the ray hits in front of its origin; -1 for none.
    static int32_t firstHit(tesk::Renderer& renderer, const std::vector<PickCircle>& circles,
                            const tesk::Vector3f& direction, const tesk::Vector3f& origin);
    bool isGameInputStatus() const;
    void hitEntity(Entity& entity);
    // A ground click at a field point, as the player's (grass while the well has water).
    virtual void clickGround(float x, float y, float z);
    void collectItem(Item& item);
    void collectHoveredItem(bool sweeping);
    // 0 the default cursor, 1 and 3 the hammer, 2 the hammer striking; the cursor itself
    // changes only while hitting moles is unlocked.
    void setCursorMode(int32_t mode);
    // Back to the default cursor: menus, the tutorial's texts, the level's end and play away
    // from a mole.
    void showDefaultCursor();
    int32_t getCursorMode() const { return cursorMode_; }

    // Refusals: the sound and the notice of each kind.
    enum Refusal : int32_t { kRefusalMoney = 0, kRefusalWell = 1, kRefusalStorage = 2 };
    void notifyRefusal(int32_t kind);
    // A notice that the well is dry goes, with its arrow: by its slide once the well has water,
    // at once when the player's click on the well is answered by another notice.
    void withdrawWellNotice(bool atOnce);
    void notifyMissingIngredient(Building& building, int32_t first, int32_t second);
    void notifyAchievement(int32_t index);

    // Purchases through the HUD and the tutorial.
    void buyAnimal(int32_t type) override;
    void buyBuilding(int32_t slot, int32_t code) override;
    void upgradeTransport(int32_t kind, int32_t code) override;
    // Makes every building's progress bar and board, and the transports' boards, again.
    void updateBuildingLabels();
    // The base's camera step, then the boards placed for the zoom.
    void updateCamera() override;
    // The zoom the boards are placed for: 1 at the eye of zoom 0, 0 at the eye of zoom 1.
    float boardZoom() const;
    // Puts a new animal on the field: up to 13 random points until it collides with none.
    Creature* placeCreature(std::unique_ptr<Creature> animal);
    int32_t getBearsOnField() const { return bearsOnField_; }

    // Bears, moles, ambient targets and drops.
    void spawnRandomBear();
    void spawnMoleForItem(Item& item);
    // A mole of the kind at the first product lying on the field (not grass, not taken, not
    // another mole's), which it grabs; null when there is none.
    Mole* spawnMoleOnFirstItem(int32_t kind);
    void spawnAmbientTarget();
    void addDropTrigger(int32_t time, int32_t type, int32_t count);
    void runDropTriggers();
    void setBearsEnabled(bool enabled) { bearsEnabled_ = enabled; }
    void setMolesEnabled(bool enabled) { molesEnabled_ = enabled; }
    void setMoleCounts(const std::array<int32_t, 3>& counts) { moleCounts_ = counts; }
    void setBearChance(float chance) { bearChance_ = chance; }
    void setMoleChance(float chance) { moleChance_ = chance; }
    int32_t getMolesSpawned() const { return molesSpawned_; }
    const std::vector<std::unique_ptr<Entity>>& getMolesAndTargets() const { return molesAndTargets_; }
    // The active collections' effects once the collections screen closes.
    void applyUpgrades();
    // A player without money, grass, water and goods to sell gets water (or the planting fee)
    // 7 s after the rule arms.
    void rescueStuckPlayer();
    // The level's sounds at its opening; the goals screen follows.
    void startLevelSounds();

    // The trips: farm animation and travel panels after the draw (nothing in the frozen statuses).
    void lateUpdate() override;
    void runCarTrip();
    void runPlaneTrip();
    int32_t getTripState(int type) const { return type == 1 ? carTrip_ : planeTrip_; }
    bool isMoving(int type) const { return moving_[type == 1 ? 0 : 1]; }
    tesk::MOModel* getTripPanel(int type) const { return tripPanels_[type == 1 ? 0 : 1].get(); }
    tesk::MOTag* getFarmTag(int type) const { return farmTags_[type == 1 ? 0 : 1]; }
    // Seconds into a panel animation at half a trip's fraction (0..0.5 is the whole way).
    static float panelTime(const tesk::MOAnimation* animation, float fraction);

    // Back to the level's start: the old run ends (the loading picture, every sound stopped,
    // GAME_STATUS_IN_RESTART) and the scene asks its holder to make it anew; the fresh scene's
    // renewed shows the level again.
    void restart();
    void renewed() override;

    // The level-end fireworks.
    int getFireworksWidth() const override { return windowWidth(); }
    int getFireworksHeight() const override { return windowHeight(); }
    void addBillboardQuad(const tesk::Vector3f& centre, tesk::VertexBatch& batch, const tesk::Matrix4f& matrix,
                          float halfSize) override;
    void playFireworkSound(int index) override;
    // One frame of the show in the results status, run at one of two points of the frame: a
    // medal's show before the HUD (afterHud false), so that the results stay in front of it; the
    // last level's show after it (afterHud true), so that its fade darkens the whole window.
    void runFireworks(bool afterHud);
    Fireworks& fireworks() { return fireworks_; }

    int32_t getAchievementsThisLevel() const { return static_cast<int32_t>(trophiesThisLevel_.size()); }
    bool isTripRunning() const { return tripRunning_; }

    // Entity kind of a type code: 3 creature, 1 building, 2 transport, 4 item, 0 none.
    static int32_t entityKindById(int32_t type);

    // Level script methods (the program side of the class "SceneGamePlay").
    Diluculum::ScriptValueList luaGetPlayer(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetCreature(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetBuilding(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetTransport(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaAddCreature(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaAddTransport(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaAddBuilding(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaAddItem(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaAddDropTrigger(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSendGlobalEvent(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaGetGlobalEvent(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaDeleteGlobalEvent(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetGoldTime(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetSilverTime(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetBearChance(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetMoleChance(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetMoleCountVeteran(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetMoleCountMature(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaSetMoleCountBeginner(const Diluculum::ScriptValueList& arguments);
    Diluculum::ScriptValueList luaIsCollectionEffectActive(const Diluculum::ScriptValueList& arguments);

    // Global events posted and read by the level and animal scripts.
    const std::map<std::string, float>& getGlobalEvents() const { return globalEvents_; }
    bool findGlobalEvent(const std::string& name, float& value) const;

    int32_t getLocation() const { return location_; }
    int32_t getLevelIndex() const { return levelIndex_; }
    float getBearChance() const { return bearChance_; }
    float getMoleChance() const { return moleChance_; }
    // Kind 0 beginner, 1 mature, 2 veteran.
    int32_t getMoleCount(int kind) const { return moleCounts_[static_cast<size_t>(kind)]; }
    const std::vector<DropTrigger>& getDropTriggers() const { return dropTriggers_; }
    GameTriggers& triggers() { return triggers_; }
    GameMenu* getMenu() const { return menu_.get(); }
    tesk::Script* getLevelScript() const { return levelScript_.get(); }
    const std::string& getMusicName() const { return musicName_; }
    const std::vector<std::string>& getIdleAnimations(int npc) const { return idleAnimations_[static_cast<size_t>(npc)]; }
    tesk::MOModel* getNpcModel(int npc) const { return npcs_[static_cast<size_t>(npc)]; }
    size_t getFireworkSoundCount() const { return fireworkSounds_.size(); }
    uint32_t nextPickId() { return static_cast<uint32_t>(pickIdCounter_++); }

protected:
    tesk::ContentManager& content() const;
    virtual tesk::SoundManager* soundManager() const;
    virtual std::unique_ptr<platform::Cursor> loadCursor(const std::string& fileName);
    // The device's cursor now, and showing one (the default cursor in the menus).
    virtual platform::Cursor* currentCursor() const;
    virtual void showCursor(platform::Cursor* cursor);
    // rand() % 100 for the music.
    virtual int musicRoll();
    ProfileManager& profile() const;
    void progress(int32_t percent);

private:
    // A point of the farm in window pixels, through the camera the farm is drawn with; false
    // without a renderer.
    bool projectOnScreen(const tesk::Vector3f& point, tesk::Vector3f& screen) const;
    // The screen effect's point moves with the target it follows, while that target lives.
    void keepScreenEffectOnTarget();
    // The second level's sale keeps the beaten eggs' row chosen when its shop opens again.
    void chooseLessonsBeatenEggs();
    // The animals the level script placed stand where they would land, idle.
    void settleStartingAnimals();
    // A cached master model as a new instance with its animation; null when the model is missing.
    std::unique_ptr<tesk::MOModel> instance(const std::string& model, const std::string& animation,
                                            const std::string& play, bool loop);
    // A fresh, unshared model with its animation; null when missing.
    std::unique_ptr<tesk::MOModel> created(const std::string& model, const std::string& animation,
                                           const std::string& play, bool loop);
    void loadLocation();
    void loadMusic();
    void loadWalkers();
    void loadTrees();
    void loadSkyEffects();
    void loadFireworkSounds();
    void placeCamera();
    void addLocationEmitter();
    void setMedalTime(const Diluculum::ScriptValueList& arguments, const char* message, bool gold);
    void placeNewBuilding(int32_t code, int32_t level, int32_t slot);
    void placeNewItem(int32_t type);
    void releaseFireworkSounds();
    void releaseModels();
    void drawGroundEffects();
    // The world visuals around the entities, in drawing order.
    float visualStep() const;
    void drawSky(float dt);
    void drawWalkers(float dt);
    void drawVillageBirds(float dt);
    void drawScenery(float dt);
    void drawTransports(float dt);
    void drawWeather(float dt);
    void drawScreenEffect();
    void drawTutorialMarker();
    // The building's tutorial lock (2 storage, 16 well, 15 mixer, 14 others).
    static int32_t lockOfBuilding(int32_t type);
    // The hint's content for the hovered id; false when it shows nothing.
    bool describeHovered(int32_t id, HoverHintContent& content, int32_t& offset);
    // Far to near from the camera, stable.
    template <typename T>
    void sortFarthestFirst(std::vector<T>& list) const;

    int32_t location_;
    MenuFactory menus_;
    std::map<std::string, float> globalEvents_;
    int32_t levelIndex_ = -1;
    bool tutorialRunning_ = false;
    int32_t fieldMargins_[2] = {2, 2};
    int32_t carTrip_ = 3;
    int32_t planeTrip_ = 3;
    int32_t pickIdCounter_ = 3;
    float bearChance_ = 0.1f;
    float moleChance_ = 0.3f;
    std::array<int32_t, 3> moleCounts_{};
    std::vector<DropTrigger> dropTriggers_;
    std::vector<std::unique_ptr<Creature>> creatures_;
    std::vector<Creature*> creatureView_;
    int creatureSerial_ = 0;
    std::vector<std::unique_ptr<Building>> buildings_;
    std::map<const Item*, uint32_t> itemIds_;
    uint32_t itemSerial_ = 0;
    std::vector<std::unique_ptr<Item>> items_;
    std::vector<std::unique_ptr<Entity>> molesAndTargets_;
    int32_t grassCount_ = 0;
    int32_t collectedCount_ = 0;

    GameTriggers triggers_;
    std::unique_ptr<Achieve> achieve_;
    std::unique_ptr<GameMenu> menu_;
    std::unique_ptr<tesk::Script> levelScript_;
    std::string musicName_;

    // Location content.
    std::array<std::unique_ptr<tesk::MOModel>, 2> crowdPaths_;
    std::array<tesk::MOModel*, 2> npcs_{};
    std::array<std::unique_ptr<tesk::MOModel>, 2> npcClicks_;
    std::array<std::vector<std::string>, 2> idleAnimations_;
    std::array<float, 2> npcPauses_{};
    std::array<tesk::MOMaterial*, 3> treeMaterials_{};
    std::array<std::unique_ptr<tesk::MOModel>, 4> envTrees_;
    std::array<std::unique_ptr<tesk::MOModel>, 4> planetTrees_;
    std::vector<tesk::MOTag*> envTreeTags_;
    std::vector<tesk::MOTag*> planetTreeTags_;
    std::unique_ptr<tesk::MOModel> vane_;
    tesk::MOTag* vaneTag_ = nullptr;
    tesk::MOTag* carTag_ = nullptr;
    tesk::MOTag* planeTag_ = nullptr;
    tesk::Vector3f carHome_;
    tesk::Vector3f planeHome_;
    std::array<std::unique_ptr<tesk::MOModel>, 2> upgradeEffects_;
    std::unique_ptr<tesk::MOModel> car_;
    std::unique_ptr<tesk::MOModel> plane_;
    bool carUpgrade_ = false;
    bool planeUpgrade_ = false;
    std::unique_ptr<tesk::MOModel> bird_;
    std::array<std::unique_ptr<tesk::MOModel>, 2> tripPanels_;
    std::array<std::unique_ptr<tesk::MOModel>, 4> tripEffects_;
    tesk::Texture* tripParticles_ = nullptr;
    tesk::Texture* column_ = nullptr;
    std::array<tesk::Texture*, 2> clouds_{};
    tesk::Texture* select_ = nullptr;
    std::vector<tesk::Sound*> fireworkSounds_;
    tesk::SoundManager* fireworkManager_ = nullptr;
    std::unique_ptr<tesk::MOModel> animatedGrass_;
    std::array<std::unique_ptr<tesk::MOModel>, 3> bugs_;
    std::unique_ptr<tesk::MOModel> bugPath_;
    std::array<tesk::MOTag*, 3> bugTags_{};
    std::array<std::unique_ptr<tesk::MOModel>, 2> cloudLayers_;
    std::unique_ptr<tesk::MOModel> godrays_;
    std::unique_ptr<tesk::MOModel> leafFall_;
    std::unique_ptr<tesk::MOModel> leafFallBack_;
    float leafFallTimer_ = 0.0f;
    float leafFallBackTimer_ = 0.0f;
    std::unique_ptr<tesk::MOModel> rainbow_;
    float rainbowTimer_ = 0.0f;
    std::unique_ptr<tesk::MOModel> tornado_;
    std::unique_ptr<tesk::MOModel> tornadoPath_;
    std::unique_ptr<tesk::MOModel> eagle_;
    std::unique_ptr<tesk::MOModel> eaglePath_;
    std::unique_ptr<tesk::MOModel> vulture_;
    std::unique_ptr<tesk::MOModel> vulturePath_;
    std::unique_ptr<tesk::MOModel> sand_;
    std::unique_ptr<tesk::MOModel> blizzard_;
    std::unique_ptr<tesk::MOModel> lampGlow_;
    std::array<std::unique_ptr<platform::Cursor>, 2> hammerCursors_;
    // The device's cursor when the level loaded (not owned), and whether a menu status has shown
    // it since the last hammer.
    platform::Cursor* defaultCursor_ = nullptr;
    bool defaultCursorShown_ = false;
    float treeTimer_ = 0.0f;
    float grassTimer_ = 0.0f;
    bool carHovered_ = false;
    bool planeHovered_ = false;
    int32_t previousHoveredId_ = -1;
    int32_t effectState_ = 0;
    float effectAlpha_ = 0.0f;
    float effectX_ = 0.0f;
    float effectY_ = 0.0f;
    float effectSize_ = 0.0f;
    bool tripRunning_ = false;
    bool transportSentInShop_ = false;
    int32_t cursorMode_ = 0;
    bool pointerOverMole_ = false;
    uint32_t lastMoleTime_ = 0;
    uint32_t lastTargetTime_ = 0;
    // What the results show of this level: its trophies and the collection pieces of its win.
    std::vector<int32_t> trophiesThisLevel_;
    std::vector<int32_t> piecesThisLevel_;
    int32_t cameraLockOwner_ = 0;
    int32_t tutorialShopCounter_ = 0;
    std::unique_ptr<GameTutorial> tutorial_;
    int32_t screenEffectState_ = 0;
    tesk::Vector3f screenEffectPoint_;
    uint32_t screenEffectFollows_ = 0;
    float screenEffectScale_ = 0.0f;
    int32_t screenEffectDuration_ = 0;
    uint32_t cursorModeTime_ = 0;
    // The screen effect's animation (the target point and scale are above).
    uint32_t screenEffectStart_ = 0;
    tesk::Vector3f screenEffectCurrent_;
    float screenEffectStartScale_ = 0.0f;
    float screenEffectSize_ = 0.0f;
    float screenEffectAlpha_ = 0.0f;
    float screenEffectPhase_ = 0.0f;
    bool screenEffectSuspended_ = false;
    // The eyes of zoom 0 and zoom 1, for the boards' zoom.
    tesk::Vector3f eyeAtZoom0_;
    tesk::Vector3f eyeAtZoom1_;
    void setPlayZoomPresets(const tesk::Vector3f& eyeFar, const tesk::Vector3f& targetFar,
                            const tesk::Vector3f& eyeNear, const tesk::Vector3f& targetNear);
    int32_t molesSpawned_ = 0;
    ComboMeter combo_{[this](int32_t bonus) { payComboBonus(bonus); }};

    uint32_t wellNoticeTime_ = 0;
    bool rescueArmed_ = false;
    uint32_t rescueStart_ = 0;
    std::array<bool, 2> moving_{};
    std::array<tesk::MOTag*, 2> farmTags_{};
    std::array<tesk::MOTag*, 2> panelTags_{};
    std::array<float, 2> lastPanelTime_{};
    tesk::Quaternionf planeOrientation_;
    tesk::Vector3f carPanelPosition_;
    // The trips' panel vehicles advance by this stopwatch's seconds.
    tesk::Stopwatch tripWatch_{1.0f / 30.0f};
    float tripSeconds_ = 0.0f;
    void startDeparture(int type);
    void startArrival(int type);
    void stepFarmTrip(int type);
    bool advancePanel(int type);
    void drawPanel(int type);
    bool bearsEnabled_ = true;
    bool molesEnabled_ = true;
    uint32_t lastBearCheck_ = 0;
    int32_t molesOnField_ = 0;
    uint32_t dropBaseTime_ = 0;
    std::unique_ptr<Shooting> makeFruit(int32_t subKind);
    bool collectArmed_ = false;
    // A first product collected this frame (326 or 328), played by the status step.
    int32_t firstProductEffect_ = 0;
    float speedUpSeconds_ = 0.0f;
    bool collectedWhileSweeping_ = false;
    uint32_t collectedThisPress_ = 0;
    int32_t fieldHoverX_ = -1;
    int32_t fieldHoverY_ = -1;
    std::vector<PickCircle> pickCircles_;
    // Acts on a left release over the hovered id in play; false when nothing was matched.
    void clickHovered(int32_t hovered);
    void handleProduction(Building& building, int32_t result, bool comboAndEvents);
    int32_t bearsOnField_ = 0;
    int32_t bearsSpawned_ = 0;
    Fireworks fireworks_{*this};

    static constexpr int32_t kFirstProductDrop = 326;
    static constexpr int32_t kFirstProductSpeedUp = 328;
    // The first products' effects of one frame of seconds (clamped).
    void updateFirstProductEffects(float seconds);
    // A first product (326 to 328) was collected: its effect starts; other types start none.
    void startFirstProductEffect(int32_t type);
    void payComboBonus(int32_t bonus);
    void lockCameraForMenu();
    // The menu's camera lock ends unless the tutorial holds the camera.
    void releaseMenuCameraLock();
    void playSound(const char* name);
    void notifyBuilding(int block, const char* name, const char16_t* text, int icon);
    // The storage bonus of the level script's "BONUS_CERBER".
    void applyStorageBonus();
    void stepMolesAndTargets();
};

}  // namespace vek
