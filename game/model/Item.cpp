/*
 * Runs one thing lying on the field, a product or a tuft of grass, from its appearance to Die().
 * animate() is the state machine: thrown or dropped items fall until they lie, lying goods age and
 * may spoil and vanish, and picked-up goods fly to target_. Grass leaves the field outside these
 * states, by playing its start animation backwards. lifetime_ has two meanings: the age limit
 * while the item lies, then the clock time at which its last phase began. draw() reads the same
 * fields for glow and visibility.
 */
#include "model/Item.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/Sphere.h"
#include "model/EntityMath.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOEmitter.h"
#include "resource/MOMaterial.h"
#include "resource/MOTag.h"
#include "resource/WrappedMesh.h"
#include "sound/Sound.h"

namespace vek {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// While this collection is active, lying goods keep ageing but do not spoil.
constexpr int kCollectionNoSpoil = 13;
constexpr const char* kShadowTexture = "store/textures/shadow.png";
constexpr const char* kAuraTexture = "store/textures/aura_item.png";
constexpr const char* kSpoilSound = "sfx_product_off";
constexpr int32_t kRsCullClockwise = 27;

struct ItemModel {
    int type;
    const char* file;
    float scale;
};

// The scale is applied at load and again, as modelScale_, in draw(). A type without a row, such as
// 306, has no model, and its item is dead from the start.
constexpr ItemModel kModels[] = {
    {301, "store/models/item_chicken.mob", 1.0f},     {302, "store/models/item_mixer.mob", 1.0f},
    {303, "store/models/item_cow.mob", 1.05f},        {304, "store/models/item_separator.mob", 0.97f},
    {305, "store/models/item_sheep.mob", 0.95f},      {307, "store/models/item_bakery.mob", 1.0f},
    {308, "store/models/item_sugar.mob", 0.98f},      {309, "store/models/item_pig.mob", 1.0f},
    {310, "store/models/item_butcher.mob", 1.0f},     {311, "store/models/item_spinner.mob", 1.0f},
    {312, "store/models/item_confect.mob", 0.98f},    {313, "store/models/item_ferment.mob", 1.02f},
    {314, "store/models/item_dryer.mob", 1.0f},       {315, "store/models/item_butter.mob", 1.02f},
    {316, "store/models/item_sausage.mob", 1.0f},     {317, "store/models/item_smoker.mob", 1.0f},
    {318, "store/models/item_coal.mob", 1.03f},       {319, "store/models/item_weaver.mob", 1.02f},
    {320, "store/models/item_color.mob", 1.0f},       {321, "store/models/item_paint.mob", 1.0f},
    {322, "store/models/item_chalk.mob", 1.0f},       {323, "store/models/item_studio.mob", 1.0f},
    {324, "store/models/item_cheese.mob", 1.03f},     {325, "store/models/item_grill.mob", 0.98f},
    {326, "store/models/egg_interaction.mob", 1.0f},  {327, "store/models/sweter_interaction.mob", 1.0f},
    {328, "store/models/paste_interaction.mob", 1.0f},
};

const ItemModel* findModel(int type) {
    for (const ItemModel& model : kModels) {
        if (model.type == type) {
            return &model;
        }
    }
    return nullptr;
}

// These goods do not age, so they never spoil, and draw() shows them at 1.7 instead of 1.1.
bool isInteractionGood(int type) { return type >= 326 && type <= 328; }

// Each channel of a and b (0xAABBGGRR) moved by f, kept within a byte.
uint32_t blend(uint32_t a, uint32_t b, float f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        // f may be negative, hence the clamp: from 0 towards 255, f = 0.25 gives 63 and f = -0.25
        // gives 0.
        const int value = std::clamp(static_cast<int>(ca + (cb - ca) * f), 0, 255);
        out |= static_cast<uint32_t>(value) << shift;
    }
    return out;
}

}  // namespace

const char* Item::modelFileOf(int type) {
    const ItemModel* model = findModel(type);
    return model != nullptr ? model->file : nullptr;
}

bool Item::isModelCode(int type) { return type == kGrassCode || findModel(type) != nullptr; }

