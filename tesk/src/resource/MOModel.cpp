/*
 * Loads a model from a binary or XML record and plays its animations. Loading fills the skeleton,
 * meshes and tags and then checks joint references. AddAnimation registers clips, SetAnimation or
 * play picks one, and update moves the time, turns it into two frame indices and a blend factor,
 * and writes the result into meshes and tags for draw. Skeletal clips go through the animated
 * skeleton and skinning, while per-vertex clips write meshes and tags directly. Both kinds share
 * the time, frame and playing fields, so a clip must be set before update has any effect.
 */
#include "resource/MOModel.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/StringConvert.h"
#include "graphics/Renderer.h"
#include "graphics/StaticGeometry.h"
#include "resource/BinaryRead.h"
#include "resource/MOMesh.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/MOSkeletalAnimation.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

// A parent index, a position and a quaternion: 4 + 12 + 16 bytes.
constexpr int kJointBytes = 32;
// Has to agree with what MOTag::fromBinary consumes, because loadBIN skips a duplicate tag by this
// many bytes.
constexpr int kTagBytesAfterName = 46;
constexpr float kNanStep = 0.001f;
// Tags with a parent bone outside 1 to this value follow no joint.
constexpr int kHighestParentBone = 127;

// floor(g) as a frame index below count; g far outside any real animation counts as 0.
int frameIndex(double g, int count) {
    // The comparison is written negated so that NaN, which fails both tests, also lands here. A
    // count of zero must leave too, as it would divide by zero below.
    if (!(g > -1e9 && g < 1e9) || count <= 0) {
        return 0;
    }
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. With 10 frames, -1 becomes 9 and 10 becomes 0, which is what makes looping clips
    // run on into their first frame.
    const long long k = static_cast<long long>(std::floor(g));
    return static_cast<int>(((k % count) + count) % count);
}

// Converting a NaN or an out-of-range double to int is undefined, so such values give 0. Unlike
// frameIndex the result is not wrapped and may be negative or past the last frame; callers limit
// it where they need to.
int clampedFloor(double g) {
    if (!(g > -1e9 && g < 1e9)) {
        return 0;
    }
    return static_cast<int>(std::floor(g));
}

// Tests only the start of the text: optional spaces, one optional sign, then a digit. "12abc"
// passes, while "", "-" and null do not.
bool isNumberText(const char* text) {
    if (!text) {
        return false;
    }
    // The cast is needed because isspace and isdigit are undefined for negative char values.
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    if (*text == '+' || *text == '-') {
        ++text;
    }
    return std::isdigit(static_cast<unsigned char>(*text)) != 0;
}

}  // namespace

bool MOModel::loadFromResource(ResourceData& record, const ModelServices& services) {
    renderer_ = services.renderer;
    bool loaded = false;
    if (!record.isOpen()) {
        Log::error("MOModel::loadFromResource() Can't load model from file '%s'\n", record.getName());
    } else if (record.getKind() == ResourceKind::Mob) {
        loaded = loadBIN(record, services);
    } else if (record.getKind() == ResourceKind::Mox) {
        loaded = loadXML(record, services);
    } else {
        Log::error("MOModel::loadFromResource() Can't load model from file '%s'. Model have unknown format\n",
                   record.getName());
    }
    // Playback writes its pose into this private copy, so the loaded skeleton, which instances
    // share, keeps its joints unchanged.
    if (skeleton_) {
        animated_ = std::make_unique<MOSkeleton>(*skeleton_);
    }
    return loaded;
}

// Stores two separate objects per name. Animation moves the one in tags_, while the one in
// bindTags_ keeps the file's values, from which updateSkeletalTags starts afresh on each update.
bool MOModel::addFileTag(const MOTag& tag) {
    if (tags_.count(tag.name)) {
        return false;
    }
    auto moved = std::make_shared<MOTag>();
    moved->setValues(tag);
    auto bind = std::make_shared<MOTag>();
    bind->setValues(tag);
    tags_[tag.name] = std::move(moved);
    bindTags_[tag.name] = std::move(bind);
    return true;
}

