// The world-anchored boards and bars of shipped levels: what each building gets, their rebuild
// after a purchase and a resize, and their placement for the camera's zoom.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayingScene.h"
#include "model/Building.h"
#include "resource/MOModel.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// Fixture whose tests run with the profile's tutorial flag at 1. Each test loads a shipped level
// and then reads the list of world items that the scene has put into the HUD. The helpers hand out
// raw pointers into the scene and the menu, so the tests look an entry up again after a purchase
// or a rebuild of the boards.
class BoardsTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        profile->setTutorialOff(1);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the flag goes back to 0 while the base fixture is
        // still set up.
        profile->setTutorialOff(0);
        PlayingFixture::TearDown();
    }
    // The level is chosen through the profile, since load() takes no name. It therefore has to be
    // set before the scene is made and loaded.
    void loadLevel(const char* name) {
        profile->setCurrentLevel(name);
        newScene();
        scene->load();
    }
    // Gives the first entry of the type in list order, or null if there is none. A negative uid
    // matches every entry of the type, so a null result without a uid means the type is absent
    // altogether.
    const GameMenu::WorldItem* item(int32_t type, int32_t uid = -1) const {
        for (const GameMenu::WorldItem& entry : scene->menu().worldItems()) {
            if (entry.type == type && (uid < 0 || entry.uid == uid)) {
                return &entry;
            }
        }
        return nullptr;
    }
    int count(int32_t type) const {
        const auto& items = scene->menu().worldItems();
        return static_cast<int>(std::count_if(items.begin(), items.end(),
                                              [type](const GameMenu::WorldItem& entry) { return entry.type == type; }));
    }
    // A site that is still unbuilt counts as a building here, so slot 4 gives a result both before
    // and after the purchase. Null if the slot has none.
    Building* inSlot(int32_t slot) const {
        for (const auto& building : scene->getBuildings()) {
            if (building->getFarmSlot() == slot) {
                return building.get();
            }
        }
        return nullptr;
    }
};

TEST_F(BoardsTest, ASiteGetsItsBoardAndBuildingsTheirBars) {
    // Has to exist before the level is loaded, so that errors written during the load are caught.
    tesk::test::CapturedLog log;
    loadLevel("2_fresh_eggs");
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
    Building* well = inSlot(11);
    ASSERT_NE(well, nullptr);
    ASSERT_NE(well->getModel(), nullptr);
    const GameMenu::WorldItem* wellBar = item(GameMenu::kBarWell);
    ASSERT_NE(wellBar, nullptr);
    // The bar's offset grows with the model: for a size of 100 it stands 80 along x and 60 along y
    // from the well.
    const float m = well->getModel()->getMaxSize();
    EXPECT_FLOAT_EQ(wellBar->x, well->getPosition().x + 0.8f * m);
    EXPECT_FLOAT_EQ(wellBar->y, well->getPosition().y + 0.6f * m);
    EXPECT_EQ(count(GameMenu::kBarStorage), 1);
    EXPECT_EQ(count(GameMenu::kBarProduction), 0);

    // The mixer's site: one board for the mixer's first level, with its price.
    const Building* site = inSlot(4);
    ASSERT_NE(site, nullptr);
    const GameMenu::WorldItem* board = item(GameMenu::kBoardReplace, 111);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->slot, 4);
    EXPECT_EQ(board->price, profile->getPrice(111));
    EXPECT_FALSE(board->fixed);
    EXPECT_FLOAT_EQ(board->x, site->getPosition().x);

    // Built, the site's board goes and the mixer gets its production bar.
    profile->setItemCount(400, 1000);
    // The purchase is asked for with 110, while the board carried 111, which is also the level
    // code of the finished building.
    scene->buyBuilding(4, 110);
    EXPECT_EQ(item(GameMenu::kBoardReplace, 111), nullptr);
    EXPECT_EQ(count(GameMenu::kBarProduction), 1);
    // The slot is asked again instead of using the site pointer from before the purchase.
    EXPECT_EQ(inSlot(4)->getLevelCode(), 111);
}

