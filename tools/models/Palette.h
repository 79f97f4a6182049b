#pragma once
// The one palette texture every generated model takes its colours from: 8 x 8 cells of flat
// colour in a 64 x 64 picture. A part of colour c samples the centre of cell c.
#include <cstdint>
#include <string>
#include <vector>

namespace quorlund::models {

class Palette {
public:
    static constexpr int kCellsPerRow = 8;
    static constexpr int kCellPixels = 8;
    static constexpr int kSize = kCellsPerRow * kCellPixels;

    // The colour cells by name; the numbers are baked into the generated models.
    enum Colour : int {
        kWhite = 0,
        kCream = 1,
        kYellow = 2,
        kOrange = 3,
        kRed = 4,
        kDarkRed = 5,
        kBrown = 6,
        kDarkBrown = 7,
        kGreen = 8,
        kDarkGreen = 9,
        kLightGreen = 10,
        kBlue = 11,
        kSky = 12,
        kGrey = 13,
        kDarkGrey = 14,
        kBlack = 15,
        kPink = 16,
        kSand = 17,
        // Farm buildings and products.
        kTerracotta = 18,
        kSlate = 19,
        kWood = 20,
        kStone = 21,
        kPurple = 22,
        kTeal = 23,
        kMilk = 24,
        kButter = 25,
        kLilac = 26,
        kNavy = 27,
        kGold = 28,
        kCharcoal = 29,
    };

    // Texture coordinates of the cell's centre.
    static void uvOf(int colour, float& u, float& v);
    // 0xRRGGBB of the cell.
    static uint32_t rgbOf(int colour);
    // The picture as rows of RGBA bytes, top row first.
    static std::vector<uint8_t> pixels();
};

}  // namespace quorlund::models
