/*
 * Drives one farm building from empty site through purchase, upgrades and production to drawing. A
 * table row per building type supplies model, recipe, sound and durations, which applyType turns
 * into the current state. startProduction takes the inputs from the profile and starts a batch;
 * from then on draw moves things along, as it calls updateProduction to end the batch and drop the
 * products into the scene. An upgrade enters through setType, waits for its effect to reach the
 * swap frame and is then applied by draw. Level, bonuses and speed-up all write the same
 * duration_, so their order matters.
 */
#include "model/Building.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DeviceManager.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Quaternionf.h"
#include "core/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "gui/ProgressBar.h"
#include "model/EntityMath.h"
#include "model/IFarmScene.h"
#include "model/Item.h"
#include "model/MoneyReason.h"
#include "model/ProfileManager.h"
#include "model/TypeCodes.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMaterial.h"
#include "resource/MOTag.h"
#include "resource/WrappedMesh.h"
#include "sound/Sound.h"

namespace vek {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kWellBase = 100;
constexpr int kStorageBase = 105;
constexpr int kMixerBase = 110;
constexpr int kCollectionStudio = 5;
constexpr int kCollectionCook = 8;
constexpr int kCollectionMaintenance = 9;
constexpr int kWellFee = 15;
constexpr int kGrassFee = 2;
constexpr uint32_t kGrassTickMs = 1000;
constexpr uint32_t kDropIntervalMs = 200;
constexpr int32_t kRsCullClockwise = 27;
// 1/45 of a second, the longest step the flying input boxes take in one update.
constexpr float kMaxBoxStep = 0.022222223f;
// Minus 70 degrees in radians, the turn of the upgrade effect about the z axis.
constexpr float kUpgradeTurn = -1.2217305f;
constexpr const char* kProcess = "process";

// A sound path per level (1-4) and its volume (0: as loaded).
struct WorkSound {
    const char* path[4];
    float volume[4];
};

struct BuildingType {
    int base;
    const char* model;
    const char* nameKey;
    const char* logLine;
    WorkSound sound;
    int input1;
    int input2;
    int output;
    // Milliseconds for levels 1 to 4, before applyType divides them by 1.5.
    uint32_t durations[4];
};

constexpr const char* kPlainLog = "Building::Building() Can not loading model.\n";

// The same sound at every level; volume 0 keeps the sound's own.
constexpr WorkSound every(const char* path, float volume = 0.0f) {
    return {{path, path, path, path}, {volume, volume, volume, volume}};
}
// An item code of 0 means none. The bases run from 100 to 180 in steps of five; a row beyond that
// also needs the upper bound in findType raised.
constexpr BuildingType kTypes[] = {
    {100, "well", "$build_well", kPlainLog,
     {{"store/sounds/sfx_well_1", "store/sounds/sfx_well_2", "store/sounds/sfx_well_3", "store/sounds/sfx_well_3"},
      {0.7f, 0.7f, 0.0f, 0.0f}},
     0, 0, 0, {5000, 4000, 3000, 0}},
    {105, "storage", "$build_storage", kPlainLog, every(nullptr), 0, 0, 0, {0, 0, 0, 0}},
    {110, "mixer", "$build_mixer", "Building Can not loading model for mixer.\n",
     every("store/sounds/sfx_mix", 0.4f), 301, 0, 302, {20000, 15000, 15000, 10000}},
    {115, "dryer", "$build_dryer", kPlainLog, every("store/sounds/sfx_dryer.wav"), 302, 0, 314,
     {20000, 18000, 16000, 14000}},
    {120, "bakery", "$build_bakery", "Building() Can not loading model for bakery.\n",
     every("store/sounds/sfx_bakery", 0.4f), 314, 0, 307, {20000, 18000, 16000, 15000}},
    {125, "confect", "$build_confectionery", kPlainLog, every("store/sounds/sfx_confectionary.wav"), 307, 308,
     312, {22000, 20000, 18000, 16000}},
    {130, "butcher", "$build_butchery", kPlainLog, every("store/sounds/sfx_butcher.wav"), 309, 0, 310,
     {28000, 24000, 22000, 20000}},
    {135, "separator", "$build_separator", "Building() Can not loading model for separator.\n",
     every("store/sounds/sfx_separator", 0.85f), 303, 0, 304, {25000, 22000, 22000, 20000}},
    {140, "butter", "$build_butterblend", kPlainLog, every("store/sounds/sfx_butter.wav"), 304, 0, 315,
     {26000, 23000, 21000, 20000}},
    {145, "spinner", "$build_spinner", kPlainLog, every("store/sounds/sfx_spin", 0.8f), 305, 0, 311,
     {30000, 26000, 22000, 20000}},
    {150, "cheese", "$build_cheesecatory", kPlainLog, every("store/sounds/sfx_cheese.wav", 0.67f), 315, 313,
     324, {28000, 24000, 22000, 20000}},
    {155, "sausage", "$build_sausage", kPlainLog, every("store/sounds/sfx_sausage.wav"), 310, 0, 316,
     {28000, 24000, 22000, 20000}},
    {160, "paint", "$build_painter", kPlainLog, every("store/sounds/sfx_dye.wav"), 319, 320, 321,
     {30000, 28000, 26000, 24000}},
    {165, "weaver", "$build_weaver", kPlainLog, every("store/sounds/sfx_weaver.wav"), 311, 0, 319,
     {30000, 26000, 22000, 20000}},
    {170, "studio", "$build_studio", kPlainLog, every("store/sounds/sfx_parlour.wav"), 321, 322, 323,
     {30000, 28000, 26000, 24000}},
    {175, "smoke", "$build_smoker", kPlainLog, every("store/sounds/sfx_smoke.wav"), 316, 0, 317,
     {28000, 26000, 24000, 22000}},
    {180, "grill", "$build_grill", kPlainLog, every("store/sounds/sfx_grill.wav"), 317, 318, 325,
     {28000, 26000, 24000, 22000}},
};

// Each type owns five codes, so cutting off the remainder leads to its row: 113 gives base 110,
// the mixer. A code outside 100 to 184 gives null.
const BuildingType* findType(int uid) {
    if (uid < 100 || uid > 184) {
        return nullptr;
    }
    const int base = uid - uid % 5;
    for (const BuildingType& type : kTypes) {
        if (type.base == base) {
            return &type;
        }
    }
    return nullptr;
}

// Remainder 0 is the site and 1 the built type. The level is kept apart in level_, so only these
// two forms of a code bring a model and a recipe.
bool isBaseOrBuilt(int uid) { return uid % 5 == 0 || uid % 5 == 1; }

bool isStudioType(int type) { return type == 146 || type == 161 || type == 166 || type == 171; }

// Shares no code with isStudioType, so a building can get at most one of the two 30 percent cuts.
bool isCookType(int type) {
    for (int code : {111, 116, 121, 126, 131, 136, 141, 151, 156, 176, 181}) {
        if (type == code) {
            return true;
        }
    }
    return false;
}

// Each channel of a and b (0xAABBGGRR) moved by f, kept within a byte.
uint32_t blend(uint32_t a, uint32_t b, float f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        // A negative f moves the channel away from b, hence the clamp: 0 towards 255 with f = -0.3
        // would give -76 and stays 0.
        const int value = std::clamp(static_cast<int>(ca + (cb - ca) * f), 0, 255);
        out |= static_cast<uint32_t>(value) << shift;
    }
    return out;
}

