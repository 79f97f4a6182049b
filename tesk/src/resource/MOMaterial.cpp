/*
 * Turns an XML material record into texture slots, render states and an optional shader program,
 * and applies them to the renderer around a draw. LoadFromResource resets the material through
 * setDefaults, then reads textures, states, the program and last the uniforms, since a texture
 * uniform is resolved through slots_. bind sends the states and takes one of two paths:
 * bindProgram feeds the shader program, or the fixed path sets a texture factor and the diffuse
 * texture. unbind has to follow bind, because it ends the program that bind began.
 */
#include "resource/MOMaterial.h"

#include <tinyxml2.h>

#include "core/Log.h"
#include "core/MurmurHash3.h"
#include "core/StringConvert.h"
#include <algorithm>
#include <bit>
#include <cmath>

#include "core/Timer.h"
#include "graphics/Camera.h"
#include "graphics/Lights.h"
#include "graphics/Renderer.h"
#include "graphics/Shader.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/ShaderProgramCache.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

// The renderer's state numbers.
enum RenderState : int32_t {
    kBlend = 10,
    kDepthTest = 11,
    kDepthWrite = 12,
    kTexturing = 13,
    kLighting = 14,
    kFog = 15,
    kDepthBias = 17,
    kSlopeScaleDepthBias = 18,
    kStage0ColourOperation = 19,
    kVertexColourMaterial = 20,
    kAlphaTest = 21,
    kAlphaReference = 22,
    kTextureFactor = 30,
};

// Only a dot after the last slash starts an extension: "textures/wood.tga" gives "textures/wood",
// while "set.1/wood" has its dot at 3, before the slash at 5, and comes back whole.
std::string withoutExtension(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name;
    }
    return name.substr(0, dot);
}

// The comparison is case-sensitive and a missing attribute counts as "2D". Other text, "2d"
// included, gives kTextureUnknown, for which readTexture loads nothing.
int textureTypeOf(const char* type) {
    if (!type || std::string(type) == "2D") {
        return MOMaterial::kTexture2D;
    }
    if (std::string(type) == "3D") {
        return MOMaterial::kTexture3D;
    }
    if (std::string(type) == "cubemap") {
        return MOMaterial::kTextureCubemap;
    }
    return MOMaterial::kTextureUnknown;
}

}  // namespace

// Puts back every member that a load writes, so a second load cannot mix with the first. The
// program pointer is only dropped, as the program cache owns the program.
void MOMaterial::setDefaults(bool shaderSupport) {
    name_ = "default";
    slots_.clear();
    textureCount_ = 0;
    programFileName_.clear();
    defines_.clear();
    program_ = nullptr;
    uniforms_.clear();
    states_ = States{};
    // The resting value differs by path: bindProgram passes 1.0 to the shader unchanged, while the
    // fixed path multiplies its texture factor by the level, so 0 gives a factor of 0.
    highlight = shaderSupport ? 1.0f : 0.0f;
    colour = 0xFFFFFFFFu;
    time = 0.0f;
}

