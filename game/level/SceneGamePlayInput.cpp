// The pointer side of the play scene: the pick under the pointer every drawn frame, and what a
// press, a sweep and a release do on the field. The HUD sees every event first.
#include "core/Timer.h"
#include "core/Variable.h"
#include "graphics/Renderer.h"
#include "hud/GameMenu.h"
#include "level/PlayRules.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/EntityMath.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"

namespace vek {

namespace {

constexpr int32_t kLeftButton = 1;
constexpr int32_t kCarId = 1;
constexpr int32_t kPlaneId = 2;
// Pick ids of the walkers are this base plus their index: collectPickCircles adds it and
// onPointerUp subtracts it, so both must keep using the same base.
constexpr int32_t kFirstWalkerId = 1000;
constexpr float kVehicleRadius = 120.0f;
constexpr float kGrassRadius = 80.0f;
constexpr int kReasonFee = 3;

// Tutorial locks of the field.
constexpr int32_t kLockPlanting = 1;
constexpr int32_t kLockStorage = 2;
constexpr int32_t kLockCar = 3;
constexpr int32_t kLockPlane = 4;
constexpr int32_t kLockMoles = 11;
constexpr int32_t kLockTargets = 12;
constexpr int32_t kLockBears = 13;
constexpr int32_t kLockProduction = 14;
constexpr int32_t kLockMixer = 15;
constexpr int32_t kLockWell = 16;

// These three types take their own path: a sweep passes them by, and collectItem starts their
// effect instead of sending them to the storage.
bool isFirstProduct(int type) {
    return type >= 326 && type <= 328;
}

bool isPlayStatus(GameStatus status) {
    return status == GAME_STATUS_PLAY || status == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ;
}

}  // namespace

bool SceneGamePlay::isGameInputStatus() const {
    return PlayRules::isGameInputStatus(getStatus());
}

// When the HUD takes the move, the base scene gets (-1, -1) instead of the real position, so the
// field has no pointer while it is over the HUD.
void SceneGamePlay::onPointerMove(int32_t x, int32_t y) {
    if (menu_->onPointerMove(x, y)) {
        fieldHoverX_ = -1;
        fieldHoverY_ = -1;
        SceneGame::onPointerMove(-1, -1);
        return;
    }
    SceneGame::onPointerMove(x, y);
    if (isGameInputStatus()) {
        fieldHoverX_ = x;
        fieldHoverY_ = y;
        if (isPlayStatus(getStatus())) {
            // The sweep relies on the hovered id that the last pick() stored, not on x and y, and
            // it does nothing unless a press has armed it.
            collectHoveredItem(true);
        }
    }
}

// The base scene hears about the press in any case; sweeping is armed only by a left press that
// the HUD left alone in an input status. Clearing collectedWhileSweeping_ here makes that flag
// describe this one press.
void SceneGamePlay::onPointerDown(int32_t x, int32_t y, int32_t button) {
    SceneGame::onPointerDown(x, y, button);
    if (!menu_->onPointerDown(x, y, button) && isGameInputStatus() && button == kLeftButton) {
        collectArmed_ = true;
        collectedWhileSweeping_ = false;
    }
}

void SceneGamePlay::onPointerUp(int32_t x, int32_t y, int32_t button) {
    // Disarmed before any of the early returns below, so a release that the HUD takes still ends
    // the sweep.
    collectedThisPress_ = 0;
    collectArmed_ = false;
    // Read once before the HUD handles the release. The play check further down uses this copy,
    // while isGameInputStatus() asks for the status again after the HUD has had its turn.
    const GameStatus status = getStatus();
    if (status == GAME_STATUS_PLAY || status == GAME_STATUS_TUTORIAL_DIALOG ||
        status == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ) {
        SceneGame::onPointerUp(x, y, button);
    }
    menu_->hideHoverHintOnClick();
    if (menu_->onPointerUp(x, y, button) || !isGameInputStatus() || button != kLeftButton) {
        return;
    }
    const int32_t hovered = getHoveredId();
    // The walker's answer comes before the play check, so it works in every status that accepts
    // game input. There is no return: in play, id 1000 also lies within 1 to 9999 and goes on to
    // clickHovered.
    if (hovered == kFirstWalkerId || hovered == kFirstWalkerId + 1) {
        const size_t walker = static_cast<size_t>(hovered - kFirstWalkerId);
        playSound("click");
        npcPauses_[walker] = 2.0f;
        // An animation that is still running is left to finish; a quick second click only renews
        // the pause.
        if (npcClicks_[walker] != nullptr && !npcClicks_[walker]->isPlaying()) {
            npcClicks_[walker]->setLoop(false);
            npcClicks_[walker]->play("process");
        }
    }
    if (!isPlayStatus(status)) {
        return;
    }
    if (hovered >= 1 && hovered <= 9999) {
        clickHovered(hovered);
    } else if (hovered == -1 && isLockClear(kLockPlanting) && !collectedWhileSweeping_) {
        const tesk::Vector3f& ground = getPointerGround();
        const tesk::Rect field = getFieldRect();
        if (ground.x >= field.left && ground.x <= field.right && ground.y >= field.top && ground.y <= field.bottom) {
            clickGround(ground.x, ground.y, ground.z);
        }
    }
    // clickHovered arms collecting again for its own use, so both members are reset once more;
    // otherwise moving the pointer after the release would go on collecting.
    collectedThisPress_ = 0;
    collectArmed_ = false;
}

// Turns the result of a startProduction() call already made into sounds, combo, events and
// notices. The well passes productionEvents as false: its event 17 then carries 0, event 20 is not
// fired, and any combo is left to the caller.
void SceneGamePlay::handleProduction(Building& building, int32_t result, bool productionEvents) {
    switch (result) {
    case Building::kStarted: {
        if (productionEvents) {
            gainCombo(1.0f);
        }
        // A workshop's click carries its level parameter, which the tutorial's waits compare.
        const int32_t parameter = productionEvents ? GameMenu::buildingParamByLevel(building.getType()) : 0;
        triggers_.fireEvent(17, building.getType(), tesk::Variable(parameter));
        if (productionEvents) {
            triggers_.fireEvent(20, building.getType(), tesk::Variable(parameter));
        }
        break;
    }
    case Building::kFeeRefused:
        playSound("sfx_nothing");
        // The dry well's notice asked for this click: the money's answer takes its place.
        if (building.getType() - building.getType() % 5 == kUidWellSite) {
            withdrawWellNotice(true);
        }
        notifyRefusal(kRefusalMoney);
        break;
    case Building::kFirstInputMissing:
        playSound("sfx_nothing");
        // One input is lacking here, so 0 fills the second place; kInputsMissing passes both.
        notifyMissingIngredient(building, building.getInput1(), 0);
        break;
    case Building::kSecondInputMissing:
        playSound("sfx_nothing");
        notifyMissingIngredient(building, building.getInput2(), 0);
        break;
    case Building::kInputsMissing:
        playSound("sfx_nothing");
        notifyMissingIngredient(building, building.getInput1(), building.getInput2());
        break;
    default:
        break;
    }
}

// Tries the possible owners of the id in turn. Vehicles and buildings end the search even when a
// lock or their state makes the click do nothing, while bears, moles, targets and items are tried
// one after another.
void SceneGamePlay::clickHovered(int32_t hovered) {
    ProfileManager& player = profile();
    if (hovered == kCarId || hovered == kPlaneId) {
        const int type = hovered == kCarId ? 1 : 2;
        // A vehicle reacts only when its own lock is clear and the profile reports it ready. Its
        // load is cleared before the shop opens; event 8 then carries 0 for the car and 1 for the
        // plane.
        if (isLockClear(hovered == kCarId ? kLockCar : kLockPlane) && player.isTransportReady(type)) {
            playSound("menu_click");
            player.clearTransportLoad(type);
            setStatus(type == 1 ? GAME_STATUS_SHOP_SELL : GAME_STATUS_SHOP_BUY);
            triggers_.fireEvent(8, type - 1, tesk::Variable(int32_t{0}));
        }
        return;
    }
    for (const std::unique_ptr<Building>& owned : buildings_) {
        Building& building = *owned;
        if (static_cast<int32_t>(building.getPickId()) != hovered) {
            continue;
        }
        // Types come in blocks of five, and the remainder is the place within the block: 107 gives
        // 107 - 2 = 105, the storage, and 113 gives 110.
        const int block = building.getType() - building.getType() % 5;
        if (block == 105) {
            if (isLockClear(kLockStorage)) {
                playSound("menu_click");
                // With the car ready, the storage leads to the selling screen, as the car does,
                // but the transport load is not cleared on this way. Otherwise it shows the stock.
                setStatus(player.isTransportReady(1) ? GAME_STATUS_SHOP_SELL : GAME_STATUS_SHOP_STORAGE);
                triggers_.fireEvent(8, 0, tesk::Variable(int32_t{0}));
            }
        } else if (block == 100) {
            if (isLockClear(kLockWell)) {
                // A level 4 well tries to start on every click. Below that level it starts only
                // when no water is left, and a click with water in stock does nothing.
                if (player.getWellLevel() == 4) {
                    handleProduction(building, building.startProduction(), false);
                } else if (player.getItemCount(kUidWater) == 0) {
                    const int32_t result = building.startProduction();
                    if (result == Building::kStarted) {
                        // Given here because handleProduction skips the combo when
                        // productionEvents is false; the level 4 branch above gives none.
                        gainCombo(1.0f);
                    }
                    handleProduction(building, result, false);
                }
            }
        } else if (isLockClear(block == 110 ? kLockMixer : kLockProduction)) {
            handleProduction(building, building.startProduction(), true);
        }
        return;
    }
    bool handled = false;
    if (isLockClear(kLockBears)) {
        for (Creature* creature : creatureView_) {
            if (static_cast<int32_t>(creature->getPickId()) == hovered) {
                // Any creature with this id marks the click as handled, which keeps the mole step
                // below from running, but only a bear is clicked.
                if (creature->getType() == Creature::kBear) {
                    creature->click();
                }
                handled = true;
                break;
            }
        }
    }
    // Mode 2 is what hitEntity sets after a blow, so no further mole can be hit until the cursor
    // leaves that mode.
    if (isLockClear(kLockMoles) && pointerOverMole_ && !handled && cursorMode_ != 2) {
        for (const std::unique_ptr<Entity>& entity : molesAndTargets_) {
            if (static_cast<int32_t>(entity->getPickId()) == hovered) {
                hitEntity(*entity);
                break;
            }
        }
    }
    if (isLockClear(kLockTargets)) {
        for (const std::unique_ptr<Entity>& entity : molesAndTargets_) {
            // Moles share this list but are left to hitEntity above, so one release cannot click
            // the same mole twice.
            if (entity->getKind() != Entity::kMole && static_cast<int32_t>(entity->getPickId()) == hovered) {
                entity->click();
                gainCombo(1.0f);
                break;
            }
        }
    }
    // onPointerUp has disarmed collecting by now, and collectHoveredItem would return at once
    // without this. Passing false lets a click take the types that a sweep skips.
    collectArmed_ = true;
    collectHoveredItem(false);
}

void SceneGamePlay::clickGround(float x, float y, float z) {
    ProfileManager& player = profile();
    // The stock is checked before the well's level, so even a level 4 well has to hold water
    // before grass can be planted.
    if (player.getItemCount(kUidWater) == 0) {
        notifyRefusal(kRefusalWell);
        return;
    }
    const bool paid = player.getWellLevel() == 4;
    if (paid) {
        // A level 4 well charges 2 per click instead of taking water. A refused payment returns
        // before anything is planted, so no grass comes free.
        if (!player.addMoney(-2, kReasonFee, kUidGrass)) {
            notifyRefusal(kRefusalMoney);
            return;
        }
    } else {
        player.removeItem(kUidWater);
    }
    for (int blade = 0; blade < 4; ++blade) {
        const tesk::Vector2f at = randomPointInCircle(x, y, kGrassRadius);
        Item* grass = registerItem(std::make_unique<Item>(kUidGrass, &player));
        grass->setPosition(at.x, at.y, 0.0f);
    }
    gainCombo(paid ? 0.1f : 1.0f);
    // Fired after the stock has changed, so the event carries what remains; on the paid way that
    // is the unchanged count.
    triggers_.fireEvent(1, kUidWater, tesk::Variable(static_cast<int32_t>(player.getItemCount(kUidWater))));
}

void SceneGamePlay::collectHoveredItem(bool sweeping) {
    // Without the test for 0, an item whose own pick id is 0 would match.
    if (!collectArmed_ || getHoveredId() == 0) {
        return;
    }
    for (const std::unique_ptr<Item>& item : items_) {
        if (!item->isPickable() || static_cast<int32_t>(item->getPickId()) != getHoveredId()) {
            continue;
        }
        if (sweeping && isFirstProduct(item->getType())) {
            return;
        }
        collectItem(*item);
        if (sweeping) {
            // Set even if collectItem was refused by a full storage, so the release that ends such
            // a sweep does not plant either.
            collectedWhileSweeping_ = true;
        }
        return;
    }
}

// Two ways lead to the shared event 1 at the end. The first products are picked up with their own
// position as the target and do not depend on what addItem answers; everything else must be
// accepted by addItem first.
void SceneGamePlay::collectItem(Item& item) {
    ProfileManager& player = profile();
    const int type = item.getType();
    if (isFirstProduct(type)) {
        item.pickUp(Item::kCollectedByPlayer, false);
        item.setTarget(item.getPosition());
        startFirstProductEffect(type);
        player.addItem(type);
        playSound("click");
    } else {
        // Adding comes before pickUp, so a product that does not fit is left on the field
        // untouched and can be collected later.
        if (!player.addItem(type)) {
            notifyRefusal(kRefusalStorage);
            return;
        }
        ++collectedThisPress_;
        item.pickUp(Item::kCollectedByPlayer, false);
        if (Building* storage = findStorage(); storage != nullptr) {
            item.setTarget(storage->getPosition());
            if (tesk::MOModel* model = storage->getModel(); model != nullptr) {
                model->setLoop(false);
                model->play("process");
            }
        }
        playSound("click");
        gainCombo(1.0f);
        triggers_.fireEvent(18, 0, tesk::Variable(int32_t{0}));
    }
    triggers_.fireEvent(1, type, tesk::Variable(static_cast<int32_t>(player.getItemCount(type))));
}

void SceneGamePlay::hitEntity(Entity& entity) {
    entity.click();
    // The hits are read after click(), so the combo and event 4 depend on the state the blow left
    // behind. Entities that are not moles get the click and nothing more.
    if (const auto* mole = dynamic_cast<const Mole*>(&entity); mole != nullptr && mole->getHitsLeft() > 0) {
        setCursorMode(2);
        gainCombo(1.0f);
        triggers_.fireEvent(4, 1, tesk::Variable(int32_t{0}));
    }
}

// Mode and time are recorded even while the mole lock holds, and only the cursor's picture is left
// alone then. Setting the current mode again returns early and does not restart cursorModeTime_.
void SceneGamePlay::setCursorMode(int32_t mode) {
    if (mode == cursorMode_) {
        return;
    }
    cursorMode_ = mode;
    cursorModeTime_ = tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).total;
    if (!isLockClear(kLockMoles)) {
        return;
    }
    if (mode == 0) {
        showDefaultCursor();
        return;
    }
    defaultCursorShown_ = false;
    if (mode == 1 || mode == 3) {
        // A cursor that is not there leaves the present picture in place; the mode itself still
        // counts.
        if (hammerCursors_[0] != nullptr) {
            platform::Cursor::set(hammerCursors_[0].get());
        }
    } else if (mode == 2) {
        if (hammerCursors_[1] != nullptr) {
            platform::Cursor::set(hammerCursors_[1].get());
        }
    }
}

