#pragma once
// The one palette texture every generated model takes its colours from: 8 x 8 cells of flat
// colour in a 64 x 64 picture. A part of colour c samples the centre of cell c.
#include <cstdint>
#include <string>
#include <utility>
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
        // Field creatures and fireworks.
        kSpark = 60,
        kViolet = 61,
        kCyan = 62,
        kMagenta = 63,
        // Creatures (cells 30-39).
        kGinger = 30,
        kDarkGinger = 31,
        kMuzzle = 32,
        kSnout = 33,
        kFleece = 34,
        kSheepFace = 35,
        kHoof = 36,
        kBearFur = 37,
        kPlank = 38,
        kHeart = 39,
        // Farm locations: leaves (swapped by the seasonal palettes), grounds and houses.
        kLeaf = 40,
        kLeafLight = 41,
        kMeadow = 42,
        kSoil = 43,
        kRoad = 44,
        kSnow = 45,
        kRoof = 46,
        kWall = 47,
        kWater = 48,
        kBark = 49,
        // People (cells 50-51): skin, fair and tanned.
        kSkin = 50,
        kTanned = 51,
    };

    // Texture coordinates of the cell's centre.
    static void uvOf(int colour, float& u, float& v);
    // 0xRRGGBB of the cell.
    static uint32_t rgbOf(int colour);
    // The picture as rows of RGBA bytes, top row first.
    static std::vector<uint8_t> pixels();
    // The same with some cells painted over (cell, 0xRRGGBB): the seasonal palettes; and with
    // every cell at one opacity: the see-through copies.
    static std::vector<uint8_t> pixels(const std::vector<std::pair<int, uint32_t>>& overrides, uint8_t alpha = 0xFF);
};

}  // namespace quorlund::models
