/*
 * Finds shader programs by name and has the renderer make one on the first request. The map is
 * filled by load and emptied when the renderer changes or goes; it holds bare pointers, so
 * programs must be forgotten before their renderer frees them. One mutex guards both the map and
 * the renderer pointer.
 */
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
    if (renderer != renderer_) {
        programs_.clear();
    }
    renderer_ = renderer;
}

// A renderer other than the current one changes nothing, so an old one can go after its successor
// is set without emptying the successor's programs.
void ShaderProgramCache::forgetRenderer(Renderer* renderer) {
    std::lock_guard<std::mutex> guard(lock_);
    if (renderer == renderer_) {
        programs_.clear();
        renderer_ = nullptr;
    }
}

size_t ShaderProgramCache::size() {
    std::lock_guard<std::mutex> guard(lock_);
    return programs_.size();
}

// The lock is held through the whole load, so two threads asking for one name make one program.
// Nothing called from here may come back into the cache, as the mutex is not recursive.
Shader* ShaderProgramCache::load(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = programs_.find(name);
    if (found != programs_.end()) {
        return found->second;
    }
    if (renderer_ == nullptr) {
        Log::error("ShaderProgramCache::load() No renderer, can't load program '%s'\n", name);
        return nullptr;
    }
    auto* program = static_cast<ShaderDirectX*>(renderer_->createShaderProgram());
    // Nothing has been entered yet, so the next request tries again.
    if (program == nullptr) {
        return nullptr;
    }
    // Entered at once: a failed program is not tried again.
    Shader*& entry = programs_[name];
    if (program->loadPixelShader(name) && program->loadVertexShader(name)) {
        entry = program;
    } else {
        Log::error("ShaderProgramCache::load() Program '%s' could not be loaded\n", name);
    }
    return entry;
}

Shader* loadShaderProgram(ResourceData& record) {
    return ShaderProgramCache::getInstance().load(record.getName());
}

}  // namespace tesk
