/*
 * Deletes a state's font only if owned, on clearing and on destruction.
 */
#include "gui/skin/SkinState.h"

#include "gui/font/Font.h"

namespace tesk::GUI {

SkinState::~SkinState() { clearFont(); }

void SkinState::clearFont() {
    if (ownsFont) {
        delete font;
    }
    font = nullptr;
    ownsFont = false;
}

}  // namespace tesk::GUI
