// The trips of the car and the plane: their departure and return on the farm, and the travel
// panel over the HUD, whose vehicle follows the profile's trip clock.
#include <algorithm>
#include <cmath>

#include "core/Quaternionf.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "hud/GameMenu.h"
#include "level/SceneGamePlay.h"
#include "model/ProfileManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMaterial.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/WrappedMesh.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"

namespace vek {

namespace {

// Plays a trip in two places at once: effect models on the farm, and a panel where the farm's own
// vehicle models are drawn again. startDeparture and startArrival set a vehicle's farm state to 0
// or 2. lateUpdate then steps the states, updates the effects, and advances and draws the panels.
// The state runs 0 leaving, 1 away, 2 returning, 3 home, and moving_ keeps a panel running from
// departure until state 3 is handled. The panel takes its time from the profile's trip fraction,
// while the farm effects run on frame time.
constexpr float kPi = 3.14159265f;
// The trip effects in their load order.
constexpr size_t kStartCar = 0;
constexpr size_t kFinishCar = 1;
constexpr size_t kStartPlane = 2;
constexpr size_t kFinishPlane = 3;
// Panel tags are placed in this 1280 by 720 space whatever the window size; drawPanel sets its
// projection to it and advancePanel divides by its width.
constexpr int32_t kPanelWidth = 1280;
constexpr int32_t kPanelHeight = 720;
constexpr int kTripEffects = 35;
constexpr int32_t kStateBlend = 10;
constexpr int32_t kStateDepthWrite = 12;
constexpr int32_t kStateTexturing = 13;
constexpr int32_t kStateMaterialColours = 20;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// A quaternion holds half the angle, in x, y, z, w order: a quarter turn, kPi / 2, gives about (0,
// 0, 0.707, 0.707).
tesk::Quaternionf aboutZ(float angle) {
    return {0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)};
}

// A status not listed here lets the trips run on, the tutorial dialogs and the closing shops among
// them.
bool frozenForTrips(GameStatus status) {
    switch (status) {
    case GAME_STATUS_PAUSE:
    case GAME_STATUS_OPTIONS:
    case GAME_STATUS_HELP:
    case GAME_STATUS_HELP_ANIMALS:
    case GAME_STATUS_HELP_ACHIEVE:
    case GAME_STATUS_RESULTS_SCREEN:
    case GAME_STATUS_ACHIEVES_SCREEN:
    case GAME_STATUS_COLLECTIONS_SCREEN_OPEN:
    case GAME_STATUS_COLLECTIONS_SCREEN:
    case GAME_STATUS_GOALS_SCREEN:
    case GAME_STATUS_GOALS_PAUSE:
    case GAME_STATUS_SHOP_STORAGE:
    case GAME_STATUS_SHOP_SELL:
    case GAME_STATUS_SHOP_BUY:
    case GAME_STATUS_CONFIRM_EXIT:
    case GAME_STATUS_CONFIRM_RESTART:
    case GAME_STATUS_CONFIRM_TUTORIAL_RESTART:
        return true;
    default:
        return false;
    }
}

// Looping is switched off so that isPlaying() can turn false at the end, which is what
// stepFarmTrip waits for to move the state on.
void playOnce(tesk::MOModel* model, const char* animation) {
    if (model != nullptr) {
        model->setLoop(false);
        model->play(animation);
    }
}

}  // namespace

float SceneGamePlay::panelTime(const tesk::MOAnimation* animation, float fraction) {
    if (animation == nullptr) {
        return 0.0f;
    }
    // Callers pass a fraction of one half of the trip, 0 to 0.5, and the factor 2 stretches it
    // over the whole clip. With 31 frames of 0.1 s the clip lasts 3 s, so 0.25 gives 30 * 0.1 * 2
    // * 0.25 = 1.5 s, its middle.
    return static_cast<float>(animation->getFrameCount() - 1) * animation->getFrameTime() * 2.0f * fraction;
}

