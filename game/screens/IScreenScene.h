#pragma once
// A scene as the screen manager drives it: the play scene, a story scene, the level map (game
// scenes) and the planet hub. The scenes themselves are built elsewhere; they reach the screen
// manager through ISceneFactory and an adapter onto this interface. Defaults do nothing, so the
// hub implements only its part and game scenes theirs. Main thread only.
#include <cstdint>

namespace vek {

class IScreenScene {
public:
    // Game statuses the screen manager reads or writes on a game scene's status stack; the
    // numbers are the scenes' own: do not renumber.
    static constexpr int32_t kStatusPause = 9;
    static constexpr int32_t kStatusHelpAnimals = 15;
    static constexpr int32_t kStatusHelpAchieve = 16;
    static constexpr int32_t kStatusExit = 30;
    static constexpr int32_t kStatusStartGameAfterCutScene = 37;

    virtual ~IScreenScene() = default;

    // One-time loading; reports progress through the screen manager (nested frames).
    virtual void load() = 0;
    // Per-frame update and draw.
    virtual void frame() = 0;

    // Game scenes: the play location 0..3 or the story kind.
    virtual int32_t getKind() const { return -1; }
    virtual int32_t getTopStatus() const { return 0; }
    // Overwrites the top of the status stack.
    virtual void setStatus(int32_t /*status*/) {}
    virtual bool isLevelFinished() const { return false; }
    virtual void onPointerMove(int32_t /*x*/, int32_t /*y*/) {}
    virtual void onPointerUp(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/) {}
    virtual void onPointerDown(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/) {}
    // key carries the key code in its upper 16 bits.
    virtual void onKeyUp(int32_t /*key*/, int32_t /*alt*/, char16_t /*character*/) {}
    virtual void onKeyDown(int32_t /*key*/, int32_t /*alt*/, char16_t /*character*/) {}
    virtual void onResize(int32_t /*width*/, int32_t /*height*/) {}
    virtual void onDeactivate() {}
    virtual void onActivate() {}

    // The hub: back to the default view, becoming visible, its own key handling.
    virtual void reset() {}
    virtual void onShow() {}
    // Unregisters the scene's own device callbacks before it is deleted.
    virtual void disconnect() {}
    virtual bool isPopupActive() const { return false; }
    virtual void onSceneKeyUp(int32_t /*key*/, int32_t /*alt*/, char16_t /*character*/) {}
};

}  // namespace vek