TEST_F(BoardsTest, ASlotWithAChoiceOffersEveryBuildingOfIt) {
    loadLevel("2_fresh_eggs");
    profile->addBuilding(130, 1, 4, 0);  // the level offers the butcher's beside the mixer
    // The boards of the load were made before 130 was added to the profile, so they have to be
    // made again to offer it.
    scene->updateBuildingLabels();
    const Building* site = inSlot(4);
    ASSERT_NE(site, nullptr);
    // A copy, so the site's position can still be compared with after the purchase has changed the
    // slot.
    const tesk::Vector3f at = site->getPosition();
    struct Case {
        int32_t uid;
        float y;
        float z;
    };
    // Two choices share one site, so their boards are moved 65 either way along y, 130 apart, and
    // the second is also shifted by 40 in z.
    for (const Case& c : {Case{111, at.y - 65.0f, at.z}, Case{131, at.y + 65.0f, at.z + 40.0f}}) {
        const GameMenu::WorldItem* board = item(GameMenu::kBoardReplace, c.uid);
        ASSERT_NE(board, nullptr) << c.uid;
        EXPECT_FLOAT_EQ(board->x, at.x) << c.uid;
        EXPECT_FLOAT_EQ(board->y, c.y) << c.uid;
        EXPECT_FLOAT_EQ(board->z, c.z) << c.uid;
        EXPECT_EQ(board->price, profile->getPrice(c.uid)) << c.uid;
    }

    // Built, the other choice stays on offer as a replacement.
    profile->setItemCount(400, 1000);
    scene->buyBuilding(4, 111);
    // With the slot built, the remaining choice changes its type: no kBoardReplace is left, and
    // 131 appears as kBoardReplace2.
    EXPECT_EQ(count(GameMenu::kBoardReplace), 0);
    const GameMenu::WorldItem* replace = item(GameMenu::kBoardReplace2, 131);
    ASSERT_NE(replace, nullptr);
    const Building* mixer = inSlot(4);
    // The board is pushed away from x = 0, on the building's own side. With a size of 100, a
    // building at 200 has it at 265 and one at -200 at -265; an x of exactly 0 counts as the
    // negative side.
    const float s = at.x > 0.0f ? 1.0f : -1.0f;
    EXPECT_FLOAT_EQ(replace->x, at.x + 0.65f * mixer->getModel()->getMaxSize() * s);
    EXPECT_FLOAT_EQ(replace->z, at.z + 150.0f);
}

TEST_F(BoardsTest, UpgradeAndTransportBoardsOnlyWhenUnlocked) {
    loadLevel("3_milk_for_the_village");  // the mixer's second level is unlocked
    const Building* mixer = inSlot(4);
    ASSERT_NE(mixer, nullptr);
    const GameMenu::WorldItem* upgrade = item(GameMenu::kBoardUpgrade, 112);
    ASSERT_NE(upgrade, nullptr);
    const tesk::Vector3f at = mixer->getPosition();
    const float s = at.x > 0.0f ? 1.0f : -1.0f;
    // The two factors make 0.525 of the model's size, so a size of 100 puts the board 52.5 further
    // out.
    EXPECT_FLOAT_EQ(upgrade->x, at.x + 0.7f * 0.75f * mixer->getModel()->getMaxSize() * s);
    EXPECT_FLOAT_EQ(upgrade->z, at.z + 75.0f);
    EXPECT_EQ(upgrade->price, profile->getPrice(112));
    EXPECT_EQ(item(GameMenu::kBoardTransport), nullptr);
    EXPECT_EQ(item(GameMenu::kBoardUpgrade, 102), nullptr);

    // The well's boards stay where they are put; the truck's next level gets its board.
    profile->setPurchaseUnlocked(102, true);
    profile->setPurchaseUnlocked(202, true);
    // Unlocking is followed by a rebuild, because the checks above found neither board while 102
    // and 202 were locked.
    scene->updateBuildingLabels();
    const GameMenu::WorldItem* well = item(GameMenu::kBoardUpgrade, 102);
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(well->fixed);
    const GameMenu::WorldItem* truck = item(GameMenu::kBoardTransport, 202);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->slot, 1);
    EXPECT_EQ(truck->price, profile->getPrice(202));

    // Bought, the truck's board moves on to the next level.
    profile->setItemCount(400, 100000);
    scene->upgradeTransport(1, 202);
    EXPECT_EQ(item(GameMenu::kBoardTransport, 202), nullptr);
}

TEST_F(BoardsTest, AResizeLaysTheHudOutAndMakesTheBoardsAgain) {
    loadLevel("2_fresh_eggs");
    const size_t items = scene->menu().worldItems().size();
    // Keeps the comparison below from passing with an empty list on both sides.
    ASSERT_GT(items, 0u);
    scene->onResize(1024, 768);
    EXPECT_TRUE(scene->menu().called("onResize 1024"));
    EXPECT_EQ(scene->menu().worldItems().size(), items);
}

TEST_F(BoardsTest, TheCameraStepPlacesTheBoardsForItsZoom) {
    loadLevel("2_fresh_eggs");
    struct Case {
        float blend;
        float zoom;
    };
    // The expected zoom is one minus the blend: a blend of 0 gives the full zoom of 1, and a blend
    // of 1 gives 0.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{1.0f, 0.0f}, Case{0.5f, 0.5f}}) {
        scene->setZoomState(c.blend, 1, c.blend);
        // Zooms recorded by the load or the case before are dropped, so the size check proves that
        // one camera step places the boards exactly once.
        scene->menu().zooms.clear();
        scene->updateCamera();
        ASSERT_EQ(scene->menu().zooms.size(), 1u);
        EXPECT_NEAR(scene->menu().zooms.front(), c.zoom, 1e-4f) << c.blend;
    }
    // The site's board rises with the zoom from its stored point.
    const GameMenu::WorldItem* board = item(GameMenu::kBoardReplace, 111);
    ASSERT_NE(board, nullptr);
    // Read after the last case, so the 50 belongs to a zoom of 0.5. Reordering the cases would
    // change what this line measures.
    EXPECT_FLOAT_EQ(board->control->get_y(), board->y + 50.0f);
}

}  // namespace
}  // namespace vek::test