void SceneGamePlay::startDeparture(int type) {
    // Type 1 is the truck and any other value the plane; the arrays use index 0 and 1 for them.
    const bool truck = type == 1;
    const size_t index = truck ? 0 : 1;
    playOnce(tripEffects_[truck ? kStartCar : kStartPlane].get(), "process");
    if (truck) {
        menu_->setTransportPathState(1);
    }
    tesk::MOModel* panel = tripPanels_[index].get();
    tesk::MOModel* vehicle = truck ? car_.get() : plane_.get();
    const char* tag = truck ? "tag_car" : "tag_plane";
    // drawPanel reads this stored tag each frame and leaves the vehicle out when it is null.
    panelTags_[index] = panel != nullptr ? panel->getTag(tag) : nullptr;
    moving_[index] = true;
    if (vehicle != nullptr) {
        vehicle->resetAnimationFrames();
    }
    if (panel != nullptr) {
        panel->play("transport");
        panel->resetAnimationFrames();
    }
    if (!truck) {
        planeOrientation_ = aboutZ(-kPi / 2.0f);
    }
    // advancePanel feeds the panel the difference from this time, so it must go back to zero
    // whenever a clip starts over.
    lastPanelTime_[index] = 0.0f;
    if (tesk::Sound* sound = sounds().getSound(truck ? "truck" : "plane"); sound != nullptr) {
        sound->play();
    }
    tesk::MOModel* start = tripEffects_[truck ? kStartCar : kStartPlane].get();
    farmTags_[index] = start != nullptr ? start->getTag(tag) : nullptr;
    (truck ? carTrip_ : planeTrip_) = 0;
}

void SceneGamePlay::startArrival(int type) {
    const bool truck = type == 1;
    (truck ? carTrip_ : planeTrip_) = 2;
    playOnce(tripEffects_[truck ? kFinishCar : kFinishPlane].get(), "process");
    if (truck) {
        menu_->setTransportPathState(-1);
    }
    moving_[truck ? 0 : 1] = true;
}

void SceneGamePlay::stepFarmTrip(int type) {
    const bool truck = type == 1;
    const size_t index = truck ? 0 : 1;
    tesk::MOModel* vehicle = truck ? car_.get() : plane_.get();
    if (vehicle == nullptr) {
        return;
    }
    // A reference, so the assignments below change carTrip_ or planeTrip_ itself.
    int32_t& state = truck ? carTrip_ : planeTrip_;
    const char* tag = truck ? "tag_car" : "tag_plane";
    tesk::MOModel* start = tripEffects_[truck ? kStartCar : kStartPlane].get();
    tesk::MOModel* finish = tripEffects_[truck ? kFinishCar : kFinishPlane].get();
    switch (state) {
    case 0:
    case 2: {
        tesk::MOModel* effect = state == 0 ? start : finish;
        if (!vehicle->isPlaying()) {
            vehicle->play("process");
        }
        farmTags_[index] = effect != nullptr ? effect->getTag(tag) : nullptr;
        // A missing effect counts as finished, so the state still moves on instead of waiting for
        // an animation that cannot end.
        if (effect == nullptr || !effect->isPlaying()) {
            state = state == 0 ? 1 : 3;
        }
        break;
    }
    // Nothing here ends the stay away; the state remains 1 until startArrival sets it to 2.
    case 1:
        if (!vehicle->isPlaying()) {
            vehicle->play("process");
        }
        break;
    default:
        // Reached one frame after the return effect ends. It stops the panel and gives the vehicle
        // its parking tag again, and it repeats harmlessly each frame while the vehicle is home.
        moving_[index] = false;
        farmTags_[index] = truck ? carTag_ : planeTag_;
        vehicle->setPlaying(false);
        break;
    }
}

