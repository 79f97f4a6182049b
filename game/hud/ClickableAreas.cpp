#include "hud/ClickableAreas.h"

#include <cstring>

#include "gui/Container.h"
#include "gui/Control.h"
#include "gui/Label.h"
#include "hud/Hint.h"
#include "hud/Popup.h"

namespace vek {

namespace {

void collectBelow(tesk::GUI::Container* container, float backdrop, std::vector<tesk::Rect>& out,
                  std::vector<tesk::Rect>* buttons, int depth) {
    if (container == nullptr || depth > 12) {
        return;
    }
    for (tesk::GUI::Control* child : container->children()) {
        if (child == nullptr || !child->isVisible()) {
            continue;
        }
        const tesk::Rect r = child->GetAbsoluteRect();
        const float area = (r.right - r.left) * (r.bottom - r.top);
        if (dynamic_cast<Hint*>(child) != nullptr) {
            continue;
        }
        const int32_t kind = child->get_kind();
        const bool button = kind == tesk::GUI::kKindButton || kind == tesk::GUI::kKindCheckButton ||
                            kind == tesk::GUI::kKindCheckBox;
        const auto* label = kind == tesk::GUI::kKindLabel ? dynamic_cast<const tesk::GUI::Label*>(child) : nullptr;
        const bool text = label != nullptr && label->get_text() != nullptr && label->get_text()[0] != u'\0';
        // A shop's rows and filled cells and the farm's boards; empty rows and cells are not.
        const char* name = child->get_name();
        const bool entry = name != nullptr && ((std::strncmp(name, "item_", 5) == 0 && std::strcmp(name, "item_0") != 0) ||
                                               std::strcmp(name, "transport_item") == 0 ||
                                               std::strncmp(name, "board_", 6) == 0);
        if ((button || text || entry) && area > 0.0f && area < backdrop) {
            (buttons != nullptr && kind == tesk::GUI::kKindButton ? *buttons : out).push_back(r);
        }
        if (!entry) {
            collectBelow(child->GetContainer(), backdrop, out, buttons, depth + 1);
        }
        // A pop-up's body (the shop's money line) is drawn over its header, apart from its children.
        if (auto* popup = dynamic_cast<Popup*>(child); popup != nullptr && popup->hasBody()) {
            collectBelow(&popup->getBody(), backdrop, out, buttons, depth + 1);
        }
    }
}

}  // namespace

void ClickableAreas::collect(tesk::GUI::Container* container, float backdrop, std::vector<tesk::Rect>& out,
                             std::vector<tesk::Rect>* buttons) {
    collectBelow(container, backdrop, out, buttons, 0);
}

}  // namespace vek
