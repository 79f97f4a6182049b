/*
 * Runs the renderer on a Direct3D 9 style device: it creates and resets the device, wraps a frame
 * in a scene and a present, and turns engine state ids, matrices and draw requests into device
 * calls. An interface, given to the constructor or made by loadDirect3D, has to exist before
 * onApplicationInit creates the device. The world matrix lives in stack_ and is copied to the
 * device by sendWorld, while view and projection are held by the device alone. Engine states are
 * mirrored in cache_, and a revision tells callers that state may have changed. renderFrame
 * notices a lost device and recovers it through resetDevice.
 */
#include "graphics/win32/directx9/DirectX9SceneManager.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "core/Log.h"
#include "core/PerformanceTimers.h"
#include "core/Projection.h"
#include "graphics/BillboardCorners.h"
#include "graphics/Camera.h"
#include "graphics/IParticleStep.h"
#include "graphics/IRenderHost.h"
#include "graphics/win32/directx9/D3DXVertexBatch.h"
#include "graphics/win32/directx9/D3DXVertexFormat.h"
#include "graphics/win32/directx9/DirectX9Texture.h"
#include "graphics/win32/directx9/ShaderProgramCache.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ErrorText.h"
#include "platform/gfx/GlInterface.h"
#include "platform/gfx/Interface.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"

