#pragma once
// One light record of a light set: enabled flag, position (x, y, z, w), diffuse and specular
// colours (r, g, b, a). Scenes fill it with initLight; materials read it for their programs.

namespace tesk {

struct Light {
    bool enabled = false;
    float position[4] = {};
    float reserved0[3] = {};
    float diffuse[4] = {};
    float reserved1[4] = {};
    float specular[4] = {};
};

// Fills every field but the enabled flag; the reserved fields are cleared.
void initLight(Light& light, float x, float y, float z, float w, float diffuseR, float diffuseG, float diffuseB,
               float diffuseA, float specularR, float specularG, float specularB, float specularA);

}  // namespace tesk
