/*
 * Holds the part of the renderer that does not depend on the graphics API: drawing settings,
 * factories for graphics objects, the list of shader programs and two speed tests. The factories
 * choose a class by type_, which is set at construction. Geometry, spheres, cylinders and textures
 * are handed out as plain new objects, while shader programs stay owned by the list here, and each
 * access to that list takes its lock.
 */
#include "graphics/Renderer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "core/PerformanceTimers.h"
#include "graphics/BillboardCorners.h"
#include "graphics/Shader.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/DirectX9Texture.h"
#include "graphics/win32/directx9/DirectXCylinder.h"
#include "graphics/win32/directx9/DirectXGeometry.h"
#include "graphics/win32/directx9/DirectXSphere.h"
#include "graphics/win32/directx9/ShaderDirectX.h"
#include "platform/gfx/Device.h"

namespace tesk {

// The VideoMemory base is built before type_ and host_ are set, so it may keep the pointer it gets
// but not use the renderer through it yet.
Renderer::Renderer(IRenderHost* host, int32_t type) : VideoMemory(this), type_(type), host_(host) {}

// The derived renderer is already destroyed at this point, so a program's destructor must not rely
// on it. If deleteShaderPrograms was called earlier, the list is simply empty.
Renderer::~Renderer() {
    deleteShaderPrograms();
}

// Pointers given out by createShaderProgram and getShaderProgram are dead after this.
void Renderer::deleteShaderPrograms() {
    std::lock_guard<std::mutex> guard(shaderProgramsLock_);
    shaderPrograms_.clear();
}

void Renderer::setOptionFloat(int id, float value) {
    if (id == kOptionParticles) {
        particles_ = value != 0.0f;
    }
}

void Renderer::setOptionBool(int id, bool value) {
    if (id == kOptionParticles) {
        particles_ = value;
    }
}

void Renderer::setClearColour(uint32_t argb) {
    clearColour_ = argb;
}

void Renderer::setCamera(Camera* camera) {
    camera_ = camera;
}

void Renderer::setLights(Lights* lights) {
    lights_ = lights;
}

void Renderer::drawBillboard(const Vector3f& centre, const Matrix4f& view, float size) {}

void Renderer::getBillboardCorners(const Vector3f& centre, const Matrix4f& view, float width, float height,
                                   Vector3f corners[4]) {
    billboardCorners(centre, view, width, height, corners);
}

void Renderer::drawQuad(float halfWidth, float halfHeight) {}

void Renderer::drawBox(float halfX, float halfY, float halfZ) {}

void Renderer::saveScreenshot(const char* fileName) {}

// The edges are cut to whole numbers towards zero, so a left edge of 10.9 is kept as 10 and
// getScissorRect returns 10.0.
void Renderer::setScissorRect(float left, float top, float right, float bottom) {
    scissor_[0] = static_cast<int32_t>(left);
    scissor_[1] = static_cast<int32_t>(top);
    scissor_[2] = static_cast<int32_t>(right);
    scissor_[3] = static_cast<int32_t>(bottom);
}

// Goes up at each call, so a caller comparing it with an earlier value sees a change every time
// and cannot skip work on the strength of an equal revision.
uint64_t Renderer::getStateRevision() const {
    return ++untrackedRevision_;
}

void Renderer::getScissorRect(float& left, float& top, float& right, float& bottom) const {
    left = static_cast<float>(scissor_[0]);
    top = static_cast<float>(scissor_[1]);
    right = static_cast<float>(scissor_[2]);
    bottom = static_cast<float>(scissor_[3]);
}

void Renderer::setUpDirection(float x, float y, float z) {
    up_[0] = x;
    up_[1] = y;
    up_[2] = z;
}

void Renderer::getUpDirection(float& x, float& y, float& z) const {
    x = up_[0];
    y = up_[1];
    z = up_[2];
}

StaticGeometry* Renderer::createStaticGeometry() {
    if (type_ == kTypeDirect3D9) {
        return new DirectXGeometry(this);
    }
    if (type_ != kTypeNone) {
        Log::error("Renderer::createStaticGeometry() Unknown render\n");
    }
    return nullptr;
}

// The cast holds only if a renderer of the Direct3D 9 type really is a DirectX9SceneManager, so
// type_ must match the class built. The none type gives null quietly; another type is also logged.
Sphere* Renderer::createSphere() {
    if (type_ == kTypeDirect3D9) {
        return new DirectXSphere(static_cast<DirectX9SceneManager*>(this));
    }
    if (type_ != kTypeNone) {
        Log::error("Renderer::createSphere() Unknown render\n");
    }
    return nullptr;
}

Cylinder* Renderer::createCylinder() {
    if (type_ == kTypeDirect3D9) {
        return new DirectXCylinder(static_cast<DirectX9SceneManager*>(this));
    }
    if (type_ != kTypeNone) {
        Log::error("Renderer::createCylinder() Unknown render\n");
    }
    return nullptr;
}

void Renderer::logDeviceObjects(const char* moment) {
    gfx::Device* device = getDevice();
    if (device == nullptr) {
        return;
    }
    const gfx::Device::ObjectCounts counts = device->countObjects();
    Log::info("Renderer::logDeviceObjects() %s: %u device objects, %u OpenGL objects, %u OpenGL programs\n", moment,
              counts.deviceObjects, counts.glObjects, counts.glPrograms);
}

// Average time of five runs, each making 65,536 x 48 = 3,145,728 calls of rand. The volatile sink
// keeps the loops from being removed. The calls also advance the program's shared rand sequence.
double Renderer::cpuTest() {
    constexpr int kRuns = 5;
    ProfileTimer& timer = PerformanceTimers::getInstance()->get("cpuTest", __LINE__);
    double total = 0.0;
    // Unsigned, so that the sum wraps instead of overflowing: the work being timed is the calls.
    volatile unsigned int sink = 0;
    for (int run = 0; run < kRuns; ++run) {
        timer.start();
        for (int round = 0; round < 65536; ++round) {
            for (int call = 0; call < 48; ++call) {
                sink = sink + static_cast<unsigned int>(std::rand());
            }
        }
        total += timer.stop();
    }
    return total / kRuns;
}

// Average time of five runs of two passes. Each pass allocates and zeroes two blocks of 4,194,304
// bytes, fills one with rand and copies it to the other, so the result covers all of that and not
// just the copy.
double Renderer::ramTest() {
    constexpr int kRuns = 5;
    constexpr size_t kBlock = 0x400000;
    ProfileTimer& timer = PerformanceTimers::getInstance()->get("ramTest", __LINE__);
    double total = 0.0;
    for (int run = 0; run < kRuns; ++run) {
        timer.start();
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<unsigned char> first(kBlock);
            std::vector<unsigned char> second(kBlock);
            for (unsigned char& byte : first) {
                byte = static_cast<unsigned char>(std::rand());
            }
            std::memcpy(second.data(), first.data(), kBlock);
            // Reading the copied data through a volatile keeps the copy from being dropped as
            // unused.
            volatile unsigned char keep = second[kBlock - 1];
            (void)keep;
        }
        total += timer.stop();
    }
    return total / kRuns;
}

