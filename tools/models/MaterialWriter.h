#pragma once
// Writes a ".mom" material (XML), the mirror of MOMaterial::LoadFromResource for what the
// generated content uses: named 2-D textures with wrap and mip-map settings, blending, alpha
// test, depth switches and a shader program with its uniforms.
#include <string>
#include <vector>

namespace quorlund::models {

class MaterialWriter {
public:
    struct Texture {
        std::string name;  // slot, "diffuse" for the colour texture
        std::string source;
        std::string wrap;  // "", "clamp" or "repeat"
        bool mipmap = true;
    };
    struct Uniform {
        std::string name;
        std::string type;  // "float", "int" or "texture" (value: a slot name)
        std::string value;
    };

    std::string toText() const;
    // False when the file cannot be written whole.
    bool save(const std::string& path) const;

    std::vector<Texture> textures;
    bool blend = false;
    int alphaReference = -1;  // -1: no alpha test
    bool depthTest = true;
    bool depthWrite = true;
    std::string program;  // "store/shaders/<name>.hlsl"; empty: none
    std::vector<Uniform> uniforms;
};

}  // namespace quorlund::models
