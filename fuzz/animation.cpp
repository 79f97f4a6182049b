// Feeds arbitrary bytes to every animation reader (the same bytes as each of the five kinds);
// an animation that loads is played forward, looped, reversed and cross-faded on a model whose
// skeleton fits it, and its frames are blended into a mesh and a tag.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "resource/AnimationLoader.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/MOSkeletalAnimation.h"
#include "resource/MOTag.h"
#include "resource/ModelWriter.h"
#include "resource/ResourceData.h"
#include "support/QuietProcess.h"

using namespace tesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_animation");
    return 0;
}

namespace {

constexpr int kMaxJoints = 64;
constexpr size_t kMaxStageTags = 16;

// A model with a joint count of its own choosing and one triangle on the last joint.
std::unique_ptr<MOModel> modelWith(int joints) {
    ModelWriter writer;
    writer.skeleton.resize(joints);
    ModelWriter::Mesh mesh;
    mesh.name = "body";
    mesh.geometry.name = "body";
    for (int index = 0; index < 3; ++index) {
        MOVertex vertex;
        vertex.position = {static_cast<float>(index), 1, 0};
        vertex.weightCount = joints > 0 ? 1 : 0;
        vertex.firstWeight = 0;
        mesh.geometry.vertices.push_back(vertex);
    }
    if (joints > 0) {
        mesh.geometry.weights.push_back(MOWeight{joints - 1, 1.0f, {}});
    }
    mesh.geometry.faces.push_back(MOFace{{0, 1, 2}});
    writer.meshes.push_back(mesh);
    MOTag tag;
    tag.name = "t";
    tag.parentBone = 1;
    writer.tags.push_back(tag);
    ResourceData record("store/models/f.mob", writer.toBinary());
    auto model = std::make_unique<MOModel>();
    model->loadFromResource(record);
    return model;
}

void play(MOAnimation& animation) {
    int joints = 0;
    if (animation.getType() == MOAnimation::kSkeletal) {
        joints = static_cast<MOSkeletalAnimation&>(animation).getJointCount();
        if (joints > kMaxJoints) {
            return;
        }
    }
    auto model = modelWith(joints);
    // Stage-like per-vertex animations move tags of their own names (camera pairs, cast spots)
    // with scales and enabled flags: the model carries them so that they are blended too.
    std::vector<MOTag*> stageTags;
    if (animation.getType() != MOAnimation::kSkeletal) {
        const auto& frames = static_cast<MOPervertexAnimation&>(animation).frames;
        if (!frames.empty()) {
            for (const MOTag& tag : frames.front().tags) {
                if (stageTags.size() == kMaxStageTags || model->getTag(tag.name) != nullptr) {
                    continue;
                }
                MOTag* added = model->addTag(tag.name);
                added->name = tag.name;
                stageTags.push_back(added);
            }
        }
    }
    if (!model->AddAnimation(&animation)) {
        return;
    }
    const auto readTags = [&stageTags] {
        Matrix4f matrix;
        for (MOTag* tag : stageTags) {
            tag->getMatrix(matrix);
            if (tag->enabled && tag->scale.x > 0.5f) {
                tag->dirty = true;
            }
        }
    };
    const float steps[] = {0.0f, 0.013f, 0.4f, 3.7f, -0.2f, 1e6f};
    model->play(animation.GetName());
    model->setLoop(true);
    for (float step : steps) {
        model->update(step);
        readTags();
    }
    model->setReverse(true);
    model->play(animation.GetName());
    for (float step : steps) {
        model->update(step);
    }
    model->setLastFrame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    AnimationLoader loader;
    for (const char* name : {"store/a.mobsa", "store/a.moxsa", "store/a.vobva", "store/a.mobva", "store/a.moxva"}) {
        ResourceData record(name, bytes);
        std::unique_ptr<IContent> loaded(loader.load(record, {}));
        if (auto* animation = dynamic_cast<MOAnimation*>(loaded.get())) {
            play(*animation);
            animation->FlipTexCoordV();
        }
    }
    return 0;
}
