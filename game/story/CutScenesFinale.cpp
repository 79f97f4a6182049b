// The end of the story in the town: everybody gathers when the saucer lands (15), and the outro,
// where nine friends dance while the credits roll. Each reads against its script table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "story/CutScenePlayer.h"
#include "story/SceneGameBrief.h"

namespace vek {

namespace {

using Line = CutScenePlayer::Line;

// Row n is the line of step n in scene15(): nine rows for steps 0 to 8, while step 9 closes the
// dialogue. The gestures sit in the switch there under the same numbers, so a row moved here needs
// its case moved too.
constexpr Line kScene15Lines[] = {
    {CutScenePlayer::kMayor, "$cut_scene_15_text_1"},    {CutScenePlayer::kAlien, "$cut_scene_15_text_2"},
    {CutScenePlayer::kMayor, "$cut_scene_15_text_3"},    {CutScenePlayer::kGranddad, "$cut_scene_15_text_4"},
    {CutScenePlayer::kTrader, "$cut_scene_15_text_5"},   {CutScenePlayer::kMayor, "$cut_scene_15_text_6"},
    {CutScenePlayer::kTrader, "$cut_scene_15_text_7"},   {CutScenePlayer::kMayor, "$cut_scene_15_text_8"},
    {CutScenePlayer::kMayor, "$cut_scene_15_text_9"},
};

// The saucer's extra advance is held to this much a frame, so that a long frame does not throw it on.
constexpr float kUfoStepLimit = 0.05f;

// Both ends are left out. The test is made once a frame, so a frame longer than the window can
// step over it.
bool within(float t, float from, float to) { return t > from && t < to; }

// The outro's dancers: the walk-in of dancer 1 is a random move, the others walk; each joins the
// dance at its own time of the first stage.
constexpr std::array<float, SceneGameBrief::kCastSlots> kWalkInEnd = {14.0f, 16.0f, 10.1f, 14.0f, 6.2f,
                                                                      14.0f, 6.2f,  10.1f, 14.0f};
// Seventeen names, index 0 to 16. The draws spell out their upper bounds, 16 in outro() and 15 in
// outroDance(), so a shorter table needs smaller bounds there.
constexpr const char* kDanceMoves[] = {"step_1_l", "step_3_l", "jump_round", "step_1_r",      "step_3_r",      "jump_2",
                                       "step_2_l", "step_4_l", "step_2_r",   "step_4_r",      "jump_small",    "step_1_l_hand",
                                       "step_1_r_hand", "jump_1", "step_2_l_hand", "step_2_r_hand", "jump_high"};
constexpr const char* kShortMoves[] = {"step_1_l", "step_3_l", "step_1_r", "step_3_r"};
// The credits text must still have this much of itself ahead for another dance stage.
constexpr float kCreditsMargin = 200.0f;

}  // namespace

// ---- Cut scene 15 ----

void CutScenePlayer::scene15() {
    // scene15Arrivals() and scene15Idles() fetch the same models by slot number, so the numbers
    // have to agree in all three. Phase 0 sets the town up, phase 1 plays the landing and then the
    // talk; in phase 2 only the saucer's advance, the footprints and the fidgets go on.
    tesk::MOModel* cook = cast(1);
    tesk::MOModel* mayor = cast(2);
    tesk::MOModel* confect = cast(3);
    tesk::MOModel* elder = cast(4);
    tesk::MOModel* alien = cast(5);
    tesk::MOModel* grandma = cast(6);
    tesk::MOModel* grandpa = cast(7);
    tesk::MOModel* trader = cast(8);
    tesk::MOModel* player = cast(9);
    tesk::MOModel* ufo = extra(1);
    tesk::MOModel* robot = extra(2);
    tesk::MOModel* light = ufoLight();
    tesk::MOModel* glow = ufoGlow();
    if (phase_ == 0) {
        barsOn();
        at(cook, "tag_npc_cook", 1);
        at(mayor, "tag_npc_mayor", 1);
        at(confect, "tag_npc_confect", 1);
        at(elder, "tag_npc_elder", 1);
        at(grandma, "tag_npc_grandma", 1);
        // Each turns to the position of the other, so both must have been put at their tags first.
        if (confect != nullptr && grandma != nullptr) {
            turnNpc(confect, grandma->transform.getTranslation(), kPiBy10, true, kTurnSpeed);
            turnNpc(grandma, confect->transform.getTranslation(), kPiBy10, true, kTurnSpeed);
        }
        // The beam starts switched off: its "in" animation stands at its last frame, not playing.
        if (light != nullptr) {
            // The closing setPlaying(false) matters later: the landing below starts the beam only
            // when it finds it not playing.
            light->setPlaying(true);
            light->SetAnimation("light_in");
            light->setLoop(false);
            light->setLastFrame();
            light->update(0.0f);
            light->setPlaying(false);
        }
        phase_ = 1;
        for (tesk::MOModel* one : {robot, grandpa, alien, trader, player}) {
            playAnimation(one, "idle");
        }
    }
    // A frame of 0.2 s counts as 0.05 here and a negative one as 0.
    const float d = std::clamp(ft(), 0.0f, kUfoStepLimit);
    advance(ufo, d);
    advance(glow, d);
    trackFootprints(cook, 1);
    trackFootprints(mayor, 2);
    // The fidgets are drawn only for models that have stopped, so this comes before the
    // idleWhenIdle() calls on the same models further down.
    if (!playing(1)) {
        scene15Idles();
    }
    if (phase_ != 1) {
        return;
    }
    if (playing(1)) {
        const float t = time(1);
        camera("15", 1);
        for (tesk::MOModel* one : {cook, mayor, confect, elder, grandma}) {
            idleWhenIdle(one);
        }
        if (light != nullptr) {
            // Without the isPlaying() test the animation would be set anew on each frame of the
            // window.
            if (!light->isPlaying() && within(t, 4.5f, 5.3f)) {
                light->setPlaying(true);
                light->SetAnimation("light_in");
                sound("sfx_plate_light", 1.0f);
            }
            if (!light->isPlaying() && within(t, 6.0f, 7.0f)) {
                light->setPlaying(true);
                light->SetAnimation("drop_cycle");
                light->setLoop(true);
            }
            // No isPlaying() test here: drop_cycle loops, so waiting for it to stop would keep
            // light_out from ever starting.
            if (within(t, 12.5f, 13.5f)) {
                light->setPlaying(true);
                light->SetAnimation("light_out");
                light->setLoop(false);
                sound("sfx_plate_light", 1.0f);
            }
        }
        if (t > 8.0f) {
            turn(confect, alien, kPiBy10);
            turn(grandma, alien, kPiBy10);
        }
        scene15Arrivals(t);
        at(ufo, "tag_ufo", 1);
    } else {
        sound("sfx_plate_stall", 0.3f);
        // This comes on top of the stage's own running, as in scene3(), so the hover runs at 1 +
        // 1/1.5, or 5/3, of its speed.
        advance(stage(2), ft() / 1.5f);
        // The saucer's hover starts over whenever it ends, until the last line.
        if (!playing(2)) {
            start(2);
        }
        at(ufo, "tag_ufo", 2);
        turn(confect, alien, kPiBy10);
        turn(grandma, alien, kPiBy10);
        turn(grandpa, alien, kPiBy10);
        // During the switch step_ is still the number of the line just reached; it is raised
        // afterwards. The tenth pass, step 9, finds no case and ends the talk.
        if (lineOnClick(kScene15Lines)) {
            switch (step_) {
                case 0: playAnimation(mayor, "talk_1"); panel(true); break;
                case 1: playAnimation(alien, "talk_1"); break;
                case 2: playAnimation(mayor, "talk_2"); break;
                case 3: playAnimation(grandpa, "talk_1"); break;
                case 4: playAnimation(trader, "talk_2"); break;
                case 5: playAnimation(mayor, "talk_1"); break;
                case 6: playAnimation(trader, "talk_2"); break;
                case 7:
                case 8: playAnimation(mayor, "talk_2"); break;
                default:
                    playAnimation(mayor, "idle");
                    closeDialogue();
                    phase_ = 2;
                    break;
            }
            ++step_;
        }
        idleWhenIdle(robot);
        for (int slot = 1; slot <= SceneGameBrief::kCastSlots; ++slot) {
            idleWhenIdle(cast(slot));
        }
    }
    // The beam and the glow hang under the saucer wherever it is.
    if (ufo != nullptr) {
        // Done last because both branches above move the saucer; a copy taken earlier would hang
        // where the saucer was a frame ago.
        for (tesk::MOModel* under : {light, glow}) {
            if (under != nullptr) {
                under->transform = ufo->transform;
            }
        }
    }
}

// Those who came down the beam, each at its tag of the first stage with its scale, in order.
void CutScenePlayer::scene15Arrivals(float t) {
    tesk::MOModel* robot = extra(2);
    at(robot, "tag_npc_helper_1", 1, true);
    // Up to 11.6 s the robot keeps the animation it has; from 13.4 s, when the saucer's flying
    // sound also gives way to the hover, it stands.
    if (t > 11.6f) {
        playAnimation(robot, t < 13.4f ? "walk" : "idle");
    }
    if (t < 13.4f) {
        sound("sfx_alien_plate_fly", 1.0f);
    } else {
        stop("sfx_alien_plate_fly");
        sound("sfx_plate_stall", 1.0f);
    }
    // Times are seconds of the first stage. The trader's row reads: landing sound between 6.3 and
    // 6.4, walking until 9.0, idle from then on.
    struct Arrival {
        int slot;
        const char* tag;
        float from;  // walks after this
        float to;    // and stands from this
        float landingEnd;  // the landing sound until this, from `from`; 0: none here
    };
    // The model follows its tag from the start, even before `from`; only its animation is left
    // alone until then.
    const auto walkIn = [&](const Arrival& a) {
        tesk::MOModel* x = cast(a.slot);
        at(x, a.tag, 1, true);
        if (t <= a.from) {
            return;
        }
        if (a.landingEnd > 0.0f && t < a.landingEnd) {
            sound("sfx_plate_desant", 1.0f);
        }
        if (t < a.to) {
            playAnimation(x, "walk");
            sound("sfx_stone_walk", 0.3f);
        } else {
            playAnimation(x, "idle");
        }
    };
    walkIn({7, "tag_npc_grandpa", 8.8f, 12.4f, 0.0f});
    // These landing sounds begin before the walk does, at 8.6 for grandpa's 8.8 and at 10.0 for
    // the alien's 10.2. A row's landingEnd cannot say that, as its window opens at `from`, so
    // those two rows carry 0.
    if (within(t, 8.6f, 9.0f) || within(t, 10.0f, 10.3f) || within(t, 11.1f, 11.4f)) {
        sound("sfx_plate_desant", 1.0f);
    }
    walkIn({5, "tag_npc_alien", 10.2f, 12.5f, 0.0f});
    walkIn({8, "tag_trader", 6.3f, 9.0f, 6.4f});
    walkIn({9, "tag_npc_boy", 7.4f, 10.4f, 7.8f});
}

// While the first stage stands, the gathered town fidgets: each idle one by its own draws.
void CutScenePlayer::scene15Idles() {
    // A null or moving model fails here before the random draw is made, so draws are spent only on
    // models that stand still.
    const auto idle = [](tesk::MOModel* x) { return x != nullptr && !x->isPlaying(); };
    if (tesk::MOModel* elder = cast(4); idle(elder) && randomInt(1, 5) == 2) {
        playAnimation(elder, "smoke");
    }
    if (tesk::MOModel* grandma = cast(6); idle(grandma) && randomInt(1, 5) == 2) {
        playAnimation(grandma, "glasses");
    }
    if (tesk::MOModel* mayor = cast(2); idle(mayor) && randomInt(1, 5) == 2) {
        playAnimation(mayor, randomInt(1, 3) == 2 ? "talk_1" : "talk_2");
    }
    if (tesk::MOModel* grandpa = cast(7); idle(grandpa) && randomInt(1, 5) == 2) {
        playAnimation(grandpa, "talk_1");
    }
    if (tesk::MOModel* trader = cast(8); idle(trader) && randomInt(1, 5) == 2) {
        playAnimation(trader, "talk_1");
    }
    if (tesk::MOModel* player = cast(9); idle(player) && randomInt(1, 5) == 2) {
        playOrIdle(player, "hand");
    }
    if (tesk::MOModel* robot = extra(2); idle(robot)) {
        // Of the values 1 to 10, two give idle_2, three idle and three happy; 9 and 10 set the
        // animation it already has playing again.
        const int r = randomInt(1, 10);
        if (r <= 2) {
            playAnimation(robot, "idle_2");
        } else if (r <= 5) {
            playAnimation(robot, "idle");
        } else if (r <= 8) {
            robot->SetAnimation("happy");
            robot->setPlaying(true);
        } else {
            robot->setPlaying(true);
        }
    }
}

// ---- The outro ----

void CutScenePlayer::outro() {
    if (phase_ == 0) {
        barsOn();
    }
    trackFootprints(cast(1), 1);
    trackFootprints(cast(2), 2);
    // One draw a frame, made whether or not it is needed; outroWalkIn() gives it to the first
    // dancer alone.
    const int move = randomInt(0, 16);
    for (int i = 1; i <= SceneGameBrief::kCastSlots; ++i) {
        advance(cast(i), ft() / 6.0f);
    }
    // The phases follow one another within a frame.
    if (phase_ == 0) {
        // When the first stage has ended, outroDance() runs in this same frame, so no frame passes
        // without either of the two.
        if (playing(1)) {
            outroWalkIn(move);
        } else {
            phase_ = 1;
        }
    }
    if (phase_ == 1) {
        outroDance();
    }
    // Dancer 1 is the clock for all nine: "turn" lasts until it stops, then "end" does. With slot
    // 1 empty the outro would stay in phase 2.
    if (phase_ == 2 && cast(1) != nullptr && !cast(1)->isPlaying()) {
        phase_ = 3;
        for (int i = 1; i <= SceneGameBrief::kCastSlots; ++i) {
            playAnimation(cast(i), "end");
        }
    }
    if (phase_ == 3 && cast(1) != nullptr && !cast(1)->isPlaying()) {
        barsOff();
        phase_ = 4;
    }
}

// The loop takes dancer 1 first, so the others copy the move it has in this frame and not the one
// before. Dancers 5 and 7 join at 6.2 s, 3 and 8 at 10.1, and dancer 2 last at 16.
void CutScenePlayer::outroWalkIn(int move) {
    const float t = time(1);
    camera("outro", 1);
    tesk::MOModel* leader = cast(1);
    for (int i = 1; i <= SceneGameBrief::kCastSlots; ++i) {
        tesk::MOModel* dancer = cast(i);
        at(dancer, "tag_npc_" + std::to_string(i), 1);
        if (dancer == nullptr) {
            continue;
        }
        if (t < kWalkInEnd[static_cast<size_t>(i - 1)]) {
            if (i == 1) {
                playAnimationIfIdle(dancer, kDanceMoves[move]);
            } else {
                playAnimation(dancer, "walk");
            }
        } else if (leader != nullptr && leader->getCurrentAnimation() != nullptr) {
            // In step with the first dancer: its move at its time.
            playAnimation(dancer, leader->getCurrentAnimation()->GetName());
            // The time is set after the animation, since it is a position within that move.
            dancer->setTime(leader->getTime());
        }
    }
}

void CutScenePlayer::outroDance() {
    // outroStage_ runs from 0 to 2 and stands for stages 3 to 5.
    const int lead = 3 + scene_.outroStage_;
    // One draw serves all nine, so dancers who finish in the same frame go on with the same move.
    const std::string move = scene_.outroStage_ == 1 ? kShortMoves[randomInt(0, 3)] : kDanceMoves[randomInt(0, 15)];
    if (playing(lead)) {
        camera("outro", lead);
        for (int i = 1; i <= SceneGameBrief::kCastSlots; ++i) {
            at(cast(i), "tag_npc_" + std::to_string(i), lead);
            playAnimationIfIdle(cast(i), move);
        }
        return;
    }
    const tesk::Rect& text = scene_.getCreditsRect();
    // For a text 3000 high the limit is 2800: at a top of -2500 another stage starts, at -2900 the
    // dance ends. The test is reached only between stages, so a stage that has begun is played
    // out.
    if (text.bottom - text.top - kCreditsMargin > std::fabs(scene_.getCreditsTop())) {
        scene_.outroStage_ = (scene_.outroStage_ + 1) % 3;
        if (!playing(3 + scene_.outroStage_)) {
            start(3 + scene_.outroStage_);
        }
        return;
    }
    // "turn" has to be started here, because outro() looks at dancer 1 for phase 2 right after
    // this returns.
    phase_ = 2;
    for (int i = 1; i <= SceneGameBrief::kCastSlots; ++i) {
        playAnimation(cast(i), "turn");
    }
}

}  // namespace vek
