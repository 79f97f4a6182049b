// Answers a caller's questions about the one adapter and makes the devices that draw into SDL
// windows. The window attributes have to be set before the window is made, and createDevice needs
// that window. It creates the context, then reads the renderer's name and the texture limit from
// it and hands it to the new GlDevice. Answers asked for before the first device hold only
// defaults, so a caller that needs the real texture limit asks again afterwards.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx/GlInterface.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/gfx/GlDevice.h"

namespace tesk::gfx {

GlInterface::GlInterface(bool shaderModel2) : shaderModel2_(shaderModel2) {
    // Only the first character counts, and it can only raise the model: "1" does not undo a true
    // argument.
    const char* model = std::getenv("QUORLUND_SHADER_MODEL");
    if (model != nullptr && model[0] == '2') {
        shaderModel2_ = true;
    }
    std::strncpy(identifier_.description, "OpenGL", sizeof identifier_.description - 1);
}

bool GlInterface::prepareWindowAttributes() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    // The drawing uses matrix stacks and client arrays, which a core profile does not have.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    return true;
}

Result GlInterface::getAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const {
    if (adapter != 0) {
        return Err::InvalidCall;
    }
    out = identifier_;
    return Err::Ok;
}

Result GlInterface::getDeviceCaps(uint32_t adapter, uint32_t deviceType, Caps& out) const {
    if (adapter != 0) {
        return Err::InvalidCall;
    }
    // Starts from a fresh Caps, so nothing the caller left in the struct survives.
    out = Caps{};
    const uint32_t major = shaderModel2_ ? 2 : 1;
    const uint32_t minor = shaderModel2_ ? 0 : 1;
    out.vertexShaderMajor = major;
    out.vertexShaderMinor = minor;
    out.pixelShaderMajor = major;
    out.pixelShaderMinor = minor;
    out.maxTextureWidth = maxTextureSize_;
    out.maxTextureHeight = maxTextureSize_;
    out.maxActiveLights = 8;
    out.rasterCaps = RasterCaps::DepthBias | RasterCaps::SlopeScaleDepthBias;
    return Err::Ok;
}

Result GlInterface::checkDeviceMultiSampleType(uint32_t adapter, uint32_t deviceType, uint32_t format, bool windowed,
                                               uint32_t type, uint32_t* qualityLevels) const {
    // No multisampling: images must come out the same on every machine and under llvmpipe.
    if (qualityLevels != nullptr) {
        *qualityLevels = 0;
    }
    return type == 0 ? Err::Ok : Err::NotAvailable;
}

Result GlInterface::createDevice(uint32_t adapter, uint32_t deviceType, void* window, uint32_t flags,
                                 PresentParameters& parameters, Device** out) {
    if (out == nullptr || adapter != 0 || window == nullptr) {
        return Err::InvalidCall;
    }
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    // SDL makes the new context current on this thread, which the glGet calls below depend on.
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        return Err::NotAvailable;
    }
    if (const GLubyte* renderer = glGetString(GL_RENDERER)) {
        std::strncpy(identifier_.description, reinterpret_cast<const char*>(renderer),
                     sizeof identifier_.description - 1);
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // If the query yields nothing, the earlier limit stays.
    if (maxSize > 0) {
        maxTextureSize_ = uint32_t(maxSize);
    }
    *out = new GlDevice(sdlWindow, context, parameters);
    return Err::Ok;
}

}  // namespace tesk::gfx
