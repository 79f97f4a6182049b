// Carries out the device's draws and clears on an OpenGL context, translating Direct3D conventions
// on the way. Setters store state in the base class; a draw compares it with the Applied mirror
// and sends what differs. Indexed draws are collected in a batch while nothing they depend on
// changes, so code that alters what the batch uses, or ends a frame, must flush it first. A new
// batch goes through flush, target, states, transforms, textures, programs, buffers and pointers,
// in that order. OpenGL names retired on other threads are queued and deleted on the context's
// thread.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx/GlDevice.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gfx/CubeTexture.h"
#include "platform/gfx/GlShaderPrograms.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfx/VolumeTexture.h"

namespace tesk::gfx {

namespace {

// Sizes the mirror's per-unit arrays and the sampler objects. drawIndexedPrimitive copies textures
// 0 and 1 into the batch by hand, so a larger value needs that code widened too.
constexpr uint32_t kFixedStages = 2;
// How long present waits for a queued frame before it goes on regardless (a driver that never
// signals must not hang the game).
constexpr GLuint64 kFrameWaitNs = 1000000000u;

// Render states are 32-bit words, and those with a float value, such as the fog distances, carry
// its raw bits: 0x3F800000 becomes 1.0. Copying the bytes avoids the undefined behaviour of
// reading through a cast pointer.
float bitsToFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Gives red, green, blue, alpha in 0..1, the order OpenGL takes: 0xFF8000FF becomes 0.502, 0, 1,
// 1.
void argbToFloats(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float((argb >> 24) & 0xFF) / 255.0f;
}

// A value without a case compares as always passing.
GLenum glCompare(uint32_t cmp) {
    switch (cmp) {
        case Cmp::Never: return GL_NEVER;
        case Cmp::Less: return GL_LESS;
        case Cmp::Equal: return GL_EQUAL;
        case Cmp::LessEqual: return GL_LEQUAL;
        case Cmp::Greater: return GL_GREATER;
        case Cmp::NotEqual: return GL_NOTEQUAL;
        case Cmp::GreaterEqual: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

// A factor without a case becomes one.
GLenum glBlendFactor(uint32_t blend) {
    switch (blend) {
        case Blend::Zero: return GL_ZERO;
        case Blend::SrcColor: return GL_SRC_COLOR;
        case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case Blend::SrcAlpha: return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case Blend::DestAlpha: return GL_DST_ALPHA;
        case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case Blend::DestColor: return GL_DST_COLOR;
        case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
        default: return GL_ONE;
    }
}

GLenum glBlendEquationOf(uint32_t op) {
    switch (op) {
        case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
        case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOp::Min: return GL_MIN;
        case BlendOp::Max: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

GLenum glPrimitive(uint32_t type) {
    switch (type) {
        case Prim::PointList: return GL_POINTS;
        case Prim::LineList: return GL_LINES;
        case Prim::LineStrip: return GL_LINE_STRIP;
        case Prim::TriangleStrip: return GL_TRIANGLE_STRIP;
        case Prim::TriangleFan: return GL_TRIANGLE_FAN;
        default: return GL_TRIANGLES;
    }
}

GLenum glWrap(uint32_t address) {
    switch (address) {
        case Address::Mirror: return GL_MIRRORED_REPEAT;
        case Address::Clamp: return GL_CLAMP_TO_EDGE;
        default: return GL_REPEAT;
    }
}

// OpenGL names both Direct3D filters in one value: minification Linear with mip Point gives
// GL_LINEAR_MIPMAP_NEAREST. Without a mip filter the name has no mipmap part and just the base
// level is sampled. Anisotropic counts as linear here.
GLenum glMinFilter(uint32_t minFilter, uint32_t mipFilter) {
    const bool linear = minFilter == Filter::Linear || minFilter == Filter::Anisotropic;
    if (mipFilter == Filter::None) {
        return linear ? GL_LINEAR : GL_NEAREST;
    }
    if (mipFilter == Filter::Point) {
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// Row-vector product a x b.
void multiply(const float a[16], const float b[16], float out[16]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Summed in double, so the result is rounded to float once per element, at the store.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += double(a[r * 4 + k]) * b[k * 4 + c];
            }
            // Written while a and b are still being read, so out must not be the same array as
            // either.
            out[r * 4 + c] = float(sum);
        }
    }
}

// The low four bits choose the source. What has no case reads the previous stage's result, which
// at stage 0 is the vertex colour because no stage ran before it.
GLenum combineSource(uint32_t arg, uint32_t stage) {
    switch (arg & 0xF) {
        case TexArg::Texture: return GL_TEXTURE;
        case TexArg::TFactor: return GL_CONSTANT;
        case TexArg::Diffuse: return GL_PRIMARY_COLOR;
        default: return stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
    }
}

}  // namespace

// What OpenGL has been sent, to skip calls that would change nothing.
struct GlDevice::Applied {
    // Guards rs: while false, applyRenderStates treats each state as changed.
    bool valid = false;
    // A single entry can be set to 0xFFFFFFFF, which differs from the real values, to have that
    // one state sent again without touching the rest.
    uint32_t rs[RS::Count] = {};
    bool colourArray = false;
    uint32_t stage[kFixedStages][TSS::Count] = {};
    bool stageValid = false;
    uint32_t textureFactor = 0;
    // Names last bound per unit. Binding a texture elsewhere without updating this would make
    // bindTexture skip a bind it needs.
    GLuint texture[kFixedStages] = {};
    GLenum textureTarget[kFixedStages] = {};
    bool unitEnabled[kFixedStages] = {};
    GLenum enabledTarget[kFixedStages] = {};
    uint32_t sampler[kFixedStages][Samp::Count] = {};
    bool samplerValid = false;
    float world[16] = {};
    float view[16] = {};
    float projection[16] = {};
    Viewport viewport;
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    // Part of the key for the transforms: the same viewport gives another OpenGL rectangle and
    // projection when y is flipped for a texture target.
    bool intoTexture = false;
    bool transformsValid = false;
    Rect scissor;
    bool scissorValid = false;
    Material material;
    bool materialValid = false;
    // Compared by address to notice a change of target; not dereferenced and not referenced.
    Surface* target = nullptr;
    Surface* depth = nullptr;
    bool targetValid = false;
};

// Takes over the context, which the destructor deletes. The constructing thread is recorded as the
// one that may make OpenGL calls, and retireGlObject checks against it.
GlDevice::GlDevice(void* window, void* context, const PresentParameters& parameters)
    : Device(parameters), window_(window), context_(context), thread_(std::this_thread::get_id()),
      applied_(new Applied), programs_(new GlShaderPrograms) {
    // The OpenGL calls that follow act on the current context, so this has to come first.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
    // Swaps do not wait for the display; how far the processor may run ahead is limited by the
    // fences in waitForQueuedFrames.
    SDL_GL_SetSwapInterval(0);
    glGenSamplers(kFixedStages, samplers_);
    // Keeps the count of live OpenGL names that countObjects reports; each place that generates a
    // name adds to it.
    glNames_ += kFixedStages;
    applyGlDefaults();
}

// The order matters. The batch is drawn while its resources are still there. Releasing the
// bindings may drop last references and so retire more names, which deleteRetired then removes;
// this has to happen here because in the base destructor the virtual retireGlObject would no
// longer reach this class. The context goes last, as the deletions before it need it.
GlDevice::~GlDevice() {
    flushBatch();
    // Fences of frames still queued are dropped without waiting for them.
    for (void* fence : frameFences_) {
        glDeleteSync(static_cast<GLsync>(fence));
    }
    releaseBindings();
    deleteRetired();
    glDeleteSamplers(kFixedStages, samplers_);
    if (mergedIndexBuffer_ != 0) {
        GLuint name = mergedIndexBuffer_;
        glDeleteBuffers(1, &name);
    }
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    delete programs_;
    delete applied_;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

// Run at construction and again after a reset. It ends by forgetting the mirror, so that the next
// draw sends the guarded states on top of these settings.
void GlDevice::applyGlDefaults() {
    glDisable(GL_DITHER);
    // Direct3D takes the colour of a flat-shaded triangle from its first vertex, OpenGL by default
    // from its last.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    // Positions are in every layout that is drawn, so this array stays on and pointArrays just
    // moves its pointer.
    glEnableClientState(GL_VERTEX_ARRAY);
    for (uint32_t unit = 0; unit < kFixedStages; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        // The sources, operands and scales that applyStages sets have an effect in combine mode
        // only.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        // A bound sampler object overrides the texture's own filter and wrap settings. They then
        // belong to the unit, as Direct3D's sampler states do, and not to the texture.
        glBindSampler(unit, samplers_[unit]);
    }
    glActiveTexture(GL_TEXTURE0);
    forgetApplied();
}

// Clears the valid flags, so comparisons with the mirror fail and the next draw sends the states
// again. A pending batch must be flushed before, since continuesBatch compares against this
// mirror.
void GlDevice::forgetApplied() {
    *applied_ = Applied{};
}

// The name is queued first and deleted at once only on the context's thread. From another thread,
// where the context is not current, it waits until beginScene, present or a retirement on the main
// thread empties the queue.
void GlDevice::retireGlObject(GlObject kind, uint32_t name) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    retired_.emplace_back(kind, name);
    if (std::this_thread::get_id() == thread_) {
        deleteRetired();
    }
}

// Called by retireGlObject with the lock already held, which works because the lock is recursive.
void GlDevice::deleteRetired() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!retired_.empty()) {
        // The pending batch may still draw from one of these names, so it goes out before they are
        // deleted.
        flushBatch();
    }
    for (const auto& [kind, name] : retired_) {
        GLuint glName = name;
        switch (kind) {
            case GlObject::Buffer: glDeleteBuffers(1, &glName); break;
            case GlObject::Texture:
                // OpenGL unbinds a deleted texture and may hand out its name again. Without
                // clearing the mirror, a new texture with the same name would look already bound
                // and the bind would be skipped.
                for (uint32_t unit = 0; unit < kFixedStages; ++unit) {
                    if (applied_->texture[unit] == glName) {
                        applied_->texture[unit] = 0;
                    }
                }
                glDeleteTextures(1, &glName);
                break;
            case GlObject::Renderbuffer: glDeleteRenderbuffers(1, &glName); break;
        }
    }
    // Names were counted when they were generated, so the length of the queue is what comes off.
    glNames_ -= uint32_t(retired_.size());
    retired_.clear();
}

// The base class supplies the count of device objects; the OpenGL figures are filled in on top of
// it.
Device::ObjectCounts GlDevice::countObjects() const {
    ObjectCounts counts = Device::countObjects();
    counts.glObjects = glNames_;
    counts.glPrograms = programs_->linkedCount();
    return counts;
}

// Puts a fence behind the frame just swapped, then waits on the oldest ones until no more than
// kFramesInFlight remain. With a limit of 2, the third present would wait for the first frame.
// This keeps input from lagging behind a long queue of frames.
void GlDevice::waitForQueuedFrames() {
    frameFences_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    while (frameFences_.size() > kFramesInFlight) {
        GLsync oldest = static_cast<GLsync>(frameFences_.front());
        frameFences_.pop_front();
        // The flush bit makes sure the fence has been sent to the graphics processor; otherwise
        // the wait could run to its time limit for a fence that was never submitted.
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(oldest);
    }
}

// A regular point for deleting names that other threads have queued since the last frame.
Result GlDevice::beginScene() {
    deleteRetired();
    return Device::beginScene();
}

Result GlDevice::endScene() {
    // Draws still collected belong to this scene and go out before it is closed.
    flushBatch();
    return Device::endScene();
}

// Refused inside a scene. The batch is flushed first so that its draws are in the picture that is
// swapped, and the fence is set after the swap so that it covers the whole frame.
Result GlDevice::present() {
    if (inScene_) {
        return Err::InvalidCall;
    }
    flushBatch();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    waitForQueuedFrames();
    deleteRetired();
    return Err::Ok;
}

Result GlDevice::reset(PresentParameters& parameters) {
    // The collected draws were made under the old states and target, so they are issued before the
    // base class returns these to their defaults.
    flushBatch();
    const Result result = Device::reset(parameters);
    if (!failed(result)) {
        // The window's framebuffer is bound by hand; the mirror is forgotten right after, so the
        // next applyTarget checks and binds the target afresh.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        applyGlDefaults();
    }
    return result;
}

// Decides the direction of y throughout: row 0 of a texture holds the top of the image, while row
// 0 of the window is its bottom. A render target must be set, as it is read without a test.
bool GlDevice::drawingIntoTexture() const { return renderTarget_->getKind() == Surface::Kind::TextureLevel; }

uint32_t GlDevice::targetHeight() const { return renderTarget_->getDesc().height; }

// Makes the current target the bound framebuffer. setRenderTarget merely records the target, so
// anything that draws, clears or reads pixels calls this first. OpenGL objects for textures and
// depth surfaces used as targets are made here on first use.
void GlDevice::applyTarget() {
    Applied& a = *applied_;
    if (a.targetValid && a.target == renderTarget_ && a.depth == depthStencil_) {
        return;
    }
    a.targetValid = true;
    a.target = renderTarget_;
    a.depth = depthStencil_;
    // Viewport, projection and scissor are computed from the target's height and direction of y,
    // so a new target makes the values already sent stale.
    a.transformsValid = false;
    a.scissorValid = false;
    // The winding to cull depends on the direction of y as well. This value matches no cull mode,
    // so applyRenderStates sends it again.
    a.rs[RS::CullMode] = 0xFFFFFFFFu;
    if (!drawingIntoTexture()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        ++glNames_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    Texture* texture = renderTarget_->getTexture();
    // A render target has no image in memory to upload. Its storage is made here without data, and
    // bindTexture later just binds the name.
    if (texture->glName == 0) {
        GLuint name;
        glGenTextures(1, &name);
        ++glNames_;
        texture->glName = name;
        glBindTexture(GL_TEXTURE_2D, name);
        // Storage is made for level 0 alone. With OpenGL's default range a mipmapped filter would
        // find the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(texture->getWidth()), GLsizei(texture->getHeight()), 0,
                     GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // The bind above went past the mirror, so unit 0 is marked with a name that matches
        // nothing and the next bindTexture binds again.
        a.texture[0] = 0xFFFFFFFFu;
        glActiveTexture(GL_TEXTURE0);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->glName,
                           GLint(renderTarget_->getLevel()));
    // Stays 0 when no depth surface is set or when it is the automatic one. Attaching 0 below
    // removes what an earlier target left there, and the texture is then drawn without a depth
    // buffer.
    GLuint depthName = 0;
    if (depthStencil_ != nullptr && depthStencil_ != autoDepthStencil_) {
        if (depthStencil_->glName == 0) {
            GLuint name;
            glGenRenderbuffers(1, &name);
            ++glNames_;
            glBindRenderbuffer(GL_RENDERBUFFER, name);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(depthStencil_->getDesc().width),
                                  GLsizei(depthStencil_->getDesc().height));
            depthStencil_->glName = name;
        }
        depthName = depthStencil_->glName;
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthName);
}

Result GlDevice::setRenderTarget(uint32_t index, Surface* surface) { return Device::setRenderTarget(index, surface); }

Result GlDevice::setDepthStencilSurface(Surface* surface) { return Device::setDepthStencilSurface(surface); }

Result GlDevice::clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    const Result result = Device::clear(count, rects, flags, argb, z, stencil);
    if (failed(result)) {
        return result;
    }
    // Collected draws were made before this clear and have to reach the target before it.
    flushBatch();
    applyTarget();
    GLbitfield mask = 0;
    if (flags & ClearFlag::Target) {
        float colour[4];
        argbToFloats(argb, colour);
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        // glClear obeys the write masks, so the mask of each buffer to be cleared is opened first,
        // whatever the render states say.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearFlag::ZBuffer) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        // Records that depth writes are now on, so that a render state with writes off is sent
        // again at the next draw.
        applied_->rs[RS::ZWriteEnable] = 1;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & ClearFlag::Stencil) {
        glClearStencil(GLint(stencil));
        glStencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // A clear covers the viewport (and the given rectangles), never more.
    const Viewport& vp = state_.viewport;
    const uint32_t height = targetHeight();
    const bool flip = !drawingIntoTexture();
    glEnable(GL_SCISSOR_TEST);
    // Cuts a rectangle to the viewport and clears what is left through the scissor. In a window
    // 600 high, top 100 and bottom 300 become y = 600 - 300 = 300 with height 200, counted from
    // the bottom; in a texture y stays 100.
    auto clearRect = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        left = std::max(left, int32_t(vp.x));
        top = std::max(top, int32_t(vp.y));
        right = std::min(right, int32_t(vp.x + vp.width));
        bottom = std::min(bottom, int32_t(vp.y + vp.height));
        // Nothing is left inside the viewport. Returning here also keeps negative sizes from
        // glScissor, which rejects them.
        if (left >= right || top >= bottom) {
            return;
        }
        glScissor(left, flip ? int32_t(height) - bottom : top, right - left, bottom - top);
        glClear(mask);
    };
    if (count == 0) {
        clearRect(int32_t(vp.x), int32_t(vp.y), int32_t(vp.x + vp.width), int32_t(vp.y + vp.height));
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            clearRect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
        }
    }
    // The clear has changed both the scissor rectangle and its switch without the mirror, so both
    // are marked to be sent again.
    applied_->scissorValid = false;
    applied_->rs[RS::ScissorTestEnable] = 0xFFFFFFFFu;
    return Err::Ok;
}

