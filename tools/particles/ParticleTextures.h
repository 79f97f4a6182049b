#pragma once
// Draws the particle textures the default library names (a spark, a soft dot, a snowflake)
// as 64 x 64 RGBA PNG files: white shapes whose alpha carries the form, tinted by the emitters.
#include <string>

class ParticleTextures {
public:
    // False when a file cannot be written (printed to stderr).
    static bool writeAll(const std::string& folder);
    // The ground textures of the farm's entities into the textures folder: a soft shadow disc
    // filling half the picture, and the aura rings of buildings and items with rays, so that
    // their turn shows.
    static bool writeGroundTextures(const std::string& folder);
};
