// The cut-scene player's machinery on a fake dialogue window and hand-made stages.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/MP_Manager.h"
#include "graphics/RenderTestHost.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "level/GameStatus.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/MOTag.h"
#include "resource/ModelLoader.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "story/BriefMenu.h"
#include "story/CutScenePlayer.h"
#include "story/ICutsceneDialog.h"
#include "story/SceneGameBrief.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// The costly surroundings the tests share: a render host, a renderer on a recording interface, a
// sound manager, and the loaders registered with the global content manager. The host is declared
// before the renderer because the renderer is built on its address.
struct Environment {
    tesk::test::RenderTestHost host{1280, 800};
    std::unique_ptr<tesk::DirectX9SceneManager> renderer;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    Environment() {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        renderer = std::make_unique<tesk::DirectX9SceneManager>(&host, new tesk::gfx::RecordingInterface());
        renderer->loadDirect3D();
        renderer->onApplicationInit();
        // The sound manager has to exist before the sound loader is registered, since the
        // registration dereferences it. The renderer comes first for the same reason: the texture
        // and model loaders receive its pointer.
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::TextureLoader::registerWith(*content, renderer.get(), [] { return -1; });
        tesk::ModelLoader::registerAll(*content, renderer.get());
        tesk::SoundLoader::registerWith(*content, *sound);
        // This goes through the content manager, so it comes after the loaders have been
        // registered there.
        tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
    }
    static Environment& get() {
        // Built on the first call and reused from then on. The object is not deleted, so its
        // destructor does not run at exit, when the singletons it works with may already be gone.
        static Environment* environment = new Environment();
        return *environment;
    }
};

class TestScene : public SceneGameBrief {
public:
    // A scene cut down to what the player asks of it. The renderer is the shared one, there is no
    // menu, and the time per frame is a plain field instead of a measured value, which makes each
    // run repeatable.
    explicit TestScene(int32_t kind) : SceneGameBrief(nullptr, kind) {}

protected:
    tesk::Renderer* renderer() const override { return Environment::get().renderer.get(); }
    float frameTime() const override { return step; }
    float clockDelta() const override { return 33.0f; }
    std::unique_ptr<BriefMenu> createMenu() override { return nullptr; }

public:
    using SceneGameBrief::setCreditsLayout;
    // Seconds per frame as the player sees them. A test may change this after make(), which builds
    // a new scene and so brings back the default; clockDelta stays at 33 whatever the value here.
    float step = 1.0f / 30.0f;
};

// Records what the scripts say and show; clicks are queued by the test.
class FakeDialog : public ICutsceneDialog {
public:
    // A click is used up only when a script asks for one, so what remains in nextClicks afterwards
    // tells a test whether the script has read it.
    bool consumeNextClick() override {
        if (nextClicks == 0) {
            return false;
        }
        --nextClicks;
        return true;
    }
    // Reading the skip also clears it, so one confirmed skip is reported to one caller.
    bool consumeSkipClick() override { return std::exchange(skip, false); }
    void typeText(int32_t speaker, const std::string& key) override { lines.emplace_back(speaker, key); }
    void showCutsceneDialog(bool show) override { panel.push_back(show); }
    // Models just the start of each bar movement: activating opens the bars if they were off,
    // deactivating sets them closing from whatever state they were in. The fake does not reach
    // "shown" or "off" by itself, so a test that needs a finished movement writes letterbox
    // directly.
    void setDialogActive(bool active) override {
        actives.push_back(active);
        if (active && letterbox == CutsceneMenu::kLetterboxOff) {
            letterbox = CutsceneMenu::kLetterboxOpening;
        } else if (!active) {
            letterbox = CutsceneMenu::kLetterboxClosing;
        }
    }
    int32_t getLetterbox() const override { return letterbox; }

    int nextClicks = 0;
    bool skip = false;
    int32_t letterbox = CutsceneMenu::kLetterboxOff;
    std::vector<std::pair<int32_t, std::string>> lines;
    std::vector<bool> panel;
    std::vector<bool> actives;
};

// A model of tags only with named per-vertex animations; each animation lasts `seconds` and
// moves every tag from `from` to `to`.
struct HandMade {
    std::unique_ptr<tesk::MOModel> model = std::make_unique<tesk::MOModel>();
    // Owns the animations while the model holds plain pointers to them. A HandMade must therefore
    // outlive the use of its model, even after the model has been moved into the player.
    std::vector<std::unique_ptr<tesk::MOPervertexAnimation>> animations;

