/*
 * Keeps the drawing state of the device, creates its resources and checks the arguments of its
 * calls. Setters store into state_ and many raise one of two revision counters; bound objects are
 * held by reference count through replace. Draw calls test the bound stream and indices against
 * the requested range, and like clear and present they draw nothing here. renderTarget_ must be
 * set before setDefaultStates, which sizes the viewport from it. The create functions take the
 * device lock only around building the object.
 */
#include "platform/gfx/Device.h"

#include <cstring>

#include "platform/gfx/CubeTexture.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfx/VolumeTexture.h"

namespace tesk::gfx {

namespace {

// Render states are 32-bit integers, so float values are stored by their bit pattern: 1.0f becomes
// 0x3F800000. A plain conversion would store 1 instead.
uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void setIdentity(float m[16]) {
    for (int i = 0; i < 16; ++i) {
        // In a 4 x 4 matrix stored as 16 floats the diagonal lies at indices 0, 5, 10 and 15, the
        // multiples of 5.
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

// Puts a new object into a counted slot; null empties it. The new reference is taken before the
// old one is given up, so setting the object that is already there cannot drop its last reference
// in between.
template <typename T>
void replace(T*& slot, T* value) {
    if (value != nullptr) {
        value->addRef();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = value;
}

}  // namespace

// backBuffer_ and autoDepthStencil_ keep the reference the surfaces are created with, while
// renderTarget_ and depthStencil_ add their own. The same surface can so sit in two slots and each
// slot can be released separately.
Device::Device(const PresentParameters& parameters) : parameters_(parameters) {
    SurfaceDesc colour;
    colour.format = parameters_.backBufferFormat;
    colour.width = parameters_.backBufferWidth;
    colour.height = parameters_.backBufferHeight;
    backBuffer_ = new Surface(this, Surface::Kind::BackBuffer, colour);
    renderTarget_ = backBuffer_;
    renderTarget_->addRef();
    if (parameters_.enableAutoDepthStencil) {
        SurfaceDesc depth = colour;
        depth.format = parameters_.autoDepthStencilFormat;
        autoDepthStencil_ = new Surface(this, Surface::Kind::DepthStencil, depth);
        depthStencil_ = autoDepthStencil_;
        depthStencil_->addRef();
    }
    // Must come last: the defaults read the size of renderTarget_.
    setDefaultStates();
}

// Each slot gives up its own reference, also when two slots name the same surface. A surface that
// a caller still holds is not freed by this.
Device::~Device() {
    releaseBindings();
    replace<Surface>(renderTarget_, nullptr);
    replace<Surface>(depthStencil_, nullptr);
    replace<Surface>(backBuffer_, nullptr);
    replace<Surface>(autoDepthStencil_, nullptr);
}

// Empties the slots for textures, stream, indices, declaration and shaders. It raises no revision
// counter itself; setDefaultStates does that before calling it.
void Device::releaseBindings() {
    for (BaseTexture*& texture : state_.textures) {
        replace<BaseTexture>(texture, nullptr);
    }
    replace<VertexBuffer>(state_.stream, nullptr);
    replace<IndexBuffer>(state_.indices, nullptr);
    replace<VertexDeclaration>(state_.declaration, nullptr);
    releaseShaders();
}

// Brings the state back to its starting values for both the constructor and reset. Bindings are
// released through their slots first, then each state array is zeroed, so a state not named below
// ends up as 0.
void Device::setDefaultStates() {
    ++stateRevision_;
    ++transformRevision_;
    releaseBindings();
    uint32_t* rs = state_.renderStates;
    std::memset(rs, 0, sizeof state_.renderStates);
    // Depth testing starts switched on only when the parameters ask for an automatic depth
    // surface.
    rs[RS::ZEnable] = parameters_.enableAutoDepthStencil ? 1 : 0;
    rs[RS::FillMode] = 3;
    rs[RS::ShadeMode] = Shade::Gouraud;
    rs[RS::ZWriteEnable] = 1;
    rs[RS::SrcBlend] = Blend::One;
    rs[RS::DestBlend] = Blend::Zero;
    rs[RS::CullMode] = Cull::CounterClockwise;
    rs[RS::ZFunc] = Cmp::LessEqual;
    rs[RS::AlphaFunc] = Cmp::Always;
    rs[RS::FogStart] = floatBits(0.0f);
    rs[RS::FogEnd] = floatBits(1.0f);
    rs[RS::FogDensity] = floatBits(1.0f);
    rs[RS::TextureFactor] = 0xFFFFFFFFu;
    rs[RS::Lighting] = 1;
    rs[RS::ColorVertex] = 1;
    rs[RS::DiffuseMaterialSource] = MaterialSource::Color1;
    rs[RS::SpecularMaterialSource] = MaterialSource::Color2;
    rs[RS::AmbientMaterialSource] = MaterialSource::Material;
    rs[RS::EmissiveMaterialSource] = MaterialSource::Material;
    rs[RS::MultisampleAntialias] = 1;
    rs[RS::BlendOp] = BlendOp::Add;
    for (uint32_t stage = 0; stage < kTextureStages; ++stage) {
        uint32_t* ts = state_.stageStates[stage];
        std::memset(ts, 0, sizeof state_.stageStates[stage]);
        // Only stage 0 starts active, combining its texture with the current colour; the later
        // stages start disabled.
        ts[TSS::ColorOp] = stage == 0 ? TexOp::Modulate : TexOp::Disable;
        ts[TSS::ColorArg1] = TexArg::Texture;
        ts[TSS::ColorArg2] = TexArg::Current;
        ts[TSS::AlphaOp] = stage == 0 ? TexOp::SelectArg1 : TexOp::Disable;
        ts[TSS::AlphaArg1] = TexArg::Texture;
        ts[TSS::AlphaArg2] = TexArg::Current;
        uint32_t* ss = state_.samplerStates[stage];
        std::memset(ss, 0, sizeof state_.samplerStates[stage]);
        ss[Samp::AddressU] = Address::Wrap;
        ss[Samp::AddressV] = Address::Wrap;
        ss[Samp::AddressW] = Address::Wrap;
        ss[Samp::MagFilter] = Filter::Point;
        ss[Samp::MinFilter] = Filter::Point;
        ss[Samp::MipFilter] = Filter::None;
        ss[Samp::MaxAnisotropy] = 1;
    }
    setIdentity(state_.world);
    setIdentity(state_.view);
    setIdentity(state_.projection);
    const SurfaceDesc& target = renderTarget_->getDesc();
    // Viewport and scissor start as the whole render target: for a target of 800 x 600 both span
    // 0, 0 to 800, 600, with the full depth range 0 to 1.
    state_.viewport = Viewport{0, 0, target.width, target.height, 0.0f, 1.0f};
    state_.scissor = Rect{0, 0, int32_t(target.width), int32_t(target.height)};
    state_.material = Material{};
    state_.fvf = 0;
}

// Scenes do not nest: a second beginScene before endScene fails and leaves the scene open, and
// endScene without an open scene fails too. reset closes an open scene.
Result Device::beginScene() {
    if (inScene_) {
        return Err::InvalidCall;
    }
    inScene_ = true;
    return Err::Ok;
}

Result Device::endScene() {
    if (!inScene_) {
        return Err::InvalidCall;
    }
    inScene_ = false;
    return Err::Ok;
}

Result Device::present() { return Err::Ok; }

// The number comes from Resource's own count of living objects; the device keeps no list of what
// it created.
Device::ObjectCounts Device::countObjects() const {
    ObjectCounts counts;
    counts.deviceObjects = Resource::aliveCount();
    return counts;
}

Result Device::testCooperativeLevel() { return Err::Ok; }

// A zero size is refused before anything changes. Otherwise the existing surfaces are resized in
// place, so pointers from getBackBuffer still name the same object. The bound targets go back to
// the device's own, and all other state returns to the defaults.
Result Device::reset(PresentParameters& parameters) {
    if (parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0) {
        return Err::InvalidCall;
    }
    parameters_ = parameters;
    backBuffer_->setSize(parameters_.backBufferWidth, parameters_.backBufferHeight);
    if (autoDepthStencil_ != nullptr) {
        autoDepthStencil_->setSize(parameters_.backBufferWidth, parameters_.backBufferHeight);
    }
    // Rebinding comes before setDefaultStates, which would otherwise take the viewport from a
    // texture that the caller had set as the target.
    replace<Surface>(renderTarget_, backBuffer_);
    // Without an automatic depth surface this leaves no depth surface bound.
    replace<Surface>(depthStencil_, autoDepthStencil_);
    inScene_ = false;
    setDefaultStates();
    return Err::Ok;
}

Result Device::clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    if (count > 0 && rects == nullptr) {
        return Err::InvalidCall;
    }
    // Depth and stencil can only be cleared while a depth surface is bound; a colour-only clear
    // passes without one.
    if ((flags & (ClearFlag::ZBuffer | ClearFlag::Stencil)) != 0 && depthStencil_ == nullptr) {
        return Err::InvalidCall;
    }
    return Err::Ok;
}

Result Device::setTransform(uint32_t kind, const float matrix[16]) {
    // An unknown kind yields a null slot, which the check below turns into InvalidCall, so no
    // matrix is touched.
    float* slot = kind == Transform::World ? state_.world
                  : kind == Transform::View ? state_.view
                  : kind == Transform::Projection ? state_.projection
                                                  : nullptr;
    if (slot == nullptr || matrix == nullptr) {
        return Err::InvalidCall;
    }
    std::memcpy(slot, matrix, 16 * sizeof(float));
    // World, view, projection, viewport and scissor share this counter; render, stage and sampler
    // states, textures and the material raise stateRevision_ instead. A new setter must raise the
    // counter its state belongs to.
    ++transformRevision_;
    return Err::Ok;
}

Result Device::getTransform(uint32_t kind, float out[16]) const {
    const float* slot = kind == Transform::World ? state_.world
                        : kind == Transform::View ? state_.view
                        : kind == Transform::Projection ? state_.projection
                                                        : nullptr;
    if (slot == nullptr || out == nullptr) {
        return Err::InvalidCall;
    }
    std::memcpy(out, slot, 16 * sizeof(float));
    return Err::Ok;
}

Result Device::setViewport(const Viewport& viewport) {
    const SurfaceDesc& target = renderTarget_->getDesc();
    // The sums are made in 64 bits because 32-bit ones could wrap: x = 0xFFFFFFFF with width 2
    // would come out as 1 and pass. The viewport may touch the target's edge but not cross it, and
    // the depth range must be ordered within 0 to 1.
    if (uint64_t(viewport.x) + viewport.width > target.width || uint64_t(viewport.y) + viewport.height > target.height ||
        viewport.minZ < 0.0f || viewport.maxZ > 1.0f || viewport.minZ > viewport.maxZ) {
        return Err::InvalidCall;
    }
    state_.viewport = viewport;
    ++transformRevision_;
    return Err::Ok;
}

Result Device::getViewport(Viewport& out) const {
    out = state_.viewport;
    return Err::Ok;
}

// The rectangle is stored as given, without a check against the render target's size.
Result Device::setScissorRect(const Rect& rect) {
    state_.scissor = rect;
    ++transformRevision_;
    return Err::Ok;
}

// The index is checked because it addresses the array directly. The counter rises even when the
// value stays the same, so a caller that repeats states still makes the revision move.
Result Device::setRenderState(uint32_t state, uint32_t value) {
    if (state >= RS::Count) {
        return Err::InvalidCall;
    }
    state_.renderStates[state] = value;
    ++stateRevision_;
    return Err::Ok;
}

Result Device::getRenderState(uint32_t state, uint32_t& value) const {
    if (state >= RS::Count) {
        return Err::InvalidCall;
    }
    value = state_.renderStates[state];
    return Err::Ok;
}

// Stage and type are both array indices, so both are checked before the write. Sampler states
// below follow the same pattern and have the same number of slots.
Result Device::setTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (stage >= kTextureStages || type >= TSS::Count) {
        return Err::InvalidCall;
    }
    state_.stageStates[stage][type] = value;
    ++stateRevision_;
    return Err::Ok;
}

Result Device::getTextureStageState(uint32_t stage, uint32_t type, uint32_t& value) const {
    if (stage >= kTextureStages || type >= TSS::Count) {
        return Err::InvalidCall;
    }
    value = state_.stageStates[stage][type];
    return Err::Ok;
}

Result Device::setSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
    if (sampler >= kTextureStages || type >= Samp::Count) {
        return Err::InvalidCall;
    }
    state_.samplerStates[sampler][type] = value;
    ++stateRevision_;
    return Err::Ok;
}

Result Device::getSamplerState(uint32_t sampler, uint32_t type, uint32_t& value) const {
    if (sampler >= kTextureStages || type >= Samp::Count) {
        return Err::InvalidCall;
    }
    value = state_.samplerStates[sampler][type];
    return Err::Ok;
}

Result Device::setMaterial(const Material& material) {
    state_.material = material;
    ++stateRevision_;
    return Err::Ok;
}

Result Device::setTexture(uint32_t stage, BaseTexture* texture) {
    if (stage >= kTextureStages) {
        return Err::InvalidCall;
    }
    // Setting the same texture again changes neither the reference count nor the revision. Null
    // unbinds the stage.
    if (state_.textures[stage] != texture) {
        replace<BaseTexture>(state_.textures[stage], texture);
        ++stateRevision_;
    }
    return Err::Ok;
}

// On success the caller receives the new object and must release it; on failure out is left as it
// was. Zero lengths are refused, so a created buffer holds at least one byte.
Result Device::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool, VertexBuffer** out) {
    if (out == nullptr || length == 0 || pool > Pool::SystemMem) {
        return Err::InvalidCall;
    }
    std::lock_guard<std::recursive_mutex> guard(lock_);
    *out = new VertexBuffer(this, length, usage, fvf, pool);
    return Err::Ok;
}

