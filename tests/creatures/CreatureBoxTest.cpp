// The bear's capture box with the shipped box model: clicks, combo points, decay, escapes,
// a full storage, and the carry into the storage.
#include <cmath>

#include "CreatureFixture.h"
#include "resource/MOAnimation.h"

namespace vek::test {
namespace {

// Drives one bear through its capture box using real box animations but a fake bear model. Each
// test builds a bear, clicks it some number of times, then steps the field frame by frame and
// reads the box stage, the playing animation, the posted events and the profile's counts. A stored
// or released bear is removed by the field, so a test may use its pointer only while the field
// still counts it.
class BearBox : public CreatureTest {
protected:
    // The storage needs a level for free room and a model with "process", the animation expected
    // to play once a bear is stored.
    BearBox() : CreatureTest(false) {
        field.profile.setStorageLevel(1);
        field.storage = std::make_unique<StorageStub>();
        field.storage->setModel(fakeModel({-50, -50, 0}, {50, 50, 80}, {{"process", 1.0f}}));
        field.storage->setPosition(300, -200, 0);
    }

    // The field takes ownership, and the returned pointer is only borrowed. The bear starts held
    // at the origin, so its position and action are the same in each test.
    Creature* bear() {
        auto creature = std::make_unique<Creature>(Creature::kBear, &content);
        creature->init(&field);
        creature->setModel(fakeModel({-60, -60, 0}, {60, 60, 120}, {{"idle", 1.0f}, {"fear_2", 1.0f}}));
        creature->setPosition(0, 0, 0);
        creature->setAction(Creature::kHold);
        return field.adopt(std::move(creature));
    }

