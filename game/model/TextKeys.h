#pragma once
// Localisation keys ("$" + string-table key) of everything the HUD, the shop, the
// notifications and the collections screen name: type codes, collections, their pieces and
// achievements.
#include "core/WString.h"

namespace vek {

// Empty for codes without a name.
tesk::WString entityTextKey(int uid);
// "error" outside 1..17.
tesk::WString collectionAboutKey(int collection);
tesk::WString collectionNameKey(int collection);
// "error" outside 1..85.
tesk::WString collectionPieceKey(int piece);
// Empty outside 0..33.
tesk::WString achievementNameKey(int id);
tesk::WString achievementDescriptionKey(int id);
// The achievement's key word ("airborne"), empty outside 0..33.
const char* achievementKeyWord(int id);

}  // namespace vek
