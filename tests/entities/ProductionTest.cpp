// A building's cycle over time on the fake scene and clock: starting results, boxes from the
// storage, products thrown out one by one, the well's water and grass, the storage's fill.
#include <gtest/gtest.h>

#include "core/DeviceManager.h"

#include "FarmFixture.h"
#include "gui/ProgressBar.h"

namespace vek::test {
namespace {

using ProductionTest = FarmTest;

// Drives buildings through their work cycle by hand: a test fills a stock, attaches the fake
// scene, calls startProduction, then moves the fake clock and calls draw, so that the elapsed time
// takes effect. Inputs leave the stock at the start and fly as boxes; at the end the batch becomes
// pending drops, which later draws turn into items in the scene. Wells take money instead and give
// water or, at level 4, grass. Clock, scene and profile come from the fixture, so the order of
// clock steps, scene flags and draws decides what a test sees.
TEST_F(ProductionTest, StartResultsByStock) {
    struct Case {
        int uid;
        int level;
        int stock1;
        int stock2;
        int result;
        int batch;
    } cases[] = {
        {111, 1, 0, 0, Building::kFirstInputMissing, 0},
        {111, 3, 2, 0, Building::kStarted, 2},
        {111, 3, 7, 0, Building::kStarted, 3},
        {126, 2, 0, 4, Building::kFirstInputMissing, 0},
        {126, 2, 4, 0, Building::kSecondInputMissing, 0},
        {126, 2, 0, 0, Building::kInputsMissing, 0},
        {126, 3, 5, 1, Building::kStarted, 1},
    };
    for (const Case& c : cases) {
        ProfileManager stock;
        stock.setStorageLevel(4);
        Building building(c.uid, c.level, 4, &stock);
        building.setScene(&scene);
        stock.setItemCount(building.getInput1(), c.stock1);
        // Input 2 is 0 for a building with a single input, and item 0 must not be given a count.
        if (building.getInput2() != 0) {
            stock.setItemCount(building.getInput2(), c.stock2);
        }
        EXPECT_EQ(building.startProduction(), c.result) << c.uid << " " << c.stock1 << "/" << c.stock2;
        if (c.result == Building::kStarted) {
            // The batch is the smallest of the level and the stocks: 7 eggs at level 3 give 3, 2
            // eggs give 2, and 5/1 at level 3 gives 1.
            EXPECT_EQ(building.getBatch(), c.batch);
            EXPECT_EQ(stock.getItemCount(building.getInput1()), c.stock1 - c.batch);
            const size_t inputs = building.getInput2() != 0 ? 2 : 1;
            // One box flies for each unit taken of each input, so building 126 with a batch of 1
            // has two boxes and building 111 with a batch of 3 has three.
            EXPECT_EQ(building.getInputBoxes().size(), inputs * static_cast<size_t>(c.batch));
        } else {
            // A refused start must leave the stock whole, also when just one of two inputs is
            // missing.
            EXPECT_EQ(stock.getItemCount(building.getInput1()), c.stock1) << "nothing taken";
            EXPECT_TRUE(building.getInputBoxes().empty());
            EXPECT_FALSE(building.isWorking());
        }
    }
}

// Level 3 could take three of each, but the single 308 limits the batch to one: 307 goes from 5 to
// 4, 308 from 1 to 0, and one product 312 comes out at the end.
TEST_F(ProductionTest, LevelThreeTakesTheScarcerStockAndThrowsOneProduct) {
    profile.setStorageLevel(4);
    profile.setItemCount(307, 5);
    profile.setItemCount(308, 1);
    Building confect(126, 3, 4, &profile);
    confect.setScene(&scene);
    ASSERT_EQ(confect.startProduction(), Building::kStarted);
    EXPECT_EQ(profile.getItemCount(307), 4);
    EXPECT_EQ(profile.getItemCount(308), 0);
    EXPECT_EQ(confect.getInputBoxes().size(), 2u);
    // The stock is read again after this call because a busy building must refuse before it takes
    // any input.
    EXPECT_EQ(confect.startProduction(), Building::kBusy) << "a second click changes nothing";
    EXPECT_EQ(profile.getItemCount(307), 4);
    frames(400, 50, confect);
    EXPECT_FALSE(confect.isWorking());
    ASSERT_EQ(scene.items.size(), 1u);
    EXPECT_EQ(scene.items[0]->getType(), 312);
}

// Follows three boxes from the storage to the mixer, checking their staggered start, the height of
// the arc and their removal on arrival.
TEST_F(ProductionTest, BoxesLeaveOneAfterTheOtherAndFlyInHalfASecond) {
    profile.setItemCount(301, 3);
    Building storage(106, 1, 10, &profile);
    storage.setPosition(-200, 0, 0);
    scene.storage = &storage;
    Building mixer(111, 3, 4, &profile);
    mixer.setPosition(100, 50, 0);
    mixer.setScene(&scene);
    ASSERT_EQ(mixer.startProduction(), Building::kStarted);
    // A reference, not a copy: the checks after the frames rely on seeing the building's own
    // container shrink and become empty.
    const auto& boxes = mixer.getInputBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_FLOAT_EQ(boxes[0].t, 0.0f);
    // A negative t is a waiting time before take-off. Each box waits 0.06 longer than the one
    // before it, so the third starts at -0.12.
    EXPECT_FLOAT_EQ(boxes[1].t, -0.06f);
    EXPECT_FLOAT_EQ(boxes[2].t, -0.12f);
    EXPECT_EQ(boxes[0].from, tesk::Vector3f(-200, 0, 0));
    EXPECT_EQ(boxes[0].to, tesk::Vector3f(100, 50, 0));
    ASSERT_NE(boxes[0].model, nullptr) << "the egg's item model";
    frames(12, 20, mixer);
    // Boxes are removed when they land, so index 0 may be read only while one is still in flight.
    ASSERT_FALSE(boxes.empty());
    const tesk::Vector3f middle = boxes[0].model->transform.getTranslation();
    // Both ends of the path have z 0, so the height can come only from the arc.
    EXPECT_GT(middle.z, 200.0f) << "the box arcs over the field";
    frames(20, 20, mixer);
    EXPECT_TRUE(boxes.empty());
}

// With scene.storage left unset, a box has no storage to start from and takes the mixer's own
// position.
TEST_F(ProductionTest, WithoutAStorageTheBoxesRiseFromTheBuilding) {
    profile.setItemCount(301, 1);
    Building mixer(111, 1, 4, &profile);
    mixer.setPosition(100, 50, 0);
    mixer.setScene(&scene);
    ASSERT_EQ(mixer.startProduction(), Building::kStarted);
    EXPECT_EQ(mixer.getInputBoxes()[0].from, tesk::Vector3f(100, 50, 0));
}

// Ending the cycle and throwing the products are separate steps: the draw that ends it only queues
// four drops, and later draws release them one at a time.
TEST_F(ProductionTest, ProductsAreThrownOneEveryTwoHundredMilliseconds) {
    profile.setItemCount(301, 4);
    Building mixer(111, 4, 4, &profile);
    mixer.setScene(&scene);
    ASSERT_EQ(mixer.startProduction(), Building::kStarted);
    EXPECT_EQ(mixer.getBatch(), 4);
    clock.advance(mixer.getDuration());
    mixer.draw(false);
    EXPECT_EQ(mixer.getPendingDrops(), 4);
    EXPECT_TRUE(scene.items.empty());
    // The count after each step: 101 ms gives none, 202 ms the first, 404 ms the second, 606 ms
    // the third and 808 ms the fourth. The last two entries prove that nothing follows the batch.
    const size_t expected[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    for (size_t n = 0; n < std::size(expected); ++n) {
        // Two steps make 202 ms, just past the 200 ms interval, so no check falls exactly on the
        // boundary.
        clock.advance(101);
        mixer.draw(false);
        EXPECT_EQ(scene.items.size(), expected[n]) << n;
    }
    for (const auto& item : scene.items) {
        EXPECT_EQ(item->getType(), 302);
        EXPECT_EQ(item->getState(), Item::kThrown);
    }
}

// Checks sound and model animation together, since both have to start and stop with the cycle. The
// well's sound depends on its level, as the two rows for 101 show.
TEST_F(ProductionTest, WorkSoundPlaysWithTheCycleAtItsVolume) {
    struct Case {
        int uid;
        int level;
        const char* sound;
        float volume;
    } cases[] = {{111, 1, "sfx_mix", 0.4f}, {101, 1, "sfx_well_1", 0.7f}, {101, 3, "sfx_well_3", 1.0f},
                 {151, 2, "sfx_cheese", 0.67f}, {161, 1, "sfx_dye", 1.0f}};
    for (const Case& c : cases) {
        ProfileManager stock;
        stock.setStorageLevel(4);
        // The wells among the cases pay for a cycle, so the stock needs money as well as items.
        stock.addMoney(100, 6, 400);
        Building building(c.uid, c.level, 4, &stock);
        building.setScene(&scene);
        for (int uid : {building.getInput1(), building.getInput2()}) {
            if (uid != 0) {
                stock.setItemCount(uid, 5);
            }
        }
        FakeSound* sound = sounds->find(c.sound);
        ASSERT_NE(sound, nullptr) << c.sound;
        EXPECT_FLOAT_EQ(sound->volume, c.volume) << c.sound;
        // Drops whatever was recorded before, so that the comparison below sees the plays of this
        // start alone.
        sound->plays.clear();
        ASSERT_EQ(building.startProduction(), Building::kStarted) << c.uid;
        EXPECT_EQ(sound->plays, std::vector<std::string>{"fade"}) << c.sound;
        EXPECT_TRUE(building.getModel()->isPlaying());
        building.completeProduction();
        clock.advance(1);
        // The end is checked after a draw, because completeProduction is followed by a frame
        // before sound and model must be still.
        building.draw(false);
        EXPECT_FALSE(sound->playing) << c.sound << " stops with the cycle";
        EXPECT_FALSE(building.getModel()->isPlaying());
    }
}

// A modal scene freezes the cycle: 20 seconds pass and the mixer is still working.
// completeProduction returns false while idle and true during a cycle, and the next draw then
// leaves one pending drop, the batch of level 1.
TEST_F(ProductionTest, ModalStatusHoldsProductionAndCompleteEndsItAtOnce) {
    profile.setItemCount(301, 1);
    Building mixer(111, 1, 4, &profile);
    mixer.setScene(&scene);
    EXPECT_FALSE(mixer.completeProduction());
    ASSERT_EQ(mixer.startProduction(), Building::kStarted);
    scene.modal = true;
    clock.advance(20000);
    mixer.draw(false);
    EXPECT_TRUE(mixer.isWorking());
    scene.modal = false;
    EXPECT_TRUE(mixer.completeProduction());
    mixer.draw(false);
    EXPECT_FALSE(mixer.isWorking());
    EXPECT_EQ(mixer.getPendingDrops(), 1);
}

// A level 2 well takes a fee of 15 and adds water (402) bit by bit while it works, instead of all
// at the end.
TEST_F(ProductionTest, WellHandsOutItsWaterInStepsAndStops) {
    profile.setStorageLevel(4);
    Building well(101, 2, 11, &profile);
    well.setScene(&scene);
    const int money = profile.getMoney();
    ASSERT_EQ(well.startProduction(), Building::kStarted);
    EXPECT_EQ(profile.getMoney(), money - 15);
    std::vector<int> given;
    // The limit of 40 frames, four seconds on the clock, keeps a well that never stops from
    // hanging the test.
    for (int n = 0; n < 40 && well.isWorking(); ++n) {
        clock.advance(100);
        well.draw(false);
        given.push_back(profile.getItemCount(402));
    }
    EXPECT_FALSE(well.isWorking());
    EXPECT_EQ(profile.getItemCount(402), 14) << "full at the start, then seven more";
    // Compares neighbouring readings, hence the start at 1. A jump of two or more in one 100 ms
    // frame would mean the water came in lumps.
    for (size_t n = 1; n < given.size(); ++n) {
        EXPECT_LE(given[n] - given[n - 1], 1) << "integer steps spread over the cycle";
    }
    // There is one reading for each frame, so 25 of them mean that the cycle lasted about 2.5
    // seconds or more.
    EXPECT_GE(given.size(), 25u);
    // The fee is now turned down by the handler, which must give its own result and not a missing
    // input.
    handler.approve = false;
    EXPECT_EQ(well.startProduction(), Building::kFeeRefused);
}

// Follows the money coin by coin: 5 at the start, 3 after the first pair of grass, 1 after the
// second. The last coin cannot pay for another pair, so the well stops by itself and reports the
// lack of money once.
TEST_F(ProductionTest, LevelFourWellPlantsTwoGrassASecondUntilTheMoneyRunsOut) {
    Building well(101, 4, 11, &profile);
    well.setScene(&scene);
    // Takes away the whole balance and puts 5 back, so the test does not depend on the profile's
    // starting money.
    profile.addMoney(-profile.getMoney() + 5, 6, 400);
    ASSERT_EQ(well.startProduction(), Building::kStarted);
    EXPECT_TRUE(well.isContinuous());
    EXPECT_TRUE(well.getModel()->isPlaying());
    // The first two come with the next frame, not a second after the click.
    clock.advance(16);
    well.draw(false);
    EXPECT_EQ(scene.items.size(), 2u);
    EXPECT_EQ(profile.getMoney(), 3);
    // Three steps make only 750 ms, so no grass may appear yet; the fourth one below completes the
    // second.
    for (int n = 0; n < 3; ++n) {
        clock.advance(250);
        well.draw(false);
    }
    EXPECT_EQ(scene.items.size(), 2u);
    clock.advance(250);
    well.draw(false);
    EXPECT_EQ(scene.items.size(), 4u);
    for (const auto& grass : scene.items) {
        EXPECT_TRUE(grass->isGrass());
    }
    EXPECT_EQ(profile.getMoney(), 1);
    EXPECT_EQ(scene.noMoney, 0);
    clock.advance(1000);
    well.draw(false);
    EXPECT_FALSE(well.isContinuous());
    EXPECT_FALSE(well.getModel()->isPlaying());
    EXPECT_EQ(scene.noMoney, 1);
    EXPECT_EQ(scene.items.size(), 4u);
    // A click turns it on and off again.
    EXPECT_EQ(well.startProduction(), Building::kStarted);
    // Switching off also returns kStarted, so a caller has to ask isContinuous to tell the two
    // clicks apart.
    EXPECT_EQ(well.startProduction(), Building::kStarted);
    EXPECT_FALSE(well.isContinuous());
}

// Buildings animate by the device's frame time, whatever the world clock did in the frame.
TEST_F(ProductionTest, ABuildingAnimatesByTheFrameTime) {
    // The model must advance by the same frame time whether the world clock stood still or jumped
    // by 500 ms.
    Building mixer(111, 1, 4, &profile);
    mixer.setScene(&scene);
    tesk::MOModel* model = mixer.getModel();
    ASSERT_NE(model, nullptr);
    model->setLoop(true);
    model->play("process");
    const float frame = tesk::DeviceManager::getInstance()->getFrameTime();
    // With a frame time of zero a model that never moved would pass the comparison below.
    ASSERT_GT(frame, 0.0f);
    for (const uint32_t worldMs : {0u, 500u}) {
        clock.advance(worldMs);
        const float before = model->getTime();
        mixer.animate();
        EXPECT_NEAR(model->getTime() - before, frame, 1e-5f) << worldMs;
    }
}

// Counts draw calls to find how many boxes are visible. With room for 40, for example, 1 and 9
// eggs show one box, 20 show two and 40 show four.
TEST_F(ProductionTest, StorageShowsBoxOneAsSoonAsAnythingIsStored) {
    Building storage(106, 1, 10, &profile);
    storage.setScene(&scene);
    const auto drawsWith = [&](int eggs) {
        profile.setItemCount(301, eggs);
        // Old records are cleared first, so the size returned belongs to this single draw.
        device->clearRecords();
        storage.draw(false);
        return device->getDraws().size();
    };
    const int room = profile.getStorageCapacity();
    // The quarter marks used below are exact only if the capacity divides by four.
    ASSERT_EQ(room % 4, 0);
    const size_t empty = drawsWith(0);
    // What one box adds to the bare building; the later checks use it as their unit.
    const size_t box = drawsWith(1) - empty;
    EXPECT_GT(box, 0u) << "box 1 as soon as one egg is stored";
    EXPECT_EQ(drawsWith(room / 4 - 1), empty + box);
    EXPECT_EQ(drawsWith(room / 2), empty + 2 * box);
    EXPECT_EQ(drawsWith(room), empty + 4 * box);
}

// The bar stays hidden while the mixer is idle and stands near 50 percent halfway through the
// cycle.
TEST_F(ProductionTest, ProgressBarFollowsTheCycleAndShowsOnlyWhileWorking) {
    // Declared before the mixer, which is given its address, so the bar is destroyed after it.
    tesk::GUI::ProgressBar bar("progress", nullptr);
    profile.setItemCount(301, 1);
    Building mixer(111, 1, 4, &profile);
    mixer.setScene(&scene);
    mixer.setProgressBar(&bar);
    mixer.draw(true);
    EXPECT_FALSE(bar.isVisible());
    ASSERT_EQ(mixer.startProduction(), Building::kStarted);
    clock.advance(mixer.getDuration() / 2);
    // Set before the draw to show that a modal scene does not hide the bar or lose the progress
    // made.
    scene.modal = true;
    mixer.draw(true);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_NEAR(bar.get_percent(), 50, 1);
}

// Product codes have gaps, and 328 is the last one before 329 fails. An item built with such a
// code is dead from the start, has no model and cannot be picked, so callers must expect a null
// model.
TEST_F(ProductionTest, ProductWithoutAModelIsNeverMade) {
    EXPECT_FALSE(Item::isModelCode(306));
    EXPECT_FALSE(Item::isModelCode(402));
    EXPECT_FALSE(Item::isModelCode(329));
    EXPECT_TRUE(Item::isModelCode(401));
    EXPECT_TRUE(Item::isModelCode(328));
    Item odd(306, &profile);
    EXPECT_TRUE(odd.isDead());
    EXPECT_EQ(odd.getModel(), nullptr);
    EXPECT_FALSE(odd.isPickable());
}

}  // namespace
}  // namespace vek::test
