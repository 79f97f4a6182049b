/*
 * Plays the cut scenes of a story scene, chosen by the scene's kind. load() brings in stages,
 * cast, extras and props for that kind; after that update() runs the matching script once a frame,
 * while advanceStages() and drawProps() step and draw the models. Stages are animated models whose
 * tags place actors and camera, so a script mostly waits for a stage to stop, starts the next one
 * and copies tag matrices. Most helpers accept null models and missing tags, so a scene with
 * absent content still runs through. Slots of stages, cast and extras count from 1 in the helpers
 * and from 0 in the arrays.
 */
#include "story/CutScenePlayer.h"

#include <cmath>

#include "core/Log.h"
#include "core/Random.h"
#include "core/Utf.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "level/GameStatus.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "story/BriefMenu.h"
#include "story/ICutsceneDialog.h"
#include "story/SceneGameBrief.h"

namespace vek {

namespace {

constexpr const char* kModels = "store/models/";
constexpr const char* kAnimations = "store/models/animation/";
constexpr int32_t kStateCullNone = 29;
// Scale of a hidden model: tiny but not zero, so its matrix does not collapse. It lies below the
// limit of 0.2 under which drawProps() leaves out the shadow.
constexpr float kHidden = 0.001f;

// The brief menu as the cut scenes' dialogue window.
class MenuDialog : public ICutsceneDialog {
public:
    // Keeps a reference only, so the menu must outlive the dialogue and with it the player.
    explicit MenuDialog(BriefMenu& menu) : menu_(menu) {}
    bool consumeNextClick() override { return menu_.consumeNextClick(); }
    bool consumeSkipClick() override { return menu_.consumeSkipClick(); }
    void typeText(int32_t speaker, const std::string& key) override { menu_.typeText(speaker, tesk::toWideString(key)); }
    void showCutsceneDialog(bool show) override { menu_.showCutsceneDialog(show); }
    void setDialogActive(bool active) override { menu_.setDialogActive(active); }
    int32_t getLetterbox() const override { return menu_.getLetterbox(); }

private:
    BriefMenu& menu_;
};

tesk::ContentManager& content() { return *tesk::ContentManager::getInstance(); }

// Gives null when the model cannot be made, and then loads no animations; callers test for that
// before they use the result.
std::unique_ptr<tesk::MOModel> instanceWith(const std::string& model, const std::vector<std::string>& animations) {
    std::unique_ptr<tesk::MOModel> made = content().CreateModel(model);
    if (made != nullptr) {
        for (const std::string& animation : animations) {
            made->AddAnimation(content().LoadAnimation(animation));
        }
    }
    return made;
}

// The first robot helper with the clips the saucer scenes play.
std::unique_ptr<tesk::MOModel> robotHelper() {
    std::vector<std::string> files;
    for (const char* clip : {"sorrow", "walk", "idle_2", "idle", "happy"}) {
        // "walk" becomes "store/models/animation/npc_helper_1_walk.mobsa".
        files.push_back(std::string(kAnimations) + "npc_helper_1_" + clip + ".mobsa");
    }
    return instanceWith("store/models/npc_helper_1.mob", files);
}

}  // namespace

CutScenePlayer::CutScenePlayer(SceneGameBrief& scene) : scene_(scene) {
    // The menu must exist before the player is made. Without one dialog_ stays null: clicks are
    // never seen, lines are dropped and letterbox() gives 0.
    if (scene_.menu_) {
        menuDialog_ = std::make_unique<MenuDialog>(*scene_.menu_);
        dialog_ = menuDialog_.get();
    }
    random_ = [](int a, int b) { return tesk::randomInt(a, b); };
}

CutScenePlayer::~CutScenePlayer() = default;

void CutScenePlayer::setStage(int k, std::unique_ptr<tesk::MOModel> stage) {
    // k runs from 1 to kStages and is not checked; 0 would wrap round to a huge index.
    stages_[static_cast<size_t>(k - 1)] = std::move(stage);
}

void CutScenePlayer::setExtra(int i, std::unique_ptr<tesk::MOModel> extra) {
    // i counts from 1, like the number given to loadUfo(): extra 1 lies in extras_[0].
    extras_[static_cast<size_t>(i - 1)] = std::move(extra);
}

// ---- Loading ----

void CutScenePlayer::loadStages(const std::string& scene, int count) {
    for (int m = 1; m <= count && m <= kStages; ++m) {
        const std::string stem = "store/cut_scenes/cut_scene_" + scene + "/stage_" + std::to_string(m);
        // Model and animation share the stem: scene "2_5" with m = 3 gives
        // "store/cut_scenes/cut_scene_2_5/stage_3.mob" and the same path with ".mobva".
        std::unique_ptr<tesk::MOModel> stage = instanceWith(stem + ".mob", {stem + ".mobva"});
        if (stage == nullptr || stage->getAnimation("process") == nullptr) {
            // A stage that cannot play would keep its script waiting for ever: it counts as stopped.
            tesk::Log::warning("CutScenePlayer::loadStages() Stage '%s' has no \"process\"; it counts as stopped\n",
                               stem.c_str());
            continue;
        }
        // Only the first stage runs from the start. Later ones wait for start(), and until then
        // playing() reports them as stopped unless load() sets them going.
        if (m == 1) {
            stage->SetAnimation("process");
            stage->setPlaying(true);
            stage->setLoop(false);
        }
        stages_[static_cast<size_t>(m - 1)] = std::move(stage);
    }
}

void CutScenePlayer::loadTrails(uint32_t colour, float halfWidth, bool fifth) {
    // Trails 0 to 3 belong to the car's wheels, in the order wheelTrails() uses. The optional
    // fifth has its own half width of 8, whatever halfWidth says.
    for (int i = 0; i < (fifth ? 5 : 4); ++i) {
        auto trail = std::make_unique<Trail>();
        trail->setUp(0.0f, 0.0f, 1.0f);
        trail->setColour(colour);
        trail->setHalfWidth(i == 4 ? 8.0f : halfWidth);
        trail->loadTexture();
        scene_.setTrail(i, std::move(trail));
    }
}

// Stem "cow" with clip "eat" loads "store/models/cow.mob" and
// "store/models/animation/cow_eat.mobsa". An empty animation name leaves the model unstarted, and
// a null tagName leaves it unplaced.
std::unique_ptr<tesk::MOModel> CutScenePlayer::animal(const std::string& stem, const std::vector<std::string>& clips,
                                                      const std::string& animation, bool looped, const char* tagName) {
    std::vector<std::string> files;
    for (const std::string& clip : clips) {
        files.push_back(kAnimations + stem + "_" + clip + ".mobsa");
    }
    std::unique_ptr<tesk::MOModel> made = instanceWith(kModels + stem + ".mob", files);
    if (made == nullptr) {
        return made;
    }
    if (!animation.empty()) {
        made->SetAnimation(animation);
        made->setPlaying(true);
        made->setLoop(looped);
    }
    if (tagName != nullptr) {
        // The tag is looked up on stage 1, so loadStages() must have run before this; otherwise
        // the animal stays where it was made.
        at(made.get(), tagName, 1);
    }
    return made;
}

void CutScenePlayer::loadUfo(int extra, bool looped) {
    std::unique_ptr<tesk::MOModel> ufo = instanceWith("store/models/ufo.mob", {"store/models/animation/ufo_idle.mobva"});
    // Without looped the clip is loaded but not started, which leaves the saucer still until a
    // script plays it.
    if (ufo != nullptr && looped) {
        playAnimationLooped(ufo.get(), "idle");
    }
    // Stored even when null, so an earlier model in the slot does not survive a failed load.
    extras_[static_cast<size_t>(extra - 1)] = std::move(ufo);
}

void CutScenePlayer::loadUfoGlow(bool full, bool looped) {
    std::vector<std::string> files;
    // The short set has just the idle clip. Scripts of kinds loaded with full = false therefore
    // have no drop, steal or base light clips to play.
    for (const char* name : full ? std::vector<const char*>{"ufo_glow_drop", "ufo_glow_idle", "ufo_glow_light_in_base",
                                                            "ufo_glow_light_out_base", "ufo_glow_steal"}
                                 : std::vector<const char*>{"ufo_glow_idle"}) {
        files.push_back(std::string(kAnimations) + name + ".mobva");
    }
    prop(Prop::UfoGlow) = instanceWith("store/models/ufo_glow.mob", files);
    if (prop(Prop::UfoGlow) != nullptr) {
        prop(Prop::UfoGlow)->SetAnimation("idle");
        prop(Prop::UfoGlow)->setPlaying(true);
        // The loop flag matters for drawing as well: drawProps() shows the glow only while it
        // plays, so an unlooped one vanishes when its clip is over.
        prop(Prop::UfoGlow)->setLoop(looped);
    }
}

void CutScenePlayer::loadUfoLight() {
    std::vector<std::string> files;
    for (const char* name : {"ufo_light_drop", "ufo_light_in", "ufo_light_in_base", "ufo_light_out", "ufo_light_out_base",
                             "ufo_light_steal"}) {
        files.push_back(std::string(kAnimations) + name + ".mobva");
    }
    prop(Prop::UfoLight) = instanceWith("store/models/ufo_light.mob", files);
    if (prop(Prop::UfoLight) != nullptr) {
        // No clip is chosen yet. With the loop off, a clip that a script sets later runs once
        // unless the script turns looping on.
        prop(Prop::UfoLight)->setLoop(false);
    }
}

void CutScenePlayer::load() {
    static const std::vector<std::string> kCowClips = {"idle", "eat"};
    static const std::vector<std::string> kChickenClips = {"idle", "eat", "walk", "run", "fear"};
    const int32_t kind = scene_.getKind();
    // The kind is not the scene's number: kind 8 is cut scene "1", kind 10 is "2_5", kind 20 is
    // "11". Within a case the stages load first, because placing by tag needs them. Here cast_ is
    // indexed from 0 while cast() counts from 1, so cast_[3] is cast(4). A new kind needs a case
    // here and one in update().
    switch (kind) {
        case 8: {
            loadTrails(0xc8ffffffu, 12.0f, true);
            loadStages("1", 3);
            cameraTag_ = "tag_cam_1";
            cameraTargetTag_ = "tag_cam_target_1";
            // Placed before the turn at the end of this case, which works from the positions of
            // the cast.
            at(cast(1), "tag_npc_1", 1);
            at(cast(2), "tag_npc_2", 1);
            SceneGameBrief::loadNpc(scene_.cast_[2], true, false);
            scene_.cast_[3] = scene_.loadCharacter("npc_helper_2", {"walk", "sorrow", "round", "idle", "happy"});
            if (cast(4) != nullptr) {
                playAnimation(cast(4), "idle");
            }
            extras_[0] = animal("cow", kCowClips, "idle", false, "tag_animal_1");
            // Starts the cow 0.3 into its clip instead of at the first frame.
            advance(extras_[0].get(), 0.3f);
            for (int i = 1; i <= 3; ++i) {
                const std::string spot = "tag_chicken_" + std::to_string(i);
                // The chickens take extras 2 to 4, behind the cow in extra 1, while their tags
                // count from 1: chicken 1 is extra 2.
                extras_[static_cast<size_t>(i)] = animal("chicken", kChickenClips, "idle", false, spot.c_str());
            }
            scene_.sounds().LoadSound("store/sounds/sfx_truck_4.wav", "sfx_truck");
            for (int slot : {1, 2}) {
                if (cast(slot) != nullptr && cast(3) != nullptr) {
                    // A single turning step towards cast(3), not a full turn: how far it goes
                    // depends on the frame time. The threshold of 0.314159 skips an actor whose x
                    // axis is within about 18 degrees of a right angle to the target.
                    turnNpc(cast(slot), cast(3)->transform.getTranslation(), 0.314159f, false, kTurnSpeed);
                }
            }
            barsOn();
            break;
        }
        case 9:
            loadStages("2", 4);
            cameraTag_ = "tag_cam_1";
            cameraTargetTag_ = "tag_cam_target_1";
            SceneGameBrief::loadNpc(scene_.cast_[2], false, false);
            extras_[0] = animal("cow", {"idle", "eat", "fear"}, "idle", false, "tag_cow");
            // The saucer takes extra 3 here, but 2 in kind 10, 1 in kinds 20, 21, 22 and 24, and 4
            // in kind 23. A script has to use the slot of its own kind.
            loadUfo(3, true);
            loadUfoGlow(true, false);
            loadUfoLight();
            scene_.sounds().LoadSound("store/sounds/sfx_truck_4.wav", "sfx_truck");
            break;
        case 10:
            loadStages("2_5", 3);
            SceneGameBrief::loadNpc(scene_.cast_[2], false, false);
            extras_[0] = animal("bear", {"walk", "run", "appearance"}, "run", false, "tag_bear");
            loadUfo(2, true);
            extras_[2] = animal("pig", {"idle", "eat"}, "idle", false, "tag_chicken_1");
            loadUfoGlow(true, true);
            loadUfoLight();
            break;
        case 11:
            loadStages("3", 1);
            SceneGameBrief::loadNpc(scene_.cast_[2], false, false);
            scene_.cast_[3] = scene_.loadCharacter("npc_trader", {"walk", "talk_1", "talk_2", "talk_3", "idle"});
            extras_[0] = animal("cow", kCowClips, "idle", false, "tag_cow");
            for (int i = 1; i <= 3; ++i) {
                const std::string spot = "tag_chicken_" + std::to_string(i);
                extras_[static_cast<size_t>(i)] = animal("chicken", {"idle", "eat"}, "idle", false, spot.c_str());
            }
            break;
        case 13:
            loadStages("4_5", 1);
            cameraTag_ = "tag_cam_4_5";
            cameraTargetTag_ = "tag_cam_target_4_5";
            SceneGameBrief::loadNpc(scene_.cast_[2], false, false);
            extras_[0] = animal("cow", {"idle", "eat", "fear"}, "idle", false, "tag_cow");
            prop(Prop::SmokeTube) = instanceWith("store/models/smoke_tube.mob", {"store/models/animation/smoke_tube.mobva"});
            if (prop(Prop::SmokeTube) != nullptr) {
                playAnimationLooped(prop(Prop::SmokeTube).get(), "process");
                at(prop(Prop::SmokeTube).get(), "tag_tube_smoke", 1);
            }
            break;
        case 20:
            loadTrails(0xffffffffu, 12.0f, false);
            loadStages("11", 2);
            SceneGameBrief::loadNpc(scene_.cast_[2], false, false);
            loadUfo(1, true);
            prop(Prop::UfoSparks) = instanceWith("store/models/ufo_sparks.mob", {"store/models/animation/ufo_sparks.mobva"});
            if (prop(Prop::UfoSparks) != nullptr) {
                playAnimationLooped(prop(Prop::UfoSparks).get(), "process");
            }
            prop(Prop::GroundUfo) = instanceWith("store/models/ground_ufo.mob", {"store/models/animation/ground_ufo.mobva"});
            scene_.sounds().LoadSound("store/sounds/sfx_truck_4.wav", "sfx_truck");
            break;
        case 21:
        case 22: {
            // Kinds 21 and 22 share cast and props and differ in stages, in the helper's mood and
            // in the ground model, which only kind 21 has.
            const bool twelve = kind == 21;
            loadStages(twelve ? "12" : "13", twelve ? 1 : 2);
            if (!twelve && stage(2) != nullptr) {
                // loadStages() starts stage 1 only. Stage 2 runs in a loop from the beginning
                // here, so a script must not wait for it to stop.
                playAnimationLooped(stage(2), "process");
            }
            SceneGameBrief::loadNpc(scene_.cast_[2], false, false);
            scene_.cast_[3] = scene_.loadCharacter("npc_alien", {"idle", "fly", "talk_1", "talk_2", "talk_3", "tilt", "walk"});
            loadUfo(1, false);
            extras_[1] = robotHelper();
            if (extras_[1] != nullptr) {
                playAnimationLooped(extras_[1].get(), twelve ? "sorrow" : "idle");
            }
            if (twelve) {
                prop(Prop::GroundUfo) = instanceWith("store/models/ground_ufo.mob", {"store/models/animation/ground_ufo.mobva"});
                if (tesk::MOModel* ground = prop(Prop::GroundUfo).get(); ground != nullptr) {
                    ground->SetAnimation("process");
                    ground->setPlaying(true);
                    ground->setLoop(false);
                    // Puts the ground model at the end of its clip, as something that has already
                    // happened when the scene opens.
                    ground->setLastFrame();
                }
            }
            break;
        }
        case 12:
            loadStages("4", 1);
            SceneGameBrief::loadNpc(scene_.cast_[1], false, false);
            break;
        case 14:
        case 15:
        case 16: {
            static const char* const kScenes[] = {"5", "6", "7"};
            // Kind 14 is scene "5" with two stages, 15 is "6" with one, 16 is "7" with two.
            loadStages(kScenes[kind - 14], kind == 15 ? 1 : 2);
            SceneGameBrief::loadNpc(scene_.cast_[0], false, false);
            // The scripts walk the mayor (5) and the cook (6) too: their walks are loaded with them.
            if (kind != 14) {
                scene_.cast_[1] = scene_.loadCharacter("npc_cook", {"idle", "talk_1", "talk_2", "talk_3", "walk"});
            }
            if (kind != 15) {
                // The mayor follows the cook when both are there: in kind 16 the cook is cast(2)
                // and the mayor cast(3), while in kind 14 the mayor is cast(2).
                scene_.cast_[kind == 14 ? 1 : 2] = scene_.loadCharacter("npc_mayor", {"idle", "look", "talk_1", "talk_2", "walk"});
            }
            break;
        }
        case 17:
            loadStages("8", 2);
            SceneGameBrief::loadNpc(scene_.cast_[0], false, false);
            scene_.cast_[1] = scene_.loadCharacter("npc_elder", {"idle", "talk_1", "talk_2", "talk_3", "walk"});
            break;
        case 18:
            loadStages("9", 4);
            SceneGameBrief::loadNpc(scene_.cast_[0], false, false);
            scene_.cast_[1] = scene_.loadCharacter("npc_confect", {"idle", "stomp", "talk_1", "talk_2", "walk", "run", "round",
                                                                   "grief_start", "grief_finish", "grief_circle"});
            break;
        case 23:
            loadStages("14", 5);
            SceneGameBrief::loadNpc(scene_.cast_[1], false, false);
            loadUfo(4, true);
            loadUfoLight();
            loadUfoGlow(false, true);
            break;
        case 24: {
            loadStages("15", 2);
            scene_.cast_[0] = scene_.loadCharacter("npc_cook", {"idle", "round"});
            scene_.cast_[1] = scene_.loadCharacter("npc_mayor", {"idle", "look", "talk_1", "talk_2", "walk"});
            scene_.cast_[2] = scene_.loadCharacter("npc_confect", {"idle", "round"});
            scene_.cast_[3] = scene_.loadCharacter("npc_elder", {"idle", "smoke", "round"});
            scene_.cast_[4] = scene_.loadCharacter("npc_alien", {"idle", "fly", "talk_1", "talk_2", "talk_3", "tilt", "walk"});
            scene_.cast_[5] = scene_.loadCharacter("npc_grandma", {"idle", "basket", "glasses", "round"});
            scene_.cast_[6] = scene_.loadCharacter("npc_grandpa", {"idle", "walk", "talk_1", "round"});
            scene_.cast_[7] = scene_.loadCharacter("npc_trader", {"idle", "gape", "talk_1", "talk_2", "talk_3", "walk", "round",
                                                                  "swoon"});
            // The trader stands in mid-stride until the script moves him.
            if (tesk::MOModel* trader = cast(8); trader != nullptr) {
                playAnimation(trader, "walk");
                // The clip has to be playing while it is moved on by 0.5; stopping it afterwards
                // freezes that pose.
                trader->update(0.5f);
                trader->setPlaying(false);
            }
            SceneGameBrief::loadNpc(scene_.cast_[8], false, false);
            loadUfo(1, true);
            extras_[1] = robotHelper();
            playAnimation(extras_[1].get(), "idle");
            loadUfoGlow(false, true);
            loadUfoLight();
            break;
        }
        case 27:
            scene_.loadOutro();
            break;
        case 26:
            loadStages("intro", 1);
            // The photo in the grown-up player's hand is the scene's own cached model.
            photo_ = content().LoadModel("store/models/photo.mob");
            break;
        case 25:
            loadStages("16", 1);
            // The trader takes grandma's place.
            scene_.cast_[1] = scene_.loadCharacter("npc_trader", {"idle", "work_in", "work_1", "work_2", "dig"});
            scene_.shovel_ = content().LoadModel("store/models/shovel.mob");
            break;
        default:
            break;
    }
    if (scene_.isCutScene()) {
        // The stages hold the camera from now on.
        scene_.setCameraLock(true);
    }
}

// ---- The frame ----

void CutScenePlayer::update() {
    // Set afresh each frame, before the script; defaultBranch() takes it back for kinds that have
    // no script.
    scene_.setCutSceneRunning(true);
    // Tested before the script, so that on the frame of a skip no further line or sound is
    // started.
    if (dialog_ != nullptr && dialog_->consumeSkipClick()) {
        end();
        return;
    }
    // Cases that break share the ending below, and those that return bypass it. A kind without a
    // case, such as 19, gets defaultBranch() and does not end by itself.
    switch (scene_.getKind()) {
        case 8:
            // Cut scene 1 ends in its own way.
            scene1();
            return;
        case 9:
            scene2();
            break;
        case 10:
            scene2_5();
            break;
        case 11:
            scene3();
            break;
        case 13:
            // Cut scene 4_5 ends in its own way.
            scene4_5();
            return;
        case 12:
            // Cut scene 4 ends in its own way.
            scene4();
            return;
        case 14:
            scene5();
            break;
        case 15:
            scene6();
            break;
        case 16:
            scene7();
            break;
        case 17:
            scene8();
            break;
        case 18:
            scene9();
            break;
        case 20:
            scene11();
            break;
        case 21:
            scene12();
            break;
        case 22:
            scene13();
            break;
        case 23:
            scene14();
            break;
        case 24:
            scene15();
            break;
        case 25:
            scene16();
            break;
        case 26:
            intro();
            break;
        case 27:
            outro();
            break;
        default:
            defaultBranch();
            return;
    }
    // The shared ending: the scene is over once the letterbox is gone, so a script has to open it
    // with barsOn() on its first frame. Without a dialogue window the letterbox reads 0 and the
    // scene ends after one frame of script.
    if (letterbox() == 0) {
        end();
    }
}

void CutScenePlayer::end() {
    // The status is set once only. Later calls, such as a skip click after the end, cannot
    // overwrite a status the scene has taken on since.
    if (!ended_) {
        ended_ = true;
        scene_.setStatus(GAME_STATUS_START_GAME_AFTER_CUT_SCENE);
    }
}

void CutScenePlayer::defaultBranch() {
    for (int slot = 1; slot <= 3; ++slot) {
        if (cast(slot) != nullptr) {
            // Entry slot - 1 of the idle kinds belongs to cast(slot). The call does nothing while
            // the actor's present clip still plays, so calling it each frame is fine.
            chooseIdleAnimation(scene_.getIdleKinds()[static_cast<size_t>(slot - 1)], cast(slot));
        }
    }
    if (car() != nullptr && scene_.getLocationModel() != nullptr) {
        if (tesk::MOTag* spot = scene_.getLocationModel()->getTag("tag_car_2"); spot != nullptr) {
            // Parks the car on the location's second car tag each frame; with no such tag it stays
            // where it is.
            spot->getMatrix(car()->transform);
        }
    }
    scene_.setCutSceneRunning(false);
}

void CutScenePlayer::advanceStages(float dt) {
    // Steps all stages, not just the one a script is waiting for, so that looped ones keep moving.
    // Empty slots are those that were not loaded or had no "process".
    for (std::unique_ptr<tesk::MOModel>& stage : stages_) {
        if (stage) {
            stage->update(dt);
        }
    }
}

void CutScenePlayer::drawProps() {
    tesk::Renderer* r = scene_.renderer();
    const float dt = scene_.getStep();
    // Props are stepped as they are drawn, so this must run exactly once a frame: a second call
    // would double their speed.
    if (prop(Prop::SmokeTube)) {
        prop(Prop::SmokeTube)->update(dt);
        prop(Prop::SmokeTube)->draw();
    }
    if (r != nullptr) {
        r->setRenderState(kStateCullNone, 1);
    }
    for (std::unique_ptr<tesk::MOModel>& extra : extras_) {
        // A hidden extra (scale 0.001) casts no shadow, yet it is still stepped below, so its clip
        // goes on and show() brings it back in the right pose.
        if (extra && extra->scale.x >= 0.2f) {
            scene_.drawBlobShadow(extra->transform, 128.0f);
        }
        if (extra) {
            extra->update(dt);
            extra->draw();
        }
    }
    if (prop(Prop::UfoLight)) {
        prop(Prop::UfoLight)->update(dt);
        prop(Prop::UfoLight)->draw();
    }
    // Unlike the light, the glow is left out altogether once its clip has stopped.
    if (prop(Prop::UfoGlow) && prop(Prop::UfoGlow)->isPlaying()) {
        prop(Prop::UfoGlow)->update(dt);
        prop(Prop::UfoGlow)->draw();
    }
    for (tesk::MOModel* model : {prop(Prop::GroundUfo).get(), prop(Prop::UfoSparks).get()}) {
        if (model != nullptr) {
            model->update(dt);
            model->draw();
        }
    }
}

// ---- Operations ----

void CutScenePlayer::playAnimation(tesk::MOModel* model, const std::string& name) {
    if (model == nullptr) {
        return;
    }
    // Loop is switched off explicitly because the model keeps the flag from an earlier
    // playAnimationLooped(); a script waiting for the clip to stop would wait for ever.
    model->SetAnimation(name);
    model->setLoop(false);
    model->setPlaying(true);
}

// Lets a script ask for a clip every frame without cutting off the one that is running.
void CutScenePlayer::playAnimationIfIdle(tesk::MOModel* model, const std::string& name) {
    if (model != nullptr && !model->isPlaying()) {
        playAnimation(model, name);
    }
}

void CutScenePlayer::playAnimationLooped(tesk::MOModel* model, const std::string& name) {
    if (model == nullptr) {
        return;
    }
    model->SetAnimation(name);
    model->setPlaying(true);
    model->setLoop(true);
}

// Picks the next clip only when the last one has stopped. Most draws give plain "idle", and the
// kind decides which special gesture comes in between. Kinds without a case just idle.
void CutScenePlayer::chooseIdleAnimation(int32_t idleKind, tesk::MOModel* model) {
    if (model == nullptr || model->isPlaying()) {
        return;
    }
    // True for draws from 81 up, about one in five when the draws are even.
    const auto over80 = [this] { return randomInt(0, 100) > 80; };
    std::string name = "idle";
    switch (idleKind) {
        case 0: {
            // Both draws are made before they are combined, so kind 0 always uses two random
            // numbers. Either one is enough, which gives "back" in about 36 of 100 cases (1 - 0.8
            // * 0.8).
            const bool first = over80();
            const bool second = over80();
            name = first || second ? "back" : "idle";
            break;
        }
        case 1: name = over80() ? "glasses" : "idle"; break;
        case 3:
            if (randomInt(0, 10) >= 7) {
                static const char* const kHabits[] = {"pipe", "smoke", "stick"};
                // The draw is used as an index, so randomInt() must stay within 0 to 2 here, both
                // ends included.
                name = kHabits[randomInt(0, 2)];
            }
            break;
        case 4: name = over80() ? "stomp" : "idle"; break;
        case 5: name = over80() ? "look" : "idle"; break;
        case 7: name = over80() ? "gape" : "idle"; break;
        case 8: name = over80() ? "tilt" : "idle"; break;
        default: break;
    }
    model->SetAnimation(name);
    model->setPlaying(true);
    model->setLoop(false);
}

// Turns the model about its z axis by one step towards the target, meant to be called every frame
// until the threshold is met. The model counts as turned when its x axis is at right angles to the
// direction of the target, not when it points there.
void CutScenePlayer::turnNpc(tesk::MOModel* model, const tesk::Vector3f& target, float threshold, bool instant,
                             float speed) {
    if (model == nullptr) {
        return;
    }
    const tesk::Matrix4f& m = model->transform;
    const tesk::Vector3f d = (target - m.getTranslation()).normalized();
    const tesk::Vector3f x = tesk::Vector3f(m[0], m[1], m[2]).normalized();
    // The cosine of the angle between the model's x axis and the direction to the target: 0 at
    // right angles, and its sign gives the sense of the turn.
    const float c = d.x * x.x + d.y * x.y + d.z * x.z;
    if (std::fabs(c) <= threshold && !instant) {
        return;
    }
    // The cosine itself serves as the angle, so the turn slows down as it nears its goal. With c =
    // 0.5, a frame time of 0.02 and speed 3 the step is 0.03 radians. An instant turn uses c
    // whole, without frame time or speed.
    const float angle = instant ? c : c * scene_.frameTime() * speed;
    playAnimation(model, "round");
    // The rotation stands on the left, so it acts in the model's own space and leaves its position
    // unchanged.
    model->transform = tesk::Matrix4f::rotationZ(angle) * model->transform;
}

void CutScenePlayer::setCameraView(const tesk::Vector3f& eye, const tesk::Vector3f& target) {
    tesk::Camera* camera = scene_.getCamera();
    if (camera == nullptr) {
        return;
    }
    camera->setPosition(eye);
    camera->setTarget(target);
    // Without a renderer the camera object still moves; only the hand-over to the renderer is left
    // out.
    if (tesk::Renderer* r = scene_.renderer(); r != nullptr) {
        scene_.lendCamera(*r);
        r->setupCamera(camera);
    }
}

tesk::Vector3f CutScenePlayer::wheelTrailPoint(tesk::MOTag& wheel, const tesk::Matrix4f& car) {
    tesk::Matrix4f local;
    wheel.getMatrix(local);
    const tesk::Matrix4f w = local * car;
    // The wheel's tag is local to the car, hence the product. The point then moves back 100 units
    // along the car's second axis and up by 10. A wheel at (500, 200, 0) with that axis at (0, 1,
    // 0) gives (500, 100, 10).
    return w.getTranslation() - tesk::Vector3f(car[4], car[5], car[6]) * 100.0f + tesk::Vector3f(0.0f, 0.0f, 10.0f);
}

// ---- Notation ----

tesk::MOTag* CutScenePlayer::tag(int k, const std::string& name) {
    tesk::MOModel* s = stage(k);
    // A stage that was not loaded gives null silently, since loadStages() has reported it already.
    if (s == nullptr) {
        return nullptr;
    }
    tesk::MOTag* found = s->getTag(name);
    // Each stage and name is reported once, under a key such as "2tag_cow"; a script that looks up
    // the same tag every frame would flood the log otherwise.
    if (found == nullptr && warnedTags_.insert(std::to_string(k) + name).second) {
        tesk::Log::warning("CutScenePlayer::tag() Stage %d of kind %d has no tag '%s'; nothing is placed there\n", k,
                           scene_.getKind(), name.c_str());
    }
    return found;
}

// Puts x on the named tag of stage k. When the stage or the tag is missing it returns false and x
// keeps its last place.
bool CutScenePlayer::at(tesk::MOModel* x, const std::string& name, int k, bool withScale) {
    if (x == nullptr) {
        return false;
    }
    tesk::MOTag* found = tag(k, name);
    if (found == nullptr) {
        return false;
    }
    found->getMatrix(x->transform);
    // The scale is kept apart from the matrix, so without withScale a model hidden by hide() stays
    // hidden while it follows its tag.
    if (withScale) {
        x->scale = found->scale;
    }
    return true;
}

void CutScenePlayer::camera(const std::string& n, int k) {
    // "1" reads "tag_cam_1" and "tag_cam_target_1". Both are needed: with one missing the camera
    // keeps its last view instead of mixing old and new.
    tesk::MOTag* eye = tag(k, "tag_cam_" + n);
    // The outro names its target the other way round.
    tesk::MOTag* target = tag(k, n == "outro" ? std::string("tag_cam_outro_target") : "tag_cam_target_" + n);
    if (eye != nullptr && target != nullptr) {
        setCameraView(eye->position, target->position);
    }
}

void CutScenePlayer::start(int k, bool reset, float pose) {
    tesk::MOModel* s = stage(k);
    if (s == nullptr) {
        return;
    }
    s->SetAnimation("process");
    s->setPlaying(true);
    s->setLoop(false);
    // Rewinds a stage that has played before. The pose comes after it, as a step from the first
    // frame; a negative pose means no step.
    if (reset) {
        s->resetAnimationFrames();
    }
    if (pose >= 0.0f) {
        s->update(pose);
    }
}

// False for a stage that is not there, so a script waiting for its end moves on. time() gives 0
// for the same stage, so a wait for a later moment must not rest on the time alone.
bool CutScenePlayer::playing(int k) const { return stage(k) != nullptr && stage(k)->isPlaying(); }

float CutScenePlayer::time(int k) const { return stage(k) != nullptr ? stage(k)->getTime() : 0.0f; }

void CutScenePlayer::sound(const std::string& name, float volume) { scene_.playSoundOnce(name, volume); }

void CutScenePlayer::stop(const std::string& name) {
    if (tesk::Sound* s = scene_.sounds().getSound(name); s != nullptr) {
        s->stop();
    }
}

void CutScenePlayer::loopSound(const std::string& name) {
    // The playing test lets a script call this every frame without starting the sound again.
    if (tesk::Sound* s = scene_.sounds().getSound(name); s != nullptr && !s->queryPlaying()) {
        s->playLooped();
    }
}

void CutScenePlayer::turn(tesk::MOModel* x, tesk::MOModel* y, float threshold, float speed) {
    // Takes the position of y at this moment, so repeated calls follow a target that walks.
    if (x != nullptr && y != nullptr) {
        turnNpc(x, y->transform.getTranslation(), threshold, false, speed);
    }
}

void CutScenePlayer::advance(tesk::MOModel* x, float d) {
    if (x != nullptr) {
        x->update(d);
    }
}

void CutScenePlayer::hide(tesk::MOModel* x) {
    if (x != nullptr) {
        x->scale = {kHidden, kHidden, kHidden};
    }
}

void CutScenePlayer::show(tesk::MOModel* x) {
    if (x != nullptr) {
        // Sets full size, not the size before hide(): a scale taken from a tag has to be applied
        // again through at().
        x->scale = {1.0f, 1.0f, 1.0f};
    }
}

void CutScenePlayer::idleWhenIdle(tesk::MOModel* x) { playAnimationIfIdle(x, "idle"); }

void CutScenePlayer::pick(tesk::MOModel* x, const std::string& a, const std::string& b) {
    if (x == nullptr || x->isPlaying()) {
        return;
    }
    const int r = randomInt(0, 10);
    // Draws 0 to 5 stand idle, 6 and 7 play a, and anything above plays b.
    playOrIdle(x, r <= 5 ? std::string("idle") : r <= 7 ? a : b);
}

void CutScenePlayer::playOrIdle(tesk::MOModel* x, const std::string& name) {
    // The child's set has no "relief": a drawn animation the model lacks stands idle instead.
    if (x != nullptr) {
        playAnimation(x, x->getAnimation(name) != nullptr ? name : std::string("idle"));
    }
}

// All random choices of the player pass through random_, so replacing that one function makes a
// scene repeatable.
int CutScenePlayer::randomInt(int a, int b) { return random_(a, b); }

float CutScenePlayer::ft() const { return scene_.frameTime(); }

// Consumes the click, so it must be asked once per frame and step; a second call would not see the
// same click.
bool CutScenePlayer::nextClick() { return dialog_ != nullptr && dialog_->consumeNextClick(); }

void CutScenePlayer::barsOn() {
    if (dialog_ != nullptr) {
        // Opens the letterbox, which also keeps update() from ending the scene.
        dialog_->setDialogActive(true);
    }
}

void CutScenePlayer::barsOff() {
    if (dialog_ != nullptr) {
        dialog_->setDialogActive(false);
    }
}

void CutScenePlayer::line(int32_t speaker, const char* key) {
    if (dialog_ != nullptr) {
        dialog_->typeText(speaker, key);
    }
}

void CutScenePlayer::panel(bool open) {
    if (dialog_ != nullptr) {
        dialog_->showCutsceneDialog(open);
    }
}

void CutScenePlayer::closeDialogue() {
    // The text panel goes first, then the bars. Once they have closed, letterbox() reads 0 and
    // update() ends the scenes that use the shared ending.
    panel(false);
    barsOff();
}

int32_t CutScenePlayer::letterbox() const { return dialog_ != nullptr ? dialog_->getLetterbox() : 0; }

void CutScenePlayer::wheelTrails() {
    static const char* const kWheels[] = {"tag_wheel_front_left", "tag_wheel_front_right", "tag_wheel_back_left",
                                          "tag_wheel_back_right"};
    tesk::MOModel* c = car();
    if (c == nullptr) {
        return;
    }
    // The index ties wheel and trail together: wheel i writes to trail i. A wheel without a tag or
    // a kind without trails is passed over.
    for (int i = 0; i < 4; ++i) {
        tesk::MOTag* wheel = c->getTag(kWheels[i]);
        Trail* trail = scene_.getTrail(i);
        if (wheel == nullptr || trail == nullptr) {
            continue;
        }
        const tesk::Vector3f p = wheelTrailPoint(*wheel, c->transform);
        trail->addPoint(p.x, p.y, p.z);
    }
}

void CutScenePlayer::trackFootprints(tesk::MOModel* model, int flag, bool chicken) {
    if (model != nullptr) {
        // flag selects the entry of footprintFlags_ that goes with this walker and is not checked,
        // so it must be a valid index.
        scene_.trackFootprints(*model, chicken ? scene_.chickenFootprintTexture_ : scene_.footprintTexture_,
                               footprintFlags_[static_cast<size_t>(flag)]);
    }
}

// Turns the script's slot, counted from 1, into the scene's index from 0: cast(1) is cast_[0].
tesk::MOModel* CutScenePlayer::cast(int slot) const { return scene_.getCast(slot - 1); }

tesk::MOModel* CutScenePlayer::car() const { return scene_.car_.get(); }

}  // namespace vek
