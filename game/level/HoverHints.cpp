// The play scene's highlights and hover hint: what the pointer rests on glows (where the
// tutorial allows it) and, once the HUD's timer says so, the HUD's hint describes it.
#include <algorithm>

#include "hud/GameMenu.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/TypeCodes.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"

namespace vek {

namespace {

// These two pick ids belong to the vehicles and are tested before any item or building, so nothing
// else on the field can be described under them.
constexpr int32_t kCarId = 1;
constexpr int32_t kPlaneId = 2;
constexpr int32_t kLastHintId = 9999;
constexpr int32_t kHintOffset = 30;
constexpr int32_t kBoardHintOffset = 20;
constexpr int32_t kUidMixer = 111;
constexpr float kTransportGlow = 1.5f;

// Kinds of the HUD's hint window.
enum HintKind : int32_t {
    kBuildingHint = 0,
    kBoardHint = 1,
    kStorageHint = 2,
    kTextHint = 4,
    kWellHint = 5,
    kFullWellHint = 6
};

// Statuses in which the field takes the pointer.
bool isInputStatus(int32_t status) {
    // The first test relies on the numeric order of the statuses: one added between the two bounds
    // takes the pointer without being named here.
    return (status >= GAME_STATUS_NONE && status <= GAME_STATUS_TO_PAUSE) || status == GAME_STATUS_UNPAUSE ||
           status == GAME_STATUS_TO_HELP_ANIMALS || status == GAME_STATUS_TO_HELP_ACHIEVE ||
           status == GAME_STATUS_COLLECTIONS_SCREEN_APPLY || status == GAME_STATUS_GOALS_SCREEN_CONTINUE ||
           status == GAME_STATUS_EXIT || status == GAME_STATUS_RESTART || status == 33 || status == 37 ||
           status == 39;
}

// Writes to the material of the first mesh only. The value stays there until it is written again,
// so callers pass 0 to end a glow; a missing model, mesh or material is passed over.
void setGlow(tesk::MOModel* model, float glow) {
    if (model == nullptr || model->getMeshCount() == 0) {
        return;
    }
    if (tesk::MOMaterial* material = model->getWrappedMeshAt(0)->getMaterial()) {
        material->highlight = glow;
    }
}

// Fills the fields that a building's own hint and its board hint share, with one duration in both
// times. The caller still has to set the kind, and a building without a name key gets an empty
// title.
void describeBuilding(const Building& building, HoverHintContent& content) {
    const char* key = Building::nameKeyOf(building.getType());
    content.title = key != nullptr ? key : "";
    content.level = building.getLevel();
    content.icons = {building.getInput1(), building.getInput2(), building.getOutput()};
    content.time1 = building.getDuration();
    content.time2 = building.getDuration();
}

}  // namespace

// Gives the lock that gates a building's glow: storage, well and mixer have their own, the rest
// share 14.
int32_t SceneGamePlay::lockOfBuilding(int32_t type) {
    if (type == kUidStorage) {
        return 2;
    }
    if (type == kUidWell) {
        return 16;
    }
    return type == kUidMixer ? 15 : 14;
}

// Glows are refreshed first, then the hint's timer, then the hint itself. Outside the input
// statuses nothing is touched, so glows and hint state stay as the last input frame left them.
void SceneGamePlay::updateHoverHint() {
    if (!isInputStatus(getStatus())) {
        return;
    }
    const int32_t hovered = getHoveredId();
    carHovered_ = hovered == kCarId;
    planeHovered_ = hovered == kPlaneId;
    // The hovered flags above follow the pointer whatever the locks say; only writing the glow
    // depends on them.
    if (car_ && isUnlocked(3)) {
        setGlow(car_.get(), carHovered_ ? kTransportGlow : 0.0f);
    }
    if (plane_ && isUnlocked(4)) {
        setGlow(plane_.get(), planeHovered_ ? kTransportGlow : 0.0f);
    }
    for (const std::unique_ptr<Item>& item : items_) {
        // The sign test must come first: pick ids are compared unsigned, and -1 would turn into
        // 4294967295.
        item->setHighlighted(hovered >= 0 && item->getPickId() == static_cast<uint32_t>(hovered));
    }
    for (const std::unique_ptr<Entity>& entity : molesAndTargets_) {
        // Moles and targets share one list, so the dynamic type decides which of the two locks
        // applies.
        const int32_t lock = dynamic_cast<Mole*>(entity.get()) != nullptr ? 11 : 12;
        entity->setHighlighted(hovered >= 0 && entity->getPickId() == static_cast<uint32_t>(hovered) &&
                               isUnlocked(lock));
    }
    for (const std::unique_ptr<Building>& building : buildings_) {
        building->setHighlighted(hovered >= 0 && building->getPickId() == static_cast<uint32_t>(hovered) &&
                                 isUnlocked(lockOfBuilding(building->getType())));
    }

    // A change of object hides the hint, and arming starts only on a later frame with the same id.
    // Going from 5 to 7 hides now and arms on the next frame if 7 is still hovered.
    if (hovered != previousHoveredId_) {
        previousHoveredId_ = hovered;
        menu_->hideHoverHint();
    } else if (hovered != -1) {
        menu_->armHoverHint();
    }
    menu_->setPointerPosition(static_cast<float>(fieldHoverX_), static_cast<float>(fieldHoverY_));
    // Ready: rested long enough, and not closed by a click on this object.
    if (hovered < 0 || !menu_->canShowHoverHint() || menu_->isHoverHiddenByClick()) {
        return;
    }
    HoverHintContent content;
    int32_t offset = kHintOffset;
    if (!describeHovered(hovered, content, offset)) {
        return;
    }
    menu_->beginHoverHint(static_cast<float>(fieldHoverX_), static_cast<float>(fieldHoverY_));
    // Hint positions are fractions of the window: pointer 610 plus offset 30 in a width of 800
    // gives 0.8. The minimum of 1 keeps a window of zero size from causing a division by zero.
    const float width = static_cast<float>(std::max(windowWidth(), 1));
    const float height = static_cast<float>(std::max(windowHeight(), 1));
    content.x = static_cast<float>(fieldHoverX_ + offset) / width;
    content.y = static_cast<float>(fieldHoverY_ + offset) / height;
    // The hint takes its size from what it shows: laid out first, then kept inside the window.
    menu_->showHoverHint(content);
    const float right = content.x + menu_->getHoverHintWidth();
    const float bottom = content.y + menu_->getHoverHintHeight();
    if (right > 1.0f || bottom > 1.0f) {
        // Each axis flips on its own by the hint's full size. At x 0.8 with width 0.3 the right
        // edge would be 1.1, so x becomes 0.5 and the hint ends where it would have begun.
        content.x -= right > 1.0f ? menu_->getHoverHintWidth() : 0.0f;
        content.y -= bottom > 1.0f ? menu_->getHoverHintHeight() : 0.0f;
        menu_->showHoverHint(content);
    }
}

// Tries vehicles, then items, then buildings and their boards; the first match decides. False
// means there is nothing to show, and offset changes only for a board.
bool SceneGamePlay::describeHovered(int32_t id, HoverHintContent& content, int32_t& offset) {
    if (id < 1 || id > kLastHintId) {
        return false;
    }
    if (id == kCarId || id == kPlaneId) {
        const bool car = id == kCarId;
        if ((car ? car_ : plane_) == nullptr || !isUnlocked(car ? 3 : 4)) {
            return false;
        }
        content.kind = kTextHint;
        content.title = car ? "$trans_car" : "$trans_plane";
        content.text = car ? "$car_hint" : "$plane_hint";
        return true;
    }
    for (const std::unique_ptr<Item>& item : items_) {
        if (item->getPickId() != static_cast<uint32_t>(id)) {
            continue;
        }
        static constexpr const char* kSpecial[3] = {"brown_egg_hint", "sweter_hint", "nut_paste_hint"};
        const int type = item->getType();
        // Three item types have a hint. Type 327 takes index 1, giving "$sweter_hint" and the same
        // key with "_caption" for the title; the table must stay in type order.
        if (type < 326 || type > 328) {
            return false;
        }
        content.kind = kTextHint;
        content.title = std::string("$") + kSpecial[type - 326] + "_caption";
        content.text = std::string("$") + kSpecial[type - 326];
        return true;
    }
    for (const std::unique_ptr<Building>& building : buildings_) {
        const int32_t pick = static_cast<int32_t>(building->getPickId());
        // A pick id of 0 has to be skipped, or the board test below would claim id 3 for that
        // building.
        if (building->getSiteFlag() || pick <= 0) {
            continue;
        }
        if (pick == id) {
            const int32_t type = building->getType();
            // Only storage and well are held back by a lock here; the glow above tests one for
            // every building.
            if ((type == kUidStorage && !isUnlocked(2)) || (type == kUidWell && !isUnlocked(16))) {
                return false;
            }
            describeBuilding(*building, content);
            if (type == kUidStorage) {
                content.kind = kStorageHint;
            } else if (type == kUidWell) {
                content.kind = building->getLevel() == 4 ? kFullWellHint : kWellHint;
                // Replaces the recipe icons that describeBuilding has just set: a well shows
                // itself and leaves two slots at -1.
                content.icons = {kUidWell, -1, -1};
                if (building->getLevel() == 4) {
                    content.text = "$well_4_description";
                }
            } else {
                content.kind = kBuildingHint;
            }
            return true;
        }
        // The three ids after a building's own are its boards: with pick id 40, id 42 is entry 2.
        // Building pick ids must therefore lie at least four apart, or an earlier building takes a
        // later one's id.
        if (id > pick && id <= pick + 3) {
            describeBuilding(*building, content);
            content.kind = kBoardHint;
            content.entry = id - pick;
            offset = kBoardHintOffset;
            return true;
        }
    }
    return false;
}

}  // namespace vek