// The pointer is an XMLElement, passed as void because the header does not declare tinyxml2.
// textureCount_ counts the elements read, not the slots stored: one without "src" or without a
// name still raises it, so it can exceed slots_.size().
void MOMaterial::readTexture(const void* opaque, const ModelServices& services) {
    const auto* element = static_cast<const tinyxml2::XMLElement*>(opaque);
    // A 33rd element stops here uncounted, so loading cannot take textureCount_ past 32.
    if (textureCount_ >= kMaxTextures) {
        Log::error("Up to 32 textures per material");
        return;
    }
    TextureSlot slot;
    const char* slotName = element->Attribute("name");
    const char* source = element->Attribute("src");
    slot.type = textureTypeOf(element->Attribute("type"));
    if (const char* mipmap = element->Attribute("mipmap")) {
        StringToBool(mipmap, slot.mipmap);
    }
    if (!source) {
        // No file, no cache key: a cube map naming its faces one by one is not loaded here.
        Log::warning("MOMaterial::LoadFromResource() Texture without 'src' in '%s' skipped\n", name_);
        ++textureCount_;
        return;
    }
    slot.key = withoutExtension(source);
    // With an unknown type or missing services slot.texture stays null, yet a named slot is still
    // stored below: getSlot finds it while getTexture returns null.
    if (slot.type == kTextureUnknown) {
        Log::error("MOMaterial::LoadFromResource() Unknown texture type\n");
    } else if (services.content && services.renderer) {
        switch (slot.type) {
            // Only 2D textures pass on the file's mipmap flag; 3D textures are requested as not
            // reducible and cube maps as reducible.
            case kTexture2D:
                slot.texture = services.content->load(ContentType::Texture2D, slot.key, {.reducible = slot.mipmap});
                break;
            case kTexture3D:
                slot.texture = services.content->load(ContentType::Texture, slot.key, {.reducible = false});
                break;
            // Only cube maps reach this branch, as the unknown type was turned away above.
            default:
                slot.texture = services.content->createContent(ContentType::Texture, slot.key,
                                                               {.reducible = true, .textureType = slot.type});
                break;
        }
    }
    if (const char* id = element->Attribute("id")) {
        int value = 0;
        StringToInt(id, value);
        // Both ends are allowed, so 32 is kept, while -1 or 33 becomes 0.
        if (value < 0 || value > kMaxTextures) {
            Log::warning("Material texture id must be between 0 and 32");
            value = 0;
        }
        slot.id = static_cast<uint16_t>(value);
    }
    if (const char* wrap = element->Attribute("wrap")) {
        const std::string mode = wrap;
        if (mode == "clamp" || mode == "clamp_to_edge") {
            slot.wrap = kWrapClamp;
        } else if (mode == "repeat") {
            slot.wrap = kWrapRepeat;
        } else {
            Log::warning("Unknown texture wrap mode '%s'\n", mode);
        }
    }
    // The address mode is set once on the texture object itself; bind does not set it again.
    // Without a recognised "wrap" the texture keeps the mode it had. The cast yields null for a
    // null pointer and for content that is not a Texture.
    if (auto* texture = dynamic_cast<Texture*>(slot.texture); texture && slot.wrap != kWrapUnset) {
        texture->setAddressMode(slot.wrap == kWrapClamp ? Texture::kAddressClamp : Texture::kAddressWrap);
    }
    if (slotName) {
        // emplace keeps an existing entry, so of two textures with the same name the first wins.
        slots_.emplace(MurmurHash3_x86_32(std::string_view(slotName)), slot);
    } else {
        Log::warning("Material() Empty name texture skiped\n");
    }
    ++textureCount_;
}

// The file name and defines are recorded before the shader check, so getProgramFileName and
// getDefines answer even where no program can be loaded. program_ then stays null, which makes
// bind take the fixed path.
void MOMaterial::readProgram(const void* opaque, const ModelServices& services) {
    const auto* program = static_cast<const tinyxml2::XMLElement*>(opaque);
    const char* fileName = program->Attribute("filename");
    programFileName_ = fileName ? fileName : "";
    for (const tinyxml2::XMLElement* define = program->FirstChildElement("define"); define;
         define = define->NextSiblingElement("define")) {
        const char* defineName = define->Attribute("name");
        const char* value = define->Attribute("value");
        defines_.emplace_back(defineName ? defineName : "", value ? value : "");
    }
    if (!services.renderer || !services.content || !services.renderer->shaderSupport()) {
        return;
    }
    std::unique_ptr<ResourceData> file = services.content->FindResource(programFileName_);
    program_ = loadShaderProgram(*file);
    if (!program_) {
        Log::error("Material() Failed to load shader. loadShader from file '%s' failed\n", programFileName_);
        return;
    }
    for (const auto& [defineName, value] : defines_) {
        program_->addDefine(defineName, value);
    }
}