    HandMade(const std::vector<std::string>& names, float seconds, const std::vector<std::string>& tags = {},
             tesk::Vector3f from = {}, tesk::Vector3f to = {}) {
        for (const std::string& tag : tags) {
            model->addTag(tag)->name = tag;
        }
        // Ten keys a second plus the closing one: 0.5 s gives 6 frames, that is 5 intervals of 0.1
        // s. The minimum of two keeps the division by frames - 1 below from dividing by zero for
        // very short animations.
        const int frames = std::max(2, static_cast<int>(seconds * 10.0f) + 1);
        for (const std::string& name : names) {
            auto animation = std::make_unique<tesk::MOPervertexAnimation>();
            animation->setAnimationName(name);
            std::vector<tesk::MOPervertexFrame> keyed(static_cast<size_t>(frames));
            for (int f = 0; f < frames; ++f) {
                // Runs from 0 at the first key to 1 at the last, so a tag moves in a straight line
                // and arrives exactly at `to`. With the default arguments both ends are zero and
                // the tags rest at the origin.
                const float u = static_cast<float>(f) / static_cast<float>(frames - 1);
                for (const std::string& tag : tags) {
                    tesk::MOTag value;
                    value.name = tag;
                    value.position = from + (to - from) * u;
                    value.scale = {1, 1, 1};
                    value.enabled = true;
                    keyed[static_cast<size_t>(f)].tags.push_back(value);
                }
            }
            animation->setTiming(frames, 10);
            animation->setFrames(std::move(keyed));
            model->AddAnimation(animation.get());
            animations.push_back(std::move(animation));
        }
    }
};

class CutScenePlayerTest : public ::testing::Test {
protected:
    // Touching the environment here builds it before the first scene or player needs a renderer or
    // sounds.
    void SetUp() override { Environment::get(); }
    void make(int32_t kind) {
        // The scene comes first because the player is constructed on a reference to it. Tests may
        // call make() several times; the dialog and the queued draws are not reset by it.
        scene = std::make_unique<TestScene>(kind);
        player = std::make_unique<CutScenePlayer>(*scene);
        player->setDialog(&dialog);
        // Replaces chance by a script: queued draws are taken from the front and clamped into the
        // range asked for, and an empty queue yields the lower bound. Tests can thus name the
        // outcome they want, or ignore chance altogether.
        player->setRandom([this](int a, int b) {
            if (draws.empty()) {
                return a;
            }
            const int value = draws.front();
            draws.pop_front();
            return std::clamp(value, a, b);
        });
        // Starts from the play status, so that ended() can turn true only through the player's own
        // hand-over.
        scene->statusStack().back() = GAME_STATUS_PLAY;
    }
    // A stage that plays "process" for the given seconds.
    void stage(int k, float seconds, const std::vector<std::string>& tags = {}, bool playing = true) {
        // The HandMade stays in the list for the sake of its animations, while its model moves on
        // to the player a few lines below.
        stages.push_back(std::make_unique<HandMade>(std::vector<std::string>{"process"}, seconds, tags));
        std::unique_ptr<tesk::MOModel>& model = stages.back()->model;
        // A stage made with playing = false has "process" but has not selected it, so a later
        // isPlaying() shows that the script started it. Looping is off because scripts wait for a
        // stage to stop.
        if (playing) {
            model->SetAnimation("process");
            model->setPlaying(true);
            model->setLoop(false);
        }
        player->setStage(k, std::move(model));
    }
    bool ended() const { return scene->getStatus() == GAME_STATUS_START_GAME_AFTER_CUT_SCENE; }
    // One frame: the player's step, then the stages advance as the render step does.
    void frame() {
        // The order matters: the script sees the stage time left by the previous frame, so the
        // first update after make() works at time 0.
        player->update();
        player->advanceStages(1.0f / 30.0f);
    }

    FakeDialog dialog;
    std::deque<int> draws;
    std::unique_ptr<TestScene> scene;
    std::unique_ptr<CutScenePlayer> player;
    std::vector<std::unique_ptr<HandMade>> stages;
};

TEST_F(CutScenePlayerTest, AConfirmedSkipEndsInThatFrameWithTheBarsOpen) {
    // The skip is looked at before the script and before the bars. That is why the phase stays at
    // 0, setDialogActive is not called and the bars remain as they were, although an ordinary
    // ending waits until they are off.
    make(9);
    dialog.letterbox = CutsceneMenu::kLetterboxShown;
    dialog.skip = true;
    frame();
    EXPECT_TRUE(ended());
    EXPECT_EQ(player->phase(), 0) << "the script does not run in the skipped frame";
    EXPECT_TRUE(dialog.actives.empty());
    EXPECT_EQ(dialog.letterbox, CutsceneMenu::kLetterboxShown);
}

TEST_F(CutScenePlayerTest, TheLastPhaseEndsOnceWhenTheBarsHaveClosed) {
    make(9);
    // Jumps straight to the final phase, where nothing but the state of the bars holds back the
    // end.
    player->setPhase(6);
    dialog.letterbox = CutsceneMenu::kLetterboxClosing;
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_FALSE(ended()) << "the bars are still closing";
    dialog.letterbox = CutsceneMenu::kLetterboxOff;
    frame();
    ASSERT_TRUE(ended());
    // The status stack would grow if the hand-over were repeated, so its depth is compared across
    // one more frame.
    const size_t depth = scene->statusStack().size();
    frame();
    EXPECT_EQ(scene->statusStack().size(), depth) << "the hand-over is set once";
}

