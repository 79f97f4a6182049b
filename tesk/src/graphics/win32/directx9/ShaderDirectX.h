#pragma once
// The shader program over the Direct3D-9-shaped device: reads "<name>.psb" and "<name>.vsb"
// beside the program's ".hlsl" name, creates the device programs and uploads each named
// constant's registers to the stage that declares it. Owns its device programs and constant
// records. Loading may run on the loader thread; begin, end and the setters on the main thread.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "graphics/Shader.h"
#include "graphics/win32/directx9/ShaderProgramFile.h"

namespace tesk {

class Renderer;

namespace gfx {
class Shader;
}

class ShaderDirectX : public Shader {
public:
    // One constant of one stage with its staging registers (4 floats each).
    struct Constant {
        ShaderConstantRecord record;
        uint32_t hash = 0;
        std::vector<float> staging;
    };

    // renderer must outlive the program.
    explicit ShaderDirectX(Renderer& renderer);
    ~ShaderDirectX() override;

    bool loadPixelShader(const std::string& name) override;
    bool loadVertexShader(const std::string& name) override;
    void begin() override;
    void end() override;
    void setVector2f(const std::string& name, float x, float y) override;
    void setVector3f(const std::string& name, float x, float y, float z) override;
    void setVector4f(const std::string& name, float x, float y, float z, float w) override;
    void setVector2fArray(const std::string& name, const float* values, int count) override;
    void setVector3fArray(const std::string& name, const float* values, int count) override;
    void setVector4fArray(const std::string& name, const float* values, int count) override;
    void setFloat(const std::string& name, float value) override;
    void setInt(const std::string& name, int32_t value) override;
    int32_t setTexture(const std::string& name, Texture* texture) override;
    void setMatrix3f(const std::string& name, const float values[9]) override;
    void setMatrix4f(const std::string& name, const float values[16]) override;
    void setFloatArray(const std::string& name, const float* values, int count) override;
    void addDefine(const std::string& name, const std::string& value = "1") override;
    void removeDefine(const std::string& name) override;

    // The compiled file's path for this extension (".psb", ".vsb"); "" when the name has no ".hlsl".
    static std::string compiledFileName(const std::string& programName, const std::string& extension);

    const std::string& getProgramName() const { return programName_; }
    const std::vector<std::pair<std::string, std::string>>& getDefines() const { return defines_; }
    // Every record of that name (one per stage that declares it).
    std::vector<const Constant*> findConstants(const std::string& name) const;
    bool hasPixelShader() const { return pixelShader_ != nullptr; }
    bool hasVertexShader() const { return vertexShader_ != nullptr; }

private:
    bool readCompiledProgram(const std::string& extension, const char* entry, std::string& program);
    bool loadStage(const std::string& name, bool pixel);
    // Writes count elements of width floats, one element per register, then uploads.
    void setElements(const std::string& name, const float* values, int count, int width);
    void upload(const Constant& constant);

    Renderer& renderer_;
    gfx::Shader* pixelShader_ = nullptr;
    gfx::Shader* vertexShader_ = nullptr;
    std::vector<std::pair<std::string, std::string>> defines_;
    std::string programName_;
    std::multimap<uint32_t, Constant> constants_;
};

}  // namespace tesk
