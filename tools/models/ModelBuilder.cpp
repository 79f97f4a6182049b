/*
 * Bakes a ModelDescription into what the engine stores: meshes, skeleton and tags for the model,
 * and one pose or one whole mesh per frame for its animations. Keys are sampled at frame /
 * frameRate, so the results hold finished frames and no curves. The static model and the
 * per-vertex frames both get their main mesh from geometry(), which keeps their vertices in the
 * same order, and both place moving tags through tagOnPath and tagOnTrack. The XML functions write
 * out the tags alone. The description is only read, so the methods can be called in any order.
 */
#include "ModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Rotations are blended as plain degrees on each axis: 0 to 360 is a full turn, and 350 to 10 goes
// back through 180 instead of taking the short way.
Key blend(float t, const Key& a, const Key& b, float f) {
    return Key{t, lerp(a.rotation, b.rotation, f), lerp(a.offset, b.offset, f), lerp(a.scale, b.scale, f)};
}

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents, which makes
// neighbouring segments join smoothly.
Vector3f catmullRom(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// u counts in points: with four points, 2.5 lies in the middle of the segment from point 2 to
// point 3. No points give the zero vector, a single one is returned for every u.
Vector3f pointOnCurve(const std::vector<Vector3f>& points, float u) {
    const int last = static_cast<int>(points.size()) - 1;
    if (last <= 0) {
        return last == 0 ? points[0] : Vector3f{};
    }
    u = std::clamp(u, 0.0f, static_cast<float>(last));
    // At u = last the final segment is used with t = 1, which ends exactly on the last point.
    const int segment = std::min(static_cast<int>(u), last - 1);
    // The first and last points stand in for the neighbours they lack.
    const auto at = [&](int index) { return points[static_cast<size_t>(std::clamp(index, 0, last))]; };
    return catmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), u - static_cast<float>(segment));
}

// %g keeps six significant digits, so the text is slightly rounded against the binary values.
std::string vectorText(const Vector3f& v) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%g;%g;%g)", v.x, v.y, v.z);
    return text;
}

std::string tagXml(const tesk::MOTag& tag) {
    char text[160];
    std::snprintf(text, sizeof(text), "(%g;%g;%g;%g)", tag.rotation.x, tag.rotation.y, tag.rotation.z,
                  tag.rotation.w);
    return "<tag name=\"" + tag.name + "\" position=\"" + vectorText(tag.position) + "\" rotation=\"" + text +
           "\" scale=\"" + vectorText(tag.scale) + "\" parent_bone=\"" + std::to_string(tag.parentBone) +
           "\" enabled=\"" + (tag.enabled ? "true" : "false") + "\"/>";
}

}  // namespace

// A loop leaves out its closing frame, which would show the first one twice: 4 seconds at 12
// frames a second give 48 frames when cyclic and 49 otherwise. There is at least one frame, even
// for a duration of zero.
int ModelBuilder::frameCount(float duration, int frameRate, bool cyclic) {
    const int frames = static_cast<int>(std::lround(duration * static_cast<float>(frameRate)));
    return std::max(cyclic ? frames : frames + 1, 1);
}

// Keys must be in ascending time. Outside their range a one-shot animation holds its first or last
// key, while a cyclic one blends across the seam from the last key to the first.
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
        // Two keys at the same time make a jump: at that moment the earlier one holds, right after
        // it the later one.
        if (t >= a.time && t <= b.time) {
            const float span = b.time - a.time;
            const float f = span > 0.0f ? (t - a.time) / span : 0.0f;
            return blend(t, a, b, f);
        }
    }
    const Key& last = keys.back();
    if (!cyclic) {
        return last;
    }
    // Between the last key and the first one of the next cycle.
    const Key& first = keys.front();
    // With a duration of 4, the first key at 0.5 and the last at 3, the gap is 1.5 long. At t =
    // 3.6 the blend is 0.6 / 1.5 = 0.4 of the way; at t = 0.2, already in the next cycle, it is
    // 1.2 / 1.5 = 0.8.
    const float span = duration - last.time + first.time;
    float into = t >= last.time ? t - last.time : t + duration - last.time;
    const float f = span > 0.0f ? into / span : 0.0f;
    return blend(t, last, first, f);
}

