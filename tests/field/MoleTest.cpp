// Moles with the shipped models on the recording device and a fake clock: the hits each variant
// takes, stunning and the renewed stay, the product let go or carried off, clicks on a leaving
// mole (the counter stops at 0), a product deleted under the mole, picking and variant 3.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FieldFixture.h"
#include "core/Random.h"
#include "model/FieldEntityTools.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/PickCircle.h"

namespace vek::test {
namespace {

constexpr int kEgg = 301;

class MoleTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        egg = std::make_unique<Item>(kEgg);
        egg->setPosition(300, 200, 0);
    }
    std::unique_ptr<Mole> spawn(int variant) {
        auto mole = std::make_unique<Mole>(variant);
        mole->attachProduct(egg.get());
        return mole;
    }
    bool reach(Mole& mole, int state, uint32_t limitMs = 20000) {
        return runUntil(
            mole, [&] { return mole.getState() == state; }, limitMs);
    }

    std::unique_ptr<Item> egg;
};

TEST_F(MoleTest, EachVariantTakesItsHitsAndIsKnockedOutLeavingTheProductWhereItLay) {
    struct Case {
        int variant;
        int hits;
    };
    for (const Case c : {Case{Mole::kPlain, 2}, Case{Mole::kBucket, 3}, Case{Mole::kHelmet, 5}}) {
        SCOPED_TRACE(c.variant);
        egg = std::make_unique<Item>(kEgg);
        egg->setPosition(300, 200, 0);
        auto mole = spawn(c.variant);
        EXPECT_EQ(mole->getHitsLeft(), c.hits);
        EXPECT_EQ(egg->getHolder(), mole.get());
        EXPECT_TRUE(egg->isHeld());
        ASSERT_TRUE(reach(*mole, Mole::kIdle));
        // The mole stands beside the egg, turned towards it, and the egg rides on it.
        EXPECT_LT(mole->getPosition().x, 300.0f);
        EXPECT_FLOAT_EQ(mole->getPosition().y, 200.0f);
        EXPECT_NE(egg->getModel()->transform.getTranslation(), tesk::Vector3f(300, 200, 0));
        EXPECT_GT(egg->getModel()->transform.getTranslation().z, 20.0f);
        for (int hit = 1; hit < c.hits; ++hit) {
            mole->click();
            EXPECT_EQ(mole->getState(), Mole::kHit);
            EXPECT_EQ(mole->getHitsLeft(), c.hits - hit);
            EXPECT_TRUE(mole->getStarsModel()->isPlaying());
            EXPECT_TRUE(mole->getHitEffect(c.hits - hit + 1)->isPlaying());
            frame(*mole);
            EXPECT_EQ(mole->getState(), Mole::kStunned);
            if (c.variant == Mole::kPlain) {
                // A plain mole stays stunned until it is hit again.
                for (int wait = 0; wait < 150; ++wait) {
                    frame(*mole);
                }
                EXPECT_EQ(mole->getState(), Mole::kStunned);
            } else {
                ASSERT_TRUE(reach(*mole, Mole::kIdle));
                EXPECT_NE(mole->getArmourModel(), nullptr);
            }
        }
        mole->click();
        EXPECT_EQ(mole->getHitsLeft(), 0);
        // Beaten: the egg goes back where it lay at the next step.
        frame(*mole);
        EXPECT_EQ(egg->getHolder(), nullptr);
        EXPECT_FALSE(egg->isHeld());
        EXPECT_EQ(egg->getModel()->transform.getTranslation(), tesk::Vector3f(300, 200, 0));
        ASSERT_TRUE(reach(*mole, Mole::kGoingDown));
        EXPECT_TRUE(mole->getCoinModel()->isPlaying());
        ASSERT_TRUE(runUntil(*mole, [&] { return mole->isDead(); }));
        EXPECT_EQ(mole->getState(), Mole::kKnockedOut);
        EXPECT_EQ(mole->getArmourModel(), nullptr);
    }
}