// A declaration goes before the vertex format code. The layout made from a code is kept until the
// code changes, so a run of draws in one format builds it once. The reference returned points into
// the declaration or into this cache and holds until either changes.
const VertexLayout& GlDevice::currentLayout() {
    if (state_.declaration != nullptr) {
        return state_.declaration->getLayout();
    }
    if (state_.fvf != layoutFvf_) {
        fvfLayout_ = VertexLayout::fromFvf(state_.fvf);
        layoutFvf_ = state_.fvf;
    }
    return fvfLayout_;
}

// Sends the render states that differ from the mirror. Colour tracking is worked out at each call,
// because it depends on the vertex layout as well as on the states.
void GlDevice::applyRenderStates(bool hasColour) {
    Applied& a = *applied_;
    const uint32_t* rs = state_.renderStates;
    auto changed = [&](uint32_t id) { return !a.valid || a.rs[id] != rs[id]; };
    auto toggle = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };

    if (changed(RS::ZEnable)) toggle(GL_DEPTH_TEST, rs[RS::ZEnable] != 0);
    if (changed(RS::ZFunc)) glDepthFunc(glCompare(rs[RS::ZFunc]));
    if (changed(RS::ZWriteEnable)) glDepthMask(rs[RS::ZWriteEnable] != 0 ? GL_TRUE : GL_FALSE);
    if (changed(RS::FillMode)) {
        glPolygonMode(GL_FRONT_AND_BACK, rs[RS::FillMode] == 1 ? GL_POINT : rs[RS::FillMode] == 2 ? GL_LINE : GL_FILL);
    }
    if (changed(RS::ShadeMode)) glShadeModel(rs[RS::ShadeMode] == Shade::Flat ? GL_FLAT : GL_SMOOTH);
    if (changed(RS::CullMode)) {
        // Culling is named by the winding seen on screen; drawing into a texture flips y.
        const uint32_t cull = rs[RS::CullMode];
        if (cull == Cull::None) {
            glDisable(GL_CULL_FACE);
        } else {
            // The comparison acts as an exclusive or. Cull::Clockwise in the window gives true, so
            // counter-clockwise faces are the front and clockwise ones are dropped. In a texture
            // the flip reverses the winding, and the same state makes clockwise the front.
            const bool cullClockwise = (cull == Cull::Clockwise) != drawingIntoTexture();
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(cullClockwise ? GL_CCW : GL_CW);
        }
    }
    if (changed(RS::AlphaTestEnable)) toggle(GL_ALPHA_TEST, rs[RS::AlphaTestEnable] != 0);
    if (changed(RS::AlphaFunc) || changed(RS::AlphaRef)) {
        // The reference is a byte in the state and a fraction in OpenGL: 128 becomes 0.502.
        // Function and reference share one call, so a change of either sends both.
        glAlphaFunc(glCompare(rs[RS::AlphaFunc]), float(rs[RS::AlphaRef] & 0xFF) / 255.0f);
    }
    if (changed(RS::AlphaBlendEnable)) toggle(GL_BLEND, rs[RS::AlphaBlendEnable] != 0);
    if (changed(RS::SrcBlend) || changed(RS::DestBlend)) {
        glBlendFunc(glBlendFactor(rs[RS::SrcBlend]), glBlendFactor(rs[RS::DestBlend]));
    }
    if (changed(RS::BlendOp)) glBlendEquation(glBlendEquationOf(rs[RS::BlendOp]));
    if (changed(RS::FogEnable)) toggle(GL_FOG, rs[RS::FogEnable] != 0);
    if (changed(RS::FogColor)) {
        float colour[4];
        argbToFloats(rs[RS::FogColor], colour);
        glFogfv(GL_FOG_COLOR, colour);
    }
    if (changed(RS::FogStart)) glFogf(GL_FOG_START, bitsToFloat(rs[RS::FogStart]));
    if (changed(RS::FogEnd)) glFogf(GL_FOG_END, bitsToFloat(rs[RS::FogEnd]));
    if (changed(RS::FogTableMode) || changed(RS::FogVertexMode)) {
        // The table mode goes first and the vertex mode counts when that is None. If both are
        // None, the mode becomes linear.
        const uint32_t mode = rs[RS::FogTableMode] != FogMode::None ? rs[RS::FogTableMode] : rs[RS::FogVertexMode];
        glFogi(GL_FOG_MODE, mode == FogMode::Exp ? GL_EXP : mode == FogMode::Exp2 ? GL_EXP2 : GL_LINEAR);
    }
    if (changed(RS::FogDensity)) glFogf(GL_FOG_DENSITY, bitsToFloat(rs[RS::FogDensity]));
    if (changed(RS::ScissorTestEnable)) toggle(GL_SCISSOR_TEST, rs[RS::ScissorTestEnable] != 0);
    if (changed(RS::DepthBias) || changed(RS::SlopeScaleDepthBias)) {
        const float bias = bitsToFloat(rs[RS::DepthBias]);
        const float slope = bitsToFloat(rs[RS::SlopeScaleDepthBias]);
        toggle(GL_POLYGON_OFFSET_FILL, bias != 0.0f || slope != 0.0f);
        // Direct3D gives the bias as a fraction of the depth range, OpenGL in smallest depth
        // steps. The factor is 2 to the power of 24, the step count of a 24-bit depth buffer: a
        // bias of 0.0001 becomes about 1678 steps.
        glPolygonOffset(slope, bias * 16777216.0f);
    }
    if (changed(RS::Lighting)) toggle(GL_LIGHTING, rs[RS::Lighting] != 0);
    if (changed(RS::Ambient)) {
        float ambient[4];
        argbToFloats(rs[RS::Ambient], ambient);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    }
    // Which lit colour follows the vertex colour (only when the vertices carry one).
    GLenum tracked = 0;
    // OpenGL can follow the vertex colour with one choice of material colours at a time, so the
    // first match wins: emission, then diffuse (with ambient if both ask for it), then ambient
    // alone.
    if (hasColour && rs[RS::ColorVertex] != 0) {
        if (rs[RS::EmissiveMaterialSource] == MaterialSource::Color1) {
            tracked = GL_EMISSION;
        } else if (rs[RS::DiffuseMaterialSource] == MaterialSource::Color1) {
            tracked = rs[RS::AmbientMaterialSource] == MaterialSource::Color1 ? GL_AMBIENT_AND_DIFFUSE : GL_DIFFUSE;
        } else if (rs[RS::AmbientMaterialSource] == MaterialSource::Color1) {
            tracked = GL_AMBIENT;
        }
    }
    if (tracked != 0) {
        // Chosen before tracking is enabled, because enabling copies the current colour at once
        // into whatever is selected at that moment.
        glColorMaterial(GL_FRONT_AND_BACK, tracked);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    if (!a.materialValid || std::memcmp(&a.material, &state_.material, sizeof(Material)) != 0) {
        const Material& m = state_.material;
        // Four floats are read from the address of r, so a colour must keep r, g, b and a next to
        // each other in that order.
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.diffuse.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.ambient.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m.specular.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.emissive.r);
        // OpenGL accepts 0 to 128 and ignores a call with a value outside that range, which would
        // leave the previous power in place.
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(128.0f, std::max(0.0f, m.power)));
        a.material = m;
        a.materialValid = true;
    }
    // The whole array is copied, including states this method does not send, because
    // continuesBatch compares it as a whole.
    std::memcpy(a.rs, rs, sizeof a.rs);
    a.valid = true;
}

