// Shooting targets, butterflies and birds with the shipped models on the recording device and a
// fake clock: pick circles per sub-kind, path passes with pauses, the shot and its burst, fish
// steering, the frame-step clamp, targets without their path, and riders of path tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "FieldFixture.h"
#include "core/Random.h"
#include "model/Bird.h"
#include "model/Butterfly.h"
#include "model/FieldEntityTools.h"
#include "model/Shooting.h"
#include "platform/gfx/Types.h"
#include "resource/ContentManager.h"
#include "resource/MOMaterial.h"
#include "resource/MOTag.h"
#include "resource/WrappedMesh.h"

namespace vek::test {
namespace {

using tesk::Vector3f;

class ShootingTest : public FieldTest {
protected:
    std::vector<PickCircle> circles(Entity& entity) {
        std::vector<PickCircle> out;
        entity.collectPickCircles(out);
        return out;
    }
};

TEST_F(ShootingTest, EverySubKindPicksWithItsRadiusWhereItShows) {
    struct Case {
        int subKind;
        float radius;
    };
    const Case cases[] = {{Shooting::kBird, 70},      {Shooting::kSmallBird, 70},  {Shooting::kApple, 70},
                          {Shooting::kAshberry, 70},  {Shooting::kButterfly, 35},  {Shooting::kCarp, 70},
                          {Shooting::kSmallFish, 70}, {Shooting::kFrog, 70},       {Shooting::kOwl, 70},
                          {Shooting::kMaple, 70},     {Shooting::kTumbleweed, 70}, {Shooting::kWeb, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subKind);
        Shooting target(c.subKind, "game_grand_farm_owl_path");
        target.setPickId(true, 77);
        target.setPosition(400, 300, 0);
        frame(target);
        const std::vector<PickCircle> found = circles(target);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_FLOAT_EQ(found[0].radius, c.radius);
        EXPECT_EQ(found[0].pickId, 77u);
        // The circle sits where the target is drawn.
        const Vector3f drawn = target.getModel()->transform.getTranslation();
        if (target.isOnPath() || c.subKind == Shooting::kOwl) {
            EXPECT_NEAR(found[0].x, drawn.x, 0.01f);
            EXPECT_NEAR(found[0].y, drawn.y, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(found[0].x, target.getPosition().x);
        }
        device->clearRecords();
        target.drawPickShape();
        EXPECT_FALSE(device->getDraws().empty());
    }
    // The bee first waits out its pause: nothing to pick until it flies.
    Shooting bee(Shooting::kBee);
    frame(bee);
    EXPECT_TRUE(circles(bee).empty());
    EXPECT_GE(bee.getPause(), 19.0f);
    ASSERT_TRUE(runUntil(
        bee, [&] { return bee.isPathPlaying(); }, 61000, 60));
    frame(bee);
    ASSERT_EQ(circles(bee).size(), 1u);
    EXPECT_FLOAT_EQ(circles(bee)[0].radius, 35.0f);
}

// Copies of one path share its tags: two targets on one path, drawn one after the other, are
// each picked where each was drawn, not where the last drawn put the tags.
TEST_F(ShootingTest, TwoTargetsOnOnePathArePickedWhereEachWasDrawn) {
    for (const int kind : {Shooting::kBird, Shooting::kButterfly, Shooting::kTumbleweed}) {
        SCOPED_TRACE(kind);
        Shooting ahead(kind);
        Shooting behind(kind);
        for (int frame = 0; frame < 30; ++frame) {
            this->frame(ahead);
        }
        frame(behind);
        ASSERT_TRUE(ahead.isPathPlaying());
        const std::vector<PickCircle> found = circles(ahead);
        ASSERT_EQ(found.size(), 1u);
        // Where the ahead target was drawn: its model on the tag (the butterfly only turned).
        const Vector3f drawn = ahead.getModel()->transform.getTranslation();
        EXPECT_NEAR(found[0].x, drawn.x, 0.01f);
        EXPECT_NEAR(found[0].y, drawn.y, 0.01f);
        EXPECT_NEAR(found[0].z, drawn.z, 0.01f);
    }
}

TEST_F(ShootingTest, ABirdPausesBetweenPassesAndCannotBePickedThen) {
    Shooting bird(Shooting::kBird);
    ASSERT_TRUE(bird.isPathPlaying());
    frame(bird);
    EXPECT_EQ(circles(bird).size(), 1u);
    // The first pass has no pause after it; the next one is drawn then: 20 to 59 s.
    ASSERT_TRUE(runUntil(
        bird, [&] { return !bird.isPathPlaying(); }, 20000, 60));
    frame(bird, 60);
    ASSERT_TRUE(bird.isPathPlaying());
    ASSERT_TRUE(runUntil(
        bird, [&] { return !bird.isPathPlaying(); }, 20000, 60));
    frame(bird, 60);
    // Between passes it is drawn and picked nowhere.
    EXPECT_GE(bird.getPause(), 19.0f);
    EXPECT_LT(bird.getPause(), 60.0f);
    EXPECT_TRUE(circles(bird).empty());
    device->clearRecords();
    frame(bird, 60);
    bird.drawPickShape();
    EXPECT_TRUE(device->getDraws().empty());
    ASSERT_TRUE(runUntil(
        bird, [&] { return bird.isPathPlaying(); }, 61000, 60));
    EXPECT_GE(bird.getOffset().y, 0.0f);
    EXPECT_LT(bird.getOffset().y, 2048.0f);
    frame(bird);
    EXPECT_EQ(circles(bird).size(), 1u);
}

TEST_F(ShootingTest, AShotPlaysItsBurstOnceAndTheTargetDiesWhenItEnds) {
    Shooting frog(Shooting::kFrog);
    frog.setPosition(100, 100, 0);
    frame(frog);
    frog.click();
    EXPECT_TRUE(frog.isShot());
    ASSERT_TRUE(frog.getEffectModel()->isPlaying());
    frame(frog, 100);
    const float time = frog.getEffectModel()->getTime();
    // A second click restarts nothing.
    frog.click();
    EXPECT_FLOAT_EQ(frog.getEffectModel()->getTime(), time);
    EXPECT_FALSE(frog.isDead());
    ASSERT_TRUE(runUntil(
        frog, [&] { return frog.isDead(); }, 3000));
    // The burst faced the camera and stood where the frog was.
    EXPECT_EQ(frog.getEffectModel()->transform.getTranslation(), Vector3f(100, 100, 0));
}

TEST_F(ShootingTest, AFishWithoutATargetPicksOneAtOnceAndSwimsAtMostThreeUnitsSixAFrame) {
    Shooting fish(Shooting::kCarp);
    fish.setPosition(0, 0, 0);
    frame(fish, 16);
    const Vector3f target = fish.getTarget();
    EXPECT_NE(target, Vector3f());
    EXPECT_LE(std::fabs(target.x), 256.0f);
    EXPECT_LE(std::fabs(target.y), 256.0f);
    // A long frame moves it as if 0.06 s had passed: 60 units a second.
    const Vector3f before = fish.getPosition();
    frame(fish, 500);
    EXPECT_NEAR(Vector3f::distance(before, fish.getPosition()), 60.0f * 0.06f, 0.01f);
    EXPECT_NEAR(fish.getModel()->transform.getTranslation().z, -55.0f, 0.01f);
}

// A target's material is the palette's, shared with every model painted from it: the target
// glows in its own draws (without shader programs: the texture factor added in) and leaves the
// material's glow as it found it, so that what is drawn after it, here or in the next scene,
// does not glow with it.
TEST_F(ShootingTest, ATargetGlowsInItsOwnDrawsAndLeavesItsSharedMaterialAsItFoundIt) {
    for (const int kind : {Shooting::kBird, Shooting::kButterfly, Shooting::kOwl, Shooting::kTumbleweed,
                           Shooting::kApple, Shooting::kFrog}) {
        SCOPED_TRACE(kind);
        Shooting target(kind, "game_grand_farm_owl_path");
        target.setPosition(400, 300, 0);
        tesk::MOMaterial* material = target.getModel()->getWrappedMeshAt(0)->getMaterial();
        ASSERT_NE(material, nullptr);
        material->highlight = 0.0f;
        device->clearRecords();
        frame(target);
        const auto& draws = device->getDraws();
        const bool glowed = std::any_of(draws.begin(), draws.end(), [](const auto& draw) {
            return draw.stage0[tesk::gfx::TSS::ColorArg2] == tesk::gfx::TexArg::TFactor;
        });
        EXPECT_TRUE(glowed);
        EXPECT_EQ(material->highlight, 0.0f);
    }
}

TEST_F(ShootingTest, ATargetWithoutItsPathOrTagIsNeitherDrawnNorPicked) {
    Shooting owl(Shooting::kOwl, "no_such_owl_path");
    owl.setPickId(true, 5);
    device->clearRecords();
    frame(owl);
    owl.drawPickShape();
    EXPECT_TRUE(device->getDraws().empty());
    EXPECT_TRUE(circles(owl).empty());
}

TEST_F(ShootingTest, AnOwlFliesItsPathToAPerchAndIdlesThere) {
    Shooting owl(Shooting::kOwl, "game_grand_farm_owl_path");
    frame(owl);
    const Vector3f start = owl.getPosition();
    ASSERT_TRUE(runUntil(
        owl, [&] { return !owl.isPathPlaying(); }, 20000, 60));
    frame(owl);
    EXPECT_GT(Vector3f::distance(start, owl.getPosition()), 500.0f);
    EXPECT_EQ(owl.getModel()->getCurrentAnimation(), owl.getModel()->getAnimation("idle"));
    // The perch is the tag's end, and the owl still answers clicks there.
    EXPECT_EQ(circles(owl).size(), 1u);
}

TEST_F(ShootingTest, ALandingOwlFliesStraightToItsPerch) {
    Shooting owl(Shooting::kOwl, "game_grand_farm_owl_path");
    owl.startLanding({0, 0, 300}, {90, 0, 300});
    for (int step = 0; step < 9; ++step) {
        frame(owl);
    }
    EXPECT_NEAR(owl.getPosition().x, 81.0f, 0.01f);
    ASSERT_TRUE(runUntil(
        owl, [&] { return owl.getModel()->getCurrentAnimation() == owl.getModel()->getAnimation("idle"); }));
    EXPECT_LE(Vector3f::distance(owl.getPosition(), {90, 0, 300}), 12.0f);
}

// A rider's model stands on its tag.
void expectRidesTag(tesk::MOModel& model, tesk::MOModel& path, tesk::MOTag* tag) {
    ASSERT_NE(tag, nullptr);
    const tesk::Matrix4f onTag = tagTransform(path, tag);
    const Vector3f at = model.transform.getTranslation();
    EXPECT_NEAR(Vector3f::distance(at, onTag.getTranslation()), 0.0f, 0.01f);
}

TEST_F(ShootingTest, ButterfliesAndBirdsRideTheirTags) {
    Butterfly butterfly(2);
    EXPECT_EQ(butterfly.getKind(), Entity::kButterfly);
    EXPECT_EQ(butterfly.getTagName(), "butterfly_tag_2");
    for (int step = 0; step < 40; ++step) {
        frame(butterfly, 100);
    }
    butterfly.update();
    expectRidesTag(*butterfly.getModel(), *butterfly.getPath(), butterfly.getTag());
    // The path's tags carry the butterfly's turn undone: it flies upright, looking ahead.
    EXPECT_NEAR(butterfly.getModel()->transform[10], 1.0f, 0.01f);
    const Vector3f from = butterfly.getModel()->transform.getTranslation();
    frame(butterfly, 100);
    butterfly.getPath()->update(0.5f);
    butterfly.update();
    Vector3f way = butterfly.getModel()->transform.getTranslation() - from;
    way.z = 0;
    const tesk::Matrix4f& m = butterfly.getModel()->transform;
    EXPECT_GT(Vector3f::dot(Vector3f(-m[4], -m[5], -m[6]), way.normalized()), 0.8f);
    butterfly.setPickId(true, 9);
    ASSERT_EQ(circles(butterfly).size(), 1u);
    EXPECT_FLOAT_EQ(circles(butterfly)[0].radius, 70.0f);
    butterfly.click();
    EXPECT_TRUE(butterfly.isDead());

    Bird bird;
    EXPECT_EQ(bird.getKind(), Entity::kBird);
    frame(bird);  // empty: nothing happens
    std::unique_ptr<tesk::MOModel> path =
        loadFieldModel("test", "store/models/bird_path.mob", {"store/models/animation/bird_path.moxva"});
    path->play("process");
    bird.setPath(loadFieldModel("test", "store/models/bird.mob", {"store/models/animation/bird_fly.mobsa"}),
                 std::move(path), "tag_bird_3");
    for (int step = 0; step < 20; ++step) {
        frame(bird, 100);
    }
    bird.update();
    EXPECT_EQ(bird.getTagName(), "tag_bird_3");
    expectRidesTag(*bird.getModel(), *bird.getPath(), bird.getTag());
    bird.click();
    EXPECT_FALSE(bird.isDead());
    EXPECT_TRUE(circles(bird).empty());
}

}  // namespace
}  // namespace vek::test