namespace tesk {

namespace {

// The device takes render states as 32-bit words, so a float state is passed as its bit pattern:
// 1.0f becomes 0x3F800000, not 1.
uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void release(gfx::Surface*& surface) {
    gfx::releaseAndClear(surface);
}

// Device state changes skip values the device already holds: the device keeps its state, so
// the result is the same and the per-chunk cost of the draw queue stays small.
void setState(gfx::Device* device, uint32_t state, uint32_t value) {
    if (device->getState().renderStates[state] != value) {
        device->setRenderState(state, value);
    }
}

// Works on texture stage 0 alone, both in the comparison and in the call.
void setStage(gfx::Device* device, uint32_t type, uint32_t value) {
    if (device->getState().stageStates[0][type] != value) {
        device->setTextureStageState(0, type, value);
    }
}

// Has to match kTexturedFormat: three position floats, then one coordinate pair, 20 bytes. Its
// size is passed as the stride, so a new member needs a change of the format too.
struct TexturedVertex {
    float x, y, z, u, v;
};

constexpr uint32_t kTexturedFormat = gfx::Fvf::Xyz | gfx::Fvf::tex(1);

}  // namespace

// Takes ownership of deviceInterface; null is allowed, and loadDirect3D then makes one. The
// processor count can be 0 where the platform cannot tell, which onApplicationInit treats like a
// single processor.
DirectX9SceneManager::DirectX9SceneManager(IRenderHost* host, gfx::Interface* deviceInterface)
    : Renderer(host, kTypeDirect3D9), interface_(deviceInterface),
      processors_(int(std::thread::hardware_concurrency())) {
    ShaderProgramCache::getInstance().setRenderer(this);
}

// The shader programs are deleted while the device still exists, since releaseDevice deletes it.
DirectX9SceneManager::~DirectX9SceneManager() {
    ShaderProgramCache::getInstance().forgetRenderer(this);
    deleteShaderPrograms();
    releaseDevice();
}

// ---- device life -------------------------------------------------------------------------

bool DirectX9SceneManager::loadDirect3D() {
    // This platform has no extended device: only the plain creation is tried.
    attempt_ = 1;
    Log::info("Init %s...", "Direct3DCreate9");
    // An interface given to the constructor is kept. releaseDevice drops the interface, so a later
    // start has to come through here again before onApplicationInit.
    if (!interface_) {
        interface_ = std::make_unique<gfx::GlInterface>();
    }
    // attempt_ is 1 while the interface is being made and 2 once that step is over.
    attempt_ = 2;
    return interface_ != nullptr;
}

// Starts from a fresh structure, so nothing of an earlier setup survives. The multisample members
// are copied as they stand, and onApplicationInit writes them again after it has chosen a level.
// Without a host the result is a 0 x 0 windowed setup with no window handle.
void DirectX9SceneManager::fillPresentParameters() {
    parameters_ = gfx::PresentParameters{};
    parameters_.backBufferWidth = uint32_t(host_ != nullptr ? host_->getWindowWidth() : 0);
    parameters_.backBufferHeight = uint32_t(host_ != nullptr ? host_->getWindowHeight() : 0);
    parameters_.backBufferFormat = gfx::Format::X8R8G8B8;
    parameters_.backBufferCount = 1;
    parameters_.multiSampleType = uint32_t(multiSampleType_);
    parameters_.multiSampleQuality = uint32_t(multiSampleQuality_);
    parameters_.swapEffect = gfx::SwapEffect::Discard;
    parameters_.deviceWindow = host_ != nullptr ? host_->getNativeWindow() : nullptr;
    parameters_.windowed = host_ == nullptr || !host_->isFullScreen();
    parameters_.enableAutoDepthStencil = true;
    parameters_.autoDepthStencilFormat = gfx::Format::D24S8;
    parameters_.flags = gfx::PresentFlag::DiscardDepthStencil;
    parameters_.refreshRate = 0;
    // Presents go out at once instead of waiting for the vertical blank.
    parameters_.presentationInterval = gfx::PresentInterval::Immediate;
}

// The steps feed one another: parameters_ has to hold the back buffer format and the windowed flag
// for the multisample queries, and the level they allow has to be stored back before createDevice.
// False means that there is no device, or that there is one without its read-back surface; in the
// second case device_ stays set.
bool DirectX9SceneManager::onApplicationInit() {
    if (!interface_ || host_ == nullptr) {
        Log::error("DeviceManager::InitDirectX()::DirectX device creation failed. Error (%s): %s\n",
                   gfx::ErrorText::name(gfx::Err::NotAvailable), gfx::ErrorText::description(gfx::Err::NotAvailable));
        return false;
    }
    gfx::Caps caps;
    interface_->getDeviceCaps(0, gfx::DeviceType::Hal, caps);
    Log::warning("DeviceManager::onApplicationInit() Shader support: %d\n", shaderSupport_ ? 1 : 0);
    Log::warning("PixelShaderVersion = %i.%i", caps.pixelShaderMajor, caps.pixelShaderMinor);
    Log::warning("VertexShaderVersion = %i.%i", caps.vertexShaderMajor, caps.vertexShaderMinor);
    Log::warning("MaxTextureWidth = %i", caps.maxTextureWidth);
    Log::warning("MaxTextureWidth = %i", caps.maxTextureHeight);
    maxActiveLights_ = int(caps.maxActiveLights);
    const uint32_t biasCaps = gfx::RasterCaps::DepthBias | gfx::RasterCaps::SlopeScaleDepthBias;
    // Both kinds of bias have to be present to pass. Lacking one is only logged, and the setup
    // goes on.
    if ((caps.rasterCaps & biasCaps) != biasCaps) {
        Log::warning("DirectX9SceneManager::onApplicationInit() DEPTHBIAS and SLOPESCALEDEPTHBIAS not supported by "
                     "device\n");
    }

    // Cleared before fillPresentParameters copies them, so that a refused query below leaves
    // multisampling off.
    multiSampleType_ = 0;
    multiSampleQuality_ = 0;
    fillPresentParameters();
    Log::info("Processors = %d\n", processors_);
    // The sample count follows the processor count: 0 or 1 gives no multisampling, 2 gives 2
    // samples, and 3 or more give 4.
    const int32_t wanted = processors_ <= 1 ? 0 : processors_ == 2 ? 2 : 4;
    if (wanted != 0) {
        uint32_t levels = 0;
        uint32_t depthLevels = 0;
        const bool colourOk = !gfx::failed(interface_->checkDeviceMultiSampleType(
            0, gfx::DeviceType::Hal, parameters_.backBufferFormat, parameters_.windowed, uint32_t(wanted), &levels));
        // The colour and the depth buffer have to share one sample type, so a level counts only
        // when both accept it. The depth query is not made once colour has refused.
        const bool depthOk = colourOk && !gfx::failed(interface_->checkDeviceMultiSampleType(
                                             0, gfx::DeviceType::Hal, gfx::Format::D24S8, parameters_.windowed,
                                             uint32_t(wanted), &depthLevels));
        if (colourOk && depthOk) {
            multiSampleType_ = wanted;
            // Qualities count from zero, so the highest is one below the number of levels: 3
            // levels give quality 2.
            multiSampleQuality_ = levels > 0 ? int32_t(levels - 1) : 0;
        }
    }
    parameters_.multiSampleType = uint32_t(multiSampleType_);
    parameters_.multiSampleQuality = uint32_t(multiSampleQuality_);

    uint32_t adapter = 0;
    uint32_t deviceType = gfx::DeviceType::Hal;
    // The first adapter whose description contains the marker is used and opened as a reference
    // device. Without a match adapter 0 stays, with the hardware type.
    for (uint32_t i = 0; i < interface_->getAdapterCount(); ++i) {
        gfx::AdapterIdentifier identifier;
        if (!gfx::failed(interface_->getAdapterIdentifier(i, identifier)) &&
            std::strstr(identifier.description, "PerfHUD") != nullptr) {
            adapter = i;
            deviceType = gfx::DeviceType::Reference;
            break;
        }
    }
    gfx::AdapterIdentifier identifier;
    interface_->getAdapterIdentifier(adapter, identifier);
    adapterName_ = identifier.description;
    Log::info("Adapter = %s\n", adapterName_);

    // FpuPreserve asks the device to leave the thread's floating-point precision alone; lowered
    // precision would also affect double arithmetic outside the renderer.
    uint32_t processing = gfx::Create::HardwareVertexProcessing | gfx::Create::FpuPreserve;
    // All four version numbers being zero means no shaders of either kind, and vertices are then
    // processed in software.
    if (caps.vertexShaderMajor == 0 && caps.vertexShaderMinor == 0 && caps.pixelShaderMajor == 0 &&
        caps.pixelShaderMinor == 0) {
        processing = gfx::Create::SoftwareVertexProcessing | gfx::Create::FpuPreserve;
    }
    Log::info("DeviceManager::InitDirectX() selectedAdapter:%i  processing:%i \n", adapter, processing);
    Log::info("DeviceManager::InitDirectX() d3dpp.BackBufferCount:%i\n", parameters_.backBufferCount);
    Log::info("DeviceManager::InitDirectX() d3dpp.BackBufferFormat:%i\n", parameters_.backBufferFormat);
    Log::info("DeviceManager::InitDirectX() d3dpp.BackBufferWidth:%i\n", parameters_.backBufferWidth);
    Log::info("DeviceManager::InitDirectX() d3dpp.BackBufferHeight:%i\n", parameters_.backBufferHeight);
    Log::info("DeviceManager::InitDirectX() d3dpp.MultiSampleType:%i\n", parameters_.multiSampleType);
    Log::info("DeviceManager::InitDirectX() d3dpp.MultiSampleQuality:%i\n", parameters_.multiSampleQuality);
    Log::info("DeviceManager::InitDirectX() d3dpp.Windowed:%s\n", parameters_.windowed ? "true" : "false");

    // Multithreaded is added to both attempts because vertex formats may be built on the loader
    // thread while the main thread draws.
    gfx::Result result = interface_->createDevice(adapter, deviceType, parameters_.deviceWindow,
                                                  processing | gfx::Create::Multithreaded, parameters_, &device_);
    // Retried in software only after a hardware attempt; a failed software attempt would just be
    // repeated unchanged.
    if (gfx::failed(result) && (processing & gfx::Create::HardwareVertexProcessing) != 0) {
        processing = gfx::Create::SoftwareVertexProcessing | gfx::Create::FpuPreserve;
        result = interface_->createDevice(adapter, deviceType, parameters_.deviceWindow,
                                          processing | gfx::Create::Multithreaded, parameters_, &device_);
    }
    if (gfx::failed(result)) {
        device_ = nullptr;
        Log::error("DeviceManager::InitDirectX()::DirectX device creation failed. Error (%s): %s\n",
                   gfx::ErrorText::name(result), gfx::ErrorText::description(result));
        return false;
    }

    // Shaders need version 2 or later in both stages and the host's consent: vertex 3 with pixel 1
    // gives false. setRenderState reads the result to choose how a texture factor is applied.
    shaderSupport_ = caps.vertexShaderMajor >= 2 && caps.pixelShaderMajor >= 2 && host_->isShaderFeatureEnabled();
    host_->fitWindow(int(parameters_.backBufferWidth), int(parameters_.backBufferHeight), !parameters_.windowed);
    if (!createReadBackSurface()) {
        return false;
    }
    setDefaultStates();
    composition_ = false;
    particles_ = true;
    clearColour_ = 0xff000000u;
    device_->present();
    return true;
}

// Makes the system-memory surface that readBackBufferPixels copies into, with the size and format
// of the back buffer. resetDevice calls it again because a reset can change that size.
bool DirectX9SceneManager::createReadBackSurface() {
    gfx::Surface* backBuffer = nullptr;
    if (gfx::failed(device_->getBackBuffer(&backBuffer))) {
        Log::error("DirectX9SceneManager::onApplicationInit() CreateOffscreenPlainSurface failed\n");
        return false;
    }
    const gfx::SurfaceDesc desc = backBuffer->getDesc();
    // The back buffer came with a reference of its own. desc is a copy, so the surface can be let
    // go before its values are used.
    backBuffer->release();
    release(readBackSurface_);
    if (gfx::failed(device_->createOffscreenPlainSurface(desc.width, desc.height, desc.format, gfx::Pool::SystemMem,
                                                         &readBackSurface_))) {
        readBackSurface_ = nullptr;
        Log::error("DirectX9SceneManager::onApplicationInit() CreateOffscreenPlainSurface failed\n");
        return false;
    }
    return true;
}

// Gives up the references taken by setRenderTarget and changes nothing that is bound.
// resetRenderTarget therefore binds the saved pair first and calls this last.
void DirectX9SceneManager::releaseTargetSurfaces() {
    release(savedBackBuffer_);
    release(savedDepthStencil_);
    release(targetSurface_);
    release(targetDepthStencil_);
}

// The queue is flushed while its buffers and the device still exist, then what was made on the
// device is released, then the device is deleted, and the interface goes last. Moving the deletion
// up would leave the releases working on a dead device.
void DirectX9SceneManager::releaseDevice() {
    flush();
    releaseBuffers();
    shapes_.release();
    releaseTargetSurfaces();
    release(readBackSurface_);
    // The next device counts from zero again: keep the revision moving forward.
    stateRevision_ = getStateRevision() + 1;
    delete device_;
    device_ = nullptr;
    interface_.reset();
}

// Brings cache_ and the device to the same starting values, after creation and after a reset
// alike. The revision moves too, so that state remembered against the old number no longer counts
// as current.
void DirectX9SceneManager::setDefaultStates() {
    ++stateRevision_;
    cache_[kBlend] = 0;
    cache_[kDepthTest] = 1;
    cache_[kDepthWrite] = 1;
    cache_[kTexturing] = 1;
    cache_[kLighting] = 1;
    cache_[kFog] = 0;
    cache_[kBlendOp] = 1;
    // Relies on the ids from kDepthBias to kMaterialColours being numbered in a row; an id added
    // between them starts at 0 as well.
    for (int id = kDepthBias; id <= kMaterialColours; ++id) {
        cache_[id] = 0;
    }
    // A reset puts alpha test, scissor test and culling back to the device's defaults (culling
    // as set below); a cache that kept the values from before would answer states the device
    // no longer has.
    cache_[kAlphaTest] = 0;
    cache_[kAlphaRef] = 0;
    cache_[kScissorTest] = 0;
    cache_[kCullClockwise] = 1;
    cache_[kCullCounterClockwise] = 0;
    cache_[kCullNone] = 0;
    using namespace gfx;
    device_->setRenderState(RS::Lighting, 1);
    device_->setRenderState(RS::ZEnable, 1);
    device_->setRenderState(RS::ZWriteEnable, 1);
    device_->setRenderState(RS::CullMode, Cull::Clockwise);
    device_->setRenderState(RS::MultisampleAntialias, 1);
    device_->setRenderState(RS::FogEnable, 0);
    device_->setRenderState(RS::AlphaBlendEnable, 0);
    device_->setRenderState(RS::BlendOp, BlendOp::Add);
    device_->setTextureStageState(0, TSS::ColorArg1, TexArg::Texture);
    device_->setTextureStageState(0, TSS::ColorArg2, TexArg::Current);
    device_->setTextureStageState(0, TSS::AlphaArg1, TexArg::Texture);
    device_->setTextureStageState(0, TSS::AlphaArg2, TexArg::Current);
}

// Render targets held by the device would block the reset, so they are released before it and
// restored after it. When the reset fails they stay released, and the wait loop in renderFrame
// tries again. Without a device or a host nothing happens.
void DirectX9SceneManager::resetDevice() {
    if (device_ == nullptr || host_ == nullptr) {
        return;
    }
    release(readBackSurface_);
    // A target still drawn into would keep its texture alive through the reset.
    releaseTargetSurfaces();
    DirectX9Texture::releaseRenderTargets();
    if (!host_->updateWindowSize()) {
        host_->setFullScreen(true);
    }
    // Mode and size are read only now, after the host has updated its window or gone to full
    // screen; values taken earlier could be stale.
    parameters_.windowed = !host_->isFullScreen();
    parameters_.backBufferWidth = uint32_t(host_->getWindowWidth());
    parameters_.backBufferHeight = uint32_t(host_->getWindowHeight());
    host_->fitWindow(int(parameters_.backBufferWidth), int(parameters_.backBufferHeight), !parameters_.windowed);
    const gfx::Result result = device_->reset(parameters_);
    if (gfx::failed(result)) {
        Log::error("DirectX9SceneManager::resetDevice() Device reset failed. Error (%s): %s\n",
                   gfx::ErrorText::name(result), gfx::ErrorText::description(result));
        return;
    }
    // Cleared so that renderFrame begins a new scene on the reset device.
    inScene_ = false;
    createReadBackSurface();
    DirectX9Texture::restoreRenderTargets();
    setDefaultStates();
    // The world matrix outlives the reset in stack_ and only has to be sent again. View and
    // projection are not kept here; begin3D sets them with the next frame.
    sendWorld();
}

// ---- frame -------------------------------------------------------------------------------

int32_t DirectX9SceneManager::renderFrame() {
    if (device_ == nullptr) {
        return gfx::Err::InvalidCall;
    }
    // A scene may already be open, because the recovery path at the end of this method begins one
    // for the next call. The flag prevents a second beginScene.
    if (!inScene_) {
        inScene_ = !gfx::failed(device_->beginScene());
    }
    if (host_ != nullptr && host_->takeSkipDraw()) {
        // This frame draws nothing.
    } else {
        // A flush that never finished would otherwise leave its flag set while the new frame
        // queues its chunks.
        leaveFlushing();
        begin3D();
        if (host_ != nullptr) {
            host_->dispatchDraw();
        }
        // Queued chunks reach the device only here, so this has to stay after the host's drawing
        // and before endScene.
        flush();
    }
    if (inScene_) {
        device_->endScene();
        inScene_ = false;
    }
    gfx::Result result = device_->present();
    // Only a lost device leads to the wait below; success and other failures go straight to the
    // caller.
    if (result != gfx::Err::DeviceLost) {
        return result;
    }
    if (host_ != nullptr) {
        host_->pumpMessages();
    }
    // Blocks until the device is usable. While it is lost the host's messages are pumped so that
    // the window stays responsive; once it can be reset, resetDevice runs and the level is tested
    // again. A driver error is logged and waited out, and success or another result ends the loop.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLostDeviceWaitMs));
        result = device_->testCooperativeLevel();
        if (result == gfx::Err::DriverInternalError) {
            Log::error("Driver error while device reset\n");
        } else if (result == gfx::Err::DeviceLost) {
            if (host_ != nullptr) {
                host_->pumpMessages();
            }
        } else if (result == gfx::Err::DeviceNotReset) {
            resetDevice();
            result = device_->testCooperativeLevel();
            if (!gfx::failed(result)) {
                break;
            }
        } else {
            break;
        }
    }
    // The scene for the next frame is opened here after the wait, and the next call finds inScene_
    // set.
    if (!inScene_) {
        inScene_ = !gfx::failed(device_->beginScene());
    }
    return result;
}