Result Device::createIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, IndexBuffer** out) {
    if (out == nullptr || length == 0 || pool > Pool::SystemMem ||
        (format != Format::Index16 && format != Format::Index32)) {
        return Err::InvalidCall;
    }
    std::lock_guard<std::recursive_mutex> guard(lock_);
    *out = new IndexBuffer(this, length, usage, format, pool);
    return Err::Ok;
}

// Settles the number of levels before building the texture. 0 or AutoGenMipMap asks for the full
// chain, and any other number may not exceed it.
Result Device::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                             uint32_t pool, Texture** out) {
    if (out == nullptr || width == 0 || height == 0 || !Texture::isSupportedFormat(format) ||
        ((usage & Usage::RenderTarget) != 0 && pool != Pool::Default)) {
        return Err::InvalidCall;
    }
    const uint32_t chain = Texture::fullChainLength(width, height);
    if (levels == 0 || (usage & Usage::AutoGenMipMap) != 0) {
        levels = chain;
    } else if (levels > chain) {
        return Err::InvalidCall;
    }
    // A render target gets a single level whatever was asked. This comes after the chain check, so
    // an explicit count that is too long still fails.
    if ((usage & Usage::RenderTarget) != 0) {
        levels = 1;
    }
    std::lock_guard<std::recursive_mutex> guard(lock_);
    *out = new Texture(this, width, height, levels, usage, format, pool);
    return Err::Ok;
}

