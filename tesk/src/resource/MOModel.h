#pragma once
// The engine's 3-D model: meshes with materials, an optional skeleton, named tags that follow
// the animation, named animations and the playback state. A master model owns its meshes,
// skeleton and tags; instances (createInstance, owned by the caller) share them and play their
// own animations, so an instance's update and draw must run back to back. Animations belong to
// the content cache. Playback runs on the main thread; loading may run on the loader thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Vector3f.h"
#include "resource/IContent.h"
#include "resource/MOSkeleton.h"
#include "resource/MOTag.h"
#include "resource/ModelServices.h"
#include "resource/WrappedMesh.h"

namespace tesk {

class MOAnimation;
class MOMesh;
class ResourceData;

class MOModel : public IContent {
public:
    MOModel() = default;
    ~MOModel() override = default;

    // Reads a ".mob" or ".mox" record; false (logged) on any fault. The animated skeleton is a
    // copy of the skeleton afterwards, whatever the outcome.
    bool loadFromResource(ResourceData& record, const ModelServices& services = {});
    bool loadBIN(ResourceData& record, const ModelServices& services);
    bool loadXML(ResourceData& record, const ModelServices& services);

    // A model sharing this one's parts and animations with its own playback; the caller owns it.
    std::unique_ptr<MOModel> createInstance() const;

    // Null, duplicate-named (silently), unplayable and mismatched animations are refused.
    bool AddAnimation(MOAnimation* animation);
    // False (logged) for an unknown name, which also leaves no current animation.
    bool SetAnimation(const std::string& name);
    void play(const std::string& name);
    void setLastFrame();
    void resetAnimationFrames();
    // Advances playback by dt seconds and applies the pose to meshes and tags.
    void update(float dt);
    // Draws every mesh with the model's transform and scale (main thread, with a renderer);
    // with the skeleton shown, then the animated skeleton as lines from each joint to its parent.
    void draw();

    MOTag* getTag(const std::string& name) const;
    std::vector<MOTag*> getTagsByPrefix(const std::string& prefix) const;
    MOTag* addTag(const std::string& name);
    int getTagCount() const { return static_cast<int>(tags_.size()); }

    MOMesh* getMesh(const std::string& name) const;
    MOMesh* getFirstMesh() const;
    WrappedMesh* getWrappedMesh(const std::string& name) const;
    WrappedMesh* getWrappedMeshAt(int index) const;
    int getMeshCount() const { return static_cast<int>(meshes_.size()); }

    float getMaxSize() const;
    float getMaxSizeXY() const;
    float getMaxSizeY() const;
    float getMaxSizeZ() const;

    const MOSkeleton* getSkeleton() const { return skeleton_.get(); }
    const MOSkeleton* getAnimatedSkeleton() const { return animated_.get(); }
    bool hasSkeleton() const { return skeleton_ && skeleton_->getJointCount() > 0; }

    bool isInstance() const { return instance_; }
    const MOModel* getMaster() const { return master_; }
    // The renderer the model draws with; null for models loaded without one.
    Renderer* getRenderer() const { return renderer_; }
    MOAnimation* getCurrentAnimation() const { return current_; }
    MOAnimation* getAnimation(const std::string& name) const;
    const std::map<std::string, MOAnimation*>& getAnimations() const { return animations_; }

    bool isPlaying() const { return playing_; }
    void setPlaying(bool playing) { playing_ = playing; }
    bool isLooping() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool isReverse() const { return reverse_; }
    void setReverse(bool reverse) { reverse_ = reverse; }
    int getFrame() const { return frame_; }
    void setFrame(int frame) { frame_ = frame; }
    int getNextFrame() const { return nextFrame_; }
    float getTime() const { return time_; }
    // Moves playback of the current animation to a time (clamped to it); the pose follows at
    // the next update. Models that play in step with another take its time this way.
    void setTime(float seconds);
    bool isCrossFading() const { return previous_ != nullptr; }
    void setShowSkeleton(bool show) { skeletonLines_ = show; }
    bool getShowSkeleton() const { return skeletonLines_; }

    Matrix4f transform;
    Vector3f scale{1.0f, 1.0f, 1.0f};

private:
    using TagMap = std::map<std::string, std::shared_ptr<MOTag>>;

    void updateSkeletal(float dt);
    void updatePervertex(float dt);
    void crossFade(float dt);
    void interpolatePose(int a, int b, float t);
    void skinMeshes();
    void updateSkeletalTags();
    void applyPervertex(int a, int b, float t);
    float frameFactor() const;
    void wrapTime();
    // Registers a tag read from a file, unless the name is taken (then false).
    bool addFileTag(const MOTag& tag);
    // Weight joints against the skeleton; false (logged) when a mesh names a missing joint.
    bool checkMeshJoints(ResourceData& record) const;
    float maxExtent(bool x, bool y, bool z) const;
    void drawSkeletonLines() const;

    Renderer* renderer_ = nullptr;
    bool instance_ = false;
    const MOModel* master_ = nullptr;
    bool reverse_ = false;
    std::vector<std::shared_ptr<WrappedMesh>> meshes_;
    TagMap tags_;
    TagMap ownTags_;
    TagMap bindTags_;
    std::map<std::string, MOAnimation*> animations_;
    MOAnimation* current_ = nullptr;
    MOAnimation* previous_ = nullptr;
    int previousFrame_ = 0;
    float crossFadeTime_ = 0.0f;
    float time_ = 0.0f;
    int frame_ = 0;
    int nextFrame_ = 0;
    bool playing_ = false;
    bool loop_ = false;
    bool skeletonLines_ = false;
    std::shared_ptr<MOSkeleton> skeleton_;
    std::unique_ptr<MOSkeleton> animated_;
};

}  // namespace tesk
