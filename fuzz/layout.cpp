// The layout reader on arbitrary bytes and mutated real layouts: menus and templates are built
// or refused, never read outside their input; no skin, no renderer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/DeviceManager.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "resource/ResourceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
        return true;
    }();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tesk::GUI::MenuManager manager(tesk::DeviceManager::getInstance(), 1280, 720);
    tesk::ResourceData menu("fuzz.ui", bytes);
    manager.loadScheme(menu, nullptr, &manager);
    tesk::ResourceData copy("fuzz.ui", bytes);
    std::unique_ptr<tesk::GUI::Window> root(manager.loadSchemeTemplate(copy));
    return 0;
}