// Cut scene 1 without stages: both count as stopped, so line 0 runs at once; then one line a
// click, in the table's order of speakers; one more click leaves for the fields.
TEST_F(CutScenePlayerTest, CutSceneOneSpeaksALineAClickAndEndsInItsOwnWay) {
    make(8);
    frame();
    ASSERT_EQ(dialog.lines.size(), 1u);
    EXPECT_EQ(dialog.lines[0], (std::pair<int32_t, std::string>{11, "$cut_scene_1_text_1"}));
    EXPECT_EQ(dialog.panel, std::vector<bool>{true});
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    EXPECT_EQ(dialog.lines.size(), 1u) << "no line without a click";
    const int32_t speakers[] = {11, 1, 2, 11, 2, 2, 10, 11};
    for (int k = 1; k < 8; ++k) {
        dialog.nextClicks = 1;
        frame();
        ASSERT_EQ(dialog.lines.size(), static_cast<size_t>(k + 1));
        EXPECT_EQ(dialog.lines[static_cast<size_t>(k)].first, speakers[k]) << k;
        EXPECT_EQ(dialog.lines[static_cast<size_t>(k)].second, "$cut_scene_1_text_" + std::to_string(k + 1));
    }
    // Cut scene 1 does not run the common end check while it talks.
    dialog.letterbox = CutsceneMenu::kLetterboxOff;
    frame();
    EXPECT_FALSE(ended());
    // All eight lines are out, so this click adds none: it hides the panel and moves the script to
    // phase 2.
    dialog.nextClicks = 1;
    frame();
    EXPECT_EQ(player->phase(), 2);
    EXPECT_FALSE(dialog.panel.back());
    EXPECT_EQ(dialog.lines.size(), 8u);
    // No third stage: it has stopped, so the bars close; the scene ends once they have.
    dialog.letterbox = CutsceneMenu::kLetterboxShown;
    frame();
    EXPECT_FALSE(ended());
    EXPECT_FALSE(dialog.actives.back());
    dialog.letterbox = CutsceneMenu::kLetterboxOff;
    frame();
    EXPECT_TRUE(ended());
}

TEST_F(CutScenePlayerTest, CutSceneOneTakesAClickForLineZeroWhileTheStagePlays) {
    make(8);
    stage(1, 14.0f);
    frame();
    EXPECT_TRUE(dialog.lines.empty()) << "the stage plays: line 0 waits";
    dialog.nextClicks = 1;
    frame();
    ASSERT_EQ(dialog.lines.size(), 1u);
    EXPECT_EQ(dialog.lines[0].second, "$cut_scene_1_text_1");
}

TEST_F(CutScenePlayerTest, ClicksDuringAStageAreLeftForTheDialogue) {
    make(9);
    stage(1, 5.0f);
    dialog.nextClicks = 1;
    // Ten frames are a third of a second, far short of the 5 s the stage lasts.
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_EQ(dialog.nextClicks, 1) << "cut scene 2 reads no click while its first stage plays";
    EXPECT_TRUE(dialog.lines.empty());
}

TEST_F(CutScenePlayerTest, CutSceneTwoSpeaksItsFirstLineWhenTheStageStopsAndMovesOnAtAClick) {
    make(9);
    stage(1, 0.2f);
    stage(2, 9.0f, {}, false);
    // Twelve frames are 0.4 s, enough for the 0.2 s stage to stop and the line to come. The spare
    // frames also show that the line is not spoken again while no click arrives.
    for (int i = 0; i < 12; ++i) {
        frame();
    }
    ASSERT_EQ(dialog.lines.size(), 1u);
    EXPECT_EQ(dialog.lines[0], (std::pair<int32_t, std::string>{11, "$cut_scene_2_text_1"}));
    dialog.nextClicks = 1;
    frame();
    // The click changes the phase, starts the second stage, which was made stopped, and sets the
    // step back to 0, all within one frame.
    EXPECT_EQ(player->phase(), 2);
    EXPECT_TRUE(player->stage(2)->isPlaying());
    EXPECT_EQ(player->step(), 0);
}

TEST_F(CutScenePlayerTest, CutSceneTwoSpendsOneFrameInPhaseThree) {
    make(9);
    stage(3, 4.0f, {}, false);
    player->setPhase(3);
    frame();
    EXPECT_EQ(player->phase(), 4);
    EXPECT_TRUE(player->stage(3)->isPlaying());
}

TEST_F(CutScenePlayerTest, CutSceneThreeRunsItsStageAtEightSeventhsWithoutBlending) {
    make(11);
    stage(1, 8.0f);
    // Thirty frames of 1/30 s make one second of plain time, so the stage time reads directly as
    // the speed, 8/7 = 1.143. The tolerance of 0.01 is smaller than the 0.038 a single frame adds,
    // so one frame more or less would fail.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_NEAR(player->stage(1)->getTime(), 8.0f / 7.0f, 0.01f);
    EXPECT_FALSE(player->stage(1)->getCurrentAnimation()->getInterpolate());
}

// Cast members advance with the frame, as the render step advances them.
void advanceCast(SceneGameBrief& scene) {
    // Slots without a model return null and are passed over, so a test need fill just the slots
    // its script uses.
    for (int slot = 0; slot < SceneGameBrief::kCastSlots; ++slot) {
        if (tesk::MOModel* model = scene.getCast(slot)) {
            model->update(1.0f / 30.0f);
        }
    }
}