    // Frames until the box's stage animation has ended.
    void settle(Creature* b) {
        for (int frame = 0; frame < 200 && b->getBoxModel()->isPlaying(); ++frame) {
            field.frame(clock);
        }
    }
    // The name alone does not tell direction: a stage being undone plays the same clip in reverse,
    // so callers add " back" from isReverse().
    std::string stageName(Creature* b) { return b->getBoxModel()->getCurrentAnimation()->GetName(); }
};

TEST_F(BearBox, NineClicksEarnNineComboPointsAndTheNinthStartsTheCarry) {
    Creature* b = bear();
    ASSERT_NE(b->getBoxModel(), nullptr);
    EXPECT_FLOAT_EQ(b->getBoxModel()->scale.x, 2.3f);
    for (int click = 1; click <= 8; ++click) {
        b->click();
        EXPECT_EQ(b->getBoxStage(), click);
        EXPECT_EQ(stageName(b), "stage_" + std::to_string(click));
        EXPECT_FALSE(b->getBoxModel()->isReverse());
        EXPECT_FLOAT_EQ(field.comboPoints, static_cast<float>(click));
    }
    // The eighth click leaves the full wait before the first escape attempt.
    EXPECT_FLOAT_EQ(b->getBoxEscapeTimer(), 5.2f);
    b->click();
    EXPECT_EQ(b->getAction(), Creature::kCarry);
    EXPECT_FLOAT_EQ(field.comboPoints, 9.0f);
    b->click();
    // The tenth click during the carry still raises the stage, yet the points stay at 9.
    EXPECT_EQ(b->getBoxStage(), 10);
    EXPECT_FLOAT_EQ(field.comboPoints, 9.0f) << "the tenth gives none";
    EXPECT_EQ(b->getEvents().count("click"), 1u);
}

TEST_F(BearBox, AnUnclickedBoxFallsApartStageByStage) {
    Creature* b = bear();
    for (int click = 0; click < 3; ++click) {
        b->click();
    }
    std::vector<std::string> played;
    for (int frame = 0; frame < 600 && b->getBoxStage() > 0; ++frame) {
        // The stage drops inside frame(), so it is read before. The clip then playing is that of
        // the stage just left: going from 3 to 2 plays stage_3 backwards.
        const int before = b->getBoxStage();
        field.frame(clock);
        if (b->getBoxStage() < before) {
            played.push_back(stageName(b) + (b->getBoxModel()->isReverse() ? " back" : ""));
        }
    }
    EXPECT_EQ(played, (std::vector<std::string>{"stage_3 back", "stage_2 back", "stage_1 back"}));
    EXPECT_EQ(b->getBoxStage(), 0);
    EXPECT_EQ(b->getEvents().count("bearInBox"), 1u);
}

TEST_F(BearBox, ABoxedBearBreaksOutAtItsFifthAttemptThenItsFourth) {
    Creature* b = bear();
    for (int click = 0; click < 8; ++click) {
        b->click();
    }
    // Drops what the eight clicks posted, so the counts below come from the escape attempts alone.
    b->clearEvents();
    // Attempts 1 to 3 rattle the box, 4 bursts it, 5 frees the bear.
    std::vector<std::string> attempts;
    float seconds = 0;
    float firstAt = -1;
    for (int frame = 0; frame < 2000 && attempts.size() < 5; ++frame) {
        const int escapes = b->getBoxEscapes();
        field.frame(clock, 20);
        seconds += 0.02f;
        // An attempt shows as a change of the escape count. The freeing one sets it back from 4 to
        // 1, with the stage at 0.
        if (b->getBoxEscapes() != escapes || (escapes == 4 && b->getBoxStage() == 0)) {
            if (firstAt < 0) {
                firstAt = seconds;
            }
            attempts.push_back(stageName(b) + (b->getBoxModel()->isReverse() ? " back" : ""));
        }
    }
    // At 20 ms a frame, 5.2 s is 260 frames; the tolerance allows about two frames either way.
    EXPECT_NEAR(firstAt, 5.2f, 0.05f) << "5.2 s after the eighth click";
    EXPECT_EQ(attempts, (std::vector<std::string>{"stage_9 back", "stage_9 back", "stage_9 back", "stage_10",
                                                  "stage_10"}));
    EXPECT_EQ(b->getBoxStage(), 0);
    // The count restarts at 1, not 0, which is why the next round is one attempt shorter: 1 to 2,
    // 2 to 3, 3 to 4, then free.
    EXPECT_EQ(b->getBoxEscapes(), 1);
    EXPECT_EQ(b->getEvents().count("bearNormal"), 1u);
    EXPECT_EQ(b->getEvents().count("bearInBoxNoMove"), 1u);

    for (int click = 0; click < 8; ++click) {
        b->click();
    }
    // An attempt made while settling would be missing from the count below, so the box must come
    // to rest before its first attempt is due.
    settle(b);
    int second = 0;
    for (int frame = 0; frame < 2000 && b->getBoxStage() != 0; ++frame) {
        const int escapes = b->getBoxEscapes();
        field.frame(clock, 20);
        second += b->getBoxEscapes() != escapes ? 1 : 0;
    }
    EXPECT_EQ(second, 4) << "having escaped before, the fourth attempt frees it";
}

TEST_F(BearBox, AFullStorageRefusesTheNinthClick) {
    Creature* b = bear();
    for (int click = 0; click < 8; ++click) {
        b->click();
    }
    // Taking the free room off the capacity leaves none: 50 free places less 50 gives 0. The
    // assertion confirms it before the click depends on it.
    field.profile.setExtraStorageCapacity(-field.profile.getFreeStorage());
    ASSERT_EQ(field.profile.getFreeStorage(), 0);
    b->clearEvents();
    b->click();
    EXPECT_EQ(b->getBoxStage(), 8);
    EXPECT_NE(b->getAction(), Creature::kCarry);
    EXPECT_EQ(b->getEvents().count("click"), 1u) << "the click is posted before the refusal";
}

TEST_F(BearBox, TheCarryTurnsShrinksAndStoresOneBear) {
    Creature* b = bear();
    for (int click = 0; click < 9; ++click) {
        b->click();
    }
    ASSERT_EQ(b->getAction(), Creature::kCarry);
    const int count = field.profile.getItemCount(Creature::kBear);
    const int total = field.profile.getItemTotal(Creature::kBear);
    float lastProgress = 0;
    float scale = 1;
    int frames = 0;
    // The field removes the bear in the frame it is stored.
    while (field.count(Creature::kBear) > 0 && frames < 1000) {
        // These checks run before frame(), since that call may remove the bear and leave b
        // dangling. The last values kept are therefore from the frame before it was stored.
        EXPECT_EQ(field.profile.getItemTotal(Creature::kBear), total) << "no bear is counted on the way";
        EXPECT_GE(b->getCarryProgress(), lastProgress);
        lastProgress = b->getCarryProgress();
        // Five full turns over the whole carry (each step covers its fraction of the way left).
        const float angle = lastProgress * 3.14159265f * 10.0f;
        // A progress of 0.1 is an angle of pi, half a turn, so the cosine is -1; at 0.2 the bear
        // has turned once.
        EXPECT_NEAR(b->getModel()->transform[0], std::cos(angle), 1e-3f);
        EXPECT_NEAR(b->getModel()->transform[1], std::sin(angle), 1e-3f);
        scale = b->getModel()->scale.x;
        field.frame(clock);
        ++frames;
    }
    EXPECT_EQ(field.removedTypes, std::vector<int>{Creature::kBear});
    EXPECT_EQ(field.profile.getItemCount(Creature::kBear), count + 1);
    EXPECT_EQ(field.profile.getItemTotal(Creature::kBear), total + 1);
    // The scale was read one frame before the end, so it is only near its final 0.2.
    EXPECT_NEAR(scale, 0.2f, 0.1f);
    EXPECT_GT(lastProgress, 0.0f);
    EXPECT_TRUE(field.storage->getModel()->isPlaying());
    EXPECT_EQ(field.storage->getModel()->getCurrentAnimation()->GetName(), "process");
}

// A bear dropped onto the field is boxed the moment it is down, while its landing still plays
// (the box keeps it playing its fear): the ninth click still carries it into the storage.
TEST_F(BearBox, ABearBoxedAsItLandsIsCarriedIn) {
    Creature* b = bear();
    b->setPosition(0, 0, 100);
    b->setAction(Creature::kFall);
    b->getModel()->play("idle");
    // A looping clip never ends by itself, so the carry has to start and finish without waiting
    // for the landing animation to stop.
    b->getModel()->setLoop(true);
    for (int frame = 0; frame < 100 && b->getPosition().z > 0.0f; ++frame) {
        field.frame(clock);
    }
    ASSERT_EQ(b->getPosition().z, 0.0f);
    // No frame runs between touching down and the clicks, so the bear is boxed with the landing
    // clip still playing.
    for (int click = 0; click < 9; ++click) {
        b->click();
    }
    ASSERT_EQ(b->getAction(), Creature::kCarry);
    const int count = field.profile.getItemCount(Creature::kBear);
    for (int frame = 0; frame < 1000 && field.count(Creature::kBear) > 0; ++frame) {
        field.frame(clock);
    }
    EXPECT_EQ(field.removedTypes, std::vector<int>{Creature::kBear});
    EXPECT_EQ(field.profile.getItemCount(Creature::kBear), count + 1);
}

TEST_F(BearBox, AStorageThatFillsDuringTheCarryLetsTheBearGoWithoutAnItem) {
    Creature* b = bear();
    for (int click = 0; click < 9; ++click) {
        b->click();
    }
    // Ten frames put the carry under way before the room disappears; filling the storage earlier
    // would test the refusal of the ninth click instead.
    field.run(clock, 10);
    field.profile.setExtraStorageCapacity(-field.profile.getFreeStorage());
    const int count = field.profile.getItemCount(Creature::kBear);
    // Stopping the bear's model ends the carry at once, so the single frame below reaches the
    // storing step, finds no room and removes the bear uncounted.
    b->getModel()->setPlaying(false);
    field.frame(clock);
    EXPECT_EQ(field.removedTypes, std::vector<int>{Creature::kBear});
    EXPECT_EQ(field.profile.getItemCount(Creature::kBear), count);
}

}  // namespace
}  // namespace vek::test
