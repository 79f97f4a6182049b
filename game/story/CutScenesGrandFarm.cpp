// The first cut scenes at the grand farm: the player arrives by car (1), the flying saucer steals
// the cow (2) and drops a bear (2_5). Each reads against its script table.
#include <string>

#include "core/Log.h"

#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "story/CutScenePlayer.h"
#include "story/ICutsceneDialog.h"
#include "story/SceneGameBrief.h"
#include "story/Trail.h"

namespace vek {

namespace {

using Line = CutScenePlayer::Line;

// Eight rows for steps 0 to 7 of scene1Dialogue(); step 8 sends the player off. The gestures there
// are chosen by step and not by the speaker named here, so a change in the order of rows has to be
// made in both places.
constexpr Line kScene1Lines[] = {
    {CutScenePlayer::kPlayer, "$cut_scene_1_text_1"},   {CutScenePlayer::kGranddad, "$cut_scene_1_text_2"},
    {CutScenePlayer::kGrandma, "$cut_scene_1_text_3"},  {CutScenePlayer::kPlayer, "$cut_scene_1_text_4"},
    {CutScenePlayer::kGrandma, "$cut_scene_1_text_5"},  {CutScenePlayer::kGrandma, "$cut_scene_1_text_6"},
    {CutScenePlayer::kRobot, "$cut_scene_1_text_7"},    {CutScenePlayer::kPlayer, "$cut_scene_1_text_8"},
};

// The first line of the scene, text_1, is put up directly in phase 1 of scene2(). step_ goes back
// to 0 after it, which is why row 0 here is text_2. Five rows serve steps 0 to 4, and step 5 ends
// the talk.
constexpr Line kScene2Lines[] = {
    {CutScenePlayer::kGranddad, "$cut_scene_2_text_2"}, {CutScenePlayer::kPlayer, "$cut_scene_2_text_3"},
    {CutScenePlayer::kGranddad, "$cut_scene_2_text_4"}, {CutScenePlayer::kGrandma, "$cut_scene_2_text_5"},
    {CutScenePlayer::kPlayer, "$cut_scene_2_text_6"},
};

// Seven rows for steps 0 to 6 of scene3(). Step 7 closes the dialogue and step 8 leaves the phase,
// so a row added here moves both of those cases up by one.
constexpr Line kScene3Lines[] = {
    {CutScenePlayer::kTrader, "$cut_scene_3_text_1"}, {CutScenePlayer::kGranddad, "$cut_scene_3_text_2"},
    {CutScenePlayer::kTrader, "$cut_scene_3_text_3"}, {CutScenePlayer::kGranddad, "$cut_scene_3_text_4"},
    {CutScenePlayer::kTrader, "$cut_scene_3_text_5"}, {CutScenePlayer::kPlayer, "$cut_scene_3_text_6"},
    {CutScenePlayer::kTrader, "$cut_scene_3_text_7"},
};

// Five rows for steps 0 to 4 of scene4_5(); step 5, the first without a row, closes the dialogue.
constexpr Line kScene4_5Lines[] = {
    {CutScenePlayer::kPlayer, "$cut_scene_4_5_text_1"}, {CutScenePlayer::kGrandma, "$cut_scene_4_5_text_2"},
    {CutScenePlayer::kPlayer, "$cut_scene_4_5_text_3"}, {CutScenePlayer::kGranddad, "$cut_scene_4_5_text_4"},
    {CutScenePlayer::kGrandma, "$cut_scene_4_5_text_5"},
};

// Two rows for steps 0 and 1 in phase 3 of scene2_5(); step 2 closes the dialogue and step 3 ends
// the phase.
constexpr Line kScene2_5Lines[] = {
    {CutScenePlayer::kPlayer, "$cut_scene_2a_text_1"},
    {CutScenePlayer::kGranddad, "$cut_scene_2a_text_2"},
};

}  // namespace

// ---- Cut scene 1 ----

void CutScenePlayer::scene1() {
    // Phase 1 covers both the arrival and the talk, with scene1Dialogue() called at the end of
    // each of its frames. That method starts stage 3 and sets phase 2, in which the player and the
    // robot leave and the scene ends. It fetches the cast by the same slot numbers.
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* grandma = cast(2);
    tesk::MOModel* player = cast(3);
    tesk::MOModel* robot = cast(4);
    if (phase_ == 0) {
        phase_ = 1;
        barsOn();
        // The car is placed first because the two elders are then turned to its position.
        at(car(), "tag_car_2", 1);
        for (tesk::MOModel* elder : {grandpa, grandma}) {
            if (elder != nullptr && car() != nullptr) {
                turnNpc(elder, car()->transform.getTranslation(), kPiBy8, true, kTurnSpeed);
            }
        }
    }
    trackFootprints(player, 1);
    chooseIdleAnimation(scene_.getIdleKinds()[0], grandpa);
    chooseIdleAnimation(scene_.getIdleKinds()[1], grandma);
    // A new animation is drawn only when the last has run out: 0 to 5 gives "idle", anything
    // higher "eat".
    if (tesk::MOModel* cow = extra(1); cow != nullptr && !cow->isPlaying()) {
        cow->SetAnimation(randomInt(0, 10) < 6 ? "idle" : "eat");
        cow->setPlaying(true);
    }
    camera("1", 1);
    at(car(), "tag_car_2", 1);
    wheelTrails();

    if (phase_ == 1) {
        const float t = time(1);
        // The test for 0 holds the car still until stage 1 has begun to move.
        if (tesk::MOModel* c = car(); c != nullptr && !c->isPlaying() && t != 0.0f) {
            c->setLoop(false);
            c->SetAnimation("process");
            c->setPlaying(true);
            c->setReverse(false);
            c->resetAnimationFrames();
        }
        if (robot != nullptr) {
            tesk::Vector3f away = robot->transform.getTranslation();
            // Each frame of phase 1 first parks the robot at z = 1000. scene1Dialogue(), which
            // runs last, puts it back at its tag when its part has come; that order is what lets
            // the robot appear at all.
            away.z = 1000.0f;
            robot->transform.setTranslation(away);
        }
        barsOn();
        tesk::MOModel* target = player;
        // 8.9 s is the moment the player is out of the car. Three tests hang on it: whom the
        // elders look at, when the player is shown and when he starts to run. They have to be
        // changed together.
        if (t < 8.9f) {
            if (car() != nullptr && car()->isPlaying()) {
                loopSound("sfx_truck");
            }
            target = car();
        } else {
            stop("sfx_truck");
        }
        turn(grandpa, target, kPiBy8);
        turn(grandma, target, kPiBy8);
        at(player, "tag_car_npc", 1);
        tesk::MOModel* hens[3] = {extra(2), extra(3), extra(4)};
        // For these 1.7 seconds the hens walk with half a frame time added. Outside them the three
        // get slightly different additions, 1/20, 1/22 and 1/19, so that their idles drift apart
        // instead of moving as one.
        if (t > 3.3f && t < 5.0f) {
            for (int i = 0; i < 3; ++i) {
                trackFootprints(hens[i], 2 + i, true);
                playAnimationLooped(hens[i], "walk");
                advance(hens[i], ft() * 0.5f);
            }
        } else {
            advance(hens[0], ft() / 20.0f);
            advance(hens[1], ft() / 22.0f);
            advance(hens[2], ft() / 19.0f);
            playAnimationLooped(hens[0], "idle");
            playAnimationLooped(hens[1], "idle");
            // Only the third hen takes fright, from 5 to 8 s. The cluck is started only when it is
            // not sounding already, or each frame would start it over.
            if (t > 5.0f && t < 8.0f) {
                playAnimationLooped(hens[2], "fear");
                if (tesk::Sound* s = scene_.sounds().getSound("chicken"); s != nullptr && !s->queryPlaying()) {
                    s->play();
                }
            } else {
                playAnimationLooped(hens[2], "idle");
            }
        }
        // The hens are extras 2 to 4, but their tags count from 1: extra 2 stands at
        // tag_chicken_1.
        for (int i = 0; i < 3; ++i) {
            at(hens[i], "tag_chicken_" + std::to_string(i + 1), 1);
        }
        // The door is heard before the player is shown at 8.9 s. The window lets the sound begin
        // at most half a second late, and queryPlaying() keeps it from being restarted on each
        // frame.
        if (t > 8.0f && t < 8.5f) {
            if (tesk::Sound* door = scene_.sounds().getSound("sfx_car_door"); door != nullptr && !door->queryPlaying()) {
                door->setVolume(0.4f);
                door->play();
            }
        }
        if (t > 8.9f) {
            if (car() != nullptr) {
                car()->setPlaying(false);
            }
            show(player);
        } else {
            hide(player);
        }
        if (t > 8.9f && t < 13.5f) {
            if (car() != nullptr) {
                car()->setPlaying(false);
            }
            stop("sfx_truck");
            playAnimationLooped(player, "run");
            sound("sfx_run_earth", 0.3f);
        } else {
            if (player != nullptr && !player->isPlaying()) {
                // Drawn only when the last animation has ended: 0 to 2 gives talk_3, 4 and 5 give
                // talk_2, and 3 or anything above 5 gives idle. This branch also runs before 8.9
                // s, while the player is hidden.
                const int r = randomInt(0, 10);
                playAnimationLooped(player, r <= 2 ? "talk_3" : r == 4 || r == 5 ? "talk_2" : "idle");
            }
            if (robot != nullptr && !robot->isPlaying()) {
                playAnimationLooped(robot, randomInt(0, 10) > 4 ? "idle" : "round");
            }
        }
        // Once the fourth line has been reached, this call follows the one for stage 1 made
        // earlier in the same frame, so the view of stage 2 is the one that stays.
        if (step_ > 3) {
            camera("1", 2);
        }
        // This call may set phase 2. The return after it leaves the rest of the work to the next
        // frame, when stage 3 has been started.
        scene1Dialogue();
        return;
    }

    // Phase 2: off to the fields.
    at(player, "tag_car_npc", 3);
    at(robot, "tag_helper_2", 3);
    sound("sfx_run_earth", 0.3f);
    // The trail is fed by hand from the robot's position, 10 higher in z. This follows the at()
    // call so that the point belongs to this frame.
    if (Trail* trail = scene_.getTrail(4); trail != nullptr && robot != nullptr) {
        const tesk::Vector3f p = robot->transform.getTranslation();
        trail->addPoint(p.x, p.y, p.z + 10.0f);
    }
    if (time(3) < 2.0f) {
        turn(grandpa, player, kPiBy10);
        turn(grandma, player, kPiBy10);
    }
    // The end takes two steps: when stage 3 stops, the bars are told to go, and only a later frame
    // that finds the letterbox at 0 ends the scene. Ending on the stage alone would cut the bars
    // off halfway.
    if (letterbox() == 0) {
        end();
    } else if (!playing(3)) {
        barsOff();
    }
}

void CutScenePlayer::scene1Dialogue() {
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* grandma = cast(2);
    tesk::MOModel* player = cast(3);
    tesk::MOModel* robot = cast(4);
    // A click moves the talk on at any step. The first line also comes up without one, as soon as
    // neither stage 1 nor stage 2 plays and step_ is still 0.
    const bool clicked = nextClick();
    if (clicked || (!playing(1) && !playing(2) && step_ == 0)) {
        lineOfStep(kScene1Lines);
        switch (step_) {
            case 0:
                playAnimation(player, "talk_3");
                panel(true);
                break;
            case 1:
                playAnimation(player, "talk_2");
                playAnimation(grandpa, "talk_3");
                break;
            case 2: playAnimation(player, "talk_1"); break;
            case 3: playAnimation(player, "talk_3"); break;
            case 4:
                playAnimation(grandma, "talk_1");
                // Stage 2 carries the robot in. From here on the code below the switch takes the
                // robot's place from that stage.
                start(2);
                sound("sfx_kolesic", 0.3f);
                break;
            case 5: playAnimation(grandma, "talk_3"); break;
            case 6:
                playAnimation(grandma, "talk_2");
                playAnimation(robot, "happy");
                sound("sfx_kolesic", 0.3f);
                break;
            case 7: playAnimation(grandma, "talk_1"); break;
            default:
                panel(false);
                // Stage 3 must be started before phase 2 begins: scene1() takes a stage 3 that is
                // not playing as the sign to remove the bars.
                start(3, false, 0.1f);
                playAnimationLooped(player, "run");
                playAnimationLooped(robot, "walk");
                phase_ = 2;
                break;
        }
        ++step_;
        // step_ has been raised already, so 4 here means that the case for step 3 or a later one
        // has just run.
        if (step_ >= 4) {
            at(robot, "tag_helper_2", 2);
        }
        // On a frame with a new line the idle calls below are left out, and the gestures just
        // chosen stand.
        return;
    }
    idleWhenIdle(grandpa);
    idleWhenIdle(grandma);
    // While stage 1 plays, scene1() itself picks the player's animation, so he is left alone here.
    if (!playing(1)) {
        idleWhenIdle(player);
    }
    if (playing(2)) {
        at(robot, "tag_helper_2", 2);
        playAnimationIfIdle(robot, "walk");
        // The trail point is read from the tag of the stage and not from the model, again 10
        // higher in z, the same lift as in phase 2 of scene1().
        if (tesk::MOTag* helper = tag(2, "tag_helper_2"); helper != nullptr) {
            if (Trail* trail = scene_.getTrail(4); trail != nullptr) {
                trail->addPoint(helper->position.x, helper->position.y, helper->position.z + 10.0f);
            }
        }
    } else {
        // With stage 2 over, the robot still has to be placed on every frame, because scene1() has
        // moved it to z = 1000 earlier in this one.
        if (step_ > 4) {
            at(robot, "tag_helper_2", 2);
        }
        playAnimationIfIdle(robot, "idle");
    }
}

// ---- Cut scene 2 ----

void CutScenePlayer::scene2() {
    // Phases 1 and 2 play the first line and the walk, 3 is a bridge, 4 shows the beam taking the
    // cow, 5 holds the talk and 6 is the rest state, for which the switch does nothing. Phase 0
    // falls through into phase 1 in the same frame.
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* grandma = cast(2);
    tesk::MOModel* player = cast(3);
    tesk::MOModel* cow = extra(1);
    tesk::MOModel* ufo = extra(3);
    if (phase_ == 0) {
        phase_ = 1;
        barsOn();
        // The beam is posed with "light_in" by an update of no time and then stopped. Phase 4
        // needs it stopped, since it sets the next beam animation only when the beam is not
        // playing.
        if (prop(Prop::UfoLight)) {
            prop(Prop::UfoLight)->SetAnimation("light_in");
            prop(Prop::UfoLight)->setPlaying(true);
            prop(Prop::UfoLight)->resetAnimationFrames();
            prop(Prop::UfoLight)->update(0.0f);
            prop(Prop::UfoLight)->setPlaying(false);
        }
        if (prop(Prop::UfoGlow)) {
            prop(Prop::UfoGlow)->SetAnimation("steal_cycle");
        }
    }
    if (car() != nullptr) {
        car()->setPlaying(false);
    }
    trackFootprints(player, 1);
    trackFootprints(grandma, 2);
    trackFootprints(grandpa, 3);
    if (prop(Prop::UfoGlow) && !prop(Prop::UfoGlow)->isPlaying()) {
        prop(Prop::UfoGlow)->SetAnimation("steal_cycle");
        prop(Prop::UfoGlow)->setPlaying(true);
        prop(Prop::UfoGlow)->resetAnimationFrames();
        prop(Prop::UfoGlow)->setLoop(true);
    }
    // The change to "fear" waits for the current animation to run out, so the cow may still finish
    // eating after phase 3 has begun.
    if (cow != nullptr && !cow->isPlaying()) {
        if (phase_ == 3 || phase_ == 4) {
            cow->SetAnimation("fear");
        } else {
            cow->SetAnimation(randomInt(0, 10) > 5 ? "eat" : "idle");
        }
        cow->setPlaying(true);
    }
    advance(ufo, ft());
    // The saucer, its beam and its glow go to the same tag of stage k, so the three stay together.
    // They have to be placed anew for each stage used, which is why every phase with a stage of
    // its own calls this.
    const auto ufoTrio = [&](int k) {
        at(ufo, "tag_ufo", k);
        at(prop(Prop::UfoLight).get(), "tag_ufo", k);
        at(prop(Prop::UfoGlow).get(), "tag_ufo", k);
    };
    const auto family = [&](int k) {
        at(grandpa, "tag_npc_grandpa", k);
        at(grandma, "tag_npc_grandma", k);
        at(player, "tag_npc_boy", k);
    };

    switch (phase_) {
        case 1:
            family(1);
            camera("2", 1);
            at(car(), "tag_car_2", 1);
            ufoTrio(1);
            show(ufo);
            show(prop(Prop::UfoLight).get());
            show(prop(Prop::UfoGlow).get());
            if (playing(1)) {
                playAnimation(grandpa, "idle");
                playAnimation(grandma, "idle");
                playAnimation(player, "run");
                sound("sfx_run_earth", 0.3f);
                // While stage 1 plays nothing below is reached, so the first line waits until
                // everybody has arrived.
                break;
            }
            playAnimation(grandpa, "idle");
            pick(grandma, "glasses", "talk_2");
            pick(player, "relief", "talk_2");
            // The first line needs no click. step_ then becomes 1, which makes the next click the
            // one that starts stage 2; step_ goes back to 0 there for the talk of phase 5.
            if (step_ == 0) {
                if (player != nullptr) {
                    player->setPlaying(false);
                }
                playAnimation(player, "talk_3");
                line(kPlayer, "$cut_scene_2_text_1");
                panel(true);
                step_ = 1;
                playAnimation(grandpa, "idle");
            } else if (nextClick()) {
                phase_ = 2;
                step_ = 0;
                panel(false);
                start(2, false, 0.1f);
                counterA_ = 0;
                playAnimation(grandpa, "idle");
            } else {
                idleWhenIdle(player);
            }
            break;
        case 2: {
            family(2);
            camera("2", 2);
            at(car(), "tag_car_2", 2);
            ufoTrio(2);
            show(prop(Prop::UfoGlow).get());
            const float t = time(2);
            // Grandma and the player walk for 2.5 s and grandpa for 4, with half a frame time
            // added for all three until 8 s. Only after that may grandma begin to grieve.
            if (t < 8.0f) {
                if (t < 4.0f) {
                    playAnimation(grandpa, "walk");
                    sound("sfx_walk_earth", 0.3f);
                } else {
                    idleWhenIdle(grandpa);
                }
                if (t < 2.5f) {
                    playAnimation(grandma, "walk");
                    sound("sfx_run_earth", 0.3f);
                    playAnimation(player, "walk");
                } else {
                    idleWhenIdle(grandma);
                    idleWhenIdle(player);
                }
                sound("sfx_alien_plate_fly", 1.5f);
                advance(grandpa, ft() * 0.5f);
                advance(grandma, ft() * 0.5f);
                advance(player, ft() * 0.5f);
            } else {
                idleWhenIdle(grandpa);
                // counterA_ serves as a latch here: "grief_start" is given once, and a second pass
                // finds 1.
                if (grandma != nullptr && !grandma->isPlaying() && counterA_ == 0) {
                    playAnimation(grandma, "grief_start");
                    counterA_ = 1;
                }
            }
            // The saucer has had one advance before the switch already, so in this phase it gets
            // two extra frame times for each frame.
            advance(ufo, ft());
            if (!playing(2)) {
                phase_ = 3;
                step_ = 0;
                // Cleared again because the next two phases read it in other ways: phase 3 goes on
                // only at 0, and phase 4 counts the steps of the beam from 0.
                counterA_ = 0;
            }
            break;
        }
        case 3:
            sound("sfx_plate_stall", 0.6f);
            playAnimationIfIdle(grandma, "grief_circle");
            if (grandpa != nullptr && !grandpa->isPlaying()) {
                playAnimation(grandpa, randomInt(1, 10) > 5 ? "idle" : "talk_1");
            }
            idleWhenIdle(player);
            // counterA_ comes in as 0, so this phase lasts a single frame. Stage 3 is started
            // before phase 4 sees it, since phase 4 takes a stage 3 that is not playing for its
            // own end.
            if (counterA_ == 0) {
                phase_ = 4;
                start(3, false, 0.1f);
            }
            break;
        case 4:
            sound("sfx_plate_stall", 0.6f);
            // Each time the beam stops, the counter picks what follows: 0 gives light_in, 1
            // steal_cycle, 2 and above light_out. So the beam comes on, takes the cow and goes
            // out, each part as long as its animation.
            if (prop(Prop::UfoLight) && !prop(Prop::UfoLight)->isPlaying()) {
                prop(Prop::UfoLight)->setPlaying(true);
                if (counterA_ == 0) {
                    prop(Prop::UfoLight)->SetAnimation("light_in");
                    sound("sfx_plate_light", 0.5f);
                } else if (counterA_ == 1) {
                    prop(Prop::UfoLight)->SetAnimation("steal_cycle");
                    sound("sfx_animal_steal", 3.0f);
                } else {
                    prop(Prop::UfoLight)->SetAnimation("light_out");
                    sound("sfx_plate_light", 0.5f);
                }
                ++counterA_;
            }
            // This stands before the idleWhenIdle() call for grandma so that grief has the first
            // claim on her when she stops. It lapses once the beam has been set four times.
            if (counterA_ < 4) {
                playAnimationIfIdle(grandma, "grief_circle");
            }
            camera("2", 3);
            idleWhenIdle(grandpa);
            idleWhenIdle(grandma);
            idleWhenIdle(player);
            ufoTrio(3);
            at(cow, "tag_cow", 3, true);
            if (time(3) < 1.5f) {
                sound("sfx_cow_2", 1.0f);
            }
            if (!playing(3)) {
                // Stage 4 is started before the phase changes, for phase 5 shows the talk as soon
                // as it finds that stage not playing.
                start(4, false, 0.1f);
                counterA_ = 0;
                phase_ = 5;
            }
            break;
        case 5:
            camera("2", 4);
            ufoTrio(4);
            family(4);
            // The flight away is played out first; the break keeps clicks from reaching the
            // dialogue until the stage has ended.
            if (playing(4)) {
                sound("sfx_alien_plate_fly", 1.0f);
                const float t = time(4);
                if (t > 1.5f && t < 2.5f) {
                    sound("sfx_plate_slow", 1.5f);
                }
                for (tesk::MOModel* one : {grandpa, grandma, player}) {
                    playAnimation(one, "idle");
                    advance(one, ft() * 0.5f);
                }
                break;
            }
            at(ufo, "tag_ufo", 4);
            // The first line of the table comes without a click, because phase 1 left step_ at 0.
            // Each later one needs a click.
            if (nextClick() || step_ == 0) {
                lineOfStep(kScene2Lines);
                switch (step_) {
                    case 0:
                        playAnimation(grandpa, "talk_3");
                        panel(true);
                        break;
                    case 1: playAnimation(player, "talk_1"); break;
                    case 2:
                        playAnimation(grandpa, "talk_1");
                        playAnimation(player, "talk_1");
                        break;
                    case 3: playAnimation(player, "talk_2"); break;
                    case 4:
                        playAnimation(grandpa, "talk_2");
                        playAnimation(player, "talk_1");
                        break;
                    default:
                        playAnimation(player, "talk_1");
                        panel(false);
                        phase_ = 6;
                        // The increment after the switch turns -1 into 0, so step_ leaves the talk
                        // cleared.
                        step_ = -1;
                        barsOff();
                        break;
                }
                ++step_;
            }
            pick(grandpa, "scratch", "talk_2");
            pick(grandma, "glasses", "talk_2");
            if (player != nullptr && !player->isPlaying()) {
                // 0 to 5 gives idle, 6 and 7 relief, and 8 or more talk_2.
                const int r = randomInt(0, 10);
                playOrIdle(player, r < 6 ? "idle" : r > 7 ? "talk_2" : "relief");
            }
            break;
        default:
            break;
    }
}

// ---- Cut scene 2_5 ----

void CutScenePlayer::scene2_5() {
    // Phase 0 is not a single setup frame here: it lasts as long as stage 1, and barsOn() is
    // called on each of its frames. Phase 1 drops the bear, phase 2 lets it run, phase 3 is the
    // talk. The extras are numbered differently from scene2(): the saucer is 2 here.
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* grandma = cast(2);
    tesk::MOModel* player = cast(3);
    tesk::MOModel* bear = extra(1);
    tesk::MOModel* ufo = extra(2);
    tesk::MOModel* pig = extra(3);
    if (phase_ == 0) {
        barsOn();
    }
    // The glow is set to loop, so this block runs when it is first found standing and again only
    // if something stops it. The beam is readied along with it, stopped in "light_in", which phase
    // 1 needs to make its first choice.
    if (prop(Prop::UfoGlow) && !prop(Prop::UfoGlow)->isPlaying()) {
        prop(Prop::UfoGlow)->SetAnimation("steal_cycle");
        prop(Prop::UfoGlow)->setPlaying(true);
        prop(Prop::UfoGlow)->resetAnimationFrames();
        prop(Prop::UfoGlow)->setLoop(true);
        if (prop(Prop::UfoLight)) {
            prop(Prop::UfoLight)->SetAnimation("light_in");
            prop(Prop::UfoLight)->setPlaying(true);
            prop(Prop::UfoLight)->resetAnimationFrames();
            prop(Prop::UfoLight)->update(0.0f);
            prop(Prop::UfoLight)->setPlaying(false);
        }
    }
    if (car() != nullptr) {
        car()->setPlaying(false);
    }
    trackFootprints(player, 1);
    trackFootprints(grandma, 2);
    trackFootprints(grandpa, 3);
    if (pig != nullptr && !pig->isPlaying()) {
        playAnimation(pig, randomInt(1, 10) < 7 ? "eat" : "idle");
    }
    advance(ufo, ft());
    const auto family = [&](int k) {
        at(grandpa, "tag_npc_grandpa", k);
        at(grandma, "tag_npc_grandma", k);
        at(player, "tag_npc_boy", k);
    };
    // The glow copies the saucer's whole transform, so this has to be called after the saucer has
    // been put at its tag for the frame. Called before, it would leave the glow a frame behind.
    const auto glowOnUfo = [&] {
        if (prop(Prop::UfoGlow) && ufo != nullptr) {
            prop(Prop::UfoGlow)->transform = ufo->transform;
        }
    };
    const auto faceBear = [&] {
        for (tesk::MOModel* one : {grandpa, grandma, player}) {
            turn(one, bear, kPiBy10);
            idleWhenIdle(one);
        }
    };

    switch (phase_) {
        case 0:
            if (playing(1)) {
                const float t = time(1);
                if (t > 1.0f && t < 2.0f) {
                    sound("sfx_plate_slow", 1.0f);
                }
                camera("2_5", 1);
                family(1);
                at(ufo, "tag_ufo", 1);
                at(bear, "tag_bear", 1, true);
                // The beam stays hidden until phase 1 shows it.
                hide(prop(Prop::UfoLight).get());
                glowOnUfo();
                playAnimation(grandpa, "idle");
                playAnimation(grandma, "idle");
                playAnimation(player, "idle");
                sound("sfx_alien_plate_fly", 1.0f);
            } else {
                phase_ = 1;
                // Stage 2 and the bear's "appearance" begin together, before the phase that
                // measures the stage's time.
                start(2, true, 0.0f);
                playAnimation(bear, "appearance");
            }
            break;
        case 1:
            if (playing(2)) {
                const float t = time(2);
                camera("2_5", 2);
                family(2);
                at(ufo, "tag_ufo", 2);
                at(bear, "tag_bear", 2, true);
                glowOnUfo();
                at(prop(Prop::UfoLight).get(), "tag_ufo", 2);
                show(prop(Prop::UfoLight).get());
                sound("sfx_plate_stall", 1.0f);
                advance(bear, ft() / 30.0f);
                // Whenever the beam stops, the time of the stage decides what follows. A beam that
                // stops at 1.4 s gets steal_cycle, one that stops at 2.1 gets light_out, and after
                // 2.5 nothing new is started.
                if (prop(Prop::UfoLight) && !prop(Prop::UfoLight)->isPlaying()) {
                    const char* next = nullptr;
                    if (t > 1.0f && t < 1.9f) {
                        sound("sfx_animal_steal", 1.0f);
                        next = "steal_cycle";
                        sound("sfx_plate_desant", 1.0f);
                    } else if (t > 1.9f && t < 2.5f) {
                        sound("sfx_bear_fall", 1.0f);
                        next = "light_out";
                        sound("sfx_plate_light", 1.0f);
                    } else if (t < 1.0f) {
                        next = "light_in";
                        sound("sfx_plate_light", 1.0f);
                    } else {
                        prop(Prop::UfoLight)->setLoop(false);
                    }
                    if (next != nullptr) {
                        prop(Prop::UfoLight)->SetAnimation(next);
                        prop(Prop::UfoLight)->setPlaying(true);
                        prop(Prop::UfoLight)->resetAnimationFrames();
                        // Without this the animation could run on for good, and the isPlaying()
                        // test above would not let the next one in.
                        prop(Prop::UfoLight)->setLoop(false);
                    }
                }
                faceBear();
            } else {
                phase_ = 2;
                start(3, false, 0.1f);
                // The family is placed by stage 3 just this once; phase 2 only turns them after
                // the bear.
                family(3);
                // Cleared for phase 3, where 0 means that grandma has not begun to grieve.
                grief_ = 0;
                sound("sfx_run_earth", 0.3f);
                playAnimation(bear, "run");
            }
            break;
        case 2:
            if (playing(3)) {
                const float t = time(3);
                sound("sfx_alien_plate_fly", 1.0f);
                if (t < 3.0f) {
                    sound("sfx_plate_slow", 1.0f);
                }
                camera("2_5", 3);
                at(prop(Prop::UfoLight).get(), "tag_ufo", 3);
                at(ufo, "tag_ufo", 3);
                glowOnUfo();
                at(bear, "tag_bear", 3, true);
                if (t > 0.0f) {
                    if (bear != nullptr && !bear->isPlaying()) {
                        tesk::Sound* growl = scene_.sounds().getSound("sfx_bear_1");
                        // In the first two seconds the bear growls whenever its run has to be
                        // restarted, unless it is growling already. After that a draw above 5 is
                        // needed as well.
                        if (growl != nullptr && !growl->queryPlaying() && (randomInt(1, 10) > 5 || t < 2.0f)) {
                            growl->play();
                        }
                        playAnimation(bear, "run");
                        sound("sfx_run_earth", 0.3f);
                    }
                    trackFootprints(bear, 4);
                }
                faceBear();
            } else {
                phase_ = 3;
            }
            break;
        case 3:
            // step_ has to be 0 when this phase begins, for that is what brings up the first line
            // without a click. Closing takes two further passes: step 2 shuts the dialogue and
            // step 3 leaves the phase.
            if (nextClick() || step_ == 0) {
                lineOfStep(kScene2_5Lines);
                switch (step_) {
                    case 0:
                        playAnimation(grandpa, "talk_3");
                        panel(true);
                        break;
                    case 1:
                        playAnimation(grandpa, "talk_1");
                        playAnimation(player, "talk_1");
                        break;
                    case 2:
                        playAnimation(player, "talk_2");
                        closeDialogue();
                        break;
                    default:
                        phase_ = 4;
                        // The increment below brings this to 0.
                        step_ = -1;
                        break;
                }
                ++step_;
            }
            // "grief_start" is given once and "grief_circle" each time grandma stops after it.
            // Both tests come before idleWhenIdle(grandma), so that the idle does not take the
            // place of her grief.
            if (grandma != nullptr && !grandma->isPlaying() && grief_ == 0) {
                playAnimation(grandma, "grief_start");
                grief_ = 1;
            }
            if (grandma != nullptr && !grandma->isPlaying() && grief_ == 1) {
                playAnimation(grandma, "grief_circle");
            }
            pick(grandpa, "scratch", "talk_2");
            idleWhenIdle(grandma);
            if (player != nullptr && !player->isPlaying()) {
                const int r = randomInt(0, 10);
                playOrIdle(player, r < 6 ? "idle" : r > 7 ? "talk_2" : "relief");
            }
            break;
        default:
            break;
    }
}

// ---- Cut scene 3 ----

void CutScenePlayer::scene3() {
    // Phase 1 first plays stage 1, the trader's arrival, and then the talk. In phase 2 only the
    // car, the footprints and the animals are still looked after.
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* grandma = cast(2);
    tesk::MOModel* player = cast(3);
    tesk::MOModel* trader = cast(4);
    if (phase_ == 0) {
        barsOn();
        // Interpolation is switched off first, then the stage is rewound and updated by no time.
        // That way the tags stand at their first places before at() reads them further down in
        // this frame.
        if (stage(1) != nullptr && stage(1)->getCurrentAnimation() != nullptr) {
            stage(1)->getCurrentAnimation()->setInterpolate(false);
        }
        phase_ = 1;
        if (stage(1) != nullptr) {
            stage(1)->resetAnimationFrames();
            stage(1)->update(0.0f);
        }
    }
    if (car() != nullptr) {
        car()->setPlaying(false);
    }
    trackFootprints(trader, 3);
    // All extras are taken for farm animals and treated alike: 0 to 3 gives "eat", anything higher
    // "idle". Each slot has a draw of its own, so they do not change together.
    for (int i = 1; i <= kExtras; ++i) {
        const int r = randomInt(0, 10);
        tesk::MOModel* animal = extra(i);
        if (animal != nullptr && !animal->isPlaying()) {
            playAnimation(animal, r <= 3 ? "eat" : "idle");
        }
    }
    if (phase_ != 1) {
        return;
    }
    // The stage runs at 8/7 of its speed.
    advance(stage(1), ft() / 7.0f);
    if (playing(1)) {
        const float t = time(1);
        camera("3", 1);
        at(grandpa, "tag_npc_grandpa", 1);
        at(grandma, "tag_npc_grandma", 1);
        at(player, "tag_npc_boy", 1);
        at(trader, "tag_npc_trader", 1);
        at(extra(1), "tag_cow", 1);
        if (t < 4.4f) {
            playAnimation(trader, "walk");
        }
        if (t > 3.3f && t < 6.9f) {
            playAnimation(grandpa, "walk");
            playAnimation(grandma, "walk");
            playAnimation(player, "run");
            playAnimation(trader, "walk");
            sound("sfx_run_earth", 0.15f);
        } else {
            for (tesk::MOModel* one : {grandpa, grandma, player, trader}) {
                playAnimation(one, "idle");
            }
        }
        // Grandma alone gets half a frame time more, in the manner of the stage above: one and a
        // half times her speed.
        advance(grandma, ft() * 0.5f);
        sound("sfx_walk_earth", 0.5f);
        return;
    }
    turn(grandma, trader, 0.0001f);
    // After the seven lines, step 7 closes the dialogue while the phase stays 1. Step 8 then moves
    // to phase 2, and -1 becomes 0 by the increment.
    if (lineOnClick(kScene3Lines)) {
        switch (step_) {
            case 0:
                playAnimation(trader, "talk_1");
                panel(true);
                break;
            case 1: playAnimation(grandpa, "talk_1"); break;
            case 2: playAnimation(trader, "talk_2"); break;
            case 3: playAnimation(grandpa, "talk_1"); break;
            case 4: playAnimation(trader, "talk_3"); break;
            case 5: playAnimation(player, "talk_2"); break;
            case 6: playAnimation(trader, "talk_2"); break;
            case 7:
                playAnimation(player, "talk_2");
                closeDialogue();
                break;
            default:
                phase_ = 2;
                step_ = -1;
                break;
        }
        ++step_;
    }
    pick(grandpa, "scratch", "talk_2");
    pick(grandma, "glasses", "talk_2");
    pick(player, "relief", "talk_2");
    if (trader != nullptr && !trader->isPlaying()) {
        // 0 to 5 gives idle, 6 and 7 talk_1, and 8 or more talk_2.
        const int r = randomInt(0, 10);
        playAnimation(trader, r < 6 ? "idle" : r > 7 ? "talk_2" : "talk_1");
    }
}

// ---- Cut scene 4_5 ----

void CutScenePlayer::scene4_5() {
    // After the setup in phase 0 the course of the scene does not depend on phase_: stage 1
    // playing means the walk, then comes the talk, and a letterbox at 0 means the end.
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* grandma = cast(2);
    tesk::MOModel* player = cast(3);
    tesk::MOModel* cow = extra(1);
    if (phase_ == 0) {
        barsOn();
        phase_ = 1;
        if (stage(1) != nullptr && stage(1)->getCurrentAnimation() != nullptr) {
            stage(1)->getCurrentAnimation()->setInterpolate(false);
        }
    }
    if (cow != nullptr && !cow->isPlaying()) {
        cow->SetAnimation(randomInt(0, 10) < 6 ? "idle" : "eat");
        cow->setPlaying(true);
    }
    trackFootprints(player, 1);
    if (playing(1)) {
        camera("4_5", 1);
        show(grandpa);
        show(grandma);
        show(player);
        at(grandpa, "tag_npc_grandpa", 1);
        at(grandma, "tag_npc_grandma", 1);
        at(player, "tag_npc_boy", 1);
        at(car(), "tag_car_2", 1);
        at(cow, "tag_cow", 1);
        // The draw for "glasses" comes before idleWhenIdle(grandma) below, which would otherwise
        // be first to fill the pause.
        if (grandma != nullptr && !grandma->isPlaying() && randomInt(1, 3) == 2) {
            playAnimation(grandma, "glasses");
        }
        idleWhenIdle(grandpa);
        idleWhenIdle(grandma);
        if (time(1) < 7.5f) {
            playAnimation(player, "walk");
            sound("sfx_walk_earth", 0.3f);
        } else {
            playAnimation(player, "idle");
        }
        // This return also keeps the letterbox test at the bottom from being made while stage 1
        // plays, so bars that are not yet in cannot end the scene at its start.
        return;
    }
    if (lineOnClick(kScene4_5Lines)) {
        switch (step_) {
            case 0:
                playAnimation(player, "talk_1");
                panel(true);
                break;
            case 1: playAnimation(grandma, "talk_1"); break;
            case 2: playAnimation(player, "talk_1"); break;
            case 3: playAnimation(grandpa, "talk_1"); break;
            case 4: playAnimation(grandma, "talk_1"); break;
            case 5:
                playAnimation(grandma, "idle");
                closeDialogue();
                phase_ = 2;
                break;
            default:
                phase_ = 3;
                step_ = -1;
                break;
        }
        ++step_;
    }
    // Tested on each frame after the walk, whatever the step, so the scene ends by itself once the
    // bars are gone. The return keeps new gestures from being picked after end().
    if (letterbox() == 0) {
        end();
        return;
    }
    pick(grandpa, "scratch", "talk_2");
    pick(grandma, "glasses", "talk_2");
    pick(player, "relief", "talk_2");
}

// ---- Cut scene 16 ----

void CutScenePlayer::scene16() {
    // One stage and no talk: the trader digs while grandpa walks up. After the stage, phase 2
    // still keeps both shown, their footprints tracked and the shovel in the trader's hand.
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* trader = cast(2);
    if (phase_ == 0) {
        barsOn();
        phase_ = 1;
        playAnimation(trader, "dig");
    }
    trackFootprints(grandpa, 1);
    trackFootprints(trader, 2);
    show(grandpa);
    show(trader);
    if (tesk::MOModel* shovel = scene_.shovel_; shovel != nullptr && trader != nullptr) {
        tesk::MOTag* hand = trader->getTag("tag_shovel");
        if (hand != nullptr) {
            tesk::Matrix4f local;
            hand->getMatrix(local);
            // The tag's matrix is relative to the trader, so it is multiplied by the trader's
            // transform to give the shovel its place in the scene. This is repeated on every frame
            // because the digging moves the hand.
            shovel->transform = local * trader->transform;
        } else if (warnedTags_.insert("trader tag_shovel").second) {
            tesk::Log::warning("CutScenePlayer::scene16() The trader has no tag 'tag_shovel'; the shovel stays put\n");
        }
    }
    if (phase_ != 1) {
        return;
    }
    if (playing(1)) {
        const float t = time(1);
        camera("16", 1);
        at(grandpa, "tag_npc_grandpa", 1);
        at(trader, "tag_npc_trader", 1);
        idleWhenIdle(grandpa);
        // The scratch comes after idleWhenIdle() so that within this quarter of a second it
        // overrides the idle just given.
        if (t > 1.2f && t < 1.45f) {
            playAnimation(grandpa, "scratch");
        }
        playAnimationIfIdle(trader, "dig");
        return;
    }
    // Reached once, on the first frame after the stage has ended, since phase 2 returns above.
    playAnimation(grandpa, "idle");
    barsOff();
    phase_ = 2;
}

}  // namespace vek