// Prepares camera, lights and a cleared target without opening a scene or presenting; those stay
// with the caller. endFrame is the counterpart that sends the queue. The argument is not read.
void DirectX9SceneManager::beginFrame(int unused) {
    composition_ = false;
    begin3D();
}

void DirectX9SceneManager::endFrame() { flush(); }

// With a camera set, this also puts the top of the world stack back to identity, so a world
// transform loaded before the call is lost.
void DirectX9SceneManager::begin3D() {
    setupCamera(camera_);
    applyLights(lights_);
    clear();
}

void DirectX9SceneManager::clear() {
    clearColour();
    clearDepth();
}

void DirectX9SceneManager::clearColour() {
    if (device_ != nullptr) {
        device_->clear(0, nullptr, gfx::ClearFlag::Target, clearColour_, 1.0f, 0);
    }
}

void DirectX9SceneManager::clearDepth() {
    if (device_ != nullptr) {
        // Only the depth flag is passed, so the stencil bits of the D24S8 buffer keep their
        // contents. Depth 1.0 is the far end of the range.
        device_->clear(0, nullptr, gfx::ClearFlag::ZBuffer, 0, 1.0f, 0);
    }
}

int32_t DirectX9SceneManager::present() { return device_ != nullptr ? device_->present() : gfx::Err::InvalidCall; }

void DirectX9SceneManager::renderParticles() {
    if (!particles_ || particleStep_ == nullptr || device_ == nullptr) {
        return;
    }
    // The view is read from the device and not from camera_, so particles follow whichever call
    // set it last, such as setOrtho or setMatrix. The step gets it before it updates and draws.
    Matrix4f view;
    device_->getTransform(gfx::Transform::View, view.data());
    particleStep_->setViewMatrix(view);
    particleStep_->updateByTimer();
    particleStep_->render();
}

int DirectX9SceneManager::getEmitterCount() const {
    return particleStep_ != nullptr ? particleStep_->getEmitterCount() : 0;
}

int DirectX9SceneManager::getActiveEmitterCount() const {
    return particleStep_ != nullptr ? particleStep_->getActiveEmitterCount() : 0;
}

// ---- camera and projections --------------------------------------------------------------

void DirectX9SceneManager::sendWorld() {
    // The device holds its own copy of the top matrix, so a change of the stack takes effect only
    // once this has run. Without a device the stack still changes and nothing is sent.
    if (device_ != nullptr && !stack_.empty()) {
        device_->setTransform(gfx::Transform::World, stack_.top().data());
    }
}

