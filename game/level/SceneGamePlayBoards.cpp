// The world-anchored HUD items of the farm: every building's progress bar, the boards that buy
// a site, upgrade or replace a building, the transports' upgrade boards, and their placement
// for the camera's zoom.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/Camera.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Window.h"
#include "hud/GameMenu.h"
#include "hud/IconTables.h"
#include "level/PlayRules.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/PickCircle.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"
#include "resource/MOModel.h"

namespace vek {

namespace {

constexpr int32_t kSlotStorage = 10;
constexpr int32_t kSlotWell = 11;

// What the board sells: its name (with the level it brings, from the second on), the picture of
// what the building makes, or of the building or transport itself where that is no good with a
// picture (the well's grass, the storage, the truck and the plane), and its price.
void fillBoard(tesk::GUI::Window* board, int32_t uid, int32_t price, int32_t product) {
    if (board == nullptr) {
        return;
    }
    if (auto* label = dynamic_cast<tesk::GUI::Label*>(board->findControl("price")); label != nullptr) {
        label->set_text(u"%d", price);
    }
    if (auto* name = dynamic_cast<tesk::GUI::Label*>(board->findControl("name")); name != nullptr) {
        const tesk::WString key = entityTextKey(uid);
        const int32_t level = uid % 5;
        if (level > 1) {
            name->set_text((key + u" %d").c_str(), level);
        } else {
            name->set_text(key.c_str());
        }
    }
    tesk::Texture* picture = product != 0 ? getItemIcon(product) : nullptr;
    if (auto* icon = dynamic_cast<tesk::GUI::Image*>(board->findControl("icon")); icon != nullptr) {
        icon->set_texture(picture != nullptr ? picture : getItemIcon(uid));
    }
}

// How high the history boards of a site climb, by farm slot.
float historyRise(int32_t slot) {
    switch (slot) {
    case 1:
    case 6:
        return 10.0f;
    case 2:
    case 5:
        return 20.0f;
    case 3:
    case 4:
        return 40.0f;
    default:
        return 0.0f;
    }
}

}  // namespace

void SceneGamePlay::updateBuildingLabels() {
    GameMenu& hud = *menu_;
    ProfileManager& player = profile();
    // The bars go with the items; no building keeps a pointer to a removed one.
    for (const std::unique_ptr<Building>& building : buildings_) {
        building->setProgressBar(nullptr);
    }
    hud.clearWorldItems();
    for (const std::unique_ptr<Building>& owned : buildings_) {
        Building& building = *owned;
        const tesk::Vector3f at = building.getPosition();
        const float s = at.x > 0.0f ? 1.0f : -1.0f;
        const tesk::MOModel* model = building.getModel();
        const float m = model != nullptr ? model->getMaxSize() : 0.0f;
        const int32_t slot = building.getFarmSlot();
        const bool fixed = slot == kSlotWell;
        const int32_t block = building.getType() - building.getType() % 5;
        const ProfileManager::FarmSlotRecord& history = player.getFarmSlotRecord(slot);
        const int32_t codes = std::clamp(history.count, 0, ProfileManager::kFarmSlotCodes);

        if (building.getSiteFlag()) {
            if (codes < 2) {
                const int32_t code = block + 1;
                fillBoard(hud.addBoard(slot, code, at.x, at.y, at.z, GameMenu::kBoardReplace, player.getPrice(code),
                                       fixed),
                          code, player.getPrice(code), PlayRules::productOfBuilding(block));
            } else {
                for (int32_t i = 0; i < codes; ++i) {
                    const int32_t code = history.codes[i];
                    const float fi = static_cast<float>(i);
                    fillBoard(hud.addBoard(slot, code, at.x, at.y - 65.0f + 130.0f * fi,
                                           at.z + historyRise(slot) * fi, GameMenu::kBoardReplace,
                                           player.getPrice(code), fixed),
                              code, player.getPrice(code), PlayRules::productOfBuilding(code - code % 5));
                }
            }
            continue;
        }

        if (block == 100) {
            building.setProgressBar(
                hud.addProgressBar("well", at.x + 0.8f * m, at.y + 0.6f * m, at.z, GameMenu::kBarWell));
        } else if (block == 105) {
            building.setProgressBar(
                hud.addProgressBar("storage", at.x - 25.0f, at.y - 0.5f * m, at.z, GameMenu::kBarStorage));
        } else {
            building.setProgressBar(
                hud.addProgressBar("progress", at.x - 0.45f * m * s, at.y + 0.5f * m, at.z, GameMenu::kBarProduction));
        }

        // Its upgrade and replacement boards, which leave it in sight: where a click picks it and
        // up to its roof.
        std::vector<PickCircle> circles;
        building.collectPickCircles(circles);
        const auto picked = std::find_if(circles.begin(), circles.end(), [&](const PickCircle& circle) {
            return circle.pickId == building.getPickId();
        });
        const auto keepInSight = [&](const tesk::GUI::Window* board) {
            if (picked != circles.end()) {
                const float roof = at.z + (model != nullptr ? model->getMaxSizeZ() : 0.0f);
                hud.setBoardSubject(board, {picked->x, picked->y, picked->z}, picked->radius,
                                    std::max(picked->radius, roof - picked->z));
            }
        };
        const int32_t code = building.getLevelCode();
        if (building.getLevel() < 4 && player.isPurchaseUnlocked(code + 1)) {
            const float g = code == 111 ? 0.75f * m : m;
            float x = at.x + 0.7f * g * s;
            float y = at.y;
            if (slot == kSlotWell) {
                x = at.x - s * g;
            } else if (slot == kSlotStorage) {
                x = at.x + 0.7f * g;
                y = at.y + 0.4f * g;
            } else if (slot == 6) {
                const float half = model != nullptr ? 0.5f * model->getMaxSizeXY() : 0.0f;
                x = at.x + half;
                y = at.y - half;
            }
            tesk::GUI::Window* board = hud.addBoard(slot, code + 1, x, y, at.z + 75.0f, GameMenu::kBoardUpgrade,
                                                    player.getPrice(code + 1), fixed);
            fillBoard(board, code + 1, player.getPrice(code + 1), PlayRules::productOfBuilding(block));
            keepInSight(board);
        }

        if (codes > 1) {
            for (int32_t i = 0; i < codes; ++i) {
                const int32_t other = history.codes[i];
                if (other - other % 5 == block) {
                    continue;
                }
                tesk::GUI::Window* board = hud.addBoard(slot, other, at.x + 0.65f * m * s, at.y, at.z + 150.0f,
                                                        GameMenu::kBoardReplace2, player.getPrice(other), fixed);
                fillBoard(board, other, player.getPrice(other), PlayRules::productOfBuilding(other - other % 5));
                keepInSight(board);
                break;
            }
        }
    }

    // The transports' upgrade boards, which leave the truck and the plane in sight.
    std::vector<PickCircle> vehicles;
    collectPickCircles(vehicles);
    const auto keepVehicleInSight = [&](const tesk::GUI::Window* board, int32_t kind) {
        const auto vehicle = std::find_if(vehicles.begin(), vehicles.end(), [&](const PickCircle& circle) {
            return static_cast<int32_t>(circle.pickId) == kind;
        });
        if (vehicle != vehicles.end()) {
            hud.setBoardSubject(board, {vehicle->x, vehicle->y, vehicle->z}, vehicle->radius, vehicle->radius);
        }
    };
    const int32_t truck = player.getTransportLevel(ProfileManager::kTruck);
    if (truck < 4 && player.isPurchaseUnlocked(201 + truck)) {
        const int32_t code = 201 + truck;
        tesk::GUI::Window* board = hud.addBoard(ProfileManager::kTruck, code, carHome_.x + 150.0f, carHome_.y,
                                                carHome_.z, GameMenu::kBoardTransport, player.getPrice(code), false);
        fillBoard(board, code, player.getPrice(code), 0);
        keepVehicleInSight(board, ProfileManager::kTruck);
    }
    const int32_t plane = player.getTransportLevel(ProfileManager::kPlane);
    if (plane < 4 && player.isPurchaseUnlocked(206 + plane)) {
        const int32_t code = 206 + plane;
        tesk::GUI::Window* board = hud.addBoard(ProfileManager::kPlane, code, planeHome_.x - 150.0f, planeHome_.y,
                                                planeHome_.z, GameMenu::kBoardTransport, player.getPrice(code), false);
        fillBoard(board, code, player.getPrice(code), 0);
        keepVehicleInSight(board, ProfileManager::kPlane);
    }
}

void SceneGamePlay::setPlayZoomPresets(const tesk::Vector3f& eyeFar, const tesk::Vector3f& targetFar,
                                       const tesk::Vector3f& eyeNear, const tesk::Vector3f& targetNear) {
    eyeAtZoom1_ = eyeFar;
    eyeAtZoom0_ = eyeNear;
    setZoomPresets(eyeFar, targetFar, eyeNear, targetNear);
}

float SceneGamePlay::boardZoom() const {
    const float span = (eyeAtZoom1_ - eyeAtZoom0_).length();
    if (getCamera() == nullptr || span <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(1.0f - (getCamera()->getPosition() - eyeAtZoom0_).length() / span, 0.0f, 1.0f);
}

void SceneGamePlay::updateCamera() {
    // A board holds still under the pointer that reads it: the view drifts toward the pointer,
    // and with the pointer on the HUD toward the window's corner, which would slide the board's
    // OK from under a resting hand.
    const bool held = menu_->isPointerOnBoard() && !isCameraLocked();
    if (held) {
        setCameraLock(true);
    }
    SceneGame::updateCamera();
    if (held) {
        setCameraLock(false);
    }
    menu_->layoutWorldItems(boardZoom());
}

}  // namespace vek