TEST_F(CutScenePlayerTest, CutSceneFourEndsWhenTheLastIdleEndsWithoutWaitingForTheBars) {
    make(12);
    HandMade trader({"idle", "talk_1", "gape", "round"}, 0.3f);
    HandMade child({"idle", "talk_1", "walk"}, 0.3f);
    // The scene gets plain pointers to models owned by these locals, so the slots are emptied
    // again at the end of the test, before the locals go and while the scene still lives.
    scene->setCast(0, trader.model.get());
    scene->setCast(1, child.model.get());
    frame();
    ASSERT_EQ(dialog.lines.size(), 1u);
    // A click waits while the player's animation plays, then runs the next line.
    for (int i = 0; i < 2; ++i) {
        dialog.nextClicks = 1;
        int waited = 0;
        // Runs until the script has taken the click; the limit of 30 frames stops the loop if it
        // does not. An animation of 0.3 s is about nine frames, so a click that is taken in the
        // first frame has not waited for it.
        for (; dialog.nextClicks > 0 && waited < 30; ++waited) {
            advanceCast(*scene);
            frame();
        }
        EXPECT_GT(waited, 1) << "taken only once the player stood idle";
        EXPECT_EQ(dialog.nextClicks, 0);
    }
    // Two clicks but one new line: the second click brings the step that speaks nothing and closes
    // the bars.
    EXPECT_EQ(dialog.lines.size(), 2u);
    EXPECT_EQ(dialog.letterbox, CutsceneMenu::kLetterboxClosing) << "line 2 closes the bars";
    EXPECT_FALSE(ended()) << "the player's idle still plays";
    for (int f = 0; f < 20 && !ended(); ++f) {
        advanceCast(*scene);
        frame();
    }
    EXPECT_TRUE(ended());
    EXPECT_EQ(dialog.letterbox, CutsceneMenu::kLetterboxClosing) << "the bars were not waited for";
    scene->setCast(0, nullptr);
    scene->setCast(1, nullptr);
}

TEST_F(CutScenePlayerTest, CutSceneNineGrievesTwiceWithAStompBetween) {
    make(18);
    stage(1, 0.3f);
    for (int k = 2; k <= 4; ++k) {
        stage(k, 0.3f, {}, false);
    }
    HandMade child({"idle", "run", "talk_1", "talk_2", "relief"}, 0.3f);
    HandMade confect({"idle", "run", "stomp", "talk_1", "grief_start", "grief_circle", "grief_finish"}, 0.3f);
    scene->setCast(0, child.model.get());
    scene->setCast(1, confect.model.get());
    std::vector<std::string> moods;
    for (int f = 0; f < 400 && player->phase() < 6; ++f) {
        advanceCast(*scene);
        frame();
        const tesk::MOAnimation* current = confect.model->getCurrentAnimation();
        const std::string name = current != nullptr ? current->GetName() : "";
        // Keeps just the changes of mood. Running and standing are left out, and a name equal to
        // the last one recorded is not added, so an animation that spans many frames appears once.
        // The grief can be listed a second time because the stomp lies between.
        if (name != "run" && name != "idle" && !name.empty() && (moods.empty() || moods.back() != name)) {
            moods.push_back(name);
        }
    }
    EXPECT_EQ(player->phase(), 6);
    // The expected order is the whole grief, one stomp, then the whole grief again, reached by
    // phase 6 within the 400 frames allowed.
    EXPECT_EQ(moods, (std::vector<std::string>{"grief_start", "grief_circle", "grief_finish", "stomp", "grief_start",
                                               "grief_circle", "grief_finish"}));
    scene->setCast(0, nullptr);
    scene->setCast(1, nullptr);
}

TEST_F(CutScenePlayerTest, KindsWithoutStagesNeverEnd) {
    for (int32_t kind : {19, 28, 29}) {
        make(kind);
        // Two seconds of frames with the bars off, the state in which other cut scenes can end.
        for (int i = 0; i < 60; ++i) {
            frame();
        }
        EXPECT_FALSE(ended()) << kind;
        EXPECT_FALSE(scene->isCutSceneRunning()) << kind;
    }
}

TEST_F(CutScenePlayerTest, AMissingTagSkipsThePlacementWithOneWarning) {
    make(9);
    // The stage carries both camera tags but not the one that places the boy, so exactly one
    // placement fails. Five frames are run to show that the warning is not repeated in each.
    stage(1, 5.0f, {"tag_cam_2", "tag_cam_target_2"});
    HandMade child({"idle", "run"}, 1.0f);
    child.model->transform.setTranslation({1, 2, 3});
    scene->setCast(2, child.model.get());
    tesk::test::CapturedLog log;
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    scene->setCast(2, nullptr);
    EXPECT_FLOAT_EQ(child.model->transform[12], 1.0f) << "left where it stood";
    const std::string entries = log.entries();
    EXPECT_EQ(log.count("'tag_npc_boy'"), 1u) << entries;
    EXPECT_EQ(entries.find("'tag_cam_2'"), std::string::npos);
}

