#pragma once
// One drawn piece of a composite control (check box, progress bar, track bar, scroll bar): a
// nameless skinned control that fills its owner unless the owner moves it, and the widget that
// draws it. The piece belongs to its widget; without a renderer there is no widget and the
// piece belongs to this object. The owner's parent-control side answers the piece's questions.
#include <cstdint>
#include <memory>

#include "gui/SkinnedControl.h"
#include "gui/Widget.h"

namespace tesk::GUI {

class CompositePart {
public:
    CompositePart(int32_t kind, ParentControl* owner);
    ~CompositePart();
    CompositePart(const CompositePart&) = delete;
    CompositePart& operator=(const CompositePart&) = delete;

    SkinnedControl* operator->() const { return control_; }
    SkinnedControl& control() const { return *control_; }
    Widget* widget() const { return widget_.get(); }
    void set_mapping(int32_t mapping);
    // Draws the piece's current skin state; nothing without a renderer.
    void Draw();

private:
    SkinnedControl* control_;
    std::unique_ptr<Widget> widget_;
};

}  // namespace tesk::GUI