// Stops at 0, because an unsigned difference below it would wrap round to a huge duration.
uint32_t shorten(uint32_t duration, uint32_t by) { return duration > by ? duration - by : 0; }

}  // namespace

// Upgrade codes work too: 113 names the mixer just as 110 and 111 do. The result is null for a
// code without a table row.
const char* Building::modelNameOf(int uid) {
    const BuildingType* type = findType(uid);
    return type != nullptr ? type->model : nullptr;
}

const char* Building::nameKeyOf(int uid) {
    const BuildingType* type = findType(uid);
    return type != nullptr ? type->nameKey : nullptr;
}

Building::Building() : Entity(kBuilding) {}

Building::Building(int uid, int level, int slot, ProfileManager* profile)
    : Entity(kBuilding), profile_(profile != nullptr ? profile : ProfileManager::getInstance()) {
    farmSlot_ = slot;
    site_ = uid % 5 == 0;
    level_ = site_ ? 1 : std::clamp(level, 1, 4);
    stopwatch_ = std::make_unique<tesk::Stopwatch>(1.0f / 30.0f);
    productionStart_ = now();
    // Never ticked: the level-4 well's first grass is due as soon as it is switched on.
    continuousTick_ = productionStart_ - kGrassTickMs;
    // Runs before the buy and upgrade effects are created. With no effect to play, a building
    // loaded at level 3 is applied at once instead of waiting for a swap frame.
    setType(uid, level_);
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    shadowTexture_ = content->LoadTexture2D("store/textures/shadow.png", true);
    auraTexture_ = content->LoadTexture2D("store/textures/aura_buildings.png", true);
    buyModel_ = content->CreateModel("store/models/building_buy");
    if (buyModel_) {
        buyModel_->AddAnimation(content->LoadAnimation("store/models/animation/building_buy"));
    }
    upgradeModel_ = content->CreateModel("store/models/building_upgrade");
    if (upgradeModel_) {
        upgradeModel_->AddAnimation(content->LoadAnimation("store/models/animation/building_upgrade"));
    }
    boxModel_ = content->CreateModel("store/models/box_item");
}