// Sends viewport, projection, model-view matrix and scissor when they or the target have changed.
// Run after applyTarget, which clears the flags checked here.
void GlDevice::applyTransforms() {
    Applied& a = *applied_;
    const Viewport& vp = state_.viewport;
    const uint32_t height = targetHeight();
    const bool intoTexture = drawingIntoTexture();
    const bool viewportChanged = !a.transformsValid || std::memcmp(&a.viewport, &vp, sizeof vp) != 0 ||
                                 a.targetHeight != height || a.intoTexture != intoTexture;
    if (viewportChanged) {
        // Direct3D counts y from the top. In a window 600 high, a viewport at y 0 with height 200
        // starts at 600 - 200 = 400 from the bottom.
        const GLint y = intoTexture ? GLint(vp.y) : GLint(height) - GLint(vp.y + vp.height);
        glViewport(GLint(vp.x), y, GLsizei(vp.width), GLsizei(vp.height));
        glDepthRange(vp.minZ, vp.maxZ);
    }
    // The correction below contains the viewport's size and the direction of y, so a viewport
    // change rebuilds the projection even if the matrix is the same.
    if (viewportChanged || std::memcmp(a.projection, state_.projection, sizeof a.projection) != 0) {
        // Clip z from 0..w to -w..w, pixel centres from whole to half coordinates, and y
        // flipped when the target is a texture (whose first row is the image's top).
        const float w = vp.width > 0 ? float(vp.width) : 1.0f;
        const float h = vp.height > 0 ? float(vp.height) : 1.0f;
        // Applied to row vectors, so the last row adds multiples of w. Depth becomes 2z - w, which
        // takes 0 to -w and w to w. At a width of 800, x moves by 1/800; clip space is 2 wide, so
        // a pixel is 2/800 and this is half of one.
        const float fix[16] = {1, 0, 0, 0,
                               0, intoTexture ? -1.0f : 1.0f, 0, 0,
                               0, 0, 2, 0,
                               1.0f / w, intoTexture ? 1.0f / h : -1.0f / h, -1, 1};
        float projection[16];
        multiply(state_.projection, fix, projection);
        glMatrixMode(GL_PROJECTION);
        // No transpose is needed: a row-major matrix for row vectors lies in memory just like the
        // column-major one for column vectors that OpenGL expects.
        glLoadMatrixf(projection);
        // The matrix as set is kept, not the corrected one, because later comparisons are made
        // with the device state.
        std::memcpy(a.projection, state_.projection, sizeof a.projection);
    }
    if (!a.transformsValid || std::memcmp(a.world, state_.world, sizeof a.world) != 0 ||
        std::memcmp(a.view, state_.view, sizeof a.view) != 0) {
        float modelView[16];
        // OpenGL has one matrix for both steps. With row vectors the world matrix stands on the
        // left and is applied first.
        multiply(state_.world, state_.view, modelView);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelView);
        std::memcpy(a.world, state_.world, sizeof a.world);
        std::memcpy(a.view, state_.view, sizeof a.view);
    }
    a.viewport = vp;
    a.targetHeight = height;
    a.intoTexture = intoTexture;
    a.transformsValid = true;
    // The rectangle is sent only while the test is on. Its y is counted from the target's height,
    // so a change of viewport or target sends it again too.
    if (state_.renderStates[RS::ScissorTestEnable] != 0 &&
        (!a.scissorValid || std::memcmp(&a.scissor, &state_.scissor, sizeof(Rect)) != 0 || viewportChanged)) {
        const Rect& r = state_.scissor;
        const GLint y = intoTexture ? r.top : GLint(height) - r.bottom;
        // A negative size is an error in OpenGL; a rectangle with its sides reversed becomes an
        // empty one instead.
        glScissor(r.left, y, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
        a.scissor = r;
        a.scissorValid = true;
    }
}

