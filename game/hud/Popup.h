#pragma once
// The game's decorated window, the frame of the shop, pause, options, help and confirmations:
// a tiled body with a frame, a header strip with a caption over a log (two ornaments, its
// halves), and an optional close button ("<name>-close") that sticks out of the top-right corner
// and still takes the pointer. Layouts create it under the class name "VEKPopup" (registered at
// start-up with createPopup). Owned by its parent container; owns its parts, ornaments, close
// button (as a child), caption and body container; the caption font is the skin's shared default
// font.
// Main thread only.
#include <memory>

#include "gui/CompositePart.h"
#include "gui/Window.h"
#include "gui/text/Caption.h"

namespace tesk::GUI {
class Button;
class Control;
class Font;
class Image;
class ParentControl;
}  // namespace tesk::GUI

namespace vek {

class Popup : public tesk::GUI::Window {
public:
    static constexpr const char* kClassName = "VEKPopup";
    static constexpr const char* kDecorLeft = "store/textures/ui/decor_left.png";
    static constexpr const char* kDecorRight = "store/textures/ui/decor_right.png";
    // The logs' width to height, as their pictures are made, for a picture that did not load; the
    // gap the logs keep from what the body shows over them, in logs' heights; the window height
    // the banner's pixel offsets are given for.
    static constexpr float kDecorAspect = 246.0f / 72.0f;
    // The share of a log's picture that lies clear past its flat end, as the pictures are made:
    // the halves reach that far past the middle so that their flat ends meet.
    static constexpr float kDecorFlatEnd = 4.0f / 246.0f;
    static constexpr float kLogGap = 0.2f;
    static constexpr float kDesignHeight = 720.0f;

    Popup(const char* name, tesk::GUI::ParentControl* parent);
    ~Popup() override;

    void Draw() override;
    void Show() override;
    void set_visible(bool visible) override;
    void set_width(float width) override;
    void set_height(float height) override;
    void set_x(float x) override;
    void set_y(float y) override;
    void SetProperty(const char* name, const char* value) override;
    void SetSkin(tesk::GUI::SkinContainer* skin, const char* skinName) override;
    // The children's rectangle: x, y, width and height read as fractions of the parent's.
    void getRect(tesk::Rect& out) override;

    // Fractions of the window: left and right times its width, top and bottom times its height.
    void setCaptionMargins(float left, float top, float right, float bottom);
    tesk::GUI::Control* findInBody(const char* name) const;
    // Takes ownership of control.
    void addToBody(tesk::GUI::Control* control);
    // Places the ornaments, the header and the close button and grows the pointer bounds.
    void layout();

    tesk::GUI::Button* getCloseButton() const { return closeButton_; }
    tesk::GUI::Image* getLeftOrnament() const { return leftOrnament_.get(); }
    tesk::GUI::Image* getRightOrnament() const { return rightOrnament_.get(); }
    const tesk::GUI::CompositePart& getHeader() const { return header_; }
    tesk::GUI::Container& getBody() { return *body_; }
    const tesk::GUI::Caption& getCaption() const { return caption_; }
    // The font and the rectangle the caption is drawn with (the header strip and its margins).
    const tesk::GUI::Font* getCaptionFont() const { return captionFont_; }
    tesk::Rect getCaptionBox() const;
    bool hasHeader() const { return header_on_; }
    bool hasBody() const { return body_on_; }
    bool hasCloseButton() const { return closeButton_on_; }

private:
    tesk::GUI::CompositePart header_;
    tesk::GUI::CompositePart tile_;
    tesk::GUI::CompositePart frame_;
    std::unique_ptr<tesk::GUI::Image> leftOrnament_;
    std::unique_ptr<tesk::GUI::Image> rightOrnament_;
    tesk::GUI::Button* closeButton_;  // a child of the window's container
    tesk::GUI::Caption caption_;
    tesk::GUI::Font* captionFont_ = nullptr;
    float captionMargins_[4] = {0, 0, 0, 0};
    bool header_on_ = true;
    bool body_on_ = true;
    bool closeButton_on_ = false;
    std::unique_ptr<tesk::GUI::Container> body_;
};

// The control factory's creator for "VEKPopup": a new Popup that the caller owns.
tesk::GUI::Control* createPopup(const char* name, tesk::GUI::ParentControl* parent);

}  // namespace vek