// A mesh with a bad joint fails the load, but a tag with one only causes a warning, since
// updateSkeletalTags skips it. A model without joints passes unchecked.
bool MOModel::checkMeshJoints(ResourceData& record) const {
    if (!hasSkeleton()) {
        return true;
    }
    for (const auto& entry : meshes_) {
        if (entry->getMesh() && !entry->getMesh()->checkJoints(skeleton_->getJointCount(), record.getName())) {
            return false;
        }
    }
    for (const auto& [name, tag] : tags_) {
        // Parent bones count from 1, so a value equal to the joint count is still valid: with 10
        // joints, bone 10 is joint 9 and bone 11 is reported.
        if (tag->parentBone >= 1 && tag->parentBone <= kHighestParentBone &&
            tag->parentBone > skeleton_->getJointCount()) {
            Log::warning("MOModel::checkMeshJoints() Tag '%s' of '%s' follows joint %d of %d; it stays in place\n",
                         name, record.getName(), tag->parentBone, skeleton_->getJointCount());
        }
    }
    return true;
}

// The data is read strictly in order: header, joint count, joints, mesh and tag counts, meshes,
// tags. Parts read before a failure stay in the model.
bool MOModel::loadBIN(ResourceData& record, const ModelServices& services) {
    char header[5] = {};
    if (record.Read(header, 5) != 5 || header[0] != 'M' || header[1] != 'O') {
        Log::error("MOModel::loadBIN() Wrong header\n");
        return false;
    }
    if (header[2] != 'M') {
        Log::error("MOModel::loadBIN() Wrong header. This is not model file\n");
        return false;
    }
    if (header[3] != 1 || header[4] != 4) {
        Log::error("MOModel::loadBIN() Wrong version\n");
        return false;
    }
    int32_t jointCount = 0;
    // The count is tested before the skeleton is allocated, so a damaged number cannot ask for a
    // huge or negative size.
    if (!binary::readI32(record, jointCount) || !binary::fits(record, jointCount, kJointBytes)) {
        Log::error("MOModel::loadBIN() Joint count %d exceeds '%s'\n", jointCount, record.getName());
        return false;
    }
    skeleton_ = std::make_shared<MOSkeleton>(jointCount);
    for (int index = 0; index < jointCount; ++index) {
        MOJoint& joint = skeleton_->joints[static_cast<size_t>(index)];
        binary::readI32(record, joint.parent);
        binary::readVector3f(record, joint.position);
        binary::readQuaternionf(record, joint.orientation);
        // -1 marks a root. An index outside the skeleton is turned into a root rather than failing
        // the load.
        if (joint.parent < -1 || joint.parent >= jointCount) {
            Log::warning("MOModel::loadBIN() Joint %d of '%s' names parent %d; taken as a root\n", index,
                         record.getName(), joint.parent);
            joint.parent = -1;
        }
    }
    int32_t meshCount = 0, tagCount = 0;
    // These are lower bounds: at least 4 bytes for a mesh and 4 + 46 = 50 for a tag, which is the
    // name length and the fixed part with an empty name.
    if (!binary::readI32(record, meshCount) || !binary::readI32(record, tagCount) ||
        !binary::fits(record, meshCount, 4) || !binary::fits(record, tagCount, 4 + kTagBytesAfterName)) {
        Log::error("MOModel::loadBIN() Mesh count %d or tag count %d exceeds '%s'\n", meshCount, tagCount,
                   record.getName());
        return false;
    }
    for (int index = 0; index < meshCount; ++index) {
        std::unique_ptr<WrappedMesh> entry = WrappedMesh::MOMesh(record, services);
        // The state is read before the move, because entry is empty afterwards. A mesh that failed
        // is still kept in the list.
        const bool loaded = entry->isLoaded();
        meshes_.push_back(std::move(entry));
        // The next item begins where this one ends, so after a mesh that was not read whole there
        // is no known place to continue from.
        if (!loaded) {
            return false;
        }
    }
    for (int index = 0; index < tagCount; ++index) {
        MOTag tag;
        int32_t length = 0;
        if (!binary::readI32(record, length) || !binary::readName(record, length, length, tag.name)) {
            Log::error("MOModel::loadBIN() Unexpected end of '%s'\n", record.getName());
            return false;
        }
        // The first tag of a name wins. The rest of the duplicate is stepped over so that the next
        // read starts at the following tag's length, and the load goes on.
        if (tags_.count(tag.name)) {
            Log::error("MOModel::loadBIN() Duplicated tag name '%s'\n", tag.name);
            if (record.seek(kTagBytesAfterName, 1) < 0) {
                return false;
            }
            continue;
        }
        if (!tag.fromBinary(record)) {
            return false;
        }
        addFileTag(tag);
    }
    return checkMeshJoints(record);
}

