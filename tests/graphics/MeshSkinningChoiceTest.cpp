// Where a mesh skins, checked on the recording device with shader support: by the program
// (blended vertices and the "bones" registers) only for at most 30 joints and a material that
// has a program, on the main processor otherwise.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordingRendererFixture.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "resource/ContentManager.h"
#include "resource/MOMaterial.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "resource/ModelWriter.h"
#include "resource/ResourceData.h"

namespace tesk::test {
namespace {

// The first vertex constant register that holds joint data. The tests find a joint's data at this
// base plus 7 registers for every joint before it.
constexpr int kBonesRegister = 12;

class MeshSkinningChoiceTest : public RecordingRendererFixture {
protected:
    // This replaces the base SetUp, which would start without shader support. The loaders are
    // registered after start() because both take the renderer pointer that start() creates.
    void SetUp() override {
        start(true);
        TextureLoader::registerWith(manager, renderer.get(), [] { return -1; });
        ModelLoader::registerAll(manager, renderer.get());
    }
    void TearDown() override { manager.PopGroup(); }

    // A chain of joints one unit apart along z and one triangle: the first corner on five
    // joints, the second on the last joint, the third on the root.
    void load(int jointCount, const std::string& material) {
        ModelWriter writer;
        writer.skeleton = MOSkeleton(jointCount);
        for (int joint = 0; joint < jointCount; ++joint) {
            // The parent is joint - 1, so joint 0 gets -1 and is the root. The depth of the chain
            // equals the joint count, so the last joint is jointCount - 1.
            writer.skeleton.joints[size_t(joint)] = {joint - 1, {0, 0, float(joint)}, {}};
        }
        // The vertices share one flat weight list and pick their part by firstWeight and
        // weightCount: entries 0 to 4 for the first corner, 5 for the second, 6 for the third. A
        // change to the list has to move these indices too.
        MOGeometryBuffer geometry;
        geometry.name = "chain";
        MOVertex five;
        five.weightCount = 5;
        five.firstWeight = 0;
        MOVertex last;
        last.position = {0, 0, 1};
        last.weightCount = 1;
        last.firstWeight = 5;
        MOVertex root;
        root.position = {1, 0, 0};
        root.weightCount = 1;
        root.firstWeight = 6;
        geometry.vertices = {five, last, root};
        // The five weights of the first corner add up to 1.0. Five is one more than the four that
        // the program's vertex layout carries, which the second test relies on. Joint indices go
        // up to 4, so load() needs at least five joints.
        geometry.weights = {MOWeight{0, 0.1f, {}},  MOWeight{1, 0.2f, {}},
                            MOWeight{2, 0.3f, {}},  MOWeight{3, 0.15f, {}},
                            MOWeight{4, 0.25f, {}}, MOWeight{jointCount - 1, 1.0f, {}},
                            MOWeight{0, 1.0f, {}}};
        geometry.faces = {MOFace{{0, 1, 2}}};
        writer.meshes.push_back({"chain", material, geometry});
        ResourceData record("store/models/chain.mob", writer.toBinary());
        model = std::make_unique<MOModel>();
        ASSERT_TRUE(model->loadFromResource(record, {&manager, renderer.get()})) << log.entries();
    }

    // Skins for a pose that moves joint j to (j, 0, 0) and draws one frame.
    const gfx::RecordingDevice::DrawRecord* skinAndDraw(int jointCount) {
        // This pose differs from the one in the model: there the joints are spread along z, here
        // along x. A corner bound to joint j therefore shows by its x whether skinning on the
        // processor took place.
        MOSkeleton pose(jointCount);
        for (int joint = 0; joint < jointCount; ++joint) {
            pose.joints[size_t(joint)] = {joint - 1, {float(joint), 0, 0}, {}};
        }
        WrappedMesh* entry = model->getWrappedMeshAt(0);
        entry->getMesh()->skin(pose, entry->getMaterial());
        // The records are cleared after skinning and before the frame, so that the search below
        // sees the draws of this frame alone.
        device->clearRecords();
        host.onDraw = [this] {
            renderer->loadIdentity();
            model->draw();
        };
        EXPECT_EQ(renderer->renderFrame(), gfx::Err::Ok);
        // The triangle is recognised by its shape, one primitive in a triangle list, so other
        // draws of the frame do not disturb the search. The returned pointer leads into the
        // device's own records and is good until they are cleared, which the next call does. Null
        // means that no such draw was recorded.
        for (const auto& draw : device->getDraws()) {
            if (draw.primitiveType == gfx::Prim::TriangleList && draw.primitiveCount == 1) {
                return &draw;
            }
        }
        return nullptr;
    }

