#pragma once
// A skinned push button with a caption and an optional picture (the glyph), which its own
// listener hears; also the look the check button shares. Owns its widget and caption; glyph
// textures and sounds belong to the content cache.
#include <memory>

#include "core/Matrix4f.h"
#include "gui/ControlListener.h"
#include "gui/SkinnedControl.h"
#include "gui/text/Caption.h"

namespace tesk {
class Texture;
}

namespace tesk::GUI {

class Widget;

class Button : public SkinnedControl, public ControlListener {
public:
    Button(const char* name, ParentControl* parent);
    ~Button() override;

    void Draw() override;
    void DrawColoured(uint32_t argb) override;
    void SetProperty(const char* name, const char* value) override;
    void SetSkin(SkinContainer* skin, const char* skinName) override;

    template <class... Args>
    void set_caption(const char16_t* format, const Args&... args) {
        caption_.set_textFormat(format, args...);
    }
    // Shown as it stands: never read as a format or a text key (a player's name).
    void set_plainCaption(const char16_t* text) { caption_.set_verbatim(text); }
    WString get_caption() const;
    // A null path clears the glyph; otherwise true when the texture loaded.
    bool set_glyph(const char* path);
    bool set_disabledGlyph(const char* path);
    bool set_glyphTexture(Texture* texture);
    bool set_glyphRegion(Texture* texture, float left, float top, float right, float bottom);
    // The glyph's side as a share of the button's shorter side (a layout's "glyphScale").
    void set_glyphScale(float scale) { glyphScale_ = scale; }
    float get_glyphScale() const { return glyphScale_; }
    Texture* get_glyph() const { return glyph_; }
    Texture* get_disabledGlyph() const { return disabledGlyph_; }
    // Whether the glyph shows a pixel region of its texture.
    bool hasGlyphRegion() const { return regionOn_; }
    // The pixel square the glyph covers: centred, min(width, height) x glyph scale.
    Rect get_glyphRect();
    // The part of the glyph's texture drawn, in texels: its region, else the whole texture (an
    // empty rectangle without a glyph).
    Rect get_glyphRegion() const;
    const Caption& get_captionBlock() const { return caption_; }

protected:
    // For the check button, which shares the look under its own kind.
    Button(int32_t kind, const char* name, ParentControl* parent);
    // A null texture gives an untextured quad. In the 3-D scene (positioning 2) the glyph is a
    // billboard of the control's size centred on its position, facing the camera of its view
    // matrix, and the caption is written on that billboard.
    void drawGlyph(Texture* texture, bool useRegion, bool clearReducible);
    void drawCaption(bool fadeWithOpacity);

    std::unique_ptr<Widget> widget_;
    Caption caption_;
    Texture* glyph_ = nullptr;
    Texture* disabledGlyph_ = nullptr;
    float glyphScale_ = 1.0f;
    Rect region_;
    bool regionOn_ = false;

private:
    void drawGlyphQuad(Texture* texture, const Vector3f corners[4], const float u[4], const float v[4],
                       bool clearReducible);
    void drawCaption3D(Font* font);
    // The camera's view matrix for billboards: the control's, or identity when it has none.
    Matrix4f billboardView() const;
};

}  // namespace tesk::GUI
