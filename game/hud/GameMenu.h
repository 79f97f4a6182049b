#pragma once
// The in-level HUD of one play scene, as far as the scene drives it: the HUD's layouts, the
// transport pictures of the location, the combo meter's visibility, the camera matrices for its
// world-anchored items and its drawing. The scene owns it and deletes it; the HUD borrows the
// scene (its status machine and its UI callback). Every operation is virtual so that scene
// tests can record what the scene asks for. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "core/Matrix4f.h"

namespace vek {

class GameController;
class IGameUICallback;

// What the scene puts into the hover hint: the hint's kind, its texts as string keys (a
// building's header is its name and level), icons, the board entry (1..3, 0 for none), times
// and the window fractions of its top left corner.
struct HoverHintContent {
    int32_t kind = 0;
    std::string title;
    int32_t level = 0;
    std::string text;
    std::array<int32_t, 3> icons{-1, -1, -1};
    int32_t entry = 0;
    uint32_t time1 = 0;
    uint32_t time2 = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class GameMenu {
public:
    static constexpr uint32_t kHoverRestMs = 1000;
    static constexpr uint32_t kHoverClickHiddenMs = 3000;
    static constexpr uint32_t kHoverShownMs = 5000;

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

    // The hover hint's timing; the scene decides what it shows. Reset: rest time 0, every flag
    // cleared, the hint hidden.
    virtual void hideHoverHint();
    // When not armed: rest time 0, armed.
    virtual void armHoverHint();
    // A visible hint closes and comes back after kHoverClickHiddenMs; otherwise the rest restarts.
    virtual void hideHoverHintOnClick();
    // Not suppressed, not shown, rested at least kHoverRestMs.
    virtual bool canShowHoverHint() const;
    // The hint opens at the pointer (x, y): shown, no longer suppressed.
    virtual void beginHoverHint(float x, float y);
    // Fills and shows the hint.
    virtual void showHoverHint(const HoverHintContent& content);
    // The pointer position over the field, in pixels.
    virtual void setPointerPosition(float x, float y);
    // The hint's size as fractions of the window.
    virtual float getHoverHintWidth() const { return 0.25f; }
    virtual float getHoverHintHeight() const { return 0.2f; }
    // The hover-hint part of the per-frame update: now and the frame's delta in real-clock
    // milliseconds, the pointer in pixels.
    void stepHoverHint(uint32_t now, uint32_t delta, float pointerX, float pointerY);

    bool isHoverShown() const { return hoverShown_; }
    bool isHoverArmed() const { return hoverArmed_; }
    bool isHoverHiddenByClick() const { return hoverClosedByClick_; }
    uint32_t getHoverRestTime() const { return hoverRest_; }
    const HoverHintContent& getHoverHintContent() const { return hoverHint_; }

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
    uint32_t hoverRest_ = 0;
    uint32_t hoverTime_ = 0;
    uint32_t now_ = 0;
    bool hoverArmed_ = false;
    bool hoverShown_ = false;
    bool hoverSuppressed_ = false;
    bool hoverClosedByClick_ = false;
    float hoverPointer_[2] = {0.0f, 0.0f};
    HoverHintContent hoverHint_;
};

}  // namespace vek