Result Device::createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                   uint32_t format, uint32_t pool, VolumeTexture** out) {
    if (out == nullptr || width == 0 || height == 0 || depth == 0 || !BaseTexture::isVolumeOrCubeFormat(format) ||
        (usage & (Usage::RenderTarget | Usage::AutoGenMipMap)) != 0 || pool > Pool::SystemMem) {
        return Err::InvalidCall;
    }
    // The chain length takes the depth into account as well as width and height; 0 levels means
    // the full chain.
    const uint32_t chain = VolumeTexture::fullChainLength(width, height, depth);
    if (levels == 0) {
        levels = chain;
    } else if (levels > chain) {
        return Err::InvalidCall;
    }
    std::lock_guard<std::recursive_mutex> guard(lock_);
    *out = new VolumeTexture(this, width, height, depth, levels, usage, format, pool);
    return Err::Ok;
}

Result Device::createCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                                 CubeTexture** out) {
    if (out == nullptr || edge == 0 || !BaseTexture::isVolumeOrCubeFormat(format) ||
        (usage & (Usage::RenderTarget | Usage::AutoGenMipMap)) != 0 || pool > Pool::SystemMem) {
        return Err::InvalidCall;
    }
    // The faces are square, so the chain is that of a 2-D texture with the edge as both sides.
    const uint32_t chain = Texture::fullChainLength(edge, edge);
    if (levels == 0) {
        levels = chain;
    } else if (levels > chain) {
        return Err::InvalidCall;
    }
    std::lock_guard<std::recursive_mutex> guard(lock_);
    *out = new CubeTexture(this, edge, levels, usage, format, pool);
    return Err::Ok;
}

