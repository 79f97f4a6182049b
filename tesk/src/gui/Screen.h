#pragma once
// What the GUI reads of the device: the window size, its aspect ratio and the Direct3D
// renderer whose draw queue takes every GUI quad. Reads the device manager; owns nothing.
#include "core/Rect.h"

namespace tesk {
class Renderer;
}

namespace tesk::GUI {

class Screen {
public:
    static float width();
    static float height();
    static Rect rect() { return Rect(0.0f, 0.0f, width(), height()); }
    static float aspectRatio();
    // The renderer when the device has a Direct3D one, else null.
    static Renderer* renderer();
};

}  // namespace tesk::GUI