namespace {

GLenum glTargetOf(BaseTexture::Kind kind) {
    switch (kind) {
        case BaseTexture::Kind::Volume: return GL_TEXTURE_3D;
        case BaseTexture::Kind::Cube: return GL_TEXTURE_CUBE_MAP;
        default: return GL_TEXTURE_2D;
    }
}

struct GlFormat {
    GLint internal = GL_RGBA8;
    // A colour word 0xAARRGGBB lies in little-endian memory as blue, green, red, alpha, hence the
    // BGRA order.
    GLenum format = GL_BGRA;
    GLenum type = GL_UNSIGNED_BYTE;
    // Compressed levels go up through other calls, which take a byte count in place of format and
    // type; these two are 0 in such entries.
    bool compressed = false;
};

// Memory layouts of the layer's formats as OpenGL reads them.
GlFormat glFormatOf(uint32_t format) {
    switch (format) {
        // The internal format has no alpha, so samples read alpha as 1 whatever the unused byte
        // holds.
        case Format::X8R8G8B8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, false};
        case Format::A8B8G8R8: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
        case Format::R5G6B5: return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
        // The reversed type puts the first component, red, in the lowest ten bits, where this
        // format keeps it.
        case Format::A2B10G10R10: return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, false};
        case Format::L8: return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false};
        case Format::A8L8: return {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false};
        case Format::A32B32G32R32F: return {GL_RGBA32F, GL_RGBA, GL_FLOAT, false};
        case Format::DXT1: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
        case Format::DXT3: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
        case Format::DXT5: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
        default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    }
}

}  // namespace