TEST_F(MoleTest, AnArmouredMoleHitGoesBackToIdleAndItsStayStartsAgain) {
    auto mole = spawn(Mole::kBucket);
    ASSERT_TRUE(reach(*mole, Mole::kIdle));
    // Most of the stay passes, then a hit.
    for (int wait = 0; wait < 120; ++wait) {
        frame(*mole);
    }
    ASSERT_EQ(mole->getState(), Mole::kIdle);
    mole->click();
    ASSERT_TRUE(reach(*mole, Mole::kIdle));
    // Four more seconds: beyond the first stay, within the new one.
    for (int wait = 0; wait < 120; ++wait) {
        frame(*mole);
    }
    EXPECT_EQ(mole->getState(), Mole::kIdle);
    ASSERT_TRUE(reach(*mole, Mole::kLeaving, 3000) || mole->getState() == Mole::kGoingDown);
}

TEST_F(MoleTest, AMoleLeftAloneEscapesWithTheProduct) {
    auto mole = spawn(Mole::kHelmet);
    ASSERT_TRUE(reach(*mole, Mole::kIdle));
    ASSERT_TRUE(reach(*mole, Mole::kEscaped, 8000));
    EXPECT_EQ(egg->getHolder(), mole.get());
    EXPECT_TRUE(egg->isHeld());
    ASSERT_TRUE(runUntil(*mole, [&] { return mole->isDead(); }));
    EXPECT_EQ(mole->getHitsLeft(), 5);
    // Clicks on an escaped mole change nothing.
    mole->click();
    EXPECT_EQ(mole->getHitsLeft(), 5);
}

TEST_F(MoleTest, AMoleWhoseProductThePlayerTakesLetsGoAndLeavesAtOnce) {
    auto mole = spawn(Mole::kPlain);
    ASSERT_TRUE(reach(*mole, Mole::kIdle));
    egg->pickUp(Item::kCollectedByPlayer, true);
    frame(*mole);
    EXPECT_EQ(mole->getCarried(), nullptr);
    EXPECT_EQ(egg->getHolder(), nullptr);
    frame(*mole);
    EXPECT_EQ(mole->getState(), Mole::kLeaving);
    ASSERT_TRUE(runUntil(*mole, [&] { return mole->isDead(); }));
    EXPECT_EQ(mole->getState(), Mole::kEscaped);
}

