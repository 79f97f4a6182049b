#pragma once
// An unskinned control that shows one texture as a quad, optionally a pixel region of it and
// in one of four quarter-turn orientations. The texture belongs to the content cache.
// Cropped to fit (layout key "fit" = "crop"), the picture keeps its proportions: it fills the
// quad and loses what spills over its longer sides, around its middle. Fitted whole ("fit" =
// "whole"), it keeps its proportions and all of itself: the quad shrinks to its shape inside the
// control's rectangle, about the same middle, so a window of any shape draws it undistorted.
#include <array>

#include "core/Vector2f.h"
#include "gui/Control.h"

namespace tesk {
class Texture;
}

namespace tesk::GUI {

class Image : public Control {
public:
    Image(const char* name, ParentControl* parent);

    void Draw() override;
    void SetProperty(const char* name, const char* value) override;

    // A null path drops the texture; true when a texture is set.
    bool set_image(const char* path);
    bool set_texture(Texture* texture);
    bool set_textureRegion(Texture* texture, float left, float top, float right, float bottom);
    // 0 to 3 quarter turns; other values change nothing.
    void set_rotation(int32_t turns);
    // How the picture meets a quad of another shape: stretched over it, cropped to fill it, or
    // whole inside it.
    enum Fit : int32_t { kFitStretch = 0, kFitCrop = 1, kFitWhole = 2 };
    void set_fit(Fit fit) { fit_ = fit; }
    Fit get_fit() const { return fit_; }
    void set_cropToFit(bool crop) { fit_ = crop ? kFitCrop : kFitStretch; }
    bool get_cropToFit() const { return fit_ == kFitCrop; }
    bool has_texture() const { return texture_ != nullptr; }
    Texture* get_texture() const { return texture_; }
    // Bottom-left, top-left, top-right, bottom-right.
    const std::array<Vector2f, 4>& get_corners() const { return corners_; }
    // The pixel rectangle the quad covers: the control's rectangle, or the picture's shape inside
    // it when fitted whole.
    Rect get_drawRect();
    // The texture coordinates of the four corners, the region's when it is on.
    std::array<Vector2f, 4> get_textureCoords() const;
    // The texture coordinates drawn: the above, cropped to the quad's proportions when asked, a
    // region's read half a texel inside its border.
    std::array<Vector2f, 4> get_drawCoords();

private:
    // The rectangle the control's positioning gives.
    Rect roomRect();
    // The picture's width and height in texels as the quad shows them (its region and quarter
    // turn applied); false without a texture.
    bool shownSize(float& width, float& height) const;
    // The texture coordinates cropped to the quad's proportions when asked.
    std::array<Vector2f, 4> cropped();

    Texture* texture_ = nullptr;
    Rect region_;
    bool regionOn_ = false;
    Fit fit_ = kFitStretch;
    std::array<Vector2f, 4> corners_;
};

}  // namespace tesk::GUI
