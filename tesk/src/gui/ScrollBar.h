#pragma once
// The slider of a list: a position from 0 (top) to 1 (bottom) over a content taller than the
// view, moved by the wheel, by steps and by dragging (the pointer's height along the bar is the
// position). Only lists make them; the list owns it, and it owns its two pieces (the body piece
// is never drawn).
#include <cstdint>

#include "gui/CompositePart.h"
#include "gui/ControlListener.h"
#include "gui/ParentControl.h"
#include "gui/SkinnedControl.h"

namespace tesk::GUI {

class ScrollBar : public SkinnedControl, public ControlListener, public ParentControl {
public:
    static constexpr float kStep = 0.05f;

    explicit ScrollBar(ParentControl* parent);
    ~ScrollBar() override;

    void Draw() override;
    void OnPointerDown(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerUp(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerLeave(int32_t /*reserved*/) override {}
    void OnPointerMove(int32_t /*reserved*/, int32_t /*x*/, int32_t /*y*/) override {}
    void SetSkin(SkinContainer* skin, const char* skinName) override;

    // Pixels; negative values count as 0.
    void set_contentSize(float pixels);
    void set_viewSize(float pixels);
    float get_contentSize() const { return content_; }
    float get_viewSize() const { return view_; }
    void ScrollUp();
    void ScrollDown();
    // Pixels the content is moved up by.
    float getOffset() const;
    void reset();
    float get_position() const { return position_; }
    bool isDragging() const { return dragging_; }
    // The part of the content in view, in [0, 1]; 1 when nothing needs scrolling.
    float viewFraction() const;

    void getRect(Rect& out) override { out = GetAbsoluteRect(); }
    // The device's current matrices apply.
    const Matrix4f* getWorldMatrix() override { return nullptr; }
    const Matrix4f* getViewMatrix() override { return nullptr; }
    const Matrix4f* getProjectionMatrix() override { return nullptr; }

    const CompositePart& slider() const { return slider_; }

private:
    void moveTo(float position);

    bool dragging_ = false;
    float content_ = 0.0f;
    float view_ = 0.0f;
    float position_ = 0.0f;
    CompositePart body_;
    CompositePart slider_;
};

}  // namespace tesk::GUI
