/*
 * Gives bounds-checked access to an element's states and copies another element's look state by
 * state.
 */
#include "gui/skin/SkinElement.h"

#include <algorithm>

namespace tesk::GUI {

SkinState* SkinElement::GetState(int index) {
    if (index < 0 || index >= kStateCount) {
        return nullptr;
    }
    return &states_[size_t(index)];
}

void SkinElement::copy(const SkinElement& other) {
    for (size_t i = 0; i < states_.size(); ++i) {
        SkinState& mine = states_[i];
        const SkinState& theirs = other.states_[i];
        // Deletes a font this state owned before the pointer is overwritten, and leaves ownsFont
        // false.
        mine.clearFont();
        mine.described = theirs.described;
        if (!theirs.described) {
            mine.texture = nullptr;
            continue;
        }
        std::copy(std::begin(theirs.borders), std::end(theirs.borders), std::begin(mine.borders));
        std::copy(&theirs.uv[0][0], &theirs.uv[0][0] + 32, &mine.uv[0][0]);
        mine.texture = theirs.texture;
        // Borrowed: the element copied from must outlive this use of any font it owns.
        mine.font = theirs.font;
    }
}

}  // namespace tesk::GUI
