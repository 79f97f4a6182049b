#pragma once
// A vertex or pixel program of the device: GLSL text written for the layer's register model
// (vertex constants vc[0..255], pixel constants pc[0..31], samplers s0..s7). The text carries no
// "#version" line; the OpenGL device adds it with the register declarations and compiles the
// program on the main thread at its first draw.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/gfx/Resource.h"

namespace tesk::gfx {

class Shader : public Resource {
public:
    enum class Kind { Vertex, Pixel };

    Shader(Device* device, Kind kind, std::string text)
        : Resource(device), kind_(kind), text_(std::move(text)), id_(nextId().fetch_add(1) + 1) {}

    Kind getKind() const { return kind_; }
    const std::string& getText() const { return text_; }
    // Unique for the process, so that compiled programs can be cached by it.
    uint64_t getId() const { return id_; }

private:
    static std::atomic<uint64_t>& nextId() {
        static std::atomic<uint64_t> next{0};
        return next;
    }

    Kind kind_;
    std::string text_;
    uint64_t id_;
};

}  // namespace tesk::gfx
