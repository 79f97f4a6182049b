#pragma once
// An ambient click target of the farm field (entity kind 6): a bird or small bird crossing the
// sky, falling fruit or a leaf, a butterfly, a fish in a pond, a frog, an owl, a bee, a
// tumbleweed or a spider web. Path targets ride a tag of a path model and pause 20 to 59 s
// between passes; a click shoots the target once: a burst plays, "sfx_hit" sounds and the
// target dies when the burst ends. The play scene (or a briefing scene) owns it, places fixed
// targets with setPosition and counts the hits. Moves on clock 1, so it keeps going while the
// game clock stands. A target whose model, path model or path tag is missing is neither drawn
// nor picked. Main thread only.
#include <memory>
#include <string>

#include "core/Matrix4f.h"
#include "core/Quaternionf.h"
#include "core/Vector3f.h"
#include "model/Entity.h"

namespace tesk {
class MOEmitter;
class MOTag;
}  // namespace tesk

namespace vek {

class Shooting : public Entity {
public:
    enum SubKind : int {
        kBird = 0,
        kSmallBird = 1,
        kApple = 2,
        kAshberry = 3,
        kButterfly = 4,
        kCarp = 5,
        kSmallFish = 6,
        kFrog = 7,
        kOwl = 8,
        kMaple = 9,
        kBee = 10,
        kTumbleweed = 11,
        kWeb = 12,
    };
    static constexpr float kMaxStep = 0.06f;

    // subKind 0..12 (others are logged and give a target that never shows); pathName: the owl's
    // path model below store/models/ (for example "game_grand_farm_owl_path").
    Shooting(int subKind, const std::string& pathName = "");
    ~Shooting() override;

    void update() override;
    void draw(bool flag) override;
    // Where the target is seen: a fruit where it flies in, then raised over its resting place.
    tesk::Vector3f getPosition() const override;
    void click() override;
    void drawPickShape() override;
    void collectPickCircles(std::vector<PickCircle>& out) override;

    // Puts a fixed target (fruit, leaf, fish, frog) at the point: anchor, position and target.
    void setPosition(float x, float y, float z);
    // The owl flies straight from `from` to the perch `to`, then idles there.
    void startLanding(const tesk::Vector3f& from, const tesk::Vector3f& to);
    // An apple or an ashberry placed with setPosition flies straight in from `from`, at the
    // owl's pace, and rests at its place; it is picked where it flies.
    void flyInFrom(const tesk::Vector3f& from);

    int getSubKind() const { return subKind_; }
    bool isShot() const { return shot_; }
    bool isOnPath() const;
    // Whether the path plays (path targets show and can be hit only then).
    bool isPathPlaying() const;
    float getPause() const { return pause_; }
    const tesk::Vector3f& getOffset() const { return offset_; }
    const tesk::Vector3f& getTarget() const { return target_; }
    float getHeading() const { return heading_; }
    tesk::MOModel* getPathModel() const { return pathModel_.get(); }
    tesk::MOModel* getEffectModel() const { return effectModel_.get(); }
    const std::string& getPathTagName() const { return pathTagName_; }

private:
    // Whether the target can show at all: its model, and for path targets its path and tag.
    bool isComplete() const;
    // Where the target is drawn and picked.
    tesk::Vector3f pickCentre() const;
    void drawShot(tesk::Renderer& renderer, float dt);
    void drawFruit(float dt);
    void drawFish(float dt);
    void drawOwl(float dt);
    void drawMaple(float dt);
    void drawOnPath(float dt);

    std::unique_ptr<tesk::MOModel> effectModel_;
    std::unique_ptr<tesk::MOModel> pathModel_;
    tesk::MOTag* pathTag_ = nullptr;
    std::string pathTagName_;
    int subKind_;
    tesk::Matrix4f savedTransform_;
    // The path tag's world transform as this target last drew on it: copies of one path share
    // their tags, so a later read would see another copy's pose.
    tesk::Matrix4f drawnOnPath_;
    tesk::Vector3f offset_;
    tesk::Vector3f position_;
    tesk::Vector3f target_;
    tesk::Vector3f anchor_;
    tesk::MOEmitter* rangeEmitter_ = nullptr;
    float heading_ = 0.0f;
    float pause_ = 0.0f;
    float glowPhase_ = 0.0f;
    bool shot_ = false;
    tesk::Vector3f landingStart_;
    tesk::Vector3f landingTarget_;
    tesk::Quaternionf landingRotation_;
    bool landing_ = false;
    float frameDelta_ = 0.0f;
};

}  // namespace vek
