// The device's shader calls: programs are made from their text and set per stage.
#include <mutex>
#include <string_view>

#include "platform/gfx/Device.h"
#include "platform/gfx/Shader.h"

namespace tesk::gfx {

namespace {

// The size bounds the text, not a terminator, so a caller that counts a trailing zero byte is
// refused. On failure *out is left as it was.
Result createShader(Device* device, Shader::Kind kind, const void* code, uint32_t size, Shader** out) {
    if (out == nullptr || code == nullptr || size == 0) {
        return Err::InvalidCall;
    }
    const std::string_view text(static_cast<const char*>(code), size);
    // Text, not byte code of another kind: no zero bytes, and an entry point.
    if (text.find('\0') != std::string_view::npos || text.find("main") == std::string_view::npos) {
        return Err::InvalidCall;
    }
    std::lock_guard<std::recursive_mutex> guard(device->getLock());
    *out = new Shader(device, kind, std::string(text));
    return Err::Ok;
}

// The new reference is taken before the old one is dropped. Setting the program that is already in
// the slot goes from one reference to two and back to one, never through zero, so it is not
// destroyed on the way.
void replaceShader(Shader*& slot, Shader* shader) {
    if (shader != nullptr) {
        shader->addRef();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = shader;
}

}  // namespace

Result Device::createVertexShader(const void* code, uint32_t size, Shader** out) {
    return createShader(this, Shader::Kind::Vertex, code, size, out);
}

Result Device::createPixelShader(const void* code, uint32_t size, Shader** out) {
    return createShader(this, Shader::Kind::Pixel, code, size, out);
}

Result Device::setVertexShader(Shader* shader) {
    if (shader != nullptr && shader->getKind() != Shader::Kind::Vertex) {
        return Err::InvalidCall;
    }
    replaceShader(state_.vertexShader, shader);
    // Moves even when the same program is set again; a changed revision means a call was made, not
    // that the value differs.
    ++stateRevision_;
    return Err::Ok;
}

Result Device::setPixelShader(Shader* shader) {
    if (shader != nullptr && shader->getKind() != Shader::Kind::Pixel) {
        return Err::InvalidCall;
    }
    replaceShader(state_.pixelShader, shader);
    ++stateRevision_;
    return Err::Ok;
}

// Drops the device's references by putting null in both slots. The state revision is not moved
// here, unlike in the setters.
void Device::releaseShaders() {
    replaceShader(state_.vertexShader, nullptr);
    replaceShader(state_.pixelShader, nullptr);
}

}  // namespace tesk::gfx
