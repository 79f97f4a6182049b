/*
 * Turns the two ways of describing a vertex, a packed format code and an element list, into the
 * same table of attribute offsets. fromFvf has to work offsets out by walking the parts in their
 * fixed order, while fromElements copies given offsets and derives the stride from them. Both
 * start from a layout that is not valid and set the flag last, so a caller must check valid before
 * using the result.
 */
#include "platform/gfx/VertexLayout.h"

namespace tesk::gfx {

namespace {

// Returns 0 for types the layer does not read, which fromElements takes as a sign to skip the
// element.
uint8_t componentsOf(uint8_t type) {
    switch (type) {
        case DeclType::Float1: return 1;
        case DeclType::Float2: return 2;
        case DeclType::Float3: return 3;
        case DeclType::Float4: return 4;
        case DeclType::Color: return 4;
        default: return 0;
    }
}

}  // namespace

// Adds up sizes in the order the format fixes. Code 0x152 (Xyz, Normal, Diffuse, one set) gives
// position at 0, normal at 12, colour at 24, coordinates at 28 and a stride of 36.
VertexLayout VertexLayout::fromFvf(uint32_t fvf) {
    VertexLayout layout;
    const uint32_t positionBits = fvf & 0x00E;
    if (positionBits != Fvf::Xyz) {
        return layout;
    }
    uint32_t offset = 0;
    layout.position = {int32_t(offset), 3, DeclType::Float3};
    offset += 12;
    if (fvf & Fvf::Normal) {
        layout.normal = {int32_t(offset), 3, DeclType::Float3};
        offset += 12;
    }
    if (fvf & 0x020) {  // point size
        offset += 4;
    }
    if (fvf & Fvf::Diffuse) {
        layout.colour = {int32_t(offset), 4, DeclType::Color};
        offset += 4;
    }
    // Specular is not recorded, but its 4 bytes must be counted or the coordinates after it would
    // be read from the wrong place.
    if (fvf & Fvf::Specular) {
        offset += 4;
    }
    const uint32_t sets = (fvf & Fvf::TexCountMask) >> Fvf::TexCountShift;
    if (sets > kMaxTexCoords) {
        return layout;
    }
    for (uint32_t set = 0; set < sets; ++set) {
        static constexpr uint8_t kSizes[4] = {2, 3, 4, 1};
        const uint8_t components = kSizes[(fvf >> (16 + set * 2)) & 3];
        // Float1 to Float4 are consecutive values, so 2 components give Float1 + 1, which is
        // Float2.
        layout.texCoords[set] = {int32_t(offset), components, uint8_t(DeclType::Float1 + components - 1)};
        offset += components * 4u;
    }
    layout.stride = offset;
    layout.valid = true;
    return layout;
}

VertexLayout VertexLayout::fromElements(const std::vector<VertexElement>& elements) {
    VertexLayout layout;
    uint32_t end = 0;
    for (const VertexElement& element : elements) {
        if (element.stream == 0xFF) {
            break;
        }
        const uint8_t components = componentsOf(element.type);
        if (element.stream != 0 || components == 0) {
            continue;
        }
        const Attribute attribute{int32_t(element.offset), components, element.type};
        switch (element.usage) {
            case DeclUsage::Position: layout.position = attribute; break;
            case DeclUsage::Normal: layout.normal = attribute; break;
            case DeclUsage::Color: layout.colour = attribute; break;
            case DeclUsage::BlendWeight: layout.blendWeight = attribute; break;
            case DeclUsage::BlendIndices: layout.blendIndices = attribute; break;
            case DeclUsage::Tangent: layout.tangent = attribute; break;
            case DeclUsage::Binormal: layout.binormal = attribute; break;
            case DeclUsage::TexCoord:
                if (element.usageIndex < kMaxTexCoords) {
                    layout.texCoords[element.usageIndex] = attribute;
                }
                break;
            default: break;
        }
        const uint32_t size = element.type == DeclType::Color ? 4u : components * 4u;
        // Elements may come in any order, so the stride is the furthest end seen, not a sum. A
        // Float3 at 0 and a Float2 at 16 give 24.
        if (element.offset + size > end) {
            end = element.offset + size;
        }
    }
    layout.stride = end;
    // An offset still at -1 means that no usable position was found.
    layout.valid = layout.position.offset >= 0;
    return layout;
}

}  // namespace tesk::gfx
