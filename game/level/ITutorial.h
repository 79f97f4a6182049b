#pragma once
// What the tutorial may do to the level it teaches: the play scene implements it, and the
// tutorial (GameTutorial) never reaches the HUD, the shop, the entities or the profile's
// transports any other way. Texts are string-table keys beginning with "$"; an empty text
// means none. Every operation runs on the main thread inside the scene's frame. Operations
// that find no target do nothing.
#include <cstdint>
#include <string>

namespace vek {

class GameTriggers;
struct GameTrigger;

class ITutorial {
public:
    virtual ~ITutorial() = default;

    // The scene's trigger table, on which the tutorial arms and tests its named triggers.
    virtual GameTriggers& tutorialTriggers() = 0;
    // The scene's own status step, run once at the end of every tutorial frame.
    virtual void processStatus() = 0;
    // Whether what the trigger watches for is so already, whatever its event did: an item
    // count or a load reached, a product of its kind laid or taken, no mole, free bear or
    // target left for the lesson (a caged bear is caught), a transport on its way. A lesson that waits on it goes on then,
    // rather than for an event that came before its watch or can no longer come. Events that
    // leave nothing behind (a timer, a click, a shop opening) never hold.
    virtual bool watchHolds(const GameTrigger& trigger) = 0;

    // The dialogue: its text, with the next button only when freeze is set.
    virtual void showTutorialText(const std::string& key, bool freeze) = 0;
    // Shows (true) or closes (false) the dialogue window.
    virtual void holdForTutorial(bool hold) = 0;
    // True once per click on the dialogue's next button.
    virtual bool consumeNextClick() = 0;
    // True once per confirmed skip.
    virtual bool consumeSkipClick() = 0;
    virtual void enableDialogWindow(bool enable) = 0;

    // Red arrows; a name already shown keeps its arrow.
    virtual void showArrow(const std::string& name, const std::string& text, int32_t target,
                           int32_t amplitude, int32_t period) = 0;
    virtual void hideArrow(const std::string& name) = 0;
    virtual bool isArrowShown(const std::string& name) = 0;
    virtual void hideAllArrows() = 0;
    virtual void stopScreenEffect() = 0;

    // Scripted game actions.
    virtual void forceProduce(int32_t creatureType) = 0;
    // The lesson's thief: it waits for the player's hits and never leaves on its own.
    virtual void spawnMoleThief(int32_t creatureType, int32_t moleKind) = 0;
    virtual void spawnOwl() = 0;
    virtual void spawnAshberry() = 0;
    virtual void spawnBear() = 0;
    virtual void setComboDecayPaused(bool paused) = 0;
    // Negative points are stored as 0 (no cap).
    virtual void setComboCap(int32_t points) = 0;
    virtual void setComboPoints(int32_t points) = 0;
    virtual void extendMedalTimes(int32_t milliseconds) = 0;
    virtual void plantGrass(int32_t count) = 0;
    virtual void collectItems(int32_t itemType) = 0;
    virtual void tutorialBuyAnimal(int32_t animalType) = 0;
    virtual void buyBuildingById(int32_t code) = 0;
    // 0 storage, 1 sell (truck), 2 buy (plane).
    virtual void openShop(int32_t mode) = 0;
    virtual void closeShop() = 0;
    virtual void clickBuilding(int32_t code) = 0;
    virtual void loadTransport(int32_t kind, int32_t itemType, int32_t count) = 0;
    virtual void sendTransport(int32_t kind) = 0;
    virtual void hitMoles() = 0;
    virtual void driveOffMoles() = 0;
    virtual void hitShootingTargets() = 0;
    virtual void catchBears() = 0;
    virtual void tutorialAddComboPoints(int32_t points) = 0;
    virtual void upgradeBuildingById(int32_t code) = 0;
    virtual void completeProduction(int32_t code) = 0;
    // uid: the type code of the shop row to select.
    virtual void selectShopItem(int32_t uid) = 0;
    virtual void addNotification(const std::string& name, const std::string& text, int32_t icon) = 0;
    // The tutorial takes the camera lock over.
    virtual void lockCamera(bool locked) = 0;
    virtual void clearTutorialPause() = 0;
    // The tutorial has ended (its last step, a confirmed skip or tutorials switched off): the
    // scene opens again what it kept closed while the tutorial ran.
    virtual void onTutorialEnded() = 0;
};

}  // namespace vek