Item::Item(int type, ProfileManager* profile)
    : Entity(kItem), profile_(profile != nullptr ? profile : ProfileManager::getInstance()), type_(type) {
    stopwatch_ = std::make_unique<tesk::Stopwatch>(1.0f / 30.0f);
    pickEnabled_ = true;
    scale_ = 0.0f;
    if (type_ == kGrassCode || profile_->isTutorialActive()) {
        // Zero means no age limit: grass, and goods made during the tutorial, do not spoil.
        lifetime_ = 0;
    }
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    shadowTexture_ = content->LoadTexture2D("store/textures/shadow.png", true);
    auraTexture_ = content->LoadTexture2D(kAuraTexture, true);
    sounds_.LoadSoundByPath("store/sounds/sfx_product_off", kSpoilSound);
    if (tesk::Sound* sound = sounds_.getSound(kSpoilSound)) {
        sound->setVolume(0.6f);
    }
    // loadModel() uses the table row without a null check, so an unknown type must stop here.
    if (!isModelCode(type_)) {
        tesk::Log::error("Item::Item() No model for item type %d\n", type_);
        dead_ = true;
        pickEnabled_ = false;
        return;
    }
    loadModel();
}

Item::~Item() = default;

void Item::loadModel() {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    if (type_ == kGrassCode) {
        tesk::Random* random = tesk::Random::getInstance();
        const int variant = tesk::randomInt(*random, 1, 4);
        const int r = random->next() % 100;
        // Of the values 0 to 99, 21 give full size, 30 half size and 49 three quarters.
        sizeFactor_ = r <= 20 ? 1.0f : (r <= 50 ? 0.5f : 0.75f);
        sounds_.LoadSoundByPath("store/sounds/sfx_plant_grass", "sfx_in");
        if (tesk::Sound* sound = sounds_.getSound("sfx_in")) {
            sound->play();
        }
        tesk::MOModel* master = content->LoadModel(tesk::format("store/models/grass_%d.mob", variant));
        if (master == nullptr) {
            return;
        }
        model_ = master->createInstance();
        model_->AddAnimation(content->LoadAnimation(tesk::format("store/models/animation/grass_%d_start", variant)));
        model_->AddAnimation(content->LoadAnimation(tesk::format("store/models/animation/grass_%d_wiggle", variant)));
        model_->setLoop(false);
        model_->resetAnimationFrames();
        model_->SetAnimation("start");
        model_->setPlaying(true);
        groundSize_ = model_->getMaxSize();
        return;
    }
    const ItemModel* entry = findModel(type_);
    tesk::MOModel* master = content->LoadModel(entry->file);
    // The item then lives on without a model; the drawing and picking methods test model_ and skip
    // it.
    if (master == nullptr) {
        return;
    }
    model_ = master->createInstance();
    modelScale_ = entry->scale;
    model_->scale = model_->scale * entry->scale;
    groundSize_ = model_->getMaxSize() + 40.0f;
    if (tesk::MOTag* root = model_->addTag("root")) {
        root->scale = {1, 1, 1};
    }
    auto emitter = std::make_unique<tesk::MOEmitter>(model_.get(), "root");
    emitter->setParticlesEffectName("item_death");
    // Stays off until animate() sees the item picked up or spoiled, or setHolder() switches the
    // emitters on.
    emitter->setActive(false);
    emitters_.set("alert", std::move(emitter));
}

// Points into the first mesh's material, which other models share, so whoever writes through it
// must put the old value back. Null when there is no model, mesh or material.
float* Item::glow() const {
    if (!model_ || model_->getMeshCount() == 0) {
        return nullptr;
    }
    tesk::MOMaterial* material = model_->getWrappedMeshAt(0)->getMaterial();
    return material != nullptr ? &material->highlight : nullptr;
}

// Collected and vanishing are final: later requests are ignored, so an item on its way out cannot
// be picked up again or restart its end phase, whose start time is in lifetime_.
void Item::setState(int state) {
    if (state_ == kCollected || state_ == kVanishing) {
        return;
    }
    state_ = state;
    pickEnabled_ = state == kLying || state == kSpoiled;
}

