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
