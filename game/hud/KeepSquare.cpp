/*
 * Measures each named part in pixels through the window's absolute rectangle, takes the shorter
 * side and writes it back as fractions of the window, moving x and y by half of what each side
 * lost.
 */
#include "hud/KeepSquare.h"

#include "gui/Window.h"

namespace vek {

void keepSquare(tesk::GUI::Window& window, std::initializer_list<const char*> parts) {
    const tesk::Rect r = window.GetAbsoluteRect();
    const float w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0.0f || h <= 0.0f) {
        return;
    }
    for (const char* name : parts) {
        tesk::GUI::Control* part = window.findControl(name);
        if (part == nullptr) {
            continue;
        }
        // The part's sides in pixels, and the side of its square in fractions of each.
        const float across = part->get_width() * w, down = part->get_height() * h;
        // In a 400 by 200 window a part of 0.5 by 0.5 measures 200 by 100 pixels: side is 100, so
        // width becomes 0.25 and height stays 0.5.
        const float side = across < down ? across : down;
        const float width = side / w, height = side / h;
        part->set_x(part->get_x() + (part->get_width() - width) / 2.0f);
        part->set_y(part->get_y() + (part->get_height() - height) / 2.0f);
        part->set_width(width);
        part->set_height(height);
    }
}

}  // namespace vek
