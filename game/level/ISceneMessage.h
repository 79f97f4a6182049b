#pragma once
// The level scenes speak to the screen manager through the one scene message interface.
#include "screens/ISceneMessage.h"
