#pragma once
// Draws one skinned control's current skin state as a nine-slice mesh. Forwards its setters to
// the control. Deleting a widget deletes its control only when the control was made owned by
// its widget (part controls); DirectXWidget is the one implementation.
#include <cstdint>

namespace tesk {
class Geometry;
}

namespace tesk::GUI {

class SkinnedControl;

class Widget {
public:
    enum Mapping : int32_t { kMappingPlain = 0, kMappingFillBar = 1, kMappingTiled = 2 };

    explicit Widget(SkinnedControl* control) : control_(control) {}
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual void set_x(float x);
    virtual void set_y(float y);
    virtual void set_z(float z);
    virtual void set_width(float width);
    virtual void set_height(float height);
    virtual void set_maxWidth(float width);
    virtual void set_maxHeight(float height);
    virtual void set_visible(int32_t visible);
    virtual void set_opacity(float opacity);
    virtual void Draw() = 0;
    virtual void BuildVertices(Geometry& record) = 0;
    virtual void DrawColoured(uint32_t argb) = 0;

    SkinnedControl* get_control() const { return control_; }
    int32_t get_mapping() const { return mapping_; }
    void set_mapping(int32_t mapping) { mapping_ = mapping; }

    // Pixels the mesh's edges move inwards (negative: outwards) for positionings 0 to 3.
    int32_t insets[4] = {0, 0, 0, 0};

protected:
    int32_t mapping_ = kMappingPlain;
    SkinnedControl* control_;
};

}  // namespace tesk::GUI
