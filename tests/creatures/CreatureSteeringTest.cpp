// Steering and walking: the field's edges, turning, arriving, pushing apart, the bear's wider
// berth, crowds and random view points.
#include <cmath>
#include <numbers>

#include "CreatureFixture.h"
#include "model/CreatureSteering.h"

namespace vek::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(CreatureGeometry, SegmentsCrossTheFieldEdges) {
    // The rect is left, top, right, bottom and y grows downwards, so y = 50 is the bottom edge.
    const tesk::Rect rect{-100, -50, 100, 50};
    struct Case {
        tesk::Vector3f a, b;
        bool crosses;
        tesk::Vector3f point, normal;
    } cases[] = {
        {{0, 0, 0}, {50, 0, 0}, false, {}, {}},
        // Edges run from top to bottom and from left to right; the normal is that turned by -90°.
        {{0, 0, 0}, {150, 0, 0}, true, {100, 0, 0}, {1, 0, 0}},     // right edge
        {{0, 0, 0}, {-150, 0, 0}, true, {-100, 0, 0}, {1, 0, 0}},   // left edge
        {{0, 0, 7}, {0, 80, 3}, true, {0, 50, 0}, {0, -1, 0}},      // bottom edge; z is dropped
        {{0, 0, 0}, {0, -80, 0}, true, {0, -50, 0}, {0, -1, 0}},    // top edge
        {{0, 0, 0}, {100, 0, 0}, true, {100, 0, 0}, {1, 0, 0}},     // ending on the edge counts
        {{-150, 0, 0}, {-150, 20, 0}, false, {}, {}},               // parallel and outside
    };
    for (const Case& c : cases) {
        tesk::Vector3f point, normal;
        ASSERT_EQ(segmentCrossesRect(rect, c.a, c.b, point, normal), c.crosses) << c.b.x << "," << c.b.y;
        if (c.crosses) {
            EXPECT_NEAR(point.x, c.point.x, 1e-4f);
            EXPECT_NEAR(point.y, c.point.y, 1e-4f);
            EXPECT_EQ(point.z, 0.0f);
            EXPECT_NEAR(normal.x, c.normal.x, 1e-5f);
            EXPECT_NEAR(normal.y, c.normal.y, 1e-5f);
        }
    }
    // Through a corner region: the later edge (bottom after right) wins.
    tesk::Vector3f point, normal;
    // The segment follows y = x - 50 and meets x = 100 at y = 50, the corner shared by both edges.
    ASSERT_TRUE(segmentCrossesRect(rect, {90, 40, 0}, {130, 80, 0}, point, normal));
    EXPECT_NEAR(point.y, 50.0f, 1e-4f);

    EXPECT_FALSE(isOutsideRect(rect, {0, 0, 0}));
    EXPECT_TRUE(isOutsideRect(rect, {100, 0, 0})) << "the edge is outside";
    EXPECT_TRUE(isOutsideRect(rect, {0, -50, 0}));
    EXPECT_TRUE(isOutsideRect(rect, {0, 60, 0}));

    // A vector of length 2 comes back with length 1: the result is a unit direction, and a
    // positive quarter turn takes +x to +y.
    const tesk::Vector3f turned = rotateDirection({2, 0, 0}, kPi / 2);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    EXPECT_EQ(turned.z, 0.0f);
}

class Steering : public CreatureTest {
protected:
    Steering() : CreatureTest(false) {}

    // A creature 2 r = 40 wide (radius 20) standing at (x, y).
    Creature* make(int type, float x, float y) {
        // The field takes ownership through adopt; the pointer handed back is for the test's use
        // while the creature stays in the field. At speed 100 a frame of 16 ms is worth 1.6 units
        // and one of 100 ms is worth 10.
        auto creature = std::make_unique<Creature>(type, &content);
        creature->init(&field);
        creature->setModel(fakeModel({-20, -20, 0}, {20, 20, 30}, {{"idle", 1.0f}, {"walk", 1.0f}}));
        creature->setPosition(x, y, 0);
        creature->setSpeed(100);
        return field.adopt(std::move(creature));
    }
};

