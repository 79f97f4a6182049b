/*
 * Loads, blends and saves animations that hold one complete skeleton pose per frame. The binary
 * reader takes poses as stored, while the XML reader builds each one from a base frame plus the
 * values that change, turning parent-relative joints into absolute ones. Both set the timing from
 * the stated count and then let clampToPoses lower it to the poses held. Since the poses are
 * absolute, interpolate can blend each joint by itself without walking the hierarchy.
 */
#include "resource/MOSkeletalAnimation.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "core/StringConvert.h"
#include "resource/BinaryRead.h"
#include "resource/BinaryWriter.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

constexpr int kMaxNameLength = 128;
// A parent index of 4 bytes, an orientation of 16 and a position of 12. The file puts the
// orientation before the position, unlike MOJoint in memory, so joints are read and written field
// by field.
constexpr int kStoredJointBytes = 32;

// q v q⁻¹ / |q|²: the vector turned by the quaternion.
Vector3f rotate(const Quaternionf& q, const Vector3f& v) {
    const Quaternionf p(v.x, v.y, v.z, 0.0f);
    // This is only the conjugate; the division by the squared length at the end makes it the
    // inverse. A quaternion of length 2 makes the product 4 times too long, and dividing by 4
    // corrects that.
    Quaternionf inverse(-q.x, -q.y, -q.z, q.w);
    // Quaternion products do not commute: exchanging q and its inverse would turn the vector the
    // other way.
    const Quaternionf r = Quaternionf::multiply(inverse, Quaternionf::multiply(p, q));
    const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // An all-zero quaternion has no inverse, so the vector comes back unturned and the division by
    // zero is avoided.
    if (norm <= 0.0f) {
        return v;
    }
    return Vector3f(r.x, r.y, r.z) / norm;
}

// The white-space separated numbers of a frame's text, up to the first that does not read.
std::vector<float> numbersOf(const char* text) {
    std::vector<float> values;
    char* end = nullptr;
    // When nothing converts, strtof sets end back to text, which stops the loop at the end of the
    // string or at a bad word: "1 2 x 3" gives 1 and 2.
    for (float value = std::strtof(text, &end); end != text; value = std::strtof(text, &end)) {
        values.push_back(value);
        text = end;
    }
    return values;
}

}  // namespace

// The resource kind alone selects the reader, since the binary layout has no header to recognise.
bool MOSkeletalAnimation::LoadFromResource(ResourceData& record) {
    if (!record.isOpen()) {
        Log::error("Can't load skeletal animation from file '%s'", record.getName());
        return false;
    }
    switch (record.getKind()) {
        case ResourceKind::Mobsa:
            return LoadFromBinary(record);
        case ResourceKind::Moxsa:
            return LoadFromXML(record);
        default:
            Log::error("Can't load animation from file '%s'. Animation have unknown format", record.getName());
            return false;
    }
}

// Stores a copy of the pose and keeps the frame rate.
void MOSkeletalAnimation::addFrame(const MOSkeleton& pose) {
    frames.push_back(pose);
    setTiming(static_cast<int>(frames.size()), frameRate_);
}

// Lowers the frame count when too few poses are held and never raises it. It compares against the
// finished list, so it must run after the poses are added and the timing is set.
void MOSkeletalAnimation::clampToPoses(ResourceData& record) {
    if (frameCount_ > static_cast<int>(frames.size())) {
        Log::warning("MOSkeletalAnimation::clampToPoses() '%s' states %d frames but holds %d\n", record.getName(),
                     frameCount_, static_cast<int>(frames.size()));
        const float frameTime = frameTime_;
        frameCount_ = static_cast<int>(frames.size());
        frameTime_ = frameTime;
        // With 30 frames stated, 20 held and a frame time of 0.05, the total becomes 1.0.
        totalTime_ = static_cast<float>(frameCount_) * frameTime_;
    }
}