bool MOModel::loadXML(ResourceData& record, const ModelServices& services) {
    tinyxml2::XMLElement* root = record.getXmlElement();
    if (!root) {
        Log::error("Can't parse model xml data from file %s", record.getName());
        return false;
    }
    skeleton_ = std::make_shared<MOSkeleton>();
    if (const tinyxml2::XMLElement* skeleton = root->FirstChildElement("skeleton")) {
        // The stated number is an upper limit only: joints beyond it are dropped with a warning,
        // and if there are fewer, the number actually read is used.
        unsigned stated = 0;
        StringToUInt(skeleton->Attribute("joints"), stated);
        std::vector<MOJoint> joints;
        for (const tinyxml2::XMLElement* joint = skeleton->FirstChildElement("joint"); joint;
             joint = joint->NextSiblingElement("joint")) {
            if (joints.size() >= stated) {
                Log::warning("MOModel::loadXML() '%s' holds more joints than its %u\n", record.getName(), stated);
                break;
            }
            MOJoint value;
            StringToInt(joint->Attribute("parent"), value.parent);
            StringToVector3f(joint->Attribute("pos"), value.position);
            StringToQuaternionf(joint->Attribute("orient"), value.orientation);
            // Has to follow the parsing of the orientation, as w is computed from the parsed
            // value.
            value.orientation.computeW();
            joints.push_back(value);
        }
        const int count = static_cast<int>(joints.size());
        // Done in a second pass because a joint may name a parent that comes later, and the total
        // is known only once all joints are read.
        for (int index = 0; index < count; ++index) {
            if (joints[static_cast<size_t>(index)].parent < -1 || joints[static_cast<size_t>(index)].parent >= count) {
                joints[static_cast<size_t>(index)].parent = -1;
            }
        }
        skeleton_->joints = std::move(joints);
        // Assigning the vector does not change this separate count, so the two must be set
        // together.
        skeleton_->jointsInUse = count;
    }
    tinyxml2::XMLElement* meshes = root->FirstChildElement("meshes");
    const char* countText = meshes ? meshes->Attribute("count") : nullptr;
    // A missing meshes element gives a null text and is refused here too, which is why meshes can
    // be used below without a test of its own.
    if (!isNumberText(countText)) {
        Log::error("MOModel::loadXML() Mesh count not set\n");
        return false;
    }
    int meshCount = 0;
    StringToInt(countText, meshCount);
    int index = 0;
    for (tinyxml2::XMLElement* mesh = meshes->FirstChildElement("mesh"); mesh;
         mesh = mesh->NextSiblingElement("mesh"), ++index) {
        // Only a surplus is an error; fewer mesh elements than the count are accepted.
        if (index >= meshCount) {
            Log::error("MOModel::loadXML() Wrong mesh count. Described %d but %d is loaded\n", meshCount, index);
            return false;
        }
        // The mesh reads from the record's current element, so its own is pushed for the call and
        // popped again to keep the stack balanced.
        record.pushXmlElement(mesh);
        meshes_.push_back(WrappedMesh::MOMesh(record, services));
        record.popXmlElement();
    }
    if (const tinyxml2::XMLElement* tags = root->FirstChildElement("tags")) {
        for (const tinyxml2::XMLElement* element = tags->FirstChildElement("tag"); element;
             element = element->NextSiblingElement("tag")) {
            MOTag tag;
            if (tag.fromXMLElement(element)) {
                addFileTag(tag);
            }
        }
    }
    return checkMeshJoints(record);
}

