#pragma once
// How each person of the story dresses: the one description that the person's model (the walker
// and its dancing copy, or the child of the first cut scene) and the person's portraits are both
// drawn from, so that a person wears the same clothes, hair and hat in the dialogue as on the
// farm. Colours are palette cells. The player's grown-up looks have their own table
// (playerOutfit, CharacterModels.h).
#include <string>
#include <vector>

#include "ModelDescription.h"

namespace quorlund::models {

enum class Headwear { None, Brimmed, Cowboy, Chef, Top };
enum class Hairdo { Short, Long, Bun, Bald, Spiky };

struct PersonLook {
    std::string name;  // after "npc_"
    int top;           // shirt, coat or the dress's bodice (and the sleeves)
    int bottom;        // trousers, or the dress's skirt
    bool skirt;
    bool dungarees;  // a bib with straps over the top, in the bottom's colour
    int skin;
    int hair;
    Hairdo hairdo;
    Headwear hat;
    int hatColour;
    int hatBand;
    bool beard;
    bool moustache;
    bool glasses;
    bool antennae;  // the alien's
};

// Null for a name that is not one of the people.
const PersonLook* personLook(const std::string& name);
const std::vector<PersonLook>& peopleLooks();

// The parts of a hat on a head of the given diameter whose crown is at z = crown, moving with
// the joint: the same shapes on every model that wears one.
std::vector<Part> headwearParts(Headwear hat, int colour, int band, float head, float crown, int joint);

}  // namespace quorlund::models
