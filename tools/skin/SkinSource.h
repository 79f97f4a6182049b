#pragma once
// The readable skin source: fonts, atlases with the shapes painted into them, and skinned
// controls whose element states cut pixel rectangles out of the atlases. Parsed line by line;
// '#' starts a comment.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skin {

struct FontSpec {
    std::string file;
    int size = 16;
    uint32_t colour = 0xFFFFFFFF;
    float shadowOffset = 0.0f;
    uint32_t shadowColour = 0xFF000000;
    float outlineWidth = 0.0f;
    uint32_t outlineColour = 0xFF000000;
};

struct Paint {
    int x = 0, y = 0, w = 0, h = 0;
    int radius = 0;
    uint32_t fill = 0, edge = 0;
    std::string mark;  // "", "check", "tick", "cross", "knob", "flat"
};

struct AtlasSpec {
    std::string name;
    int width = 0, height = 0;
    std::vector<Paint> paints;
};

struct StateSpec {
    uint32_t index = 0;
    std::string atlas;
    int x = 0, y = 0, w = 0, h = 0;
    int borders[4] = {0, 0, 0, 0};
    std::optional<FontSpec> font;
};

struct ElementSpec {
    std::string name;
    std::vector<StateSpec> states;
};

struct ControlSpec {
    std::string name;
    uint32_t kind = 0;
    std::vector<ElementSpec> elements;
};

class SkinSource {
public:
    // False with a message naming the line when the text cannot be read.
    bool parse(const std::string& text, std::string& error);

    FontSpec defaultFont;
    std::vector<AtlasSpec> atlases;
    std::vector<ControlSpec> controls;
};

}  // namespace skin
