#pragma once
// Drawing on a 100 x 100 design grid over any square of a canvas: the flat shapes of the HUD
// pictures in the models' palette, the dark outline that every picture gets, and the painters
// that several families share (goods, creatures, characters). Plain helpers; the canvas is the
// caller's.
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace quorlund::pictures {

// Palette colours as opaque ARGB, and a few shades the palette lacks for pictures only.
namespace ink {
uint32_t palette(int cell);
constexpr uint32_t kOutline = 0xFF2A1A0E;
constexpr uint32_t kGold = 0xFFF2C230;
constexpr uint32_t kGoldDark = 0xFFC8921A;
constexpr uint32_t kSilver = 0xFFD6DCE2;
constexpr uint32_t kSilverDark = 0xFF9AA4AE;
constexpr uint32_t kSkin = 0xFFF4C9A0;
constexpr uint32_t kSkinDark = 0xFFC98E5E;
}  // namespace ink

class IconPen {
public:
    // The design square (0..100) maps onto the canvas square at (left, top) of side size.
    IconPen(Canvas& canvas, float left = 0, float top = 0, float size = -1);

    Canvas& canvas() const { return canvas_; }
    // A pen whose design square is the square (left, top, size) of this one's.
    IconPen sub(float left, float top, float size) const {
        return IconPen(canvas_, x0_ + left * k_, y0_ + top * k_, size * k_);
    }
    float scale() const { return k_; }

    void ellipse(float cx, float cy, float rx, float ry, uint32_t argb);
    void circle(float cx, float cy, float r, uint32_t argb) { ellipse(cx, cy, r, r, argb); }
    void rect(float l, float t, float r, float b, uint32_t argb);
    void rounded(float l, float t, float r, float b, float radius, uint32_t argb);
    void polygon(std::vector<Point> points, uint32_t argb);
    void line(float x0, float y0, float x1, float y1, float width, uint32_t argb);
    // Centred text of the given height in design units, made smaller to fit maxWidth when given.
    void text(const std::string& utf8, float cx, float baseline, float size, uint32_t argb, bool bold = true,
              float maxWidth = 0);
    // The dark band around everything painted, scaled with the square.
    void outline(float width = 2.6f);

private:
    Canvas& canvas_;
    float x0_;
    float y0_;
    float k_;
};

// The pen of a 128-px item icon (goods, money, animals): its design square keeps a clear margin,
// since the goals strip draws these icons 128 px square, centred on a strip only 84 px tall on a
// 1280 x 720 window; the layouts that show them elsewhere size their images for the margin.
IconPen itemIconPen(Canvas& canvas);

// Shared painters, each filling the design square with one thing (no outline).
void paintGood(IconPen& pen, int uid);
// An animal or mole by its picture name ("chicken" ... "mole_helmet"), or "bear_caged": the bear
// in the box of planks it is caught in.
void paintCreature(IconPen& pen, const std::string& name);
void paintCharacter(IconPen& pen, const std::string& name);
// The player in one of the six looks (outfit 0 farmer, 1 Hawaiian, 2 cowboy), drawn as every
// other portrait in the clothes the look's model wears: the one drawing of the player, so that the
// outfit choice, the loading picture of the own farm, the dialogue portraits and the face icons
// all show the look that was chosen.
void paintPlayerLook(IconPen& pen, bool female, int outfit);

// A building by its picture name ("well", "storage", "mixer" ...) at a level (1 to 4).
void paintBuilding(IconPen& pen, const std::string& name, int level);
// A collection piece on its card (set 0 to 16, piece 0 to 4, in the sets' order), the piece
// alone, and a set's sign.
void paintCollectionPiece(IconPen& pen, int set, int piece);
void paintCollectionPieceAlone(IconPen& pen, int set, int piece);
void paintCollectionSet(IconPen& pen, int set);
// The green arrow that leads from a thing to what it becomes, pointing right (the colour given).
void paintArrow(IconPen& pen, uint32_t colour);
// A clock face, red-rimmed: a time to wait or to beat.
void paintClock(IconPen& pen);
// A level's medal, won for the time the level took: a round gold or silver medal on its ribbon,
// a star struck in it. The one drawing of a medal on the level map, the boards and in Help.
void paintLevelMedal(IconPen& pen, bool gold);
// A trophy, won for a deed: a gold cup carrying the sign of the deed (the trophy's picture name,
// "airborne" ...; an unknown name leaves the cup plain).
void paintTrophy(IconPen& pen, const std::string& name);
// The truck or the plane at a transport level (1 to 4) seen from the side, facing right, in its
// model's paint and growing with the level as the model does.
void paintTransport(IconPen& pen, bool plane, int level);

// Paints a cell with its own outline into a square of an atlas.
void paintCell(Canvas& atlas, int left, int top, int size, const std::function<void(IconPen&)>& paint);

}  // namespace quorlund::pictures
