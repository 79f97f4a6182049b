/*
 * Pairs a piece with the widget that draws it and settles which side deletes the piece.
 */
#include "gui/CompositePart.h"

#include "gui/DirectXWidget.h"

namespace tesk::GUI {

// control_ is declared before widget_, so it is already set when the widget is created from it.
CompositePart::CompositePart(int32_t kind, ParentControl* owner)
    : control_(new SkinnedControl(kind, "", owner, true)), widget_(createDirectXWidget(control_)) {}

CompositePart::~CompositePart() {
    if (widget_ != nullptr) {
        widget_.reset();  // deletes the piece
    } else {
        delete control_;
    }
}

void CompositePart::set_mapping(int32_t mapping) {
    if (widget_ != nullptr) {
        widget_->set_mapping(mapping);
    }
}

void CompositePart::Draw() {
    if (widget_ != nullptr) {
        widget_->Draw();
    }
}

}  // namespace tesk::GUI
