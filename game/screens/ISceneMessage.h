#pragma once
// What a scene tells the screen manager: load progress, menu actions, screen commands, stories
// to start. The screen manager implements it and outlives its scenes.
#include <cstdint>

namespace vek {

class ISceneMessage {
public:
    virtual ~ISceneMessage() = default;
    // percent 0..100; presents one whole frame at once (nested inside the caller's load).
    virtual void setLoadingProgress(int32_t percent) = 0;
    // Maps a menu action to a command and posts it; unknown actions do nothing.
    virtual void menuAction(int32_t action, int32_t unused) = 0;
    // Posts a screen command (a restarting level shows the loading picture, then the level).
    virtual void postCommand(int32_t command) = 0;
    // Story 1..18: starts its story scene, after which the hub follows.
    virtual void startBrief(int32_t story) = 0;
    virtual int32_t getScreenState() const = 0;
};

}  // namespace vek
