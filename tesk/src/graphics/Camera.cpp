#include "graphics/Camera.h"

namespace tesk {

// A viewport with no height (a minimised window) gets a square aspect rather than an infinite one.
Camera::Camera(int32_t width, int32_t height)
    : width_(width), height_(height), aspect_(height != 0 ? float(width) / float(height) : 1.0f) {}

}  // namespace tesk
