#pragma once
// An unskinned control that shows one texture as a quad, optionally a pixel region of it and
// in one of four quarter-turn orientations. The texture belongs to the content cache.
// Cropped to fit (layout key "fit" = "crop"), the picture keeps its proportions: it fills the
// quad and loses what spills over its longer sides, around its middle.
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
    void set_cropToFit(bool crop) { cropToFit_ = crop; }
    bool get_cropToFit() const { return cropToFit_; }
    bool has_texture() const { return texture_ != nullptr; }
    Texture* get_texture() const { return texture_; }
    // Bottom-left, top-left, top-right, bottom-right.
    const std::array<Vector2f, 4>& get_corners() const { return corners_; }
    // The pixel rectangle the quad covers.
    Rect get_drawRect();
    // The texture coordinates of the four corners, the region's when it is on.
    std::array<Vector2f, 4> get_textureCoords() const;
    // The texture coordinates drawn: the above, cropped to the quad's proportions when asked, a
    // region's read half a texel inside its border.
    std::array<Vector2f, 4> get_drawCoords();

private:
    // The texture coordinates cropped to the quad's proportions when asked.
    std::array<Vector2f, 4> cropped();

    Texture* texture_ = nullptr;
    Rect region_;
    bool regionOn_ = false;
    bool cropToFit_ = false;
    std::array<Vector2f, 4> corners_;
};

}  // namespace tesk::GUI
