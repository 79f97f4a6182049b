// The shipped behaviour script on the fake field with the shipped models: farm animals that eat
// and lay for five minutes, a hen that starves, a dog that drives a bear off, a cat that
// gathers a product, and a bear boxed by clicks and carried into the storage.
#include "CreatureFixture.h"

namespace vek::test {
namespace {

class AnimalsScript : public CreatureTest {
protected:
    double scriptNumber(Creature* creature, const std::string& expression) {
        return creature->getScript()->runString("return " + expression)[0].asNumber();
    }
    std::string scriptString(Creature* creature, const std::string& expression) {
        const auto values = creature->getScript()->runString("return " + expression);
        return values.empty() || values[0].type() != Diluculum::ScriptValue::String ? "" : values[0].asString();
    }
    bool scriptFailed() const { return log.entries().find("AI script throw exception") != std::string::npos; }
    bool inside(Creature* creature) const {
        const tesk::Vector3f p = creature->getPosition();
        return p.x >= field.rect.left && p.x <= field.rect.right && p.y >= field.rect.top && p.y <= field.rect.bottom;
    }
};

TEST_F(AnimalsScript, HenCowAndPigEatGrassLayAndStayForFiveMinutes) {
    field.regrowGrass = true;
    for (int tuft = 0; tuft < 6; ++tuft) {
        field.addGrass(field.getRandomPoint());
    }
    Creature* hen = field.place(Creature::kChicken, -200, -300);
    field.place(Creature::kCow, 0, 0);
    field.place(Creature::kPig, 200, -100);
    ASSERT_NE(hen->getModel(), nullptr);
    const int frames = 5 * 60 * 1000 / 33;
    for (int frame = 0; frame < frames; ++frame) {
        field.frame(clock, 33);
        // The field's own list: an animal that died is gone from it, and a pointer kept to it dangles.
        if (frame % 30 == 0) {
            ASSERT_EQ(field.getCreatures().size(), 3u) << "an animal died by frame " << frame;
            for (Creature* animal : field.getCreatures()) {
                ASSERT_TRUE(inside(animal)) << animal->getType() << " left the field at frame " << frame;
            }
        }
    }
    ASSERT_FALSE(scriptFailed()) << log.entries();
    // Every model and animation the script asks for is shipped (only sounds lack a loader here).
    EXPECT_EQ(log.entries().find("store/models"), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("does not exist"), std::string::npos) << log.entries();
    EXPECT_EQ(field.count(Creature::kChicken) + field.count(Creature::kCow) + field.count(Creature::kPig), 3);
    for (int product : {301, 303, 309}) {
        EXPECT_NE(std::find(field.laid.begin(), field.laid.end(), product), field.laid.end()) << product;
    }
    EXPECT_GE(field.eaten, 6);
    for (int product : field.laid) {
        EXPECT_TRUE(product == 301 || product == 303 || product == 309) << product;
    }
}

// A cow rests after her milk and now and then naps: she lies down on her belly and later gets up
// from lying. She never stands through a rest and then drops to the ground in one frame to get
// up, which shows her flat with her legs out, as if dead.
TEST_F(AnimalsScript, ACowLiesDownToRestAndGetsUpFromLying) {
    field.regrowGrass = true;
    for (int tuft = 0; tuft < 6; ++tuft) {
        field.addGrass(field.getRandomPoint());
    }
    Creature* cow = field.place(Creature::kCow, 0, 0);
    const auto lowered = [cow] {
        const tesk::MOModel* model = cow->getModel();
        return model->getAnimatedSkeleton()->joints[0].position.z - model->getSkeleton()->joints[0].position.z;
    };
    const auto playing = [cow] {
        const tesk::MOAnimation* animation = cow->getModel()->getCurrentAnimation();
        return animation != nullptr ? animation->GetName() : std::string();
    };
    int rests = 0;
    int getUps = 0;
    float lowest = 0.0f;  // since the last milk, up to the frame before this one
    float last = 0.0f;    // in the frame before this one
    bool resting = false;
    std::string before;
    for (int frame = 0; frame < 3 * 60 * 1000 / 33; ++frame) {
        field.frame(clock, 33);
        const std::string now = playing();
        if (now == "drop" && before != "drop") {
            resting = true;
            lowest = 0.0f;
        }
        if (now == "stand_up" && before != "stand_up") {
            ++getUps;
            EXPECT_LT(last, -10.0f) << "she gets up at " << frame * 33 << " ms without lying";
            if (resting) {
                ++rests;
                EXPECT_LT(lowest, -10.0f) << "she stood through her rest before " << frame * 33 << " ms";
                resting = false;
            }
        }
        last = lowered();
        lowest = std::min(lowest, last);
        before = now;
    }
    EXPECT_GE(rests, 2) << "she milked and rested fewer than twice in three minutes";
    EXPECT_GE(getUps, rests);
    EXPECT_FALSE(scriptFailed()) << log.entries();
}

TEST_F(AnimalsScript, AHungryHenWithoutGrassCallsThenDiesInItsWindow) {
    Creature* hen = field.place(Creature::kChicken, 0, 0);
    const double window = scriptNumber(hen, "HUNGRY_AFTER_MS[CHICKEN] + STARVE_MS");
    double seconds = 0;
    while (field.count(Creature::kChicken) > 0 && seconds < 200) {
        field.frame(clock, 50);
        seconds += 0.05;
    }
    EXPECT_GE(seconds * 1000.0, window - 100.0);
    EXPECT_LE(seconds * 1000.0, window + 4000.0);
    EXPECT_TRUE(field.laid.empty());
    EXPECT_FALSE(scriptFailed()) << log.entries();
}

// A crowd stops a hungry hen at its grass again and again, each stop shorter than a meal: the
// meal goes on over the stops instead of starting afresh, so the hen eats and lays.
TEST_F(AnimalsScript, AHenStoppedAtItsGrassStillEats) {
    field.addGrass(tesk::Vector3f(0, 0, 0));
    Creature* hen = field.place(Creature::kChicken, 30, 0);
    field.run(clock, 40, 50);
    ASSERT_EQ(hen->getPosition().z, 0.0f);
    hen->getScript()->runString("hunger = HUNGRY_AFTER_MS[CHICKEN]");
    const double meal = scriptNumber(hen, "EAT_MS");
    int frames = 0;
    while (field.eaten == 0 && frames < 30 * 20) {
        field.frame(clock, 50);
        if (++frames % 20 == 0) {
            hen->setAction(Creature::kIdle);
        }
    }
    ASSERT_EQ(field.eaten, 1) << "no meal in " << frames * 50 << " ms; one takes " << meal;
    field.run(clock, 100, 50);
    EXPECT_EQ(field.laid, std::vector<int>{301});
    EXPECT_FALSE(scriptFailed()) << log.entries();
}

TEST_F(AnimalsScript, AFirstProductTheLevelPostsIsLaidByTheNextAnimalOfItsKind) {
    field.globalEvents["FIRST_PRODUCT"] = 328;
    field.place(Creature::kChicken, -100, 0, false);
    field.place(Creature::kCow, 150, 0, false);
    field.run(clock, 300, 33);
    EXPECT_EQ(field.laid, std::vector<int>{328}) << "the cow, not the hen";
    EXPECT_EQ(field.globalEvents.count("FIRST_PRODUCT"), 0u);
    EXPECT_FALSE(scriptFailed()) << log.entries();
}

TEST_F(AnimalsScript, ADogDrivesABearOff) {
    field.place(Creature::kChicken, -350, -500, false);
    Creature* bear = field.place(Creature::kBear, 0, 0, false);
    field.place(Creature::kDog, 150, 0, false);
    bool sentOff = false;
    for (int frame = 0; frame < 30 * 30 && field.count(Creature::kBear) > 0; ++frame) {
        field.frame(clock, 33);
        if (field.count(Creature::kBear) > 0) {
            sentOff = sentOff || scriptString(bear, "mood") == "leaving";
        }
    }
    EXPECT_TRUE(sentOff);
    EXPECT_EQ(field.count(Creature::kBear), 0) << "gone over the fence";
    EXPECT_EQ(field.count(Creature::kChicken), 1) << "the hen was spared";
    EXPECT_FALSE(scriptFailed()) << log.entries();
}

TEST_F(AnimalsScript, ADogLeavesABoxedBearAndSendsOffTheOneAfterAHen) {
    // The player keeps the bear beside the dog in its box; the other one stalks the hen.
    field.place(Creature::kChicken, -300, -450, false);
    Creature* boxed = field.place(Creature::kBear, 250, 100, false);
    Creature* stalker = field.place(Creature::kBear, -300, -50, false);
    field.place(Creature::kDog, 300, 0, false);
    bool stalkerSentOff = false;
    for (int frame = 0; frame < 20 * 30 && field.count(Creature::kChicken) == 1; ++frame) {
        if (frame % 20 == 0) {
            boxed->click();
        }
        field.frame(clock, 33);
        stalkerSentOff = stalkerSentOff || field.count(Creature::kBear) < 2 || scriptString(stalker, "mood") == "leaving";
    }
    EXPECT_EQ(field.count(Creature::kChicken), 1) << "the hen was taken";
    EXPECT_TRUE(stalkerSentOff);
    EXPECT_EQ(scriptString(boxed, "mood"), "boxed");
    // Barked at in its box, the first bear leaves once the box has fallen apart.
    field.run(clock, 20 * 30, 33);
    EXPECT_EQ(field.count(Creature::kBear), 0) << "both gone over the fence";
    EXPECT_EQ(field.count(Creature::kChicken), 1);
    EXPECT_FALSE(scriptFailed()) << log.entries();
}

TEST_F(AnimalsScript, UnstoppedABearTakesItsPrey) {
    field.place(Creature::kChicken, 0, -150, false);
    field.place(Creature::kBear, 0, 100, false);
    field.run(clock, 40 * 30, 33);
    EXPECT_EQ(field.count(Creature::kChicken), 0);
    EXPECT_FALSE(scriptFailed()) << log.entries();
}

TEST_F(AnimalsScript, ACatGathersAProduct) {
    field.place(Creature::kCat, 0, 0, false);
    field.addItem(305, {250, 120, 0}, false);
    for (int frame = 0; frame < 20 * 30 && field.collected.empty(); ++frame) {
        field.frame(clock, 33);
    }
    EXPECT_EQ(field.collected, std::vector<int>{305});
    EXPECT_TRUE(field.items.empty());
    EXPECT_FALSE(scriptFailed()) << log.entries();
}

TEST_F(AnimalsScript, EightClicksBoxABearTheNinthCarriesItIntoTheStorage) {
    field.profile.setStorageLevel(1);
    field.storage = std::make_unique<StorageStub>();
    field.storage->setModel(fakeModel({-50, -50, 0}, {50, 50, 80}, {{"process", 1.0f}}));
    field.storage->setPosition(300, -300, 0);
    field.place(Creature::kChicken, -350, -500, false);
    Creature* bear = field.place(Creature::kBear, 0, 0, false);
    field.run(clock, 30, 33);
    for (int click = 0; click < 8; ++click) {
        bear->click();
        field.run(clock, 3, 33);
    }
    EXPECT_EQ(bear->getBoxStage(), 8);
    EXPECT_EQ(scriptString(bear, "mood"), "boxed") << "the script saw the box events";
    EXPECT_EQ(bear->getAction(), Creature::kHold);
    const int stock = field.profile.getItemCount(Creature::kBear);
    bear->click();
    EXPECT_EQ(bear->getAction(), Creature::kCarry);
    field.run(clock, 10 * 30, 33);
    EXPECT_EQ(field.count(Creature::kBear), 0);
    EXPECT_EQ(field.profile.getItemCount(Creature::kBear), stock + 1);
    EXPECT_FALSE(scriptFailed()) << log.entries();

    // A full storage refuses the ninth click: the bear stays boxed.
    Creature* second = field.place(Creature::kBear, 100, 100, false);
    field.run(clock, 10, 33);
    for (int click = 0; click < 8; ++click) {
        second->click();
        field.run(clock, 3, 33);
    }
    field.profile.setExtraStorageCapacity(-field.profile.getFreeStorage());
    second->click();
    EXPECT_EQ(second->getBoxStage(), 8);
    EXPECT_NE(second->getAction(), Creature::kCarry);
    field.run(clock, 30, 33);
    EXPECT_EQ(field.count(Creature::kBear), 1);
    EXPECT_EQ(field.profile.getItemCount(Creature::kBear), stock + 1);
}

TEST_F(AnimalsScript, AClickCallsAndShowsAHeart) {
    Creature* sheep = field.place(Creature::kSheep, 0, 0, false);
    field.run(clock, 5, 33);
    sheep->click();
    EXPECT_TRUE(sheep->getHeartBlowModel()->isPlaying());
    EXPECT_FALSE(scriptFailed()) << log.entries();
}

}  // namespace
}  // namespace vek::test
