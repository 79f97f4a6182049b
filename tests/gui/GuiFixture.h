#pragma once
// The device as the GUI sees it in tests: a 1280x720 window and no renderer.
#include <fstream>
#include <sstream>
#include <string>

#include "core/DeviceManager.h"
#include "resource/ResourceData.h"

namespace tesk::test {

inline void setGuiWindow(int width, int height) {
    DeviceManager* device = DeviceManager::getInstance();
    device->setWindowSize(width, height);
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace tesk::test
