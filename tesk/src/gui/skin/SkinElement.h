#pragma once
// A named part of a skinned control's look ("button-body", "trackbar-point"): six state
// records, one per control state. Owns the records.
#include <array>

#include "gui/skin/SkinState.h"

namespace tesk::GUI {

class SkinElement {
public:
    static constexpr int kStateCount = 6;

    SkinElement() = default;
    SkinElement(const SkinElement&) = delete;
    SkinElement& operator=(const SkinElement&) = delete;

    // Null above 5 or below 0.
    SkinState* GetState(int index);
    // Becomes a copy of other; shares its textures and fonts and owns no font.
    void copy(const SkinElement& other);

private:
    std::array<SkinState, kStateCount> states_;
};

}  // namespace tesk::GUI
