// The hub's clouds: the shape reader, morphs, fading by depth and the far-to-near sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/Random.h"
#include "graphics/Camera.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "hub/RecordingRenderer.h"
#include "screens/Cloud.h"
#include "screens/CloudLayer.h"
#include "screens/CloudShapeFile.h"
#include "support/CapturedLog.h"

namespace vek {
namespace {

using test::RecordingRenderer;

// Builds a part from its place and size alone; its depth stays at whatever CloudPart starts with,
// so the sort test has to set that itself.
CloudPart part(float x, float y, float z, float radius) {
    CloudPart p;
    p.position = tesk::Vector3f(x, y, z);
    p.radius = radius;
    return p;
}

// The part count and the log are separate expectations because zero parts can mean two things:
// sound XML that holds no part, which is silent, or text that fails to parse, which is logged.
struct ShapeCase {
    const char* name;
    const char* text;
    size_t parts;
    bool logged;
};

TEST(CloudShapeFile, ReadsPartsOrLogsTheFault) {
    const ShapeCase cases[] = {
        {"two parts", "<c><part x='1' y='2' z='3' radius='4'/><part x='0' y='0' z='0' radius='1'/></c>", 2, false},
        {"any root name, other elements ignored", "<shape><puff/><part x='1'/><note>x</note></shape>", 1, false},
        {"no part element", "<cloud><puff x='1'/></cloud>", 0, false},
        {"empty text (a missing file)", "", 0, true},
        {"broken XML", "<cloud><part x='1'></cloud>", 0, true},
    };
    for (const ShapeCase& c : cases) {
        // A capture for each case, so that an error logged for one text can't satisfy the check on
        // the next.
        tesk::test::CapturedLog log;
        const CloudShape shape = CloudShapeFile::parse(c.text, "store/models/clouds/x.cloud", 1.0f, 1.0f);
        EXPECT_EQ(shape.size(), c.parts) << c.name;
        // Compared with the flag rather than just searched for, so a sound text that logs the
        // error fails too. The path handed to parse has to turn up in the message.
        EXPECT_EQ(log.entries().find("Clouds structure parsing error. store/models/clouds/x.cloud:") != std::string::npos,
                  c.logged)
            << c.name << ": " << log.entries();
    }
}

TEST(CloudShapeFile, SwapsYAndZAndScales) {
    const CloudShape shape =
        CloudShapeFile::parse("<c><part x='1' y='2' z='3' radius='0.5'/><part x='1'/></c>", "p", 12.0f, 30.0f);
    ASSERT_EQ(shape.size(), 2u);
    // The third argument scales places and the fourth radii: x is 1 * 12 = 12, y takes the file's
    // z, 3 * 12 = 36, z takes the file's y, 2 * 12 = 24, and the radius is 0.5 * 30 = 15.
    EXPECT_EQ(shape[0].position, tesk::Vector3f(12.0f, 36.0f, 24.0f));
    EXPECT_FLOAT_EQ(shape[0].radius, 15.0f);
    // A missing attribute reads as 0.
    EXPECT_EQ(shape[1].position, tesk::Vector3f(12.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(shape[1].radius, 0.0f);
}

TEST(CloudShapeFile, AMissingFileEndsInTheParseErrorAndTheShippedOnesLoad) {
    {
        tesk::test::CapturedLog log;
        EXPECT_TRUE(CloudShapeFile::load("store/models/clouds/cloud_missing.cloud", 12.0f, 30.0f).empty());
        EXPECT_NE(log.entries().find("Clouds structure parsing error. store/models/clouds/cloud_missing.cloud:"),
                  std::string::npos)
            << log.entries();
    }
    // The same nine files fill the ring's list of shapes. A file that is missing or broken would
    // load as zero parts, so asking for two catches it.
    for (int file = 1; file <= 9; ++file) {
        const std::string path = "store/models/clouds/cloud_" + std::to_string(file) + ".cloud";
        EXPECT_GE(CloudShapeFile::load(path, 12.0f, 30.0f).size(), 2u) << path;
    }
}

TEST(Cloud, MorphGrowsNewPartsAndShrinksLostOnesInPlace) {
    Cloud cloud(nullptr, nullptr);
    cloud.setShape({part(0, 0, 0, 5), part(10, 0, 0, 6), part(20, 0, 0, 7)});
    const CloudShape smaller = {part(1, 1, 1, 2)};
    cloud.morphTo(smaller, 20.0f);
    // The two lost parts stay in the list while they shrink, so the size is still 3 and only the
    // target count tells how many will remain.
    ASSERT_EQ(cloud.getParts().size(), 3u);
    // No draw has moved the morph's clock yet, so the first part still has its starting radius.
    EXPECT_FLOAT_EQ(cloud.getParts()[0].radius, 5.0f);
    EXPECT_EQ(cloud.getTargetCount(), 1);
    EXPECT_TRUE(cloud.isMorphing());

    // Back to three from one: the source counts only the target's one part; the others grow
    // from the new shape's places with radius 0.
    const CloudShape larger = {part(0, 0, 0, 1), part(5, 0, 0, 2), part(9, 0, 0, 3)};
    cloud.morphTo(larger, 20.0f);
    ASSERT_EQ(cloud.getParts().size(), 3u);
    // The old second part stood at (10, 0, 0), so this fails if a leftover of the earlier morph is
    // carried on in place of a fresh part.
    EXPECT_EQ(cloud.getParts()[1].position, tesk::Vector3f(5, 0, 0));
    EXPECT_FLOAT_EQ(cloud.getParts()[1].radius, 0.0f);
    EXPECT_FLOAT_EQ(cloud.getParts()[2].radius, 0.0f);
}

TEST(Cloud, AMorphRunsItsCourseAtThreeTimesTheClampedFrameTime) {
    tesk::Random::getInstance()->seed(7);
    RecordingRenderer renderer;
    Cloud cloud(nullptr, std::unique_ptr<tesk::VertexBatch>(renderer.createVertexBatch()));
    cloud.setShape({part(0, 0, 0, 10)});
    cloud.morphTo({part(0, 0, 0, 20)}, 0.95f);
    // A long frame counts as 1/30 s: the clock moves by 0.1 a frame, so a morph of 0.95 ends
    // at the eleventh draw.
    for (int frame = 0; frame < 10; ++frame) {
        cloud.draw(renderer, 1.0f);
        EXPECT_TRUE(cloud.isMorphing()) << frame;
    }
    // The tenth draw shows the clock at 0.9, not 1.0, since the first draw shows it at 0. The
    // radius is then 10 + 10 * 0.9 / 0.95, about 19.47, and the eleventh draw finds 1.0, past the
    // 0.95, and ends the morph.
    EXPECT_NEAR(cloud.getParts()[0].radius, 10.0f + 10.0f * 0.9f / 0.95f, 0.01f);
    cloud.draw(renderer, 1.0f);
    EXPECT_FALSE(cloud.isMorphing());
    EXPECT_FLOAT_EQ(cloud.getParts()[0].radius, 20.0f);
    EXPECT_EQ(renderer.stackDepth(), 0u);
}

TEST(Cloud, DissolvesIntoFourShrinkingPartsAndThenEmpties) {
    tesk::Random::getInstance()->seed(3);
    RecordingRenderer renderer;
    Cloud cloud(nullptr, nullptr);
    cloud.setShape({part(0, 0, 0, 10), part(5, 0, 0, 10)});
    cloud.dissolve(0.1f);
    // Each of the two parts is replaced by four.
    EXPECT_EQ(cloud.getParts().size(), 8u);
    // The frame limit turns a cloud that fails to empty into a failed check instead of an endless
    // loop. The cloud has no batch here, yet drawing it still moves the dissolve on.
    for (int frame = 0; frame < 200 && !cloud.getParts().empty(); ++frame) {
        cloud.draw(renderer, 1.0f / 30.0f);
    }
    EXPECT_TRUE(cloud.getParts().empty());
}

TEST(Cloud, FadesWithinTheNearest2550UnitsAndIsInvisibleAtTheCamera) {
    const float depths[] = {0.0f, 100.0f, 2549.0f, 5000.0f};
    // A tenth of the depth, cut to a whole number and capped at 255: 100 gives 10, 2549 gives 254
    // (from 254.9) and 5000 gives 255.
    const uint32_t alphas[] = {0, 10, 254, 255};
    for (size_t i = 0; i < std::size(depths); ++i) {
        RecordingRenderer renderer;
        tesk::Camera camera(100, 100);
        // The cloud sits 500 up the z axis (polar angle 0); its part at the origin of its frame.
        camera.setPosition({0.0f, 0.0f, 500.0f + depths[i]});
        renderer.setCamera(&camera);
        Cloud cloud(nullptr, std::unique_ptr<tesk::VertexBatch>(renderer.createVertexBatch()));
        cloud.setShape({part(0, 0, 0, 10)});
        cloud.draw(renderer, 0.0f);
        EXPECT_EQ(cloud.getAlpha(), alphas[i]) << depths[i];
        ASSERT_FALSE(renderer.materialColours.empty());
        // The alpha goes in the top byte over plain white, so at depth 100 the colour is
        // 0x0AFFFFFF.
        EXPECT_EQ(renderer.materialColours.back(), (alphas[i] << 24) | 0xFFFFFFu);
        // One part makes six vertices, and they are sent even at depth 0, where the alpha is 0.
        EXPECT_EQ(renderer.batchVertices.back(), 6u);
        // The camera is declared after the renderer and so destroyed before it; clearing the
        // pointer keeps the renderer from holding a dead camera.
        renderer.setCamera(nullptr);
    }
}

TEST(CloudLayer, SortsFarthestFirstWithEmptyCloudsLast) {
    std::vector<std::unique_ptr<Cloud>> clouds;
    // A negative depth marks a cloud left without parts.
    const float depths[] = {-1.0f, 100.0f, -1.0f, 300.0f, 200.0f};
    for (float depth : depths) {
        auto cloud = std::make_unique<Cloud>(nullptr, nullptr);
        if (depth >= 0.0f) {
            CloudPart p = part(0, 0, 0, 1);
            cloud->setShape({p});
            // Written straight into the part, past the const accessor, so that the sort can be
            // tested without a camera or a draw.
            const_cast<CloudPart&>(cloud->getParts()[0]).depth = depth;
        }
        clouds.push_back(std::move(cloud));
    }
    CloudLayer::sort(clouds);
    const float expected[] = {300.0f, 200.0f, 100.0f};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_FALSE(clouds[i]->getParts().empty());
        EXPECT_FLOAT_EQ(clouds[i]->getParts()[0].depth, expected[i]);
    }
    // Empty clouds have no first part to read a depth from, so their place at the end is checked
    // by emptiness alone.
    EXPECT_TRUE(clouds[3]->getParts().empty());
    EXPECT_TRUE(clouds[4]->getParts().empty());
}

TEST(CloudLayer, RingOfThirtyTwoCloudsDrawnBetweenItsStates) {
    tesk::Random::getInstance()->seed(11);
    RecordingRenderer renderer;
    CloudLayer layer;
    std::vector<CloudShape> shapes;
    layer.loadRing(shapes, &renderer, nullptr);
    ASSERT_EQ(layer.getClouds().size(), 32u);
    ASSERT_EQ(shapes.size(), 9u);
    // A second load keeps what is there.
    layer.loadRing(shapes, &renderer, nullptr);
    EXPECT_EQ(layer.getClouds().size(), 32u);
    const float rows[] = {-4.0f, 0.0f, 4.0f};
    for (size_t i = 0; i < 32; ++i) {
        // The first 8 clouds belong to the row at -4, the next 16 to the row at 0 and the last 8
        // to the row at 4; cloud 10, say, must have a polar angle from 0 to 1.
        const float row = rows[i < 8 ? 0 : (i < 24 ? 1 : 2)];
        EXPECT_GE(layer.getClouds()[i]->getPolar(), row) << i;
        EXPECT_LE(layer.getClouds()[i]->getPolar(), row + 1.0f) << i;
    }
    layer.draw(renderer, 1.0f / 60.0f);
    using State = tesk::DirectX9SceneManager::State;
    // An assertion, because front() and back() below need a list that isn't empty.
    ASSERT_GE(renderer.states.size(), 10u);
    EXPECT_EQ(renderer.states.front(), std::make_pair(int32_t(State::kDepthTest), 1u));
    // Finds a state set at any point of the draw; only the first and last states are checked for
    // order.
    const auto sets = [&](State state, uint32_t value) {
        return std::find(renderer.states.begin(), renderer.states.end(), std::make_pair(int32_t(state), value)) !=
               renderer.states.end();
    };
    EXPECT_TRUE(sets(State::kAlphaTest, 1u));
    EXPECT_TRUE(sets(State::kAlphaRef, 20u));
    EXPECT_TRUE(sets(State::kFog, 0u)) << "drawn without the planet's fog";
    // Depth writing has to be back on when the layer is done, or whatever is drawn next would
    // leave no depth.
    EXPECT_EQ(renderer.states.back(), std::make_pair(int32_t(State::kDepthWrite), 1u));
    // One draw call a cloud.
    EXPECT_EQ(renderer.batchVertices.size(), 32u);
    EXPECT_EQ(renderer.stackDepth(), 0u);
}

TEST(CloudLayer, WithOneReadableShapeCloudsAlternateBetweenItAndNothing) {
    tesk::Random::getInstance()->seed(5);
    RecordingRenderer renderer;
    // Nine shapes with only the first filled, as when the other files give no parts. The list is
    // declared before the cloud, which is handed its address, and so outlives it.
    std::vector<CloudShape> shapes(9);
    shapes[0] = {part(0, 0, 0, 10), part(5, 0, 0, 10)};
    Cloud cloud(nullptr, nullptr);
    cloud.setShapes(&shapes);
    bool sawShape = false;
    bool sawEmptyAfterShape = false;
    // At 1/30 s a frame the limit is about 667 s of cloud time, and the fixed seed makes the run
    // repeatable.
    for (int frame = 0; frame < 20000 && !sawEmptyAfterShape; ++frame) {
        cloud.draw(renderer, 1.0f / 30.0f);
        // Judged only between morphs, since during one the radii are on their way from one shape
        // to the other.
        if (!cloud.isMorphing()) {
            const bool visible = !cloud.getParts().empty() && cloud.getParts()[0].radius > 0.0f;
            // Emptiness counts only once a shape has been seen, so the cloud's empty start doesn't
            // pass for the change back to nothing.
            sawEmptyAfterShape = sawShape && !visible;
            sawShape = sawShape || visible;
        }
    }
    EXPECT_TRUE(sawShape);
    EXPECT_TRUE(sawEmptyAfterShape);
}

}  // namespace
}  // namespace vek