// Meshes, tags and the skeleton are shared by pointer, but the animated skeleton is copied. The
// animation map is copied as well, so clips added to either model later are not seen by the other.
// Playback state, transform and scale start at their defaults. The master is held as a plain
// pointer and must outlive any use of getMaster.
std::unique_ptr<MOModel> MOModel::createInstance() const {
    auto copy = std::make_unique<MOModel>();
    copy->setName(getName());
    copy->instance_ = true;
    copy->renderer_ = renderer_;
    copy->master_ = this;
    copy->meshes_ = meshes_;
    copy->tags_ = tags_;
    copy->bindTags_ = bindTags_;
    copy->animations_ = animations_;
    copy->skeleton_ = skeleton_;
    if (animated_) {
        copy->animated_ = std::make_unique<MOSkeleton>(*animated_);
    }
    return copy;
}

// Stores the pointer without taking ownership, so the animation must live as long as this model
// and its instances may use it.
bool MOModel::AddAnimation(MOAnimation* animation) {
    if (!animation) {
        Log::error("MOModel::AddAnimation() Animation is empty\n");
        return false;
    }
    if (animations_.count(animation->GetName())) {
        return false;
    }
    if (animation->getType() != MOAnimation::kSkeletal && animation->getType() != MOAnimation::kPervertex) {
        Log::error("MOModel::AddAnimation() Unknown animation type\n");
        return false;
    }
    if (!animation->isPlayable()) {
        Log::error("MOModel::AddAnimation() Animation '%s' has no frames or no frame rate\n", animation->GetName());
        return false;
    }
    if (animation->getType() == MOAnimation::kSkeletal) {
        const auto* skeletal = static_cast<const MOSkeletalAnimation*>(animation);
        const int joints = skeleton_ ? skeleton_->getJointCount() : 0;
        // The clip's frames are written joint by joint into the animated skeleton, so the counts
        // must be equal. A model without a skeleton counts as having 0 joints.
        if (skeletal->getJointCount() != joints) {
            Log::error("Can't apply animation '%s' to model. Wrong joints count.\n", animation->GetName());
            return false;
        }
    }
    animations_[animation->GetName()] = animation;
    return true;
}

MOAnimation* MOModel::getAnimation(const std::string& name) const {
    const auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second;
}

// Selects a clip without starting it; playing_ stays as it was. Choosing the current clip again
// while it plays lets it run on, but rewinds it when stopped.
bool MOModel::SetAnimation(const std::string& name) {
    MOAnimation* animation = getAnimation(name);
    if (!animation) {
        // The model stops on its pose rather than go on with a clip the caller moved away from.
        Log::error("MOModel::SetAnimation() Animation '%s' does not exist\n", name);
        current_ = nullptr;
        return false;
    }
    if (current_ == animation) {
        if (!playing_) {
            resetAnimationFrames();
        }
        return true;
    }
    // Keeping the old clip here is what requests a cross-fade. In forward playback the rewind
    // below sets frame_ to 0, the value updateSkeletal looks for, and leaves previousFrame_ alone,
    // so the fade can start from the old clip's frame.
    previous_ = current_;
    crossFadeTime_ = 0.0f;
    current_ = animation;
    resetAnimationFrames();
    return true;
}

// Looping is switched off here, so a caller who wants a loop must call setLoop after play. The
// update with a step of zero applies the first pose at once.
void MOModel::play(const std::string& name) {
    // Must be set before the update below, since a per-vertex clip that is not playing is finished
    // and dropped by its next update.
    playing_ = true;
    SetAnimation(name);
    loop_ = false;
    resetAnimationFrames();
    update(0.0f);
}

void MOModel::setLastFrame() {
    if (!current_) {
        return;
    }
    frame_ = nextFrame_ = current_->getFrameCount() - 1;
    update(0.0f);
}

void MOModel::setTime(float seconds) {
    if (!current_ || !std::isfinite(seconds)) {
        return;
    }
    // The frame is limited to the last one because a time at the very end can compute one too
    // many: 20 frames at 10 per second and 2.0 seconds give 20, which becomes 19.
    time_ = std::clamp(seconds, 0.0f, current_->getTotalTime());
    frame_ = nextFrame_ = std::clamp(clampedFloor(double(current_->getFrameRate()) * time_), 0,
                                     std::max(current_->getFrameCount() - 1, 0));
}

