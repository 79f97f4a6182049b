#pragma once
// A scrolling collection of item controls inside a clipped rectangle, laid out as a column, a
// row or a grid of equal cells, with a scroll bar along its right edge. Owns its item
// container (and so its items) and its scroll bar; added items get the item container as
// their parent, so their fractions refer to the list's rectangle.
#include <cstdint>

#include "gui/Container.h"
#include "gui/Control.h"
#include "gui/ParentControl.h"
#include "gui/ScrollBar.h"

namespace tesk::GUI {

class List : public Control, public ParentControl {
public:
    enum Layout : int32_t { kColumn = 0, kRow = 1, kGrid = 2 };
    enum TableAlign : int32_t { kAlignRight = 0, kAlignLeft = 1, kAlignCenter = 2 };

    List(const char* name, ParentControl* parent);
    ~List() override;

    void Draw() override;
    bool IsContainer() const override { return true; }
    Container* GetContainer() override { return &items_; }
    void OnPointerEnter(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerLeave(int32_t reserved) override;
    void OnPointerDown(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerUp(int32_t reserved, int32_t x, int32_t y) override;
    void OnPointerMove(int32_t reserved, int32_t x, int32_t y) override;
    void OnWheelUp(int32_t x, int32_t y) override;
    void OnWheelDown(int32_t x, int32_t y) override;
    void SetProperty(const char* name, const char* value) override;
    // The list takes no skin of its own; its scroll bar always uses "scrollbar-default".
    void SetSkin(SkinContainer* skin, const char* skinName) override;

    // Takes ownership of control.
    void AddItem(Control* control);
    // Removed items are deleted when the container purges them.
    void Clear();
    void DeleteAll();
    void set_layout(int32_t layout) { layout_ = layout; }
    void set_cellSize(float width, float height) {
        cellWidth_ = width;
        cellHeight_ = height;
    }
    void set_scrollBarShown(bool shown) { scrollBarShown_ = shown; }
    int32_t get_layout() const { return layout_; }
    int32_t get_tableAlign() const { return tableAlign_; }
    // Cells per grid row: never below one, whatever the cell width.
    int32_t columns() const;
    ScrollBar& scrollBar() { return scrollBar_; }

    void getRect(Rect& out) override { out = GetAbsoluteRect(); }
    const Matrix4f* getWorldMatrix() override { return get_worldMatrix(); }
    const Matrix4f* getViewMatrix() override { return get_viewMatrix(); }
    const Matrix4f* getProjectionMatrix() override { return get_projectionMatrix(); }

private:
    bool overScrollBar(int32_t x, int32_t y);
    void layOutColumn(const Rect& r, float top);
    void layOutRow(const Rect& r);
    void layOutGrid(const Rect& r, float top);

    Container items_;
    int32_t layout_ = kColumn;
    ScrollBar scrollBar_;
    bool scrollBarShown_ = true;
    float cellWidth_ = 0.25f;
    float cellHeight_ = 0.25f;
    int32_t tableAlign_ = kAlignRight;
};

}  // namespace tesk::GUI