TEST_F(CutScenePlayerTest, TurnNpcTurnsTowardsThePointOnlyPastTheThreshold) {
    make(9);
    HandMade npc({"round", "idle"}, 1.0f);
    tesk::MOModel& model = *npc.model;
    // Straight ahead (-y) and straight behind: c = 0, no turn, no animation.
    for (const tesk::Vector3f target : {tesk::Vector3f{0, -100, 0}, tesk::Vector3f{0, 100, 0}}) {
        // Here c is the sideways part of the direction to the target: 0 both ahead and behind, 1
        // at a right angle. A target straight behind therefore causes no turn either, and
        // transform[0], the cosine of the turn, stays 1.
        player->turnNpc(&model, target, CutScenePlayer::kPiBy8, false, 1.5f);
        EXPECT_FALSE(model.isPlaying());
        EXPECT_FLOAT_EQ(model.transform[0], 1.0f);
    }
    // An instant turn plays "round" even when it does not turn.
    player->turnNpc(&model, {0, -100, 0}, CutScenePlayer::kPiBy8, true, 1.5f);
    EXPECT_TRUE(model.isPlaying());
    EXPECT_EQ(model.getCurrentAnimation(), model.getAnimation("round"));
    EXPECT_FLOAT_EQ(model.transform[0], 1.0f);
    // Off to the side (c = 1): an instant turn by 1 radian, a gradual one by c x frame time x speed.
    model.transform.setIdentity();
    player->turnNpc(&model, {100, 0, 0}, CutScenePlayer::kPiBy8, true, 1.5f);
    // The arc cosine gives the size of the turn without its direction. Both turns start from the
    // identity so that they do not add up.
    EXPECT_NEAR(std::acos(model.transform[0]), 1.0f, 1e-4f);
    model.transform.setIdentity();
    player->turnNpc(&model, {100, 0, 0}, CutScenePlayer::kPiBy8, false, 1.5f);
    // The gradual turn is 1 x 1/30 x 1.5 = 0.05 rad for one frame.
    EXPECT_NEAR(std::acos(model.transform[0]), 1.5f / 30.0f, 1e-3f);
}

struct IdleCase {
    // The kind selects the set of idle animations and is unrelated to the number given to make().
    // The draws are listed in the order the chooser takes them.
    int32_t kind;
    std::vector<int> draws;
    const char* expected;
};

TEST_F(CutScenePlayerTest, ChooseIdleAnimationFollowsItsDraws) {
    // The rows sit on the limits: 80 still idles and 81 does not. Kind 0 takes two draws even if
    // the first already decides. Kind 3 takes a second draw only once the first reaches 7, and
    // that one picks pipe, smoke or stick. Kind 9 draws nothing.
    const IdleCase cases[] = {
        {0, {81, 0}, "back"}, {0, {0, 81}, "back"}, {0, {80, 80}, "idle"}, {1, {81}, "glasses"}, {1, {80}, "idle"},
        {3, {6}, "idle"},     {3, {7, 0}, "pipe"},  {3, {10, 1}, "smoke"}, {3, {8, 2}, "stick"},   {4, {90}, "stomp"},
        {5, {100}, "look"},   {7, {81}, "gape"},    {8, {81}, "tilt"},     {9, {}, "idle"},
    };
    make(9);
    for (const IdleCase& c : cases) {
        HandMade npc({"idle", "back", "glasses", "pipe", "smoke", "stick", "stomp", "look", "gape", "tilt"}, 1.0f);
        draws.assign(c.draws.begin(), c.draws.end());
        player->chooseIdleAnimation(c.kind, npc.model.get());
        EXPECT_EQ(npc.model->getCurrentAnimation(), npc.model->getAnimation(c.expected)) << c.kind << " " << c.expected;
        // An empty queue shows that the chooser took as many draws as the row lists; a leftover
        // would mean that it stopped early.
        EXPECT_TRUE(draws.empty()) << c.kind << " " << c.expected;
        // A playing model keeps what it plays.
        draws.assign({81, 81});
        player->chooseIdleAnimation(0, npc.model.get());
        EXPECT_EQ(npc.model->getCurrentAnimation(), npc.model->getAnimation(c.expected));
    }
}

TEST_F(CutScenePlayerTest, TheWheelTrailPointLiesBehindTheWheelAboveTheGround) {
    tesk::MOTag wheel;
    wheel.position = {10, 20, 0};
    wheel.scale = {1, 1, 1};
    tesk::Matrix4f car;
    car.setTranslation({100, 200, 0});
    // The wheel stands at (110, 220) in the world. The point lies 100 back along the car's y axis,
    // which gives y = 120, and 10 above the ground.
    tesk::Vector3f point = CutScenePlayer::wheelTrailPoint(wheel, car);
    EXPECT_FLOAT_EQ(point.x, 110.0f);
    EXPECT_FLOAT_EQ(point.y, 120.0f);
    EXPECT_FLOAT_EQ(point.z, 10.0f);
    // Turned a quarter: the car's local y axis is its second row.
    car = tesk::Matrix4f::rotationZ(static_cast<float>(M_PI) / 2.0f);
    // The assignment above replaced the whole matrix, including its translation, so the position
    // has to be set again.
    car.setTranslation({100, 200, 0});
    wheel.dirty = true;
    point = CutScenePlayer::wheelTrailPoint(wheel, car);
    // Worked out from the matrix rows rather than written as numbers, so the expectation holds
    // whichever way rotationZ turns.
    const tesk::Vector3f wheelAt{10 * car[0] + 20 * car[4] + 100, 10 * car[1] + 20 * car[5] + 200, 0};
    EXPECT_NEAR(point.x, wheelAt.x - 100 * car[4], 1e-3f);
    EXPECT_NEAR(point.y, wheelAt.y - 100 * car[5], 1e-3f);
    EXPECT_NEAR(point.z, 10.0f, 1e-3f);
}

