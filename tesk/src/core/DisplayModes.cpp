/*
 * Matches a fixed set of sizes against what one display device offers, then picks among the
 * matches for a given native size. rebuild fills and orders the usable list, and choose reads it
 * from the back, so the order left by sort decides which size wins. Until rebuild or setUsable has
 * supplied modes, choose finds nothing.
 */
#include "core/DisplayModes.h"

#include <algorithm>

#include "core/Log.h"
#include "platform/Display.h"

namespace tesk {
namespace {

constexpr DisplayModes::Mode kPreferredModes[] = {
    {1280, 1024}, {1024, 768}, {1920, 1080}, {1366, 768}, {1280, 720}};

bool smallerInBoth(const DisplayModes::Mode& a, const DisplayModes::Mode& b) {
    return a.width < b.width && a.height < b.height;
}

}  // namespace

void DisplayModes::rebuild(platform::Display& display) {
    if (!usable_.empty()) {
        usable_.clear();
        preferred_.clear();
    }
    // Still filled here means the usable list was empty after an earlier call; the display is not
    // asked again.
    if (!preferred_.empty()) {
        return;
    }
    preferred_.assign(std::begin(kPreferredModes), std::end(kPreferredModes));

    platform::DisplayDevice device;
    platform::DisplayDevice candidate;
    bool any = false;
    // Stops at the primary device; when none carries that flag, the last one listed stays in
    // device.
    for (int index = 0; display.device(index, candidate); ++index) {
        device = candidate;
        any = true;
        if ((candidate.flags & platform::DisplayDevice::kPrimaryDevice) != 0) {
            break;
        }
    }
    if (!any) {
        return;
    }
    Log::warning("EnumDisplayDevices select: %s:%s\n", device.name, device.description);
    platform::DisplayMode mode;
    for (int index = 0; display.mode(device.name, index, mode); ++index) {
        if (mode.width < kMinWidth || mode.height < kMinHeight) {
            continue;
        }
        const Mode size{mode.width, mode.height};
        if (std::find(preferred_.begin(), preferred_.end(), size) != preferred_.end() &&
            std::find(usable_.begin(), usable_.end(), size) == usable_.end()) {
            Log::info("EnumDisplaySettings resolution: %ix%i\n", size.width, size.height);
            usable_.push_back(size);
        }
    }
    sort(usable_);
}

void DisplayModes::sort(std::vector<Mode>& modes) {
    for (size_t i = 1; i < modes.size(); ++i) {
        const Mode mode = modes[i];
        // From 1920x1080, 1280x1024, 1280x720: 1280x1024 moves to the front, then 1280x720 passes
        // 1920x1080 but stops behind 1280x1024, whose width is equal. The result is 1280x1024,
        // 1280x720, 1920x1080.
        size_t at = i;
        if (smallerInBoth(mode, modes.front())) {
            at = 0;
        } else {
            while (at > 0 && smallerInBoth(mode, modes[at - 1])) {
                --at;
            }
        }
        modes.erase(modes.begin() + static_cast<ptrdiff_t>(i));
        modes.insert(modes.begin() + static_cast<ptrdiff_t>(at), mode);
    }
}

bool DisplayModes::choose(bool fullScreen, int nativeWidth, int nativeHeight, Mode& out) const {
    // When nothing fits here, the windowed pass below finds nothing either, as its test is
    // stricter, and the result is false.
    if (fullScreen) {
        for (auto it = usable_.rbegin(); it != usable_.rend(); ++it) {
            Log::info("it->width:%i == nativeWidth:%i && it->height:%i == nativeHeight:%i\n", it->width,
                      nativeWidth, it->height, nativeHeight);
            if (it->width <= nativeWidth && it->height <= nativeHeight) {
                out = *it;
                return true;
            }
        }
    }
    const Mode* remembered = nullptr;
    for (auto it = usable_.rbegin(); it != usable_.rend(); ++it) {
        Log::info("it->width:%i < nativeWidth:%i && it->height:%i < nativeHeight:%i\n", it->width,
                  nativeWidth, it->height, nativeHeight);
        if (!(it->width < nativeWidth && it->height < nativeHeight)) {
            continue;
        }
        // On a 1680x1050 screen 1280x1024 leaves 26 pixels, so it is only remembered; a following
        // 1024x768 is then taken without the height test.
        if (remembered != nullptr || nativeHeight - it->height > kFreeHeight) {
            out = *it;
            return true;
        }
        remembered = &*it;
    }
    if (remembered != nullptr) {
        out = *remembered;
        return true;
    }
    return false;
}

}  // namespace tesk