void Item::pickUp(int outcome, bool silent) {
    outcome_ = outcome;
    silent_ = silent;
    // Grass changes no state. It plays its start animation in reverse, and animate() calls Die()
    // once that stops; held_ meanwhile takes it out of the shadow and pick passes.
    if (isGrass()) {
        beingEaten_ = true;
        held_ = true;
        if (model_) {
            model_->setLoop(false);
            model_->SetAnimation("start");
            model_->setReverse(true);
            model_->resetAnimationFrames();
            model_->setPlaying(true);
        }
        return;
    }
    pickEnabled_ = false;
    setState(kPickedUp);
}

void Item::throwFrom(float x, float y, float z) {
    setState(kThrown);
    const float length = std::sqrt(x * x + y * y + z * z);
    // d points from the start to the world origin, and the aim is a random point within 50 of a
    // centre 220 along it. From (300, 0, 400) the length is 500, d is (-0.6, 0, -0.8) and the
    // centre is (168, 0). At the origin itself d stays zero, which avoids dividing by zero.
    const tesk::Vector3f d = length > 0.0f ? tesk::Vector3f(-x, -y, -z) / length : tesk::Vector3f{};
    const tesk::Vector2f landing = randomPointInCircle(x + 220.0f * d.x, y + 220.0f * d.y, 50.0f);
    setPosition(x, y, z);
    flight_ = 0.0f;
    tesk::Vector3f direction(landing.x - x, landing.y - y, -z);
    const float span = direction.length();
    direction_ = span > 0.0f ? direction / span : tesk::Vector3f{};
    // Cleared after normalising, so a steep throw keeps only a small sideways part; animate()
    // handles the fall through position_.z alone.
    direction_.z = 0.0f;
    position_ = {x, y, z};
}

void Item::startDrop(float x, float y, float) {
    setState(kDropped);
    flight_ = 0.0f;
    position_ = {x, y, 100.0f};
    setPosition(position_.x, position_.y, position_.z);
}

// A non-null holder stops ageing and spoiling even when hold is false; pass null to let them go
// on. Letting go with a null holder leaves the emitters as they are.
void Item::setHolder(Entity* holder, bool hold) {
    holder_ = holder;
    if (hold) {
        emitters_.deactivateAll();
    } else if (holder != nullptr) {
        emitters_.activateAll();
    }
    held_ = hold;
}

// position_.z may drop below the ground in the last step, which is what ends the fall; the placed
// height stops at 0.
void Item::placeAtFlight() { setPosition(position_.x, position_.y, std::max(position_.z, 0.0f)); }