// Acts on the texture bound to the active unit, which bindTexture sets up before the call. Bit n
// of dirty stands for level n, as in the two uploads below.
void GlDevice::uploadPlain(const Texture& texture, uint32_t dirty) {
    const bool autoMips = (texture.getUsage() & Usage::AutoGenMipMap) != 0;
    // Limits sampling to the levels there are. A chain that stops before 1 x 1 would otherwise be
    // incomplete under a mipmapped filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture.getLevelCount() - 1));
    const GLint internal = texture.getFormat() == Format::X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
    // With automatic mip levels just level 0 comes from memory; the others are generated from it
    // afterwards.
    const uint32_t levels = autoMips ? 1 : texture.getLevelCount();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (uint32_t level = 0; level < levels; ++level) {
        if (dirty & (1u << level)) {
            glTexImage2D(GL_TEXTURE_2D, GLint(level), internal, GLsizei(texture.levelWidth(level)),
                         GLsizei(texture.levelHeight(level)), 0, GL_BGRA, GL_UNSIGNED_BYTE, texture.levelData(level));
        }
    }
    // Done after the upload, since the smaller levels are computed from the new level 0.
    if (autoMips && (dirty & 1u)) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void GlDevice::uploadVolume(const VolumeTexture& texture, uint32_t dirty) {
    const GlFormat f = glFormatOf(texture.getFormat());
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, GLint(texture.getLevelCount() - 1));
    // Rows lie in memory without padding. At an alignment of 4, a row of three one-byte texels
    // would be read as four bytes and the rows after it would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (uint32_t level = 0; level < texture.getLevelCount(); ++level) {
        if ((dirty & (1u << level)) == 0) {
            continue;
        }
        const auto& bytes = texture.levelData(level);
        const GLsizei w = GLsizei(texture.levelWidth(level));
        const GLsizei h = GLsizei(texture.levelHeight(level));
        const GLsizei d = GLsizei(texture.levelDepth(level));
        if (f.compressed) {
            glCompressedTexImage3D(GL_TEXTURE_3D, GLint(level), GLenum(f.internal), w, h, d, 0, GLsizei(bytes.size()),
                                   bytes.data());
        } else {
            glTexImage3D(GL_TEXTURE_3D, GLint(level), f.internal, w, h, d, 0, f.format, f.type, bytes.data());
        }
    }
    // Back to 4, the value the rest of the code works with.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// A dirty bit covers a level of the whole cube, so all six faces of that level are sent together.