Building::~Building() = default;

// Applies a type at once or hands it to awaitSwap. Waiting needs a level above 1 and an upgrade
// effect that has its animation and is idle; if an earlier effect is still running after its swap,
// the new type is applied directly.
void Building::setType(int uid, int level) {
    // A site is always level 1.
    if (uid % 5 == 0) {
        level = 1;
    }
    // A type bought while an upgrade waits for its swap frame replaces what the swap brings: the
    // profile already holds the later purchase. An upgrade waits with it, anything else is now.
    if (upgradePending_) {
        if (level > 1) {
            awaitSwap(uid, level);
            return;
        }
        upgradePending_ = false;
    }
    if (upgradeModel_ && level > 1 && !upgradeModel_->isPlaying() && upgradeModel_->getAnimation(kProcess)) {
        upgradeModel_->play(kProcess);
        awaitSwap(uid, level);
        return;
    }
    applyType(uid, level);
}

// type_ and level_ change now, so that callers already see the upgrade, while model, recipe and
// duration stay the old ones until draw calls applyType. The preload asks for the new files ahead
// of that frame.
void Building::awaitSwap(int uid, int level) {
    upgradePending_ = true;
    pendingLevel_ = level;
    pendingType_ = uid;
    level_ = level;
    type_ = uid;
    preload(uid, level);
}

// Rebuilds all that depends on type and level. When the type code stays the same, as in a plain
// upgrade, working_ survives: the running batch goes on with its old start time and batch size,
// measured against the new duration.
void Building::applyType(int uid, int level) {
    sounds_.removeSound(kProcess);
    // The new model inherits the place of the old one, which loadTypeModel is about to destroy.
    const tesk::Matrix4f kept = placed_ && model_ ? model_->transform : tesk::Matrix4f();
    if (uid != type_) {
        working_ = false;
    }
    type_ = uid;
    level_ = std::clamp(level, 1, 4);
    if (buyModel_ && level_ == 1 && buyModel_->getAnimation(kProcess)) {
        buyModel_->play(kProcess);
    }
    // The old model's cached data stays: other buildings of its type and level, and every
    // model sharing its material, may still draw with it. The level's content group frees it.
    site_ = uid % 5 == 0;
    if (site_) {
        level_ = 1;
    }
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    storageTagModel_ = content->CreateModel(tesk::format("store/models/storage_tag_%i", level_));
    input1_ = input2_ = output_ = 0;
    // setRecipe writes only the entries of its own items, so leftovers of the previous type would
    // otherwise still be consumed or produced.
    outputCount_.fill(0);
    inputCount_.fill(0);
    name_ = tesk::utf8ToWideString("unknown");
    const BuildingType* type = findType(uid);
    const bool known = type != nullptr && isBaseOrBuilt(uid);
    if (known) {
        loadTypeModel(type->base, level_);
        setRecipe(type->base, level_);
    }
    // The level-4 well keeps the duration it had.
    if (!(known && type->base == kWellBase && level_ == 4)) {
        // The mixer's 20000 becomes 13333 here. setRecipe writes no duration for the level-4 well,
        // so dividing there would shrink an already divided value again.
        duration_ = static_cast<uint32_t>(static_cast<float>(duration_) / 1.5f);
    }
    if (model_) {
        model_->transform = kept;
        placed_ = true;
        auraSize_ = model_->getMaxSize() + 10.0f;
    }
    showGround_ = true;
    emitters_.deactivateAll();
    if (model_ && model_->getAnimation(kProcess)) {
        // A tiny step puts the model into the opening pose of its animation before it is paused; a
        // batch still running then sets it going again.
        model_->play(kProcess);
        model_->update(0.0001f);
        model_->setPlaying(false);
        if (working_) {
            model_->setLoop(true);
            model_->resetAnimationFrames();
            model_->SetAnimation(kProcess);
            model_->setPlaying(true);
            emitters_.activateAll();
        }
    }
    // The duration was recomputed: the bonuses apply to it afresh.
    studioBonus_ = cookBonus_ = maintenanceBonus_ = false;
    // The percentage cuts come before the fixed one. A level-1 spinner goes from 20000 to 14000
    // and then to 12000; the other way round it would end at 12600.
    applyStudioCollectionBonus();
    applyCookCollectionBonus();
    applyMaintenanceCollectionBonus();
    // A speed-up in progress halves the fresh duration too, so that its end doubles it back.
    if (fast_) {
        duration_ = static_cast<uint32_t>(static_cast<float>(duration_) * 0.5f);
    }
}

