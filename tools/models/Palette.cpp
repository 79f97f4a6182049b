#include "Palette.h"

namespace quorlund::models {

namespace {

constexpr uint32_t kColours[] = {
    0xF4F1EA,  // white (feathers)
    0xF2E3C0,  // cream
    0xF5C932,  // yellow
    0xF08A24,  // orange
    0xD63A2F,  // red
    0x8E1F1A,  // dark red
    0x9A6336,  // brown
    0x5B3A1E,  // dark brown
    0x5DAA3C,  // green
    0x2F6B25,  // dark green
    0x9BD46A,  // light green
    0x3A6FC4,  // blue
    0x9CCBF0,  // sky
    0x9A9A9A,  // grey
    0x4E4E4E,  // dark grey
    0x1A1A1A,  // black
    0xF2A0B4,  // pink
    0xD9C38A,  // sand
    // Farm buildings and products.
    0xC4623A,  // terracotta (roof tiles)
    0x56657A,  // slate
    0xC8965A,  // wood
    0xB9B2A4,  // stone
    0x8A4FB5,  // purple
    0x2FA3A0,  // teal
    0xFBFAF4,  // milk
    0xFFE38A,  // butter
    0xC9A7E8,  // lilac
    0x2A3F6E,  // navy
    0xE8B423,  // gold
    0x34302C,  // charcoal
};
constexpr int kNamedColours = static_cast<int>(sizeof(kColours) / sizeof(kColours[0]));
// Field creatures and fireworks: cells 60 to 63.
constexpr int kFieldFirst = 60;
constexpr uint32_t kFieldColours[] = {
    0xFFC61A,  // spark (coins, firework sparks)
    0x9B5BD6,  // violet
    0x42D4E6,  // cyan
    0xF0369A,  // magenta
};

// Farm locations, from cell 40 on.
constexpr int kLocationFirst = 40;
constexpr uint32_t kLocationColours[] = {
    0x4E9A35,  // leaf
    0x7CC24F,  // light leaf
    0x7DBA4A,  // meadow
    0x8A6A43,  // soil
    0xC9B48A,  // road
    0xEEF3F8,  // snow
    0xB5473A,  // roof
    0xE8DCC0,  // wall
    0x4FA3D9,  // water
    0x6B4A2E,  // bark
};
constexpr int kLocationCount = static_cast<int>(sizeof(kLocationColours) / sizeof(kLocationColours[0]));
constexpr uint32_t kUnused = 0xFF00FF;

// Creatures: cells 30-39.
constexpr int kCreatureFirst = Palette::kGinger;
constexpr uint32_t kCreatureColours[] = {
    0xE0782A,  // ginger (cat)
    0xA9501C,  // dark ginger (cat stripes)
    0xB88E62,  // muzzle (bear)
    0xDC7A93,  // snout (pig)
    0xEFE8D4,  // fleece (sheep)
    0x3A3330,  // sheep face
    0x3A2C22,  // hoof
    0x4A2C18,  // bear fur
    0xC48A4A,  // plank (bear box)
    0xE8304C,  // heart
};
constexpr int kCreatureCount = static_cast<int>(sizeof(kCreatureColours) / sizeof(kCreatureColours[0]));

// People: cells 50-51, the skins their portraits are painted in.
constexpr int kPeopleFirst = Palette::kSkin;
constexpr uint32_t kPeopleColours[] = {
    0xF4C9A0,  // skin
    0xE2B48A,  // tanned skin
};
constexpr int kPeopleCount = static_cast<int>(sizeof(kPeopleColours) / sizeof(kPeopleColours[0]));

}  // namespace

void Palette::uvOf(int colour, float& u, float& v) {
    const int cell = colour < 0 || colour >= kCellsPerRow * kCellsPerRow ? 0 : colour;
    u = (static_cast<float>(cell % kCellsPerRow) + 0.5f) / kCellsPerRow;
    v = (static_cast<float>(cell / kCellsPerRow) + 0.5f) / kCellsPerRow;
}

uint32_t Palette::rgbOf(int colour) {
    if (colour >= kFieldFirst && colour < kFieldFirst + 4) {
        return kFieldColours[colour - kFieldFirst];
    }
    if (colour >= kLocationFirst && colour < kLocationFirst + kLocationCount) {
        return kLocationColours[colour - kLocationFirst];
    }
    if (colour >= kCreatureFirst && colour < kCreatureFirst + kCreatureCount) {
        return kCreatureColours[colour - kCreatureFirst];
    }
    if (colour >= kPeopleFirst && colour < kPeopleFirst + kPeopleCount) {
        return kPeopleColours[colour - kPeopleFirst];
    }
    return colour >= 0 && colour < kNamedColours ? kColours[colour] : kUnused;
}

std::vector<uint8_t> Palette::pixels() {
    return pixels({});
}

std::vector<uint8_t> Palette::pixels(const std::vector<std::pair<int, uint32_t>>& overrides, uint8_t alpha) {
    std::vector<uint8_t> out(static_cast<size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int cell = (y / kCellPixels) * kCellsPerRow + x / kCellPixels;
            uint32_t rgb = rgbOf(cell);
            for (const auto& [overridden, colour] : overrides) {
                if (overridden == cell) {
                    rgb = colour;
                }
            }
            uint8_t* pixel = &out[static_cast<size_t>((y * kSize + x) * 4)];
            pixel[0] = static_cast<uint8_t>(rgb >> 16);
            pixel[1] = static_cast<uint8_t>(rgb >> 8);
            pixel[2] = static_cast<uint8_t>(rgb);
            pixel[3] = alpha;
        }
    }
    return out;
}

}  // namespace quorlund::models