void GlDevice::uploadCube(const CubeTexture& texture, uint32_t dirty) {
    const GlFormat f = glFormatOf(texture.getFormat());
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, GLint(texture.getLevelCount() - 1));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (uint32_t level = 0; level < texture.getLevelCount(); ++level) {
        if ((dirty & (1u << level)) == 0) {
            continue;
        }
        const GLsizei edge = GLsizei(texture.levelEdge(level));
        // Faces in Direct3D's order +x, -x, +y, -y, +z, -z, which is OpenGL's too.
        for (uint32_t face = 0; face < CubeTexture::kFaces; ++face) {
            const auto& bytes = texture.faceData(face, level);
            // The six face targets have consecutive values: face 2 is
            // GL_TEXTURE_CUBE_MAP_POSITIVE_Y.
            const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
            if (f.compressed) {
                glCompressedTexImage2D(target, GLint(level), GLenum(f.internal), edge, edge, 0, GLsizei(bytes.size()),
                                       bytes.data());
            } else {
                glTexImage2D(target, GLint(level), f.internal, edge, edge, 0, f.format, f.type, bytes.data());
            }
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Brings the texture up to date and binds it to the unit. The OpenGL name is made at first use, on
// the main thread, so a texture created on another thread needs no context there.
void GlDevice::bindTexture(uint32_t unit, BaseTexture* texture) {
    Applied& a = *applied_;
    GLuint name = texture != nullptr ? texture->glName : 0;
    const GLenum target = texture != nullptr ? glTargetOf(texture->getKind()) : GL_TEXTURE_2D;
    // The pixels of a render target are drawn by OpenGL, so there is nothing to upload from
    // memory.
    if (texture != nullptr && !texture->isRenderTarget()) {
        uint32_t dirty = texture->takeDirtyLevels();
        if (name == 0) {
            glGenTextures(1, &name);
            ++glNames_;
            texture->glName = name;
            // A new name has no storage, so the full chain is sent whatever was marked: 4 levels
            // give binary 1111. Shifting a 32-bit value by 32 is undefined, hence the case of its
            // own.
            dirty = texture->getLevelCount() >= 32 ? ~0u : (1u << texture->getLevelCount()) - 1u;
        }
        if (dirty != 0) {
            // Uploads go to the texture bound on the active unit. The mirror does not record which
            // unit is active, so both are set here even if this texture is bound already.
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(target, name);
            a.texture[unit] = name;
            a.textureTarget[unit] = target;
            switch (texture->getKind()) {
                case BaseTexture::Kind::Plain: uploadPlain(static_cast<const Texture&>(*texture), dirty); break;
                case BaseTexture::Kind::Volume: uploadVolume(static_cast<const VolumeTexture&>(*texture), dirty); break;
                case BaseTexture::Kind::Cube: uploadCube(static_cast<const CubeTexture&>(*texture), dirty); break;
            }
        }
    }
    // After an upload the mirror already matches and this is skipped; it serves textures that had
    // nothing to send.
    if (a.texture[unit] != name || a.textureTarget[unit] != target) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(target, name);
        a.texture[unit] = name;
        a.textureTarget[unit] = target;
    }
}

void GlDevice::applyStages() {
    Applied& a = *applied_;
    const uint32_t factor = state_.renderStates[RS::TextureFactor];
    // Carried from stage to stage: the first one that is disabled or has no texture also turns off
    // those after it, as Direct3D ends its chain at the first disabled stage.
    bool enabled = true;
    for (uint32_t unit = 0; unit < kFixedStages; ++unit) {
        const uint32_t* ts = state_.stageStates[unit];
        BaseTexture* texture = state_.textures[unit];
        // A stage with no texture passes the colour on, as a white texture would.
        enabled = enabled && ts[TSS::ColorOp] != TexOp::Disable && texture != nullptr;
        // The fixed pipeline samples the highest enabled target: enable only the texture's own.
        const GLenum target = enabled ? glTargetOf(texture->getKind()) : 0;
        if (a.enabledTarget[unit] != target || !a.stageValid) {
            glActiveTexture(GL_TEXTURE0 + unit);
            for (const GLenum each : {GLenum(GL_TEXTURE_2D), GLenum(GL_TEXTURE_3D), GLenum(GL_TEXTURE_CUBE_MAP)}) {
                each == target ? glEnable(each) : glDisable(each);
            }
            a.enabledTarget[unit] = target;
            a.unitEnabled[unit] = enabled;
        }
        if (!enabled) {
            continue;
        }
        bindTexture(unit, texture);
        if (!a.stageValid || std::memcmp(a.stage[unit], ts, sizeof a.stage[unit]) != 0 || a.textureFactor != factor) {
            glActiveTexture(GL_TEXTURE0 + unit);
            // Sets the colour half or the alpha half of the unit's combiner. Replace reads source
            // 0 alone, so SelectArg2 moves its second argument there.
            auto combine = [&](bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2) {
                const GLenum combineName = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
                const GLenum scaleName = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
                const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
                const GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
                // The colour half reads the sources' colour and the alpha half their alpha.
                const GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
                GLenum mode = GL_MODULATE;
                float scale = 1.0f;
                uint32_t first = arg1;
                switch (op) {
                    // Only the alpha half gets here, as a disabled colour operation has turned the
                    // whole unit off. It passes on the alpha that came in.
                    case TexOp::Disable: mode = GL_REPLACE; first = TexArg::Current; break;
                    case TexOp::SelectArg1: mode = GL_REPLACE; break;
                    case TexOp::SelectArg2: mode = GL_REPLACE; first = arg2; break;
                    // The scale multiplies the result of the mode: 0.5 x 0.8 with scale 2 gives
                    // 0.8. Results are then clamped to 1.
                    case TexOp::Modulate2x: scale = 2.0f; break;
                    case TexOp::Modulate4x: scale = 4.0f; break;
                    case TexOp::Add: mode = GL_ADD; break;
                    default: break;
                }
                glTexEnvi(GL_TEXTURE_ENV, combineName, GLint(mode));
                glTexEnvi(GL_TEXTURE_ENV, src0, GLint(combineSource(first, unit)));
                glTexEnvi(GL_TEXTURE_ENV, src1, GLint(combineSource(arg2, unit)));
                glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, GLint(operand));
                glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, GLint(operand));
                glTexEnvf(GL_TEXTURE_ENV, scaleName, scale);
            };
            combine(false, ts[TSS::ColorOp], ts[TSS::ColorArg1], ts[TSS::ColorArg2]);
            combine(true, ts[TSS::AlphaOp], ts[TSS::AlphaArg1], ts[TSS::AlphaArg2]);
            float colour[4];
            argbToFloats(factor, colour);
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
            std::memcpy(a.stage[unit], ts, sizeof a.stage[unit]);
        }
        const uint32_t* ss = state_.samplerStates[unit];
        // Sampler states go to the unit's sampler object, so binding another texture does not
        // require sending them again.
        if (!a.samplerValid || std::memcmp(a.sampler[unit], ss, sizeof a.sampler[unit]) != 0) {
            const GLuint sampler = samplers_[unit];
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(glWrap(ss[Samp::AddressU])));
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(glWrap(ss[Samp::AddressV])));
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(glWrap(ss[Samp::AddressW])));
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, ss[Samp::MagFilter] == Filter::Point ? GL_NEAREST : GL_LINEAR);
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                GLint(glMinFilter(ss[Samp::MinFilter], ss[Samp::MipFilter])));
            // The state is the index of the largest level that may be used: 2 keeps levels 0 and 1
            // from being sampled.
            glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(ss[Samp::MaxMipLevel]));
            std::memcpy(a.sampler[unit], ss, sizeof a.sampler[unit]);
        }
    }
    a.stageValid = true;
    a.samplerValid = true;
    a.textureFactor = factor;
    // Unit 0 is left active for code that binds without choosing a unit, such as applyTarget.
    glActiveTexture(GL_TEXTURE0);
}

// The target comes first, because a new one clears mirror entries that the following calls check.
// The pending batch must have been flushed before, as it draws with whatever state OpenGL holds at
// that moment.
void GlDevice::applyState(const VertexLayout& layout) {
    applyTarget();
    applyRenderStates(layout.colour.offset >= 0);
    applyTransforms();
    applyStages();
    programs_->apply(state_, drawingIntoTexture());
}

// Leaves the buffer bound even when there is nothing to send; the vertex pointers and indexed
// draws that follow refer to that binding.
void GlDevice::uploadBuffer(Buffer* buffer, uint32_t target) {
    GLuint name = buffer->glName;
    const bool fresh = name == 0;
    if (fresh) {
        glGenBuffers(1, &name);
        ++glNames_;
        buffer->glName = name;
    }
    glBindBuffer(target, name);
    uint32_t begin = 0;
    uint32_t end = 0;
    bool whole = false;
    // Held while the marks are taken and the memory is read, so that a lock on another thread
    // cannot change the contents in between.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // takeDirty stands first so that it runs for a new buffer too. The other way round it would be
    // skipped and the old marks would remain, though the whole buffer is sent.
    if (buffer->takeDirty(begin, end, whole) || fresh) {
        if (whole || fresh) {
            // Specifying the whole buffer lets the driver give it new storage instead of waiting
            // for draws that still read the old one.
            glBufferData(target, GLsizeiptr(buffer->getSize()), buffer->getData(), GL_DYNAMIC_DRAW);
        } else {
            // Sends the bytes from begin up to, but not including, end.
            glBufferSubData(target, GLintptr(begin), GLsizeiptr(end - begin), buffer->getData() + begin);
        }
    }
}

