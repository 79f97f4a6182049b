#pragma once
// The screen manager as screens and scenes hold it: scene messages, commands and the options.
#include "screens/IOptionsController.h"
#include "screens/ISceneMessage.h"
#include "screens/IScreenManager.h"

namespace vek {

class IMainMenu : public ISceneMessage, public IScreenManager, public IOptionsController {};

}  // namespace vek
