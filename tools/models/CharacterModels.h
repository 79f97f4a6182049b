#pragma once
// The player's character in each outfit, grown-up and child, on the walkers' human skeleton,
// with the gestures the story scenes and the hub play.
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

std::vector<ModelDescription> characterModels();

// The player's six grown-up looks as the models dress them (outfit 0 farmer, 1 Hawaiian, 2
// cowboy); the portraits of the looks draw the same clothes in the same palette cells.
enum class PlayerTop { Dungarees, Flowered, Vest };
enum class PlayerHat { None, Straw, Cowboy };
struct PlayerOutfit {
    PlayerTop top;
    PlayerHat hat;
    int shirt;
    int trousers;  // the dungarees, or the trousers (her skirt); a vest is dark brown leather
    int hair;
};
PlayerOutfit playerOutfit(bool female, int outfit);

}  // namespace quorlund::models
