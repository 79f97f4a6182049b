#pragma once
// The in-level HUD of one play scene, as far as the scene drives it: the HUD's layouts, the
// transport pictures of the location, the combo meter's visibility, the camera matrices for its
// world-anchored items and its drawing. The scene owns it and deletes it; the HUD borrows the
// scene (its status machine and its UI callback). Every operation is virtual so that scene
// tests can record what the scene asks for. Main thread only.
#include <cstdint>
#include <set>
#include <string>

#include "core/Matrix4f.h"
#include "core/Rect.h"
#include "core/Vector3f.h"

namespace vek {

class Entity;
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

    // The tutorial dialogue: its text (a "$" key) with the next button only when freeze is
    // set, opening and closing its window, and the player's clicks on next and on a confirmed
    // skip, each reported once.
    virtual void showTutorialDialog(const std::string& key, bool freeze);
    virtual void openTutorialDialog(bool open);
    virtual bool consumeDialogNext();
    virtual bool consumeSkipClick();
    virtual void enableDialogWindow(bool enable);
    // Tutorial arrows and notes, by name; a name already present is left as it is. Sides:
    // 0 below, 1 above, 2 left, 3 right of the point. A control target is one of the HUD or
    // shop controls the tutorial points at (its id, 1001..1302), placed by the HUD.
    virtual void addEntityArrow(const std::string& name, const std::string& text, Entity* entity, int32_t side,
                                int32_t amplitude, int32_t period);
    virtual void addWorldArrow(const std::string& name, const std::string& text, const tesk::Vector3f& point,
                               int32_t side);
    virtual void addControlArrow(const std::string& name, const std::string& text, int32_t target,
                                 int32_t amplitude, int32_t period);
    virtual void addItemHint(const std::string& name, const std::string& text, int32_t icon);
    // The absolute rectangle of a control target in pixels; false when it is not on screen.
    virtual bool findControlRect(int32_t target, tesk::Rect& rect) const;
    // Removes the first arrow or note of that name.
    virtual void removeNotification(const std::string& name);
    virtual bool hasNotification(const std::string& name) const;
    virtual void clearNotifications();
    // The shop: selects the row of that type code; refills its lists after a load change.
    virtual void selectShopItem(int32_t uid);
    virtual void fillShopLists();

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
    std::set<std::string> notifications_;
};

}  // namespace vek
