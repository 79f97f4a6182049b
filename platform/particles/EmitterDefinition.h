#pragma once
// One effect of a particle library as the library file describes it: how particles are born,
// move, grow and fade, and which texture rectangle and blend they are drawn with. Plain data;
// the library owns its definitions and emitters share them read-only.
#include <cstdint>
#include <string>

namespace tesk::particles {

struct EmitterDefinition {
    std::string name;
    std::string texture;  // file under store/textures/particles/
    float frame[4] = {0.0f, 0.0f, 1.0f, 1.0f};  // u0 v0 u1 v1 inside the texture
    bool additive = false;  // "add" blend, else alpha blend
    bool loop = true;
    float duration = 1.0f;  // seconds of emission per run
    float rate = 0.0f;      // particles per second while emitting
    int burst = 0;          // particles at the start of each run
    int maxParticles = 100;
    float life[2] = {1.0f, 1.0f};   // seconds, random in range
    float speed[2] = {0.0f, 0.0f};  // units per second, random in range
    float cone = 0.0f;              // degrees around the direction
    float direction[3] = {0.0f, 0.0f, 1.0f};
    float gravity[3] = {0.0f, 0.0f, 0.0f};  // units per second squared, world space
    float radius = 0.0f;                    // spawn sphere
    float size[2] = {1.0f, 1.0f};           // start and end of life
    uint32_t color[2] = {0xffffffffu, 0xffffffffu};  // ARGB at start and end of life

    bool operator==(const EmitterDefinition&) const = default;
};

}  // namespace tesk::particles
