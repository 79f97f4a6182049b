/*
 * Passes the setters straight on to the control, which must not be null there; the destructor
 * accepts a null control and otherwise lets the control decide whether it is deleted.
 */
#include "gui/Widget.h"

#include "gui/SkinnedControl.h"

namespace tesk::GUI {

Widget::~Widget() {
    if (control_ != nullptr) {
        control_->deleteIfWidgetOwned();
    }
}

void Widget::set_x(float x) { control_->set_x(x); }
void Widget::set_y(float y) { control_->set_y(y); }
void Widget::set_z(float z) { control_->set_z(z); }
void Widget::set_width(float width) { control_->set_width(width); }
void Widget::set_height(float height) { control_->set_height(height); }
void Widget::set_maxWidth(float width) { control_->set_maxWidth(width); }
void Widget::set_maxHeight(float height) { control_->set_maxHeight(height); }
// Only the value 1 shows the control; 0, 2 and -1 all hide it.
void Widget::set_visible(int32_t visible) { control_->set_visible(visible == 1); }
void Widget::set_opacity(float opacity) { control_->set_opacity(opacity); }

}  // namespace tesk::GUI
