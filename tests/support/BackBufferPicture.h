#pragma once
// Test support for the llvmpipe scene tests: the colour of one pixel of the last frame, all of
// its pixels, and the whole frame as a binary PPM in the build folder for a person to look at.
#include <array>
#include <string>
#include <vector>

namespace tesk {
class DirectX9SceneManager;
}

namespace tesk::test {

using Rgb = std::array<int, 3>;

// Adds a test failure when the pixel cannot be read.
Rgb backBufferPixel(DirectX9SceneManager& renderer, int x, int y);
// The whole frame, top row first; width and height: the frame's size. Empty, with a test
// failure, when it cannot be read.
std::vector<Rgb> backBufferPixels(DirectX9SceneManager& renderer, int width, int height);
// width and height: the frame's size. Adds a test failure when the frame cannot be saved.
void saveBackBufferPpm(DirectX9SceneManager& renderer, int width, int height, const std::string& file);

}  // namespace tesk::test
