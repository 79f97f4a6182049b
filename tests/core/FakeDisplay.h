/*
 * Answers platform::Display calls from memory, so code that picks and sets modes can run without a
 * real monitor. The constructor stores the size and mode list and adds one primary device; lookups
 * by index then read those vectors and return false past the end. Mode changes are only recorded,
 * so the reported screen size stays as constructed. modesUpTo() builds a mode list that can be
 * passed to the constructor.
 */
#pragma once
// A screen for device-manager tests: its size, the modes it lists (in the given order) and
// the display devices, with a record of mode changes.
#include <string>
#include <utility>
#include <vector>

#include "platform/Display.h"

namespace tesk::test {

class FakeDisplay : public platform::Display {
public:
    FakeDisplay(int width, int height, std::vector<platform::DisplayMode> modes)
        : width_(width), height_(height), modes_(std::move(modes)) {
        devices_.push_back({"\\\\.\\DISPLAY1", "Test adapter", "PCI\\VEN_10DE&DEV_1C82&SUBSYS_00000000&REV_00",
                            platform::DisplayDevice::kAttachedToDesktop | platform::DisplayDevice::kPrimaryDevice});
    }

    bool device(int index, platform::DisplayDevice& out) override {
        if (index < 0 || index >= static_cast<int>(devices_.size())) {
            return false;
        }
        out = devices_[index];
        return true;
    }
    // Only the primary device has modes; another name gets false at index 0, as if its list were
    // empty.
    bool mode(const std::string& deviceName, int index, platform::DisplayMode& out) override {
        if (deviceName != primaryName() || index < 0 || index >= static_cast<int>(modes_.size())) {
            return false;
        }
        out = modes_[index];
        return true;
    }
    int screenWidth() override { return width_; }
    int screenHeight() override { return height_; }
    bool changeMode(int width, int height) override {
        changes.emplace_back(width, height);
        return true;
    }
    int monitorFromPoint(int x, int y) override { return 0; }
    bool monitorInfo(int monitor, platform::MonitorInfo& out) override {
        // Filled before the monitor check, so out is overwritten even when the result is false.
        out = {0, 0, width_, height_, true, primaryName()};
        return monitor == 0;
    }

    std::string primaryName() const {
        for (const auto& d : devices_) {
            if (d.flags & platform::DisplayDevice::kPrimaryDevice) {
                return d.name;
            }
        }
        // With no device flagged primary, the last one stands in; with no devices the name is
        // empty.
        return devices_.empty() ? std::string() : devices_.back().name;
    }

    std::vector<platform::DisplayDevice> devices_;
    std::vector<std::pair<int, int>> changes;

private:
    int width_;
    int height_;
    std::vector<platform::DisplayMode> modes_;
};

// The preferred sizes plus a few others, smallest first as every real screen lists them.
inline std::vector<platform::DisplayMode> modesUpTo(int width, int height) {
    static const platform::DisplayMode all[] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864},
                                                {1280, 720},  {1280, 1024}, {1366, 768},  {1600, 900},
                                                {1920, 1080}, {1920, 1200}, {2560, 1440}};
    std::vector<platform::DisplayMode> modes;
    for (const auto& m : all) {
        // Both sides must fit: 1280 by 800 keeps 1280x720 but drops 1152x864, since 864 is above
        // 800.
        if (m.width <= width && m.height <= height) {
            modes.push_back(m);
        }
    }
    return modes;
}

}  // namespace tesk::test
