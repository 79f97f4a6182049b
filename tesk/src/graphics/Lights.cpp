/*
 * Fills light records and keeps them in a map by name. AddLight copies the caller's record into
 * the map, and getLight hands out a pointer to that stored copy, so edits through it change the
 * set itself.
 */
#include "graphics/Lights.h"

#include "core/Log.h"

namespace tesk {

void initLight(Light& light, float x, float y, float z, float w, float diffuseR, float diffuseG, float diffuseB,
               float diffuseA, float specularR, float specularG, float specularB, float specularA) {
    // Saved first because assigning a fresh Light resets the flag to false along with the reserved
    // fields.
    const bool enabled = light.enabled;
    light = Light{};
    light.enabled = enabled;
    light.position[0] = x;
    light.position[1] = y;
    light.position[2] = z;
    light.position[3] = w;
    light.diffuse[0] = diffuseR;
    light.diffuse[1] = diffuseG;
    light.diffuse[2] = diffuseB;
    light.diffuse[3] = diffuseA;
    light.specular[0] = specularR;
    light.specular[1] = specularG;
    light.specular[2] = specularB;
    light.specular[3] = specularA;
}

void Lights::AddLight(const std::string& name, const Light& light) {
    // The limit is tested before the name, so with nine lights held even a name already in the set
    // takes the error path.
    if (lights_.size() >= kMaxLights) {
        Log::error("LightsManager::AddLight() Max lights limit reached. New light ignored\n");
        return;
    }
    lights_.emplace(name, light);
}

Light* Lights::getLight(const std::string& name) {
    auto found = lights_.find(name);
    return found == lights_.end() ? nullptr : &found->second;
}

int Lights::countEnabled() const {
    int enabled = 0;
    for (const auto& [name, light] : lights_) {
        enabled += light.enabled ? 1 : 0;
    }
    return enabled;
}

}  // namespace tesk