// Heading 0 faces -y and both targets lie straight behind, so the turn timer decides. At 0 the cow
// stops and turns by 1.8 x 0.016 = 0.0288 rad. At 1.5 the pig swings round by pi, its timer goes
// back to zero and it walks on in the same step.
TEST_F(Steering, ATargetBehindStopsTheWalkerUnlessItTurnedOverASecondAgo) {
    Creature* cow = make(Creature::kCow, 0, 0);
    cow->setHeading(0);  // facing -y
    cow->setTarget({0, 300, 0});
    cow->setAction(Creature::kWalk);
    cow->setTurnTimer(0);
    clock.advance(16);
    cow->walkStep();
    EXPECT_EQ(cow->getAction(), Creature::kIdleWait);
    EXPECT_EQ(cow->getModel()->getCurrentAnimation()->GetName(), "idle");
    EXPECT_NEAR(cow->getHeading(), 1.8f * 0.016f, 1e-4f) << "it still turns at its rate";

    Creature* pig = make(Creature::kPig, 300, 0);
    pig->setHeading(0);
    pig->setTarget({300, 300, 0});
    pig->setAction(Creature::kWalk);
    pig->setTurnTimer(1.5f);
    pig->walkStep();
    EXPECT_EQ(pig->getAction(), Creature::kWalk);
    EXPECT_NEAR(pig->getHeading(), kPi, 1e-4f) << "the sharp turn is taken at once";
    EXPECT_EQ(pig->getTurnTimer(), 0.0f);
    // Facing +y now: the model's rotation block turned with it.
    EXPECT_NEAR(pig->getModel()->transform[0], -1.0f, 1e-5f);
    EXPECT_GT(pig->getPosition().y, 0.0f);
}

// The target (60, -70) is about 92 away, inside the arrival distance of 100, so walkStep returns
// true and leaves the position alone.
TEST_F(Steering, NearTheTargetTheWalkerArrivesWithoutMoving) {
    Creature* cow = make(Creature::kCow, 0, 0);
    cow->setTarget({60, -70, 0});
    clock.advance(16);
    EXPECT_TRUE(cow->walkStep());
    EXPECT_EQ(cow->getPosition(), tesk::Vector3f(0, 0, 0));
    EXPECT_FALSE(cow->goTo({99, 0, 0})) << "within 100 nothing changes";
    EXPECT_TRUE(cow->goTo({101, 0, 0}));
    EXPECT_EQ(cow->getAction(), Creature::kWalk);
}

