#pragma once
// The rectangles of what a player reads or clicks below a container: its visible buttons, check
// buttons and boxes, labels with text, and the shop's filled rows and cells and the farm's boards,
// in a pop-up's body too.
// The pop-up hints are left out; so are controls of `backdrop` pixels or more, the backgrounds
// and frames a player never looks for. Window pixels. A plain function on the controls it reads.
#include <vector>

#include "core/Rect.h"

namespace tesk::GUI {
class Container;
}

namespace vek {

class ClickableAreas {
public:
    // Appends to `out`; a null container adds nothing. Given `buttons`, the plain push buttons (a
    // pop-up's OK, close and the like, never to be hidden) go there instead of into `out`. Given
    // `firsts`, what a player reads first goes there instead: the titles (labels named for one, and
    // the topmost line of texts) and the topmost row of check buttons (a book's cards) with the
    // names written just under them.
    static void collect(tesk::GUI::Container* container, float backdrop, std::vector<tesk::Rect>& out,
                        std::vector<tesk::Rect>* buttons = nullptr, std::vector<tesk::Rect>* firsts = nullptr);
};

}  // namespace vek