// On false the material holds its defaults: setDefaults runs first and nothing is stored until a
// root element is found. A program that fails to load does not fail the material, which then draws
// without one.
bool MOMaterial::LoadFromResource(ResourceData& record, const ModelServices& services) {
    setDefaults(services.renderer && services.renderer->shaderSupport());
    if (!record.isOpen() && record.getSize() > 0) {
        Log::error("MOMaterial::LoadFromResource() Can't load material '%s'. File can not be opened\n",
                   record.getName());
        return false;
    }
    const char* text = record.data();
    tinyxml2::XMLDocument document(true, tinyxml2::COLLAPSE_WHITESPACE);
    // Null text is tested before Parse and again in the log arguments, because the document has no
    // parse error to report in that case.
    if (!text || document.Parse(text, static_cast<size_t>(record.getSize())) != tinyxml2::XML_SUCCESS) {
        Log::error("MOMaterial::LoadFromResource() Can't load material from file %s. XML parsing error(%d): %s\n",
                   record.getName(), text ? document.ErrorLineNum() : 0,
                   text ? document.ErrorStr() : "no content");
        return false;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) {
        Log::error("Can't load material from file %s. Root node not found", record.getName());
        return false;
    }
    // Set before the textures are read, since readTexture names the material in a warning.
    name_ = record.getName();
    for (const tinyxml2::XMLElement* texture = root->FirstChildElement("texture"); texture;
         texture = texture->NextSiblingElement("texture")) {
        readTexture(texture, services);
    }
    // The element's presence alone turns blending on; its attributes and content are not looked
    // at.
    if (root->FirstChildElement("blend")) {
        states_.blend = 1;
    }
    if (const tinyxml2::XMLElement* alpha = root->FirstChildElement("alphatest")) {
        states_.alphaTest = 1;
        int reference = 0;
        // A reference that does not convert leaves the default of 0, with the alpha test still on.
        if (StringToInt(alpha->Attribute("ref"), reference)) {
            states_.alphaReference = static_cast<uint32_t>(reference);
        }
    }
    if (const tinyxml2::XMLElement* depth = root->FirstChildElement("depth")) {
        // Shared by both attributes, but used only after StringToBool succeeds, so a bad value
        // keeps the default of 1.
        bool flag = false;
        if (const char* test = depth->Attribute("test")) {
            if (StringToBool(test, flag)) {
                states_.depthTest = flag ? 1 : 0;
            } else {
                Log::warning("MOMaterial::LoadFromResource() Can not convert depth test '%s' to bool\n", test);
            }
        }
        if (const char* write = depth->Attribute("write")) {
            if (StringToBool(write, flag)) {
                states_.depthWrite = flag ? 1 : 0;
            } else {
                Log::warning("MOMaterial::LoadFromResource() Can not convert depth write '%s' to bool\n", write);
            }
        }
        StringToFloat(depth->Attribute("bias"), states_.depthBias);
        StringToFloat(depth->Attribute("slopescale"), states_.depthSlopeScale);
    }
    if (const tinyxml2::XMLElement* program = root->FirstChildElement("program")) {
        readProgram(program, services);
    }
    // Uniforms need a program to be set on. Without one uniforms_ stays empty and the load still
    // succeeds.
    if (!program_) {
        return true;
    }
    for (const tinyxml2::XMLElement* uniform = root->FirstChildElement("uniform"); uniform;
         uniform = uniform->NextSiblingElement("uniform")) {
        const std::string uniformName = uniform->Attribute("name") ? uniform->Attribute("name") : "";
        const std::string type = uniform->Attribute("type") ? uniform->Attribute("type") : "";
        const char* value = uniform->Attribute("value");
        Uniform entry;
        // These three names win over the "type" attribute: a "time" uniform declared as float
        // still becomes kUniformTime, and its "value" is ignored.
        if (uniformName == "time") {
            entry.kind = kUniformTime;
        } else if (uniformName == "eyePos") {
            entry.kind = kUniformEyePosition;
        } else if (uniformName == "highlight") {
            entry.kind = kUniformHighlight;
        } else if (type == "float") {
            entry.kind = kUniformFloat;
            StringToFloat(value, entry.floatValue);
        } else if (type == "int") {
            entry.kind = kUniformInt;
            StringToInt(value, entry.intValue);
        } else if (type == "texture") {
            // The value names a slot, so the texture elements have to be read earlier. The Texture
            // pointer is copied into the uniform and does not follow later changes to the slot.
            const TextureSlot* slot = getSlot(value ? value : "");
            if (!slot) {
                Log::warning("Material() Texture '%s' did not exist. Uniform not created\n", value ? value : "");
                continue;
            }
            entry.kind = kUniformTexture;
            entry.texture = dynamic_cast<Texture*>(slot->texture);
        }
        // A repeated name overwrites the earlier entry, unlike a repeated texture slot. An
        // unsupported type is stored too, and bindProgram passes over it.
        uniforms_[uniformName] = entry;
    }
    return true;
}