void SceneGamePlay::lateUpdate() {
    // Leaving here skips the effects and the panel drawing too, and updateTransport is not called
    // from this code while such a screen is up.
    if (frozenForTrips(getStatus())) {
        return;
    }
    if (moving_[0] || moving_[1]) {
        tripSeconds_ = tripWatch_.elapsed();
    }
    // The states are stepped before the effects are updated, so they see whether an effect was
    // still playing after the previous frame.
    stepFarmTrip(1);
    stepFarmTrip(2);
    if (tesk::Renderer* r = renderer()) {
        r->setRenderState(kStateCullClockwise, 0);
    }
    const float dt = frameTime();
    for (const std::unique_ptr<tesk::MOModel>& effect : tripEffects_) {
        if (effect != nullptr) {
            effect->update(dt);
        }
    }
    // The plane goes first, so its distance check in drawPanel uses the car position stored when
    // the car's panel was last drawn.
    runPlaneTrip();
    runCarTrip();
    if (tesk::Renderer* r = renderer()) {
        r->setRenderState(kStateCullClockwise, 0);
    }
}

bool SceneGamePlay::advancePanel(int type) {
    const bool truck = type == 1;
    const size_t index = truck ? 0 : 1;
    tesk::MOModel* panel = tripPanels_[index].get();
    if (!moving_[index] || panel == nullptr) {
        return false;
    }
    panel->setLoop(false);
    const float fraction = profile().updateTransport(type);
    const tesk::MOAnimation* current = panel->getCurrentAnimation();
    // Compared before any switch below, since play() changes which animation is current.
    const bool outward = current != nullptr && panel->getAnimation("transport") == current;
    // The way out ends with its animation, or at the latest at half the trip.
    if (!panel->isPlaying() || (outward && fraction > 0.5f && fraction < 1.0f)) {
        // A finished or overdue way out turns into the way back; if another clip has stopped, the
        // way out is played instead.
        const bool back = outward;
        panel->play(back ? "transport_reverse" : "transport");
        lastPanelTime_[index] = 0.0f;
        if (back && !truck) {
            planeOrientation_ = aboutZ(kPi / 2.0f);
        }
    }
    // The way out plays in the first half of the trip, the way back in the second.
    const float half = fraction <= 0.5f ? fraction : fraction - 0.5f;
    // The animation is asked for again because it may just have been switched. At fraction 0.75
    // half is 0.25, which puts the way back at the middle of its clip.
    const float time = panelTime(panel->getCurrentAnimation(), half);
    panel->update(time - lastPanelTime_[index]);
    lastPanelTime_[index] = time;
    if (const tesk::MOTag* money = panel->getTag("tag_icon_money"); money != nullptr) {
        // Passed as a share of the panel's width: a tag at x 640 gives 0.5.
        menu_->setMoneyX(money->position.x / static_cast<float>(kPanelWidth));
    }
    return true;
}

