/*
 * Loads a skin file through the engine's skin container and prints the result as indented text,
 * from the version and default font down to each described state. As the listing comes from the
 * loaded objects and not from the raw bytes, it shows how the engine understood the file. The
 * window size is set before loading because the printed sizes depend on it.
 */
#include "SkinDump.h"

#include <fstream>
#include <iterator>

#include "core/DeviceManager.h"
#include "gui/font/Font.h"
#include "gui/font/FontLoader.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"
#include "gui/skin/SkinElement.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace skin {

namespace {
// A stream keeps its number base between calls, so the code switches to hex for colours and back
// to decimal at the end; otherwise the state numbers and borders printed later would come out in
// hex. A null font is allowed and prints "none".
void printFont(std::ostream& out, const tesk::GUI::Font* font) {
    if (font == nullptr) {
        out << "none";
        return;
    }
    out << font->get_name() << " size " << font->get_size() << std::hex << " colour " << font->get_colour()
        << " shadow " << std::dec << font->get_shadowOffset() << std::hex << " " << font->get_shadowColour()
        << " outline " << std::dec << font->get_outlineWidth() << std::hex << " " << font->get_outlineColour()
        << std::dec;
}
}  // namespace

bool SkinDump::dump(const std::string& path, std::ostream& out) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Sizes are printed as a 1280x720 window would see them.
    tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
    tesk::ContentManager content(tesk::ContentManager::Settings{.root = ".", .startLoader = false});
    tesk::GUI::FontLoader::registerWith(content);
    tesk::GUI::SkinContainer skin(content);
    tesk::ResourceData record(path, bytes);
    if (!skin.LoadFromFile(record)) {
        return false;
    }
    out << "version " << int(skin.getMajorVersion()) << "." << int(skin.getMinorVersion()) << "\n";
    out << "default-font ";
    printFont(out, skin.getDefaultFont());
    out << "\n";
    for (const auto& control : skin.controls()) {
        out << "control " << control->get_name() << " " << control->get_kind() << "\n";
        for (const auto& [name, element] : control->elements()) {
            out << "  element " << name << "\n";
            for (int i = 0; i < tesk::GUI::SkinElement::kStateCount; ++i) {
                const tesk::GUI::SkinState* s = element->GetState(i);
                // States the skin doesn't describe are left out, so the printed indices can have
                // gaps.
                if (!s->described) {
                    continue;
                }
                // Only the first and last of the 16 texture points are shown. In SkinWriter's 4 x
                // 4 grid these are the top left and bottom right corners, enough to recognise the
                // rectangle that was cut out.
                out << "    state " << i << " borders " << s->borders[0] << " " << s->borders[1] << " "
                    << s->borders[2] << " " << s->borders[3] << " uv " << s->uv[0][0] << "," << s->uv[0][1]
                    << " .. " << s->uv[15][0] << "," << s->uv[15][1] << " font ";
                printFont(out, s->font);
                out << (s->ownsFont ? " (own)" : "") << "\n";
            }
        }
    }
    return true;
}

}  // namespace skin
