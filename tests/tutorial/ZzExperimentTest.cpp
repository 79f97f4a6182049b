/*
 * Plays the sugar tutorial level from step 7 on: loads six units of type 308 onto transport 2,
 * clicks the shop's buy button and runs 2000 frames. It prints money, step, stock and the items on
 * the field as they change, and apart from the check around reachStep it asserts nothing itself.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "model/Item.h"
#include "model/ProfileManager.h"
#include "tutorial/TutorialRun.h"

namespace vek::test {
namespace {
TEST_F(TutorialRunTest, ZzSugarExperiment) {
    open(TutorialLevel{"7_sugar_by_air", 6, 17});
    GameTutorial& tutorial = *scene->getTutorial();
    ASSERT_NO_FATAL_FAILURE(reachStep(7, [](int32_t) { return true; }));
    for (int i = 0; i < 6; ++i) profile->addTransportLoad(2, 308);
    printf("load %d money %d\n", profile->getTransportLoadCount(2, 308), profile->getMoney());
    clickControl(scene->menu().find("shop", "button_shop_buy"));
    printf("sent money %d step %d\n", profile->getMoney(), tutorial.getStep());
    // No count of items equals -1, so the first frame counts as a change and prints the starting
    // state.
    int lastItems = -1, lastStock = -1;
    for (int i = 0; i < 2000; ++i) {
        // One click on every 40th frame (i = 39, 79 and so on), which is one every 2 s at the 50
        // ms per frame the printed times assume. The other frames set the count back to 0.
        scene->menu().nextClicks = (i % 40 == 39) ? 1 : 0;
        frame();
        int items = 0;
        for (const auto& it : scene->getItems()) if (it->getType() == 308) ++items;
        int stock = profile->getItemCount(308);
        if (i % 100 == 0) for (const auto& it : scene->getItems()) if (it->getType() == 308) printf("   item state %d pos %.0f %.0f %.0f dead %d\n", it->getState(), it->getPosition().x, it->getPosition().y, it->getPosition().z, it->isDead());
        if (i % 100 == 0) printf("  t=%d ready %d world %u step %d status %d\n", i*50, profile->isTransportReady(2), tesk::Timer::getInstance()->clock(0).total, tutorial.getStep(), scene->getStatus());
        if (items != lastItems || stock != lastStock) {
            printf("t=%d ms step %d active %d items %d stock %d status %d\n", i * 50, tutorial.getStep(), tutorial.isActive(), items, stock, scene->getStatus());
            for (const auto& it : scene->getItems()) if (it->getType() == 308) printf("   item state %d pos %.0f %.0f %.0f\n", it->getState(), it->getPosition().x, it->getPosition().y, it->getPosition().z);
            lastItems = items; lastStock = stock;
        }
    }
}
}  // namespace
}  // namespace vek::test