// The base is an offset into the bound array buffer, or an address in memory when none is bound,
// as in drawPrimitiveUP. OpenGL notes the bound buffer at each pointer call, so the binding has to
// be right before this runs. A negative attribute offset means the layout does not have that
// attribute.
void GlDevice::pointArrays(const VertexLayout& layout, uintptr_t base, uint32_t stride) {
    auto at = [base](int32_t offset) { return reinterpret_cast<const void*>(base + uintptr_t(offset)); };
    Applied& a = *applied_;
    glVertexPointer(3, GL_FLOAT, GLsizei(stride), at(layout.position.offset));
    if (layout.normal.offset >= 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, GLsizei(stride), at(layout.normal.offset));
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        // With a zero normal, the part of the lighting that depends on direction comes out as
        // zero.
        glNormal3f(0.0f, 0.0f, 0.0f);
    }
    if (layout.colour.offset >= 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        // The BGRA size makes OpenGL read the four bytes as a packed 0xAARRGGBB colour and deliver
        // them as red, green, blue, alpha in 0..1.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(stride), at(layout.colour.offset));
        a.colourArray = true;
    } else {
        if (a.colourArray) {
            glDisableClientState(GL_COLOR_ARRAY);
            a.colourArray = false;
        }
        // Vertices without a colour are white.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    for (uint32_t unit = 0; unit < kFixedStages; ++unit) {
        // Texture coordinate arrays follow this selector, which is separate from the one
        // glActiveTexture sets.
        glClientActiveTexture(GL_TEXTURE0 + unit);
        const VertexLayout::Attribute& tc = layout.texCoords[unit];
        if (tc.offset >= 0) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(tc.components, GL_FLOAT, GLsizei(stride), at(tc.offset));
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glClientActiveTexture(GL_TEXTURE0);
    // Blend data only reaches vertex programs; without it they read zero weights.
    const VertexLayout::Attribute& indices = layout.blendIndices;
    if (indices.offset >= 0 && indices.type == DeclType::Color) {
        glEnableVertexAttribArray(GlShaderPrograms::kBlendIndicesAttribute);
        // The bytes arrive normalized and with red and blue exchanged, like a colour: an index of
        // 3 reaches the program as 3/255.
        glVertexAttribPointer(GlShaderPrograms::kBlendIndicesAttribute, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE,
                              GLsizei(stride), at(indices.offset));
    } else {
        glDisableVertexAttribArray(GlShaderPrograms::kBlendIndicesAttribute);
        glVertexAttrib4f(GlShaderPrograms::kBlendIndicesAttribute, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    const VertexLayout::Attribute& weights = layout.blendWeight;
    if (weights.offset >= 0 && weights.type != DeclType::Color) {
        glEnableVertexAttribArray(GlShaderPrograms::kBlendWeightsAttribute);
        glVertexAttribPointer(GlShaderPrograms::kBlendWeightsAttribute, weights.components, GL_FLOAT, GL_FALSE,
                              GLsizei(stride), at(weights.offset));
    } else {
        glDisableVertexAttribArray(GlShaderPrograms::kBlendWeightsAttribute);
        glVertexAttrib4f(GlShaderPrograms::kBlendWeightsAttribute, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Tells whether the next indexed draw can join the batch, that is, whether OpenGL already holds
// all it needs. The mirror describes the state the batch was opened with, as nothing is sent while
// it grows.
bool GlDevice::continuesBatch(uint32_t mode, uint32_t indexType) {
    Batch& b = batch_;
    const Applied& a = *applied_;
    // Program constants change between draws without a state the batch could compare.
    if (b.programmed || state_.vertexShader != nullptr || state_.pixelShader != nullptr) {
        return false;
    }
    // An empty batch has nothing to join, and its other fields may be left over from an earlier
    // one. Changed buffer contents end the batch too, because the upload would replace data its
    // draws still need.
    if (b.counts.empty() || b.mode != mode || b.indexType != indexType || b.fvf != state_.fvf ||
        b.declaration != state_.declaration || b.stream != state_.stream || b.indices != state_.indices ||
        b.offset != state_.streamOffset || b.stride != state_.streamStride || state_.stream->isDirty() ||
        state_.indices->isDirty() || a.target != renderTarget_ || a.depth != depthStencil_) {
        return false;
    }
    // Equal revisions mean nothing was set since the last draw, which spares the comparisons
    // below. Moved revisions prove no difference, as a state may have been set to the value it
    // had, so the values are then compared.
    const bool unset = b.stateRevision == stateRevision_ && b.transformRevision == transformRevision_;
    if (!unset && (std::memcmp(&a.viewport, &state_.viewport, sizeof(Viewport)) != 0 ||
                   (state_.renderStates[RS::ScissorTestEnable] != 0 &&
                    std::memcmp(&a.scissor, &state_.scissor, sizeof(Rect)) != 0) ||
                   std::memcmp(a.rs, state_.renderStates, sizeof a.rs) != 0 ||
                   std::memcmp(a.world, state_.world, sizeof a.world) != 0 ||
                   std::memcmp(a.view, state_.view, sizeof a.view) != 0 ||
                   std::memcmp(a.projection, state_.projection, sizeof a.projection) != 0 ||
                   std::memcmp(&a.material, &state_.material, sizeof(Material)) != 0)) {
        return false;
    }
    bool enabled = true;
    for (uint32_t unit = 0; unit < kFixedStages; ++unit) {
        const BaseTexture* texture = state_.textures[unit];
        enabled = enabled && state_.stageStates[unit][TSS::ColorOp] != TexOp::Disable && texture != nullptr;
        // The texture and whether its unit is on must both match; the same texture can be switched
        // off by its stage's colour operation.
        if (b.textures[unit] != texture || enabled != a.unitEnabled[unit]) {
            return false;
        }
        // Checked even with unchanged revisions, because filling a texture moves neither of them.
        if (enabled && (texture->hasDirtyLevels() ||
                        (!unset && (std::memcmp(a.stage[unit], state_.stageStates[unit], sizeof a.stage[unit]) != 0 ||
                                    std::memcmp(a.sampler[unit], state_.samplerStates[unit],
                                                sizeof a.sampler[unit]) != 0)))) {
            return false;
        }
    }
    // The values turned out equal, so the batch takes over the newer revisions and the next draw
    // can use the short way again.
    b.stateRevision = stateRevision_;
    b.transformRevision = transformRevision_;
    return true;
}

// Issues the collected draws and empties the batch. It relies on the states, pointers and index
// buffer set when the batch was opened, so it must run before any of them is changed.
void GlDevice::flushBatch() {
    Batch& b = batch_;
    if (b.counts.empty()) {
        return;
    }
    // A lone draw uses the application's own index buffer, which is still bound; nothing has been
    // merged for it.
    if (b.counts.size() == 1) {
        glDrawElementsBaseVertex(b.mode, b.counts[0], b.indexType, b.starts[0], b.bases[0]);
    } else if (b.mergeable) {
        if (mergedIndexBuffer_ == 0) {
            GLuint name;
            glGenBuffers(1, &name);
            ++glNames_;
            mergedIndexBuffer_ = name;
        }
        // The merged indices already include their base vertices, so one plain call draws them
        // all. The vertex pointers are not affected by binding another index buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIndexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(b.merged.size() * sizeof(uint32_t)), b.merged.data(),
                     GL_STREAM_DRAW);
        glDrawElements(b.mode, GLsizei(b.merged.size()), GL_UNSIGNED_INT, nullptr);
        // The next batch binds its own index buffer again.
    } else {
        // Strips and fans cannot be put end to end without joining them by stray triangles or
        // lines, so they stay separate draws within one call.
        glMultiDrawElementsBaseVertex(b.mode, b.counts.data(), b.indexType, b.starts.data(), GLsizei(b.counts.size()),
                                      b.bases.data());
    }
    // An empty count list is what marks the batch as closed. The vectors keep their memory for the
    // next one.
    b.counts.clear();
    b.starts.clear();
    b.bases.clear();
    b.merged.clear();
}

// Appends a draw's indices to the merged list, widened to 32 bits with the base vertex added. The
// widening makes room for sums beyond 16 bits, such as index 65000 with base 10000.
void GlDevice::mergeIndices(uint32_t startIndex, uint32_t count, int32_t baseVertex) {
    const uint32_t size = state_.indices->getIndexSize();
    const uint8_t* at = state_.indices->getData() + size_t(startIndex) * size;
    std::vector<uint32_t>& merged = batch_.merged;
    const size_t first = merged.size();
    merged.resize(first + count);
    uint32_t* out = merged.data() + first;
    if (size == 2) {
        for (uint32_t i = 0; i < count; ++i) {
            uint16_t narrow;
            std::memcpy(&narrow, at + i * 2, 2);
            // A negative base works through unsigned wrap-around: index 10 with base -4 adds
            // 4294967292 and gives 6.
            out[i] = narrow + uint32_t(baseVertex);
        }
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t index;
            std::memcpy(&index, at + i * 4, 4);
            out[i] = index + uint32_t(baseVertex);
        }
    }
}

Result GlDevice::drawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    // Resources may be filled from the loader thread while they are uploaded here.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    Result result = Device::drawPrimitive(type, startVertex, primitiveCount);
    const VertexLayout& layout = currentLayout();
    if (failed(result) || !layout.valid) {
        return failed(result) ? result : Err::InvalidCall;
    }
    // This draw is not collected, so the batch goes out first to keep the order of drawing and
    // because applyState is about to change its state.
    flushBatch();
    applyState(layout);
    uploadBuffer(state_.stream, GL_ARRAY_BUFFER);
    // After uploadBuffer, because the pointers refer to the array buffer bound at this moment. The
    // stream offset is in bytes.
    pointArrays(layout, uintptr_t(state_.streamOffset), state_.streamStride);
    glDrawArrays(glPrimitive(type), GLint(startVertex), GLsizei(vertexCountOf(type, primitiveCount)));
    return Err::Ok;
}

// Adds the draw to the batch and leaves the OpenGL call to flushBatch. A draw that cannot join
// first sends out the old batch, then sets all state for a new one; a draw that joins sends
// nothing.
Result GlDevice::drawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t startIndex, uint32_t primitiveCount) {
    // Resources may be filled from the loader thread while they are uploaded here.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    Result result = Device::drawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
    const VertexLayout& layout = currentLayout();
    if (failed(result) || !layout.valid) {
        return failed(result) ? result : Err::InvalidCall;
    }
    const uint32_t size = state_.indices->getIndexSize();
    const GLenum mode = glPrimitive(type);
    const GLenum indexType = size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    if (!continuesBatch(mode, indexType)) {
        flushBatch();
        applyState(layout);
        uploadBuffer(state_.stream, GL_ARRAY_BUFFER);
        // The index buffer is bound anew for each batch, since flushBatch may have left the merged
        // one bound.
        uploadBuffer(state_.indices, GL_ELEMENT_ARRAY_BUFFER);
        pointArrays(layout, uintptr_t(state_.streamOffset), state_.streamStride);
        Batch& b = batch_;
        // From here on, what continuesBatch compares with the next draw is recorded.
        b.mode = mode;
        b.indexType = indexType;
        b.fvf = state_.fvf;
        b.declaration = state_.declaration;
        b.stream = state_.stream;
        b.indices = state_.indices;
        b.offset = state_.streamOffset;
        b.stride = state_.streamStride;
        b.textures[0] = state_.textures[0];
        b.textures[1] = state_.textures[1];
        // Remembered because the program may be unset before the next draw; a batch opened with
        // one takes no further draws.
        b.programmed = state_.vertexShader != nullptr || state_.pixelShader != nullptr;
        b.stateRevision = stateRevision_;
        b.transformRevision = transformRevision_;
        // Separate points, lines and triangles can be put end to end in one index list without
        // changing what is drawn.
        b.mergeable = mode == GL_TRIANGLES || mode == GL_LINES || mode == GL_POINTS;
    }
    const uint32_t count = vertexCountOf(type, primitiveCount);
    Batch& b = batch_;
    if (b.mergeable && !b.counts.empty()) {
        // Taken now: the buffer's memory may change before the batch is drawn. A batch of one
        // draw is drawn from the buffer itself, so the first draw's indices are taken when the
        // second joins (the buffer is still unchanged then: a change ends the batch).
        if (b.counts.size() == 1) {
            // The start is stored as a byte offset: 12 with 2-byte indices is index 6.
            mergeIndices(uintptr_t(b.starts[0]) / size, uint32_t(b.counts[0]), b.bases[0]);
        }
        mergeIndices(startIndex, count, baseVertex);
    }
    // Added after the merge step, which reads the number of counts as the number of earlier draws.
    batch_.counts.push_back(GLsizei(count));
    // With an index buffer bound, OpenGL takes this pointer as a byte offset into it.
    batch_.starts.push_back(reinterpret_cast<const void*>(uintptr_t(startIndex) * size));
    batch_.bases.push_back(baseVertex);
    return Err::Ok;
}

Result GlDevice::drawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* data, uint32_t stride) {
    // Resources may be filled from the loader thread while they are uploaded here.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    Result result = Device::drawPrimitiveUP(type, primitiveCount, data, stride);
    const VertexLayout& layout = currentLayout();
    if (failed(result) || !layout.valid) {
        return failed(result) ? result : Err::InvalidCall;
    }
    flushBatch();
    applyState(layout);
    // Without a bound buffer the pointers are plain addresses in the caller's memory. glDrawArrays
    // reads them before it returns, so the caller may reuse the memory afterwards.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    pointArrays(layout, reinterpret_cast<uintptr_t>(data), stride);
    glDrawArrays(glPrimitive(type), 0, GLsizei(vertexCountOf(type, primitiveCount)));
    return Err::Ok;
}

