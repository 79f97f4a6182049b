#include "graphics/win32/directx9/ShaderProgramCache.h"

#include "core/Log.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/ShaderDirectX.h"
#include "resource/ResourceData.h"

namespace tesk {

ShaderProgramCache& ShaderProgramCache::getInstance() {
    static ShaderProgramCache cache;
    return cache;
}

ShaderProgramCache::ShaderProgramCache(Renderer* renderer) : renderer_(renderer) {}

ShaderProgramCache::~ShaderProgramCache() = default;

void ShaderProgramCache::setRenderer(Renderer* renderer) {
    std::lock_guard<std::mutex> guard(lock_);
    renderer_ = renderer;
}

size_t ShaderProgramCache::size() {
    std::lock_guard<std::mutex> guard(lock_);
    return programs_.size();
}

Shader* ShaderProgramCache::load(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = programs_.find(name);
    if (found != programs_.end()) {
        return found->second.get();
    }
    if (renderer_ == nullptr) {
        Log::error("ShaderProgramCache::load() No renderer, can't load program '%s'\n", name);
        return nullptr;
    }
    auto program = std::make_unique<ShaderDirectX>(*renderer_);
    const bool loaded = program->loadPixelShader(name) && program->loadVertexShader(name);
    if (!loaded) {
        Log::error("ShaderProgramCache::load() Program '%s' could not be loaded\n", name);
        program.reset();
    }
    Shader* result = program.get();
    programs_.emplace(name, std::move(program));
    return result;
}

Shader* loadShaderProgram(ResourceData& record) {
    return ShaderProgramCache::getInstance().load(record.getName());
}

}  // namespace tesk
