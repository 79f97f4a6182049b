#pragma once
// The short list of window and full-screen sizes the game may take: the preferred sizes that
// the primary display offers, ordered so that a mode comes after every mode smaller than it
// in both dimensions, and the choice among them for a screen. Owned by the device manager.
#include <string>
#include <vector>

namespace platform {
class Display;
}

namespace tesk {

class DisplayModes {
public:
    struct Mode {
        int width = 0;
        int height = 0;
        bool operator==(const Mode& other) const = default;
    };

    // A window needs this much screen height left over to be chosen at once.
    static constexpr int kFreeHeight = 50;
    static constexpr int kMinWidth = 800;
    static constexpr int kMinHeight = 600;

    // Empties both lists when the usable list holds modes, then, when the preferred list is
    // empty, fills it and takes the preferred modes that the primary display device offers.
    void rebuild(platform::Display& display);
    // Full screen: the largest listed mode (from the end) that fits the native size. Windowed:
    // from the end, modes strictly smaller than the native size; the first is taken when it
    // leaves more than kFreeHeight pixels of height, else the next one (or it, if none).
    // False when no mode fits.
    bool choose(bool fullScreen, int nativeWidth, int nativeHeight, Mode& out) const;

    // Insertion by "smaller in both dimensions" (a partial order: the result depends on the
    // order the display listed the modes in).
    static void sort(std::vector<Mode>& modes);

    const std::vector<Mode>& usable() const { return usable_; }
    const std::vector<Mode>& preferred() const { return preferred_; }
    void setUsable(std::vector<Mode> modes) { usable_ = std::move(modes); }

private:
    std::vector<Mode> usable_;
    std::vector<Mode> preferred_;
};

}  // namespace tesk
