// The grand-farm cut scenes of the saucer that comes down: the player comes home and the saucer
// lands in the yard (11), the alien steps out (12), and the long talk by the mended ship (13).
// Each reads against its script table.
#include <string>

#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "story/CutScenePlayer.h"
#include "story/SceneGameBrief.h"

namespace vek {

namespace {

using Line = CutScenePlayer::Line;

// Three scripted scenes, each a method meant to run on every update, with phase_ and step_ as the
// state that survives between calls. While a stage animation plays, a method pins the models to
// tags of that stage, starts sounds and returns early; once it has ended, lineOnClick steps
// through a line table and the switch on step_ picks who gestures. The tables and switches must
// stay in step: entry 0 belongs to case 0, and the case after the last entry closes the talk.
// Models are looked up afresh in each call, and many of those uses are guarded against null.
constexpr Line kScene11First[] = {
    {CutScenePlayer::kPlayer, "$cut_scene_11_text_1"},
    {CutScenePlayer::kGrandma, "$cut_scene_11_text_2"},
    {CutScenePlayer::kGranddad, "$cut_scene_11_text_3"},
    {CutScenePlayer::kPlayer, "$cut_scene_11_text_4"},
};

constexpr Line kScene11Second[] = {
    {CutScenePlayer::kGrandma, "$cut_scene_11_text_5"}, {CutScenePlayer::kGranddad, "$cut_scene_11_text_6"},
    {CutScenePlayer::kPlayer, "$cut_scene_11_text_7"},  {CutScenePlayer::kGranddad, "$cut_scene_11_text_8"},
    {CutScenePlayer::kGrandma, "$cut_scene_11_text_9"},
};

constexpr Line kScene12Lines[] = {
    {CutScenePlayer::kGranddad, "$cut_scene_12_text_1"}, {CutScenePlayer::kPlayer, "$cut_scene_12_text_2"},
    {CutScenePlayer::kAlien, "$cut_scene_12_text_3"},    {CutScenePlayer::kGranddad, "$cut_scene_12_text_4"},
    {CutScenePlayer::kPlayer, "$cut_scene_12_text_5"},   {CutScenePlayer::kAlien, "$cut_scene_12_text_6"},
    {CutScenePlayer::kPlayer, "$cut_scene_12_text_7"},
};

constexpr Line kScene13Lines[] = {
    {CutScenePlayer::kAlien, "$cut_scene_13_text_1"},     {CutScenePlayer::kPlayer, "$cut_scene_13_text_2"},
    {CutScenePlayer::kGranddad, "$cut_scene_13_text_3"},  {CutScenePlayer::kAlien, "$cut_scene_13_text_4"},
    {CutScenePlayer::kPlayer, "$cut_scene_13_text_5"},    {CutScenePlayer::kAlien, "$cut_scene_13_text_6"},
    {CutScenePlayer::kPlayer, "$cut_scene_13_text_7"},    {CutScenePlayer::kGranddad, "$cut_scene_13_text_8"},
    {CutScenePlayer::kAlien, "$cut_scene_13_text_9"},     {CutScenePlayer::kPlayer, "$cut_scene_13_text_10"},
    {CutScenePlayer::kAlien, "$cut_scene_13_text_11"},    {CutScenePlayer::kPlayer, "$cut_scene_13_text_12"},
};

// Starts a sound of the bank at a volume when it is not playing.
void playIfQuiet(SceneGameBrief& scene, const char* name, float volume) {
    // Called on each update, so the playing test is what keeps the sound from being started over
    // from the beginning each time. The volume is set only when a start happens, and an unknown
    // name is silently passed over.
    if (tesk::Sound* s = scene.sounds().getSound(name); s != nullptr && !s->queryPlaying()) {
        s->setVolume(volume);
        s->play();
    }
}

}  // namespace

// ---- Cut scene 11 ----

void CutScenePlayer::scene11() {
    // Runs in four phases: 0 sets up and falls straight into 1, 1 is the arrival and the first
    // talk, 2 is the landing and the second talk, and 3 leaves only the footprints and the saucer
    // update active. Within phases 1 and 2 the playing() test separates the staged part from the
    // talk.
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* grandma = cast(2);
    tesk::MOModel* player = cast(3);
    tesk::MOModel* ufo = extra(1);
    tesk::MOModel* sparks = prop(Prop::UfoSparks).get();
    tesk::MOModel* ground = prop(Prop::GroundUfo).get();
    if (phase_ == 0) {
        barsOn();
        phase_ = 1;
        at(grandpa, "tag_npc_grandpa", 1);
        at(grandma, "tag_npc_grandma", 1);
        // This first turn takes the tag position whether or not the tag is enabled; the turn
        // repeated during stage 1 looks at the enabled flag and falls back to the car.
        if (tesk::MOTag* boy = tag(1, "tag_npc_boy"); boy != nullptr) {
            tesk::Matrix4f m;
            boy->getMatrix(m);
            turnNpc(grandpa, m.getTranslation(), kPiBy10, true, kTurnSpeed);
            turnNpc(grandma, m.getTranslation(), kPiBy10, true, kTurnSpeed);
        }
        if (ufo != nullptr) {
            ufo->setPlaying(true);
            ufo->SetAnimation("idle");
        }
        // Puts the ground on the start of its animation and holds it there: the update with zero
        // time comes while the model is still playing, and only then is playing switched off. The
        // touchdown in phase 2 switches it on again.
        if (ground != nullptr) {
            ground->setPlaying(true);
            ground->SetAnimation("process");
            ground->setLoop(false);
            ground->update(0.0f);
            ground->setPlaying(false);
        }
    }
    trackFootprints(grandpa, 1);
    trackFootprints(grandma, 2);
    trackFootprints(player, 3);
    // The saucer is moved on here at twice ft(), in whichever phase the scene is. The isPlaying
    // test matters because the second talk clears that flag to freeze the saucer.
    if (ufo != nullptr && ufo->isPlaying()) {
        advance(ufo, ft() * 2.0f);
    }
    if (phase_ == 1) {
        if (playing(1)) {
            const float t = time(1);
            camera("11", 1);
            tesk::MOTag* boy = tag(1, "tag_npc_boy");
            // The enabled flag of the boy tag tells whether the player is out of the car. Until
            // then the grandparents turn towards the car, the player is hidden and the car
            // animation is kept running; afterwards they follow the tag itself.
            const bool out = boy != nullptr && boy->enabled;
            tesk::Vector3f p = car() != nullptr ? car()->transform.getTranslation() : tesk::Vector3f();
            if (out) {
                tesk::Matrix4f m;
                boy->getMatrix(m);
                p = m.getTranslation();
            }
            turnNpc(grandpa, p, kPiBy10, false, kTurnSpeed);
            turnNpc(grandma, p, kPiBy10, false, kTurnSpeed);
            hide(sparks);
            wheelTrails();
            if (!out) {
                hide(player);
                if (car() != nullptr && !car()->isPlaying()) {
                    playAnimation(car(), "process");
                }
                if (t < 3.85f) {
                    sound("sfx_truck", 1.0f);
                }
            }
            // Has to come after the hide above: past 3.85 the player is shown even if the tag is
            // still disabled, because the later call wins.
            if (t > 3.85f) {
                stop("sfx_truck");
                show(player);
            }
            // The door may start only between 3.0 and 3.85, while the truck sound can still be
            // running. The car is halted in the same step that starts the door sound, not on each
            // update of the window.
            if (t > 3.0f && t < 3.85f) {
                if (tesk::Sound* door = scene_.sounds().getSound("sfx_car_door"); door != nullptr && !door->queryPlaying()) {
                    door->setVolume(0.5f);
                    door->play();
                    if (car() != nullptr) {
                        car()->setPlaying(false);
                    }
                }
            }
            at(player, "tag_npc_boy", 1);
            playIfQuiet(scene_, "sfx_run_earth", 0.3f);
            at(car(), "tag_car_2", 1);
            at(ufo, "tag_ufo", 1);
            hide(ufo);
            idleWhenIdle(grandpa);
            idleWhenIdle(grandma);
            playAnimation(player, "run");
            return;
        }
        // Four lines, so steps 0 to 3 animate the speaker and step 4 closes the panel and moves
        // on. The switch reads step_ before it is raised.
        if (lineOnClick(kScene11First)) {
            switch (step_) {
                case 0:
                    playAnimation(player, "talk_1");
                    panel(true);
                    break;
                case 1: playAnimation(grandma, "talk_1"); break;
                case 2: playAnimation(grandpa, "talk_2"); break;
                case 3: playAnimation(player, "talk_1"); break;
                case 4:
                    playAnimation(player, "idle");
                    panel(false);
                    phase_ = 2;
                    // The increment after the switch turns -1 into 0, so the second talk begins at
                    // its first entry. Setting 0 here would start it at entry 1.
                    step_ = -1;
                    // Stage 2 must be started before the next call, since phase 2 goes directly to
                    // the second talk when playing(2) is false.
                    if (stage(2) != nullptr) {
                        stage(2)->play("process");
                    }
                    playAnimationLooped(sparks, "process");
                    break;
                default:
                    break;
            }
            ++step_;
        }
        pick(grandpa, "scratch", "talk_2");
        pick(grandma, "glasses", "talk_2");
        if (player != nullptr && !player->isPlaying()) {
            // Standing idle is the most frequent choice: r up to 5 gives idle, 6 and 7 give hand,
            // and higher values give relief. The test after the landing, written with < 6 and < 8,
            // splits whole numbers the same way.
            const int r = randomInt(0, 10);
            playOrIdle(player, r <= 5 ? "idle" : r <= 7 ? "hand" : "relief");
        }
        return;
    }
    if (phase_ != 2) {
        return;
    }
    playIfQuiet(scene_, "sfx_plate_sparks", 0.3f);
    if (playing(2)) {
        const float t = time(2);
        camera("11", 2);
        at(grandpa, "tag_npc_grandpa", 2);
        at(grandma, "tag_npc_grandma", 2);
        at(player, "tag_npc_boy", 2);
        at(car(), "tag_car_2", 2);
        sound("sfx_plate_down", 3.0f);
        // The saucer appears when the stage enables its tag, not at a fixed time. The sparks use
        // the same tag, so they travel with it.
        if (tesk::MOTag* u = tag(2, "tag_ufo"); u != nullptr && u->enabled) {
            at(ufo, "tag_ufo", 2);
            show(ufo);
            at(sparks, "tag_ufo", 2);
            show(sparks);
        } else {
            hide(ufo);
        }
        // The touchdown is a time window rather than a single event, so this block can run on
        // several updates. Each run rewinds the ground animation, and the last one inside the
        // window sets its real starting point.
        if (t > 7.65f && t < 7.85f) {
            if (ufo != nullptr) {
                ufo->setLoop(false);
            }
            if (ground != nullptr) {
                ground->setPlaying(true);
                ground->setLoop(false);
                ground->SetAnimation("process");
                ground->resetAnimationFrames();
                ground->update(0.0f);
            }
            sound("sfx_plate_land", 1.0f);
            sound("sfx_grond_rub", 1.0f);
        }
        // The family reacts before the touchdown: at 6.4 they change from idle to walking and
        // running, 1.25 ahead of the window that opens at 7.65. Only the grandparents get the
        // extra advance of half ft().
        if (t < 6.4f) {
            playAnimation(grandpa, "idle");
            playAnimation(grandma, "idle");
            playAnimation(player, "idle");
        } else {
            playAnimation(grandpa, "walk");
            playAnimation(grandma, "walk");
            advance(grandpa, ft() * 0.5f);
            advance(grandma, ft() * 0.5f);
            playAnimation(player, "run");
            sound("sfx_run_earth", 1.0f);
            sound("sfx_walk_earth", 1.0f);
        }
        return;
    }
    playIfQuiet(scene_, "sfx_plate_broken", 0.3f);
    pick(grandpa, "scratch", "talk_2");
    pick(grandma, "glasses", "talk_2");
    if (player != nullptr && !player->isPlaying()) {
        const int r = randomInt(0, 10);
        playOrIdle(player, r < 6 ? "idle" : r < 8 ? "hand" : "relief");
    }
    if (ufo != nullptr) {
        ufo->setPlaying(false);
    }
    // Five lines, so step 5 ends the scene. Phase 3 makes the guard above return from then on,
    // which is why step_ needs no -1 here.
    if (lineOnClick(kScene11Second)) {
        switch (step_) {
            case 0:
                playAnimation(grandma, "talk_3");
                panel(true);
                break;
            case 1: playAnimation(grandpa, "talk_1"); break;
            case 2: playAnimation(player, "talk_2"); break;
            case 3: playAnimation(grandpa, "talk_3"); break;
            case 4: playAnimation(grandma, "talk_2"); break;
            case 5:
                playAnimation(player, "idle");
                panel(false);
                phase_ = 3;
                step_ = 0;
                barsOff();
                break;
            default:
                break;
        }
        ++step_;
    }
}

// ---- Cut scene 12 ----

void CutScenePlayer::scene12() {
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* grandma = cast(2);
    tesk::MOModel* player = cast(3);
    tesk::MOModel* alien = cast(4);
    tesk::MOModel* ufo = extra(1);
    tesk::MOModel* robot = extra(2);
    if (phase_ == 0) {
        phase_ = 1;
        barsOn();
    }
    trackFootprints(grandpa, 1);
    trackFootprints(grandma, 2);
    trackFootprints(player, 3);
    // Looping is off and the animation is set again whenever it has run out, so the robot repeats
    // sorrow for as long as the scene is updated.
    if (robot != nullptr) {
        robot->setLoop(false);
        if (!robot->isPlaying()) {
            robot->SetAnimation("sorrow");
            robot->setPlaying(true);
        }
    }
    if (playing(1)) {
        camera("12", 1);
        at(grandpa, "tag_npc_grandpa", 1);
        at(grandma, "tag_npc_grandma", 1);
        at(player, "tag_npc_boy", 1);
        at(alien, "tag_npc_alien", 1);
        show(player);
        at(car(), "tag_car_3", 1);
        at(robot, "tag_npc_helper_1", 1);
        // The 0.6 is multiplied in on each update of stage 1, so the size holds only if the at
        // call before it sets the scale anew; left to build up, two updates would give 0.36. A
        // true result is also what allows ufo to be used without a null test.
        if (at(ufo, "tag_ufo", 1, true)) {
            ufo->scale = ufo->scale * 0.6f;
        }
        for (tesk::MOModel* one : {grandpa, grandma, player, alien}) {
            playAnimation(one, "idle");
        }
        return;
    }
    // Seven lines fill steps 0 to 6 and step 7 closes the dialogue. A later step reaches the
    // default case, which sets phase 2 and, through -1 and the increment, leaves step_ at 0.
    if (lineOnClick(kScene12Lines)) {
        switch (step_) {
            case 0:
                playAnimation(grandpa, "talk_1");
                panel(true);
                break;
            case 1: playAnimation(player, "talk_1"); break;
            case 2: playAnimation(alien, "talk_2"); break;
            case 3: playAnimation(grandpa, "talk_1"); break;
            case 4: playAnimation(player, "talk_1"); break;
            case 5:
            case 6: playAnimation(alien, "talk_2"); break;
            case 7:
                playAnimation(grandpa, "idle");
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
    pick(player, "relief", "hand");
    if (alien != nullptr && !alien->isPlaying()) {
        const int r = randomInt(0, 10);
        playAnimation(alien, r <= 6 ? "idle" : r <= 8 ? "tilt" : "fly");
    }
}

// ---- Cut scene 13 ----

void CutScenePlayer::scene13() {
    tesk::MOModel* grandpa = cast(1);
    tesk::MOModel* grandma = cast(2);
    tesk::MOModel* player = cast(3);
    tesk::MOModel* alien = cast(4);
    tesk::MOModel* ufo = extra(1);
    tesk::MOModel* robot = extra(2);
    if (phase_ == 0) {
        phase_ = 1;
        barsOn();
    }
    trackFootprints(grandpa, 1);
    trackFootprints(grandma, 2);
    trackFootprints(player, 3);
    playIfQuiet(scene_, "sfx_plate_stall", 0.2f);
    if (robot != nullptr) {
        robot->setLoop(false);
        if (!robot->isPlaying()) {
            // Values 1 and 2 choose idle_2, 3 to 5 idle and 6 to 8 happy. Above 8 no animation is
            // set, so the robot plays its present one again.
            const int r = randomInt(1, 10);
            if (r <= 8) {
                robot->SetAnimation(r <= 2 ? "idle_2" : r <= 5 ? "idle" : "happy");
            }
            robot->setPlaying(true);
        }
    }
    if (playing(1)) {
        camera("13", 1);
        at(grandpa, "tag_npc_grandpa", 1);
        at(grandma, "tag_npc_grandma", 1);
        at(alien, "tag_npc_alien", 1);
        at(player, "tag_npc_boy", 1, true);
        at(car(), "tag_car_3", 1);
        // The saucer and the robot take their places from stage 2 even while stage 1 is playing,
        // so they stay on the same tags when the talk begins.
        at(ufo, "tag_ufo", 2);
        at(robot, "tag_npc_helper_1", 2);
        playAnimation(grandpa, "walk");
        sound("sfx_walk_earth", 1.0f);
        sound("sfx_run_earth", 1.0f);
        playAnimation(grandma, "idle");
        playAnimation(player, "run");
        playAnimation(alien, "idle");
        return;
    }
    stop("sfx_run_earth");
    stop("sfx_walk_earth");
    // Stage 2 is moved on by two thirds of ft(), and only after stage 1 has ended. It comes before
    // the two at calls so that they read the tags as they stand in this update.
    advance(stage(2), ft() / 1.5f);
    at(ufo, "tag_ufo", 2);
    at(robot, "tag_npc_helper_1", 2);
    // Compares animation pointers, not names. Without the null test on the current animation, a
    // model with none would match a name that getAnimation cannot find.
    const auto current = [](tesk::MOModel* model, const char* name) {
        return model != nullptr && model->getCurrentAnimation() != nullptr &&
               model->getCurrentAnimation() == model->getAnimation(name);
    };
    // The walk begun in stage 1 may still be running when the talk starts, so it is cut off here,
    // as is the player's run below. Once pick has put on another animation, that one is left to
    // finish before the next choice.
    if (grandpa != nullptr && (current(grandpa, "walk") || !grandpa->isPlaying())) {
        grandpa->setPlaying(false);
        pick(grandpa, "scratch", "talk_2");
    }
    if (player != nullptr && (current(player, "run") || !player->isPlaying())) {
        player->setPlaying(false);
        pick(player, "relief", "talk_2");
    }
    if (lineOnClick(kScene13Lines)) {
        switch (step_) {
            case 0: playAnimation(alien, "talk_1"); panel(true); break;
            case 1: playAnimation(player, "talk_1"); break;
            case 2: playAnimation(grandpa, "talk_2"); break;
            case 3: playAnimation(alien, "talk_1"); break;
            case 4: playAnimation(player, "talk_1"); break;
            case 5: playAnimation(grandpa, "talk_1"); break;
            case 6: playAnimation(alien, "talk_2"); break;
            case 7: playAnimation(player, "talk_1"); break;
            case 8:
            case 9: playAnimation(alien, "talk_3"); break;
            case 10: playAnimation(player, "talk_3"); break;
            case 11: playAnimation(alien, "talk_3"); break;
            // Twelve lines fill steps 0 to 11. Unlike scene 12, the closing step itself sets phase
            // 2, and a further step sets phase 3.
            case 12:
                playAnimation(grandpa, "idle");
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
    chooseIdleAnimation(1, grandma);
    idleWhenIdle(alien);
}

}  // namespace vek
