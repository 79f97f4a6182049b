#pragma once
// The screen manager as screens and scenes hold it: scene messages, commands and the options.
#include <cstdint>

#include "screens/IOptionsController.h"
#include "screens/ISceneMessage.h"
#include "screens/IScreenManager.h"

namespace vek {

class IMainMenu : public ISceneMessage, public IScreenManager, public IOptionsController {
public:
    // Scenes and screens post through one command queue.
    void postCommand(int32_t command) override = 0;
};

}  // namespace vek