TEST_F(CutScenePlayerTest, PlaySoundOnceNeitherRestartsNorChangesAPlayingSound) {
    make(9);
    scene->sounds().LoadSound("store/sounds/sfx_kolesic.wav", "sfx_kolesic");
    tesk::Sound* sound = scene->sounds().getSound("sfx_kolesic");
    ASSERT_NE(sound, nullptr);
    // The first call starts the sound at 0.3. The second finds it playing and changes nothing, not
    // even the volume; after a stop the same call takes effect and sets 0.9.
    scene->playSoundOnce("sfx_kolesic", 0.3f);
    ASSERT_TRUE(sound->queryPlaying());
    scene->playSoundOnce("sfx_kolesic", 0.9f);
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.3f);
    sound->stop();
    scene->playSoundOnce("sfx_kolesic", 0.9f);
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.9f);
    sound->stop();
}


// ---- Cut scene 15 and the outro ----

std::string playingName(const tesk::MOModel& model) {
    // Tells which animation is selected, running or not, so tests that need to know whether it
    // moves also ask isPlaying(). A model without one gives an empty name.
    const tesk::MOAnimation* current = model.getCurrentAnimation();
    return current != nullptr ? current->GetName() : "";
}

// Cut scene 15 on stages of its own length: the beam's windows, the saucer's hover restarting
// under the dialogue until the last line, the nine lines in order, and the end after the bars.
TEST_F(CutScenePlayerTest, CutSceneFifteenLandsTheSaucerRestartsItsHoverAndTalksToTheEnd) {
    make(24);
    const std::vector<std::string> tags = {"tag_cam_15", "tag_cam_target_15", "tag_npc_cook", "tag_npc_mayor",
                                           "tag_npc_confect", "tag_npc_elder", "tag_npc_grandma", "tag_npc_grandpa",
                                           "tag_npc_alien", "tag_trader", "tag_npc_boy", "tag_npc_helper_1", "tag_ufo"};
    // This stage offers each tag the landing needs, all resting at the origin, because the test is
    // about timing and not about places. The second stage is the hover and is left for the script
    // to start.
    stage(1, 14.5f, tags);
    stage(2, 3.0f, {"tag_ufo"}, false);
    std::vector<std::unique_ptr<HandMade>> cast;
    for (int slot = 0; slot < SceneGameBrief::kCastSlots; ++slot) {
        cast.push_back(std::make_unique<HandMade>(
            std::vector<std::string>{"idle", "walk", "talk_1", "talk_2", "round", "smoke", "glasses", "hand"}, 0.5f));
        scene->setCast(slot, cast.back()->model.get());
    }
    HandMade ufo({"idle"}, 1.0f);
    player->setExtra(1, std::move(ufo.model));
    HandMade robot({"idle", "idle_2", "happy", "walk"}, 0.5f);
    player->setExtra(2, std::move(robot.model));
    HandMade light({"light_in", "drop_cycle", "light_out"}, 1.0f);
    player->setProp(CutScenePlayer::Prop::UfoLight, std::move(light.model));
    // Taken after setProp, since the model now belongs to the player and light.model has been
    // moved from.
    tesk::MOModel& beam = *player->ufoLight();

    frame();
    EXPECT_EQ(playingName(beam), "light_in");
    EXPECT_FALSE(beam.isPlaying()) << "the beam starts switched off";
    // Each start of the beam: a new animation, or the same one set playing again.
    std::vector<std::pair<float, std::string>> beamStarts;
    // Seeded with the state just checked, so the first real start is seen as a change from stopped
    // to playing.
    std::pair<std::string, bool> last{"light_in", false};
    while (player->stage(1)->isPlaying()) {
        // Read before the frame, so it is the stage time the script works with when it starts the
        // beam. The beam is stepped by hand below, after the update, and the limit of 15 s ends
        // the loop should the 14.5 s stage fail to stop.
        const float t = player->stage(1)->getTime();
        advanceCast(*scene);
        frame();
        beam.update(1.0f / 30.0f);
        const std::pair<std::string, bool> now{playingName(beam), beam.isPlaying()};
        if (now.second && (now.first != last.first || !last.second)) {
            beamStarts.emplace_back(t, now.first);
        }
        last = now;
        ASSERT_LT(t, 15.0f);
    }
    ASSERT_EQ(beamStarts.size(), 3u);
    EXPECT_EQ(beamStarts[0].second, "light_in");
    EXPECT_GT(beamStarts[0].first, 4.5f);
    EXPECT_LT(beamStarts[0].first, 5.3f);
    EXPECT_EQ(beamStarts[1].second, "drop_cycle");
    EXPECT_GT(beamStarts[1].first, 6.0f);
    EXPECT_LT(beamStarts[1].first, 7.0f);
    // "light_out" comes in its window whatever the beam plays (the drop cycle loops for ever).
    EXPECT_EQ(beamStarts[2].second, "light_out");
    EXPECT_GT(beamStarts[2].first, 12.5f);
    EXPECT_LT(beamStarts[2].first, 13.5f);
    EXPECT_EQ(player->phase(), 1);

    int restarts = 0;
    float hover = 0.0f;
    for (int k = 0; k < 9; ++k) {
        // The steps of frame() are written out so that the hover can be examined between update
        // and advance: a restart one frame late would show as a stopped stage here.
        for (int f = 0; f < 80; ++f) {
            advanceCast(*scene);
            player->update();
            ASSERT_TRUE(player->stage(2)->isPlaying()) << "the hover starts over in the frame it ends";
            // After the update the time can be less than at the end of the previous frame only if
            // the hover has begun again, so each such drop counts as one restart.
            restarts += player->stage(2)->getTime() < hover ? 1 : 0;
            player->advanceStages(1.0f / 30.0f);
            hover = player->stage(2)->getTime();
        }
        ASSERT_EQ(dialog.lines.size(), static_cast<size_t>(k + 1));
        // Queued after the check, so it is taken in the next pass and each pass adds one line. The
        // ninth click is left over for the frame after the loop, which ends the dialogue.
        dialog.nextClicks = 1;
    }
    EXPECT_GE(restarts, 9) << "the hover lasts 3 s and restarts under the lines";
    const int32_t speakers[] = {6, 9, 6, 1, 8, 6, 8, 6, 6};
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(dialog.lines[k], (std::pair<int32_t, std::string>{speakers[k], "$cut_scene_15_text_" + std::to_string(k + 1)}));
    }
    frame();
    EXPECT_EQ(player->phase(), 2);
    EXPECT_FALSE(dialog.panel.back());
    EXPECT_FALSE(dialog.actives.back());
    EXPECT_FALSE(ended()) << "the bars are still closing";
    // Two hundred frames are more than 6 s, longer than the hover, so it has time to run out and
    // must stay stopped.
    for (int f = 0; f < 200; ++f) {
        frame();
    }
    EXPECT_FALSE(player->stage(2)->isPlaying()) << "no restart after the last line";
    dialog.letterbox = CutsceneMenu::kLetterboxOff;
    frame();
    EXPECT_TRUE(ended());
    for (int slot = 0; slot < SceneGameBrief::kCastSlots; ++slot) {
        scene->setCast(slot, nullptr);
    }
}

