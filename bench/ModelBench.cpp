// Loading a 10,000-vertex skinned model from memory (bytes per second), and one frame of a
// skinned crowd: 50 instances of a 1,000-vertex, 20-joint model updated and skinned on the
// main processor (target: under 2 ms of CPU time per frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "resource/MOModel.h"
#include "resource/MOSkeletalAnimation.h"
#include "resource/ModelWriter.h"
#include "resource/ResourceData.h"

namespace {

using namespace tesk;

// A strip of triangles over vertexCount vertices, each weighted half and half to two
// neighbouring joints.
std::string skinnedModel(int vertexCount, int jointCount) {
    ModelWriter writer;
    writer.skeleton.resize(jointCount);
    for (int joint = 0; joint < jointCount; ++joint) {
        // Each joint hangs from the one before it, which makes a single chain. Joint 0 gets parent
        // -1 and is the root.
        writer.skeleton.joints[static_cast<size_t>(joint)].parent = joint - 1;
        writer.skeleton.joints[static_cast<size_t>(joint)].position = {0, 0, static_cast<float>(joint)};
    }
    ModelWriter::Mesh mesh;
    mesh.name = mesh.geometry.name = "body";
    for (int index = 0; index < vertexCount; ++index) {
        MOVertex vertex;
        // x flips between 0 and 1 while z climbs from 0 to just under 1, which gives the zigzag of
        // a strip.
        vertex.position = {static_cast<float>(index % 2), 0, static_cast<float>(index) / vertexCount};
        vertex.normal = {0, 1, 0};
        vertex.weightCount = 2;
        // Each vertex owns two weights in a row, so this index holds only while exactly two are
        // pushed per vertex, in vertex order.
        vertex.firstWeight = 2 * index;
        // Multiplying before dividing spreads the joints evenly: vertex 5250 of 10000 with 20
        // joints gives 105000 / 10000 = joint 10.
        const int joint = index * jointCount / vertexCount;
        mesh.geometry.weights.push_back(MOWeight{joint, 0.5f, {}});
        // The last joint has no next one, so its vertices name it twice and the weights still add
        // up to 1.
        mesh.geometry.weights.push_back(MOWeight{std::min(joint + 1, jointCount - 1), 0.5f, {}});
        mesh.geometry.vertices.push_back(vertex);
    }
    // Gives vertexCount - 2 triangles, and none for fewer than three vertices. Face indices are 16
    // bits wide, so vertexCount may not pass 65536.
    for (int index = 0; index + 2 < vertexCount; ++index) {
        mesh.geometry.faces.push_back(
            MOFace{{static_cast<uint16_t>(index), static_cast<uint16_t>(index + 1), static_cast<uint16_t>(index + 2)}});
    }
    writer.meshes.push_back(std::move(mesh));
    return writer.toBinary();
}

void BM_LoadSkinnedModel(benchmark::State& state) {
    Log::getInstance()->reopen("/dev/null");
    const std::string bytes = skinnedModel(10000, 20);
    for (auto _ : state) {
        ResourceData record("store/models/bench.mob", bytes);
        MOModel model;
        benchmark::DoNotOptimize(model.loadFromResource(record));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadSkinnedModel)->Unit(benchmark::kMillisecond);

void BM_SkinCrowdFrame(benchmark::State& state) {
    Log::getInstance()->reopen("/dev/null");
    constexpr int kJoints = 20;
    ResourceData record("store/models/crowd.mob", skinnedModel(1000, kJoints));
    MOModel master;
    master.loadFromResource(record);
    MOSkeletalAnimation sway;
    sway.setAnimationName("sway");
    sway.setTiming(0, 20);
    for (int frame = 0; frame < 20; ++frame) {
        // A copy, so turning the joints leaves the master's own skeleton as it was.
        MOSkeleton pose = *master.getSkeleton();
        for (int joint = 0; joint < kJoints; ++joint) {
            const float angle = 0.05f * static_cast<float>(frame + joint);
            // A unit quaternion turning about z by twice the angle: frame 10 and joint 10 give an
            // angle of 1.0 and a turn of 2 radians.
            pose.joints[static_cast<size_t>(joint)].orientation = {0, 0, std::sin(angle), std::cos(angle)};
        }
        sway.addFrame(pose);
    }
    // Added before the instances are made, since each of them plays it by name straight after
    // creation.
    master.AddAnimation(&sway);
    std::vector<std::unique_ptr<MOModel>> crowd;
    for (int index = 0; index < 50; ++index) {
        crowd.push_back(master.createInstance());
        crowd.back()->play("sway");
        crowd.back()->setLoop(true);
    }
    for (auto _ : state) {
        for (auto& instance : crowd) {
            instance->update(1.0f / 60.0f);
        }
        benchmark::ClobberMemory();
    }
    // Items are vertices here: 50 instances of 1000 make 50,000 per frame.
    state.SetItemsProcessed(state.iterations() * 50 * 1000);
}
BENCHMARK(BM_SkinCrowdFrame)->Unit(benchmark::kMillisecond);

}  // namespace
