#pragma once
// The OpenGL side of the device's shader programs: compiles each program's GLSL text (with the
// "#version" line and the register declarations added), links one OpenGL program per pair of
// vertex and pixel program, makes it current for a draw and uploads the register files. A
// stage without a program keeps the fixed pipeline. Owned by the OpenGL device; main thread only.
#include <cstdint>
#include <map>
#include <utility>

#include "platform/gfx/Device.h"

namespace tesk::gfx {

class GlShaderPrograms {
public:
    // Generic attributes that carry a vertex's blend data to vertex programs, as "blendIndices"
    // (Direct3D colour order, 0..1) and "blendWeights". Clear of the slots some drivers alias
    // to the fixed arrays.
    static constexpr uint32_t kBlendIndicesAttribute = 6;
    static constexpr uint32_t kBlendWeightsAttribute = 7;

    GlShaderPrograms() = default;
    ~GlShaderPrograms();
    GlShaderPrograms(const GlShaderPrograms&) = delete;
    GlShaderPrograms& operator=(const GlShaderPrograms&) = delete;

    // Before a draw: the program of the state's shaders (none: the fixed pipeline), with the
    // registers and the clip-space fix of the viewport (y flipped when drawing into a texture).
    void apply(const Device::State& state, bool intoTexture);
    // Programs linked so far (each pair of vertex and pixel program once).
    uint32_t linkedCount() const;

private:
    struct Linked {
        uint32_t program = 0;  // 0: failed to build, drawn with the fixed pipeline
        int32_t vertexFloats = -1;
        int32_t pixelFloats = -1;
        int32_t vertexInts = -1;
        int32_t pixelInts = -1;
        int32_t fix = -1;
    };

    uint32_t compile(const Shader& shader);
    const Linked& link(const Shader* vertex, const Shader* pixel);

    std::map<uint64_t, uint32_t> shaders_;
    std::map<std::pair<uint64_t, uint64_t>, Linked> programs_;
    uint32_t current_ = 0;
};

}  // namespace tesk::gfx
