#pragma once
// What a story scene asks of its menu: put up the question that starts a level, and whether the
// player confirmed it.
#include <string>

namespace vek {

class IBriefScene {
public:
    virtual ~IBriefScene() = default;
    virtual bool isConfirmed() = 0;
    // levelName: the level's shown name; a "$" key is resolved to its localised text.
    virtual void showLevelConfirmation(const std::string& levelName) = 0;
    // Esc: an open question is answered as its cancel button answers it; false when none is open.
    virtual bool cancelLevelConfirmation() = 0;
};

}  // namespace vek