void MOModel::resetAnimationFrames() {
    if (!current_) {
        return;
    }
    if (reverse_) {
        previousFrame_ = frame_;
        time_ = current_->getTotalTime();
        frame_ = clampedFloor(double(current_->getFrameRate()) * time_);
        nextFrame_ = std::max(frame_ - 1, 0);
    } else {
        frame_ = 0;
        time_ = 0.0f;
        nextFrame_ = 0;
    }
}

// How far the time has moved from one frame towards the next, from 0 to 1. With a frame time of
// 0.1 and a time of 0.25, the remainder 0.05 gives 0.5. Requires a current animation.
float MOModel::frameFactor() const {
    const float f = current_->getFrameTime();
    if (!(f > 0.0f)) {
        return 0.0f;
    }
    const float factor = std::fmod(time_, f) / f;
    return std::clamp(factor, 0.0f, 1.0f);
}

// Brings the time into the range from 0 to the total, however many rounds a large step has
// covered. With a total of 2, a time of 5 becomes 1 and -0.5 becomes 1.5.
void MOModel::wrapTime() {
    const float total = current_->getTotalTime();
    if (!(total > 0.0f)) {
        time_ = 0.0f;
        return;
    }
    if (time_ > total) {
        time_ = std::fmod(time_, total);
        // An exact multiple counts as the end of a round, not the start: with a total of 2, a time
        // of 4 becomes 2.
        if (time_ == 0.0f) {
            time_ = total;
        }
    }
    if (time_ < 0.0f) {
        time_ = std::fmod(time_, total) + total;
        // Adding the total to a remainder of zero, or to a tiny negative one, can reach the total
        // itself; that is taken as the start.
        if (time_ >= total) {
            time_ = 0.0f;
        }
    }
}

void MOModel::update(float dt) {
    // A NaN or infinite step would stay in time_ for good, so a small fixed step replaces it.
    if (!std::isfinite(dt)) {
        dt = kNanStep;
    }
    if (!current_) {
        return;
    }
    if (current_->getType() == MOAnimation::kSkeletal) {
        if (hasSkeleton() && animated_) {
            updateSkeletal(dt);
        }
    } else {
        updatePervertex(dt);
    }
}

// The cast is unchecked: call this only while the current animation is skeletal, as update ensures
// for updateSkeletal.
void MOModel::interpolatePose(int a, int b, float t) {
    static_cast<const MOSkeletalAnimation*>(current_)->interpolate(a, b, t, *animated_);
}

void MOModel::updateSkeletal(float dt) {
    const int n = current_->getFrameCount();
    const double r = current_->getFrameRate();
    const float f = current_->getFrameTime();
    const float total = current_->getTotalTime();
    // Reverse playback comes first and never fades. Forward playback takes the normal path unless
    // a previous clip is set and frame_ is 0; then crossFade runs, and as it leaves time_ and
    // frame_ alone, it runs again on each update until it clears previous_.
    if (reverse_) {
        time_ -= dt;
        if (loop_) {
            wrapTime();
        } else if (time_ <= 0.0f) {
            time_ = 0.0f;
            frame_ = nextFrame_ = 0;
            playing_ = false;
        }
        const double g = r * time_;
        previousFrame_ = clampedFloor(g);
        frame_ = frameIndex(g, n);
        nextFrame_ = frameIndex(std::max(std::floor(g) - 1.0, 0.0), n);
        interpolatePose(frame_, nextFrame_, frameFactor());
    } else if (!previous_ || frame_ != 0) {
        time_ += dt;
        // A clip that does not loop ends one frame time early, where its last frame begins: with
        // 10 frames, a total of 1.0 and a frame time of 0.1, it stops at 0.9 on frame 9. The time
        // is pinned there, so later updates come back here and leave the pose alone.
        if (!loop_ && time_ >= total - f) {
            frame_ = nextFrame_ = n - 1;
            time_ = total - f;
            // A finished animation holds its last frame.
            if (playing_) {
                interpolatePose(frame_, nextFrame_, 0.0f);
            }
            playing_ = false;
        } else {
            wrapTime();
        }
        if (playing_) {
            const double g = r * time_;
            // Kept as the source frame for a later cross-fade.
            previousFrame_ = clampedFloor(g);
            frame_ = frameIndex(g, n);
            // Rounding up and wrapping joins the end of a loop to its start: with 10 frames, a
            // position of 9.4 blends frame 9 with frame 0.
            nextFrame_ = frameIndex(std::ceil(g), n);
            interpolatePose(frame_, nextFrame_, frameFactor());
        }
    } else {
        crossFade(dt);
    }
    // Done even when the pose is held, because instances share meshes and tags and another one may
    // have written its own pose into them.
    skinMeshes();
    updateSkeletalTags();
}