// A null camera sends the default-constructed view and projection and leaves the world stack
// alone; with a camera the top of the stack is reset as well.
void DirectX9SceneManager::setupCamera(Camera* camera) {
    if (device_ == nullptr) {
        return;
    }
    Matrix4f view;
    Matrix4f projection;
    if (camera != nullptr) {
        const Vector3f up(up_[0], up_[1], up_[2]);
        view = Matrix4f::lookAtRH(camera->getPosition(), camera->getTarget(), up);
        stack_.loadIdentity();
        sendWorld();
        // The field of view is kept in degrees, and the factor is pi / 180: 45 degrees become
        // about 0.785 radians.
        projection = Matrix4f::perspectiveFov(camera->getFov() * 0.017453292f, camera->getAspect(), camera->getNear(),
                                              camera->getFar());
    }
    device_->setTransform(gfx::Transform::View, view.data());
    device_->setTransform(gfx::Transform::Projection, projection.data());
}

void DirectX9SceneManager::applyCamera() { setupCamera(camera_); }

// The projection is centred on the origin, so the view moves everything by half the size to put
// (0, 0) in a corner. At 800 x 600 the point (0, 0) goes to (-400, -300) and (400, 300) lands in
// the middle. The top of the world stack is replaced by identity, so callers that need it push
// first.
void DirectX9SceneManager::setOrtho(int width, int height, float nearPlane, float farPlane) {
    if (device_ == nullptr) {
        return;
    }
    stack_.loadIdentity();
    sendWorld();
    // This grey ambient light lasts until setRenderState is called with kLighting or
    // kMaterialColours, which set it to black.
    device_->setRenderState(gfx::RS::Ambient, 0xff8c8c8cu);
    Matrix4f view;
    view.setTranslation(Vector3f(-float(width) / 2.0f, -float(height) / 2.0f, 0.0f));
    const Matrix4f projection = Matrix4f::ortho(float(width), float(height), nearPlane, farPlane);
    device_->setTransform(gfx::Transform::View, view.data());
    device_->setTransform(gfx::Transform::Projection, projection.data());
}

// Like setOrtho, but with the two vertical edges exchanged in the projection, so that y grows down
// the screen, and with a half-pixel shift.
void DirectX9SceneManager::setOrthoPixel(int width, int height, float nearPlane, float farPlane) {
    if (device_ == nullptr) {
        return;
    }
    stack_.loadIdentity();
    sendWorld();
    device_->setRenderState(gfx::RS::Ambient, 0xff8c8c8cu);
    // Halves as floats on both sides, so an odd size maps one unit to one pixel as well.
    const float halfWidth = float(width) / 2.0f;
    const float halfHeight = float(height) / 2.0f;
    Matrix4f view;
    // Direct3D 9 puts pixel centres on whole coordinates, so the extra half unit lines texels up
    // with pixels. At a width of 801 the shift is -400.5 - 0.5 = -401.
    view.setTranslation(Vector3f(-halfWidth - 0.5f, -halfHeight - 0.5f, 0.0f));
    const Matrix4f projection =
        Matrix4f::orthoOffCenter(-halfWidth, halfWidth, halfHeight, -halfHeight, nearPlane, farPlane);
    device_->setTransform(gfx::Transform::View, view.data());
    device_->setTransform(gfx::Transform::Projection, projection.data());
}

void DirectX9SceneManager::getViewport(int& x, int& y, int& width, int& height) {
    gfx::Viewport viewport;
    if (device_ != nullptr) {
        device_->getViewport(viewport);
    }
    x = int(viewport.x);
    y = int(viewport.y);
    width = int(viewport.width);
    height = int(viewport.height);
}

// Takes top before left, the reverse of the x, y order in getViewport; exchanged arguments compile
// without complaint.
void DirectX9SceneManager::setViewport(int top, int left, int width, int height) {
    if (device_ == nullptr) {
        return;
    }
    // Tested before the casts to unsigned, where -1 would turn into 4294967295. A width or height
    // of zero passes.
    if (top < 0 || left < 0 || width < 0 || height < 0) {
        Log::error("DirectX9SceneManager::setViewport() Negative viewport %d %d %d %d\n", top, left, width, height);
        return;
    }
    const gfx::Viewport viewport{uint32_t(left), uint32_t(top), uint32_t(width), uint32_t(height), 0.0f, 1.0f};
    const gfx::Result result = device_->setViewport(viewport);
    if (gfx::failed(result)) {
        Log::error("DirectX9SceneManager::setViewport() SetViewport failed. Error (%s): %s\n",
                   gfx::ErrorText::name(result), gfx::ErrorText::description(result));
    }
}

// ---- world-matrix stack ------------------------------------------------------------------

void DirectX9SceneManager::getMatrix(int32_t type, Matrix4f& out) {
    const uint32_t kind = type == kProjection ? gfx::Transform::Projection
                          : type == kView     ? gfx::Transform::View
                          : type == kWorld    ? gfx::Transform::World
                                              : 0;
    // Zero stands for an unknown type. Then, and also without a device, out keeps what the caller
    // had in it, so it should be initialised beforehand.
    if (kind == 0) {
        Log::error("DirectX9SceneManager::getMatrix() Unknown matrix type\n");
        return;
    }
    if (device_ != nullptr) {
        device_->getTransform(kind, out.data());
    }
}

void DirectX9SceneManager::pushMatrix() {
    stack_.push();
    sendWorld();
}

// The matrix uncovered by the pop is sent again, which brings the device back to the transform
// from before the matching pushMatrix.
void DirectX9SceneManager::popMatrix() {
    stack_.pop();
    sendWorld();
}

void DirectX9SceneManager::translate(float x, float y, float z) {
    stack_.translate(x, y, z);
    sendWorld();
}

void DirectX9SceneManager::translateBy(float x, float y, float z) { translate(x, y, z); }

void DirectX9SceneManager::loadIdentity() {
    stack_.loadIdentity();
    sendWorld();
}

void DirectX9SceneManager::scale(float x, float y, float z) {
    stack_.scale(x, y, z);
    sendWorld();
}

void DirectX9SceneManager::rotate(float degrees, float x, float y, float z) {
    // Callers give degrees, the stack takes radians: 90 becomes about 1.5708.
    stack_.rotate(degrees * 0.01745329238474369f, Vector3f(x, y, z));
    sendWorld();
}

// A world matrix replaces only the top of the stack, so matrices pushed earlier survive and come
// back with popMatrix. View and projection have no stack: the old value is overwritten on the
// device, and a caller that needs it back reads it with getMatrix first.
void DirectX9SceneManager::setMatrix(int32_t type, const Matrix4f& matrix) {
    if (type == kWorld) {
        stack_.load(matrix);
        sendWorld();
    } else if (type == kProjection || type == kView) {
        if (device_ != nullptr) {
            device_->setTransform(type == kProjection ? gfx::Transform::Projection : gfx::Transform::View,
                                  matrix.data());
        }
    } else {
        Log::error("DirectX9SceneManager::setMatrix() Unknown matrix type\n");
    }
}

void DirectX9SceneManager::multiplyMatrix(int32_t type, const Matrix4f& matrix) {
    if (type == kWorld) {
        Matrix4f& top = stack_.top();
        // The new matrix is the left factor, here and in the view and projection case below.
        // Exchanging the factors would change which of the two transforms applies first.
        top = matrix * top;
        sendWorld();
    } else if (type == kProjection || type == kView) {
        if (device_ != nullptr) {
            const uint32_t kind = type == kProjection ? gfx::Transform::Projection : gfx::Transform::View;
            Matrix4f current;
            // No copy of view or projection is kept on this side, so the current one is fetched,
            // multiplied and sent back.
            device_->getTransform(kind, current.data());
            const Matrix4f product = matrix * current;
            device_->setTransform(kind, product.data());
        }
    } else {
        Log::error("DirectX9SceneManager::multiplyMatrix() Unknown matrix type\n");
    }
}