TEST_F(CutScenePlayerTest, CutSceneFifteenHoldsTheSaucersExtraStepToAFifthOfATenthOfASecond) {
    struct Case {
        float step;
        float advanced;
    };
    // An ordinary step passes unchanged, 0.2 is held to 0.05 and a negative one becomes 0. The
    // update is called alone because the player itself advances this model there, so the model's
    // time equals the step that was used.
    for (const Case& c : {Case{1.0f / 30.0f, 1.0f / 30.0f}, Case{0.2f, 0.05f}, Case{-0.1f, 0.0f}}) {
        make(24);
        scene->step = c.step;
        stage(1, 14.5f);
        HandMade ufo({"idle"}, 1.0f);
        player->setExtra(1, std::move(ufo.model));
        player->extra(1)->SetAnimation("idle");
        player->extra(1)->setPlaying(true);
        player->extra(1)->setLoop(true);
        player->update();
        EXPECT_NEAR(player->extra(1)->getTime(), c.advanced, 1e-5f) << c.step;
    }
}

// The outro's dancers on hand-made moves that last 0.2 s: the first dancer dances random moves
// while the others walk in; each joins the first dancer's move and time at its own walk-in end.
class OutroTest : public CutScenePlayerTest {
protected:
    void makeOutro() {
        // Stage 1 is the walk-in; stages 3 to 5 are the dance and start out stopped. Each of the
        // dancers gets the full list of moves, because a follower has to be able to play whatever
        // the first dancer picks.
        make(27);
        stage(1, 16.5f);
        for (int k = 3; k <= 5; ++k) {
            stage(k, 1.0f, {}, false);
        }
        std::vector<std::string> moves = {"walk", "idle", "turn", "end"};
        for (const char* move : {"step_1_l", "step_3_l", "jump_round", "step_1_r", "step_3_r", "jump_2", "step_2_l",
                                 "step_4_l", "step_2_r", "step_4_r", "jump_small", "step_1_l_hand", "step_1_r_hand",
                                 "jump_1", "step_2_l_hand", "step_2_r_hand", "jump_high"}) {
            moves.emplace_back(move);
        }
        for (int slot = 0; slot < SceneGameBrief::kCastSlots; ++slot) {
            dancers.push_back(std::make_unique<HandMade>(moves, 0.2f));
            scene->setCast(slot, dancers.back()->model.get());
        }
    }
    void TearDown() override {
        // The dancers belong to this class and are destroyed before the scene in the base class,
        // so the slots are emptied first. The scene may be missing if a test ended before make().
        for (int slot = 0; slot < SceneGameBrief::kCastSlots && scene; ++slot) {
            scene->setCast(slot, nullptr);
        }
    }
    // Dancers are numbered from 1 and slots from 0.
    tesk::MOModel& dancer(int i) { return *dancers[static_cast<size_t>(i - 1)]->model; }

