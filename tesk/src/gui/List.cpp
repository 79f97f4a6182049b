/*
 * Arranges child controls in a column, a centred row or a grid, clipped to the list's rectangle
 * and shifted by a scroll bar. Layout happens inside Draw: it sizes the bar from the item count,
 * reads back the offset, then places each item it reaches as a fraction of the list's size and
 * draws it at once. An item's position is therefore only as fresh as the last Draw that reached
 * it. Pointer events go to the bar when it is shown and hit, and to the items as well.
 */
#include "gui/List.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/Screen.h"

namespace tesk::GUI {

namespace {

// Pixels a row may overshoot by rounding and still take its last cell.
constexpr float kRowSlack = 0.01f;

}  // namespace

List::List(const char* name, ParentControl* parent)
    : Control(kKindList, name, parent), items_(this), scrollBar_(this) {}

List::~List() = default;

void List::AddItem(Control* control) {
    if (control == nullptr) {
        return;
    }
    // The parent is the inner container and not the list, as pointer events reach the items
    // through items_.
    control->set_parent(&items_);
    items_.addChild(control);
}

void List::Clear() {
    items_.removeAll();
    scrollBar_.reset();
}

// Clear only removes the items; this also purges the removed ones straight away.
void List::DeleteAll() {
    items_.removeAll();
    items_.purgeRemoved();
    scrollBar_.reset();
}

int32_t List::columns() const {
    // Written as a negation so that NaN is caught along with zero and negative widths.
    if (!(cellWidth_ > 0.0f)) {
        return 1;
    }
    // Whole cells that fit across: 0.25 gives 4, 0.3 gives 3, and a cell wider than the list still
    // counts as 1. The cap keeps the conversion to int32_t in range for tiny widths.
    const float count = std::floor(1.0f / cellWidth_);
    return count >= 1.0f ? int32_t(std::min(count, 1.0e6f)) : 1;
}

void List::SetProperty(const char* name, const char* value) {
    if (name == nullptr || value == nullptr || std::strcmp(name, "tablealign") != 0) {
        return;
    }
    if (std::strcmp(value, "left") == 0) {
        tableAlign_ = kAlignLeft;
    } else if (std::strcmp(value, "right") == 0) {
        tableAlign_ = kAlignRight;
    } else if (std::strcmp(value, "center") == 0) {
        tableAlign_ = kAlignCenter;
    }
}

// The skin name is ignored; the list itself has no skin and passes on a fixed one for its bar.
void List::SetSkin(SkinContainer* skin, const char*) {
    scrollBar_.SetSkin(skin, "scrollbar-default");
}

bool List::overScrollBar(int32_t x, int32_t y) {
    if (!scrollBarShown_) {
        return false;
    }
    const Rect r = scrollBar_.GetAbsoluteRect();
    const float px = float(x);
    const float py = float(y);
    return px >= r.left && px <= r.right && py >= r.top && py <= r.bottom;
}

// Enter and move both reach the items as event 2, while 0 stands for down and 1 for up.
void List::OnPointerEnter(int32_t reserved, int32_t x, int32_t y) {
    if (overScrollBar(x, y)) {
        scrollBar_.OnPointerEnter(reserved, x, y);
    }
    items_.dispatchPointer(2, x, y, 0);
}

void List::OnPointerLeave(int32_t) {
    // A point outside every item, so that the hovered item hears that the pointer left.
    items_.dispatchPointer(2, -1, -1, 0);
}

void List::OnPointerDown(int32_t reserved, int32_t x, int32_t y) {
    if (overScrollBar(x, y)) {
        scrollBar_.OnPointerDown(reserved, x, y);
    }
    items_.dispatchPointer(0, x, y, 1);
    Control::OnPointerDown(reserved, x, y);
}

void List::OnPointerUp(int32_t reserved, int32_t x, int32_t y) {
    if (overScrollBar(x, y)) {
        scrollBar_.OnPointerUp(reserved, x, y);
    }
    items_.dispatchPointer(1, x, y, 1);
    Control::OnPointerUp(reserved, x, y);
}

void List::OnPointerMove(int32_t reserved, int32_t x, int32_t y) {
    if (overScrollBar(x, y)) {
        scrollBar_.OnPointerMove(reserved, x, y);
    }
    items_.dispatchPointer(2, x, y, 0);
}

void List::OnWheelUp(int32_t, int32_t) {
    if (scrollBarShown_) {
        scrollBar_.ScrollUp();
    }
}

void List::OnWheelDown(int32_t, int32_t) {
    if (scrollBarShown_) {
        scrollBar_.ScrollDown();
    }
}

void List::Draw() {
    if (!visible_) {
        return;
    }
    const Rect r = GetAbsoluteRect();
    const float width = r.right - r.left;
    const float height = r.bottom - r.top;
    // Leaves early because the bar's placement and the layouts divide by both sides.
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    Renderer* renderer = Screen::renderer();
    if (renderer != nullptr) {
        // What is already queued must go out before the scissor is set, or it would be clipped to
        // this list too.
        renderer->flush();
        renderer->setScissorRect(r.left, r.top, r.right, r.bottom);
        renderer->setRenderState(DirectX9SceneManager::kScissorTest, 1);
    }
    // A 20-pixel bar, 10 pixels in from the right, top and bottom edges.
    scrollBar_.set_x(1.0f - 30.0f / width);
    scrollBar_.set_y(10.0f / height);
    scrollBar_.set_width(20.0f / width);
    scrollBar_.set_height((height - 20.0f) / height);
    const int32_t count = int32_t(items_.children().size());
    // Division rounded up: 7 items in 3 columns make (7 + 2) / 3 = 3 rows. Hidden items are
    // counted too.
    const int32_t rows = (count + columns() - 1) / columns();
    scrollBar_.set_contentSize(height * cellHeight_ * float(rows));
    scrollBar_.set_viewSize(height);
    if (scrollBarShown_) {
        scrollBar_.Draw();
    }
    float offset = scrollBar_.getOffset();
    // A tiny leftover offset is treated as the very top, so that the rows rest exactly on the
    // list's edge.
    if (offset <= 0.05f) {
        offset = 0.0f;
    }
    // With the bar hidden any remaining offset is ignored and the content starts at the top.
    const float top = scrollBarShown_ ? r.top - offset : r.top;
    switch (layout_) {
        case kColumn:
            layOutColumn(r, top);
            break;
        case kRow:
            layOutRow(r);
            break;
        case kGrid:
            layOutGrid(r, top);
            break;
        default:
            break;
    }
    if (renderer != nullptr) {
        // The items must be flushed while the scissor is still on; switching it off first would
        // let them draw outside the list.
        renderer->flush();
        renderer->setRenderState(DirectX9SceneManager::kScissorTest, 0);
    }
}

// top lies above the rectangle when scrolled: 50 pixels up in a list 200 high puts the first item
// at y = -0.25. Hidden items take no room, and items past the bottom edge are neither moved nor
// drawn.
void List::layOutColumn(const Rect& r, float top) {
    const float height = r.bottom - r.top;
    float y = top;
    for (Control* item : items_.children()) {
        if (!item->isVisible()) {
            continue;
        }
        item->set_y((y - r.top) / height);
        item->Draw();
        y += item->get_height() * height;
        if (y > r.bottom) {
            break;
        }
    }
}

void List::layOutRow(const Rect& r) {
    const auto& children = items_.children();
    if (children.empty()) {
        return;
    }
    const float width = r.right - r.left;
    // Centres the row as if each child were as wide as the first, hidden ones included. Three
    // children of width 0.2 start at 0.5 - 0.3 = 0.2 of the list's width.
    float x = r.left + width * (0.5f - children.front()->get_width() * float(children.size()) / 2.0f);
    for (Control* item : children) {
        if (!item->isVisible()) {
            continue;
        }
        item->set_x((x - r.left) / width);
        item->set_y(0.0f);
        item->Draw();
        x += item->get_width() * width;
        if (x > r.right) {
            break;
        }
    }
}

// Visibility belongs to the layout here: each Draw sets it for each item from its row, overwriting
// what a caller set before.
void List::layOutGrid(const Rect& r, float top) {
    const float width = r.right - r.left;
    const float height = r.bottom - r.top;
    const auto& children = items_.children();
    const size_t total = children.size();
    const size_t perRow = size_t(columns());
    const float cellW = cellWidth_ * width;
    const float cellH = cellHeight_ * height;
    auto rowStart = [&](size_t placed) {
        if (tableAlign_ != kAlignCenter) {
            return r.left;
        }
        // The last row may be short and is centred by its own count: with 5 items, 3 to a row and
        // 100-pixel cells in a 300-pixel list, the second row holds 2 and starts 50 pixels in.
        // placed never exceeds total, so the subtraction cannot wrap.
        const size_t n = std::min(perRow, total - placed);
        return r.left + width / 2.0f - cellW * float(n) / 2.0f;
    };
    float x = rowStart(0);
    float y = top;
    for (size_t i = 0; i < total; ++i) {
        Control* item = children[i];
        if (y > r.bottom) {
            item->set_visible(false);
            // Goes on instead of stopping, because the remaining items still have to be hidden.
            continue;
        }
        // A row that is partly above the top edge is still drawn and left to the scissor to cut.
        if (y + cellH >= r.top) {
            item->set_x((x - r.left) / width);
            item->set_y((y - r.top) / height);
            item->set_visible(true);
            item->Draw();
        } else {
            item->set_visible(false);  // scrolled out above
        }
        x += cellW;
        // Wraps when another cell would not fit. The slack keeps rounding from dropping the last
        // cell of a full row, which would put the rows out of step with columns() and so with the
        // scroll height.
        if (x + cellW > r.right + kRowSlack) {
            y += cellH;
            x = rowStart(i + 1);
        }
    }
}

}  // namespace tesk::GUI
