#include "LogoModels.h"

#include <cmath>
#include <string>

#include "ModelCatalogue.h"
#include "Palette.h"

namespace quorlund::models {

namespace {

constexpr const char* kCloudsMaterial = "map_clouds.mom";

// The title's letters on a 5 x 7 grid, top row first; '#' is a block.
struct Glyph {
    char letter;
    const char* rows[7];
};

constexpr Glyph kGlyphs[] = {
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
};

constexpr const char* kTitle = "QUORLUND";
// The sign, its leaves included, keeps clear of the main menu's corner buttons on the narrowest
// offered window (1024 x 768), where they leave it some 700 pixels.
constexpr float kBlock = 11.0f;          // pixels a block
constexpr float kLetterStep = 6 * kBlock;  // a letter and its gap
constexpr float kBoardTop = 40.0f;
constexpr float kBoardHeight = 130.0f;
// How much lower the main menu draws the board on 1280 x 1024 and 1920 x 1080 windows: the
// menu's MainMenuScreen::kSignLowering.
constexpr float kLowerOnTallWindows = 150.0f;
constexpr float kBoardWidth = 600.0f;
// Window pixels: x right, y down, z toward the viewer of the main menu's orthographic pass.
// Letters and leaves stand in front of the board (which is 16 deep around z = 0).
constexpr float kFrontZ = 20.0f;

Part box(Vector3f size, Vector3f centre, int colour) {
    Part part;
    part.shape = Shape::Box;
    part.size = size;
    part.position = centre;
    part.colour = colour;
    return part;
}

Part sphere(Vector3f size, Vector3f centre, int colour, int segments = 10) {
    Part part = box(size, centre, colour);
    part.shape = Shape::Sphere;
    part.segments = segments;
    return part;
}

Key key(float time, Vector3f rotation, Vector3f offset = {}) { return Key{time, rotation, offset}; }

// The same keys for every part: the whole model moves as one.
std::vector<PartTrack> everyPart(size_t parts, const std::vector<Key>& keys) {
    std::vector<PartTrack> tracks;
    for (size_t i = 0; i < parts; ++i) {
        tracks.push_back({static_cast<int>(i), keys});
    }
    return tracks;
}

PervertexAnimation morph(const std::string& name, const std::string& file, float duration, bool cyclic,
                         std::vector<PartTrack> tracks) {
    PervertexAnimation animation;
    animation.name = name;
    animation.file = file;
    animation.duration = duration;
    animation.frameRate = 25;
    animation.cyclic = cyclic;
    animation.tracks = std::move(tracks);
    return animation;
}

// The board drops in from above the window with a small bounce; finish lifts it away.
std::vector<Key> dropIn() {
    return {key(0.0f, {}, {0, -400, 0}), key(0.55f, {}, {0, 12, 0}), key(0.75f, {}, {0, -6, 0}),
            key(0.9f, {}, {0, 0, 0}), key(1.2f, {}, {0, 0, 0})};
}

std::vector<Key> liftOut() { return {key(0.0f, {}, {0, 0, 0}), key(0.2f, {}, {0, 10, 0}), key(0.8f, {}, {0, -400, 0})}; }

ModelDescription logo() {
    ModelDescription model;
    model.file = "logo.mob";
    model.mesh = "logo";
    const float boardCentreY = kBoardTop + kBoardHeight / 2;
    model.parts.push_back(box({kBoardWidth, kBoardHeight, 16}, {0, boardCentreY, 0}, Palette::kBrown));
    // Two posts hold the board from above the window's top edge: the menu draws the board lower on
    // 1280x1024 and 1920x1080 windows, and the posts still reach the edge there.
    constexpr float kPostLength = kBoardTop + kLowerOnTallWindows + 20;
    model.parts.push_back(
        box({14, kPostLength, 10}, {-250, kBoardTop - kPostLength / 2, 6}, Palette::kDarkBrown));
    model.parts.push_back(
        box({14, kPostLength, 10}, {250, kBoardTop - kPostLength / 2, 6}, Palette::kDarkBrown));
    const size_t letters = std::string(kTitle).size();
    const float left = -(letters * kLetterStep - kBlock) / 2.0f;
    const float top = boardCentreY - 3.5f * kBlock;
    size_t index = 0;
    for (const char* c = kTitle; *c != 0; ++c, ++index) {
        const Glyph* glyph = nullptr;
        for (const Glyph& g : kGlyphs) {
            if (g.letter == *c) {
                glyph = &g;
            }
        }
        const int colour = index % 2 == 0 ? Palette::kYellow : Palette::kCream;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (glyph->rows[row][column] != '#') {
                    continue;
                }
                const float x = left + index * kLetterStep + (column + 0.5f) * kBlock;
                const float y = top + (row + 0.5f) * kBlock;
                model.parts.push_back(box({kBlock - 1, kBlock - 1, 20}, {x, y, kFrontZ}, colour));
            }
        }
    }
    const size_t parts = model.parts.size();
    // Wiggle: the letters bob one after another while the board sways a little.
    std::vector<PartTrack> wiggle;
    for (size_t i = 0; i < parts; ++i) {
        const float phase = i < 3 ? 0.0f : static_cast<float>(i % 7) / 7.0f;
        const float lift = i < 3 ? 0.0f : 3.0f;
        wiggle.push_back({static_cast<int>(i),
                          {key(0.0f, {}, {0, 0, 0}), key(0.6f + phase, {}, {0, -lift, 0}),
                           key(1.2f + phase, {}, {0, 0, 0}), key(2.4f, {}, {0, 0, 0})}});
    }
    model.morphs = {morph("wiggle", "logo_wiggle.mobva", 2.4f, true, std::move(wiggle)),
                    morph("start", "logo_start.mobva", 1.2f, false, everyPart(parts, dropIn())),
                    morph("finish", "logo_finish.mobva", 0.8f, false, everyPart(parts, liftOut()))};
    return model;
}

