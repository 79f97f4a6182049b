#pragma once
// One state record of a skin element: the nine-slice cut of an atlas (16 texture-coordinate
// pairs and four border widths), the atlas texture (owned by the content cache) and the font.
// The record owns its font only when ownsFont is set.
#include <cstdint>

namespace tesk {
class Texture;
}

namespace tesk::GUI {

class Font;

struct SkinState {
    SkinState() = default;
    ~SkinState();
    SkinState(const SkinState&) = delete;
    SkinState& operator=(const SkinState&) = delete;

    // Drops an owned font and forgets the shared one.
    void clearFont();

    bool described = false;
    int32_t borders[4] = {0, 0, 0, 0};  // left, top, right, bottom
    float uv[16][2] = {};
    Texture* texture = nullptr;
    Font* font = nullptr;
    bool ownsFont = false;
};

}  // namespace tesk::GUI
