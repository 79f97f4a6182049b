#pragma once
// A box with a tick: the body piece always, the tick piece while checked. Releasing the
// pointer over it toggles the flag and nothing else (no state change, no listener). Owns its
// two pieces; sounds belong to the content cache.
#include "gui/CompositePart.h"
#include "gui/ParentControl.h"
#include "gui/SkinnedControl.h"

namespace tesk::GUI {

class CheckBox : public SkinnedControl, public ParentControl {
public:
    CheckBox(const char* name, ParentControl* parent);
    ~CheckBox() override;

    void Draw() override;
    void OnPointerUp(int32_t reserved, int32_t x, int32_t y) override;
    void SetSkin(SkinContainer* skin, const char* skinName) override;

    // The pieces' side: the control's own window rectangle.
    void getRect(Rect& out) override;
    const Matrix4f* getWorldMatrix() override { return get_worldMatrix(); }
    const Matrix4f* getViewMatrix() override { return get_viewMatrix(); }
    const Matrix4f* getProjectionMatrix() override { return get_projectionMatrix(); }

    bool is_checked() const { return checked_; }
    void set_checked(bool checked) { checked_ = checked; }
    const CompositePart& body() const { return body_; }
    const CompositePart& select() const { return select_; }

private:
    CompositePart body_;
    CompositePart select_;
    bool checked_ = false;
};

}  // namespace tesk::GUI