// Builds the file names from type and level, as in mixer_2.mob, and takes an instance of its own
// from the loaded master. On failure model_ stays null, which is why the other methods test it.
void Building::loadTypeModel(int base, int level) {
    const BuildingType* type = findType(base);
    model_.reset();
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    tesk::MOModel* master = content->LoadModel(tesk::format("store/models/%s_%d.mob", type->model, level));
    if (master != nullptr) {
        model_ = master->createInstance();
    }
    if (!model_) {
        tesk::Log::error("%s", type->logLine);
        return;
    }
    if (base == kStorageBase && level == 3) {
        model_->scale = {0.85f, 0.85f, 0.85f};
    }
    model_->AddAnimation(content->LoadAnimation(tesk::format("store/models/animation/%s_%d.mobva", type->model, level)));
}

// A level N building takes up to N of each input and gives as many products: the level-3 mixer
// turns three 301 into three 302. Expects a base with a table row and a level from 1 to 4, since
// both are used unchecked.
void Building::setRecipe(int base, int level) {
    const BuildingType* type = findType(base);
    name_ = tesk::utf8ToWideString(type->nameKey);
    input1_ = type->input1;
    input2_ = type->input2;
    output_ = type->output;
    if (input1_ != 0) {
        inputCount_[input1_] = level;
    }
    if (input2_ != 0) {
        inputCount_[input2_] = level;
    }
    if (output_ != 0) {
        outputCount_[output_] = level;
    }
    fee_ = 0;
    if (base == kWellBase) {
        static constexpr int kCapacity[4] = {5, 7, 10, 1};
        fee_ = level < 4 ? kWellFee : 0;
        wellCapacity_ = kCapacity[level - 1];
        outputCount_[kUidGrass] = wellCapacity_;
        if (level < 4) {
            duration_ = type->durations[level - 1];
        }
        // Applying a well also fills the grass supply in the profile up to the capacity of its
        // level.
        profile_->setItemCount(kUidGrass, wellCapacity_);
    } else {
        duration_ = type->durations[level - 1];
    }
    const char* sound = type->sound.path[level - 1];
    if (sound != nullptr && sounds_.LoadSoundByPath(sound, kProcess)) {
        const float volume = type->sound.volume[level - 1];
        if (volume > 0.0f) {
            sounds_.getSound(kProcess)->setVolume(volume);
        }
    }
}

// Asks for the files that loadTypeModel will need, so the names built here must match the ones
// built there. Codes other than a site or a built type are only logged, but the two gui templates
// are requested in either case.
void Building::preload(int uid, int level) {
    const BuildingType* type = findType(uid);
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    if (type != nullptr && isBaseOrBuilt(uid)) {
        const char* name = type->model;
        content->Preload(tesk::format("store/models/%s_%d.mob", name, level));
        content->Preload(tesk::format("store/models/animation/%s_%d.mobva", name, level));
        if (type->base == 150 || type->base == 155) {
            content->Preload(tesk::format("store/texture/%s_%d", name, level));
        }
        content->Preload(tesk::format("store/texture/%s_%d_diffuse", name, level));
        content->Preload(tesk::format("store/texture/%s_%d_specular", name, level));
    } else {
        tesk::Log::error("Preload building error, type:%i level:%i", uid, level);
    }
    content->Preload("store/gui/scene_replace_tmpl.ui");
    content->Preload("store/gui/scene_update_tmpl.ui");
}

// Cuts 30 percent off the current duration. The flag makes repeated calls harmless; applyType
// clears it because the duration is then computed anew.
void Building::applyStudioCollectionBonus() {
    if (!studioBonus_ && isStudioType(type_) && profile_->isCollectionActive(kCollectionStudio)) {
        duration_ -= static_cast<uint32_t>(static_cast<float>(duration_) * 0.3f);
        studioBonus_ = true;
    }
}

void Building::applyCookCollectionBonus() {
    if (!cookBonus_ && isCookType(type_) && profile_->isCollectionActive(kCollectionCook)) {
        duration_ -= static_cast<uint32_t>(static_cast<float>(duration_) * 0.3f);
        cookBonus_ = true;
    }
}

// Takes two seconds off whatever the type, and stops at 0 for durations shorter than that.
void Building::applyMaintenanceCollectionBonus() {
    if (!maintenanceBonus_ && profile_->isCollectionActive(kCollectionMaintenance)) {
        duration_ = shorten(duration_, 2000);
        maintenanceBonus_ = true;
    }
}

// Type code plus level gives the code asked for: a mixer 111 at level 2 asks for 113, and the site
// 110, held at level 1, asks for 111.
bool Building::isUpgradeUnlocked() const { return profile_ != nullptr && profile_->isPurchaseUnlocked(type_ + level_); }

// ---- production ---------------------------------------------------------------------------

