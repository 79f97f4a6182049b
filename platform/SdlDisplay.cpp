/*
 * Answers questions about screens, modes and monitor positions from SDL, in the naming style of
 * Windows display devices. The public calls start the video system first, since SDL's display
 * functions need it. Callers get a name from device() or monitorInfo() and pass it to mode(),
 * which finds the display again through displayIndexOf() and indexes the sorted list from
 * modesOf(). Nothing is cached, so the lists are rebuilt at each call and follow the displays as
 * SDL reports them.
 */
#include "platform/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <vector>

#include "platform/Video.h"

namespace platform {
namespace {

// Offered on a screen that lists no modes of its own, where they fit.
constexpr DisplayMode kStandardModes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1366, 768}, {1920, 1080}};

// Inverts deviceName() by building the name of each display and comparing, so the format is
// written in one place. Gives -1 for an unknown name.
int displayIndexOf(const std::string& deviceName) {
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        if (SdlDisplay::deviceName(i) == deviceName) {
            return i;
        }
    }
    return -1;
}

// Four hexadecimal digits from a sysfs id file ("0x10de\n"), "0000" when unknown.
std::string pciId(const std::string& path) {
    // A file that cannot be opened leaves text empty, which fails the length test and ends in
    // "0000".
    std::ifstream in(path);
    std::string text;
    in >> text;
    // Exactly "0x" and four more characters pass: "0x10de" becomes "10DE".
    if (text.size() == 6 && text.compare(0, 2, "0x") == 0) {
        std::string digits = text.substr(2);
        std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        return digits;
    }
    return "0000";
}

std::vector<DisplayMode> modesOf(int display) {
    std::vector<DisplayMode> modes;
    // SDL returns a negative count on failure; the loop then does not run and the fallback below
    // takes over.
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate});
        }
    }
    // A single mode offers no choice, so the standard sizes that fit the desktop replace it. A
    // 1600 by 900 desktop gets 800x600, 1024x768, 1280x720 and 1366x768, while 1280x1024 is too
    // tall; its own size is then added.
    if (modes.size() <= 1) {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
            // Clearing only after the desktop mode was read keeps a lone real mode when that query
            // fails.
            modes.clear();
            for (const DisplayMode& standard : kStandardModes) {
                if (standard.width <= desktop.w && standard.height <= desktop.h) {
                    modes.push_back(standard);
                }
            }
            const bool listed = std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
                return m.width == desktop.w && m.height == desktop.h;
            });
            if (!listed) {
                modes.push_back({desktop.w, desktop.h, 32, desktop.refresh_rate});
            }
        }
    }
    // Sorted by width, then height. The stable sort keeps SDL's order among modes of equal size,
    // which differ in depth or refresh rate, so an index means the same mode from call to call
    // while the displays do not change.
    std::stable_sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return modes;
}

}  // namespace

// Display numbers in names count from 1: index 0 becomes DISPLAY1.
std::string SdlDisplay::deviceName(int displayIndex) { return "\\\\.\\DISPLAY" + std::to_string(displayIndex + 1); }

bool SdlDisplay::device(int index, DisplayDevice& out) {
    if (!Video::start() || index < 0 || index >= SDL_GetNumVideoDisplays()) {
        return false;
    }
    out = DisplayDevice();
    out.name = deviceName(index);
    const char* name = SDL_GetDisplayName(index);
    out.description = name ? name : Video::driverName();
    // The vendor and device ids are read from card0 whatever the index, so all displays report the
    // same id.
    out.id = "PCI\\VEN_" + pciId("/sys/class/drm/card0/device/vendor") + "&DEV_" +
             pciId("/sys/class/drm/card0/device/device") + "&SUBSYS_00000000&REV_00";
    out.flags = DisplayDevice::kAttachedToDesktop | (index == 0 ? DisplayDevice::kPrimaryDevice : 0);
    return true;
}

// Made for counting index up from 0 until false comes back. On false, out is left as it was.
bool SdlDisplay::mode(const std::string& name, int index, DisplayMode& out) {
    if (!Video::start() || index < 0) {
        return false;
    }
    const int display = displayIndexOf(name);
    if (display < 0) {
        return false;
    }
    const std::vector<DisplayMode> modes = modesOf(display);
    if (static_cast<size_t>(index) >= modes.size()) {
        return false;
    }
    out = modes[static_cast<size_t>(index)];
    return true;
}

int SdlDisplay::screenWidth() {
    SDL_DisplayMode desktop;
    return Video::start() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 ? desktop.w : 0;
}

int SdlDisplay::screenHeight() {
    SDL_DisplayMode desktop;
    return Video::start() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 ? desktop.h : 0;
}

bool SdlDisplay::changeMode(int width, int height) {
    // The screen keeps the desktop mode: a full-screen window covers it at the game's size
    // and the picture is scaled, so there is never a mode to give back.
    return Video::start();
}

// Picks the display with the smallest squared distance to the point; a point inside a display has
// distance 0. Ties go to the lower index because the comparison is strict, and 0 is the answer
// when no bounds can be read.
int SdlDisplay::monitorFromPoint(int x, int y) {
    if (!Video::start()) {
        return 0;
    }
    int nearest = 0;
    long long best = LLONG_MAX;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) {
            continue;
        }
        // The right edge is exclusive. For a display at 0 with width 1920, x = 1919 is inside and
        // x = 1930 lies 1930 - 1919 = 11 pixels away.
        const long long dx = x < bounds.x ? bounds.x - x : (x >= bounds.x + bounds.w ? x - (bounds.x + bounds.w - 1) : 0);
        const long long dy = y < bounds.y ? bounds.y - y : (y >= bounds.y + bounds.h ? y - (bounds.y + bounds.h - 1) : 0);
        const long long distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

bool SdlDisplay::monitorInfo(int monitor, MonitorInfo& out) {
    SDL_Rect bounds;
    if (!Video::start() || SDL_GetDisplayBounds(monitor, &bounds) != 0) {
        return false;
    }
    // right and bottom are one past the last pixel, so right - left is the width.
    out.left = bounds.x;
    out.top = bounds.y;
    out.right = bounds.x + bounds.w;
    out.bottom = bounds.y + bounds.h;
    // The first display counts as primary, the same rule as the flag in device().
    out.primary = monitor == 0;
    out.deviceName = deviceName(monitor);
    return true;
}

}  // namespace platform
