/*
 * Draws a decorated window and keeps its loose parts in place. The header and the two ornaments
 * are positioned in absolute pixels, so they do not follow the window by themselves: layout()
 * recomputes them after each move or resize and again at the start of every Draw(). The close
 * button is an ordinary child placed in fractions of the window, but Draw() takes it out of the
 * base class's pass to paint it above the header. Content added with addToBody() lives in a
 * separate container that is drawn last and that layout() reads to keep the ornaments clear of it.
 */
#include "hud/Popup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Utf.h"
#include "graphics/Texture.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/Screen.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"

namespace vek {

using tesk::Rect;
using tesk::GUI::Screen;

namespace {

// Handlers recognise the button by this name: "popup-options" gives "popup-options-close", which
// the options menu compares with. A null name gives just "-close".
std::string closeName(const char* name) { return std::string(name != nullptr ? name : "") + "-close"; }

}  // namespace

Popup::Popup(const char* name, tesk::GUI::ParentControl* parent)
    : tesk::GUI::Window(name, parent),
      header_(tesk::GUI::kKindWindow, static_cast<tesk::GUI::Container*>(this)),
      tile_(tesk::GUI::kKindWindow, static_cast<tesk::GUI::Container*>(this)),
      frame_(tesk::GUI::kKindWindow, static_cast<tesk::GUI::Container*>(this)),
      leftOrnament_(std::make_unique<tesk::GUI::Image>(nullptr, static_cast<tesk::GUI::Container*>(this))),
      rightOrnament_(std::make_unique<tesk::GUI::Image>(nullptr, static_cast<tesk::GUI::Container*>(this))),
      body_(std::make_unique<tesk::GUI::Container>(static_cast<tesk::GUI::Container*>(this))) {
    header_->set_positioning(tesk::GUI::kAbsolute);
    tile_.set_mapping(tesk::GUI::Widget::kMappingTiled);
    if (tesk::GUI::Widget* widget = tile_.widget()) {
        for (int& inset : widget->insets) {
            inset = 15;
        }
    }
    if (tesk::GUI::Widget* widget = frame_.widget()) {
        widget->insets[2] = -8;
        widget->insets[3] = -16;
    }
    for (tesk::GUI::Image* ornament : {leftOrnament_.get(), rightOrnament_.get()}) {
        ornament->set_positioning(tesk::GUI::kAbsolute);
        ornament->set_visible(true);
    }
    leftOrnament_->set_image(kDecorLeft);
    rightOrnament_->set_image(kDecorRight);
    const std::string close = closeName(name);
    // The child list owns the button; closeButton_ is only a shortcut to it, so nothing here
    // deletes it directly.
    closeButton_ = new tesk::GUI::Button(close.c_str(), static_cast<tesk::GUI::Container*>(this));
    closeButton_->set_rect(0, 0, 0, 0);
    addChild(closeButton_);
}

// Done by hand because the members are destroyed before the base class's destructor runs; children
// left to the base would outlive the header, the ornaments and the caption.
Popup::~Popup() {
    // The children go before the parts they may refer to.
    body_.reset();
    removeAll();
    purgeRemoved();
}

// Without a parent the result is an empty rectangle. Otherwise fractions become pixels: in a
// parent from 0 to 1280, x 0.25 and width 0.5 give 320 to 960.
void Popup::getRect(Rect& out) {
    Rect p;
    if (parent_ == nullptr) {
        out = Rect();
        return;
    }
    parent_->getRect(p);
    const float pw = p.right - p.left;
    const float ph = p.bottom - p.top;
    const float left = x_ * pw + p.left;
    const float top = y_ * ph + p.top;
    out = Rect(left, top, left + width_ * pw, top + height_ * ph);
}

void Popup::layout() {
    const Rect r = GetAbsoluteRect();
    const float w = r.right - r.left;
    const float h = r.bottom - r.top;
    const float sw = Screen::width();
    const float sh = Screen::height();
    // Half the header's width in whole pixels, about a quarter of the screen. At 1280 wide it is
    // 632 / 2 = 316, against a header of about 628.
    const int b = int(sw / 2.0f - 8.0f) / 2;
    // The strip's and the log's heights above the top follow the window's height as their own
    // heights do: kept in pixels, they would bring a title centred in the taller strip of a
    // 1080-pixel window down onto the log.
    const float k = sh / kDesignHeight;
    header_->set_width(sw * 0.49062f);
    header_->set_height(sh * 0.10833f);
    header_->set_x(w / 2 - float(b) + r.left + 8);
    header_->set_y(r.top - 75.0f * k);
    // One log across the banner, of two halves that meet in its middle, each at its picture's
    // shape and as tall as a tenth of the window, no longer than half the banner. Where the body
    // shows something over them (the shop's money) the halves end a gap clear of it.
    const float middle = w / 2 + r.left + 8;
    const float tallest = sh * 0.1f;
    const tesk::Texture* picture = leftOrnament_->get_texture();
    const float aspect = picture != nullptr && picture->getHeight() > 0
                             ? float(picture->getWidth()) / float(picture->getHeight())
                             : kDecorAspect;
    // At 1280 by 720 with a picture of 246 by 72, this is min(246, 316) = 246 pixels for each
    // half.
    const float whole = std::min(tallest * aspect, float(b));
    const float bandTop = r.top - 35.0f * k;
    // How far each half's inner end stays from the middle. One value serves both halves, so the
    // log remains symmetrical even when the obstacle is off centre.
    float cut = 0.0f;
    if (header_on_) {
        const Rect band(middle - whole, bandTop, middle + whole, bandTop + tallest);
        // Only visible body children with a real area that overlap the uncut log count; touching
        // edges do not.
        for (tesk::GUI::Control* shown : body_->children()) {
            if (shown == nullptr || !shown->isVisible()) {
                continue;
            }
            const Rect o = shown->GetAbsoluteRect();
            if (o.right > o.left && o.bottom > o.top && o.left < band.right && band.left < o.right &&
                o.top < band.bottom && band.top < o.bottom) {
                const float gap = kLogGap * tallest;
                // Takes the farther side of the obstacle. With a log 72 high the gap is 14.4, so a
                // child from 50 left to 30 right of the middle asks for 64.4 and 44.4, and the cut
                // becomes 64.4.
                cut = std::max({cut, middle - (o.left - gap), (o.right + gap) - middle});
            }
        }
    }
    // A cut half shrinks as a whole and keeps its aspect: 246 less 64.4 leaves 181.6 long and
    // about 53 high, centred in the 72-pixel band. A cut longer than the half leaves length 0, not
    // a negative size.
    const float length = std::max(0.0f, whole - cut);
    const float tall = length / aspect;
    const float logTop = bandTop + (tallest - tall) / 2.0f;
    const float past = kDecorFlatEnd * length;
    leftOrnament_->set_x(middle - cut + past - length);
    leftOrnament_->set_y(logTop);
    leftOrnament_->set_width(length);
    leftOrnament_->set_height(tall);
    rightOrnament_->set_x(middle + cut - past);
    rightOrnament_->set_y(logTop);
    rightOrnament_->set_width(length);
    rightOrnament_->set_height(tall);
    // The button's place is a fraction of the window, so an empty window would divide by zero; it
    // then keeps its previous place. The 86-pixel button starts 47 pixels inside the right edge
    // and 36 above the top, so it sticks out 39 to the right.
    if (w > 0 && h > 0) {
        closeButton_->set_x(1.0f - 47.0f / w);
        closeButton_->set_y(-36.0f / h);
        closeButton_->set_width(86.0f / w);
        closeButton_->set_height(86.0f / h);
    }
    extendBounds(closeButton_->GetAbsoluteRect());
}

void Popup::Draw() {
    if (!visible_) {
        return;
    }
    // Repeated each frame because body children can move, appear or hide without any setter of
    // this window being called.
    layout();
    if (body_on_) {
        tile_.Draw();
        frame_.Draw();
    }
    // Hidden during the base class's pass so that it is not painted under the header; it is shown
    // and drawn below only when the button is switched on, and otherwise stays hidden.
    closeButton_->set_visible(false);
    tesk::GUI::Window::Draw();
    // The window's own bounds step forgets the overhang; the close button must keep the pointer.
    extendBounds(closeButton_->GetAbsoluteRect());
    if (header_on_) {
        header_.Draw();
        leftOrnament_->Draw();
        rightOrnament_->Draw();
        // Needs both a text and a font; without a skin there is no font and the caption is left
        // out.
        if (caption_.get_text() != nullptr && captionFont_ != nullptr) {
            caption_.Draw(captionFont_, getCaptionBox());
        }
    }
    if (closeButton_on_) {
        closeButton_->BringToFront();
        closeButton_->set_visible(true);
        closeButton_->Draw();
    }
    body_->draw();
}

// Sets the flag alone and does not go through set_visible().
void Popup::Show() { visible_ = true; }

void Popup::set_visible(bool visible) {
    // The base class hears only of real changes, so repeated calls with the same value have no
    // effect.
    if (visible != visible_) {
        tesk::GUI::Window::set_visible(visible);
    }
}

// Like the other three setters, updates the base first, since layout() reads the new rectangle
// from it.
void Popup::set_width(float width) {
    tesk::GUI::Window::set_width(width);
    layout();
}

void Popup::set_height(float height) {
    tesk::GUI::Window::set_height(height);
    layout();
}

void Popup::set_x(float x) {
    tesk::GUI::Window::set_x(x);
    layout();
}

void Popup::set_y(float y) {
    tesk::GUI::Window::set_y(y);
    layout();
}

void Popup::SetProperty(const char* name, const char* value) {
    tesk::GUI::Window::SetProperty(name, value);
    if (name == nullptr || value == nullptr) {
        return;
    }
    // Only the exact text "true" switches a part on; any other value, "1" or "True" included,
    // switches it off.
    const bool on = std::strcmp(value, "true") == 0;
    if (std::strcmp(name, "caption") == 0) {
        const tesk::WString text = tesk::utf8ToWideString(value);
        caption_.set_text(text.c_str());
    } else if (std::strcmp(name, "header") == 0) {
        header_on_ = on;
    } else if (std::strcmp(name, "closebutton") == 0) {
        closeButton_on_ = on;
    } else if (std::strcmp(name, "body") == 0) {
        body_on_ = on;
    }
}

void Popup::SetSkin(tesk::GUI::SkinContainer* skin, const char* skinName) {
    captionFont_ = skin != nullptr ? skin->getDefaultFont() : nullptr;
    if (captionFont_ != nullptr) {
        // The colour is set on the font object itself, which is the skin's default font and not a
        // copy for this window.
        captionFont_->set_colour(0xFF000000u);
    }
    tesk::GUI::SkinControl* control = tesk::GUI::SkinContainer::findForWidget(
        skin, tesk::GUI::kKindWindow, skinName, "vek::Popup::SetSkin()");
    // Without a matching skin entry the parts keep the elements they had, though the caption font
    // has already been replaced.
    if (control == nullptr) {
        return;
    }
    header_->SetElementsSkin(control->GetElement("popup-header"));
    tile_->SetElementsSkin(control->GetElement("popup-tile"));
    frame_->SetElementsSkin(control->GetElement("popup-frame"));
    closeButton_->SetSkin(skin, "button-close");
}

Rect Popup::getCaptionBox() const {
    const Rect h = header_->GetAbsoluteRect();
    const float* m = captionMargins_;
    // Margins are added to all four edges, so positive values move the left and top inwards, while
    // the right and bottom need negative ones.
    return Rect(h.left + m[0], h.top + m[1], h.right + m[2], h.bottom + m[3]);
}

void Popup::setCaptionMargins(float left, float top, float right, float bottom) {
    // Turned into pixels at the screen size of this moment, so a later change of size needs a new
    // call. At 1280 wide, a right margin of -0.05 becomes -64.
    captionMargins_[0] = left * Screen::width();
    captionMargins_[1] = top * Screen::height();
    captionMargins_[2] = right * Screen::width();
    captionMargins_[3] = bottom * Screen::height();
}

// Searches the body container, which is separate from the window's own children; the close button
// is not found here.
tesk::GUI::Control* Popup::findInBody(const char* name) const { return body_->findControl(name); }

void Popup::addToBody(tesk::GUI::Control* control) { body_->addChild(control); }

tesk::GUI::Control* createPopup(const char* name, tesk::GUI::ParentControl* parent) { return new Popup(name, parent); }

}  // namespace vek