// Names are compared by their 32-bit hash alone. The result points into slots_, so it holds until
// setDiffuseTexture erases that slot or setDefaults clears the map.
const MOMaterial::TextureSlot* MOMaterial::getSlot(const std::string& slotName) const {
    const auto found = slots_.find(MurmurHash3_x86_32(std::string_view(slotName)));
    return found == slots_.end() ? nullptr : &found->second;
}

IContent* MOMaterial::getTexture(const std::string& slotName) const {
    const TextureSlot* slot = getSlot(slotName);
    return slot ? slot->texture : nullptr;
}

// Null removes the diffuse slot. A texture put into an existing slot leaves its id, key and wrap
// as they were; with no slot yet, one is added with the present count as its id, so after two
// texture elements it gets id 2.
void MOMaterial::setDiffuseTexture(IContent* texture) {
    const auto found = slots_.find(kDiffuseKey);
    if (found == slots_.end()) {
        if (texture) {
            TextureSlot slot;
            slot.texture = texture;
            slot.id = static_cast<uint16_t>(textureCount_);
            slots_.emplace(kDiffuseKey, slot);
            ++textureCount_;
        }
        return;
    }
    if (texture) {
        found->second.texture = texture;
    } else {
        slots_.erase(found);
    }
}

// Takes effect at the next bind. With texturing off, bindProgram also stops sending texture
// uniforms.
void MOMaterial::setColouring(bool texturing, bool vertexColourMaterial, bool stage0ColourOperation,
                              uint32_t materialColour) {
    states_.texturing = texturing ? 1 : 0;
    states_.vertexColourMaterial = vertexColourMaterial ? 1 : 0;
    states_.stage0ColourOperation = stage0ColourOperation ? 1 : 0;
    colour = materialColour;
}

