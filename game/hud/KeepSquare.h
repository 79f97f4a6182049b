#pragma once
// Pictures and round buttons of a window laid out in fractions keep their square in pixels,
// whatever the window's proportions: a list's rows and cells take the shape their list and the
// window's size give them. Main thread only.
#include <initializer_list>

namespace tesk::GUI {
class Window;
}

namespace vek {

// The named parts of the window made as wide as they are high in pixels, about the same centre:
// the longer side shrinks to the shorter. Call once the window has its place and size (a list's
// row after it is added); parts the window lacks are left alone.
void keepSquare(tesk::GUI::Window& window, std::initializer_list<const char*> parts);

}  // namespace vek
