/*
 * Joins a control and a container: pointer and key input goes to the children first and then to
 * the window's own control handler, while wheel steps go to the children only. Setters of place
 * and size write the field and call UpdateBounds, which refreshes the stored rectangle; Draw does
 * the same before it draws the children. A hidden window draws nothing and its pointer and key
 * handlers do nothing, so set_visible has to send the last leave itself.
 */
#include "gui/Window.h"

#include <cstring>

#include "gui/Screen.h"

namespace tesk::GUI {

Window::Window(const char* name, ParentControl* parent)
    : SkinnedControl(kKindWindow, name, parent, false), Container(parent) {
    visible_ = false;
    blocksPointer_ = false;
}

// The children are removed while the object is still a Window; from a base class destructor,
// virtual calls would no longer reach the overrides here.
Window::~Window() { removeAll(); }

void Window::Draw() {
    if (!visible_) {
        return;
    }
    UpdateBounds();
    Container::draw();
}

void Window::set_visible(bool visible) {
    if (visible == visible_) {
        return;
    }
    if (!visible) {
        // The hovered child gets its leave event before the window disappears.
        dispatchPointer(2, -1, -1, 0);
    }
    resetState();
    visible_ = visible;
}

void Window::set_enabled(bool enabled) {
    // Looping over a copy keeps the loop valid if a child's handler adds or removes controls. The
    // copy holds plain pointers, so no child may be deleted before its turn.
    const std::vector<Control*> snapshot = children();
    for (Control* child : snapshot) {
        child->set_enabled(enabled);
    }
    SkinnedControl::set_enabled(enabled);
}

void Window::set_width(float width) {
    width_ = width;
    UpdateBounds();
}

void Window::set_height(float height) {
    height_ = height;
    UpdateBounds();
}

void Window::set_x(float x) {
    x_ = x;
    UpdateBounds();
}

void Window::set_y(float y) {
    y_ = y;
    UpdateBounds();
}

void Window::set_positioning(int32_t positioning) {
    positioning_ = positioning;
    UpdateBounds();
}

void Window::set_opacity(float opacity) {
    const std::vector<Control*> snapshot = children();
    for (Control* child : snapshot) {
        child->set_opacity(opacity);
    }
    SkinnedControl::set_opacity(opacity);
}

// Keys need the window's own focus as well as visibility. The first argument of dispatchKey is
// true for a key going up and false for one going down.
void Window::OnKeyUp(int32_t reserved, int32_t key, int32_t altMask, char16_t character) {
    if (visible_ && Control::focused_) {
        dispatchKey(true, key, altMask, character);
        SkinnedControl::OnKeyUp(reserved, key, altMask, character);
    }
}

void Window::OnKeyDown(int32_t reserved, int32_t key, int32_t altMask, char16_t character) {
    if (visible_ && Control::focused_) {
        dispatchKey(false, key, altMask, character);
        SkinnedControl::OnKeyDown(reserved, key, altMask, character);
    }
}

// Does not depend on visibility, so the focus inside a hidden window is dropped too.
void Window::OnBlur(int32_t reserved) {
    setFocus(nullptr);
    SkinnedControl::OnBlur(reserved);
}

void Window::OnPointerEnter(int32_t reserved, int32_t x, int32_t y) {
    if (visible_) {
        dispatchPointer(2, x, y, 0);
        SkinnedControl::OnPointerEnter(reserved, x, y);
    }
}

// Leaving is passed on as a move (2) to -1, -1, the same call that set_visible makes when hiding.
void Window::OnPointerLeave(int32_t reserved) {
    if (visible_) {
        dispatchPointer(2, -1, -1, 0);
        SkinnedControl::OnPointerLeave(reserved);
    }
}

void Window::OnPointerDown(int32_t reserved, int32_t x, int32_t y) {
    if (visible_) {
        dispatchPointer(0, x, y, 1);
        SkinnedControl::OnPointerDown(reserved, x, y);
    }
}

void Window::OnPointerUp(int32_t reserved, int32_t x, int32_t y) {
    if (visible_) {
        dispatchPointer(1, x, y, 1);
        SkinnedControl::OnPointerUp(reserved, x, y);
    }
}

void Window::OnPointerMove(int32_t reserved, int32_t x, int32_t y) {
    if (visible_) {
        dispatchPointer(2, x, y, 0);
        SkinnedControl::OnPointerMove(reserved, x, y);
    }
}

// A wheel step travels as a button release (1), with 4 for up and 5 for down where the pointer
// button handlers pass 1.
void Window::OnWheelUp(int32_t x, int32_t y) {
    if (visible_) {
        dispatchPointer(1, x, y, 4);
    }
}

void Window::OnWheelDown(int32_t x, int32_t y) {
    if (visible_) {
        dispatchPointer(1, x, y, 5);
    }
}

void Window::SetProperty(const char* name, const char* value) {
    if (name == nullptr || value == nullptr || std::strcmp(name, "limited") != 0) {
        return;
    }
    // Only these two exact spellings change the flag; another value leaves it as it was.
    if (std::strcmp(value, "true") == 0) {
        limited_ = true;
    } else if (std::strcmp(value, "false") == 0) {
        limited_ = false;
    }
}

// Bypasses SkinnedControl's version, so no skin record is looked up and the lack of one cannot
// hide the window.
void Window::set_state(int32_t state) {
    if (state != state_) {
        Control::set_state(state);
    }
}

void Window::set_parent(ParentControl* parent) {
    parent_ = parent;
    if (parent != nullptr) {
        UpdateBounds();
    }
}

// Unless limited, a window is no frame for its children: they are placed against the owner's
// rectangle, through nested unlimited windows up to a limited one, or against the whole screen
// when there is no owner.
void Window::getRect(Rect& out) {
    if (limited_) {
        out = GetAbsoluteRect();
    } else if (getOwner() != nullptr) {
        getOwner()->getRect(out);
    } else {
        out = Screen::rect();
    }
}

void Window::getRotation(Matrix3f& out) {
    const Matrix4f* view = get_viewMatrix();
    if (view == nullptr) {
        out = Matrix3f();
        return;
    }
    // The orthonormal basis of the view's right and up axes and their cross product.
    const float* v = view->data();
    // Each axis is read in steps of four and the translation is left out. An identity view gives r
    // = (1, 0, 0), u = (0, 1, 0) and c = (0, 0, 1), which is no rotation.
    const Vector3f r(v[0], v[4], v[8]);
    const Vector3f u(v[1], v[5], v[9]);
    const Vector3f c = Vector3f::cross(r, u);
    out = Matrix3f(r.x, r.y, r.z, u.x, u.y, u.z, c.x, c.y, c.z);
}

void Window::UpdateBounds() {
    // A fraction-placed window without a parent has no rectangle of its own yet.
    setBounds(parent_ != nullptr || positioning_ != kPercents ? GetAbsoluteRect() : Rect());
    updateBounds();
}

}  // namespace tesk::GUI
