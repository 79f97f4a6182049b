#include "ModelBuilder.h"

#include <cmath>
#include <numbers>

#include "MeshBuilder.h"
#include "core/Matrix4f.h"
#include "core/Quaternionf.h"

namespace quorlund::models {

using tesk::Matrix4f;
using tesk::Quaternionf;

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

Vector3f lerp(const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; }

}  // namespace

int ModelBuilder::frameCount(float duration, int frameRate, bool cyclic) {
    const int frames = static_cast<int>(std::lround(duration * static_cast<float>(frameRate)));
    return std::max(cyclic ? frames : frames + 1, 1);
}

Key ModelBuilder::sample(const std::vector<Key>& keys, float t, float duration, bool cyclic) {
    if (keys.empty()) {
        return Key{};
    }
    if (t <= keys.front().time && !cyclic) {
        return keys.front();
    }
    for (size_t index = 0; index + 1 < keys.size(); ++index) {
        const Key& a = keys[index];
        const Key& b = keys[index + 1];
        if (t >= a.time && t <= b.time) {
            const float span = b.time - a.time;
            const float f = span > 0.0f ? (t - a.time) / span : 0.0f;
            return Key{t, lerp(a.rotation, b.rotation, f), lerp(a.offset, b.offset, f), lerp(a.scale, b.scale, f)};
        }
    }
    const Key& last = keys.back();
    if (!cyclic) {
        return last;
    }
    // Between the last key and the first one of the next cycle.
    const Key& first = keys.front();
    const float span = duration - last.time + first.time;
    float into = t >= last.time ? t - last.time : t + duration - last.time;
    const float f = span > 0.0f ? into / span : 0.0f;
    return Key{t, lerp(last.rotation, first.rotation, f), lerp(last.offset, first.offset, f),
               lerp(last.scale, first.scale, f)};
}

tesk::MOGeometryBuffer ModelBuilder::geometry(const std::vector<Part>& parts) const {
    tesk::MOGeometryBuffer buffer;
    buffer.name = description_.mesh;
    MeshBuilder builder(buffer, description_.joints);
    for (Part part : parts) {
        // A skinned model must move every vertex with some joint.
        if (!description_.joints.empty() && part.joint < 0) {
            part.joint = 0;
        }
        builder.add(part);
    }
    builder.finish();
    return buffer;
}

tesk::ModelWriter ModelBuilder::model() const {
    tesk::ModelWriter writer;
    writer.skeleton.resize(static_cast<int>(description_.joints.size()));
    for (size_t index = 0; index < description_.joints.size(); ++index) {
        writer.skeleton.joints[index].parent = description_.joints[index].parent;
        writer.skeleton.joints[index].position = description_.joints[index].position;
    }
    if (!description_.parts.empty()) {
        writer.meshes.push_back({description_.mesh, description_.material, geometry(description_.parts)});
    }
    for (const Tag& tag : description_.tags) {
        tesk::MOTag value;
        value.name = tag.name;
        value.position = tag.position;
        value.scale = {1, 1, 1};
        value.enabled = true;
        if (tag.joint >= 0 && tag.joint < static_cast<int>(description_.joints.size())) {
            value.position = tag.position - description_.joints[static_cast<size_t>(tag.joint)].position;
            value.parentBone = static_cast<uint8_t>(tag.joint + 1);
        }
        writer.tags.push_back(value);
    }
    return writer;
}

std::unique_ptr<tesk::MOSkeletalAnimation> ModelBuilder::skeletal(const SkeletalAnimation& animation) const {
    auto result = std::make_unique<tesk::MOSkeletalAnimation>();
    result->setAnimationName(animation.name);
    result->setTiming(0, animation.frameRate);
    const std::vector<Joint>& joints = description_.joints;
    const int frames = frameCount(animation.duration, animation.frameRate, animation.cyclic);
    for (int frame = 0; frame < frames; ++frame) {
        const float t = static_cast<float>(frame) / static_cast<float>(animation.frameRate);
        std::vector<Matrix4f> world(joints.size());
        tesk::MOSkeleton pose(static_cast<int>(joints.size()));
        for (size_t index = 0; index < joints.size(); ++index) {
            Key key;
            for (const JointTrack& track : animation.tracks) {
                if (track.joint == static_cast<int>(index)) {
                    key = sample(track.keys, t, animation.duration, animation.cyclic);
                }
            }
            const int parent = joints[index].parent;
            const Vector3f bindOffset =
                parent >= 0 ? joints[index].position - joints[static_cast<size_t>(parent)].position
                            : joints[index].position;
            Matrix4f local = Matrix4f::rotationX(key.rotation.x * kDegrees) *
                             Matrix4f::rotationY(key.rotation.y * kDegrees) *
                             Matrix4f::rotationZ(key.rotation.z * kDegrees);
            local.setTranslation(bindOffset + key.offset);
            // Parents are listed before their children.
            world[index] = parent >= 0 ? local * world[static_cast<size_t>(parent)] : local;
            pose.joints[index].parent = parent;
            pose.joints[index].position = world[index].getTranslation();
            pose.joints[index].orientation = Quaternionf::fromMatrix(world[index]).normalized();
        }
        result->addFrame(pose);
    }
    return result;
}

std::unique_ptr<tesk::MOPervertexAnimation> ModelBuilder::pervertex(const PervertexAnimation& animation) const {
    auto result = std::make_unique<tesk::MOPervertexAnimation>();
    result->setAnimationName(animation.name);
    result->setTiming(0, animation.frameRate);
    const int frames = frameCount(animation.duration, animation.frameRate, animation.cyclic);
    std::vector<tesk::MOPervertexFrame> out(static_cast<size_t>(frames));
    for (int frame = 0; frame < frames; ++frame) {
        const float t = static_cast<float>(frame) / static_cast<float>(animation.frameRate);
        std::vector<Part> parts = description_.parts;
        for (const PartTrack& track : animation.tracks) {
            if (track.part >= 0 && track.part < static_cast<int>(parts.size())) {
                const Key key = sample(track.keys, t, animation.duration, animation.cyclic);
                parts[static_cast<size_t>(track.part)].rotation += key.rotation;
                parts[static_cast<size_t>(track.part)].position += key.offset;
                Vector3f& size = parts[static_cast<size_t>(track.part)].size;
                size = {size.x * key.scale.x, size.y * key.scale.y, size.z * key.scale.z};
            }
        }
        out[static_cast<size_t>(frame)].buffers.push_back(geometry(parts));
    }
    result->setFrames(std::move(out));
    return result;
}

}  // namespace quorlund::models