void Item::animate() {
    const tesk::Timer::Clock& world = tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock);
    const uint32_t time = world.total;
    if (isGrass() && beingEaten_ && model_ && !model_->isPlaying()) {
        Die();
    }
    if (!isInteractionGood(type_) && holder_ == nullptr) {
        age_ += static_cast<uint32_t>(static_cast<float>(world.delta));
    }
    // The switch below handles the new state in this same call, so a spoiled item is already
    // vanishing when animate() returns.
    if (lifetime_ != 0 && !held_ && age_ >= lifetime_ && holder_ == nullptr && state_ == kLying &&
        !profile_->isCollectionActive(kCollectionNoSpoil)) {
        setState(kSpoiled);
    }
    switch (state_) {
        case kThrown: {
            // The fall grows with the square of flight_. A delta of 16 adds 64 to flight_ and
            // lowers the item by about 0.26; the next such step makes it 128 and lowers it by
            // about 1.04. The cap keeps one long frame from adding more than 400.
            const float step = std::clamp(static_cast<float>(world.delta) / 200.0f, 0.0f, 0.5f);
            flight_ += step * 800.0f;
            const float u = flight_ * flight_ * 81.0f / 1280000.0f;
            position_.x += direction_.x * u * 1.5f;
            position_.y += direction_.y * u * 1.5f;
            position_.z -= u;
            placeAtFlight();
            if (position_.z <= 0.0f) {
                setState(kLying);
            }
            break;
        }
        case kDropped:
            flight_ += 2.0f * static_cast<float>(world.delta) / 1000.0f;
            position_.z -= flight_ * flight_ * 81.0f * 0.125f;
            placeAtFlight();
            if (position_.z <= 0.0f) {
                setState(kLying);
            }
            break;
        case kPickedUp:
            if (!silent_ && !quiet_) {
                if (tesk::MOEmitter* alert = static_cast<tesk::MOEmitter*>(emitters_.get("alert"))) {
                    alert->setActive(true);
                }
            }
            setState(kCollected);
            // From here lifetime_ is a start time. The spoiling test above cannot misread it,
            // because it needs the lying state and the item never returns to that.
            lifetime_ = time;
            break;
        case kSpoiled:
            if (!silent_ && !quiet_) {
                if (tesk::MOEmitter* alert = static_cast<tesk::MOEmitter*>(emitters_.get("alert"))) {
                    alert->setActive(true);
                }
                tesk::Sound* sound = sounds_.getSound(kSpoilSound);
                if (sound != nullptr && !sound->queryPlaying()) {
                    sound->playFadeOut();
                }
            }
            setState(kVanishing);
            lifetime_ = time;
            break;
        case kVanishing: {
            const tesk::Sound* sound = sounds_.getSound(kSpoilSound);
            // Waits at least 500 clock units and also until the sound has ended, since the item
            // owns the sound it is playing.
            if (time - lifetime_ >= 500 && (sound == nullptr || !sound->queryPlaying())) {
                outcome_ = kSpoiledAway;
                Die();
            }
            break;
        }
        case kCollected: {
            // The time left, from 1000 down to 0. The signed cast turns an overrun into a negative
            // number, which max() makes 0.
            const int32_t r = std::max<int32_t>(0, static_cast<int32_t>(lifetime_ + 1000 - time));
            showShadow_ = false;
            if (model_ && !quiet_) {
                tesk::Vector3f p = model_->transform.getTranslation();
                // l runs from 0 to 2. Up to 1 the offset circles twice at radius 80, then it
                // drifts outwards, while f pulls ever harder to target_. With r = 750, l is 0.5,
                // one turn is done and f is 0.25; at r = 0, f is 1 and the model is exactly on
                // target_.
                const float l = 2.0f * static_cast<float>(1000 - r) / 1000.0f;
                if (l <= 1.0f) {
                    const float a = 4.0f * kPi * l;
                    p.x += 80.0f * std::sin(a);
                    p.y += 80.0f * std::cos(a);
                } else {
                    p.x += 30.0f * l;
                    p.y += 30.0f * l;
                }
                p.z += 7.5f * l;
                const float f = std::clamp(0.5f * l, 0.0f, 1.0f);
                p = p + (target_ - p) * f;
                model_->transform.setTranslation(p);
            }
            if (r == 0) {
                outcome_ = kCollectedByPlayer;
                Die();
            }
            break;
        }
        default:
            break;
    }
}

