#pragma once
// A slider the player drags: body, fill up to the point's centre, and the point. While held it
// follows the pointer and, inside a window, reports each moved value to the menu handler as
// event 13 (the value's float bits in the first argument, see eventValue). Owns its pieces.
#include <cstdint>

#include "gui/CompositePart.h"
#include "gui/ParentControl.h"
#include "gui/SkinnedControl.h"

namespace tesk::GUI {

class TrackBar : public SkinnedControl, public ParentControl {
public:
    static constexpr float kPointWidth = 0.14f;

    TrackBar(const char* name, ParentControl* parent);
    ~TrackBar() override;

    void Draw() override;
    void OnPointerDown(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerUp(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerMove(int32_t reserved, int32_t x, int32_t y) override;
    void SetSkin(SkinContainer* skin, const char* skinName) override;

    // Kept between one pixel and 1 - point width.
    void set_value(float value);
    float get_value() const { return value_; }
    float get_pointRight() const;
    bool isDragging() const { return dragging_; }
    // The value that event 13 carries in its first argument.
    static float eventValue(int32_t argument);

    // The pieces' side: the control's own window rectangle.
    void getRect(Rect& out) override;
    const Matrix4f* getWorldMatrix() override { return get_worldMatrix(); }
    const Matrix4f* getViewMatrix() override { return get_viewMatrix(); }
    const Matrix4f* getProjectionMatrix() override { return get_projectionMatrix(); }

    const CompositePart& body() const { return body_; }
    const CompositePart& scale() const { return scale_; }
    const CompositePart& point() const { return point_; }

private:
    void follow();

    float value_ = 0.0f;
    float pointWidth_ = kPointWidth;
    bool moved_ = false;
    bool dragging_ = false;
    CompositePart body_;
    CompositePart scale_;
    CompositePart point_;
};

}  // namespace tesk::GUI