// Copies the caller's elements up to the one whose stream is 0xFF. That end marker must be
// present, since the array comes without a length.
Result Device::createVertexDeclaration(const VertexElement* elements, VertexDeclaration** out) {
    if (elements == nullptr || out == nullptr) {
        return Err::InvalidCall;
    }
    std::vector<VertexElement> list;
    for (const VertexElement* e = elements; e->stream != 0xFF; ++e) {
        list.push_back(*e);
        // Bounds the walk when no end marker turns up: 64 elements are accepted, and the 65th
        // makes the call fail.
        if (list.size() > 64) {
            return Err::InvalidCall;
        }
    }
    // The loop stops before copying the marker, so it is added back here. An input of 3 elements
    // is kept as 4 entries, an empty one as the marker alone.
    list.push_back(kDeclEnd);
    std::lock_guard<std::recursive_mutex> guard(lock_);
    *out = new VertexDeclaration(this, std::move(list));
    return Err::Ok;
}

Result Device::createDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                                         uint32_t quality, bool discard, Surface** out) {
    // D24S8 is the one depth format accepted.
    if (out == nullptr || width == 0 || height == 0 || format != Format::D24S8) {
        return Err::InvalidCall;
    }
    SurfaceDesc desc;
    desc.format = format;
    desc.width = width;
    desc.height = height;
    desc.multiSampleType = multiSample;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    *out = new Surface(this, Surface::Kind::DepthStencil, desc);
    return Err::Ok;
}

