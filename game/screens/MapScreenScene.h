#pragma once
// The level map as the screen manager drives it: forwards the screen manager's scene calls to
// a SceneMap (the game's scene factory makes one in createMap). Owns the map; the screen
// manager and the profile outlive it. Main thread only.
#include <cstdint>
#include <memory>

#include "screens/IScreenScene.h"
#include "screens/SceneMap.h"

namespace vek {

class MapScreenScene : public IScreenScene {
public:
    explicit MapScreenScene(std::unique_ptr<SceneMap> map) : map_(std::move(map)) {}

    void load() override { map_->load(); }
    void frame() override { map_->frame(); }
    int32_t getKind() const override { return map_->getSceneKind(); }
    int32_t getTopStatus() const override { return map_->getStatus(); }
    void setStatus(int32_t status) override { map_->setStatus(static_cast<GameStatus>(status)); }
    void onPointerMove(int32_t x, int32_t y) override { map_->onPointerMove(x, y); }
    void onPointerUp(int32_t x, int32_t y, int32_t button) override { map_->onPointerUp(x, y, button); }
    void onPointerDown(int32_t x, int32_t y, int32_t button) override { map_->onPointerDown(x, y, button); }
    void onKeyUp(int32_t key, int32_t alt, char16_t character) override {
        map_->onKeyUp(static_cast<uint32_t>(key), static_cast<uint32_t>(alt), character);
    }
    void onResize(int32_t width, int32_t height) override { map_->onResize(width, height); }

    SceneMap& map() { return *map_; }

private:
    std::unique_ptr<SceneMap> map_;
};

}  // namespace vek