// Shared by the main mesh, the extra meshes and every per-vertex frame. The buffer gets the main
// mesh's name, which model() replaces for extra meshes.
tesk::MOGeometryBuffer ModelBuilder::geometry(const std::vector<Part>& parts) const {
    tesk::MOGeometryBuffer buffer;
    buffer.name = description_.mesh;
    MeshBuilder builder(buffer, description_.joints);
    // Copied, since the joint may be changed and the caller's list is const.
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
    // A model may consist of extra meshes or tags alone; the main mesh is then left out.
    if (!description_.parts.empty()) {
        writer.meshes.push_back({description_.mesh, description_.material, geometry(description_.parts)});
    }
    for (const NamedMesh& extra : description_.extraMeshes) {
        tesk::MOGeometryBuffer buffer = geometry(extra.parts);
        buffer.name = extra.name;
        writer.meshes.push_back(
            {extra.name, extra.material.empty() ? description_.material : extra.material, std::move(buffer)});
    }
    for (const Tag& tag : description_.tags) {
        tesk::MOTag value;
        value.name = tag.name;
        value.position = tag.position;
        value.scale = tag.scale;
        value.enabled = true;
        if (tag.joint >= 0 && tag.joint < static_cast<int>(description_.joints.size())) {
            // Like skinned vertices, a tag on a joint is stored relative to the joint's bind
            // position. The bone number is one higher than the joint index, so joint 0 is written
            // as 1.
            value.position = tag.position - description_.joints[static_cast<size_t>(tag.joint)].position;
            value.parentBone = static_cast<uint8_t>(tag.joint + 1);
        }
        writer.tags.push_back(value);
    }
    for (const TurnedTag& tag : description_.turnedTags) {
        tesk::MOTag value;
        value.name = tag.name;
        value.position = tag.position;
        value.rotation = tag.rotation;
        value.scale = tag.scale;
        value.enabled = true;
        writer.tags.push_back(value);
    }
    // Every tag that rides a path exists on the model, where its path starts.
    for (const PervertexAnimation& animation : description_.morphs) {
        for (const TagPath& path : animation.tagPaths) {
            // Names decide: a tag listed in the description keeps its place there, and one moved
            // by several animations is added once, from the first of them.
            const bool listed = std::any_of(writer.tags.begin(), writer.tags.end(),
                                            [&path](const tesk::MOTag& tag) { return tag.name == path.tag; });
            if (!listed) {
                writer.tags.push_back(tagOnPath(path, 0.0f));
            }
        }
        for (const TagTrack& track : animation.tagTracks) {
            const bool listed = std::any_of(writer.tags.begin(), writer.tags.end(),
                                            [&track](const tesk::MOTag& tag) { return tag.name == track.tag; });
            if (!listed) {
                writer.tags.push_back(tagOnTrack(track, 0.0f));
            }
        }
    }
    return writer;
}

