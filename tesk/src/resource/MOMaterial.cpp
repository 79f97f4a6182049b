#include "resource/MOMaterial.h"

#include <tinyxml2.h>

#include "core/Log.h"
#include "core/MurmurHash3.h"
#include "core/StringConvert.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

std::string withoutExtension(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name;
    }
    return name.substr(0, dot);
}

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

void MOMaterial::setDefaults(bool shaderSupport) {
    name_ = "default";
    slots_.clear();
    textureCount_ = 0;
    programFileName_.clear();
    defines_.clear();
    states_ = States{};
    highlight = shaderSupport ? 1.0f : 0.0f;
    colour = 0xFFFFFFFFu;
    time = 0.0f;
}

void MOMaterial::readTexture(const void* opaque, const ModelServices& services) {
    const auto* element = static_cast<const tinyxml2::XMLElement*>(opaque);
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
    if (slot.type == kTextureUnknown) {
        Log::error("MOMaterial::LoadFromResource() Unknown texture type\n");
    } else if (services.content && services.renderer) {
        switch (slot.type) {
            case kTexture2D:
                slot.texture = services.content->load(ContentType::Texture2D, slot.key, {.reducible = slot.mipmap});
                break;
            case kTexture3D:
                slot.texture = services.content->load(ContentType::Texture, slot.key, {.reducible = false});
                break;
            default:
                slot.texture = services.content->createContent(ContentType::Texture, slot.key,
                                                               {.reducible = true, .textureType = slot.type});
                break;
        }
    }
    if (const char* id = element->Attribute("id")) {
        int value = 0;
        StringToInt(id, value);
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
    if (slotName) {
        slots_.emplace(MurmurHash3_x86_32(std::string_view(slotName)), slot);
    } else {
        Log::warning("Material() Empty name texture skiped\n");
    }
    ++textureCount_;
}

bool MOMaterial::LoadFromResource(ResourceData& record, const ModelServices& services) {
    setDefaults(false);
    if (!record.isOpen() && record.getSize() > 0) {
        Log::error("MOMaterial::LoadFromResource() Can't load material '%s'. File can not be opened\n",
                   record.getName());
        return false;
    }
    const char* text = record.data();
    tinyxml2::XMLDocument document(true, tinyxml2::COLLAPSE_WHITESPACE);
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
    name_ = record.getName();
    for (const tinyxml2::XMLElement* texture = root->FirstChildElement("texture"); texture;
         texture = texture->NextSiblingElement("texture")) {
        readTexture(texture, services);
    }
    if (root->FirstChildElement("blend")) {
        states_.blend = 1;
    }
    if (const tinyxml2::XMLElement* alpha = root->FirstChildElement("alphatest")) {
        states_.alphaTest = 1;
        int reference = 0;
        if (StringToInt(alpha->Attribute("ref"), reference)) {
            states_.alphaReference = static_cast<uint32_t>(reference);
        }
    }
    if (const tinyxml2::XMLElement* depth = root->FirstChildElement("depth")) {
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
        const char* fileName = program->Attribute("filename");
        programFileName_ = fileName ? fileName : "";
        for (const tinyxml2::XMLElement* define = program->FirstChildElement("define"); define;
             define = define->NextSiblingElement("define")) {
            const char* defineName = define->Attribute("name");
            const char* value = define->Attribute("value");
            defines_.emplace_back(defineName ? defineName : "", value ? value : "");
        }
    }
    return true;
}

const MOMaterial::TextureSlot* MOMaterial::getSlot(const std::string& slotName) const {
    const auto found = slots_.find(MurmurHash3_x86_32(std::string_view(slotName)));
    return found == slots_.end() ? nullptr : &found->second;
}

IContent* MOMaterial::getTexture(const std::string& slotName) const {
    const TextureSlot* slot = getSlot(slotName);
    return slot ? slot->texture : nullptr;
}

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

}  // namespace tesk
