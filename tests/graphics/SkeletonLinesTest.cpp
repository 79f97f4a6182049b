// The skeleton drawn as debug lines after a model's meshes, checked on the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RecordingRendererFixture.h"
#include "resource/MOModel.h"
#include "resource/ModelWriter.h"
#include "resource/ResourceData.h"

namespace tesk::test {
namespace {

class SkeletonLinesTest : public RecordingRendererFixture {
protected:
    // Three joints in a chain, no meshes, moved away from the origin.
    void load() {
        ModelWriter writer;
        writer.skeleton = MOSkeleton(3);
        // Each joint is its parent's index, a position and a turn; -1 marks the root.
        writer.skeleton.joints[0] = {-1, {1, 0, 0}, {}};
        writer.skeleton.joints[1] = {0, {1, 0, 2}, {}};
        writer.skeleton.joints[2] = {1, {1, 1, 3}, {}};
        ResourceData record("store/models/chain.mob", writer.toBinary());
        // No content manager is passed; with no meshes in the file, only the skeleton matters
        // here.
        ASSERT_TRUE(model.loadFromResource(record, {nullptr, renderer.get()})) << log.entries();
        Matrix4f moved;
        // Element 12 is the x translation, so a line drawn under the model's matrix would show 10
        // in its world matrix.
        moved.m[12] = 10.0f;
        model.transform = moved;
        device->clearRecords();
    }

    void drawFrame() {
        host.onDraw = [this] {
            // Starts each frame from the identity, so that only the model itself can bring in a
            // translation.
            renderer->loadIdentity();
            model.draw();
        };
        ASSERT_EQ(renderer->renderFrame(), gfx::Err::Ok);
    }

    std::vector<gfx::RecordingDevice::DrawRecord> lineDraws() const {
        std::vector<gfx::RecordingDevice::DrawRecord> found;
        for (const auto& draw : device->getDraws()) {
            // Other primitive types are left out, so only lines are counted.
            if (draw.primitiveType == gfx::Prim::LineList) {
                found.push_back(draw);
            }
        }
        return found;
    }

    MOModel model;
};

TEST_F(SkeletonLinesTest, LinesRunFromEachParentToItsJointAtFourTimesThePose) {
    load();
    drawFrame();
    EXPECT_TRUE(lineDraws().empty()) << "hidden by default";

    model.setShowSkeleton(true);
    drawFrame();
    ASSERT_EQ(lineDraws().size(), 1u);
    // Copied, because lineDraws() returns a temporary vector.
    const gfx::RecordingDevice::DrawRecord lines = lineDraws()[0];
    EXPECT_EQ(lines.primitiveCount, 2u);
    // Two lines of two points with three floats each, 48 bytes in all.
    ASSERT_EQ(lines.vertices.size(), 4 * 3 * sizeof(float));
    std::vector<float> points(12);
    std::memcpy(points.data(), lines.vertices.data(), lines.vertices.size());
    // Joint 1 at (1, 0, 2) becomes (4, 0, 8) and appears twice, ending the first line and starting
    // the second. The root, having no parent, adds no line.
    EXPECT_EQ(points, (std::vector<float>{4, 0, 0, 4, 0, 8, 4, 0, 8, 4, 4, 12}));
    // Drawn after the model's matrix is popped again.
    EXPECT_EQ(lines.world[12], 0.0f);
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
}

}  // namespace
}  // namespace tesk::test
