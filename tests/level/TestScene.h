/*
 * Stands in for the derived operations of the scene: each override only counts its call, so tests
 * see which ones a frame reached. The renderer is borrowed and must outlive the scene.
 */
#pragma once
// A game scene over a given renderer, window size and frame time that counts its derived
// operations.
#include <cstdint>

#include "graphics/Renderer.h"
#include "level/SceneGame.h"

namespace vek::test {

class TestScene : public SceneGame {
public:
    explicit TestScene(tesk::Renderer* renderer, int32_t width = 800, int32_t height = 600)
        : SceneGame(nullptr), renderer_(renderer), width_(width), height_(height) {}
    ~TestScene() override = default;

    void update() override { ++updates; }
    void render(bool, bool) override { ++renders; }
    void pick() override { ++picks; }
    void lateUpdate() override { ++lateUpdates; }
    void setSky(tesk::Texture* texture) { setSkyTexture(texture); }

    int updates = 0;
    int renders = 0;
    int picks = 0;
    int lateUpdates = 0;
    // Read through frameTime() at each step, so a test can change it at any time; at 0.5 six steps
    // make three seconds.
    float seconds = 1.0f / 60.0f;

protected:
    tesk::Renderer* renderer() const override { return renderer_; }
    int32_t windowWidth() const override { return width_; }
    int32_t windowHeight() const override { return height_; }
    float frameTime() const override { return seconds; }

private:
    tesk::Renderer* renderer_;
    int32_t width_;
    int32_t height_;
};

}  // namespace vek::test