void Item::draw(bool) {
    if (!model_) {
        return;
    }
    const float frame = stopwatch_->elapsed();
    if (isGrass()) {
        const float step = std::clamp(10.0f * frame, 0.0f, 1.0f);
        // Growing or shrinking fully takes 0.1 of elapsed time, as the step is ten times the
        // frame.
        scale_ = std::clamp(beingEaten_ ? scale_ - step : scale_ + step, 0.0f, 1.0f);
    } else {
        scale_ = 1.0f;
    }
    applyHighlight();
    // Once the start animation has ended, grass wiggles in a loop. Eaten grass is left out because
    // animate() waits for its animation to stop.
    if (isGrass() && !model_->isPlaying() && !beingEaten_) {
        model_->setLoop(true);
        model_->setReverse(false);
        model_->resetAnimationFrames();
        model_->SetAnimation("wiggle");
        model_->setPlaying(true);
    }
    model_->update(frame);
    // Replaces the scale set at load. A type 303 item with sizeFactor_ 1 comes to 1.1 * 1.05 =
    // 1.155.
    const float size = sizeFactor_ * (isInteractionGood(type_) ? 1.7f : 1.1f) * modelScale_ * (isGrass() ? scale_ : 1.0f);
    model_->scale = {size, size, size};
    tesk::Renderer* r = renderer();
    float* value = glow();
    const float settled = value != nullptr ? *value : 0.0f;
    const uint32_t time = now();
    if (isGrass()) {
        if (r != nullptr) {
            r->setRenderState(kRsCullClockwise, 0);
        }
        model_->draw();
    } else if (state_ == kLying) {
        if (lifetime_ != 0 && age_ + 3000 > lifetime_ && value != nullptr) {
            // v counts from 0 to 3000 over the last stretch before spoiling. Squaring it speeds up
            // the pulse: the first cycle ends near v = 949, the second near 1342, and the tenth at
            // 3000. The highlight swings between 0.9 and 1.1.
            const float v = static_cast<float>(age_ + 3000 - lifetime_);
            *value = 1.0f + 0.1f * std::cos(kPi * v * v / 450000.0f);
        }
        model_->draw();
    } else if (state_ == kCollected || state_ == kVanishing) {
        const float left = static_cast<float>(std::max<int32_t>(0, static_cast<int32_t>(lifetime_ + 500 - time)));
        // v goes from 0 to 1 in 500 clock units, and the model is drawn only below 0.5, so it is
        // gone after 250 while the emitters play on. By then the highlight has risen to about
        // 1.17.
        const float v = (500.0f - left) / 500.0f;
        if (value != nullptr) {
            *value = v / 3.0f + 1.0f;
        }
        if (v < 0.5f) {
            model_->draw();
        }
    } else {
        model_->draw();
    }
    // The material is shared: the next model must find it as this one found it.
    if (value != nullptr) {
        *value = settled;
    }
    emitters_.updateAll();
}

void Item::drawGroundEffects() {
    if (held_ || state_ != kLying || !model_) {
        return;
    }
    if (showShadow_) {
        drawShadow(shadowTexture_, groundSize_);
    }
    if (isGrass()) {
        return;
    }
    const uint32_t time = now();
    // The aura grows in with age: at age 250 it has half its size, from 500 on its full size.
    const float k = std::min(static_cast<float>(age_) / 500.0f, 1.0f);
    const float t = static_cast<float>(time);
    // The factor stays within about -0.32 and 0.32. Only bits 16 to 23 differ between the colours,
    // so they rise to 81 at most and stay 0 during the negative half of the wave.
    const uint32_t colour = blend(0xFF00FFFFu, 0xFFFFFFFFu, std::sin(t * 0.001f) / kPi);
    drawAura(auraTexture_, 1, (2.0f * std::sin(t * 0.01f) + groundSize_) * k, colour);
}

void Item::setPickId(bool enabled, uint32_t id) {
    // Grass takes no pick id, and both pick methods below skip an item whose id is 0.
    if (isGrass()) {
        return;
    }
    Entity::setPickId(enabled, id);
}

void Item::drawPickShape() {
    tesk::Renderer* r = renderer();
    if (held_ || !pickEnabled_ || pickId_ == 0 || !model_ || r == nullptr) {
        return;
    }
    r->pushMatrix();
    r->multiplyMatrix(tesk::Renderer::kWorld, model_->transform);
    r->setRenderState(19, 1);
    r->setRenderState(20, 1);
    r->setRenderState(10, 0);
    r->setRenderState(13, 0);
    // The id becomes the colour itself: id 0x12 is drawn as 0xFF000012. Only 24 bits fit beside
    // the opaque alpha, so larger ids would lose their top bits.
    r->setMaterialColour(0xFF000000u | (pickId_ & 0xFFFFFFu));
    // The caller owns the created sphere; the unique_ptr frees it after this one draw.
    std::unique_ptr<tesk::Sphere> sphere(r->createSphere());
    if (sphere) {
        sphere->draw(70.0f);
    }
    r->popMatrix();
}

void Item::collectPickCircles(std::vector<PickCircle>& out) {
    // The same tests as in drawPickShape() apart from the renderer; keep them alike so that both
    // ways of picking offer the same items.
    if (held_ || !pickEnabled_ || pickId_ == 0 || !model_) {
        return;
    }
    // Taken from the model's transform, so the circle lies where the item is drawn.
    const tesk::Vector3f p = model_->transform.getTranslation();
    out.push_back(PickCircle{100.0f, p.x, p.y, p.z, pickId_});
}

}  // namespace vek
