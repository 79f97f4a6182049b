// The glyph-atlas builder on arbitrary font bytes at a size taken from the length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DeviceManager.h"
#include "gui/font/Glyphs.h"
#include "resource/ResourceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int pixelSize = 8 + int(size % 24);
    tesk::ResourceData record("fuzz.ttf", std::string(reinterpret_cast<const char*>(data), size),
                              tesk::ResourceKind::Ttf);
    tesk::GUI::Glyphs glyphs(pixelSize, record);
    glyphs.MeasureText(1.0f, u"Quorlund \u0491");
    return 0;
}
