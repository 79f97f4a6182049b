#include "HubPictures.h"

#include <cmath>
#include <string>

namespace quorlund::pictures {

namespace {

constexpr uint32_t kOutline = 0xFF2B1A0E;
constexpr uint32_t kInk = 0xFF3A2410;

// White and nearly opaque inside half the radius, fading to nothing at the rim: rings of faint
// white stacked from the rim inwards.
void glow(Canvas& c) {
    const float centre = c.width() / 2.0f;
    constexpr int kRings = 40;
    for (int i = 0; i < kRings; ++i) {
        const float r = centre * (1.0f - 0.5f * static_cast<float>(i) / kRings);
        c.ellipse(centre, centre, r, r, 0x10F4FAFFu);
    }
}

// The topic of each help chapter (1..14), drawn on its pages.
enum class Topic { Grass, Well, Animals, Feeding, Storage, Buildings, Truck, Plane, Bears, Helpers, Goals, Collections, Trophies, Money };

void grassTuft(Canvas& c, float x, float y, float s) {
    for (int i = -2; i <= 2; ++i) {
        c.polygon({{x + i * s * 0.3f - s * 0.12f, y}, {x + i * s * 0.45f, y - s * (1.0f - std::abs(i) * 0.15f)},
                   {x + i * s * 0.3f + s * 0.12f, y}},
                  0xFF5DAA3C);
    }
}

void hen(Canvas& c, float x, float y, float s) {
    c.ellipse(x, y, s, s * 0.8f, 0xFFF4F1EA);
    c.ellipse(x + s * 0.8f, y - s * 0.7f, s * 0.45f, s * 0.45f, 0xFFF4F1EA);
    c.polygon({{x + s * 1.2f, y - s * 0.75f}, {x + s * 1.55f, y - s * 0.65f}, {x + s * 1.2f, y - s * 0.55f}}, 0xFFF08A24);
    c.ellipse(x + s * 0.8f, y - s * 1.15f, s * 0.18f, s * 0.14f, 0xFFD63A2F);
    c.ellipse(x + s * 0.9f, y - s * 0.75f, s * 0.07f, s * 0.07f, 0xFF1A1A1A);
}

void house(Canvas& c, float x, float y, float s, uint32_t walls, uint32_t roof) {
    c.rect(x - s, y - s * 1.2f, x + s, y, walls);
    c.polygon({{x - s * 1.25f, y - s * 1.15f}, {x, y - s * 2.1f}, {x + s * 1.25f, y - s * 1.15f}}, roof);
    c.rect(x - s * 0.3f, y - s * 0.7f, x + s * 0.3f, y, 0xFF5B3A1E);
}

void coin(Canvas& c, float x, float y, float s) {
    c.ellipse(x, y, s, s, 0xFFE8B423);
    c.ellipse(x, y, s * 0.7f, s * 0.7f, 0xFFF5C932);
}

void topicDrawing(Canvas& c, Topic topic, float cx, float ground) {
    switch (topic) {
        case Topic::Grass:
            for (int i = 0; i < 5; ++i) grassTuft(c, cx - 160 + i * 80, ground, 50);
            break;
        case Topic::Well:
            c.rect(cx - 60, ground - 70, cx + 60, ground, 0xFFB9B2A4);
            c.rect(cx - 70, ground - 160, cx - 55, ground - 70, 0xFF9A6336);
            c.rect(cx + 55, ground - 160, cx + 70, ground - 70, 0xFF9A6336);
            c.polygon({{cx - 90, ground - 150}, {cx, ground - 200}, {cx + 90, ground - 150}}, 0xFFC4623A);
            c.ellipse(cx, ground - 70, 50, 12, 0xFF3A6FC4);
            break;
        case Topic::Animals:
        case Topic::Feeding:
            hen(c, cx - 60, ground - 40, 40);
            grassTuft(c, cx + 90, ground, 45);
            if (topic == Topic::Feeding) c.ellipse(cx - 130, ground - 12, 16, 12, 0xFFF2E3C0);
            break;
        case Topic::Storage:
            house(c, cx, ground, 80, 0xFFC8965A, 0xFF8E1F1A);
            break;
        case Topic::Buildings:
            house(c, cx - 90, ground, 55, 0xFFE8DCC0, 0xFFC4623A);
            c.rect(cx + 40, ground - 120, cx + 160, ground, 0xFFB9B2A4);
            c.rect(cx + 120, ground - 190, cx + 145, ground - 120, 0xFF56657A);
            break;
        case Topic::Truck:
            c.roundedRect(cx - 150, ground - 110, cx + 40, ground - 30, 10, 0xFF3A6FC4);
            c.roundedRect(cx + 40, ground - 90, cx + 130, ground - 30, 10, 0xFFD63A2F);
            c.ellipse(cx - 100, ground - 25, 24, 24, 0xFF1A1A1A);
            c.ellipse(cx + 80, ground - 25, 24, 24, 0xFF1A1A1A);
            break;
        case Topic::Plane:
            c.ellipse(cx, ground - 130, 150, 30, 0xFFF4F1EA);
            c.polygon({{cx - 30, ground - 130}, {cx + 30, ground - 130}, {cx - 10, ground - 40}, {cx - 60, ground - 40}}, 0xFFD63A2F);
            c.polygon({{cx - 150, ground - 130}, {cx - 170, ground - 190}, {cx - 120, ground - 130}}, 0xFFD63A2F);
            break;
        case Topic::Bears:
            c.ellipse(cx, ground - 60, 80, 60, 0xFF5B3A1E);
            c.ellipse(cx + 70, ground - 120, 42, 38, 0xFF5B3A1E);
            c.ellipse(cx + 50, ground - 155, 14, 14, 0xFF5B3A1E);
            c.ellipse(cx + 92, ground - 155, 14, 14, 0xFF5B3A1E);
            c.ellipse(cx + 100, ground - 115, 14, 10, 0xFFB88E62);
            break;
        case Topic::Helpers:
            c.ellipse(cx - 60, ground - 45, 55, 40, 0xFFF08A24);
            c.ellipse(cx - 10, ground - 95, 32, 30, 0xFFF08A24);
            c.polygon({{cx - 34, ground - 115}, {cx - 28, ground - 145}, {cx - 14, ground - 120}}, 0xFFF08A24);
            c.polygon({{cx - 4, ground - 120}, {cx + 10, ground - 145}, {cx + 16, ground - 115}}, 0xFFF08A24);
            break;
        case Topic::Goals:
            c.roundedRect(cx - 120, ground - 200, cx + 120, ground - 10, 14, 0xFFF3E3C0);
            for (int i = 0; i < 3; ++i) {
                c.rect(cx - 90, ground - 160 + i * 55, cx - 60, ground - 130 + i * 55, 0xFF5DAA3C);
                c.rect(cx - 40, ground - 150 + i * 55, cx + 90, ground - 140 + i * 55, 0xFF9A6336);
            }
            break;
        case Topic::Collections:
            for (int i = 0; i < 5; ++i) {
                c.ellipse(cx - 160 + i * 80, ground - 80, 30, 30, i % 2 == 0 ? 0xFF8A4FB5 : 0xFF2FA3A0);
            }
            break;
        case Topic::Trophies:
            c.polygon({{cx - 60, ground - 200}, {cx + 60, ground - 200}, {cx + 30, ground - 110}, {cx - 30, ground - 110}}, 0xFFE8B423);
            c.rect(cx - 12, ground - 110, cx + 12, ground - 50, 0xFFE8B423);
            c.rect(cx - 50, ground - 50, cx + 50, ground - 20, 0xFF9A6336);
            break;
        case Topic::Money:
            coin(c, cx - 70, ground - 50, 40);
            coin(c, cx + 10, ground - 70, 45);
            coin(c, cx + 90, ground - 45, 38);
            break;
    }
}

// A page: sky over a meadow with the chapter's drawing and the page's mark in the corner.
void helpPage(Canvas& c, Topic topic, const std::string& mark) {
    const float w = c.width();
    const float h = c.height();
    c.gradient(0, 0, w, h * 0.7f, 0xFF9CCBF0, 0xFFDFF0FB);
    c.gradient(0, h * 0.7f, w, h, 0xFF7DBA4A, 0xFF5DAA3C);
    c.ellipse(w * 0.85f, h * 0.18f, 36, 36, 0xFFF5C932);
    topicDrawing(c, topic, w / 2.0f, h * 0.78f);
    c.outline(4, kOutline);
    c.roundedRect(12, 12, 12 + Canvas::textWidth(mark, 26, true) + 24, 56, 10, 0xFFF3E3C0);
    c.text(mark, 24, 45, 26, kInk, true);
}

}  // namespace

std::vector<PictureRecipe> hubPictures() {
    std::vector<PictureRecipe> pictures{{"store/textures/atmosphere.png", 256, 256, glow}};
    // Chapter and page of each of the book's 39 pages, in the book's order.
    const int pages[14] = {2, 2, 1, 3, 2, 5, 5, 3, 4, 2, 2, 2, 2, 4};
    for (int chapter = 1; chapter <= 14; ++chapter) {
        for (int page = 1; page <= pages[chapter - 1]; ++page) {
            const std::string name = "help_page_" + std::to_string(chapter) + "_" + std::to_string(page);
            const Topic topic = static_cast<Topic>(chapter - 1);
            const std::string mark = std::to_string(chapter) + "." + std::to_string(page);
            pictures.push_back({"store/textures/ui/help/" + name + ".png", 512, 320,
                                [topic, mark](Canvas& c) { helpPage(c, topic, mark); }});
        }
    }
    return pictures;
}

}  // namespace quorlund::pictures
