#pragma once
// The descriptions of every generated model, material and texture of the content tree. New
// models are added here; the generator writes whatever this lists.
#include <string>
#include <utility>
#include <vector>

#include "MaterialWriter.h"
#include "ModelDescription.h"

namespace quorlund::models {

class ModelCatalogue {
public:
    // The palette picture below the content tree.
    static constexpr const char* kPaletteFile = "store/textures/models/palette.png";
    // The material of skinned models and the program it names.
    static constexpr const char* kSkinnedMaterial = "skinned.mom";
    static constexpr const char* kSkinProgram = "store/shaders/skin.hlsl";

    static std::vector<ModelDescription> models();
    // File names below store/models/materials/ with their content.
    static std::vector<std::pair<std::string, MaterialWriter>> materials();

    static ModelDescription chicken();
    // The farm animals of the quadruped rig, their drop-in puffs, hearts and the bear's box.
    static std::vector<ModelDescription> animals();
    // The hen's moods beyond walk and idle, on its own rig.
    static void addChickenMoods(ModelDescription& chicken);
};

}  // namespace quorlund::models