// The order is the priority, because firstHit takes the first circle that is hit: bears, then
// moles and targets, items, buildings, walkers and vehicles. Moving a block changes what a click
// on overlapping things reaches.
void SceneGamePlay::collectPickCircles(std::vector<PickCircle>& out) {
    for (Creature* creature : creatureView_) {
        if (creature->getType() == Creature::kBear) {
            creature->collectPickCircles(out);
        }
    }
    for (const std::unique_ptr<Entity>& entity : molesAndTargets_) {
        entity->collectPickCircles(out);
    }
    for (const std::unique_ptr<Item>& item : items_) {
        // Grass gets no circle, so the ray passes through it and the ground beneath can still be
        // planted.
        if (item->getType() != kUidGrass) {
            item->collectPickCircles(out);
        }
    }
    for (const std::unique_ptr<Building>& building : buildings_) {
        building->collectPickCircles(out);
    }
    if (levelIndex_ < 7 || levelIndex_ > 11) {
        for (size_t walker = 0; walker < npcs_.size(); ++walker) {
            if (const tesk::MOModel* model = npcs_[walker]; model != nullptr) {
                const float radius = model->getMaxSizeXY();
                const tesk::Vector3f at = model->transform.getTranslation();
                // The centre is raised by the radius so that the sphere rests on the model's
                // position: radius 50 at height 0 reaches from 0 to 100.
                out.push_back({radius, at.x, at.y, at.z + radius, static_cast<uint32_t>(kFirstWalkerId + walker)});
            }
        }
    }
    for (const auto& [tag, id] : {std::pair{carTag_, kCarId}, std::pair{planeTag_, kPlaneId}}) {
        if (tag != nullptr) {
            tesk::Matrix4f matrix;
            tag->getMatrix(matrix);
            const tesk::Vector3f at = matrix.getTranslation();
            out.push_back({kVehicleRadius, at.x, at.y, at.z, static_cast<uint32_t>(id)});
        }
    }
}

