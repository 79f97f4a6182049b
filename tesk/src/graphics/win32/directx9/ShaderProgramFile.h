#pragma once
// The compiled shader program file (".psb" pixel, ".vsb" vertex), little-endian: a count of
// constant records {program type, a kept value, register count, start register, name length,
// name}, then the program's size and bytes (GLSL text for the device layer's register model).
// The engine reads it; the shader compiler in tools/ writes it. Depends on nothing else, so the
// compiler can build it on its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tesk {

struct ShaderConstantRecord {
    // Stored in the file: 0 pixel, 1 vertex.
    static constexpr int32_t kPixel = 0;
    static constexpr int32_t kVertex = 1;

    int32_t programType = kPixel;
    uint32_t value = 0;
    uint32_t registerCount = 0;
    uint32_t startRegister = 0;
    std::string name;
};

class ShaderProgramFile {
public:
    // Longest constant name and largest program a file may hold.
    static constexpr uint32_t kMaxNameLength = 1024;
    static constexpr uint32_t kMaxProgramSize = 1 << 20;

    // Replaces the contents by the file's; false with the reason in error for a short, oversized
    // or negative field.
    bool parse(std::string_view bytes, std::string& error);
    std::string serialize() const;

    std::vector<ShaderConstantRecord> constants;
    std::string program;
};

}  // namespace tesk