// ---- render states -----------------------------------------------------------------------

void DirectX9SceneManager::setRenderState(int32_t id, uint32_t value) {
    // The texture address ids belong to setTextureAddress: here they are unknown and change nothing.
    if (device_ == nullptr || id < kBlend || id > kTextureFactor || (id >= kAddressU && id <= kAddressW)) {
        return;
    }
    using namespace gfx;
    // Counted even when the device already holds the value. A caller comparing revisions may see a
    // change that never reached the device, but does not miss a real one.
    ++stateRevision_;
    // The texture factor is passed on without being remembered in cache_.
    if (id != kTextureFactor) {
        cache_[id] = value;
    }
    switch (id) {
        case kBlend:
            // Only the value 1 turns blending on. The operation comes from the cache, so a
            // kBlendOp set earlier still applies even if something else has changed it on the
            // device since.
            if (value == 1) {
                setState(device_, RS::AlphaBlendEnable, 1);
                setState(device_, RS::SrcBlend, Blend::SrcAlpha);
                setState(device_, RS::DestBlend, Blend::InvSrcAlpha);
                setState(device_, RS::BlendOp, cache_[kBlendOp]);
            } else {
                setState(device_, RS::AlphaBlendEnable, 0);
            }
            break;
        case kDepthTest: setState(device_, RS::ZEnable, value); break;
        case kDepthWrite: setState(device_, RS::ZWriteEnable, value); break;
        // Only remembered in the cache; kStage0Texturing is the id that changes the texture stage.
        case kTexturing: break;
        case kLighting:
            // Both values also set black ambient light and flat shading, so switching lighting off
            // does not bring back what was there before.
            setState(device_, RS::Lighting, value == 1 ? 1 : 0);
            setState(device_, RS::Ambient, 0xff000000u);
            setState(device_, RS::ShadeMode, Shade::Flat);
            break;
        case kFog: setState(device_, RS::FogEnable, value); break;
        case kBlendOp: setState(device_, RS::BlendOp, value); break;
        case kDepthBias: setState(device_, RS::DepthBias, value); break;
        case kSlopeScaleDepthBias: setState(device_, RS::SlopeScaleDepthBias, value); break;
        case kStage0Texturing: {
            // Colour and alpha switch together. Disabling stage 0 also ends the chain of
            // fixed-function stages, so later stages have no effect.
            const uint32_t op = value == 1 ? TexOp::Modulate : TexOp::Disable;
            setStage(device_, TSS::ColorOp, op);
            setStage(device_, TSS::AlphaOp, op);
            break;
        }
        case kMaterialColours: {
            const uint32_t source = value == 1 ? MaterialSource::Material : MaterialSource::Color1;
            // Goes through setRenderState so that cache_[kLighting] changes along with the device;
            // setting the device state alone would leave getRenderState with the old answer. With
            // 1 the colours come from the material set by setMaterialColour, otherwise from the
            // vertices.
            setRenderState(kLighting, value == 1 ? 1 : 0);
            setState(device_, RS::DiffuseMaterialSource, source);
            setState(device_, RS::AmbientMaterialSource, source);
            setState(device_, RS::EmissiveMaterialSource, source);
            break;
        }
        case kAlphaTest:
            if (value == 1) {
                // The reference is sent together with the test. A pixel passes only when its alpha
                // is greater than the reference, so with reference 0 the fully transparent ones
                // are dropped.
                setState(device_, RS::AlphaRef, cache_[kAlphaRef]);
                setState(device_, RS::AlphaTestEnable, 1);
                setState(device_, RS::AlphaFunc, Cmp::Greater);
            } else {
                setState(device_, RS::AlphaTestEnable, 0);
            }
            break;
        case kAlphaRef: setState(device_, RS::AlphaRef, value); break;
        case kScissorTest: setState(device_, RS::ScissorTestEnable, value); break;
        // The three culling ids write one device state, so the last call decides, and the other
        // two cache entries are not updated. kCullClockwise with 0 switches culling off even while
        // kCullCounterClockwise is cached as 1.
        case kCullClockwise: setState(device_, RS::CullMode, value == 1 ? Cull::Clockwise : Cull::None); break;
        case kCullCounterClockwise:
            setState(device_, RS::CullMode, value == 1 ? Cull::CounterClockwise : Cull::None);
            break;
        case kCullNone: setState(device_, RS::CullMode, Cull::None); break;
        case kTextureFactor:
            // Without shaders a non-zero factor is added to the texture colour by the
            // fixed-function stage. Zero, or shader support, puts back texture times current
            // colour; the factor left on the device then has no effect, since no argument refers
            // to it.
            if (value != 0 && !shaderSupport_) {
                setStage(device_, TSS::ColorOp, TexOp::Add);
                setStage(device_, TSS::ColorArg1, TexArg::Texture);
                setStage(device_, TSS::ColorArg2, TexArg::TFactor);
                setState(device_, RS::TextureFactor, value);
            } else {
                setStage(device_, TSS::ColorOp, TexOp::Modulate);
                setStage(device_, TSS::ColorArg1, TexArg::Texture);
                setStage(device_, TSS::ColorArg2, TexArg::Current);
            }
            break;
        default: break;
    }
}

// Answers from the cache, so states set directly on the device, as drawScreenQuad does, do not
// show here. An id outside the cache gives 0, the same as a state that is off.
uint32_t DirectX9SceneManager::getRenderState(int32_t id) const {
    return id >= 0 && id < kStateCacheSize ? cache_[id] : 0;
}

uint64_t DirectX9SceneManager::getStateRevision() const {
    // Adding the device's own count makes direct device changes visible too. The sum must not fall
    // when the device goes away, so releaseDevice folds it in: 10 here and 40 on the device become
    // 51.
    return stateRevision_ + (device_ != nullptr ? device_->getStateRevision() : 0);
}

void DirectX9SceneManager::setTextureAddress(int32_t id, uint32_t mode) {
    // Ids 24, 25 and 26 address U, V and W of the first sampler.
    if (device_ == nullptr || id < kAddressU || id > kAddressW) {
        return;
    }
    // The three ids and the three sampler states both run in a row, so the difference selects the
    // axis: 25 gives AddressU + 1. The mode is not kept in cache_.
    device_->setSamplerState(0, gfx::Samp::AddressU + uint32_t(id - kAddressU), mode);
}

void DirectX9SceneManager::setMaterialColour(uint32_t colour) {
    if (device_ == nullptr) {
        return;
    }
    gfx::ColorValue value;
    // Red sits in the lowest byte, unlike the ARGB value setFog takes: 0xff0000ff is opaque red
    // here.
    value.r = float(colour & 0xFF) / 255.0f;
    value.g = float((colour >> 8) & 0xFF) / 255.0f;
    value.b = float((colour >> 16) & 0xFF) / 255.0f;
    value.a = float((colour >> 24) & 0xFF) / 255.0f;
    gfx::Material material;
    material.diffuse = value;
    material.ambient = value;
    material.emissive = value;
    material.specular = gfx::ColorValue{0.0f, 0.0f, 0.0f, 0.0f};
    material.power = 0.0f;
    // Compared byte by byte, so an equal material costs no device call. A difference without
    // meaning, such as 0.0 against -0.0, only causes one call too many.
    if (std::memcmp(&material, &device_->getState().material, sizeof material) != 0) {
        device_->setMaterial(material);
    }
}

