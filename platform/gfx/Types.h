/*
 * Defines the shared numbers and plain structures that the rest of the graphics layer speaks in.
 * Ids and values are grouped in small namespaces of uint32_t constants, not enums, so they pass
 * through integer parameters without casts. Some groups are bit flags to be combined, such as
 * Usage and Lock, while others, such as Cmp and Blend, hold one value at a time. The structures
 * carry defaults, so a caller fills in just the fields that differ.
 */
#pragma once
// The vocabulary of the graphics device layer: result codes, state ids, values and the plain
// structures passed to the device. Numbers that content and callers pass through (render-state
// values, blend operations, formats, vertex-format codes, result codes) keep the values of the
// Direct3D 9 interface the engine was written against: do not renumber them.
#include <cstdint>

namespace tesk::gfx {

using Result = int32_t;

namespace Err {
constexpr Result Ok = 0;
// The failure codes have their top bit set, so they are written unsigned and cast: 0x80004005
// becomes -2147467259 as a Result. failed() relies on that sign.
constexpr Result Fail = static_cast<Result>(0x80004005u);
constexpr Result OutOfMemory = static_cast<Result>(0x8007000Eu);
constexpr Result InvalidArg = static_cast<Result>(0x80070057u);
constexpr Result InvalidCall = static_cast<Result>(0x8876086Cu);
constexpr Result NotAvailable = static_cast<Result>(0x8876086Au);
constexpr Result DeviceLost = static_cast<Result>(0x88760868u);
constexpr Result DeviceNotReset = static_cast<Result>(0x88760869u);
constexpr Result DriverInternalError = static_cast<Result>(0x88760827u);
constexpr Result OutOfVideoMemory = static_cast<Result>(0x8876017Cu);
constexpr Result WasStillDrawing = static_cast<Result>(0x8876021Cu);
constexpr Result NotFound = static_cast<Result>(0x88760866u);
}  // namespace Err

// Tests the sign, not equality with Ok, so a positive code would count as success.
inline bool failed(Result r) { return r < 0; }

// Render-state ids.
namespace RS {
constexpr uint32_t ZEnable = 7;
constexpr uint32_t FillMode = 8;
constexpr uint32_t ShadeMode = 9;
constexpr uint32_t ZWriteEnable = 14;
constexpr uint32_t AlphaTestEnable = 15;
constexpr uint32_t SrcBlend = 19;
constexpr uint32_t DestBlend = 20;
constexpr uint32_t CullMode = 22;
constexpr uint32_t ZFunc = 23;
constexpr uint32_t AlphaRef = 24;
constexpr uint32_t AlphaFunc = 25;
constexpr uint32_t DitherEnable = 26;
constexpr uint32_t AlphaBlendEnable = 27;
constexpr uint32_t FogEnable = 28;
constexpr uint32_t SpecularEnable = 29;
constexpr uint32_t FogColor = 34;
constexpr uint32_t FogTableMode = 35;
constexpr uint32_t FogStart = 36;
constexpr uint32_t FogEnd = 37;
constexpr uint32_t FogDensity = 38;
constexpr uint32_t TextureFactor = 60;
constexpr uint32_t Lighting = 137;
constexpr uint32_t Ambient = 139;
constexpr uint32_t FogVertexMode = 140;
constexpr uint32_t ColorVertex = 141;
constexpr uint32_t DiffuseMaterialSource = 145;
constexpr uint32_t SpecularMaterialSource = 146;
constexpr uint32_t AmbientMaterialSource = 147;
constexpr uint32_t EmissiveMaterialSource = 148;
constexpr uint32_t MultisampleAntialias = 161;
constexpr uint32_t BlendOp = 171;
constexpr uint32_t ScissorTestEnable = 174;
constexpr uint32_t SlopeScaleDepthBias = 175;
constexpr uint32_t DepthBias = 195;
// Size for a table indexed directly by state id, one more than the highest Direct3D 9 id, 209. The
// ids have gaps, so many slots of such a table stay unused.
constexpr uint32_t Count = 210;
}  // namespace RS

namespace Cull {
// The name tells which winding is thrown away, not which is kept.
constexpr uint32_t None = 1, Clockwise = 2, CounterClockwise = 3;
}
namespace Shade {
constexpr uint32_t Flat = 1, Gouraud = 2;
}
namespace Blend {
constexpr uint32_t Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6,
                   DestAlpha = 7, InvDestAlpha = 8, DestColor = 9, InvDestColor = 10;
}
namespace BlendOp {
// Subtract is source minus destination; RevSubtract is destination minus source.
constexpr uint32_t Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5;
}
namespace Cmp {
// The incoming value stands on the left, so Less passes when the new value is below the stored
// one. The value minus 1 is a bit set of less (1), equal (2) and greater (4): LessEqual is 4, and
// 4 - 1 = 3 = 1 + 2.
constexpr uint32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
                   GreaterEqual = 7, Always = 8;
}
namespace FogMode {
// Linear fog works from the FogStart and FogEnd states, while Exp and Exp2 work from FogDensity.
constexpr uint32_t None = 0, Exp = 1, Exp2 = 2, Linear = 3;
}
namespace MaterialSource {
// Color1 is the vertex's diffuse colour and Color2 its specular colour.
constexpr uint32_t Material = 0, Color1 = 1, Color2 = 2;
}

// Texture-stage states and their values.
namespace TSS {
constexpr uint32_t ColorOp = 1, ColorArg1 = 2, ColorArg2 = 3, AlphaOp = 4, AlphaArg1 = 5, AlphaArg2 = 6;
constexpr uint32_t Count = 33;
}  // namespace TSS
namespace TexOp {
// Modulate2x and Modulate4x multiply the two arguments and then scale the product by 2 or 4.
constexpr uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Modulate2x = 5,
                   Modulate4x = 6, Add = 7;
}
namespace TexArg {
// Current is the result of the stage before; in the first stage it means the diffuse colour.
constexpr uint32_t Diffuse = 0, Current = 1, Texture = 2, TFactor = 3;
}

// Sampler states and their values.
namespace Samp {
constexpr uint32_t AddressU = 1, AddressV = 2, AddressW = 3, BorderColor = 4, MagFilter = 5,
                   MinFilter = 6, MipFilter = 7, MipLodBias = 8, MaxMipLevel = 9, MaxAnisotropy = 10;
constexpr uint32_t Count = 14;
}  // namespace Samp
namespace Address {
constexpr uint32_t Wrap = 1, Mirror = 2, Clamp = 3;
}
namespace Filter {
constexpr uint32_t None = 0, Point = 1, Linear = 2, Anisotropic = 3;
}

namespace Transform {
// The ids are far from dense, so a table indexed by them directly would need 257 entries.
constexpr uint32_t View = 2, Projection = 3, World = 256;
}

namespace Prim {
// The vertex count depends on the kind: n triangles take 3n vertices as a list but n + 2 as a
// strip or a fan.
constexpr uint32_t PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5,
                   TriangleFan = 6;
}

// Flexible vertex-format bits.
namespace Fvf {
// This is one value of the position field in bits 1 to 3, not a flag of its own, so
// VertexLayout::fromFvf compares the whole field with it.
constexpr uint32_t Xyz = 0x002;
constexpr uint32_t Normal = 0x010;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Specular = 0x080;
// Four bits can hold counts up to 15, but VertexLayout::fromFvf takes at most kMaxTexCoords sets.
constexpr uint32_t TexCountMask = 0xF00;
constexpr uint32_t TexCountShift = 8;
// Size code of texture-coordinate set i at bits 16 + 2i: 0 two floats, 1 three, 2 four, 3 one.
constexpr uint32_t texCoordSize3(uint32_t set) { return 1u << (16 + set * 2); }
// For set 1 the code lands at bit 18, giving 2 << 18 = 0x80000.
constexpr uint32_t texCoordSize4(uint32_t set) { return 2u << (16 + set * 2); }
constexpr uint32_t texCoordSize1(uint32_t set) { return 3u << (16 + set * 2); }
// A count, not a mask of sets: tex(2) is 0x200. The argument is not masked, so 16 or more would
// spill into higher bits.
constexpr uint32_t tex(uint32_t count) { return count << TexCountShift; }
}  // namespace Fvf

namespace Format {
constexpr uint32_t Unknown = 0;
// Names list the channels from the highest bits down, so in little-endian memory the bytes of this
// one run B, G, R, A.
constexpr uint32_t A8R8G8B8 = 21;
constexpr uint32_t X8R8G8B8 = 22;
constexpr uint32_t R5G6B5 = 23;
constexpr uint32_t A2B10G10R10 = 31;
constexpr uint32_t A8B8G8R8 = 32;
constexpr uint32_t L8 = 50;
constexpr uint32_t A8L8 = 51;
constexpr uint32_t D24S8 = 75;
constexpr uint32_t Index16 = 101;
constexpr uint32_t Index32 = 102;
constexpr uint32_t A32B32G32R32F = 116;
// Block-compressed formats carry their four letters, as Direct3D names them.
constexpr uint32_t DXT1 = 0x31545844u;
// The first letter is in the lowest byte: 0x44 is D, and the top byte 0x33 is the digit 3.
constexpr uint32_t DXT3 = 0x33545844u;
constexpr uint32_t DXT5 = 0x35545844u;
}  // namespace Format

namespace Pool {
constexpr uint32_t Default = 0, Managed = 1, SystemMem = 2;
}
namespace Usage {
constexpr uint32_t RenderTarget = 0x1, DepthStencil = 0x2, WriteOnly = 0x8, Dynamic = 0x200,
                   AutoGenMipMap = 0x400;
}
namespace Lock {
// Without ReadOnly, the lock calls of the textures mark the level as changed.
constexpr uint32_t ReadOnly = 0x10, NoOverwrite = 0x1000, Discard = 0x2000;
}
namespace ClearFlag {
constexpr uint32_t Target = 1, ZBuffer = 2, Stencil = 4;
}
namespace Create {
constexpr uint32_t FpuPreserve = 0x2, Multithreaded = 0x4, SoftwareVertexProcessing = 0x20,
                   HardwareVertexProcessing = 0x40;
}
namespace DeviceType {
constexpr uint32_t Hal = 1, Reference = 2;
}
namespace SwapEffect {
constexpr uint32_t Discard = 1;
}
namespace PresentFlag {
constexpr uint32_t DiscardDepthStencil = 0x2;
}
namespace PresentInterval {
constexpr uint32_t Immediate = 0x80000000u;
}
namespace RasterCaps {
constexpr uint32_t DepthBias = 0x04000000, SlopeScaleDepthBias = 0x02000000;
}

// Vertex-declaration element types and usages.
namespace DeclType {
constexpr uint8_t Float1 = 0, Float2 = 1, Float3 = 2, Float4 = 3, Color = 4, Unused = 17;
}
namespace DeclUsage {
constexpr uint8_t Position = 0, BlendWeight = 1, BlendIndices = 2, Normal = 3, TexCoord = 5,
                  Tangent = 6, Binormal = 7, Color = 10;
}

// Eight bytes with no padding, in the field order of the Direct3D 9 element. kDeclEnd fills the
// fields by position, so their order must stay.
struct VertexElement {
    uint16_t stream;
    uint16_t offset;
    uint8_t type;
    uint8_t method;
    uint8_t usage;
    // Tells elements of the same usage apart, such as texture-coordinate sets 0 and 1.
    uint8_t usageIndex;
};
// The element that ends a declaration.
constexpr VertexElement kDeclEnd = {0xFF, 0, DeclType::Unused, 0, 0, 0};

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

struct ColorValue {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0.0f;
};

// right and bottom lie just outside the area, so the width is right - left. The default is an
// empty rectangle, which Texture::lockRect refuses.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// pitch is the distance in bytes from one row to the next, and bits points at the first locked
// texel. The memory belongs to the locked resource, not to the caller.
struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

// Row r of slice s starts at bits + s * slicePitch + r * rowPitch, in bytes. For block-compressed
// formats a row is a row of blocks.
struct LockedBox {
    int32_t rowPitch = 0;
    int32_t slicePitch = 0;
    void* bits = nullptr;
};

struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = Format::X8R8G8B8;
    uint32_t backBufferCount = 1;
    uint32_t multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    uint32_t swapEffect = SwapEffect::Discard;
    void* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = true;
    uint32_t autoDepthStencilFormat = Format::D24S8;
    uint32_t flags = 0;
    uint32_t refreshRate = 0;
    uint32_t presentationInterval = PresentInterval::Immediate;
};

struct Caps {
    uint32_t vertexShaderMajor = 0, vertexShaderMinor = 0;
    uint32_t pixelShaderMajor = 0, pixelShaderMinor = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxActiveLights = 0;
    uint32_t rasterCaps = 0;
};

struct AdapterIdentifier {
    char description[512] = {};
};

struct SurfaceDesc {
    uint32_t format = Format::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t multiSampleType = 0;
};

// Register files of the shader-constant model.
constexpr uint32_t kVertexFloatRegisters = 256;
// Each float register holds four floats, so this file of registers takes 128 floats.
constexpr uint32_t kPixelFloatRegisters = 32;
constexpr uint32_t kIntRegisters = 16;
constexpr uint32_t kTextureStages = 8;

}  // namespace tesk::gfx
