#pragma once
// The shared cache of shader programs, by the program's ".hlsl" name. Programs are made by the
// renderer (Renderer::createShaderProgram), which owns them; the cache only finds them again, and
// forgets them all when its renderer goes. A program that failed to load is remembered as
// failed: every request for it gives null, and the failure is logged only at the first.
// Reached from the main thread and the loader thread (materials): every access holds its lock.
#include <map>
#include <mutex>
#include <string>

namespace tesk {

class Renderer;
class ResourceData;
class Shader;

class ShaderProgramCache {
public:
    // The game's cache; its renderer is set when the renderer exists.
    static ShaderProgramCache& getInstance();

    explicit ShaderProgramCache(Renderer* renderer = nullptr);
    ~ShaderProgramCache();
    ShaderProgramCache(const ShaderProgramCache&) = delete;
    ShaderProgramCache& operator=(const ShaderProgramCache&) = delete;

    void setRenderer(Renderer* renderer);
    // The renderer is going: when it is this cache's, its programs are forgotten with it.
    void forgetRenderer(Renderer* renderer);
    // The program of that name, loaded at the first request; null when it cannot be loaded.
    Shader* load(const std::string& name);
    size_t size();

private:
    std::mutex lock_;
    Renderer* renderer_;
    // A null entry stands for a program that failed. Owned by the renderer.
    std::map<std::string, Shader*> programs_;
};

// The program named by the record, from the game's cache.
Shader* loadShaderProgram(ResourceData& record);

}  // namespace tesk
