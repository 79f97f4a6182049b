// The cut scenes in the town: the mayor (5), the cook (6), the cook and the mayor (7). Each reads
// against its script table.
#include <string>

#include "resource/MOModel.h"
#include "story/CutScenePlayer.h"
#include "story/SceneGameBrief.h"

namespace vek {

namespace {

using Line = CutScenePlayer::Line;

constexpr Line kScene5Lines[] = {
    {CutScenePlayer::kMayor, "$cut_scene_5_text_1"},
    {CutScenePlayer::kPlayer, "$cut_scene_5_text_2"},
    {CutScenePlayer::kMayor, "$cut_scene_5_text_3"},
};

constexpr Line kScene6Lines[] = {
    {CutScenePlayer::kChef, "$cut_scene_6_text_1"},
    {CutScenePlayer::kPlayer, "$cut_scene_6_text_2"},
};

constexpr Line kScene7Lines[] = {
    {CutScenePlayer::kMayor, "$cut_scene_7_text_1"},
    {CutScenePlayer::kChef, "$cut_scene_7_text_2"},
};

}  // namespace

// ---- Cut scene 5 ----

void CutScenePlayer::scene5() {
    // Phase 0 shows part 1, phase 1 shows part 2 and then the talk, and in phase 2 only the
    // footprints are still tracked.
    tesk::MOModel* player = cast(1);
    tesk::MOModel* mayor = cast(2);
    if (phase_ == 0) {
        barsOn();
    }
    trackFootprints(player, 1);
    trackFootprints(mayor, 2);
    // The phases follow one another within a frame.
    if (phase_ == 0) {
        if (playing(1)) {
            camera("5", 1);
            at(player, "tag_npc_boy", 1);
            at(mayor, "tag_npc_mayor", 1);
            sound("sfx_stone_walk", 0.5f);
            playAnimation(player, "walk");
            playAnimation(mayor, "idle");
        } else {
            // Part 2 starts in the same call that finds part 1 finished, and the phase test below
            // lets it through, so this frame still gets its camera and places.
            phase_ = 1;
            start(2);
        }
    }
    if (phase_ != 1) {
        return;
    }
    if (playing(2)) {
        const float t = time(2);
        camera("5", 2);
        at(player, "tag_npc_boy", 2);
        at(mayor, "tag_npc_mayor", 2);
        // The two models stop at different times and use different sounds, so each sound can be
        // stopped alone. At t = 2.0 the player already stands idle with his sound stopped, while
        // the mayor walks on until 3.2.
        if (t < 1.5f) {
            sound("sfx_stone_run", 0.5f);
            playAnimation(player, "run");
        } else {
            playAnimation(player, "idle");
            stop("sfx_stone_run");
        }
        if (t < 3.2f) {
            playAnimation(mayor, "walk");
            sound("sfx_stone_run2", 0.5f);
        } else {
            stop("sfx_stone_run2");
            playAnimation(mayor, "idle");
        }
        advance(mayor, ft() * 0.5f);
        // The talk below waits until part 2 has ended, because each frame of that part leaves
        // here.
        return;
    }
    if (lineOnClick(kScene5Lines)) {
        // Cases 0 to 2 animate the mayor, the player and the mayor again, in the order of the
        // speakers in kScene5Lines. A line added, moved or removed there needs the same change
        // here.
        switch (step_) {
            case 0:
                playAnimation(mayor, "talk_1");
                panel(true);
                break;
            case 1: playAnimation(player, "talk_1"); break;
            case 2: playAnimation(mayor, "talk_2"); break;
            // Step 3 is one past the last line of the table: it closes the dialogue, and the step
            // after it ends the scene.
            case 3:
                playAnimation(player, "idle");
                closeDialogue();
                break;
            default:
                phase_ = 2;
                // The increment after the switch turns -1 into 0, so step_ is back at its start
                // when the phase changes.
                step_ = -1;
                break;
        }
        ++step_;
    }
    pick(player, "relief", "talk_2");
    pick(mayor, "look", "talk_2");
}

// ---- Cut scene 6 ----

void CutScenePlayer::scene6() {
    tesk::MOModel* player = cast(1);
    tesk::MOModel* cook = cast(2);
    if (phase_ == 0) {
        // Leaving phase 0 at once makes barsOn() run a single time here, unlike in scene5(), which
        // calls it on each frame of its phase 0.
        phase_ = 1;
        barsOn();
    }
    trackFootprints(player, 1);
    trackFootprints(cook, 2);
    if (phase_ != 1) {
        return;
    }
    if (playing(1)) {
        const float t = time(1);
        camera("6", 1);
        at(player, "tag_npc_boy", 1);
        at(cook, "tag_npc_cook", 1);
        // At t = 3.5 the player has stopped and stands idle, while the cook walks on until 4.4.
        if (t < 2.95f) {
            sound("sfx_stone_run2", 0.5f);
            playAnimation(player, "run");
        } else {
            playAnimation(player, "idle");
        }
        if (t < 4.4f) {
            playAnimation(cook, "walk");
            sound("sfx_stone_walk", 0.5f);
        } else {
            playAnimation(cook, "idle");
        }
        return;
    }
    if (lineOnClick(kScene6Lines)) {
        switch (step_) {
            case 0:
                playAnimation(cook, "talk_1");
                panel(true);
                break;
            case 1: playAnimation(player, "talk_1"); break;
            case 2:
                playAnimation(player, "idle");
                closeDialogue();
                break;
            default:
                barsOff();
                phase_ = 2;
                step_ = -1;
                break;
        }
        ++step_;
    }
    // The draws are made every frame, whether or not they are used.
    const int r1 = randomInt(1, 10);
    const char* name = "idle";
    if (r1 < 6) {
        // This second draw is made only when the first is below 6, so a frame takes two or three
        // draws in all. None of them depends on the models.
        name = randomInt(1, 10) < 6 ? "round" : "hand";
    }
    // A new animation is chosen only once the last one has ended. The null test must come first,
    // because isPlaying() is called on the model itself.
    if (player != nullptr && !player->isPlaying()) {
        playOrIdle(player, name);
    }
    const int r3 = randomInt(1, 10);
    if (cook != nullptr && !cook->isPlaying()) {
        playAnimation(cook, r3 < 6 ? "talk_1" : "idle");
    }
}

// ---- Cut scene 7 ----

void CutScenePlayer::scene7() {
    tesk::MOModel* player = cast(1);
    tesk::MOModel* cook = cast(2);
    tesk::MOModel* mayor = cast(3);
    if (phase_ == 0) {
        phase_ = 1;
        barsOn();
    }
    trackFootprints(player, 1);
    trackFootprints(cook, 2);
    trackFootprints(mayor, 3);
    if (phase_ == 1) {
        if (playing(1)) {
            camera("7", 1);
            at(player, "tag_npc_boy", 1);
            at(cook, "tag_npc_cook", 1);
            at(mayor, "tag_npc_mayor", 1);
            for (tesk::MOModel* one : {player, cook, mayor}) {
                playAnimation(one, "idle");
            }
        } else {
            // Phase 2 is entered in the same call, so the code below already places the models for
            // part 2 in this frame.
            start(2);
            phase_ = 2;
        }
    }
    if (phase_ != 2) {
        return;
    }
    // Nothing here waits for part 2 to end, so the talk can begin while it is still running. The
    // camera and the places are set on each frame of phase 2.
    camera("7", 2);
    at(player, "tag_npc_boy", 2);
    at(cook, "tag_npc_cook", 2);
    at(mayor, "tag_npc_mayor", 2);
    if (lineOnClick(kScene7Lines)) {
        switch (step_) {
            case 0:
                playAnimation(mayor, "talk_1");
                panel(true);
                break;
            case 1: playAnimation(cook, "talk_1"); break;
            case 2:
                playAnimation(player, "idle");
                closeDialogue();
                break;
            default:
                phase_ = 3;
                step_ = -1;
                break;
        }
        ++step_;
    }
    pick(player, "relief", "talk_2");
    idleWhenIdle(cook);
    idleWhenIdle(mayor);
}

}  // namespace vek
