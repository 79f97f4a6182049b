#pragma once
// How a mesh is drawn: named texture slots, the render states to set, an optional shader
// program with its uniforms, a colour and the highlight the game raises under the pointer.
// Owned by the content cache and shared by every mesh naming the same ".mom" file; its
// textures belong to the content cache too.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/IMaterial.h"
#include "resource/IContent.h"
#include "resource/ModelServices.h"

namespace tesk {

class ResourceData;
class Shader;
class Texture;

class MOMaterial : public IContent, public IMaterial {
public:
    static constexpr int kMaxTextures = 32;
    static constexpr uint32_t kDiffuseKey = 0x3CB4C5F6u;  // MurmurHash3 of "diffuse"

    enum TextureType : int { kTexture2D = 1, kTexture3D = 2, kTextureCubemap = 3, kTextureUnknown = 0 };
    enum WrapMode : int { kWrapRepeat = 0, kWrapClamp = 1, kWrapUnset = -1 };

    enum UniformKind : uint8_t {
        kUniformInt = 0,
        kUniformFloat = 1,
        kUniformTexture = 2,
        kUniformTime = 3,
        kUniformEyePosition = 4,
        kUniformHighlight = 5,
        kUniformUnsupported = 6
    };

    struct Uniform {
        UniformKind kind = kUniformUnsupported;
        int intValue = 0;
        float floatValue = 0.0f;
        Texture* texture = nullptr;
    };

    struct TextureSlot {
        IContent* texture = nullptr;  // owned by the content cache; null without a renderer
        uint16_t id = 0;
        std::string key;  // "src" without its extension
        int type = kTexture2D;
        int wrap = kWrapUnset;
        bool mipmap = true;
    };

    // Render state values in the order they are kept.
    struct States {
        uint32_t alphaTest = 0;
        uint32_t alphaReference = 0;
        uint32_t blend = 0;
        uint32_t depthWrite = 1;
        uint32_t depthTest = 1;
        uint32_t lighting = 0;
        uint32_t texturing = 1;
        uint32_t fog = 0;
        uint32_t vertexColourMaterial = 0;
        uint32_t stage0ColourOperation = 1;
        uint32_t cull = 29;  // kept, not applied
        // Kept as read: the fraction is what a depth bias is made of.
        float depthSlopeScale = 0.0f;
        float depthBias = 0.0f;
    };

    MOMaterial() { setDefaults(false); }

    // shaderSupport: whether the renderer reports shader support (it sets the highlight).
    void setDefaults(bool shaderSupport);
    // Reads a ".mom" record; false (logged) when it cannot be read or parsed.
    bool LoadFromResource(ResourceData& record, const ModelServices& services = {});

    // The texture of the slot or null.
    IContent* getTexture(const std::string& slotName) const;
    const TextureSlot* getSlot(const std::string& slotName) const;
    void setDiffuseTexture(IContent* texture);
    // The switches a caller writes to colour what the material draws (a model fading out): with
    // texturing, the vertex-colour material and the stage-0 colour operation on, the material
    // colour modulates the texture, alpha included. The other states stay as the file set them.
    void setColouring(bool texturing, bool vertexColourMaterial, bool stage0ColourOperation, uint32_t materialColour);

    // Sets the render states, colour, textures and program before a draw (main thread).
    void bind(Renderer& renderer) override;
    void unbind(Renderer& renderer) override;

    Shader* getProgram() const { return program_; }
    const std::map<std::string, Uniform>& getUniforms() const { return uniforms_; }

    const std::string& getMaterialName() const { return name_; }
    int getTextureCount() const { return textureCount_; }
    const std::map<uint32_t, TextureSlot>& getSlots() const { return slots_; }
    const States& getStates() const { return states_; }
    // The program named by the file and its defines (the program itself needs shader support).
    const std::string& getProgramFileName() const { return programFileName_; }
    const std::vector<std::pair<std::string, std::string>>& getDefines() const { return defines_; }

    float highlight = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float time = 0.0f;

private:
    void readTexture(const void* element, const ModelServices& services);
    void readProgram(const void* element, const ModelServices& services);
    void bindProgram(Renderer& renderer);

    std::string name_;
    std::map<uint32_t, TextureSlot> slots_;
    int textureCount_ = 0;
    std::string programFileName_;
    std::vector<std::pair<std::string, std::string>> defines_;
    Shader* program_ = nullptr;  // owned by the shared program cache
    std::map<std::string, Uniform> uniforms_;
    States states_;
};

}  // namespace tesk
