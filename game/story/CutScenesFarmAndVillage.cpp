// The cut scenes at the player's farm and in the village: the trader visits the player's farm
// (4), the elder meets the player (8), and the confectioner's grief (9). Each reads against its
// script table.
#include <string>

#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "story/CutScenePlayer.h"
#include "story/SceneGameBrief.h"

namespace vek {

namespace {

using Line = CutScenePlayer::Line;

// The index into a table is step_, and a step past the end says nothing. So the two entries here
// fill steps 0 and 1, and case 2 of the switch closes the dialogue. Adding a line means moving the
// later case numbers as well.
constexpr Line kScene4Lines[] = {
    {CutScenePlayer::kPlayer, "$cut_scene_4_text_1"},
    {CutScenePlayer::kTrader, "$cut_scene_4_text_2"},
};

constexpr Line kIntroLines[] = {
    {CutScenePlayer::kPlayer, "$cutscene_intro_text_1"},
    {CutScenePlayer::kPlayer, "$cutscene_intro_text_2"},
};

// The speakers alternate, but the switch in scene8 picks the talking animation by step number, not
// by the speaker given here. Reordering entries needs the same change there.
constexpr Line kScene8Lines[] = {
    {CutScenePlayer::kElder, "$cut_scene_8_text_1"},
    {CutScenePlayer::kPlayer, "$cut_scene_8_text_2"},
    {CutScenePlayer::kElder, "$cut_scene_8_text_3"},
    {CutScenePlayer::kPlayer, "$cut_scene_8_text_4"},
};

constexpr Line kScene9Lines[] = {
    {CutScenePlayer::kPlayer, "$cut_scene_9_text_1"},
    {CutScenePlayer::kConfectioner, "$cut_scene_9_text_2"},
    {CutScenePlayer::kPlayer, "$cut_scene_9_text_3"},
    {CutScenePlayer::kConfectioner, "$cut_scene_9_text_4"},
};

// Tells which animation is set, not whether it still runs, so callers test isPlaying as well. A
// null model, or one with no animation set, gives false.
bool isPlayingNamed(tesk::MOModel* model, const char* name) {
    return model != nullptr && model->getCurrentAnimation() != nullptr && model->getCurrentAnimation()->GetName() == name;
}

}  // namespace

// ---- Cut scene 4 ----

void CutScenePlayer::scene4() {
    // Cast slots are numbered per scene: here slot 1 is the trader and slot 2 the player, while in
    // cut scene 8 slot 1 is the player.
    tesk::MOModel* trader = cast(1);
    tesk::MOModel* player = cast(2);
    if (phase_ == 0) {
        barsOn();
    }
    trackFootprints(trader, 1);
    trackFootprints(player, 2);
    // The last step puts step_ back to 0, and step 0 speaks without a click. This return keeps the
    // dialogue from starting over.
    if (phase_ >= 2) {
        return;
    }
    if (playing(1)) {
        const float t = time(1);
        camera("4", 1);
        at(trader, "tag_npc_trader", 1);
        at(player, "tag_npc_boy", 1);
        // Stage time advances in frame steps, so a window is tested rather than one moment. The
        // call is repeated on each frame that falls inside it.
        if (t > 6.0f && t < 7.5f) {
            playAnimation(trader, "gape");
        }
        playAnimation(player, t < 13.0f ? "walk" : "idle");
    } else {
        turn(trader, player, kPiBy10);
        // A click made during the player's animation waits until it has ended.
        const bool idle = player == nullptr || !player->isPlaying();
        // Step 0 speaks on the first frame after the stage stops, with no click. For later steps
        // the order of the test matters: nextClick is not asked while the player is still
        // animating, which leaves the click pending.
        if (step_ == 0 || (idle && nextClick())) {
            lineOfStep(kScene4Lines);
            switch (step_) {
                case 0:
                    playAnimation(player, "talk_1");
                    panel(true);
                    break;
                case 1: playAnimation(trader, "talk_1"); break;
                case 2:
                    playAnimation(player, "idle");
                    closeDialogue();
                    // Leaving phase 0 stops the barsOn call at the top, which would otherwise work
                    // against the bars that closeDialogue has just taken off.
                    phase_ = 1;
                    break;
                default:
                    phase_ = 2;
                    step_ = -1;
                    break;
            }
            ++step_;
        }
    }
    // It ends as soon as the last "idle" is over, without waiting for the bars.
    if ((step_ >= 3 && player != nullptr && !player->isPlaying()) || phase_ >= 2) {
        end();
        return;
    }
    idleWhenIdle(trader);
    idleWhenIdle(player);
}

// ---- Cut scene 8 ----

void CutScenePlayer::scene8() {
    tesk::MOModel* player = cast(1);
    tesk::MOModel* elder = cast(2);
    if (phase_ == 0) {
        barsOn();
    }
    trackFootprints(player, 1);
    trackFootprints(elder, 2);
    if (phase_ == 0) {
        if (playing(1)) {
            camera("8", 1);
            at(player, "tag_npc_boy", 1);
            at(elder, "tag_npc_elder", 1);
            advance(player, ft() * 0.5f);
            advance(elder, ft() * 0.5f);
            playAnimation(player, "run");
            playAnimation(elder, "walk");
            sound("sfx_walk_earth", 0.5f);
        } else {
            // Phase 1 is handled further down in this same frame, so stage 2 takes over the camera
            // and cast without a frame in between.
            phase_ = 1;
            start(2);
        }
    }
    // Also holds back the step 0 line once the dialogue is over, since the last step leaves phase_
    // at 2 and step_ at 0.
    if (phase_ != 1) {
        return;
    }
    if (playing(2)) {
        camera("8", 2);
        at(player, "tag_npc_boy", 2);
        at(elder, "tag_npc_elder", 2);
        advance(player, ft() * 0.5f);
        advance(elder, ft() * 0.5f);
        playAnimation(player, "run");
        playAnimation(elder, "walk");
        sound("sfx_walk_earth", 0.5f);
        sound("sfx_run_earth", 0.5f);
        return;
    }
    // The "run" left over from the stage is cut short here; waiting for it to end would leave the
    // player running on the spot. Step 0 does not help, as it animates only the elder.
    if (player != nullptr && (isPlayingNamed(player, "run") || !player->isPlaying())) {
        // The draw is weighted towards standing: 0 to 5 gives "idle", 6 and 7 give "hand",
        // anything higher "talk_2".
        const int r = randomInt(0, 10);
        playOrIdle(player, r <= 5 ? "idle" : r <= 7 ? "hand" : "talk_2");
    }
    if (elder != nullptr && (isPlayingNamed(elder, "walk") || !elder->isPlaying())) {
        const int r = randomInt(0, 10);
        playAnimation(elder, r <= 5 ? "idle" : r <= 7 ? "talk_1" : "talk_2");
    }
    // Comes after the random picks so that the animation belonging to a line replaces whatever was
    // drawn in the same frame.
    if (lineOnClick(kScene8Lines)) {
        switch (step_) {
            case 0:
                playAnimation(elder, "talk_1");
                panel(true);
                break;
            case 1: playAnimation(player, "talk_1"); break;
            case 2: playAnimation(elder, "talk_2"); break;
            case 3: playAnimation(player, "talk_1"); break;
            case 4:
                playAnimation(player, "idle");
                closeDialogue();
                break;
            default:
                // The increment after the switch turns the -1 into 0.
                phase_ = 2;
                step_ = -1;
                break;
        }
        ++step_;
    }
}

// ---- Cut scene 9 ----

// The grief sequence ("grief_start", "grief_circle", "grief_finish"), one each time the
// confectioner stands still; then the next stage starts and the phase moves on.
void CutScenePlayer::grief(int nextPhase, int nextStage) {
    tesk::MOModel* confect = cast(2);
    advance(confect, ft() * 0.5f);
    // A missing confectioner counts as standing still, so the sequence steps on once per call and
    // the scene does not hang.
    if (confect != nullptr && confect->isPlaying()) {
        return;
    }
    // The caller has already played "grief_start" and set counterB_ to 1. The calls here therefore
    // play index 1, then index 2, and at 3 the phase moves on.
    if (counterB_ < 3) {
        static const char* const kGrief[] = {"grief_start", "grief_circle", "grief_finish"};
        playAnimation(confect, kGrief[counterB_]);
        ++counterB_;
        return;
    }
    phase_ = nextPhase;
    runWithStage(nextStage);
    counterB_ = 1;
}

// A stage starts from where it stands, posed a hair in.
void CutScenePlayer::runWithStage(int k) {
    if (tesk::MOModel* s = stage(k); s != nullptr) {
        // scene9 tests playing(k) later in the same frame, so the stage must already be running
        // here, or its phase would be passed over at once.
        s->setPlaying(true);
        s->SetAnimation("process");
        // The phases wait for the stage to stop, which a looping one would not do.
        s->setLoop(false);
        s->update(0.001f);
    }
}

// The confectioner runs along stages 1, 2 and 3 (phases 0, 2 and 4), with grief after the first, a
// stomp after the second and grief again after the third. In phase 6 the player runs up on stage 4
// and the dialogue follows. A phase that finishes sets up the animation and counterB_ for the
// next, which is why the blocks are plain ifs in rising order and not a switch.
void CutScenePlayer::scene9() {
    tesk::MOModel* player = cast(1);
    tesk::MOModel* confect = cast(2);
    if (phase_ == 0) {
        barsOn();
    }
    trackFootprints(player, 1);
    trackFootprints(confect, 2);
    // The player waits out the grief standing (a character with no animation shows its bind pose).
    if (phase_ < 6) {
        idleWhenIdle(player);
    }
    // The phases follow one another within a frame.
    const auto run = [&](int k, int nextPhase, const char* then, int counter) {
        if (playing(k)) {
            camera("9", k);
            at(player, "tag_npc_boy", k);
            at(confect, "tag_npc_confect", k);
            playAnimation(confect, "run");
            sound("sfx_run_earth", 0.5f);
            return;
        }
        stop("sfx_run_earth");
        phase_ = nextPhase;
        counterB_ = counter;
        playAnimation(confect, then);
    };
    if (phase_ == 0) {
        run(1, 1, "grief_start", 1);
    }
    if (phase_ == 1) {
        grief(2, 2);
    }
    if (phase_ == 2) {
        run(2, 3, "stomp", 1);
    }
    if (phase_ == 3) {
        // The stomp has no stage under it, so its own end is what moves the scene on.
        advance(confect, ft() * 0.5f);
        if (confect == nullptr || !confect->isPlaying()) {
            phase_ = 4;
            runWithStage(3);
            counterB_ = 0;
        }
    }
    if (phase_ == 4) {
        run(3, 5, "grief_start", 1);
    }
    if (phase_ == 5) {
        grief(6, 4);
    }
    if (phase_ != 6) {
        return;
    }
    if (playing(4)) {
        camera("9", 4);
        at(player, "tag_npc_boy", 4);
        // Stage 4 places only the player; the confectioner is just turned to face the approach.
        turn(confect, player, kPiBy10, 1.0f);
        playAnimation(player, "run");
        sound("sfx_run_earth", 0.5f);
        return;
    }
    stop("sfx_run_earth");
    turn(confect, player, kPiBy10, 2.5f);
    // Step 0 comes on the first frame after the stage and gives the player "talk_1", which
    // replaces the "run". That is why the pick below need only ask whether the player is still
    // playing.
    if (lineOnClick(kScene9Lines)) {
        switch (step_) {
            case 0:
                playAnimation(player, "talk_1");
                panel(true);
                break;
            case 1: playAnimation(confect, "talk_1"); break;
            case 2: playAnimation(player, "talk_2"); break;
            case 3: playAnimation(confect, "talk_1"); break;
            case 4:
                playAnimation(player, "idle");
                closeDialogue();
                break;
            default:
                phase_ = 7;
                step_ = -1;
                break;
        }
        ++step_;
    }
    if (player != nullptr && !player->isPlaying()) {
        // Up to 4 gives "idle", 5 and 6 "relief", anything higher "talk_2".
        const int r = randomInt(0, 10);
        playOrIdle(player, r <= 4 ? "idle" : r <= 6 ? "relief" : "talk_2");
    }
    idleWhenIdle(confect);
}

// ---- The intro ----

void CutScenePlayer::intro() {
    tesk::MOModel* player = cast(1);
    if (phase_ == 0) {
        barsOn();
        phase_ = 1;
    }
    // The photo held at the character's hand, turned half round about its own z axis.
    if (photo_ != nullptr && player != nullptr) {
        if (tesk::MOTag* hand = player->getTag("tag_photo"); hand != nullptr) {
            tesk::Matrix4f local;
            hand->getMatrix(local);
            // The product applies from left to right: the half turn in the photo's own space, then
            // the hand tag's place on the character, then the character's place in the world.
            // Another order would swing the photo about a different origin.
            photo_->transform = tesk::Matrix4f::rotationZ(3.14159265f) * (local * player->transform);
        }
    }
    if (playing(1)) {
        camera("intro", 1);
        at(player, "tag_npc", 1);
        playAnimation(player, "sit");
        return;
    }
    if (lineOnClick(kIntroLines)) {
        switch (step_) {
            case 0: panel(true); break;
            case 1: break;
            case 2:
                closeDialogue();
                break;
            default:
                step_ = -1;
                break;
        }
        ++step_;
    }
    playAnimationIfIdle(player, "sit");
}

// ---- Cut scene 14 ----

// The trader rides the stage's tag up and down (its height and size only), the saucer with its
// glow and beam above.
void CutScenePlayer::liftTrader(int k) {
    tesk::MOModel* trader = cast(1);
    tesk::MOModel* ufo = extra(4);
    if (tesk::MOTag* spot = tag(k, "tag_npc_trader"); spot != nullptr && trader != nullptr) {
        tesk::Matrix4f m;
        spot->getMatrix(m);
        // Only z comes from the tag. With the trader at (3, 4, 0) and the tag at (9, 9, 6), the
        // result is (3, 4, 6), and the trader's rotation stays.
        tesk::Vector3f place = trader->transform.getTranslation();
        place.z = m.getTranslation().z;
        trader->transform.setTranslation(place);
        trader->scale = spot->scale;
    }
    // The saucer is placed first because the glow and the beam copy its transform. Their scale is
    // not copied; scene14 sets the beam's itself.
    at(ufo, "tag_ufo", k);
    if (ufo != nullptr) {
        if (prop(Prop::UfoGlow)) {
            prop(Prop::UfoGlow)->transform = ufo->transform;
        }
        if (prop(Prop::UfoLight)) {
            prop(Prop::UfoLight)->transform = ufo->transform;
        }
    }
}

// Stage 1 brings on the trader and stage 2 turns him to the saucer. Stage 3 lifts him, then phase
// 3 waits for the beam to come in. Stage 4 runs under the looping beam, and stage 5 sets up the
// closing line. From phase 3 on, stage and phase numbers no longer run one apart: phases 4 and 5
// use stages 4 and 5.
void CutScenePlayer::scene14() {
    tesk::MOModel* trader = cast(1);
    tesk::MOModel* player = cast(2);
    tesk::MOModel* ufo = extra(4);
    tesk::MOModel* light = prop(Prop::UfoLight).get();
    tesk::MOModel* glow = prop(Prop::UfoGlow).get();
    if (phase_ == 0) {
        barsOn();
    }
    trackFootprints(trader, 1);
    trackFootprints(player, 2);
    if (phase_ != 5) {
        // Asking queryPlaying first lets the sound run to its end before it is started again, so
        // it goes on across the phases.
        if (tesk::Sound* fly = scene_.sounds().getSound("sfx_alien_plate_fly"); fly != nullptr && !fly->queryPlaying()) {
            fly->setVolume(1.0f);
            fly->play();
        }
    }
    advance(ufo, ft());
    advance(glow, ft());
    // The stage switches a model on and off through its tag: a missing or disabled tag hides the
    // model. The result tells whether it is shown.
    const auto showAt = [&](tesk::MOModel* x, const char* name, int k) {
        tesk::MOTag* spot = tag(k, name);
        if (spot != nullptr && spot->enabled) {
            at(x, name, k);
            show(x);
            return true;
        }
        hide(x);
        return false;
    };
    // The phases follow one another within a frame.
    if (phase_ == 0) {
        if (playing(1)) {
            camera("14", 1);
            at(trader, "tag_npc_trader", 1, true);
            playAnimation(trader, "walk");
            if (tesk::Sound* steps = scene_.sounds().getSound("sfx_walk_earth"); steps != nullptr && !steps->queryPlaying()) {
                steps->play();
            }
            at(glow, "tag_ufo", 1);
            at(light, "tag_ufo", 1);
            if (light != nullptr) {
                // Holds the beam at the end of its "light_out" animation until phase 3 brings it
                // in.
                light->SetAnimation("light_out");
                light->setLastFrame();
            }
            showAt(ufo, "tag_ufo", 1);
            showAt(player, "tag_npc_boy", 1);
        } else {
            phase_ = 1;
            start(2, true, 0.0f);
        }
    }
    if (phase_ == 1) {
        if (playing(2)) {
            camera("14", 2);
            at(ufo, "tag_ufo", 2);
            if (glow != nullptr && ufo != nullptr) {
                glow->transform = ufo->transform;
            }
            // Up to 1.5 the tag places the trader; after that only the turn does. The two exclude
            // each other, so they do not both set his pose in one frame.
            if (time(2) > 1.5f) {
                turn(trader, ufo, kPiBy8, 3.0f);
            } else {
                at(trader, "tag_npc_trader", 2, true);
            }
            at(light, "tag_ufo", 2);
            if (showAt(ufo, "tag_ufo", 2)) {
                // Comes on top of the full step at the start of the method, so the visible saucer
                // animates at one and a half times ft() during stage 2.
                advance(ufo, ft() * 0.5f);
            }
            showAt(player, "tag_npc_boy", 2);
            idleWhenIdle(trader);
        } else {
            phase_ = 2;
            start(3, true, 0.0f);
            playAnimation(trader, "swoon");
        }
    }
    if (phase_ == 2) {
        if (playing(3)) {
            camera("14", 3);
            liftTrader(3);
            if (light != nullptr) {
                light->scale = {1.14f, 1.14f, 1.14f};
            }
        } else {
            phase_ = 3;
            at(ufo, "tag_ufo", 3);
            if (light != nullptr && ufo != nullptr) {
                light->transform = ufo->transform;
                // Phase 3 follows in this frame and ends when the beam stops playing, so the beam
                // has to be set going before it.
                light->setPlaying(true);
                light->SetAnimation("light_in");
                light->resetAnimationFrames();
                light->update(0.0f);
            }
            sound("sfx_plate_light", 1.0f);
        }
    }
    if (phase_ == 3) {
        // Stage 3 has stopped by now, so the sound is timed by the trader's own animation frame.
        if (trader != nullptr && trader->getFrame() > 50) {
            sound("sfx_trader_fallout", 2.0f);
        }
        // Without a beam there is nothing to wait for, and phase 4 starts at once.
        if (light == nullptr || !light->isPlaying()) {
            phase_ = 4;
            start(4, true, 0.0f);
            if (light != nullptr) {
                light->SetAnimation("steal_cycle");
                light->setPlaying(true);
                // The loop keeps the beam going for as long as stage 4 lasts; the stage, not the
                // beam, ends the phase.
                light->setLoop(true);
            }
        }
    }
    if (phase_ == 4) {
        camera("14", 4);
        liftTrader(4);
        if (light != nullptr) {
            light->scale = {1.14f, 1.14f, 1.14f};
        }
        if (!playing(4)) {
            phase_ = 5;
            start(5, true, 0.0f);
            if (light != nullptr) {
                light->SetAnimation("drop_cycle");
                light->setPlaying(true);
                light->resetAnimationFrames();
                light->setLoop(true);
            }
        }
    }
    if (phase_ != 5) {
        return;
    }
    if (playing(5)) {
        const float t = time(5);
        camera("14", 5);
        liftTrader(5);
        if (light != nullptr) {
            light->scale = {1.0f, 1.0f, 1.0f};
        }
        at(player, "tag_npc_boy", 5, true);
        idleWhenIdle(player);
        // Ends the looping "drop_cycle". Every frame inside the window repeats these calls, so
        // whatever is added here must bear repetition.
        if (t > 1.5f && t < 2.0f && light != nullptr) {
            light->SetAnimation("light_out");
            light->setPlaying(true);
            light->setLoop(false);
            sound("sfx_plate_light", 1.0f);
            sound("sfx_trader_fallout", 1.0f);
        }
        if (t > 2.4f && t < 3.0f) {
            playOrIdle(player, "relief");
        }
        return;
    }
    // Read before the random pick at the end of the method. If the pick came first, it could start
    // a new animation each time the old one ended, and a click would find no idle moment to close
    // the dialogue.
    const bool idle = player == nullptr || !player->isPlaying();
    if (step_ == 0 || (idle && nextClick())) {
        if (step_ == 0) {
            line(kPlayer, "$cut_scene_14_text_1");
            playAnimationIfIdle(player, "talk_1");
            panel(true);
        } else {
            playAnimationIfIdle(player, "idle");
            closeDialogue();
            phase_ = 6;
        }
        ++step_;
    }
    if (player != nullptr && !player->isPlaying()) {
        // Up to 5 gives "idle", 6 and 7 "relief", anything higher "hand".
        const int r = randomInt(0, 10);
        playOrIdle(player, r <= 5 ? "idle" : r <= 7 ? "relief" : "hand");
    }
}

}  // namespace vek
