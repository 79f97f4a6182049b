// The hover hint and the click, on a loaded level with the game's HUD: the hint opens beside the
// pointer, and the release that opens the storage's shop closes the hint that described it.
#include <gtest/gtest.h>

#include "PlayingScene.h"
#include "hud/Hint.h"
#include "model/Building.h"
#include "model/TypeCodes.h"

namespace vek::test {
namespace {

class HoverHintClickTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        tesk::Timer::getInstance()->start(tesk::Timer::kRealClock);
        profile->setTutorialOff(1);
        profile->setCurrentLevel("4_market_day");
        newScene();
        scene->load();
        scene->resetStatus();
        scene->setStatus(GAME_STATUS_PLAY);
    }
    // Frames of 50 ms: the HUD's step, then the scene's hover step.
    void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            tick(50);
            scene->menu().update(nullptr);
            scene->updateHoverHint();
        }
    }
    bool hintShown() {
        const Hint* hint = scene->menu().getHoverHint();
        return hint != nullptr && hint->isVisible();
    }
};

TEST_F(HoverHintClickTest, TheClickThatOpensTheShopClosesTheHint) {
    const Building* storage = nullptr;
    for (const std::unique_ptr<Building>& building : scene->getBuildings()) {
        storage = building->getType() == kUidStorage ? building.get() : storage;
    }
    ASSERT_NE(storage, nullptr);
    // The pointer moves onto the storage: the hint opens beside it.
    scene->onPointerMove(300, 300);
    scene->setHoveredId(static_cast<int32_t>(storage->getPickId()));
    frames(25);
    ASSERT_TRUE(hintShown());
    EXPECT_FLOAT_EQ(scene->menu().getHoverHintContent().x, 330.0f / 1280.0f);
    EXPECT_FLOAT_EQ(scene->menu().getHoverHintContent().y, 330.0f / 800.0f);

    scene->onPointerUp(300, 300, 1);
    ASSERT_TRUE(scene->getStatus() == GAME_STATUS_SHOP_SELL || scene->getStatus() == GAME_STATUS_SHOP_STORAGE);
    EXPECT_FALSE(hintShown());
    frames(40);  // two seconds of the shop
    EXPECT_FALSE(hintShown());
}

}  // namespace
}  // namespace vek::test