// Sets colour, range and linear mode but does not switch fog on; that is done by setRenderState
// with kFog.
void DirectX9SceneManager::setFog(float start, float end, uint32_t argb) {
    if (device_ == nullptr) {
        return;
    }
    device_->setRenderState(gfx::RS::FogColor, argb);
    device_->setRenderState(gfx::RS::FogTableMode, gfx::FogMode::Linear);
    device_->setRenderState(gfx::RS::FogStart, floatBits(start));
    device_->setRenderState(gfx::RS::FogEnd, floatBits(end));
}

void DirectX9SceneManager::setScissorRect(float left, float top, float right, float bottom) {
    if (device_ != nullptr) {
        // Fractions are cut off toward zero, so 10.9 becomes 10. The rectangle has an effect only
        // while kScissorTest is on.
        device_->setScissorRect(gfx::Rect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)});
    }
}

// ---- resources ---------------------------------------------------------------------------

bool DirectX9SceneManager::createVertexBuffer(uint32_t size, uint32_t usage, uint32_t vertexFormat, int32_t pool,
                                              gfx::VertexBuffer** out) {
    // The pool number goes to the device unchanged, so the constants have to keep the device's own
    // numbering, and the range test needs them in a row. A refused argument leaves out untouched.
    if (pool < kPoolDefault || pool > kPoolSystemMemory) {
        Log::error("DirectX9SceneManager::createVertexBuffer() VIDEO_MEMORY_POOL undefined\n");
        return false;
    }
    if (device_ == nullptr) {
        return false;
    }
    const gfx::Result result = device_->createVertexBuffer(size, usage, vertexFormat, uint32_t(pool), out);
    if (gfx::failed(result)) {
        Log::error("DirectX9SceneManager::createVertexBuffer() CreateVertexBuffer failed. Error (%s): %s\n",
                   gfx::ErrorText::name(result), gfx::ErrorText::description(result));
        return false;
    }
    return true;
}

bool DirectX9SceneManager::createIndexBuffer(uint32_t size, uint32_t usage, int32_t format, int32_t pool,
                                             gfx::IndexBuffer** out) {
    // As with the pool, the format number is handed on by a cast, so only the two values the
    // device knows for indices are let through.
    if (format != kIndex16 && format != kIndex32) {
        Log::error("DirectX9SceneManager::createIndexBuffer() INDEX_FORMAT undefined\n");
        return false;
    }
    if (pool < kPoolDefault || pool > kPoolSystemMemory) {
        Log::error("DirectX9SceneManager::createIndexBuffer() VIDEO_MEMORY_POOL undefined\n");
        return false;
    }
    if (device_ == nullptr) {
        return false;
    }
    const gfx::Result result = device_->createIndexBuffer(size, usage, uint32_t(format), uint32_t(pool), out);
    if (gfx::failed(result)) {
        Log::error("DirectX9SceneManager::createIndexBuffer() CreateIndexBuffer failed. Error (%s): %s\n",
                   gfx::ErrorText::name(result), gfx::ErrorText::description(result));
        return false;
    }
    return true;
}

// The new format keeps the raw device pointer, as the batch made below does. Neither may be built,
// bound or drawn after releaseDevice has deleted the device.
VertexFormat* DirectX9SceneManager::createVertexFormat() { return new D3DXVertexFormat(device_); }

VertexBatch* DirectX9SceneManager::createVertexBatch() { return new D3DXVertexBatch(device_); }

// ---- render targets and read-back --------------------------------------------------------

void DirectX9SceneManager::setRenderTarget(gfx::BaseTexture* handle) {
    // The kind is tested before the cast below, which is valid only for a plain texture. A refused
    // handle leaves the current target in place.
    if (device_ == nullptr || handle == nullptr || handle->getKind() != gfx::BaseTexture::Kind::Plain ||
        !handle->isRenderTarget()) {
        Log::warning("DirectX9SceneManager::setRenderTarget() Texture is not a render target\n");
        return;
    }
    auto* target = static_cast<gfx::Texture*>(handle);
    // Calls do not nest. A second call without resetRenderTarget in between drops the saved back
    // buffer and saves the first texture's surface instead, so the two have to be paired.
    releaseTargetSurfaces();
    // Both calls hand out a reference, so each failure from here on goes through
    // releaseTargetSurfaces. That also clears savedBackBuffer_, and a later resetRenderTarget then
    // does nothing.
    if (gfx::failed(device_->getRenderTarget(0, &savedBackBuffer_)) ||
        gfx::failed(device_->getDepthStencilSurface(&savedDepthStencil_))) {
        Log::error("DirectX9SceneManager::setRenderTarget() could not get previous render target.\n");
        releaseTargetSurfaces();
        return;
    }
    if (gfx::failed(target->getSurfaceLevel(0, &targetSurface_))) {
        Log::warning("DirectX9SceneManager::setRenderTarget() Could not get get top level surface.\n");
        releaseTargetSurfaces();
        return;
    }
    // A depth buffer has to be at least as large as the colour target and share its sample type,
    // which the window's own need not do. One of the texture's size is therefore made for each
    // switch.
    device_->createDepthStencilSurface(target->getWidth(), target->getHeight(), gfx::Format::D24S8, 0, 0, true,
                                       &targetDepthStencil_);
    if (gfx::failed(device_->setRenderTarget(0, targetSurface_))) {
        Log::warning("DirectX9SceneManager::setRenderTarget() Could not set render target.\n");
        releaseTargetSurfaces();
        return;
    }
    device_->setDepthStencilSurface(targetDepthStencil_);
}

void DirectX9SceneManager::resetRenderTarget() {
    // savedBackBuffer_ doubles as the sign that a texture is the target, so a call without a
    // matching setRenderTarget is harmless.
    if (device_ == nullptr || savedBackBuffer_ == nullptr) {
        return;
    }
    device_->setDepthStencilSurface(savedDepthStencil_);
    if (gfx::failed(device_->setRenderTarget(0, savedBackBuffer_))) {
        Log::warning("DirectX9SceneManager::resetRenderTarget() Could not set render target.\n");
    }
    // Comes after both surfaces are bound again, because these references keep them alive until
    // then.
    releaseTargetSurfaces();
}

