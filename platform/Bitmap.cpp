/*
 * Keeps a picture in memory as 32-bit ARGB pixels, top row first, and moves it between BMP files
 * and an OpenGL window. load() and create() both clear the old picture before filling the size and
 * pixels that save() and paint() read. Failure or a bad size therefore leaves an empty bitmap,
 * which save() reports and paint() does not draw.
 */
#include "platform/Bitmap.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/Log.h"
#include "platform/Window.h"

namespace platform {

bool Bitmap::load(const std::string& path) {
    clear();
    std::string name = path;
    std::replace(name.begin(), name.end(), '\\', '/');
    // SDL's own message for a file that is not there speaks only of its stream parameter.
    if (::access(name.c_str(), R_OK) != 0) {
        tesk::Log::error("Bitmap::load() Can't open file '%s': %s\n", name, std::strerror(errno));
        return false;
    }
    SDL_Surface* loaded = SDL_LoadBMP(name.c_str());
    if (loaded == nullptr) {
        tesk::Log::error("Bitmap::load() '%s': %s\n", name, SDL_GetError());
        return false;
    }
    // Whatever depth the file has, this gives one uint32_t per pixel, the layout of pixels_. The
    // source surface is freed before the result is tested, so the failure path need not do it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) {
        tesk::Log::error("Bitmap::load() '%s': %s\n", name, SDL_GetError());
        return false;
    }
    width_ = argb->w;
    height_ = argb->h;
    pixels_.resize(static_cast<size_t>(width_) * height_);
    SDL_LockSurface(argb);
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + width_, pixels_.begin() + static_cast<ptrdiff_t>(y) * width_);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

void Bitmap::create(int width, int height) {
    clear();
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
        // Opaque black; a width or height of zero or less leaves the bitmap empty.
        pixels_.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    }
}

bool Bitmap::save(const std::string& path) const {
    if (empty()) {
        tesk::Log::error("Bitmap::save() Nothing to write to '%s'\n", path);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 24, SDL_PIXELFORMAT_BGR24);
    if (surface == nullptr) {
        tesk::Log::error("Bitmap::save() %s\n", SDL_GetError());
        return false;
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const uint32_t argb = pixel(x, y);
            // BGR24 stores blue first and has no alpha: 0xFF102030 is written as the bytes 30, 20,
            // 10 in hex.
            row[x * 3 + 0] = static_cast<uint8_t>(argb);
            row[x * 3 + 1] = static_cast<uint8_t>(argb >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(argb >> 16);
        }
    }
    SDL_UnlockSurface(surface);
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    if (!saved) {
        tesk::Log::error("Bitmap::save() '%s': %s\n", path, SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

void Bitmap::clear() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
}

void Bitmap::paint(Window& window, int x, int y) const {
    window.validate();
    // Drawing needs this window's OpenGL context to be current on the calling thread; otherwise
    // the call ends without drawing.
    if (empty() || window.nativeWindow() == nullptr || SDL_GL_GetCurrentWindow() != window.nativeWindow() ||
        SDL_GL_GetCurrentContext() == nullptr) {
        return;
    }
    using WindowPos2i = void(APIENTRY*)(GLint, GLint);
    // Looked up on the first call that gets this far and kept, even when null. It sets the raster
    // position in window pixels, unaffected by the current matrices.
    static const auto windowPos = reinterpret_cast<WindowPos2i>(SDL_GL_GetProcAddress("glWindowPos2i"));
    if (windowPos == nullptr) {
        return;
    }
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window.nativeWindow(), nullptr, &drawableHeight);
    // Leave the renderer's state as it was.
    glPushAttrib(GL_CURRENT_BIT | GL_PIXEL_MODE_BIT | GL_ENABLE_BIT);
    for (GLenum capability :
         {GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_TEXTURE_2D, GL_FOG, GL_SCISSOR_TEST, GL_STENCIL_TEST}) {
        glDisable(capability);
    }
    // Pixel store settings are client state, which glPushAttrib() does not save, so they need
    // their own push and pop.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rows are stored top first; the picture is drawn downward from the top-left corner.
    windowPos(x, drawableHeight - y);
    glPixelZoom(1.0f, -1.0f);
    // This format and type pair reads each uint32_t as 0xAARRGGBB whatever the machine's byte
    // order, so pixels_ needs no conversion.
    glDrawPixels(width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels_.data());
    glPopClientAttrib();
    glPopAttrib();
    SDL_GL_SwapWindow(window.nativeWindow());
}

}  // namespace platform