void Building::startWork(bool restartSound) {
    if (model_ && model_->getAnimation(kProcess)) {
        model_->setLoop(true);
        model_->resetAnimationFrames();
        model_->SetAnimation(kProcess);
        model_->setPlaying(true);
    }
    emitters_.activateAll();
    if (tesk::Sound* sound = sounds_.getSound(kProcess)) {
        // The level-4 well passes true and its sound starts over; an ordinary batch passes false.
        if (restartSound) {
            sound->stop();
            sound->play();
        } else {
            sound->playFadeOut();
        }
    }
}

// Ends only what is seen and heard. working_ and continuous_ are left to the caller.
void Building::stopWork() {
    if (model_) {
        model_->resetAnimationFrames();
        model_->setPlaying(false);
    }
    emitters_.deactivateAll();
    if (tesk::Sound* sound = sounds_.getSound(kProcess)) {
        sound->stop();
    }
}

// Starts a batch, or switches the level-4 well on or off, and reports the outcome as a code.
// Inputs leave the profile only after all checks have passed, so a missing input costs nothing.
int Building::startProduction() {
    if (site_ || working_) {
        return kBusy;
    }
    wellGiven_ = 0;
    if (type_ == kUidWell && level_ == 4) {
        // working_ stays false for this well, so updateProduction and completeProduction leave it
        // alone; runContinuousWell does the paying and planting.
        continuous_ = !continuous_;
        // The first grass comes at once; only a second since the last tick is kept, so that
        // switching off and on again never pays twice in a second.
        if (continuous_) {
            startWork(true);
        } else {
            stopWork();
        }
        return kStarted;
    }
    batch_ = 0;
    // Both inputs of a recipe carry the same count, the level, so the first one found sets the
    // batch size.
    for (int uid = 300; uid < kCodes; ++uid) {
        if (inputCount_[uid] != 0) {
            batch_ = inputCount_[uid];
            break;
        }
    }
    // Can be charged before the stock is checked because only wells have a fee, and they have no
    // inputs that could be missing.
    if (fee_ != 0 && !profile_->addMoney(-fee_, kMoneyProductionFee, getLevelCode())) {
        return kFeeRefused;
    }
    // First and second follow ascending item codes, not input1_ and input2_: for the cheese recipe
    // 313 counts as first and 315 as second.
    int inputs = 0;
    int firstStock = 0;
    int secondStock = 0;
    for (int uid = 300; uid < kCodes; ++uid) {
        if (inputCount_[uid] == 0) {
            continue;
        }
        const int stock = profile_->getItemCount(uid);
        // A short stock shrinks the batch: at level 3 with stocks of 2 and 5, two of each are
        // used. An empty stock does not lower it to 0, since the checks below report it instead.
        if (stock != 0 && stock < batch_) {
            batch_ = stock;
        }
        (inputs == 0 ? firstStock : secondStock) = stock;
        ++inputs;
    }
    if (type_ != kUidWell) {
        if (inputs >= 2) {
            if (firstStock == 0) {
                return secondStock != 0 ? kFirstInputMissing : kInputsMissing;
            }
            if (secondStock == 0) {
                return kSecondInputMissing;
            }
        } else if (inputs == 1 && firstStock == 0) {
            return kFirstInputMissing;
        }
    }
    // Without a storage on the field the boxes rise from the building itself.
    const Building* storage = scene_ != nullptr ? scene_->findStorage() : nullptr;
    const tesk::Vector3f to = getPosition();
    const tesk::Vector3f from = storage != nullptr ? storage->getPosition() : to;
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    for (int uid = 300; uid < kCodes; ++uid) {
        if (inputCount_[uid] == 0) {
            continue;
        }
        for (int n = 0; n < batch_; ++n) {
            InputBox box;
            // A negative start time staggers the boxes. With two already in the list, the next
            // begins at -0.12 and, as t grows by 2 per second, waits 0.06 seconds. Boxes still
            // flying from an earlier batch count too.
            box.t = -0.06f * static_cast<float>(inputBoxes_.size());
            box.from = from;
            box.to = to;
            box.uid = uid;
            if (const char* file = Item::modelFileOf(uid)) {
                if (tesk::MOModel* master = content->LoadModel(file)) {
                    box.model = master->createInstance();
                }
            }
            inputBoxes_.push_back(std::move(box));
        }
        // The stock is paid here in one go; the boxes are only for show, and their arrival changes
        // nothing.
        profile_->setItemCount(uid, profile_->getItemCount(uid) - batch_);
    }
    productionStart_ = now();
    working_ = true;
    startWork(false);
    return kStarted;
}

float Building::frameSeconds() const {
    return tesk::DeviceManager::getInstance()->getFrameTime();
}