Result Device::createOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                           Surface** out) {
    // Only system memory and the two 32-bit colour formats are accepted. The result is a Memory
    // surface, the kind getRenderTargetData requires as its destination.
    if (out == nullptr || width == 0 || height == 0 || pool != Pool::SystemMem ||
        (format != Format::X8R8G8B8 && format != Format::A8R8G8B8)) {
        return Err::InvalidCall;
    }
    SurfaceDesc desc;
    desc.format = format;
    desc.width = width;
    desc.height = height;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    *out = new Surface(this, Surface::Kind::Memory, desc);
    return Err::Ok;
}

Result Device::setVertexDeclaration(VertexDeclaration* declaration) {
    replace<VertexDeclaration>(state_.declaration, declaration);
    // A declaration and an FVF code exclude each other. Setting a declaration clears the code, so
    // getFVF then gives 0; passing null only removes the declaration and leaves the code alone.
    if (declaration != nullptr) {
        state_.fvf = 0;
    }
    return Err::Ok;
}

// The other half of that rule: an FVF code always drops the bound declaration, even when the code
// is 0.
Result Device::setFVF(uint32_t fvf) {
    state_.fvf = fvf;
    replace<VertexDeclaration>(state_.declaration, nullptr);
    return Err::Ok;
}

Result Device::getFVF(uint32_t& fvf) const {
    fvf = state_.fvf;
    return Err::Ok;
}