TEST_F(Steering, OverlappingCreaturesArePushedApart) {
    Creature* walker = make(Creature::kCow, 0, 0);
    Creature* standing = make(Creature::kPig, 30, 0);
    walker->setHeading(kPi / 2);  // facing +x, towards the pig
    walker->setTarget({500, 0, 0});
    walker->setAction(Creature::kWalk);
    clock.advance(100);
    walker->walkStep();
    // step 10 along +x; at 40 the overlap is (40 + 20) - 20 = 40... from the new point.
    const float stepX = 10.0f;
    // Two such creatures touch at 40 + 20 = 60 and the pig is 20 away after the step, so the
    // overlap is 40. The walker gives way by half of the overlap plus 10, here 25, and ends at 10
    // - 25 = -15, behind its start.
    const float overlap = (40.0f + 20.0f) - (30.0f - stepX);
    EXPECT_NEAR(walker->getPosition().x, stepX - (overlap + 10.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(walker->getPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(walker->getAction() == Creature::kIdle || walker->getAction() == Creature::kIdleWait);
    EXPECT_EQ(standing->getPosition(), tesk::Vector3f(30, 0, 0));
}

TEST_F(Steering, NobodyIsPushedWithABearAmongMoreThanFourOrInACrowd) {
    for (int crowd : {0, 1}) {
        // Who is in the field decides the result, so each pass starts from an empty one: five
        // creatures including a bear first, then twelve without one. The extra ones stand far off
        // and count without touching the walker, which keeps its full step of 10 through the pig.
        field.clear();
        Creature* walker = make(Creature::kCow, 0, 0);
        make(Creature::kPig, 30, 0);
        if (crowd == 0) {
            make(Creature::kBear, 400, 400);
            make(Creature::kSheep, -400, 400);
            make(Creature::kSheep, -300, 400);
        } else {
            for (int index = 0; index < 10; ++index) {
                make(Creature::kChicken, -350.0f + 60.0f * static_cast<float>(index), -500);
            }
        }
        walker->setHeading(kPi / 2);
        walker->setTarget({500, 0, 0});
        walker->setAction(Creature::kWalk);
        clock.advance(100);
        walker->walkStep();
        EXPECT_NEAR(walker->getPosition().x, 10.0f, 1e-3f) << (crowd ? "crowd" : "bear");
        EXPECT_EQ(walker->getAction(), Creature::kWalk);
    }
}

// All three stand at the origin and the asker's place is passed in. For the bear, 48 + 11.43 =
// 59.43 is still below 60 and collides, while 49.5 + 11.43 = 60.93 does not.
TEST_F(Steering, ABearCollidesOnlyWhenAThirdAndAHalfOfTheOtherCloser) {
    Creature* cow = make(Creature::kCow, 0, 0);
    Creature* bear = make(Creature::kBear, 0, 0);
    Creature* pig = make(Creature::kPig, 0, 0);
    const std::vector<Creature*> justBear{bear};
    const std::vector<Creature*> justPig{pig};
    // Widths 40, radius 20: a non-bear collides below 60; a bear's distance grows by 40 / 3.5.
    EXPECT_EQ(cow->findCollidingCreature(justPig, {59, 0, 0}, 20), pig);
    EXPECT_EQ(cow->findCollidingCreature(justPig, {61, 0, 0}, 20), nullptr);
    EXPECT_EQ(cow->findCollidingCreature(justBear, {48, 0, 0}, 20), bear);
    EXPECT_EQ(cow->findCollidingCreature(justBear, {49.5f, 0, 0}, 20), nullptr);
    EXPECT_EQ(bear->findCollidingCreature(justPig, {49.5f, 0, 0}, 20), nullptr) << "also when the asker is the bear";
    // The overlap of 60 - 50 = 10 goes on top of what the caller already holds, so the variable
    // must be initialised before the call.
    float overlap = 5;
    EXPECT_EQ(cow->findCollidingCreature(justPig, {50, 0, 0}, 20, &overlap), pig);
    EXPECT_NEAR(overlap, 15.0f, 1e-4f) << "the overlap is added";
    EXPECT_EQ(cow->findCollidingCreature({cow}, {0, 0, 0}, 20), nullptr) << "never itself";
}

// Cow, pig and ten chickens make twelve. The pig is well within touching distance and the replan
// timer stands at 1, yet the path is reported as clear and the target is kept.
TEST_F(Steering, ACrowdOfTwelveNeverReplans) {
    Creature* cow = make(Creature::kCow, 0, 0);
    make(Creature::kPig, 10, 0);
    for (int index = 0; index < 10; ++index) {
        make(Creature::kChicken, -350.0f + 60.0f * static_cast<float>(index), -500);
    }
    cow->setTarget({0, -300, 0});
    cow->setReplanTimer(1.0f);
    EXPECT_TRUE(cow->checkPath());
    EXPECT_EQ(cow->getTarget(), tesk::Vector3f(0, -300, 0));
    EXPECT_EQ(cow->getAction(), Creature::kIdle);
}

// The probe is 22 long and reaches x = 402, past the edge. The far target is replaced by one at
// 360, and the replan timer starts over.
TEST_F(Steering, AFeelerLeavingTheFieldReflectsTheTarget) {
    Creature* cow = make(Creature::kCow, 380, 0);
    cow->setTarget({1000, 0, 0});
    cow->setReplanTimer(1.0f);
    EXPECT_FALSE(cow->checkPath());
    // The probe (1.1 r) crosses the right edge at 400: the target bounces back inside.
    EXPECT_LT(cow->getTarget().x, 400.0f);
    EXPECT_NEAR(cow->getTarget().x, 400.0f - 2.0f * 20.0f, 1e-3f);
    EXPECT_EQ(cow->getReplanTimer(), 0.0f);
}

TEST_F(Steering, ABlockedWalkerDetoursOrStops) {
    Creature* cow = make(Creature::kCow, 0, 0);
    make(Creature::kPig, 20, 0);
    cow->setTarget({0, -300, 0});
    cow->setAction(Creature::kWalk);
    cow->setReplanTimer(1.0f);
    // Both outcomes are acceptable, and the returned flag tells which one to check: true keeps the
    // cow walking to a detour 74 units away, false leaves it waiting with its own position as the
    // target.
    const bool kept = cow->checkPath();
    if (kept) {
        const float d = tesk::Vector3f::distance(cow->getTarget(), {0, 0, 0});
        EXPECT_NEAR(d, 3.7f * 20.0f, 1e-2f) << "a detour 3.7 r away";
    } else {
        EXPECT_EQ(cow->getAction(), Creature::kIdleWait);
        EXPECT_EQ(cow->getTarget(), cow->getPosition());
    }
}

TEST_F(Steering, ARandomViewPointThatLeavesTheFieldIsMirrored) {
    Creature* cow = make(Creature::kCow, 380, 0);
    cow->setTarget({1000, 0, 0});
    // The point is random, hence the repeats. It lies 40 / 1.2 x 5 = 166.7 from the cow, so one
    // straight ahead would be far past the edge at 400; mirroring puts it behind the cow at an
    // unchanged distance.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const tesk::Vector3f point = cow->randomViewPoint();
        EXPECT_LT(point.x, 380.0f) << "behind the cow, inside the field";
        EXPECT_NEAR(tesk::Vector3f::distance(point, {380, 0, 0}), 40.0f / 1.2f * 5.0f, 1e-2f);
    }
}

}  // namespace
}  // namespace vek::test
