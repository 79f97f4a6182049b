#pragma once
// The engine's shader program: a vertex and a pixel program loaded from precompiled files,
// with constants set by name. Materials get programs from the shared program cache
// (ShaderProgramCache); the renderer that made them owns them. ShaderDirectX is the implementation.
#include <cstdint>
#include <string>

namespace tesk {

class Texture;

class Shader {
public:
    Shader() = default;
    virtual ~Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // name: the program's ".hlsl" name; the compiled files sit beside it.
    virtual bool loadPixelShader(const std::string& name) = 0;
    virtual bool loadVertexShader(const std::string& name) = 0;
    // Call on the main thread around the draws that use the program.
    virtual void begin() = 0;
    virtual void end() = 0;
    // Setters of named constants; an unknown name does nothing. Arrays: count elements, no more
    // than the constant's registers.
    virtual void setVector2f(const std::string& name, float x, float y) = 0;
    virtual void setVector3f(const std::string& name, float x, float y, float z) = 0;
    virtual void setVector4f(const std::string& name, float x, float y, float z, float w) = 0;
    virtual void setVector2fArray(const std::string& name, const float* values, int count) = 0;
    virtual void setVector3fArray(const std::string& name, const float* values, int count) = 0;
    virtual void setVector4fArray(const std::string& name, const float* values, int count) = 0;
    virtual void setFloat(const std::string& name, float value) = 0;
    virtual void setInt(const std::string& name, int32_t value) = 0;
    // Binds the texture on the sampler of the constant's start register; that register, or -1.
    virtual int32_t setTexture(const std::string& name, Texture* texture) = 0;
    virtual void setMatrix3f(const std::string& name, const float values[9]) = 0;
    virtual void setMatrix4f(const std::string& name, const float values[16]) = 0;
    virtual void setFloatArray(const std::string& name, const float* values, int count) = 0;
    virtual void addDefine(const std::string& name, const std::string& value = "1") = 0;
    virtual void removeDefine(const std::string& name) = 0;
};

}  // namespace tesk