// Copies the whole current render target to system memory and reads the one pixel at x, y. out
// receives red, green, blue and 0; it is written only when the result is true. The position is
// tested against the window first and against the target later, since a texture target can have
// another size.
bool DirectX9SceneManager::readBackBufferPixels(int x, int y, int width, int height, uint8_t out[4]) {
    const int windowWidth = host_ != nullptr ? host_->getWindowWidth() : 0;
    const int windowHeight = host_ != nullptr ? host_->getWindowHeight() : 0;
    if (x < 0 || x >= windowWidth || y < 0 || y >= windowHeight) {
        Log::warning("DirectX9SceneManager::readBackBufferPixels() Out of screen range\n");
        return false;
    }
    if (device_ == nullptr || readBackSurface_ == nullptr) {
        return false;
    }
    gfx::Surface* target = nullptr;
    if (gfx::failed(device_->getRenderTarget(0, &target))) {
        Log::warning("DirectX9SceneManager::readBackBufferPixels() GetRenderTarget failed\n");
        return false;
    }
    const gfx::SurfaceDesc desc = target->getDesc();
    gfx::Surface* destination = readBackSurface_;
    // The extra reference lets the shared surface and a temporary one be released in the same way
    // at the end.
    destination->addRef();
    // The copy needs surfaces of equal size. A target of another size gets a temporary surface for
    // this call, while readBackSurface_ stays as it is for the back buffer.
    if (desc.width != destination->getDesc().width || desc.height != destination->getDesc().height) {
        destination->release();
        destination = nullptr;
        if (gfx::failed(device_->createOffscreenPlainSurface(desc.width, desc.height, gfx::Format::X8R8G8B8,
                                                             gfx::Pool::SystemMem, &destination))) {
            Log::warning("DirectX9SceneManager::readBackBufferPixels() GetRenderTargetData failed\n");
            target->release();
            return false;
        }
    }
    bool done = false;
    if (gfx::failed(device_->getRenderTargetData(target, destination))) {
        Log::warning("DirectX9SceneManager::readBackBufferPixels() GetRenderTargetData failed\n");
    } else if (uint32_t(x) >= desc.width || uint32_t(y) >= desc.height) {
        Log::warning("DirectX9SceneManager::readBackBufferPixels() Out of screen range\n");
    } else {
        // Only the first pixel is read; the rectangle is kept inside the surface.
        const int32_t right = int32_t(std::min<int64_t>(int64_t(x) + std::max(width, 1), desc.width));
        // Added in 64 bits, so a height near the int limit cannot overflow before it is cut to the
        // surface; zero or less counts as 1. With y = 590 and height = 20 on 600 rows the bottom
        // is 600.
        const int32_t bottom = int32_t(std::min<int64_t>(int64_t(y) + std::max(height, 1), desc.height));
        const gfx::Rect rect{x, y, right, bottom};
        gfx::LockedRect locked;
        if (gfx::failed(destination->lockRect(&locked, &rect, gfx::Lock::ReadOnly))) {
            Log::error("DirectX9SceneManager::readBackBufferPixels() Lock backbuffer surface failed\n");
        } else {
            // The locked bits begin at the corner of the rectangle, so the first pixel is already
            // the one at x, y and no pitch is needed.
            const uint8_t* pixel = static_cast<const uint8_t*>(locked.bits);
            // In memory the bytes run blue, green, red, so they are turned round here. The fourth
            // byte carries no alpha in this format and is reported as 0.
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
            out[3] = 0;
            destination->unlockRect();
            done = true;
        }
    }
    destination->release();
    target->release();
    return done;
}

// ---- picking -----------------------------------------------------------------------------

namespace {

// Converts the device's whole-number viewport into the float one used by projectPoint and
// unprojectPoint. Without a device the default values of gfx::Viewport are used.
Viewport viewportOf(gfx::Device* device) {
    gfx::Viewport vp;
    if (device != nullptr) {
        device->getViewport(vp);
    }
    Viewport viewport;
    viewport.x = float(vp.x);
    viewport.y = float(vp.y);
    viewport.width = float(vp.width);
    viewport.height = float(vp.height);
    viewport.minDepth = vp.minZ;
    viewport.maxDepth = vp.maxZ;
    return viewport;
}

}  // namespace

// Works with the viewport and the three transforms the device holds at this moment, so it has to
// be called while the view in question is still set. After setOrtho, for instance, it would answer
// for the flat view.
Vector3f& DirectX9SceneManager::unproject(const Vector3f& screen, Vector3f& out) {
    Matrix4f world;
    Matrix4f view;
    Matrix4f projection;
    getMatrix(kWorld, world);
    getMatrix(kView, view);
    getMatrix(kProjection, projection);
    out = unprojectPoint(screen, viewportOf(device_), world, view, projection);
    return out;
}

Vector3f& DirectX9SceneManager::project(const Vector3f& point, Vector3f& out, const Matrix4f* world,
                                        const Matrix4f* view, const Matrix4f* projection) {
    Matrix4f currentWorld;
    Matrix4f currentView;
    Matrix4f currentProjection;
    // Each matrix is replaced on its own, so a caller can pass a world matrix and still use the
    // current view and projection. A matrix that is passed in costs no query of the device.
    if (world == nullptr) {
        getMatrix(kWorld, currentWorld);
    }
    if (view == nullptr) {
        getMatrix(kView, currentView);
    }
    if (projection == nullptr) {
        getMatrix(kProjection, currentProjection);
    }
    out = projectPoint(point, viewportOf(device_), world != nullptr ? *world : currentWorld,
                       view != nullptr ? *view : currentView, projection != nullptr ? *projection : currentProjection);
    return out;
}

// ---- immediate drawing -------------------------------------------------------------------

void DirectX9SceneManager::drawTrianglesUP(uint32_t vertexFormat, const void* data, uint32_t primitiveCount,
                                           uint32_t stride) {
    if (device_ == nullptr) {
        return;
    }
    // Drawn at once, while chunks in the queue wait for the flush; a caller that needs these
    // triangles on top of queued ones flushes first. data has to hold three vertices per
    // primitive.
    device_->setFVF(vertexFormat);
    const gfx::Result result = device_->drawPrimitiveUP(gfx::Prim::TriangleList, primitiveCount, data, stride);
    if (gfx::failed(result)) {
        Log::error("DirectX9SceneManager::drawTrianglesUP() Draw failed. Error (%s): %s\n",
                   gfx::ErrorText::name(result), gfx::ErrorText::description(result));
    }
}

void DirectX9SceneManager::drawTriangleStripUP(uint32_t vertexFormat, const void* data, uint32_t primitiveCount,
                                               uint32_t stride) {
    if (device_ == nullptr) {
        return;
    }
    // A strip shares vertices between neighbours, so n triangles read n + 2 vertices: 2 triangles
    // need 4.
    device_->setFVF(vertexFormat);
    const gfx::Result result = device_->drawPrimitiveUP(gfx::Prim::TriangleStrip, primitiveCount, data, stride);
    if (gfx::failed(result)) {
        Log::error("DirectX9SceneManager::drawTriangleStripUP() Draw failed. Error (%s): %s\n",
                   gfx::ErrorText::name(result), gfx::ErrorText::description(result));
    }
}

void DirectX9SceneManager::drawScreenQuad(float width, float height) {
    if (device_ == nullptr) {
        return;
    }
    using namespace gfx;
    // Both samplers get linear filtering without mip levels, and they keep these settings after
    // the draw.
    for (uint32_t sampler = 0; sampler < 2; ++sampler) {
        device_->setSamplerState(sampler, Samp::MipFilter, Filter::None);
        device_->setSamplerState(sampler, Samp::MinFilter, Filter::Linear);
        device_->setSamplerState(sampler, Samp::MagFilter, Filter::Linear);
    }
    // These states go directly to the device and are not put back, so cache_ may disagree with it
    // afterwards. Setting them again through setRenderState does work, because setState compares
    // with the device and not with the cache.
    device_->setRenderState(RS::Lighting, 0);
    device_->setRenderState(RS::AlphaBlendEnable, 1);
    device_->setRenderState(RS::SrcBlend, Blend::SrcAlpha);
    device_->setRenderState(RS::DestBlend, Blend::InvSrcAlpha);
    device_->setRenderState(RS::BlendOp, cache_[kBlendOp]);
    device_->setRenderState(RS::ZEnable, 0);
    device_->setRenderState(RS::CullMode, Cull::None);
    // The half-unit shift matches Direct3D 9's pixel centres on whole coordinates: a width of 800
    // spans -0.5 to 799.5. v is 1 at the smallest y and 0 at the largest.
    const TexturedVertex vertices[4] = {{-0.5f, -0.5f, 0.0f, 0.0f, 1.0f},
                                        {-0.5f, height - 0.5f, 0.0f, 0.0f, 0.0f},
                                        {width - 0.5f, -0.5f, 0.0f, 1.0f, 1.0f},
                                        {width - 0.5f, height - 0.5f, 0.0f, 1.0f, 0.0f}};
    device_->setFVF(kTexturedFormat);
    device_->drawPrimitiveUP(Prim::TriangleStrip, 2, vertices, sizeof(TexturedVertex));
}

