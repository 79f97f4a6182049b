#pragma once
// The shared cache of shader programs, by the program's ".hlsl" name. It owns every program it
// made; they live until the cache goes. A program that failed to load is remembered as failed:
// every request for it gives null, and the failure is logged only at the first.
// Reached from the main thread and the loader thread (materials): every access holds its lock.
#include <map>
#include <memory>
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
    // The program of that name, loaded at the first request; null when it cannot be loaded.
    Shader* load(const std::string& name);
    size_t size();

private:
    std::mutex lock_;
    Renderer* renderer_;
    // A null entry stands for a program that failed.
    std::map<std::string, std::unique_ptr<Shader>> programs_;
};

// The program named by the record, from the game's cache.
Shader* loadShaderProgram(ResourceData& record);

}  // namespace tesk
