// The skin reader on arbitrary bytes: no texture device, fonts looked up in the build's tree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DeviceManager.h"
#include "gui/skin/SkinContainer.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tesk::ContentManager* content = [] {
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
        return new tesk::ContentManager(tesk::ContentManager::Settings{.root = ".", .startLoader = false});
    }();
    tesk::ResourceData record("fuzz.moss", std::string(reinterpret_cast<const char*>(data), size));
    tesk::GUI::SkinContainer skin(*content);
    skin.LoadFromFile(record);
    return 0;
}
