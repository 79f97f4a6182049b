#pragma once
// Plays the cut scene of a story scene: loads what the scene's kind acts with (stages, cast,
// animals, the flying saucer, trails), and runs one frame of its script at a time: camera on the
// stages' camera tags, cast and props at the stages' tags, animations and sounds by the stages'
// time, subtitles on "next", and the hand-over to the level once the bars have closed.
//
// Owned by its story scene, which it borrows; owns the stages, extras and saucer props (model
// instances). The dialogue window is borrowed (the scene's brief menu unless a test sets one).
// The scripts are member functions named after their cut scenes, written over the helpers below,
// whose names follow the scripts' notation. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Vector3f.h"

namespace tesk {
class MOModel;
class MOTag;
}  // namespace tesk

namespace vek {

class ICutsceneDialog;
class SceneGameBrief;

class CutScenePlayer {
public:
    // A subtitle line of a cut scene's table: who says it and its text key.
    struct Line {
        int32_t speaker;
        const char* key;
    };

    static constexpr int kStages = 5;
    static constexpr int kExtras = 4;
    // The single props of the saucer and the smoke tube, in the scene's prop order.
    enum class Prop { SmokeTube, UfoSparks, GroundUfo, UfoLight, UfoGlow, Count };
    static constexpr int kFootprintFlags = 8;
    static constexpr float kPiBy8 = 0.3926991f;
    static constexpr float kPiBy10 = 0.31415927f;
    static constexpr float kTurnSpeed = 1.5f;
    // Speakers of the subtitles.
    static constexpr int32_t kGranddad = 1, kGrandma = 2, kElder = 4, kConfectioner = 5, kMayor = 6, kChef = 7,
                             kTrader = 8, kAlien = 9, kRobot = 10, kPlayer = 11;
    using RandomInt = std::function<int(int, int)>;

    explicit CutScenePlayer(SceneGameBrief& scene);
    ~CutScenePlayer();

    // The resources of the scene's kind, after the place's own cast; nothing for kinds without
    // stages. Stages that are missing or lack "process" count as stopped (one warning each).
    void load();
    // Stages 1 to count of a cut scene's folder; the first starts playing "process".
    void loadStages(const std::string& scene, int count);
    // One frame of the cut scene: skip, the kind's script, the end check.
    void update();
    // The render step's share: stages advanced by dt; smoke tube, extras and saucer drawn.
    void advanceStages(float dt);
    void drawProps();

    // Seams for tests: the dialogue window (borrowed) and the random draws.
    void setDialog(ICutsceneDialog* dialog) { dialog_ = dialog; }
    void setRandom(RandomInt random) { random_ = std::move(random); }
    void setStage(int k, std::unique_ptr<tesk::MOModel> stage);
    void setExtra(int i, std::unique_ptr<tesk::MOModel> extra);
    void setProp(Prop which, std::unique_ptr<tesk::MOModel> model) { prop(which) = std::move(model); }

    tesk::MOModel* stage(int k) const { return stages_[static_cast<size_t>(k - 1)].get(); }
    tesk::MOModel* extra(int i) const { return extras_[static_cast<size_t>(i - 1)].get(); }
    tesk::MOModel* ufoLight() const { return props_[static_cast<size_t>(Prop::UfoLight)].get(); }
    tesk::MOModel* ufoGlow() const { return props_[static_cast<size_t>(Prop::UfoGlow)].get(); }
    const std::string& cameraTag() const { return cameraTag_; }
    const std::string& cameraTargetTag() const { return cameraTargetTag_; }
    int phase() const { return phase_; }
    int step() const { return step_; }
    int counterA() const { return counterA_; }
    int griefFlag() const { return grief_; }
    void setPhase(int phase) { phase_ = phase; }
    void setStep(int step) { step_ = step; }