// Works out every joint's model-space pose for each frame. The key's scale plays no part here,
// only its rotation and offset.
std::unique_ptr<tesk::MOSkeletalAnimation> ModelBuilder::skeletal(const SkeletalAnimation& animation) const {
    auto result = std::make_unique<tesk::MOSkeletalAnimation>();
    result->setAnimationName(animation.name);
    result->setTiming(0, animation.frameRate);
    const std::vector<Joint>& joints = description_.joints;
    const int frames = frameCount(animation.duration, animation.frameRate, animation.cyclic);
    for (int frame = 0; frame < frames; ++frame) {
        // Computed from the frame number each time, so no rounding error builds up over a long
        // animation.
        const float t = static_cast<float>(frame) / static_cast<float>(animation.frameRate);
        std::vector<Matrix4f> world(joints.size());
        tesk::MOSkeleton pose(static_cast<int>(joints.size()));
        for (size_t index = 0; index < joints.size(); ++index) {
            Key key;
            for (const JointTrack& track : animation.tracks) {
                // If several tracks name the same joint, the last one replaces the others; they do
                // not add up.
                if (track.joint == static_cast<int>(index)) {
                    key = sample(track.keys, t, animation.duration, animation.cyclic);
                }
            }
            const int parent = joints[index].parent;
            // Joint positions are given in model space, but the chain needs the step from the
            // parent: a child at height 55 under a parent at 40 gets 15.
            const Vector3f bindOffset =
                parent >= 0 ? joints[index].position - joints[static_cast<size_t>(parent)].position
                            : joints[index].position;
            Matrix4f local = Matrix4f::rotationX(key.rotation.x * kDegrees) *
                             Matrix4f::rotationY(key.rotation.y * kDegrees) *
                             Matrix4f::rotationZ(key.rotation.z * kDegrees);
            // Set after the rotations, so that a joint turns around its own place and its offset
            // runs along the parent's axes.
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

// Rebuilds the whole main mesh for each frame from moved parts. Tracks change place, turn and size
// but not shape or segments, so all frames have the same vertices in the same order. Extra meshes
// are not animated.
std::unique_ptr<tesk::MOPervertexAnimation> ModelBuilder::pervertex(const PervertexAnimation& animation) const {
    auto result = std::make_unique<tesk::MOPervertexAnimation>();
    result->setAnimationName(animation.name);
    result->setTiming(0, animation.frameRate);
    const int frames = frameCount(animation.duration, animation.frameRate, animation.cyclic);
    std::vector<tesk::MOPervertexFrame> out(static_cast<size_t>(frames));
    for (int frame = 0; frame < frames; ++frame) {
        const float t = static_cast<float>(frame) / static_cast<float>(animation.frameRate);
        // A fresh copy per frame: keys are changes from the resting parts and must not pile up
        // from frame to frame.
        std::vector<Part> parts = description_.parts;
        for (const PartTrack& track : animation.tracks) {
            // Tracks count parts from 0 in the order of the description; numbers beyond the list
            // are skipped.
            if (track.part >= 0 && track.part < static_cast<int>(parts.size())) {
                const Key key = sample(track.keys, t, animation.duration, animation.cyclic);
                Part& part = parts[static_cast<size_t>(track.part)];
                // Several tracks on one part combine: turns and offsets add, scales multiply. A
                // part of size 90 with a scale of 1.3 becomes 117 long.
                part.rotation += key.rotation;
                part.position += key.offset;
                part.size = {part.size.x * key.scale.x, part.size.y * key.scale.y, part.size.z * key.scale.z};
            }
        }
        // Moves all parts as one body after their own tracks: scaled about the origin, turned
        // about z, then shifted. Only scale.x and rotation.z are used. A part at (10, 0, 0) with
        // scale 2 and a turn of 90 lands at (0, 20, 0) plus the offset.
        if (!animation.whole.empty()) {
            const Key key = sample(animation.whole, t, animation.duration, animation.cyclic);
            const float angle = key.rotation.z * kDegrees;
            const float c = std::cos(angle), s = std::sin(angle);
            for (Part& part : parts) {
                const Vector3f p = part.position * key.scale.x;
                part.position = Vector3f(c * p.x - s * p.y, s * p.x + c * p.y, p.z) + key.offset;
                part.size = part.size * key.scale.x;
                // Adding the angle is exact because MeshBuilder applies the z turn last, after x
                // and y.
                part.rotation.z += key.rotation.z;
            }
        }
        // A description without parts still gets its frames, which then carry tags only.
        if (!parts.empty()) {
            out[static_cast<size_t>(frame)].buffers.push_back(geometry(parts));
        }
        // A cyclic path comes back to its start: the share runs over the whole loop.
        const float share = animation.duration > 0.0f ? t / animation.duration : 0.0f;
        for (const TagPath& path : animation.tagPaths) {
            out[static_cast<size_t>(frame)].tags.push_back(tagOnPath(path, share));
        }
        // Tracks are timed in seconds, whereas paths take a share of the duration.
        for (const TagTrack& track : animation.tagTracks) {
            out[static_cast<size_t>(frame)].tags.push_back(tagOnTrack(track, t));
        }
    }
    result->setFrames(std::move(out));
    return result;
}

// The tag waits at the first point until the share reaches from, travels until to and then stays
// at the last point. With from 0.25, to 0.75 and five points, a share of 0.5 puts it on the third
// point. An empty path leaves position and rotation at their defaults.
tesk::MOTag ModelBuilder::tagOnPath(const TagPath& path, float share) {
    tesk::MOTag tag;
    tag.name = path.tag;
    tag.scale = {1, 1, 1};
    tag.enabled = true;
    if (path.points.empty()) {
        return tag;
    }
    const float span = path.to - path.from;
    const float along = span > 0.0f ? std::clamp((share - path.from) / span, 0.0f, 1.0f) : 0.0f;
    const float last = static_cast<float>(path.points.size() - 1);
    const float u = along * last;
    tag.position = pointOnCurve(path.points, u);
    // The way ahead, looked up a little further on (or behind at the very end).
    const float step = 0.02f;
    // Both ends are held within the path, so the first and last points look to one side only.
    Vector3f ahead = pointOnCurve(path.points, std::min(u + step, last)) - pointOnCurve(path.points, std::max(u - step, 0.0f));
    float heading = 0.0f;
    // A path that stands still or goes straight up has no direction in the plane, and the heading
    // stays 0. Movement along +x gives atan2(1, 0), a quarter turn, which brings -y round to +x.
    if (std::fabs(ahead.x) + std::fabs(ahead.y) > 1e-6f) {
        // -y turned by the heading about z points along (x, y).
        heading = std::atan2(ahead.x, -ahead.y);
    }
    const Quaternionf facing = Quaternionf::fromMatrix(Matrix4f::rotationZ(heading)).normalized();
    tag.rotation = Quaternionf::multiply(path.turn, facing).normalized();
    return tag;
}

// Place, heading and scale run evenly between keys, with the heading in plain degrees as in blend.
// Unlike sample, this has no wrap-around: before the first key and after the last the tag holds
// still, in loops too.
tesk::MOTag ModelBuilder::tagOnTrack(const TagTrack& track, float t) {
    tesk::MOTag tag;
    tag.name = track.tag;
    tag.scale = {1, 1, 1};
    tag.enabled = true;
    if (track.keys.empty()) {
        return tag;
    }
    // Also the answer for times before the first key, which no interval below matches.
    TagKey at = track.keys.front();
    if (t >= track.keys.back().time) {
        at = track.keys.back();
    } else {
        for (size_t i = 0; i + 1 < track.keys.size(); ++i) {
            const TagKey& a = track.keys[i];
            const TagKey& b = track.keys[i + 1];
            // The end is excluded, so a key takes effect exactly at its own time. That matters for
            // the enabled flag, which is not blended but holds from one key to the next.
            if (t >= a.time && t < b.time) {
                const float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 0.0f;
                at.position = a.position + (b.position - a.position) * u;
                at.heading = a.heading + (b.heading - a.heading) * u;
                at.scale = a.scale + (b.scale - a.scale) * u;
                at.enabled = a.enabled;
                break;
            }
        }
    }
    tag.position = at.position;
    tag.scale = {at.scale, at.scale, at.scale};
    tag.enabled = at.enabled;
    tag.rotation = Quaternionf::fromMatrix(Matrix4f::rotationZ(at.heading * kDegrees)).normalized();
    return tag;
}

// Builds the full model just for its tags, so that those added for paths and tracks are listed as
// well; the mesh count is written as 0.
std::string ModelBuilder::modelXml() const {
    const tesk::ModelWriter writer = model();
    std::string out = "<model>\n<meshes count=\"0\"/>\n<tags>\n";
    for (const tesk::MOTag& tag : writer.tags) {
        out += tagXml(tag) + "\n";
    }
    return out + "</tags>\n</model>\n";
}

// Writes each frame's tags in playing order and leaves out its geometry.
std::string ModelBuilder::pervertexXml(const tesk::MOPervertexAnimation& animation) {
    std::string out = "<animations>\n<animation name=\"" + std::string(animation.GetName()) + "\" frames=\"" +
                      std::to_string(animation.frames.size()) + "\" frameRate=\"" +
                      std::to_string(animation.getFrameRate()) + "\">\n";
    for (const tesk::MOPervertexFrame& frame : animation.frames) {
        out += "<frame>\n<tags count=\"" + std::to_string(frame.tags.size()) + "\">\n";
        for (const tesk::MOTag& tag : frame.tags) {
            out += tagXml(tag) + "\n";
        }
        out += "</tags>\n</frame>\n";
    }
    return out + "</animation>\n</animations>\n";
}

}  // namespace quorlund::models