Texture* Renderer::createTexture(bool reducible) {
    if (type_ == kTypeDirect3D9) {
        return new DirectX9Texture(*this, reducible);
    }
    if (type_ != kTypeNone) {
        Log::error("Renderer::createTexture() Unknown render\n");
    }
    return nullptr;
}

Shader* Renderer::createShaderProgram() {
    if (type_ != kTypeDirect3D9) {
        if (type_ != kTypeNone) {
            Log::error("Renderer::createShaderProgram() Unknown render\n");
        }
        return nullptr;
    }
    // The lock is held while the program is built, and std::mutex is not recursive, so the
    // ShaderDirectX constructor must not call back into the functions that take it.
    std::lock_guard<std::mutex> guard(shaderProgramsLock_);
    shaderPrograms_.push_back(std::make_unique<ShaderDirectX>(*this));
    // The caller must not delete this pointer. It stays valid when the list grows, because only
    // the unique_ptr moves, not the program.
    return shaderPrograms_.back().get();
}

size_t Renderer::getShaderProgramCount() {
    std::lock_guard<std::mutex> guard(shaderProgramsLock_);
    return shaderPrograms_.size();
}

// The list can change between getShaderProgramCount and this call, so a loop over the programs
// must be ready for null. The lock covers the lookup, not the later use of the program.
Shader* Renderer::getShaderProgram(size_t index) {
    std::lock_guard<std::mutex> guard(shaderProgramsLock_);
    return index < shaderPrograms_.size() ? shaderPrograms_[index].get() : nullptr;
}

}  // namespace tesk
