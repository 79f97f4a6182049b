#pragma once
// The clouds that close over the screen being left and open over the one entered, between the
// hub and the level map: the model "store/models/map_clouds.mob" with its animations "start"
// (closing) and "finish" (opening), laid over the window each frame and drawn after the queued
// scene in a colour the screen manager chooses (opaque white while they close, fading while they
// open). The model belongs to the content cache; its first mesh has a material of its own, which
// the curtain colours. Main thread only.
#include <cstdint>

namespace tesk {
class ContentManager;
class MOModel;
class Renderer;
}  // namespace tesk

namespace vek {

class CloudCurtain {
public:
    static constexpr const char* kModel = "store/models/map_clouds.mob";
    // A slow frame (a scene's load, its first drawing) moves the clouds by at most this much, so
    // that they never close or open in one frame.
    static constexpr float kLongestStepSeconds = 1.0f / 30.0f;

    // Loads the model and its two animations; without them the curtain draws nothing and counts
    // as still.
    void load(tesk::ContentManager& content);
    // Starts "start" or "finish" once from its first frame.
    void close();
    void open();
    // Whether the animation started last is still playing.
    bool isMoving() const;
    // The frame time the clouds advance by: the frame's, at most kLongestStepSeconds.
    static float step(float frameSeconds);
    // White with the opacity min(seconds left, 1): opaque until the last second of the opening,
    // which fades them out.
    static uint32_t openingColour(float secondsLeft);
    // Lays the clouds out over a window of this size, advances them by dt seconds and draws them
    // in the colour (a material colour) over whatever the frame has queued so far.
    void draw(tesk::Renderer& renderer, int32_t width, int32_t height, float dt, uint32_t colour);
    tesk::MOModel* getModel() const { return model_; }

private:
    tesk::MOModel* model_ = nullptr;
};

}  // namespace vek