// Stream 0 is the only one. An offset equal to the buffer's size is accepted here, and a stride of
// 0 too; the draw calls refuse a zero stride through streamRangeValid.
Result Device::setStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    if (stream != 0 || (buffer != nullptr && offset > buffer->getSize())) {
        return Err::InvalidCall;
    }
    if (state_.stream != buffer) {
        replace<VertexBuffer>(state_.stream, buffer);
    }
    // Offset and stride are stored even when the buffer is unchanged, so one buffer can be drawn
    // from at several places.
    state_.streamOffset = offset;
    state_.streamStride = stride;
    return Err::Ok;
}

Result Device::setIndices(IndexBuffer* buffer) {
    if (state_.indices != buffer) {
        replace<IndexBuffer>(state_.indices, buffer);
    }
    return Err::Ok;
}

// Turns primitives into vertices: 4 triangles need 12 as a list but 6 as a strip or fan, and 4
// lines need 8 as a list or 5 as a strip. 0 stands for no primitives or an unknown type, and the
// draw calls treat it as invalid.
uint32_t Device::vertexCountOf(uint32_t type, uint32_t primitiveCount) {
    if (primitiveCount == 0) {
        return 0;
    }
    switch (type) {
        case Prim::PointList: return primitiveCount;
        case Prim::LineList: return primitiveCount * 2;
        case Prim::LineStrip: return primitiveCount + 1;
        case Prim::TriangleList: return primitiveCount * 3;
        case Prim::TriangleStrip:
        case Prim::TriangleFan: return primitiveCount + 2;
        default: return 0;
    }
}

uint32_t Device::currentStride() const { return state_.streamStride; }

// Tests whether the vertices end inside the bound stream. With offset 32, stride 24, first vertex
// 2 and 4 vertices the end is 32 + 6 * 24 = 176 bytes, so a buffer of 176 just passes.
bool Device::streamRangeValid(uint64_t firstVertex, uint64_t vertexCount) const {
    if (state_.stream == nullptr || state_.streamStride == 0) {
        return false;
    }
    const uint64_t end = state_.streamOffset + (firstVertex + vertexCount) * state_.streamStride;
    return end <= state_.stream->getSize();
}

bool Device::indexRangeValid(uint32_t startIndex, uint32_t indexCount) const {
    if (state_.indices == nullptr) {
        return false;
    }
    // Widened before adding, since start and count together can exceed 32 bits. Starting at 6 with
    // 12 indices of 2 bytes needs 36 bytes.
    const uint64_t end = (uint64_t(startIndex) + indexCount) * state_.indices->getIndexSize();
    return end <= state_.indices->getSize();
}

Result Device::drawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    const uint32_t count = vertexCountOf(type, primitiveCount);
    if (count == 0 || !streamRangeValid(startVertex, count)) {
        return Err::InvalidCall;
    }
    return Err::Ok;
}

// Checks two ranges: the indices that are read and the vertices they may name. With baseVertex
// 100, minIndex 4 and vertexCount 20 the stream must hold vertices 104 to 123. The index values
// are not read, so the caller's minIndex and vertexCount are taken at their word.
Result Device::drawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                    uint32_t startIndex, uint32_t primitiveCount) {
    const uint32_t count = vertexCountOf(type, primitiveCount);
    if (count == 0 || baseVertex < 0 || !indexRangeValid(startIndex, count) ||
        !streamRangeValid(uint64_t(baseVertex) + minIndex, vertexCount)) {
        return Err::InvalidCall;
    }
    return Err::Ok;
}

// The vertices come straight from the caller's memory, so neither stream nor indices need to be
// bound. The length of data is not known here; the caller must supply enough for the count and
// stride.
Result Device::drawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* data, uint32_t stride) {
    if (data == nullptr || stride == 0 || vertexCountOf(type, primitiveCount) == 0) {
        return Err::InvalidCall;
    }
    return Err::Ok;
}

// The surface is handed out with an added reference, which the caller must release.
// getRenderTarget and getDepthStencilSurface do the same.
Result Device::getBackBuffer(Surface** out) {
    if (out == nullptr) {
        return Err::InvalidCall;
    }
    backBuffer_->addRef();
    *out = backBuffer_;
    return Err::Ok;
}

