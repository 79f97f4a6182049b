#pragma once
// A new player who follows the lessons of a running tutorial on the real play scene and HUD:
// past the level's goals with their button, each text with the dialogue's next button, and
// otherwise one click where the newest arrow points (an animal, a building, a product, a mole,
// a target, the truck or the plane, the ground, a HUD or shop control, a board and its OK),
// found on the screen as the player finds it: the pointer rests on the spot for a frame and
// the press comes once the farm shows the wanted thing under it. A bear is clicked again and
// again, as its lesson says. In an open shop with no arrow to follow it tries the shop's close
// button, which a lesson answers with an arrow.
//
// A patient player (setRestFrames) rests the pointer on each control or thing before clicking
// it, reading it as a new player does: on a board, then on its OK before answering.
//
// The test owns the frames and the clock: it hands over its frame step, tells the follower of
// every arrow the scene is asked for (SceneGamePlay::showArrow), and calls act() whenever the
// player may act again. The scene, its HUD and the renderer must outlive the follower.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Rect.h"
#include "core/Vector3f.h"

namespace tesk {
class Renderer;
}
namespace tesk::GUI {
class Container;
class Control;
}

namespace vek {
class SceneGamePlay;
}

namespace vek::test {

// A control anywhere below the container, or null.
tesk::GUI::Control* findBelow(tesk::GUI::Container* container, const char* name);

class LessonFollower {
public:
    // What the player is about to click, after any rest: the arrow followed (empty for the
    // goals' button, the dialogue's next and the shop's close) with its target id, and the spot
    // in window pixels (a control's rectangle, a small square around a point of the farm).
    struct Aim {
        std::string arrow;
        int32_t target = 0;
        tesk::Rect spot;
    };

    // frame: one frame of the game as the test runs it (the draw and its pick included).
    LessonFollower(SceneGamePlay& scene, tesk::Renderer& renderer, std::function<void()> frame);

    // Frames the pointer rests on what is to be clicked before the click (0: at once). A bear
    // is rested on before its first click only: its cage needs quick clicks.
    void setRestFrames(int frames) { restFrames_ = frames; }
    // Called right before each press, after the rest.
    void setBeforeClick(std::function<void(const Aim&)> check) { beforeClick_ = std::move(check); }

    // An arrow the scene was asked to show, by name and tutorial target id.
    void onArrow(const std::string& name, int32_t target);

    // One thing the player does now; false when the screen asks for nothing (a lesson that
    // waits for the farm, or no lesson at all). May run frames while the pointer rests.
    bool act();
    // What the last act did, for a test's failure message, and the arrow it followed (empty
    // when it followed none) with that arrow's target id.
    const std::string& lastAction() const { return lastAction_; }
    const std::string& lastArrow() const { return aim_.arrow; }
    int32_t lastTarget() const { return aim_.target; }

    // The player's clicks, each false when it found nothing to click: a control's middle; the
    // thing with that pick id where it shows; the bare field at a world point.
    bool clickControl(tesk::GUI::Control* control);
    bool clickThing(int32_t pickId);
    bool clickGround(const tesk::Vector3f& point);

private:
    bool follow(int32_t target);
    // Rests the pointer on the spot of a world point, then on spots around it, until the
    // farm's pick there is `id` (-1: the bare field), and clicks there.
    bool clickWorld(const tesk::Vector3f& point, int32_t id);
    // Where the scene would pick the thing with that id, or false when it has no pick circle.
    bool pickCentre(int32_t id, tesk::Vector3f& centre) const;
    bool onABoard(int32_t x, int32_t y) const;
    // Where a point of the farm shows on the screen now.
    tesk::Vector3f onScreen(const tesk::Vector3f& point) const;
    void rest(int32_t x, int32_t y);
    void press(int32_t x, int32_t y, const tesk::Rect& spot);

    SceneGamePlay& scene_;
    tesk::Renderer& renderer_;
    std::function<void()> frame_;
    std::vector<std::pair<std::string, int32_t>> arrows_;
    std::string lastAction_;
    int restFrames_ = 0;
    std::function<void(const Aim&)> beforeClick_;
    Aim aim_;
};

}  // namespace vek::test