    std::vector<std::unique_ptr<HandMade>> dancers;
};

TEST_F(OutroTest, DancersWalkInAndJoinTheFirstDancersMoveAtTheirOwnTimes) {
    makeOutro();
    scene->setCreditsLayout(0.0f, tesk::Rect(0.0f, 0.0f, 800.0f, 1000.0f));
    // Walk-in ends in seconds, at index dancer - 1: dancer 2 joins at 16.0 and dancer 5 at 6.2.
    // The first entry is not read, as the loop below starts at dancer 2.
    constexpr float kEnds[] = {14.0f, 16.0f, 10.1f, 14.0f, 6.2f, 14.0f, 6.2f, 10.1f, 14.0f};
    while (player->stage(1)->isPlaying()) {
        const float t = player->stage(1)->getTime();
        // One draw from 0 to 16 for the 17 moves, changing each seventh of a second so that the
        // moves vary but repeat from run to run. It is cleared after the frame, since a draw
        // nobody took would otherwise be used later.
        draws.push_back(static_cast<int>(t * 7.0f) % 17);
        frame();
        for (int i = 2; i <= 9; ++i) {
            if (t < kEnds[i - 1]) {
                ASSERT_EQ(playingName(dancer(i)), "walk") << i << " at " << t;
            } else {
                ASSERT_EQ(playingName(dancer(i)), playingName(dancer(1))) << i << " at " << t;
                // Equal names alone would allow a follower to lag behind; equal times show that it
                // is in step from its very first frame.
                ASSERT_FLOAT_EQ(dancer(i).getTime(), dancer(1).getTime()) << i << " at " << t;
            }
        }
        ASSERT_NE(playingName(dancer(1)), "walk") << "the first dancer dances its way in";
        draws.clear();
    }
    frame();
    EXPECT_EQ(player->phase(), 1);
}

// The dance goes on stage after stage while the credits text has more than 200 pixels ahead of
// its position; then everybody turns, bows, and the bars close.
TEST_F(OutroTest, TheDanceGoesOnStageAfterStageWhileTheCreditsLastThenTurnsBowsAndEnds) {
    makeOutro();
    // The text is 1000 high, so the dance lasts until the position reaches 1000 - 200 = 800 in
    // size; at -300 it goes on. Stopping stage 1 by hand skips the walk-in.
    scene->setCreditsLayout(-300.0f, tesk::Rect(0.0f, 0.0f, 800.0f, 1000.0f));
    player->stage(1)->setPlaying(false);
    std::vector<int> leads;
    for (int f = 0; f < 300; ++f) {
        frame();
        for (int k = 3; k <= 5; ++k) {
            // Notes a stage when it takes over from the last one noted, so a stage that plays for
            // many frames is listed once.
            if (player->stage(k)->isPlaying() && (leads.empty() || leads.back() != k)) {
                leads.push_back(k);
            }
        }
    }
    EXPECT_EQ(player->phase(), 1);
    // Four entries are needed to see the ring close: after 5 the formula gives 3 + (5 - 3 + 1) % 3
    // = 3.
    ASSERT_GE(leads.size(), 4u);
    for (size_t i = 1; i < leads.size(); ++i) {
        EXPECT_EQ(leads[i], 3 + (leads[i - 1] - 3 + 1) % 3) << "stage after stage, in a ring";
    }
    // |position| reaches the text height less 200: the dance ends when the leading stage does.
    scene->setCreditsLayout(-800.0f, tesk::Rect(0.0f, 0.0f, 800.0f, 1000.0f));
    int f = 0;
    // The layout now allows the end, but the leading stage, 1 s long, plays out first. A hundred
    // frames leave room for that, and the limits on this and the following loops keep a stuck
    // phase from hanging the test.
    for (; f < 100 && player->phase() == 1; ++f) {
        frame();
    }
    ASSERT_EQ(player->phase(), 2);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(playingName(dancer(i)), "turn") << i;
    }
    for (f = 0; f < 200 && player->phase() == 2; ++f) {
        frame();
    }
    ASSERT_EQ(player->phase(), 3);
    EXPECT_EQ(playingName(dancer(9)), "end");
    for (f = 0; f < 200 && player->phase() == 3; ++f) {
        frame();
    }
    ASSERT_EQ(player->phase(), 4);
    // Phase 4 has asked for the bars to close, and the fake does not finish that by itself, so the
    // scene is still running until the test turns them off.
    EXPECT_FALSE(dialog.actives.back());
    EXPECT_FALSE(ended());
    dialog.letterbox = CutsceneMenu::kLetterboxOff;
    frame();
    EXPECT_TRUE(ended());
}

}  // namespace
}  // namespace vek::test