void MOModel::crossFade(float dt) {
    // Only a skeletal pose of the same skeleton can be faded from.
    if (previous_->getType() != MOAnimation::kSkeletal ||
        static_cast<const MOSkeletalAnimation*>(previous_)->getJointCount() != animated_->getJointCount()) {
        // The old clip is dropped and the new one shows its frame at once, without a blend.
        previous_ = nullptr;
        interpolatePose(frame_, frame_, 0.0f);
        return;
    }
    const auto* from = static_cast<const MOSkeletalAnimation*>(previous_);
    const auto* to = static_cast<const MOSkeletalAnimation*>(current_);
    crossFadeTime_ += dt;
    // The fade lasts a quarter of a second: after 0.1 seconds the new clip has a weight of 0.4.
    const float w = std::min(4.0f * crossFadeTime_, 1.0f);
    const int lastSource = static_cast<int>(from->frames.size()) - 1;
    const int sourceIndex = std::clamp(std::min(previousFrame_, from->getFrameCount() - 1), 0, lastSource);
    const int targetIndex = std::clamp(frame_, 0, static_cast<int>(to->frames.size()) - 1);
    const MOSkeleton& source = from->frames[static_cast<size_t>(sourceIndex)];
    const MOSkeleton& target = to->frames[static_cast<size_t>(targetIndex)];
    const size_t count = std::min({animated_->joints.size(), source.joints.size(), target.joints.size()});
    for (size_t joint = 0; joint < count; ++joint) {
        MOJoint& out = animated_->joints[joint];
        out.position = Vector3f::lerp(source.joints[joint].position, target.joints[joint].position, w);
        out.orientation = Quaternionf::slerp(source.joints[joint].orientation, target.joints[joint].orientation, w);
    }
    // Clearing previous_ returns the next update to normal playback. SetAnimation sets the fade
    // time back to zero for the next fade.
    if (w >= 1.0f) {
        previous_ = nullptr;
        crossFadeTime_ = 1.0f;
    }
}

void MOModel::skinMeshes() {
    for (const auto& entry : meshes_) {
        MOMesh* mesh = entry->getMesh();
        if (mesh && mesh->getVertexCount() > 0) {
            mesh->skin(*animated_, entry->getMaterial());
        }
    }
}

// Each tag is placed from its bind values, not from its last position, so movement does not add up
// between updates. The joint's position and orientation are used as they stand, without walking up
// its parents.
void MOModel::updateSkeletalTags() {
    const int jointCount = animated_->getJointCount();
    for (const auto& [name, tag] : tags_) {
        Vector3f bindPosition;
        Quaternionf bindRotation;
        if (const auto bind = bindTags_.find(name); bind != bindTags_.end()) {
            bindPosition = bind->second->position;
            bindRotation = bind->second->rotation;
        }
        const int bone = tag->parentBone;
        // Bone 0 would name joint -1: such a tag follows no joint.
        if (bone < 1 || bone > kHighestParentBone || bone > jointCount) {
            continue;
        }
        // Parent bones count from 1 and joints from 0, so bone 1 is the first joint.
        const MOJoint& joint = animated_->joints[static_cast<size_t>(bone - 1)];
        const Matrix4f jointMatrix = Matrix4f::fromRotationTranslation(joint.orientation, joint.position);
        tag->position = Vector3f::transform(bindPosition, jointMatrix);
        // Both matrices have a zero translation, as only the turn is wanted. The order of the
        // product matters: bind rotation on the left, joint on the right.
        const Matrix4f rotation = Matrix4f::fromRotationTranslation(bindRotation, Vector3f()) *
                                  Matrix4f::fromRotationTranslation(joint.orientation, Vector3f());
        tag->rotation = Quaternionf::fromMatrix(rotation);
        tag->dirty = true;
    }
}

