#pragma once
// The Direct3D widget: builds the 4x4 nine-slice grid of a skinned control's current skin
// state (position and one texture-coordinate pair, 20 bytes a vertex) and queues it as one
// record on the renderer's draw queue. Made only through createDirectXWidget.
#include <array>
#include <cstdint>
#include <memory>

#include "gui/Widget.h"

namespace tesk::GUI {

class DirectXWidget : public Widget {
public:
    struct Vertex {
        float x, y, z, u, v;
    };
    static constexpr uint32_t kVertexFormat = 0x102;
    // The shared nine-slice index list: two triangles per cell.
    static const std::array<uint16_t, 54>& indices();

    explicit DirectXWidget(SkinnedControl* control) : Widget(control) {}

    void Draw() override;
    void BuildVertices(Geometry& record) override;
    void DrawColoured(uint32_t argb) override;

    // The vertices of the last build (tests and the world-drawing callers read them).
    const std::array<Vertex, 16>& vertices() const { return vertices_; }
    // Computes the vertices without a record; false when the control has no skin state.
    bool build();

private:
    std::array<Vertex, 16> vertices_{};
};

// A new widget for the control when the device's renderer is Direct3D, else null.
std::unique_ptr<Widget> createDirectXWidget(SkinnedControl* control);

}  // namespace tesk::GUI