// Takes half sizes and draws around the origin in the plane z = 0, so the world matrix gives the
// quad its place. Texture and render states are those the device holds already.
void DirectX9SceneManager::drawQuad(float halfWidth, float halfHeight) {
    if (device_ == nullptr) {
        return;
    }
    // Counter-clockwise seen from +z.
    const TexturedVertex vertices[4] = {{-halfWidth, -halfHeight, 0.0f, 0.0f, 1.0f},
                                        {halfWidth, -halfHeight, 0.0f, 1.0f, 1.0f},
                                        {-halfWidth, halfHeight, 0.0f, 0.0f, 0.0f},
                                        {halfWidth, halfHeight, 0.0f, 1.0f, 0.0f}};
    device_->setFVF(kTexturedFormat);
    device_->drawPrimitiveUP(gfx::Prim::TriangleStrip, 2, vertices, sizeof(TexturedVertex));
}

void DirectX9SceneManager::drawBillboard(const Vector3f& centre, const Matrix4f& view, float size) {
    if (device_ == nullptr) {
        return;
    }
    Vector3f corners[4];
    // The order of the corners has to fit both the strip and the coordinates below: corners 0 and
    // 1 get v = 0, corners 2 and 3 get v = 1, and the even ones get u = 1. The same size is passed
    // for both sides.
    billboardCorners(centre, view, size, size, corners);
    const TexturedVertex vertices[4] = {{corners[0].x, corners[0].y, corners[0].z, 1.0f, 0.0f},
                                        {corners[1].x, corners[1].y, corners[1].z, 0.0f, 0.0f},
                                        {corners[2].x, corners[2].y, corners[2].z, 1.0f, 1.0f},
                                        {corners[3].x, corners[3].y, corners[3].z, 0.0f, 1.0f}};
    device_->setFVF(kTexturedFormat);
    device_->drawPrimitiveUP(gfx::Prim::TriangleStrip, 2, vertices, sizeof(TexturedVertex));
}

void DirectX9SceneManager::drawBox(float halfX, float halfY, float halfZ) {
    if (device_ == nullptr) {
        return;
    }
    // Follows the format set below: position, normal and one coordinate of three components, nine
    // floats or 36 bytes.
    struct BoxVertex {
        float x, y, z, nx, ny, nz, u, v, w;
    };
    // Each face: outward normal n and two in-face axes a, b with a x b = n, so the strip
    // (-a-b, +a-b, -a+b, +a+b) winds counter-clockwise seen from outside.
    static constexpr float kFaces[6][3][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    const float half[3] = {halfX, halfY, halfZ};
    device_->setFVF(gfx::Fvf::Xyz | gfx::Fvf::Normal | gfx::Fvf::tex(1) | gfx::Fvf::texCoordSize3(0));
    for (const auto& face : kFaces) {
        BoxVertex vertices[4];
        static constexpr float kSigns[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            float p[3];
            for (int k = 0; k < 3; ++k) {
                // Gives a corner of the cube from -1 to 1: the first face with signs -1, -1 yields
                // (1, 0, 0) - (0, 1, 0) - (0, 0, 1) = (1, -1, -1).
                p[k] = face[0][k] + kSigns[i][0] * face[1][k] + kSigns[i][1] * face[2][k];
            }
            // The half sizes scale the position only. The unscaled corner is the texture
            // coordinate, a direction that suits a cube map and does not depend on the box's
            // proportions. With halves 2, 3 and 4 the corner (1, -1, -1) lies at (2, -3, -4).
            vertices[i] = {p[0] * half[0], p[1] * half[1], p[2] * half[2], face[0][0], face[0][1], face[0][2],
                           p[0], p[1], p[2]};
        }
        // One strip per face, since neighbouring faces need different normals at the same corner;
        // a box takes six draws of four vertices.
        device_->drawPrimitiveUP(gfx::Prim::TriangleStrip, 2, vertices, sizeof(BoxVertex));
    }
}

// ---- hardware timing ---------------------------------------------------------------------

double DirectX9SceneManager::gpuTest(const std::function<void()>& progress, const GpuTestSetup& setup) {
    // Used for both x and y, so a frame draws 6 x 6 = 36 copies of the model, 48 units apart.
    constexpr float kGrid[6] = {-144.0f, -96.0f, -48.0f, 0.0f, 48.0f, 96.0f};
    ContentManager* content = setup.content != nullptr ? setup.content : ContentManager::getInstance();
    MOModel* model = content->LoadModel("store/models/chicken.mob");
    // Timing empty frames would measure nothing: no time, so the features keep their defaults.
    if (model == nullptr || model->getMeshCount() == 0) {
        Log::error("DirectX9SceneManager::gpuTest() The test model could not be loaded\n");
        return 0.0;
    }
    model->AddAnimation(content->LoadAnimation("store/models/animation/chicken_walk.mobsa"));
    model->play("walk");
    model->setLoop(true);
    model->transform = Matrix4f();

    // The test sets its own camera, clear colour and up direction, so the current ones are kept
    // here and put back at the end.
    Camera* const previousCamera = camera_;
    const uint32_t previousClear = clearColour_;
    float previousUp[3];
    getUpDirection(previousUp[0], previousUp[1], previousUp[2]);
    const int width = host_ != nullptr ? host_->getWindowWidth() : 0;
    const int height = host_ != nullptr ? host_->getWindowHeight() : 0;
    // Without a host both sizes are 0; a height of 1 keeps a ratio of the two from dividing by
    // zero.
    Camera camera(width, height > 0 ? height : 1);
    camera.setPosition(Vector3f(0.0f, 100.0f, 300.0f));
    camera.setNear(1.0f);
    camera.setFar(7071.0f);
    // From here on the renderer's camera is a local object. The previous one has to be set again
    // before this method returns, so no early return may be added in between.
    setCamera(&camera);
    setClearColour(0xff000000u);
    setUpDirection(0.0f, 1.0f, 0.0f);
    // Has to come after the three setters, since it uses the camera, up direction and clear colour
    // in force when it runs.
    begin3D();
    pushMatrix();
    logDeviceObjects("Before the hardware test");

    ProfileTimer& timer = PerformanceTimers::getInstance()->get("gpuTest", __LINE__);
    double total = 0.0;
    for (int run = 0; run < setup.runs; ++run) {
        timer.start();
        for (int frame = 0; frame < setup.framesPerRun; ++frame) {
            // Tested in each pass, so a progress callback that draws a frame of its own and ends
            // the scene does not leave the next pass outside one.
            if (device_ != nullptr && !inScene_) {
                inScene_ = !gfx::failed(device_->beginScene());
            }
            clear();
            // A fixed step instead of elapsed time keeps the animation the same on fast and slow
            // machines.
            model->update(0.001f);
            for (const float x : kGrid) {
                for (const float y : kGrid) {
                    // The push and pop around each copy keep the offsets from adding up across the
                    // grid.
                    pushMatrix();
                    translate(x, y, 0.0f);
                    model->draw();
                    popMatrix();
                }
            }
            // Runs between start and stop of the timer, so the time spent in the callback is part
            // of the result.
            if (progress) {
                progress();
            }
        }
        total += timer.stop();
    }

    // Matches the pushMatrix made before the first run, leaving the stack as deep as it was.
    popMatrix();
    // The scene that follows must not inherit the test's view.
    setUpDirection(previousUp[0], previousUp[1], previousUp[2]);
    setClearColour(previousClear);
    setCamera(previousCamera);
    logDeviceObjects("After the hardware test");
    // The mean time of a run, not of a frame: runs of 2, 4 and 3 give 3. No runs give 0, the same
    // answer as a model that could not be loaded.
    return setup.runs > 0 ? total / setup.runs : 0.0;
}

}  // namespace tesk
