/*
 * Turns a list of element codes into a packed vertex declaration, whose stride is the sum of the
 * element sizes. build fills the element list and then replaces the declaration held; bind sets
 * that declaration on the device and does nothing while there is none, so build has to succeed
 * before bind has an effect.
 */
#include "graphics/win32/directx9/D3DXVertexFormat.h"

#include <vector>

#include "core/Log.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ErrorText.h"
#include "platform/gfx/VertexDeclaration.h"

namespace tesk {

D3DXVertexFormat::~D3DXVertexFormat() {
    if (declaration_ != nullptr) {
        declaration_->release();
    }
}

void D3DXVertexFormat::bind() {
    if (declaration_ != nullptr) {
        device_->setVertexDeclaration(declaration_);
    }
}

bool D3DXVertexFormat::build() {
    using namespace gfx;
    std::vector<VertexElement> elements;
    uint16_t offset = 0;
    uint8_t blendWeights = 0;
    uint8_t texCoords = 0;
    // Offsets follow the order of the codes: 0, 1, 7 puts the position at 0, the normal at 12 and
    // a coordinate pair at 24, with a stride of 32.
    for (int32_t code : elements_) {
        VertexElement e{0, offset, DeclType::Float3, 0, DeclUsage::Position, 0};
        uint16_t bytes = 12;
        if (code == 0) {
            e.usage = DeclUsage::Position;
        } else if (code == 1) {
            e.usage = DeclUsage::Normal;
        } else if (code == 2) {
            // A colour takes its four bytes (no layout of the game uses it).
            e.type = DeclType::Color;
            e.usage = DeclUsage::Color;
            bytes = 4;
        } else if (code == 3) {
            e.usage = DeclUsage::Tangent;
        } else if (code == 4) {
            e.usage = DeclUsage::Binormal;
        } else if (code == 5) {
            e.type = DeclType::Float4;
            e.usage = DeclUsage::BlendWeight;
            e.usageIndex = blendWeights++;
            bytes = 16;
        } else if (code == 6) {
            e.type = DeclType::Color;
            e.usage = DeclUsage::BlendIndices;
            bytes = 4;
        } else if (code >= 7 && code <= 14) {
            e.type = DeclType::Float2;
            e.usage = DeclUsage::TexCoord;
            // Codes 7 to 14 and 15 to 22 share one counter, so the usage index is the place among
            // the coordinates and not the code: 9 followed by 15 gives 0 and 1.
            e.usageIndex = texCoords++;
            bytes = 8;
        } else if (code >= 15 && code <= 22) {
            e.type = DeclType::Float4;
            e.usage = DeclUsage::TexCoord;
            e.usageIndex = texCoords++;
            bytes = 16;
        } else {
            // A skipped code takes no bytes, so the elements after it move up.
            Log::warning("D3DXVertexFormat::build() Unknown vertex element code %d skipped\n", code);
            continue;
        }
        elements.push_back(e);
        offset = uint16_t(offset + bytes);
    }
    elements.push_back(kDeclEnd);
    stride_ = offset;
    gfx::releaseAndClear(declaration_);
    const Result result = device_->createVertexDeclaration(elements.data(), &declaration_);
    if (failed(result)) {
        Log::error("D3DXVertexFormat::build() CreateVertexDeclaration failed. Error (%s): %s\n",
                   ErrorText::name(result), ErrorText::description(result));
        declaration_ = nullptr;
        return false;
    }
    return true;
}

}  // namespace tesk
