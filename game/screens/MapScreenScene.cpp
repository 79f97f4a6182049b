/*
 * Wraps a new SceneMap, given the screen manager and the shared profile manager, as a screen
 * scene.
 */
#include "screens/MapScreenScene.h"

#include "model/ProfileManager.h"
#include "screens/IMainMenu.h"

namespace vek {

std::unique_ptr<IScreenScene> MapScreenScene::create(IMainMenu& owner) {
    return std::make_unique<MapScreenScene>(std::make_unique<SceneMap>(&owner, *ProfileManager::getInstance()));
}

}  // namespace vek