// Here tags take their place from the clip itself, not from joints and bind values. The current
// animation must be a per-vertex one.
void MOModel::applyPervertex(int a, int b, float t) {
    const auto* animation = static_cast<const MOPervertexAnimation*>(current_);
    for (const auto& entry : meshes_) {
        MOMesh* mesh = entry->getMesh();
        if (mesh && mesh->getVertexCount() > 0) {
            animation->Transform(*mesh, a, b, t);
        }
    }
    for (const auto& [name, tag] : tags_) {
        animation->interpolateTag(*tag, a, b, t);
    }
}

void MOModel::updatePervertex(float dt) {
    const int n = current_->getFrameCount();
    const double r = current_->getFrameRate();
    const float f = current_->getFrameTime();
    const float total = current_->getTotalTime();
    // Reached on the update after a forward clip has ended, or when a clip was set without
    // playing. It writes the held frame into the meshes and the last frame into the tags, then
    // drops the clip, so later updates do nothing until another is set.
    if (!playing_ && !reverse_) {
        const auto* animation = static_cast<const MOPervertexAnimation*>(current_);
        for (const auto& entry : meshes_) {
            MOMesh* mesh = entry->getMesh();
            if (mesh && mesh->getVertexCount() > 0) {
                animation->Transform(*mesh, frame_, nextFrame_, 1.0f);
            }
        }
        for (const auto& [name, tag] : tags_) {
            animation->interpolateTag(*tag, n - 1, n - 1, 1.0f);
        }
        current_ = nullptr;
        return;
    }
    if (reverse_) {
        time_ -= dt;
        if (loop_) {
            wrapTime();
        } else if (time_ <= 0.0f) {
            time_ = 0.0f;
            frame_ = nextFrame_ = 0;
            playing_ = false;
        }
        const double g = r * time_;
        frame_ = frameIndex(g, n);
        nextFrame_ = frameIndex(std::max(std::floor(g) - 1.0, 0.0), n);
        applyPervertex(frame_, nextFrame_, frameFactor());
        // Cleared only after applyPervertex, which still reads the current animation.
        if (!playing_) {
            current_ = nullptr;
        }
        return;
    }
    time_ += dt;
    float factor;
    if (!loop_ && time_ >= total - f) {
        frame_ = nextFrame_ = n - 1;
        time_ = total - f;
        playing_ = false;
        factor = 0.0f;
    } else {
        wrapTime();
        const double g = r * time_;
        frame_ = frameIndex(g, n);
        nextFrame_ = frameIndex(std::ceil(g), n);
        factor = frameFactor();
        // When the loop passes from the last frame to the first, the factor is forced to 1 in
        // place of the partial blend used between other frames.
        if (nextFrame_ == 0 && frame_ == n - 1) {
            factor = 1.0f;
        }
    }
    applyPervertex(frame_, nextFrame_, factor);
}

void MOModel::draw() {
    if (!renderer_) {
        return;
    }
    renderer_->pushMatrix();
    Matrix4f world = transform;
    const float factors[3] = {scale.x, scale.y, scale.z};
    // Scales the first three rows by x, y and z and leaves the fourth alone. A scale of 2, 1, 1
    // doubles elements 0 to 3 only.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            world[row * 4 + column] *= factors[row];
        }
    }
    renderer_->multiplyMatrix(Renderer::kWorld, world);
    for (const auto& entry : meshes_) {
        entry->draw();
    }
    renderer_->popMatrix();
    if (skeletonLines_ && animated_) {
        drawSkeletonLines();
    }
}