Result Device::getRenderTarget(uint32_t index, Surface** out) {
    if (index != 0 || out == nullptr) {
        return Err::InvalidCall;
    }
    renderTarget_->addRef();
    *out = renderTarget_;
    return Err::Ok;
}

// Accepts the back buffer or a level of a texture created with render-target usage. The kind is
// tested first, so getTexture is asked only of texture levels. Null is refused, which keeps
// renderTarget_ valid for setViewport and setDefaultStates.
Result Device::setRenderTarget(uint32_t index, Surface* surface) {
    if (index != 0 || surface == nullptr ||
        (surface->getKind() != Surface::Kind::BackBuffer &&
         !(surface->getKind() == Surface::Kind::TextureLevel && surface->getTexture()->isRenderTarget()))) {
        return Err::InvalidCall;
    }
    replace<Surface>(renderTarget_, surface);
    const SurfaceDesc& desc = surface->getDesc();
    // The old viewport might not fit the new target, so it becomes the whole surface. Callers that
    // want a smaller one must set it after the target.
    state_.viewport = Viewport{0, 0, desc.width, desc.height, 0.0f, 1.0f};
    ++transformRevision_;
    return Err::Ok;
}

Result Device::getDepthStencilSurface(Surface** out) {
    if (out == nullptr || depthStencil_ == nullptr) {
        // A null out is the caller's error, while NotFound says that no depth surface is bound.
        return out == nullptr ? Err::InvalidCall : Err::NotFound;
    }
    depthStencil_->addRef();
    *out = depthStencil_;
    return Err::Ok;
}

// Null is allowed and unbinds depth; clear then refuses its depth and stencil flags.
Result Device::setDepthStencilSurface(Surface* surface) {
    if (surface != nullptr && surface->getKind() != Surface::Kind::DepthStencil) {
        return Err::InvalidCall;
    }
    replace<Surface>(depthStencil_, surface);
    return Err::Ok;
}

// Both surfaces must have the same width and height, as there is no scaling; their formats are not
// compared.
Result Device::getRenderTargetData(Surface* target, Surface* destination) {
    if (target == nullptr || destination == nullptr || destination->getKind() != Surface::Kind::Memory ||
        target->getDesc().width != destination->getDesc().width ||
        target->getDesc().height != destination->getDesc().height) {
        return Err::InvalidCall;
    }
    return Err::Ok;
}

Result Device::setVertexShaderConstantF(uint32_t start, const float* data, uint32_t count) {
    // The order matters: start is checked first so that the subtraction cannot go below zero, and
    // no sum of start and count can wrap. A start at the very end allows only a count of 0.
    if (data == nullptr || start > kVertexFloatRegisters || count > kVertexFloatRegisters - start) {
        return Err::InvalidCall;
    }
    // count is in registers of four floats, so 2 registers copy 32 bytes. The three setters below
    // count and check the same way.
    std::memcpy(state_.vertexConstants[start], data, count * 4 * sizeof(float));
    return Err::Ok;
}

Result Device::setPixelShaderConstantF(uint32_t start, const float* data, uint32_t count) {
    if (data == nullptr || start > kPixelFloatRegisters || count > kPixelFloatRegisters - start) {
        return Err::InvalidCall;
    }
    std::memcpy(state_.pixelConstants[start], data, count * 4 * sizeof(float));
    return Err::Ok;
}

Result Device::setVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count) {
    if (data == nullptr || start > kIntRegisters || count > kIntRegisters - start) {
        return Err::InvalidCall;
    }
    std::memcpy(state_.vertexIntConstants[start], data, count * 4 * sizeof(int32_t));
    return Err::Ok;
}

Result Device::setPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count) {
    if (data == nullptr || start > kIntRegisters || count > kIntRegisters - start) {
        return Err::InvalidCall;
    }
    std::memcpy(state_.pixelIntConstants[start], data, count * 4 * sizeof(int32_t));
    return Err::Ok;
}

}  // namespace tesk::gfx