// Leaves at the board's corners and a flower on top, which sway on their own.
ModelDescription logoEffects() {
    ModelDescription model;
    model.file = "logo_effects.mob";
    model.mesh = "logo_effects";
    const float w = kBoardWidth / 2;
    const float top = kBoardTop;
    const float bottom = kBoardTop + kBoardHeight;
    const struct {
        float x, y, rx, ry, turn;
        int colour;
    } leaves[] = {
        {-w - 6, top + 4, 30, 14, -30, Palette::kGreen},       {-w + 18, top - 8, 26, 12, 20, Palette::kLightGreen},
        {w + 6, top + 4, 30, 14, 30, Palette::kGreen},         {w - 18, top - 8, 26, 12, -20, Palette::kLightGreen},
        {-w - 4, bottom - 2, 28, 13, 25, Palette::kDarkGreen}, {w + 4, bottom - 2, 28, 13, -25, Palette::kDarkGreen},
    };
    for (const auto& leaf : leaves) {
        Part part = sphere({leaf.rx * 2, leaf.ry * 2, 20}, {leaf.x, leaf.y, kFrontZ}, leaf.colour, 8);
        part.rotation = {0, 0, leaf.turn};
        model.parts.push_back(part);
    }
    // A red flower at the top right corner of the board.
    model.parts.push_back(sphere({26, 26, 20}, {w - 40, top + 2, kFrontZ + 4}, Palette::kRed, 10));
    model.parts.push_back(sphere({10, 10, 20}, {w - 40, top + 2, kFrontZ + 10}, Palette::kYellow, 8));
    const size_t parts = model.parts.size();
    std::vector<PartTrack> sway;
    for (size_t i = 0; i < parts; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        sway.push_back({static_cast<int>(i),
                        {key(0.0f, {0, 0, 0}), key(0.8f, {0, 0, 8 * side}), key(1.6f, {0, 0, 0})}});
    }
    model.morphs = {morph("wiggle", "logo_effects_wiggle.mobva", 1.6f, true, std::move(sway)),
                    morph("start", "logo_effects_start.mobva", 1.2f, false, everyPart(parts, dropIn())),
                    morph("finish", "logo_effects_finish.mobva", 0.8f, false, everyPart(parts, liftOut()))};
    return model;
}

// A ring of big white puffs around the window's centre: "start" brings them together until
// they cover the window, "finish" drives them apart.
ModelDescription mapClouds() {
    ModelDescription model;
    model.file = "map_clouds.mob";
    model.mesh = "map_clouds";
    model.material = kCloudsMaterial;
    constexpr int kPuffs = 12;
    std::vector<Vector3f> outward;
    for (int i = 0; i < kPuffs; ++i) {
        const float angle = i * 2.0f * 3.14159265f / kPuffs;
        const float radius = i % 2 == 0 ? 260.0f : 180.0f;
        const Vector3f at(std::cos(angle) * radius, std::sin(angle) * radius, 0);
        model.parts.push_back(sphere({520, 420, 200}, at, Palette::kWhite, 12));
        outward.push_back(Vector3f(std::cos(angle) * 1100, std::sin(angle) * 1100, 0));
    }
    model.parts.push_back(sphere({600, 600, 200}, {0, 0, 20}, Palette::kWhite, 12));
    outward.push_back(Vector3f(0, 0, 2000));
    std::vector<PartTrack> closing;
    std::vector<PartTrack> opening;
    for (size_t i = 0; i < outward.size(); ++i) {
        closing.push_back({static_cast<int>(i), {key(0.0f, {}, outward[i]), key(1.0f, {}, {0, 0, 0})}});
        opening.push_back({static_cast<int>(i), {key(0.0f, {}, {0, 0, 0}), key(1.0f, {}, outward[i])}});
    }
    model.morphs = {morph("start", "map_clouds_start.mobva", 1.0f, false, std::move(closing)),
                    morph("finish", "map_clouds_finish.mobva", 1.0f, false, std::move(opening))};
    return model;
}

}  // namespace

std::vector<ModelDescription> logoModels() { return {logo(), logoEffects(), mapClouds()}; }

std::vector<std::pair<std::string, MaterialWriter>> logoMaterials() {
    // The clouds fade as they open: the screen manager colours this material, so it blends and
    // no other model shares it.
    MaterialWriter clouds;
    clouds.textures.push_back({"diffuse", ModelCatalogue::kPaletteFile, "clamp", false});
    clouds.blend = true;
    return {{kCloudsMaterial, clouds}};
}

}  // namespace quorlund::models
