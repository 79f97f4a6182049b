/*
 * Stands in for the game scene behind the tutorial driver, with no farm, HUD or clock. Commands
 * from the driver become lines in one ordered list, and a few also set plain state that tests read
 * directly. Questions from the driver are answered from what the test put in beforehand: queued
 * clicks and the names of watches that hold. Commands have no effect on a game, so a spawn or a
 * purchase fires no trigger; the test must fire the event that would follow.
 */
#pragma once
// A tutorial scene that records what the tutorial asks of it, as short texts, keeps a real
// trigger table and the set of arrows shown, and hands out next and skip clicks the test
// queued.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "level/ITutorial.h"
#include "model/GameTrigger.h"
#include "model/GameTriggers.h"

namespace vek::test {

class RecordingTutorial : public ITutorial {
public:
    // Hands out the real table, so an event a test fires on it reaches the handlers the driver
    // registered.
    GameTriggers& tutorialTriggers() override { return triggers; }
    // Counted rather than recorded, which keeps these steps out of the list of calls.
    void processStatus() override { ++statusSteps; }
    // False for every trigger until a test adds its name, so by default a wait has to be satisfied
    // by its trigger.
    bool watchHolds(const GameTrigger& trigger) override { return holding.count(trigger.name) != 0; }
    // Keeps the last text only, while the key set gathers them all. Freezing is the unmarked case:
    // the line gets " nofreeze" only when freeze is false.
    void showTutorialText(const std::string& key, bool freeze) override {
        text = key;
        textFreeze = freeze;
        keys.insert(key);
        record("text " + key + (freeze ? "" : " nofreeze"));
    }
    void holdForTutorial(bool hold) override {
        held = hold;
        record(std::string("hold ") + (hold ? "1" : "0"));
    }
    // Each call that returns true uses up one queued click, so a single click cannot serve two
    // questions.
    bool consumeNextClick() override { return take(nextClicks); }
    bool consumeSkipClick() override { return take(skipClicks); }
    void enableDialogWindow(bool enable) override {
        record(std::string("enableDialog ") + (enable ? "1" : "0"));
    }
    void showArrow(const std::string& name, const std::string& arrowText, int32_t target, int32_t amplitude,
                   int32_t period) override {
        // Collected before the check below, so the words of a repeated show are noted even if the
        // arrow is already up.
        if (!arrowText.empty()) {
            keys.insert(arrowText);
        }
        // Showing an arrow that is already up adds no line, so a driver that repeats the call
        // every frame does not flood the list. The words, if there are any, stand between the
        // target and the amplitude.
        if (arrows.insert(name).second) {
            record("show " + name + " " + std::to_string(target) +
                   (arrowText.empty() ? "" : " " + arrowText) + " " + std::to_string(amplitude) + " " +
                   std::to_string(period));
        }
    }
    // Leaves no line in the list; tests look at the set instead. After a hide, the next show of
    // that name is recorded again.
    void hideArrow(const std::string& name) override { arrows.erase(name); }
    bool isArrowShown(const std::string& name) override { return arrows.count(name) != 0; }
    void hideAllArrows() override { arrows.clear(); }
    void stopScreenEffect() override { record("stopScreenEffect"); }
    void forceProduce(int32_t type) override { record("forceProduce " + std::to_string(type)); }
    void spawnMoleThief(int32_t type, int32_t kind) override {
        record("spawnMoleThief " + std::to_string(type) + " " + std::to_string(kind));
    }
    void spawnOwl() override { record("spawnOwl"); }
    void spawnAshberry() override { record("spawnAshberry"); }
    void spawnBear() override { record("spawnBear"); }
    void setComboDecayPaused(bool paused) override {
        comboPaused = paused;
        record(std::string("setComboDecayPaused ") + (paused ? "1" : "0"));
    }
    void setComboCap(int32_t points) override {
        // A negative cap is stored as 0 but recorded as given: -1 leaves comboCap at 0 and the
        // line "setComboCap -1".
        comboCap = std::max(points, 0);
        record("setComboCap " + std::to_string(points));
    }
    void setComboPoints(int32_t points) override { record("setComboPoints " + std::to_string(points)); }
    void extendMedalTimes(int32_t ms) override { record("extendMedalTimes " + std::to_string(ms)); }
    void plantGrass(int32_t count) override { record("plantGrass " + std::to_string(count)); }
    void collectItems(int32_t type) override { record("collectItems " + std::to_string(type)); }
    void tutorialBuyAnimal(int32_t type) override { record("tutorialBuyAnimal " + std::to_string(type)); }
    void buyBuildingById(int32_t code) override { record("buyBuildingById " + std::to_string(code)); }
    void openShop(int32_t mode) override { record("openShop " + std::to_string(mode)); }
    void closeShop() override { record("closeShop"); }
    void clickBuilding(int32_t code) override { record("clickBuilding " + std::to_string(code)); }
    void loadTransport(int32_t kind, int32_t type, int32_t count) override {
        record("loadTransport " + std::to_string(kind) + " " + std::to_string(type) + " " +
               std::to_string(count));
    }
    void sendTransport(int32_t kind) override { record("sendTransport " + std::to_string(kind)); }
    void hitMoles() override { record("hitMoles"); }
    void driveOffMoles() override { record("driveOffMoles"); }
    void hitShootingTargets() override { record("hitShootingTargets"); }
    void catchBears() override { record("catchBears"); }
    void tutorialAddComboPoints(int32_t points) override {
        record("tutorialAddComboPoints " + std::to_string(points));
    }
    void upgradeBuildingById(int32_t code) override { record("upgradeBuildingById " + std::to_string(code)); }
    void completeProduction(int32_t code) override { record("completeProduction " + std::to_string(code)); }
    void selectShopItem(int32_t uid) override { record("selectShopItem " + std::to_string(uid)); }
    void addNotification(const std::string& name, const std::string& note, int32_t icon) override {
        record("addNotification " + name + " " + note + " " + std::to_string(icon));
    }
    void lockCamera(bool locked) override { record(std::string("lockCamera ") + (locked ? "1" : "0")); }
    void clearTutorialPause() override { record("clearTutorialPause"); }
    // Recorded as "ended", not under the method's name, so tests must search for that word.
    void onTutorialEnded() override { record("ended"); }

    // Matches a whole line, arguments included, and tells only that the call came at some time.
    // For order or number, read the list itself.
    bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    GameTriggers triggers;
    // In call order and not cleared between frames, so a line from an early frame still matches
    // later.
    std::vector<std::string> calls;
    std::set<std::string> arrows;
    // The triggers whose watched state the test says is so already.
    std::set<std::string> holding;
    // Every text key shown, in the dialogue or by an arrow.
    std::set<std::string> keys;
    // Not emptied when a dialogue closes; whether one is still up has to be read from the hold or
    // the arrows.
    std::string text;
    bool textFreeze = false;
    bool held = false;
    bool comboPaused = false;
    int32_t comboCap = 0;
    int nextClicks = 0;
    int skipClicks = 0;
    int statusSteps = 0;

private:
    void record(const std::string& call) { calls.push_back(call); }
    // With 2 queued, three calls give true, true and false. At zero or below the count is left
    // alone.
    static bool take(int& clicks) {
        if (clicks <= 0) {
            return false;
        }
        --clicks;
        return true;
    }
};

}  // namespace vek::test