void SceneGamePlay::drawPanel(int type) {
    const bool truck = type == 1;
    const size_t index = truck ? 0 : 1;
    tesk::Renderer* r = renderer();
    tesk::MOModel* panel = tripPanels_[index].get();
    tesk::MOModel* vehicle = truck ? car_.get() : plane_.get();
    if (r == nullptr || panel == nullptr) {
        return;
    }
    const int32_t width = windowWidth();
    const int32_t height = windowHeight();
    const bool framed = (width == 1280 && height == 1024) || (width == 1024 && height == 768);
    int vx = 0;
    int vy = 0;
    int vw = 0;
    int vh = 0;
    if (framed) {
        r->getViewport(vx, vy, vw, vh);
        r->setViewport(height == 768 ? 22 : 55, 0, width, 600);
    }
    r->setOrtho(kPanelWidth, kPanelHeight, truck ? -100.0f : -280.0f, truck ? 700.0f : 900.0f);
    r->setRenderState(kStateLighting, 0);
    r->setRenderState(kStateTexturing, 1);
    r->setRenderState(kStateBlend, 1);
    r->setRenderState(kStateMaterialColours, 1);
    r->setRenderState(kStateStageTexturing, 1);
    const tesk::Matrix4f identity;
    // With world and view at identity, tag positions serve directly as panel coordinates.
    r->setMatrix(tesk::Renderer::kWorld, identity);
    r->setMatrix(tesk::Renderer::kView, identity);

    // The blended sprites leave no depth behind, so they cannot hide the vehicle drawn after them.
    r->setRenderState(kStateDepthWrite, 0);
    if (tripParticles_ != nullptr) {
        // The sprites take the material colour: the texture's own, whatever was drawn before.
        r->setMaterialColour(kOpaqueWhite);
        tripParticles_->bindFirstStage();
        for (int i = 1; i <= kTripEffects; ++i) {
            // Tags are numbered from 1 to 35, and a panel may lack some of them.
            const tesk::MOTag* effect = panel->getTag("tag_effect_" + std::to_string(i));
            if (effect == nullptr) {
                continue;
            }
            // Ten times the mean scale: scales of 1, 2 and 3 give a size of 20.
            const float size = 10.0f * (effect->scale.x + effect->scale.y + effect->scale.z) / 3.0f;
            r->drawBillboard({effect->position.x, effect->position.y - 10.0f, 0.0f}, identity, size);
        }
    }
    r->setRenderState(kStateDepthWrite, 1);

    const tesk::MOTag* tag = panelTags_[index];
    if (vehicle != nullptr && tag != nullptr) {
        // The panel borrows the farm's vehicle: its place, size and colour there are given back.
        const tesk::Matrix4f farmTransform = vehicle->transform;
        const tesk::Vector3f farmScale = vehicle->scale;
        const tesk::Quaternionf base = tesk::Quaternionf::fromEuler(-kPi / 2.0f, truck ? -kPi : kPi, 0.0f);
        tesk::Quaternionf turn = tesk::Quaternionf::multiply(base, tag->rotation);
        if (!truck) {
            turn = tesk::Quaternionf::multiply(turn, planeOrientation_);
        }
        const tesk::Vector3f at{tag->position.x, tag->position.y, truck ? -80.0f : 150.0f};
        vehicle->transform = tesk::Matrix4f::fromRotationTranslation(turn.normalized(), at);
        const float shrink = truck && profile().getTransportLevel(1) == 4 ? 0.6f : 1.0f;
        vehicle->scale = {tag->scale.x * shrink, tag->scale.y * shrink, tag->scale.z * shrink};
        if (truck) {
            carPanelPosition_ = at;
        } else if (moving_[0]) {
            const float distance = (at - carPanelPosition_).length();
            if (distance < 128.0f) {
                // The weight is 0 at 128 units and 1 at 12 or closer; at 70 it is 58 / 116 = 0.5.
                const float weight = std::clamp((128.0f - distance) / 116.0f, 0.0f, 1.0f);
                // The result is stored, so the blend builds up over the frames until a departure
                // or turnaround sets the orientation anew. The turn for this frame is already
                // computed, so the change shows from the next one.
                planeOrientation_ = tesk::Quaternionf::nlerp(tesk::Quaternionf(), planeOrientation_, weight).normalized();
            }
        }
        vehicle->update(tripSeconds_);
        tesk::MOMaterial* material =
            vehicle->getMeshCount() > 0 ? vehicle->getWrappedMeshAt(0)->getMaterial() : nullptr;
        if (material != nullptr) {
            const float alpha = std::clamp(tag->visibility, 0.0f, 1.0f);
            // Alpha goes in the top byte over white: a visibility of 0.5 gives 127, so 0x7FFFFFFF.
            // The clamp above keeps it within that byte.
            material->colour = static_cast<uint32_t>(alpha * 255.0f) << 24 | 0x00FFFFFFu;
        }
        // While the plane's return plays on the farm it is not drawn on the panel, but the
        // restoring below still has to run.
        if (truck || planeTrip_ != 2) {
            vehicle->draw();
        }
        if (material != nullptr) {
            material->colour = kOpaqueWhite;
        }
        vehicle->transform = farmTransform;
        vehicle->scale = farmScale;
    }
    if (framed) {
        r->setViewport(vy, vx, vw, vh);
    }
}

void SceneGamePlay::runCarTrip() {
    if (advancePanel(1)) {
        drawPanel(1);
    }
}

void SceneGamePlay::runPlaneTrip() {
    if (advancePanel(2)) {
        drawPanel(2);
    }
}

}  // namespace vek