// The fixed part holds the name, rate, frame count, joint count, stored pose count and two times.
// The frame count drives the timing, while the stored pose count says how many poses follow.
bool MOSkeletalAnimation::LoadFromBinary(ResourceData& record) {
    frames.clear();
    record.data();
    record.seek(0, 0);
    int32_t length = 0, rate = 0, count = 0, joints = 0, stored = 0;
    float frameTime = 0.0f, totalTime = 0.0f;
    if (!binary::readI32(record, length)) {
        Log::error("MOSkeletalAnimation::LoadFromBinary() Unexpected end of '%s'\n", record.getName());
        return false;
    }
    // Only a warning; the name is still read below under the same limit.
    if (length > kMaxNameLength) {
        Log::warning("Animation name in '%s' too long. Max size is %d", record.getName(), kMaxNameLength);
    }
    if (!binary::readName(record, length, kMaxNameLength, animationName_) || !binary::readI32(record, rate) ||
        !binary::readI32(record, count) || !binary::readI32(record, joints) || !binary::readI32(record, stored) ||
        !binary::readF32(record, frameTime) || !binary::readF32(record, totalTime)) {
        Log::error("MOSkeletalAnimation::LoadFromBinary() Unexpected end of '%s'\n", record.getName());
        return false;
    }
    // Poses without joints take no bytes, so their number is never believable.
    if (joints < 0 || stored < 0 || (joints == 0 && stored > 0) ||
        !binary::fits(record, int64_t(joints) * stored, kStoredJointBytes)) {
        // The product above is taken in 64 bits, because 70000 joints by 70000 poses is 4.9
        // billion and would overflow an int.
        Log::error("MOSkeletalAnimation::LoadFromBinary() %d frames of %d joints exceed '%s'\n", stored, joints,
                   record.getName());
        return false;
    }
    // Comes before the stored times are assigned, so that usable ones have the last word.
    setTiming(count, rate);
    // The stored times are kept when they are usable.
    if (std::isfinite(frameTime) && frameTime > 0.0f && std::isfinite(totalTime) && totalTime > 0.0f) {
        frameTime_ = frameTime;
        totalTime_ = totalTime;
    }
    frames.reserve(static_cast<size_t>(stored));
    for (int frame = 0; frame < stored; ++frame) {
        MOSkeleton pose;
        pose.joints.reserve(static_cast<size_t>(joints));
        for (int joint = 0; joint < joints; ++joint) {
            MOJoint value;
            // The results are not tested here, because the size check above already covered 32
            // bytes for each joint of each pose.
            binary::readI32(record, value.parent);
            binary::readQuaternionf(record, value.orientation);
            binary::readVector3f(record, value.position);
            pose.joints.push_back(value);
        }
        // Filling the list with push_back leaves this count at 0, so it is set by hand;
        // MOSkeleton::resize would have done it.
        pose.jointsInUse = joints;
        frames.push_back(std::move(pose));
    }
    clampToPoses(record);
    return true;
}

// Starts each joint from its base values, replaces the components its flags name with the next
// numbers of the frame's text, and then joins it to its parent. Returns false when the element's
// first child is not text, and LoadFromXML then skips the frame.
bool MOSkeletalAnimation::buildFrame(const std::vector<MOJoint>& base, const std::vector<int>& flags,
                                     const tinyxml2::XMLElement* frame, MOSkeleton& pose, int index) const {
    const tinyxml2::XMLNode* text = frame->FirstChild();
    if (!text || !text->ToText()) {
        return false;
    }
    const std::vector<float> values = numbersOf(text->Value());
    size_t next = 0;
    bool shortList = false;
    // Hands out the numbers in order. Once they run out, the target keeps its base value and the
    // frame is only reported.
    const auto take = [&](float& target) {
        if (next < values.size()) {
            target = values[next++];
        } else {
            shortList = true;
        }
    };
    pose.resize(static_cast<int>(base.size()));
    for (size_t joint = 0; joint < base.size(); ++joint) {
        Vector3f position = base[joint].position;
        Quaternionf orientation = base[joint].orientation;
        const int bits = flags[joint];
        // The bits must be tested in this order, because the text lists only the flagged
        // components, one after another. Flags of 9 (1 + 8) take two numbers, first position x and
        // then orientation x; flags of 0 take none.
        if (bits & 1) take(position.x);
        if (bits & 2) take(position.y);
        if (bits & 4) take(position.z);
        if (bits & 8) take(orientation.x);
        if (bits & 16) take(orientation.y);
        if (bits & 32) take(orientation.z);
        if (bits & 64) {
            take(orientation.w);
        } else {
            // Without a stored w it is worked out again, since x, y or z may just have been
            // replaced and the base w need not fit them.
            orientation.computeW();
        }
        MOJoint& out = pose.joints[joint];
        out.parent = base[joint].parent;
        // Parents come before their children; anything else is taken as a root.
        if (out.parent < 0 || out.parent >= static_cast<int>(joint)) {
            out.position = position;
            out.orientation = orientation.normalized();
        } else {
            // The parent was finished earlier in this loop and is already absolute. If it sits at
            // (0, 10, 0) unturned, a child at (1, 0, 0) ends up at (1, 10, 0).
            const MOJoint& parent = pose.joints[static_cast<size_t>(out.parent)];
            out.position = parent.position + rotate(parent.orientation, position);
            // The child goes first and the parent second, and the order matters. Normalizing at
            // each joint keeps rounding errors from growing down a long chain.
            out.orientation = Quaternionf::multiply(orientation, parent.orientation).normalized();
        }
    }
    if (shortList) {
        Log::warning("MOSkeletalAnimation::buildFrame() Frame %d holds too few values; base values kept\n", index);
    }
    return true;
}