// Returns the id of the first circle in the list that the ray meets, not the nearest one; distance
// plays no part beyond having to be positive. No hit gives -1.
int32_t SceneGamePlay::firstHit(tesk::Renderer& renderer, const std::vector<PickCircle>& circles,
                                const tesk::Vector3f& direction, const tesk::Vector3f& origin) {
    for (const PickCircle& circle : circles) {
        if (intersectRaySphere(renderer, direction, origin, {circle.x, circle.y, circle.z}, circle.radius) > 0.0f) {
            return static_cast<int32_t>(circle.pickId);
        }
    }
    return -1;
}

void SceneGamePlay::pick() {
    tesk::Renderer* r = renderer();
    if (r == nullptr) {
        // Without a renderer, the hovered id keeps its last value.
        return;
    }
    const float x = static_cast<float>(getPointerX());
    const float y = static_cast<float>(getPointerY());
    tesk::Vector3f origin;
    tesk::Vector3f far;
    // The pointer is unprojected at depths 0 and 1, and the line between the two points is the ray
    // into the field.
    r->unproject({x, y, 0.0f}, origin);
    r->unproject({x, y, 1.0f}, far);
    tesk::Vector3f direction = far - origin;
    direction.normalize();
    // The member vector is cleared rather than built anew, which keeps its memory for the next
    // pick.
    pickCircles_.clear();
    collectPickCircles(pickCircles_);
    setHoveredId(firstHit(*r, pickCircles_, direction, origin));
}

}  // namespace vek
