/*
 * Drives MOModel's animation playback by hand and checks the poses it produces. Animations are
 * built in code with positions that encode the frame, so one coordinate shows which frames were
 * blended and by how much. A test starts a clip with play(), moves time on with update() in
 * seconds, and then reads frame numbers, joints, skinned vertices or tags. The skeletal fixture
 * covers timing, cross-fading, reverse play and instances; the per-vertex one covers meshes and
 * tags that are stored whole for each frame. The remaining tests check a tag's matrix, a tag that
 * follows its joint, and the lookup of a tag by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModelFixtures.h"
#include "core/Quaternionf.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/MOObject.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/MOSkeletalAnimation.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

// A skeletal animation over twoJoints() whose child joint sits at x = offset + frame index.
std::unique_ptr<MOSkeletalAnimation> slide(const std::string& name, int frames, int rate, float offset,
                                          float step = 1.0f) {
    auto animation = std::make_unique<MOSkeletalAnimation>();
    animation->setAnimationName(name);
    animation->setTiming(0, rate);
    for (int frame = 0; frame < frames; ++frame) {
        MOSkeleton pose = twoJoints();
        // With a step of 0 all frames hold the same pose, so any change in x must come from
        // blending with another clip.
        pose.joints[1].position = {offset + step * static_cast<float>(frame), 0, 1};
        animation->addFrame(pose);
    }
    return animation;
}

// A skinned model with two clips. The fixture owns the animations and the model gets plain
// pointers to them, so they must stay alive for as long as a test plays them.
class SkeletalPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        ModelWriter writer;
        writer.skeleton = twoJoints();
        writer.meshes.push_back({"body", "", quad("body", 0.0f, 1)});
        // These three tags differ only in how they name a parent: joint 2 counted from one, none
        // at all, and 0. Only the first may move with the skeleton.
        writer.tags.push_back(tag("head", {0, 0, 0.5f}, 2));
        writer.tags.push_back(tag("fixed", {7, 7, 7}, MOTag::kNoParentBone));
        writer.tags.push_back(tag("zero", {3, 3, 3}, 0));
        auto source = record("store/models/fixture.mob", writer.toBinary());
        ASSERT_TRUE(model.loadFromResource(*source));
        ASSERT_TRUE(model.AddAnimation(walk.get()));
        ASSERT_TRUE(model.AddAnimation(run.get()));
    }

    // The x of the child joint in the current pose. For "walk" it equals the position in frames,
    // such as 2.5 halfway between frames 2 and 3.
    float childX() const { return model.getAnimatedSkeleton()->joints[1].position.x; }

    MOModel model;
    // Ten frames at ten a second: the last frame is reached at 0.9 s, while a loop takes the full
    // 1.0 s.
    std::unique_ptr<MOSkeletalAnimation> walk = slide("walk", 10, 10, 0.0f);
    std::unique_ptr<MOSkeletalAnimation> run = slide("run", 4, 10, 100.0f, 0.0f);
};

TEST_F(SkeletalPlayback, FramesTimesAndStops) {
    struct Case {
        const char* label;
        bool loop;
        std::vector<float> steps;
        int frame;
        int next;
        float time;
        bool playing;
    } cases[] = {
        {"one-shot reaches its last frame", false, {0.9f}, 9, 9, 0.9f, false},
        {"one-shot in steps", false, {0.5f, 0.5f}, 9, 9, 0.9f, false},
        {"between frames", false, {0.25f}, 2, 3, 0.25f, true},
        {"loop wraps", true, {2.5f}, 5, 5, 0.5f, true},
        {"loop past the end", true, {0.95f}, 9, 0, 0.95f, true},
        {"not a number", false, {std::numeric_limits<float>::quiet_NaN()}, 0, 1, 0.001f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one model, so play() has to restart the clip even when it is already the
        // current one.
        model.play("walk");
        model.setLoop(c.loop);
        for (float step : c.steps) {
            model.update(step);
        }
        EXPECT_EQ(model.getFrame(), c.frame);
        EXPECT_EQ(model.getNextFrame(), c.next);
        EXPECT_NEAR(model.getTime(), c.time, 1e-5f);
        EXPECT_EQ(model.isPlaying(), c.playing);
    }
}

TEST_F(SkeletalPlayback, FinishedOneShotHoldsItsLastFrame) {
    model.play("walk");
    model.update(0.85f);
    // The total of 0.95 s lies beyond the last frame at 0.9 s. A clip that does not loop must hold
    // frame 9 there, where a looping one would already blend towards frame 0.
    model.update(0.1f);
    EXPECT_FALSE(model.isPlaying());
    EXPECT_NEAR(childX(), 9.0f, 1e-5f);
}

// One pose has to reach the joints, the skinned vertices and the tags. Expected values follow from
// the child joint at (2.5, 0, 1).
TEST_F(SkeletalPlayback, PoseSkinsMeshAndMovesParentedTags) {
    model.play("walk");
    model.update(0.25f);  // halfway from frame 2 to frame 3
    EXPECT_NEAR(childX(), 2.5f, 1e-5f);
    const MOMesh* mesh = model.getFirstMesh();
    // Vertex (1, 1, 0) is weighted to the child joint at (2.5, 0, 1).
    EXPECT_NEAR(mesh->getBufferVertices()[2].position.x, 3.5f, 1e-5f);
    EXPECT_NEAR(mesh->getBufferVertices()[2].position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh->getBufferVertices()[2].position.z, 1.0f, 1e-5f);

    Matrix4f matrix;
    // The tag sits 0.5 above its joint in z, so its matrix puts it at x = 2.5 and z = 1 + 0.5.
    // Elements 12 to 14 hold the translation.
    model.getTag("head")->getMatrix(matrix);
    EXPECT_NEAR(matrix[12], 2.5f, 1e-5f);
    EXPECT_NEAR(matrix[14], 1.5f, 1e-5f);
    EXPECT_EQ(model.getTag("fixed")->position, Vector3f(7, 7, 7));
    EXPECT_EQ(model.getTag("zero")->position, Vector3f(3, 3, 3));
}

// Changing clips fades for 0.25 s from the old clip's whole frame, not from its blended pose: at
// 0.35 s "walk" stands at 3.5, but the fade starts at x = 3. Halfway through, at 0.125 s, x is 3 +
// (100 - 3) / 2 = 51.5. The new clip's own clock waits until the fade is over, which is why its
// frame is still 0 then and becomes 1 only after a further 0.1 s.
TEST_F(SkeletalPlayback, CrossFadeBlendsFromTheOldFrameOverAQuarterSecond) {
    model.play("walk");
    model.update(0.35f);  // walk frame 3
    model.play("run");
    EXPECT_TRUE(model.isCrossFading());
    EXPECT_NEAR(childX(), 3.0f, 1e-5f);
    model.update(0.125f);
    EXPECT_NEAR(childX(), 51.5f, 1e-4f);
    EXPECT_EQ(model.getFrame(), 0);
    model.update(0.125f);
    EXPECT_NEAR(childX(), 100.0f, 1e-4f);
    EXPECT_FALSE(model.isCrossFading());
    model.update(0.1f);
    EXPECT_EQ(model.getFrame(), 1);
}

// A caller that moved away from a clip must not see it go on: an unknown name stops playback on
// the pose it had, whether it comes through SetAnimation or play.
TEST_F(SkeletalPlayback, UnknownNameLeavesNoCurrentAnimation) {
    for (const bool throughPlay : {false, true}) {
        // The clip is started again in each round because the round before ended with no current
        // animation.
        model.play("walk");
        model.update(0.25f);
        const int frame = model.getFrame();
        const float x = childX();
        CapturedLog log;
        if (throughPlay) {
            model.play("fly");
        } else {
            EXPECT_FALSE(model.SetAnimation("fly"));
        }
        EXPECT_EQ(model.getCurrentAnimation(), nullptr) << throughPlay;
        // Exactly one message is expected on either route, so play() must not add a report of its
        // own.
        EXPECT_EQ(log.count("MOModel::SetAnimation() Animation 'fly' does not exist\n"), 1u)
            << throughPlay << "\n" << log.entries();
        model.update(0.3f);
        EXPECT_EQ(model.getFrame(), frame) << throughPlay;
        // Exact equality is meant: the pose has to be left alone, not computed again to nearly the
        // same value.
        EXPECT_EQ(childX(), x) << throughPlay;
    }
}

// In reverse the clock starts at the clip's full length, 10 frames / 10 per second = 1.0 s, and
// runs down. At 0.75 s the position is 7.5, and the next frame is the lower one, 6. The direction
// is set before play() so that the clip starts from its end. A step larger than the time left
// stops at frame 0.
TEST_F(SkeletalPlayback, ReverseRunsBackToTheFirstFrame) {
    model.setReverse(true);
    model.play("walk");
    model.update(0.25f);  // 1.0 - 0.25
    EXPECT_NEAR(model.getTime(), 0.75f, 1e-5f);
    EXPECT_EQ(model.getFrame(), 7);
    EXPECT_EQ(model.getNextFrame(), 6);
    model.update(5.0f);
    EXPECT_EQ(model.getFrame(), 0);
    EXPECT_FALSE(model.isPlaying());
}

// Refused are a null pointer, a clip without frames, a clip with a rate of 0, a second clip under
// a name already in use, and a clip whose joint count differs from the model's two. The name clash
// must leave the first clip in place, not replace it.
TEST_F(SkeletalPlayback, UnusableAnimationsAreRefused) {
    CapturedLog log;
    EXPECT_FALSE(model.AddAnimation(nullptr));
    auto empty = slide("empty", 0, 10, 0.0f);
    EXPECT_FALSE(model.AddAnimation(empty.get()));
    auto still = slide("still", 3, 0, 0.0f);
    EXPECT_FALSE(model.AddAnimation(still.get()));
    auto other = slide("walk", 3, 10, 0.0f);
    EXPECT_FALSE(model.AddAnimation(other.get()));
    EXPECT_EQ(model.getAnimation("walk"), walk.get());
    auto wide = std::make_unique<MOSkeletalAnimation>();
    wide->setAnimationName("wide");
    wide->setTiming(0, 10);
    wide->addFrame(MOSkeleton(3));
    EXPECT_FALSE(model.AddAnimation(wide.get()));
    const std::string text = log.entries();
    EXPECT_NE(text.find("Animation is empty"), std::string::npos);
    EXPECT_NE(text.find("Wrong joints count"), std::string::npos);
    EXPECT_NE(text.find("has no frames or no frame rate"), std::string::npos);
}

// An instance returns the very same mesh and tag objects as its master and can play clips that
// were added to the master. Its current animation and animated skeleton are its own, so stepping
// one does not move the other.
TEST_F(SkeletalPlayback, InstancesShareMeshesButPlayOnTheirOwn) {
    std::unique_ptr<MOModel> instance = model.createInstance();
    EXPECT_TRUE(instance->isInstance());
    EXPECT_EQ(instance->getMaster(), &model);
    EXPECT_EQ(instance->getFirstMesh(), model.getFirstMesh());
    EXPECT_EQ(instance->getTag("head"), model.getTag("head"));
    instance->play("run");
    model.play("walk");
    model.update(0.25f);
    EXPECT_EQ(instance->getCurrentAnimation(), run.get());
    // No update() was called on the instance: play() alone already sets the first frame's pose.
    EXPECT_NEAR(instance->getAnimatedSkeleton()->joints[1].position.x, 100.0f, 1e-5f);
    EXPECT_NEAR(childX(), 2.5f, 1e-5f);
}

// The first three rows are the turned axes times the scale of 2, and the last row is the
// translation. The point (1, 0, 0) turns to (0, -2, 0) and moves by (1, 2, 3) to (1, 0, 3).
TEST(TagMatrix, HandComputedValues) {
    MOTag value;
    value.rotation = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};  // a quarter turn about z
    value.scale = {2, 2, 2};
    value.position = {1, 2, 3};
    Matrix4f matrix;
    value.getMatrix(matrix);
    const float expected[16] = {0, -2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    for (int index = 0; index < 16; ++index) {
        EXPECT_NEAR(matrix[index], expected[index], 1e-5f) << index;
    }
    // The cache holds until the tag is marked dirty.
    value.position = {9, 9, 9};
    value.getMatrix(matrix);
    EXPECT_FLOAT_EQ(matrix[12], 1.0f);
    // Writing to the fields directly does not mark the tag, so code that changes position,
    // rotation or scale must set this flag itself before asking for the matrix.
    value.dirty = true;
    value.getMatrix(matrix);
    EXPECT_FLOAT_EQ(matrix[12], 9.0f);
}

// A tag on a turned joint has to take over the joint's rotation as well as its position. The tag's
// parent of 1 is the joint at index 0, as tags count joints from one.
TEST(TagFollowsJoint, RotationAndPosition) {
    ModelWriter writer;
    writer.skeleton = MOSkeleton(1);
    writer.skeleton.joints[0].parent = -1;
    writer.tags.push_back(tag("hand", {1, 0, 0}, 1));
    MOModel model;
    ASSERT_TRUE(model.loadFromResource(*record("store/models/arm.mob", writer.toBinary())));
    auto turn = std::make_unique<MOSkeletalAnimation>();
    turn->setAnimationName("turn");
    turn->setTiming(0, 1);
    MOSkeleton pose(1);
    pose.joints[0] = {-1, {5, 0, 0}, {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)}};
    turn->addFrame(pose);
    ASSERT_TRUE(model.AddAnimation(turn.get()));
    model.play("turn");
    const MOTag* hand = model.getTag("hand");
    // The joint's matrix turns (1, 0, 0) into (0, -1, 0), then moves it by (5, 0, 0).
    EXPECT_NEAR(hand->position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(hand->position.y, -1.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so either sign is accepted.
    EXPECT_TRUE(hand->rotation == pose.joints[0].orientation ||
                hand->rotation == Quaternionf(0, 0, -std::sqrt(0.5f), -std::sqrt(0.5f)));
}

// A one-mesh model whose per-vertex frames lift the quad to z = frame index.
class PervertexPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        ModelWriter writer;
        writer.meshes.push_back({"m", "", quad("m", 0.0f, -1)});
        writer.tags.push_back(tag("top", {0, 0, 0}, MOTag::kNoParentBone));
        ASSERT_TRUE(model.loadFromResource(*record("store/models/morph.mob", writer.toBinary())));
        std::vector<MOPervertexFrame> frames(4);
        for (int index = 0; index < 4; ++index) {
            // Buffers and tags carry the same names as the mesh and the tag in the model, and both
            // rise by one unit in z for each frame.
            frames[static_cast<size_t>(index)].buffers.push_back(quad("m", static_cast<float>(index), -1));
            frames[static_cast<size_t>(index)].tags.push_back(
                tag("top", {0, 0, static_cast<float>(index)}, MOTag::kNoParentBone));
        }
        lift.setAnimationName("lift");
        // Four frames at four a second: the last frame is reached at 0.75 s and a loop takes 1.0
        // s.
        lift.setTiming(0, 4);
        lift.setFrames(std::move(frames));
        ASSERT_TRUE(model.AddAnimation(&lift));
    }
    float meshZ() const { return model.getFirstMesh()->getBufferVertices()[0].position.z; }

    MOModel model;
    MOPervertexAnimation lift;
};

// At 0.375 s the position is 0.375 * 4 = 1.5, so mesh and tag both lie halfway between z = 1 and z
// = 2. The next step overshoots the end and must hold frame 3, not run past the stored frames.
TEST_F(PervertexPlayback, BlendsVerticesAndTagsAndStopsAtTheEnd) {
    model.play("lift");
    model.update(0.375f);  // 1.5 frames
    EXPECT_NEAR(meshZ(), 1.5f, 1e-5f);
    EXPECT_NEAR(model.getTag("top")->position.z, 1.5f, 1e-5f);
    model.update(1.0f);
    EXPECT_FALSE(model.isPlaying());
    EXPECT_EQ(model.getFrame(), 3);
    EXPECT_NEAR(meshZ(), 3.0f, 1e-5f);
    model.update(0.1f);  // the finished animation is applied once more and dropped
    EXPECT_EQ(model.getCurrentAnimation(), nullptr);
    EXPECT_NEAR(meshZ(), 3.0f, 1e-5f);
}

// The loop is four frames long, since the way from the last frame back to the first counts as
// well: 4.5 - 4 = 0.5, halfway between frames 0 and 1.
TEST_F(PervertexPlayback, LoopingWrapsToTheFirstFrame) {
    model.play("lift");
    model.setLoop(true);
    model.update(1.125f);  // 4.5 frames: half a frame into the loop
    EXPECT_EQ(model.getFrame(), 0);
    EXPECT_NEAR(meshZ(), 0.5f, 1e-5f);
    EXPECT_TRUE(model.isPlaying());
}

// At position 1.5 the tag now stays at frame 1 with z = 1.0, where blending would give 1.5.
TEST_F(PervertexPlayback, StepsTagsWhenInterpolationIsOff) {
    lift.setInterpolate(false);
    model.play("lift");
    model.update(0.375f);
    EXPECT_NEAR(model.getTag("top")->position.z, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace tesk::test

namespace tesk::test {
namespace {

// The lookup returns the model's own tag object, not a copy. An unknown name and a null model both
// give a null tag, so callers must check the result before using it.
TEST(TagObject, FindsItsTagByName) {
    ModelWriter writer;
    writer.tags.push_back(tag("chimney", {1, 2, 3}, MOTag::kNoParentBone));
    MOModel model;
    ASSERT_TRUE(model.loadFromResource(*record("store/models/house.mob", writer.toBinary())));
    const MOObject found(&model, "chimney");
    EXPECT_EQ(found.getTag(), model.getTag("chimney"));
    EXPECT_EQ(found.getModel(), &model);
    EXPECT_EQ(MOObject(&model, "door").getTag(), nullptr);
    EXPECT_EQ(MOObject(nullptr, "chimney").getTag(), nullptr);
}

}  // namespace
}  // namespace tesk::test
