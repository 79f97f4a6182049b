#pragma once
// A vertex declaration: the element list it was made from and the layout decoded from it.
#include <vector>

#include "platform/gfx/Resource.h"
#include "platform/gfx/VertexLayout.h"

namespace tesk::gfx {

class VertexDeclaration : public Resource {
public:
    VertexDeclaration(Device* device, std::vector<VertexElement> elements)
        : Resource(device), elements_(std::move(elements)), layout_(VertexLayout::fromElements(elements_)) {}
    const std::vector<VertexElement>& getElements() const { return elements_; }
    const VertexLayout& getLayout() const { return layout_; }

private:
    std::vector<VertexElement> elements_;
    VertexLayout layout_;
};

}  // namespace tesk::gfx