    ContentManager manager{ContentManager::Settings{"", nullptr, false}};
    std::unique_ptr<MOModel> model;
};

TEST_F(MeshSkinningChoiceTest, ProgramOnlyForThirtyJointsAndAMaterialWithAProgram) {
    // The first row is the base case, and the other two each change one condition: 31 joints go
    // one past the limit, and the default material takes away the program. Either change alone
    // must send the mesh to the main processor.
    const struct {
        int joints;
        const char* material;
        bool program;
    } cases[] = {{30, "skinned.mom", true}, {31, "skinned.mom", false}, {30, "default.mom", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.joints) + " joints, " + c.material);
        load(c.joints, c.material);
        const gfx::RecordingDevice::DrawRecord* draw = skinAndDraw(c.joints);
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(model->getFirstMesh()->isSkinnedByProgram(), c.program);
        // The two layouts differ by 20 bytes, 4 joint indices of one byte and 4 weights of four
        // bytes. The stride is asserted first because the offsets used below depend on it.
        ASSERT_EQ(draw->stride, c.program ? 52u : 32u);
        ASSERT_EQ(draw->vertices.size(), 3u * draw->stride);
        // The second corner is read because it hangs wholly on the last joint and starts with x =
        // 0. Skinned on the processor with 31 joints it must land at x = 30, and left alone it
        // stays at 0.
        const uint8_t* second = draw->vertices.data() + draw->stride;
        float x = 0;
        std::memcpy(&x, second, 4);
        if (c.program) {
            // Unskinned positions; the program moves them by the "bones" registers.
            EXPECT_EQ(x, 0.0f);
            const auto& registers = device->getState().vertexConstants;
            // Seven registers per joint: with 30 joints the last one starts at 12 + 29 * 7 = 215.
            // Its orientation w is then in register 218 and its position x, which is 29, in
            // register 219.
            const int last = kBonesRegister + (c.joints - 1) * 7;
            EXPECT_EQ(registers[last + 3][0], 1.0f) << "orientation w";
            EXPECT_EQ(registers[last + 4][0], float(c.joints - 1)) << "position x";
        } else {
            EXPECT_EQ(x, float(c.joints - 1));
        }
    }
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
}

// The fifth weight, 0.25 on joint 4, is dropped, and the other four reach the buffer as they were
// given. They add up to 0.75 and are not scaled back to 1, so a change that normalises them would
// fail here.
TEST_F(MeshSkinningChoiceTest, ProgramBlendsTheFirstFourWeightsOnly) {
    load(30, "skinned.mom");
    const gfx::RecordingDevice::DrawRecord* draw = skinAndDraw(30);
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->stride, 52u);
    const uint8_t* first = draw->vertices.data();
    uint8_t joints[4];
    float weights[4];
    // In the 52 byte layout the joint bytes follow the 12 bytes of position, and the four weights
    // start at byte 16.
    std::memcpy(joints, first + 12, 4);
    std::memcpy(weights, first + 16, 16);
    EXPECT_EQ((std::vector<int>{joints[0], joints[1], joints[2], joints[3]}), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ((std::vector<float>{weights[0], weights[1], weights[2], weights[3]}),
              (std::vector<float>{0.1f, 0.2f, 0.3f, 0.15f}));
    // One weight: the rest stay zero.
    const uint8_t* second = first + 52;
    std::memcpy(joints, second + 12, 4);
    std::memcpy(weights, second + 16, 16);
    // Joint 29 is the last of 30. Only the first index is compared, since the other three carry
    // zero weight and have no influence on the blend.
    EXPECT_EQ(joints[0], 29);
    EXPECT_EQ((std::vector<float>{weights[0], weights[1], weights[2], weights[3]}),
              (std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace tesk::test
