#pragma once
// The in-level HUD of one play scene, as far as the scene drives it: the HUD's layouts, the
// transport pictures of the location, the combo meter's visibility, the camera matrices for its
// world-anchored items and its drawing. The scene owns it and deletes it; the HUD borrows the
// scene (its status machine and its UI callback). Every operation is virtual so that scene
// tests can record what the scene asks for. Main thread only.
#include <cstdint>

#include "core/Matrix4f.h"

namespace vek {

class GameController;
class IGameUICallback;
class UINotifications;

class GameMenu {
public:
    // Where the trips of a location go; the HUD shows the matching pictures.
    enum TransportDestination : int32_t { kToCity = 0, kToPlayerFarm = 1, kToVillage = 2, kToGrandFarm = 3 };

    GameMenu(IGameUICallback* callback, GameController* scene);
    virtual ~GameMenu() = default;
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    // Loads the HUD; called right after construction.
    virtual void load();
    virtual void setTransportIcons(int32_t destination);
    virtual void showCombometer(bool shown);
    virtual void setHudMatrix1(const tesk::Matrix4f& matrix);
    virtual void setHudMatrix2(const tesk::Matrix4f& matrix);
    virtual void setHudMatrix3(const tesk::Matrix4f& matrix);
    // Draws the HUD over the world, at the end of the scene's render.
    virtual void draw();

    // What the play scene's status step and the profile's reports ask of the HUD.
    virtual void showHud(bool shown) {}
    virtual void showResults(bool shown) {}
    // mode 1 at the level's start, 2 when play goes on.
    virtual void showGoals(int32_t mode) {}
    // mode 1 sell, 2 buy, 3 storage.
    virtual void showShop(int32_t mode) {}
    virtual void showPause(bool shown) {}
    virtual void updateBuyButtons() {}
    virtual void setComboPercent(int32_t percent) {}
    virtual void addCollectionReward(int32_t piece) {}
    virtual void addAchievementResult(int32_t index) {}
    virtual void showAchievementsResult() {}
    virtual void reset() {}
    virtual void showOptions(bool shown) {}
    virtual void openAnimalBook() {}
    virtual void openAchievementBook() {}
    virtual void openHelp() {}
    // The collections showcase of a completed collection (1..17).
    virtual void showCollections(int32_t collection) {}
    virtual void closeCollectionsIfDone() {}
    virtual void confirmGoalsExit(bool shown) {}
    virtual void confirmExit(bool shown) {}
    virtual void confirmRestart(bool shown) {}
    virtual void confirmTutorialRestart(bool shown) {}
    // The trip's path bar: 1 running, -1 full, -2 hidden.
    virtual void setTransportPathState(int32_t state) {}
    // The money picture of the travel panel, as a share of the panel's width.
    virtual void setMoneyX(float x) {}
    // Pointer events offered to the HUD first; true when the HUD takes them.
    virtual bool onPointerMove(int32_t x, int32_t y) { return false; }
    virtual bool onPointerDown(int32_t x, int32_t y, int32_t button) { return false; }
    virtual bool onPointerUp(int32_t x, int32_t y, int32_t button) { return false; }
    // The HUD's hint windows and arrows; null while the HUD has none.
    virtual UINotifications* getNotifications() { return nullptr; }

    int32_t getTransportIcons() const { return transportDestination_; }
    bool isCombometerShown() const { return combometerShown_; }
    bool isLoaded() const { return loaded_; }

protected:
    IGameUICallback* callback_;
    GameController* scene_;

private:
    int32_t transportDestination_ = kToCity;
    bool combometerShown_ = true;
    bool loaded_ = false;
    tesk::Matrix4f hudMatrices_[3];
};

}  // namespace vek
