#pragma once
// The vertex layout as a device vertex declaration. Made by the renderer; the caller owns it.
// Build may run on the loader thread; bind only on the main thread.
#include "graphics/VertexFormat.h"

namespace tesk {

namespace gfx {
class Device;
class VertexDeclaration;
}  // namespace gfx

class D3DXVertexFormat : public VertexFormat {
public:
    explicit D3DXVertexFormat(gfx::Device* device) : device_(device) {}
    ~D3DXVertexFormat() override;

    void bind() override;
    bool build() override;
    uint32_t getStride() const { return stride_; }
    gfx::VertexDeclaration* getDeclaration() const { return declaration_; }

private:
    uint32_t stride_ = 0;
    gfx::VertexDeclaration* declaration_ = nullptr;
    gfx::Device* device_;
};

}  // namespace tesk
