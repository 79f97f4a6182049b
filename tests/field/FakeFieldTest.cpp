// A small field run the way the play scene runs it, every entity updated and drawn each frame:
// a bucket mole on a lying egg is knocked out by three hits and the egg lies where it was; a
// helmet mole left alone escapes with its egg; the grand farm's owl is shot and gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FieldFixture.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/Shooting.h"

namespace vek::test {
namespace {

class FakeFieldTest : public FieldTest {
protected:
    void step(uint32_t ms = 33) {
        clock.advance(ms);
        for (Entity* entity : field) {
            if (auto* item = dynamic_cast<Item*>(entity)) {
                item->animate();
            }
            entity->update();
            entity->draw(false);
        }
    }
    template <typename Condition>
    bool until(Condition condition, uint32_t limitMs = 20000) {
        for (uint32_t spent = 0; spent <= limitMs; spent += 33) {
            if (condition()) {
                return true;
            }
            step();
        }
        return condition();
    }

    std::vector<Entity*> field;
};

TEST_F(FakeFieldTest, MolesAndAnOwlOnOneField) {
    Item kept(301), stolen(301);
    kept.setPosition(300, 200, 0);
    stolen.setPosition(800, 600, 0);
    Mole bucket(Mole::kBucket), helmet(Mole::kHelmet);
    bucket.attachProduct(&kept);
    helmet.attachProduct(&stolen);
    Shooting owl(Shooting::kOwl, "game_grand_farm_owl_path");
    field = {&kept, &stolen, &bucket, &helmet, &owl};

    ASSERT_TRUE(until([&] { return bucket.getState() == Mole::kIdle; }));
    for (int hit = 0; hit < 3; ++hit) {
        ASSERT_TRUE(
            until([&] { return bucket.getState() == Mole::kIdle || bucket.getState() == Mole::kStunned; }));
        bucket.click();
        step();
    }
    EXPECT_EQ(bucket.getHitsLeft(), 0);
    ASSERT_TRUE(until([&] { return bucket.getCoinModel()->isPlaying(); }, 3000));
    ASSERT_TRUE(until([&] { return bucket.isDead(); }));
    EXPECT_EQ(bucket.getState(), Mole::kKnockedOut);
    EXPECT_EQ(kept.getHolder(), nullptr);
    EXPECT_FALSE(kept.isHeld());
    EXPECT_EQ(kept.getModel()->transform.getTranslation(), tesk::Vector3f(300, 200, 0));
    EXPECT_FALSE(kept.isDead());

    ASSERT_TRUE(until([&] { return helmet.isDead(); }));
    EXPECT_EQ(helmet.getState(), Mole::kEscaped);
    EXPECT_EQ(stolen.getHolder(), &helmet);
    EXPECT_EQ(helmet.getHitsLeft(), 5);

    std::vector<PickCircle> circles;
    owl.collectPickCircles(circles);
    ASSERT_EQ(circles.size(), 1u);
    owl.click();
    EXPECT_TRUE(owl.getEffectModel()->isPlaying());
    ASSERT_TRUE(until([&] { return owl.isDead(); }, 3000));
}

}  // namespace
}  // namespace vek::test