// Reads the pixels back in the surface's own row order, binding the target for the time of the
// read if it is not the current one.
Result GlDevice::getRenderTargetData(Surface* target, Surface* destination) {
    const Result result = Device::getRenderTargetData(target, destination);
    if (failed(result)) {
        return result;
    }
    flushBatch();
    Surface* previous = renderTarget_;
    // Held because setting another target may drop the device's own reference, and this surface is
    // set again at the end.
    previous->addRef();
    if (target != renderTarget_) {
        Device::setRenderTarget(0, target);
    }
    // glReadPixels reads the bound framebuffer, so the recorded target has to be bound now.
    applyTarget();
    const SurfaceDesc& desc = target->getDesc();
    const bool flip = target->getKind() != Surface::Kind::TextureLevel;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Writes four bytes per pixel without gaps, so the destination must have room for width x
    // height x 4 bytes.
    glReadPixels(0, 0, GLsizei(desc.width), GLsizei(desc.height), GL_BGRA, GL_UNSIGNED_BYTE, destination->getBytes());
    if (flip) {
        // OpenGL's first row is the bottom one; the surface's is the top.
        const size_t pitch = size_t(desc.width) * 4;
        std::vector<uint8_t> row(pitch);
        uint8_t* bytes = destination->getBytes();
        // Swaps rows from the outside inwards. With a height of 5, rows 0 and 4 and rows 1 and 3
        // change places and row 2 stays.
        for (uint32_t y = 0; y < desc.height / 2; ++y) {
            uint8_t* top = bytes + y * pitch;
            uint8_t* bottom = bytes + (desc.height - 1 - y) * pitch;
            std::memcpy(row.data(), top, pitch);
            std::memcpy(top, bottom, pitch);
            std::memcpy(bottom, row.data(), pitch);
        }
    }
    if (previous != renderTarget_) {
        const Viewport viewport = state_.viewport;
        Device::setRenderTarget(0, previous);
        state_.viewport = viewport;
    }
    previous->release();
    return Err::Ok;
}

}  // namespace tesk::gfx
