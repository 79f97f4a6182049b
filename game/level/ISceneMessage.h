#pragma once
// The game scenes tell the screen manager what the screens' scene message carries: one
// interface for both, so that a scene can be handed the screen manager itself.
#include "screens/ISceneMessage.h"