// Throws one product from the top of the building and hands it to the scene. The counter goes down
// before the checks, so a product that cannot be made is logged once per piece and not retried for
// ever.
void Building::dropProduct() {
    --pendingDrops_;
    lastDropTime_ = now();
    if (!Item::isModelCode(dropUid_)) {
        tesk::Log::error("Building::updateProduction() Product %d has no model and is not made\n", dropUid_);
        return;
    }
    if (scene_ == nullptr) {
        tesk::Log::error("Building::updateProduction() No scene takes product %d\n", dropUid_);
        return;
    }
    auto item = std::make_unique<Item>(dropUid_, profile_);
    const tesk::Vector3f p = getPosition();
    item->throwFrom(p.x, p.y, model_ ? model_->getMaxSize() : 0.0f);
    scene_->registerItem(std::move(item));
}

void Building::updateInputBoxes() {
    // The cap keeps a long frame from making the boxes jump: t grows by at most about 0.044 per
    // call, and a whole flight of 0.5 seconds stays visible.
    const float dt = std::clamp(stopwatch_->elapsed(), 0.0f, kMaxBoxStep);
    for (size_t index = 0; index < inputBoxes_.size();) {
        InputBox& box = inputBoxes_[index];
        box.t += 2.0f * dt;
        tesk::Vector3f p = box.t <= 0.0f ? box.from : (box.t >= 1.0f ? box.to : box.from + (box.to - box.from) * box.t);
        // Lifts the box along an arc that peaks 300 units up at t = 0.5. The value is negative
        // while a box waits, but it is not drawn then.
        p.z += 300.0f * std::sin(kPi * box.t);
        if (box.model) {
            box.model->transform.setTranslation(p);
            if (box.t > 0.0f) {
                box.model->draw();
            }
        }
        // After an erase the next box moves into this index, so the index advances only when
        // nothing was removed.
        if (box.t >= 1.0f) {
            inputBoxes_.erase(inputBoxes_.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
}

// Drops and boxes are handled before the working_ test because products fall after the batch has
// ended, one per call and more than 200 ms apart.
void Building::updateProduction() {
    const uint32_t time = now();
    if (pendingDrops_ > 0 && time - lastDropTime_ > kDropIntervalMs) {
        dropProduct();
    }
    updateInputBoxes();
    if (!working_) {
        return;
    }
    // The unsigned difference stays right even when the millisecond clock wraps past its maximum.
    const uint32_t elapsed = time - productionStart_;
    if (type_ == kUidWell) {
        const float c = duration_ > 0 ? std::clamp(static_cast<float>(elapsed) / static_cast<float>(duration_), 0.0f, 1.0f)
                                      : 1.0f;
        // The well pays out in whole units as time passes, and only the growth since the last call
        // is added. With capacity 5 and 3333 ms, 1000 ms gives 1 and 2000 ms gives 3, so 2 more
        // are added then.
        const int given = static_cast<int>(static_cast<float>(wellCapacity_) * c);
        if (given != wellGiven_) {
            profile_->addFood(given - wellGiven_);
            wellGiven_ = given;
        }
        if (wellGiven_ >= wellCapacity_) {
            stopWork();
            working_ = false;
        }
        return;
    }
    if (elapsed >= duration_) {
        for (int uid = 0; uid < kCodes; ++uid) {
            // The output table only says what is made; how many comes from batch_, which a short
            // stock may have lowered. Grass is left out because wells hand it over as food above.
            if (outputCount_[uid] > 0 && uid != kUidGrass) {
                pendingDrops_ = batch_;
                dropUid_ = uid;
                lastDropTime_ = time;
            }
        }
        stopWork();
        working_ = false;
    }
}

bool Building::completeProduction() {
    if (!working_) {
        return false;
    }
    // Moves the start back by a full duration, so the next updateProduction finds the batch
    // finished and ends it in the usual way, products included.
    productionStart_ = now() - duration_;
    return true;
}

void Building::animate() {
    if (model_) {
        // The animation runs at double pace under the speed-up, in step with the halved duration.
        model_->update(fast_ ? 2.0f * frameSeconds() : frameSeconds());
    }
    animatedThisFrame_ = true;
}

// One paid tick of the level-4 well yields two pieces of grass at random points. The caller makes
// sure there is a scene.
void Building::plantGrass() {
    for (int n = 0; n < 2; ++n) {
        auto grass = std::make_unique<Item>(kUidGrass, profile_);
        const tesk::Vector3f p = scene_->getRandomPoint();
        grass->setPosition(p.x, p.y, p.z);
        scene_->registerItem(std::move(grass));
    }
}

// Pays the grass fee about once a second while the well is switched on. When the money is refused,
// the well switches itself off and the scene is told.
void Building::runContinuousWell() {
    const uint32_t time = now();
    if (!continuous_ || time - continuousTick_ < kGrassTickMs) {
        return;
    }
    if (profile_->addMoney(-kGrassFee, kMoneyProductionFee, getLevelCode())) {
        // The next second counts from now, so a long gap between frames leads to one payment, not
        // several to catch up.
        continuousTick_ = time;
        if (scene_ != nullptr) {
            plantGrass();
        }
        return;
    }
    continuous_ = false;
    stopWork();
    if (scene_ != nullptr) {
        scene_->notifyNoMoney();
    }
}

// Shows how full the storage is by placing boxes on the tags of the tag model. It reads model_
// without a test, so it may be called only when there is one, as draw does.
void Building::drawStorageBoxes() {
    tesk::Renderer* r = renderer();
    if (!boxModel_ || !storageTagModel_ || r == nullptr) {
        return;
    }
    const int used = profile_->getUsedStorage();
    const int room = profile_->getStorageCapacity() + profile_->getExtraStorageCapacity();
    const float f = room > 0 ? static_cast<float>(used) / static_cast<float>(room) : 0.0f;
    const int n = level_ == 1 ? 4 : 8;
    const tesk::Quaternionf turn = tesk::Quaternionf::fromEuler(0.0f, -kPi / 2.0f, 0.0f);
    float glow = 0.0f;
    if (model_->getMeshCount() > 0 && model_->getWrappedMeshAt(0)->getMaterial() != nullptr) {
        glow = model_->getWrappedMeshAt(0)->getMaterial()->highlight;
    }
    for (int u = 1; u <= n; ++u) {
        // Box u of n appears once the fill reaches u/n: at level 1, 30 of 50 is 0.6 and shows two
        // of four. The first box appears with any stock at all, however small.
        const bool shown = f >= static_cast<float>(u) / static_cast<float>(n) || (u == 1 && used != 0);
        tesk::MOTag* tag = storageTagModel_->getTag(tesk::format("tag_box_item_%i", u));
        if (!shown || tag == nullptr) {
            continue;
        }
        r->pushMatrix();
        // The building's transform becomes the world matrix because the tag positions are relative
        // to the building.
        r->setMatrix(tesk::Renderer::kWorld, model_->transform);
        boxModel_->transform =
            tesk::Matrix4f::fromRotationTranslation(tesk::Quaternionf::multiply(tag->rotation, turn), tag->position);
        if (boxModel_->getMeshCount() > 0 && boxModel_->getWrappedMeshAt(0)->getMaterial() != nullptr) {
            boxModel_->getWrappedMeshAt(0)->getMaterial()->highlight = glow;
        }
        boxModel_->draw();
        r->popMatrix();
    }
}

void Building::draw(bool flag) {
    // The level-1 mixer has its duration rewritten on each draw, so that the 4000 ms of the
    // tutorial end together with it. 13333 is the table's 20000 divided by 1.5 and 6666 is its
    // half under the speed-up; a change in the table must be repeated here. With a bonus applied,
    // the duration is left as it is.
    if (type_ == 111 && level_ == 1) {
        if (profile_->isTutorialActive()) {
            duration_ = 4000;
        } else if (!studioBonus_ && !cookBonus_ && !maintenanceBonus_) {
            duration_ = fast_ ? 6666 : 13333;
        }
    }
    runContinuousWell();
    if (site_) {
        return;
    }
    // While the scene is modal no batch ends, no product drops and no input box moves.
    if (scene_ == nullptr || !scene_->isModalStatus()) {
        updateProduction();
    }
    applyHighlight();
    tesk::Renderer* r = renderer();
    const float frame = frameSeconds();
    if (model_) {
        if (type_ == kUidStorage) {
            drawStorageBoxes();
        }
        // The building stays hidden until the buy effect has passed its swap frame, then appears
        // beneath the rest of the effect.
        const bool hiddenByBuy = buyModel_ && buyModel_->isPlaying() && buyModel_->getFrame() <= kUpgradeSwapFrame;
        if (!hiddenByBuy) {
            model_->draw();
        }
        if (buyModel_ && buyModel_->isPlaying()) {
            if (r != nullptr) {
                r->setRenderState(kRsCullClockwise, 0);
            }
            buyModel_->transform = model_->transform;
            if (upgradeModel_) {
                upgradeModel_->scale = {1.5f, 1.5f, 1.5f};
            }
            buyModel_->update(frame);
            buyModel_->draw();
        }
    }
    if (upgradeModel_ && upgradeModel_->isPlaying()) {
        if (r != nullptr) {
            r->setRenderState(kRsCullClockwise, 0);
        }
        upgradeModel_->scale = {3.0f, 3.0f, 3.0f};
        tesk::Matrix4f place = model_ ? model_->transform : tesk::Matrix4f();
        // Clears the z terms of the building's matrix, so that the effect keeps its position but
        // stands upright, turned about z alone.
        for (int index : {2, 6, 8, 9}) {
            place[index] = 0.0f;
        }
        place[10] = 1.0f;
        setRotationZ(place, kUpgradeTurn);
        upgradeModel_->transform = place;
        upgradeModel_->update(frame);
        upgradeModel_->draw();
    }
    // An effect that stopped (or never ran) before its swap frame still applies the upgrade.
    if (upgradePending_ &&
        (!upgradeModel_ || !upgradeModel_->isPlaying() || upgradeModel_->getFrame() > kUpgradeSwapFrame)) {
        upgradePending_ = false;
        applyType(pendingType_, pendingLevel_);
    }
    emitters_.updateAll();
    if (flag) {
        updateProgressBar();
    }
    animatedThisFrame_ = false;
}

// The shadow is drawn for any built building with a model, the aura only during a timed batch; the
// level-4 well never sets working_ and so has none.
void Building::drawGroundEffects() {
    if (site_ || !showGround_ || !model_) {
        return;
    }
    drawShadow(shadowTexture_, 1.5f * model_->getMaxSize());
    if (!working_) {
        return;
    }
    const uint32_t time = now();
    const float d = static_cast<float>(time - productionStart_);
    const float total = static_cast<float>(duration_);
    float k = 1.0f;
    // The aura grows over the first 500 ms and shrinks over the last 300. Of 13333 ms, both 250
    // and 13183 give k = 0.5. The end is tested first, so it wins when a short duration makes the
    // two overlap.
    if (d > total - 300.0f) {
        k = std::max(0.0f, (total - d) / 300.0f);
    } else if (d < 500.0f) {
        k = d / 500.0f;
    }
    const float t = static_cast<float>(time);
    // The blend factor swings between about -0.32 and 0.32. Green therefore moves between 203 and
    // 228, while red rises from 0 to 81 and is held at 0 for the negative half.
    const uint32_t colour = blend(0xFFFFD800u, 0xFFFFFFFFu, std::sin(t * 0.001f) / kPi);
    drawAura(auraTexture_, 1, (2.0f * std::sin(t * 0.01f) + auraSize_) * k, colour);
}

// Wells and storages show their stock; the other buildings show the progress of the batch and hide
// the bar when idle.
void Building::updateProgressBar() {
    if (progressBar_ == nullptr) {
        return;
    }
    float value = 0.0f;
    const bool stock = type_ == kUidWell || type_ == kUidStorage;
    if (type_ == kUidWell) {
        value = wellCapacity_ > 0 ? profile_->getShownWellSupply() / static_cast<float>(wellCapacity_) : 0.0f;
    } else if (type_ == kUidStorage) {
        const int room = profile_->getStorageCapacity() + profile_->getExtraStorageCapacity();
        value = room > 0 ? static_cast<float>(profile_->getUsedStorage()) / static_cast<float>(room) : 0.0f;
        if (value > 0.0f) {
            // Keeps a sliver visible for even the smallest stock: 0.044 comes out as 4 percent.
            value = std::max(value, 0.044f);
        }
    } else if (working_ && duration_ > 0) {
        value = static_cast<float>(now() - productionStart_) / static_cast<float>(duration_);
    }
    if (stock) {
        // set_percent gets a truncated integer, so a value a hair under 1 would show 99. Stock
        // above the capacity is also held at 100.
        if (value >= 0.9999999f) {
            value = 1.0f;
        } else if (value <= 1.1920929e-7f) {
            value = 0.0f;
        }
    } else if (!site_) {
        progressBar_->set_visible(working_);
    }
    progressBar_->set_percent(static_cast<int32_t>(value * 100.0f));
}

// Halves the duration of a running batch as well: at 6700 of 13333 ms the limit drops to 6666 and
// the batch ends with the next update. The flag keeps a second call from halving again.
void Building::setFastMode() {
    if (!fast_) {
        duration_ = static_cast<uint32_t>(static_cast<float>(duration_) * 0.5f);
        fast_ = true;
    }
}

void Building::clearFastMode() {
    if (fast_) {
        // The half millisecond lost in halving does not come back: 13333 became 6666 and returns
        // as 13332.
        duration_ *= 2;
        fast_ = false;
    }
}

void Building::setPickId(bool enabled, uint32_t id) {
    // Without a mesh there is nothing to draw for picking, so the id is left unchanged.
    if (model_ && model_->getFirstMesh() != nullptr) {
        Entity::setPickId(enabled, id);
    }
}

// Adds one circle that stands for the building. A size of 160 gives a radius of 100 with the
// centre raised by 50. Sites load a model too, so they can be picked although draw does not show
// them.
void Building::collectPickCircles(std::vector<PickCircle>& out) {
    if (!model_) {
        return;
    }
    const float r = model_->getMaxSizeXY() / 1.6f;
    const tesk::Vector3f p = model_->transform.getTranslation();
    out.push_back(PickCircle{r, p.x, p.y, p.z + 0.5f * r, pickId_});
}

}  // namespace vek
