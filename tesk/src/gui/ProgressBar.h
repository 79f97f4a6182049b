#pragma once
// A bar filled to a fraction: body, fill (scale) and an overlay (up-body) piece drawn in that
// order. Horizontal bars fill from the left (from the right when placed in the 3-D scene),
// vertical ones from the bottom. Owns its three pieces.
#include <cstdint>

#include "gui/CompositePart.h"
#include "gui/ParentControl.h"
#include "gui/SkinnedControl.h"

namespace tesk::GUI {

class ProgressBar : public SkinnedControl, public ParentControl {
public:
    ProgressBar(const char* name, ParentControl* parent);
    ~ProgressBar() override;

    void Draw() override;
    void Show() override;
    void Hide() override;
    void set_width(float width) override;
    void set_height(float height) override;
    void set_positioning(int32_t positioning) override;
    void set_viewMatrix(const Matrix4f& m) override;
    void set_orientation(int32_t orientation) override;
    void set_x(float x) override;
    void set_y(float y) override;
    void set_opacity(float opacity) override;
    void SetSkin(SkinContainer* skin, const char* skinName) override;

    // Values above 1 become 1; below 0 is not clamped (the percent byte wraps).
    void set_value(float fraction);
    // Values above 100 become 100.
    void set_percent(int32_t percent);
    uint8_t get_percent() const { return percent_; }

    // The pieces' side: the control's own window rectangle.
    void getRect(Rect& out) override;
    void getPosition(Vector3f& out) override { out = Vector3f(x_, y_, z_); }
    const Matrix4f* getWorldMatrix() override { return get_worldMatrix(); }
    const Matrix4f* getViewMatrix() override { return get_viewMatrix(); }
    const Matrix4f* getProjectionMatrix() override { return get_projectionMatrix(); }

    const CompositePart& body() const { return body_; }
    const CompositePart& scale() const { return scale_; }
    const CompositePart& upBody() const { return upBody_; }

protected:
    void showParts();
    void placeScale(float fraction, float verticalStart);

    uint8_t percent_ = 0;
    // The filled fraction the scale stands at (1 while it shows full), so that moving the bar
    // keeps the fill where its value put it.
    float fill_ = 1.0f;
    CompositePart body_;
    CompositePart scale_;
    CompositePart upBody_;
};

}  // namespace tesk::GUI