    // The operations the scripts call.
    static void playAnimation(tesk::MOModel* model, const std::string& name);
    static void playAnimationIfIdle(tesk::MOModel* model, const std::string& name);
    static void playAnimationLooped(tesk::MOModel* model, const std::string& name);
    void chooseIdleAnimation(int32_t idleKind, tesk::MOModel* model);
    void turnNpc(tesk::MOModel* model, const tesk::Vector3f& target, float threshold, bool instant, float speed);
    void setCameraView(const tesk::Vector3f& eye, const tesk::Vector3f& target);
    // The wheel-trail point of one wheel tag matrix under the car's matrix.
    static tesk::Vector3f wheelTrailPoint(tesk::MOTag& wheel, const tesk::Matrix4f& car);

private:
    // Loading by kind.
    void loadTrails(uint32_t colour, float halfWidth, bool fifth);
    std::unique_ptr<tesk::MOModel> animal(const std::string& stem, const std::vector<std::string>& clips,
                                          const std::string& animation, bool looped, const char* tag);
    void loadUfo(int extra, bool looped);
    void loadUfoGlow(bool full, bool looped);
    void loadUfoLight();

    // Scripts.
    void defaultBranch();
    void scene1();
    void scene1Dialogue();
    void scene2();
    void scene2_5();
    void scene3();
    void scene4_5();
    void scene4();
    void scene5();
    void scene6();
    void scene7();
    void scene8();
    void scene9();
    void grief(int nextPhase, int nextStage);
    void runWithStage(int k);
    void scene11();
    void scene12();
    void scene13();
    void scene14();
    void liftTrader(int k);
    void scene15();
    void scene15Arrivals(float t);
    void scene15Idles();
    void scene16();
    void intro();
    void outro();
    void outroWalkIn(int move);
    void outroDance();

    // Notation.
    tesk::MOTag* tag(int k, const std::string& name);
    // "X at N of Sk" (+ scale); false when the tag is missing.
    bool at(tesk::MOModel* x, const std::string& name, int k, bool withScale = false);
    void camera(const std::string& n, int k);
    void start(int k, bool reset = false, float pose = -1.0f);
    bool playing(int k) const;
    float time(int k) const;
    void sound(const std::string& name, float volume);
    void stop(const std::string& name);
    void loopSound(const std::string& name);
    void turn(tesk::MOModel* x, tesk::MOModel* y, float threshold, float speed = kTurnSpeed);
    static void advance(tesk::MOModel* x, float d);
    static void hide(tesk::MOModel* x);
    static void show(tesk::MOModel* x);
    static void idleWhenIdle(tesk::MOModel* x);
    void pick(tesk::MOModel* x, const std::string& a, const std::string& b);
    static void playOrIdle(tesk::MOModel* x, const std::string& name);
    int randomInt(int a, int b);
    float ft() const;
    bool nextClick();
    void barsOn();
    void barsOff();
    void line(int32_t speaker, const char* key);
    // The current step's line of a cut scene's table; past its end, none.
    template <size_t N>
    void lineOfStep(const Line (&lines)[N]) {
        if (step_ >= 0 && static_cast<size_t>(step_) < N) {
            line(lines[step_].speaker, lines[step_].key);
        }
    }
    // "A line runs on a click, or when step is 0": says the step's line of the table; false
    // when no line step runs this frame.
    template <size_t N>
    bool lineOnClick(const Line (&lines)[N]) {
        if (step_ != 0 && !nextClick()) {
            return false;
        }
        lineOfStep(lines);
        return true;
    }
    void panel(bool open);
    // "close; bars off".
    void closeDialogue();
    int32_t letterbox() const;
    void wheelTrails();
    void trackFootprints(tesk::MOModel* model, int flag, bool chicken = false);
    tesk::MOModel* cast(int slot) const;
    std::unique_ptr<tesk::MOModel>& prop(Prop which) { return props_[static_cast<size_t>(which)]; }
    tesk::MOModel* car() const;
    void end();

    SceneGameBrief& scene_;
    ICutsceneDialog* dialog_ = nullptr;
    std::unique_ptr<ICutsceneDialog> menuDialog_;
    RandomInt random_;
    std::array<std::unique_ptr<tesk::MOModel>, kStages> stages_;
    std::array<std::unique_ptr<tesk::MOModel>, kExtras> extras_;
    std::array<std::unique_ptr<tesk::MOModel>, static_cast<size_t>(Prop::Count)> props_;
    tesk::MOModel* photo_ = nullptr;
    std::string cameraTag_;
    std::string cameraTargetTag_;
    std::array<int32_t, kFootprintFlags> footprintFlags_{};
    std::set<std::string> warnedTags_;
    int phase_ = 0;
    int step_ = 0;
    int counterA_ = 0;
    int counterB_ = 0;
    int grief_ = 0;
    bool ended_ = false;
};

}  // namespace vek