// The states below go out on every bind, changed or not, so a material does not inherit their
// values from the one drawn before.
void MOMaterial::bind(Renderer& renderer) {
    renderer.setRenderState(kDepthWrite, states_.depthWrite);
    renderer.setRenderState(kDepthTest, states_.depthTest);
    // Depth biases travel as the bits of their float value.
    renderer.setRenderState(kSlopeScaleDepthBias, std::bit_cast<uint32_t>(states_.depthSlopeScale));
    renderer.setRenderState(kDepthBias, std::bit_cast<uint32_t>(states_.depthBias));
    renderer.setRenderState(kBlend, states_.blend);
    renderer.setRenderState(kTexturing, states_.texturing);
    renderer.setRenderState(kLighting, states_.lighting);
    renderer.setRenderState(kFog, states_.fog);
    renderer.setRenderState(kVertexColourMaterial, states_.vertexColourMaterial);
    renderer.setRenderState(kStage0ColourOperation, states_.stage0ColourOperation);
    renderer.setRenderState(kAlphaTest, states_.alphaTest);
    renderer.setRenderState(kAlphaReference, states_.alphaReference);
    renderer.setMaterialColour(colour);
    // The program path returns early: the texture factor and the diffuse binding below serve only
    // the fixed path.
    if (program_) {
        program_->begin();
        bindProgram(renderer);
        return;
    }
    // Cut to a whole level; converting NaN or infinity to int is undefined, so those count as 0.
    // Level 1 gives a factor of 0x22222222 and level 2 gives 0x44444444, the same amount in each
    // byte.
    const int level = std::isfinite(highlight) ? static_cast<int>(highlight) : 0;
    renderer.setRenderState(kTextureFactor, static_cast<uint32_t>(level) * 0x22222222u);
    if (states_.texturing == 1) {
        const auto diffuse = slots_.find(kDiffuseKey);
        if (diffuse != slots_.end()) {
            if (auto* texture = dynamic_cast<Texture*>(diffuse->second.texture)) {
                // Keeps the slot's id in step with the stage the texture is bound to.
                diffuse->second.id = 0;
                texture->bind(0);
            }
        }
    }
}

// Needs program_ to be set, which bind has checked. The light, view and highlight names are fixed
// here and do not depend on the file's uniform elements; the others come from uniforms_.
void MOMaterial::bindProgram(Renderer& renderer) {
    // Only the first light is passed on. Without one, this bind leaves the light uniforms alone.
    if (Lights* lights = renderer.getLights(); lights && lights->first()) {
        const Light& light = *lights->first();
        program_->setVector3f("lightsPosition", light.position[0], light.position[1], light.position[2]);
        program_->setVector4f("lightsDiffuse", light.diffuse[0], light.diffuse[1], light.diffuse[2], light.diffuse[3]);
        program_->setVector4f("lightsSpecular", light.specular[0], light.specular[1], light.specular[2],
                              light.specular[3]);
    }
    Camera* camera = renderer.getCamera();
    if (camera) {
        // One direction for the whole view: a camera at (0, 0, 5) with its target at the origin
        // gives (0, 0, -1).
        const Vector3f direction = (camera->getTarget() - camera->getPosition()).normalized();
        program_->setVector3f("viewDirection", direction.x, direction.y, direction.z);
    }
    // NaN and negative values become 1 and large ones stop at 2: 0.5 stays 0.5, 3.5 becomes 2. NaN
    // has its own test because comparisons with it are false and it would pass through min.
    program_->setFloat("highlight", std::isnan(highlight) || highlight < 0.0f ? 1.0f : std::min(highlight, 2.0f));
    for (const auto& [uniformName, uniform] : uniforms_) {
        switch (uniform.kind) {
            case kUniformInt:
                program_->setInt(uniformName, uniform.intValue);
                break;
            case kUniformFloat:
                program_->setFloat(uniformName, uniform.floatValue);
                break;
            case kUniformTexture:
                if (states_.texturing == 1) {
                    program_->setTexture(uniformName, uniform.texture);
                }
                break;
            case kUniformTime:
                // The present value is sent before the clock's delta is added. Time therefore
                // moves only when a material listing this uniform is bound.
                program_->setFloat(uniformName, time);
                time += static_cast<float>(Timer::getInstance()->clock(Timer::kWorldClock).delta);
                break;
            case kUniformEyePosition:
                if (camera) {
                    const Vector3f eye = camera->getPosition();
                    program_->setVector3f(uniformName, eye.x, eye.y, eye.z);
                }
                break;
            // kUniformHighlight ends here because the highlight was already sent above;
            // kUniformUnsupported has nothing to send.
            default:
                break;
        }
    }
}

// Ends only the program; the render states set by bind are not restored.
void MOMaterial::unbind(Renderer& /*renderer*/) {
    if (program_) {
        program_->end();
    }
}

}  // namespace tesk
