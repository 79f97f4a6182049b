// Tags riding curves in the model generator: where a tag is along its path and where it looks,
// the part of the animation it travels in, and the XML forms read back by the engine's readers.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelBuilder.h"
#include "core/Matrix4f.h"
#include "resource/MOModel.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/ResourceData.h"

namespace quorlund::models {
namespace {

using tesk::Vector3f;

TagPath straight() {
    TagPath path;
    path.tag = "tag_a";
    path.points = {{0, 0, 10}, {100, 0, 10}, {200, 0, 10}};
    return path;
}

// -y of the tag's matrix (row vectors: minus the second row).
Vector3f facing(tesk::MOTag tag) {
    tesk::Matrix4f m;
    tag.getMatrix(m);
    return {-m[4], -m[5], -m[6]};
}

TEST(TagPath, TagsFollowTheCurveAndLookAhead) {
    TagPath path = straight();
    EXPECT_EQ(ModelBuilder::tagOnPath(path, 0.0f).position, Vector3f(0, 0, 10));
    EXPECT_NEAR(ModelBuilder::tagOnPath(path, 0.5f).position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(ModelBuilder::tagOnPath(path, 1.0f).position.x, 200.0f, 1e-3f);
    const Vector3f ahead = facing(ModelBuilder::tagOnPath(path, 0.3f));
    EXPECT_NEAR(ahead.x, 1.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
    // Travelling only in the middle half: still at the start before, at the end after.
    path.from = 0.25f;
    path.to = 0.75f;
    EXPECT_EQ(ModelBuilder::tagOnPath(path, 0.1f).position, Vector3f(0, 0, 10));
    EXPECT_NEAR(ModelBuilder::tagOnPath(path, 0.5f).position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(ModelBuilder::tagOnPath(path, 0.9f).position.x, 200.0f, 1e-3f);
    // A turn is undone first: a model turned by it again looks ahead.
    path.turn = tesk::Quaternionf::fromEuler(0.0f, 3.14159265f, 0.0f).conjugate();
    const tesk::MOTag turned = ModelBuilder::tagOnPath(path, 0.5f);
    tesk::MOTag again = turned;
    again.rotation =
        tesk::Quaternionf::multiply(tesk::Quaternionf::fromEuler(0.0f, 3.14159265f, 0.0f), turned.rotation);
    EXPECT_NEAR(facing(again).x, 1.0f, 1e-4f);
}

TEST(TagPath, XmlPathModelAndAnimationReadBack) {
    ModelDescription description;
    description.file = "route.mox";
    PervertexAnimation animation;
    animation.name = "process";
    animation.file = "route.moxva";
    animation.duration = 2.0f;
    animation.frameRate = 5;
    animation.cyclic = false;
    animation.tagPaths = {straight()};
    description.morphs = {animation};
    const ModelBuilder builder(description);
    EXPECT_FALSE(builder.hasGeometry());

    tesk::MOModel model;
    tesk::ResourceData modelRecord("store/models/route.mox", builder.modelXml());
    ASSERT_TRUE(model.loadFromResource(modelRecord));
    ASSERT_NE(model.getTag("tag_a"), nullptr);
    EXPECT_EQ(model.getTag("tag_a")->position, Vector3f(0, 0, 10));

    const auto built = builder.pervertex(animation);
    tesk::ResourceData animationRecord("store/models/animation/route.moxva",
                                       ModelBuilder::pervertexXml(*built));
    tesk::MOPervertexAnimation read;
    ASSERT_TRUE(read.LoadFromResource(animationRecord));
    EXPECT_EQ(read.GetName(), "process");
    ASSERT_EQ(read.frames.size(), 11u);
    EXPECT_NEAR(read.frames[10].tags[0].position.x, 200.0f, 1e-2f);
    ASSERT_TRUE(model.AddAnimation(&read));
    model.play("process");
    model.update(1.0f);
    EXPECT_NEAR(model.getTag("tag_a")->position.x, 100.0f, 1.0f);
}

}  // namespace
}  // namespace quorlund::models