bool MOSkeletalAnimation::LoadFromXML(ResourceData& record) {
    frames.clear();
    const tinyxml2::XMLElement* root = record.getXmlElement();
    if (!root) {
        Log::error("Can't load Skeletal animation from XML resource '%s'\n", record.getName());
        return false;
    }
    const tinyxml2::XMLElement* animation = root->FirstChildElement("animation");
    // No animation element means a successful load without poses, while a missing baseframe below
    // is a failure, as no frame can be built without it.
    if (!animation) {
        return true;
    }
    const char* name = animation->Attribute("name");
    animationName_ = name ? name : "";
    int count = 0, rate = 0;
    StringToInt(animation->Attribute("frames"), count);
    StringToInt(animation->Attribute("frameRate"), rate);
    const tinyxml2::XMLElement* baseframe = animation->FirstChildElement("baseframe");
    if (!baseframe) {
        return false;
    }
    std::vector<MOJoint> base;
    std::vector<int> flags;
    for (const tinyxml2::XMLElement* joint = baseframe->FirstChildElement("joint"); joint;
         joint = joint->NextSiblingElement("joint")) {
        MOJoint value;
        int bits = 0;
        StringToInt(joint->Attribute("parent"), value.parent);
        StringToInt(joint->Attribute("transFlag"), bits);
        StringToVector3f(joint->Attribute("ipos"), value.position);
        StringToQuaternionf(joint->Attribute("iorient"), value.orientation);
        // The two lists grow together, because buildFrame uses one index for both.
        base.push_back(value);
        flags.push_back(bits);
    }
    // Counts the frame elements, skipped ones included, so a warning names the place in the file
    // and not in the pose list.
    int index = 0;
    for (const tinyxml2::XMLElement* frame = animation->FirstChildElement("frame"); frame;
         frame = frame->NextSiblingElement("frame"), ++index) {
        MOSkeleton pose;
        if (buildFrame(base, flags, frame, pose, index)) {
            frames.push_back(std::move(pose));
        }
    }
    setTiming(count, rate);
    // Skipped frames make the list shorter than stated: with 30 stated and one skipped, 29 are
    // played.
    clampToPoses(record);
    return true;
}

// Indexes outside the poses held leave out as it was. Parents are taken from frame a.
void MOSkeletalAnimation::interpolate(int a, int b, float t, MOSkeleton& out) const {
    const int poses = static_cast<int>(frames.size());
    if (a < 0 || b < 0 || a >= poses || b >= poses) {
        return;
    }
    const MOSkeleton& from = frames[static_cast<size_t>(a)];
    const MOSkeleton& to = frames[static_cast<size_t>(b)];
    // The output is never resized, so the caller must give it its joints beforehand; an empty
    // skeleton receives nothing, and joints beyond the shortest list keep their values.
    const size_t count = std::min({out.joints.size(), from.joints.size(), to.joints.size()});
    for (size_t joint = 0; joint < count; ++joint) {
        MOJoint& target = out.joints[joint];
        target.parent = from.joints[joint].parent;
        target.position = Vector3f::lerp(from.joints[joint].position, to.joints[joint].position, t);
        target.orientation = Quaternionf::slerp(from.joints[joint].orientation, to.joints[joint].orientation, t);
    }
}

// Writes the fields in the order LoadFromBinary reads them. The first pose sets the joint count
// for the whole file, so extra joints of later poses are not written.
bool MOSkeletalAnimation::SaveToFile(const std::string& path) {
    BinaryWriter out;
    out.i32(static_cast<int32_t>(animationName_.size()));
    out.text(animationName_);
    out.i32(frameRate_);
    out.i32(frameCount_);
    const int joints = getJointCount();
    out.i32(joints);
    // Written apart from frameCount_, because an animation may play fewer frames than the poses it
    // holds.
    out.i32(static_cast<int32_t>(frames.size()));
    out.f32(frameTime_);
    out.f32(totalTime_);
    for (const MOSkeleton& pose : frames) {
        for (int joint = 0; joint < joints; ++joint) {
            // Poses with fewer joints than the first are padded so the file stays readable.
            const MOJoint value = joint < pose.getJointCount() ? pose.joints[static_cast<size_t>(joint)] : MOJoint{};
            out.i32(value.parent);
            out.quaternionf(value.orientation);
            out.vector3f(value.position);
        }
    }
    if (!out.save(path)) {
        Log::error("MOSkeletalAnimation::SaveToFile() Can't write '%s'\n", path);
        return false;
    }
    return true;
}

}  // namespace tesk
