#pragma once
// The mole hammer's two cursors: the hammer raised ("hammer_1.cur") and striking
// ("hammer_2.cur"), 48 by 48, the hot spot in the middle of the head.
#include "platform/CursorImage.h"

platform::CursorImage drawHammer(bool striking);
