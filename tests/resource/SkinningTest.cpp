#include <gtest/gtest.h>

#include <cmath>

#include "ModelFixtures.h"
#include "resource/MOMesh.h"

namespace tesk::test {
namespace {

// Two vertices of a two-joint fixture: one rigid on the child joint, one shared half and half.
MOMesh twoJointMesh() {
    MOMesh mesh;
    mesh.name = "arm";
    MOVertex rigid;
    rigid.position = {1, 0, 0};
    rigid.normal = {0, 0, 1};
    rigid.weightCount = 1;
    rigid.firstWeight = 0;
    MOVertex shared;
    shared.position = {0, 1, 0};
    shared.weightCount = 2;
    shared.firstWeight = 1;
    MOVertex loose;  // no weights: lands at the origin
    loose.position = {5, 5, 5};
    mesh.vertices = {rigid, shared, loose};
    mesh.weights = {MOWeight{1, 1.0f, {9, 9, 9}}, MOWeight{0, 0.5f, {}}, MOWeight{1, 0.5f, {}}};
    mesh.buildDrawData();
    return mesh;
}

TEST(Skinning, TwoJointFixtureGivesTheExpectedPositions) {
    MOMesh mesh = twoJointMesh();
    MOSkeleton pose(2);
    pose.joints[0] = {-1, {0, 0, 0}, {}};
    // The child joint at (0, 0, 2), turned a quarter about z: its matrix takes (1, 0, 0) to (0, -1, 0).
    pose.joints[1] = {0, {0, 0, 2}, {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)}};
    mesh.skin(pose);
    const auto& out = mesh.getBufferVertices();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[0].position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(out[0].position.y, -1.0f, 1e-6f);
    EXPECT_NEAR(out[0].position.z, 2.0f, 1e-6f);
    // (0, 1, 0): joint 0 leaves it, joint 1 takes it to (1, 0, 2); half of each.
    EXPECT_NEAR(out[1].position.x, 0.5f, 1e-6f);
    EXPECT_NEAR(out[1].position.y, 0.5f, 1e-6f);
    EXPECT_NEAR(out[1].position.z, 1.0f, 1e-6f);
    EXPECT_EQ(out[2].position, Vector3f(0, 0, 0));
    // Normals and texture coordinates are carried over unchanged.
    EXPECT_EQ(out[0].normal, Vector3f(0, 0, 1));
}

TEST(Skinning, ASkeletonWithoutTheNamedJointsLeavesTheMesh) {
    MOMesh mesh = twoJointMesh();
    mesh.skin(MOSkeleton(1));
    EXPECT_EQ(mesh.getBufferVertices()[0].position, Vector3f(1, 0, 0));
}

TEST(Skinning, JointDataHoldsOrientationThenPosition) {
    MOMesh mesh;
    MOSkeleton pose(31);
    pose.joints[29] = {0, {4, 5, 6}, {0.1f, 0.2f, 0.3f, 0.9f}};
    pose.joints[30] = {0, {7, 7, 7}, {}};
    mesh.setJointData(pose);
    const float* joint = &mesh.jointData[29 * 7];
    EXPECT_EQ(std::vector<float>(joint, joint + 7), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.9f, 4, 5, 6}));
}

}  // namespace
}  // namespace tesk::test
