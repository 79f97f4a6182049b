#pragma once
// Plays the first level's field through the window the way a player does, from what its
// pictures show at 1024x768: the items' yellow rings (eggs to collect), the green of the grass
// (plant where it runs out), the well's blue water bar (fill it when dry), the truck beside the
// road (sell what the storage holds). It never reads the game's state.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "PictureDriver.h"

namespace quorlund::test {

class FieldPlayer {
public:
    explicit FieldPlayer(PictureDriver& driver) : driver_(driver) {}

    // Plays until the truck has left with a load (true) or the time runs out (false), after
    // buying the given number of hens from the HUD.
    bool playToFirstSale(int hensToBuy, int timeoutMs) {
        for (int hen = 0; hen < hensToBuy; ++hen) {
            driver_.click(0.0975f, 0.2175f);  // "buy-chicken"
        }
        const auto start = clock::now();
        const auto end = start + std::chrono::milliseconds(timeoutMs);
        auto lastPlanting = start - std::chrono::seconds(10);
        auto lastWell = start - std::chrono::seconds(10);
        auto lastSale = start;
        while (clock::now() < end) {
            Picture picture = look();
            if (picture.pixels.empty()) {
                return false;
            }
            for (const Point& ring : rings(picture)) {
                collect(ring);
            }
            const auto now = clock::now();
            if (grassOnField(picture) < kLowGrass && now - lastPlanting > std::chrono::milliseconds(1500)) {
                if (waterInWell(picture) == 0) {
                    if (now - lastWell > std::chrono::seconds(6)) {
                        clickPixel(kWell);
                        lastWell = now;
                    }
                } else {
                    const Point& spot = kPlantings[plantings_++ % kPlantings.size()];
                    clickPixel(spot);
                    lastPlanting = now;
                }
            }
            // The storage fills with what the rings gave before the truck is worth a trip.
            if (now - lastSale > std::chrono::seconds(25)) {
                if (sellByTruck()) {
                    return true;
                }
                lastSale = clock::now();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
    }

    // Rings clicked.
    int collected() const { return collected_; }

    // A shop (the truck's, the storage's): its red close button and its cream page.
    bool showsShop() const {
        const Picture picture = look();
        if (picture.pixels.empty()) {
            return false;
        }
        int r = 0, g = 0, b = 0;
        // Above the cross, inside the button's rim wherever the 4:3 shop stands.
        picture.at(917, 70, r, g, b);
        const bool close = r > 170 && g < 120 && b < 120;
        picture.at(220, 400, r, g, b);
        return close && r > 220 && g > 210 && b > 170 && b < r;
    }
private:
    using clock = std::chrono::steady_clock;
    struct Point {
        int x;
        int y;
    };
    struct Picture {
        std::vector<uint8_t> pixels;
        int width = 0;
        int height = 0;
        // The colour at a point of the 1024x768 layout.
        void at(int x, int y, int& r, int& g, int& b) const {
            const size_t i = pixelOffset(width, x, y);
            r = pixels[i];
            g = pixels[i + 1];
            b = pixels[i + 2];
        }
    };

    // The field's fence (pixels at 1024x768): top edge and bottom edge, a trapezoid.
    static constexpr int kTop = 280;
    static constexpr int kBottom = 600;
    static bool onField(int x, int y) {
        if (y < kTop || y > kBottom) {
            return false;
        }
        const float t = static_cast<float>(y - 272) / static_cast<float>(608 - 272);
        const float left = 300.0f + (192.0f - 300.0f) * t + 8.0f;
        const float right = 725.0f + (833.0f - 725.0f) * t - 8.0f;
        return static_cast<float>(x) > left && static_cast<float>(x) < right;
    }
    // The well and the storage stand on the field; their bars and signs are not the field's.
    static bool onBuilding(int x, int y) {
        return (x >= 255 && x <= 365 && y >= 470 && y <= 580) || (x >= 620 && x <= 800 && y >= 480);
    }
    static constexpr Point kWell{289, 551};
    static constexpr Point kTruck{824, 432};
    static constexpr int kLowGrass = 400;
    static constexpr std::array<Point, 6> kPlantings = {
        Point{512, 360}, Point{430, 410}, Point{600, 410}, Point{470, 330}, Point{560, 330}, Point{512, 450}};

    Picture look() const {
        Picture picture;
        picture.pixels = driver_.rgba();
        picture.width = driver_.width();
        picture.height = driver_.height();
        if (picture.width != 1024 || picture.height != 768) {
            picture.pixels.clear();
        }
        return picture;
    }
    void clickPixel(const Point& point) {
        const float x = static_cast<float>(point.x) / 1024.0f;
        const float y = static_cast<float>(point.y) / 768.0f;
        driver_.hover(x, y);
        driver_.click(x, y);
    }
    // Calls visit(x, y, r, g, b) for each pixel of the open field (buildings left out).
    template <typename Visit>
    static void forEachFieldPixel(const Picture& picture, Visit visit) {
        for (int y = kTop; y <= kBottom; ++y) {
            for (int x = 180; x < 850; ++x) {
                if (onField(x, y) && !onBuilding(x, y)) {
                    int r = 0, g = 0, b = 0;
                    picture.at(x, y, r, g, b);
                    visit(x, y, r, g, b);
                }
            }
        }
    }
    // The yellow rings under the items lying on the field, one point each (their middles).
    static std::vector<Point> rings(const Picture& picture) {
        constexpr int kCell = 24;
        constexpr int kColumns = 1024 / kCell + 1;
        std::vector<int> counts(static_cast<size_t>(kColumns * (768 / kCell + 1)), 0);
        std::vector<Point> sums(counts.size(), Point{0, 0});
        forEachFieldPixel(picture, [&](int x, int y, int r, int g, int b) {
            if (r > 170 && g > 150 && std::abs(r - g) < 40 && b < 70) {
                const size_t cell = static_cast<size_t>((y / kCell) * kColumns + x / kCell);
                ++counts[cell];
                sums[cell].x += x;
                sums[cell].y += y;
            }
        });
        std::vector<Point> found;
        for (size_t cell = 0; cell < counts.size(); ++cell) {
            if (counts[cell] >= 12) {
                found.push_back(Point{sums[cell].x / counts[cell], sums[cell].y / counts[cell]});
            }
        }
        return found;
    }
    static int grassOnField(const Picture& picture) {
        int green = 0;
        forEachFieldPixel(picture, [&](int, int, int r, int g, int b) { green += g > r + 30 && g > b + 30 ? 1 : 0; });
        return green;
    }
    // The blue of the water bar beside the well.
    static int waterInWell(const Picture& picture) {
        int blue = 0;
        for (int y = 480; y < 570; ++y) {
            for (int x = 326; x < 352; ++x) {
                int r = 0, g = 0, b = 0;
                picture.at(x, y, r, g, b);
                blue += b > r + 60 && b > g + 20 ? 1 : 0;
            }
        }
        return blue;
    }
    void collect(const Point& ring) {
        clickPixel(Point{ring.x, ring.y - 4});
        ++collected_;
    }
    // The truck beside the road opens its shop; the first row of goods (what the storage holds,
    // eggs here) goes into the load, and the send button starts the trip (true). A shop with
    // nothing to load stays open and is closed again.
    bool sellByTruck() {
        driver_.savePng("screenshots/road_first_play.png");
        clickPixel(kTruck);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        if (!showsShop()) {
            return false;
        }
        driver_.click(400.0f / 1024.0f, 232.0f / 768.0f);  // the first row's goods
        driver_.savePng("screenshots/road_truck_shop.png");
        driver_.click(773.0f / 1024.0f, 637.0f / 768.0f);  // "button_shop_buy"
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        if (showsShop()) {
            driver_.key("Escape");
            return false;
        }
        return true;
    }

    PictureDriver& driver_;
    size_t plantings_ = 0;
    int collected_ = 0;
};

}  // namespace quorlund::test