// Builds a temporary line list on each call and releases it on return. It uses renderer_ untested,
// relying on the check at the top of draw.
void MOModel::drawSkeletonLines() const {
    // Positions only; the lines are drawn four times the pose's size.
    constexpr uint32_t kPositionFormat = 0x002;
    constexpr float kLineScale = 4.0f;
    constexpr int32_t kLineList = 1;
    const std::vector<MOJoint>& joints = animated_->joints;
    std::vector<Vector3f> points;
    // Two points per joint is the upper limit, as roots add none.
    points.reserve(joints.size() * 2);
    for (const MOJoint& joint : joints) {
        // Parents were checked at load; a pose with fewer joints draws what it can.
        if (joint.parent < 0 || static_cast<size_t>(joint.parent) >= joints.size()) {
            continue;
        }
        points.push_back(joints[static_cast<size_t>(joint.parent)].position * kLineScale);
        points.push_back(joint.position * kLineScale);
    }
    if (points.empty()) {
        return;
    }
    std::unique_ptr<StaticGeometry> lines(renderer_->createStaticGeometry());
    if (lines && lines->setVertexData(points.data(), kPositionFormat, sizeof(Vector3f),
                                      static_cast<uint32_t>(points.size()))) {
        lines->draw(kLineList);
    }
}

MOTag* MOModel::getTag(const std::string& name) const {
    const auto found = tags_.find(name);
    return found == tags_.end() ? nullptr : found->second.get();
}

// Compares the tag's own name field, not its key in the map; an empty prefix returns all tags. The
// pointers stay owned by the model.
std::vector<MOTag*> MOModel::getTagsByPrefix(const std::string& prefix) const {
    std::vector<MOTag*> result;
    for (const auto& [name, tag] : tags_) {
        if (tag->name.compare(0, prefix.size(), prefix) == 0) {
            result.push_back(tag.get());
        }
    }
    return result;
}

// A name already in tags_ is not replaced there: getTag goes on returning the earlier tag, and the
// new one is held by ownTags_ alone. No bind values are stored, so a skeletal update would place
// such a tag from default ones.
MOTag* MOModel::addTag(const std::string& name) {
    auto tag = std::make_shared<MOTag>();
    tags_.emplace(name, tag);
    ownTags_[name] = tag;
    return tag.get();
}

// With equal names the first mesh in load order is returned.
MOMesh* MOModel::getMesh(const std::string& name) const {
    for (const auto& entry : meshes_) {
        if (entry->getMesh() && entry->getMesh()->name == name) {
            return entry->getMesh();
        }
    }
    return nullptr;
}

MOMesh* MOModel::getFirstMesh() const { return meshes_.empty() ? nullptr : meshes_.front()->getMesh(); }

WrappedMesh* MOModel::getWrappedMesh(const std::string& name) const {
    for (const auto& entry : meshes_) {
        if (entry->getMesh() && entry->getMesh()->name == name) {
            return entry.get();
        }
    }
    return nullptr;
}

WrappedMesh* MOModel::getWrappedMeshAt(int index) const {
    return index >= 0 && index < getMeshCount() ? meshes_[static_cast<size_t>(index)].get() : nullptr;
}

// The largest side of any single mesh's box along the chosen axes, not of a box around them all:
// two meshes 2 wide, side by side, still give 2. The model's scale is not applied, and without
// meshes the result is 0.
float MOModel::maxExtent(bool x, bool y, bool z) const {
    float result = 0.0f;
    for (const auto& entry : meshes_) {
        const MOMesh* mesh = entry->getMesh();
        if (!mesh) {
            continue;
        }
        if (x) result = std::max(result, std::fabs(mesh->boxMin.x - mesh->boxMax.x));
        if (y) result = std::max(result, std::fabs(mesh->boxMin.y - mesh->boxMax.y));
        if (z) result = std::max(result, std::fabs(mesh->boxMin.z - mesh->boxMax.z));
    }
    return result;
}

float MOModel::getMaxSize() const { return maxExtent(true, true, true); }
float MOModel::getMaxSizeXY() const { return maxExtent(true, true, false); }
float MOModel::getMaxSizeY() const { return maxExtent(false, true, false); }
float MOModel::getMaxSizeZ() const { return maxExtent(false, false, true); }

}  // namespace tesk