// A thief sent for a product still falling or thrown from a building's top waits underground,
// unseen and out of reach, and comes up beside it on the ground once it lies; knocked out, it
// puts it back where it landed.
TEST_F(MoleTest, AMoleWaitsForAProductStillInFlightAndComesUpWhereItLands) {
    struct Case {
        const char* how;
        std::function<void(Item&)> launch;
    };
    const Case cases[] = {
        {"dropped", [](Item& item) { item.startDrop(300, 200, 0); }},
        {"thrown from a building's top", [](Item& item) { item.throwFrom(-400, 300, 179); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        egg = std::make_unique<Item>(kEgg);
        c.launch(*egg);
        const int flying = egg->getState();
        auto mole = spawn(Mole::kPlain);
        mole->setPickId(true, 77);
        device->clearRecords();
        frame(*mole);
        EXPECT_EQ(mole->getCarried(), egg.get());
        EXPECT_EQ(mole->getState(), Mole::kSpawned);
        EXPECT_TRUE(device->getDraws().empty()) << "not up yet";
        std::vector<PickCircle> circles;
        mole->collectPickCircles(circles);
        EXPECT_TRUE(circles.empty()) << "nothing to hit where it is not";
        tesk::Vector3f landed;
        for (int i = 0; i < 200 && egg->getState() == flying; ++i) {
            clock.advance(33);
            egg->animate();
            landed = egg->getPosition();
            mole->update();
            mole->draw(false);
        }
        ASSERT_EQ(egg->getState(), Item::kLying);
        EXPECT_FLOAT_EQ(landed.z, 0.0f);
        EXPECT_EQ(mole->getItemHome(), landed);
        EXPECT_EQ(mole->getCarried(), egg.get());
        ASSERT_TRUE(reach(*mole, Mole::kIdle));
        EXPECT_FLOAT_EQ(mole->getPosition().z, 0.0f) << "it stands on the ground";
        EXPECT_FLOAT_EQ(mole->getPosition().y, landed.y);
        mole->collectPickCircles(circles);
        EXPECT_EQ(circles.size(), 1u);
        mole->click();
        ASSERT_TRUE(reach(*mole, Mole::kStunned));
        mole->click();
        frame(*mole);
        EXPECT_EQ(egg->getHolder(), nullptr);
        EXPECT_EQ(egg->getPosition(), landed) << "back where it lay";
    }
}

TEST_F(MoleTest, HitsOnALeavingMoleLowerTheCounterToZeroAndNoFurther) {
    auto mole = spawn(Mole::kBucket);
    ASSERT_TRUE(reach(*mole, Mole::kIdle));
    ASSERT_TRUE(reach(*mole, Mole::kGoingDown, 8000));
    for (int hit = 0; hit < 8; ++hit) {
        mole->click();
        EXPECT_EQ(mole->getState(), Mole::kGoingDown);
        EXPECT_EQ(mole->getHitsLeft(), std::max(0, 2 - hit));
    }
    EXPECT_TRUE(mole->getStarsModel()->isPlaying());
    // The counter ran out while it went down: knocked out after all, the egg back home.
    ASSERT_TRUE(runUntil(*mole, [&] { return mole->isDead(); }));
    EXPECT_EQ(mole->getState(), Mole::kKnockedOut);
    EXPECT_EQ(egg->getHolder(), nullptr);
}

TEST_F(MoleTest, AProductDeletedUnderTheMoleIsForgottenAndTheMoleLeaves) {
    auto mole = spawn(Mole::kPlain);
    ASSERT_TRUE(reach(*mole, Mole::kIdle));
    egg.reset();
    EXPECT_EQ(mole->getCarried(), nullptr);
    frame(*mole);
    EXPECT_EQ(mole->getState(), Mole::kLeaving);
    ASSERT_TRUE(runUntil(*mole, [&] { return mole->isDead(); }));
}

TEST_F(MoleTest, AMoleGoneBeforeItsProductIsNotToldLater) {
    auto mole = spawn(Mole::kPlain);
    frame(*mole);
    mole.reset();
    EXPECT_EQ(egg->getRelatedCount(), 0u);
}

// Moles share their model's tags: each carries its product on the tag in its own pose, however
// far apart two moles are in their animations.
TEST_F(MoleTest, EachMoleCarriesItsProductInItsOwnPose) {
    auto first = spawn(Mole::kPlain);
    Item second(kEgg);
    second.setPosition(-300, 100, 0);
    Mole other(Mole::kPlain);
    other.attachProduct(&second);
    for (int frame = 0; frame < 20; ++frame) {
        this->frame(*first);
    }
    for (int frame = 0; frame < 3; ++frame) {
        this->frame(*first);
        this->frame(other, 0);  // the other mole, far behind in its emergence, draws after it
        const tesk::Vector3f carried = egg->getModel()->transform.getTranslation();
        // What the first mole's own pose puts on its tag.
        first->getModel()->update(0.0f);
        const tesk::Matrix4f onTag = tesk::Matrix4f::scaling(0.6f, 0.6f, 0.6f) *
                                     tagTransform(*first->getModel(), first->getModel()->getTag("tag_product"));
        const tesk::Vector3f expected = onTag.getTranslation() + first->getPosition();
        EXPECT_NEAR((carried - expected).length(), 0.0f, 0.01f) << "frame " << frame;
    }
}

TEST_F(MoleTest, PicksAsACircleOfSeventyWhereItStands) {
    auto mole = spawn(Mole::kPlain);
    mole->setPickId(true, 0x123456);
    frame(*mole);
    std::vector<PickCircle> circles;
    mole->collectPickCircles(circles);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_FLOAT_EQ(circles[0].radius, 70.0f);
    EXPECT_FLOAT_EQ(circles[0].x, mole->getPosition().x);
    EXPECT_EQ(circles[0].pickId, 0x123456u);
    device->clearRecords();
    mole->drawPickShape();
    EXPECT_FALSE(device->getDraws().empty());
}

TEST_F(MoleTest, VariantThreeDrawsEachVariantAsTheSeededGeneratorSays) {
    tesk::Random::getInstance()->seed(99);
    tesk::Random expected(99);
    int seen[3] = {};
    for (int index = 0; index < 30; ++index) {
        Mole mole(Mole::kRandom);
        const int variant = tesk::randomInt(expected, 0, 2);
        EXPECT_EQ(mole.getVariant(), variant);
        ++seen[variant];
        // The constructor draws nothing else from the generator.
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

}  // namespace
}  // namespace vek::test
