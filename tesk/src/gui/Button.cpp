/*
 * Draws a push button as a skinned body, an optional glyph and a caption, on the screen or as a
 * billboard in the world. Setters and layout properties store the glyph, its region and the
 * caption; Draw reads them and works from back to front. Both placements share the code that
 * submits the glyph quad and differ in how its corners are found. In the world the corners come
 * from the view matrix, on the screen from the button's rectangle. The caption borrows the font of
 * the current skin state and puts its colour back after fading it.
 */
#include "gui/Button.h"

#include <algorithm>
#include <cstring>

#include "core/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "gui/DirectXWidget.h"
#include "gui/MaterialColour.h"
#include "gui/Screen.h"
#include "gui/font/Font.h"
#include "gui/layout/Scheme.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"
#include "gui/skin/SkinState.h"
#include "platform/gfx/Types.h"
#include "resource/ContentManager.h"

namespace tesk::GUI {

namespace {

// Handed to the geometry chunk as raw memory, so the order and size of the fields must agree with
// the format code and stride given to setVertexData.
struct Vertex {
    float x, y, z, u, v;
};

}  // namespace

Button::Button(const char* name, ParentControl* parent) : Button(kKindButton, name, parent) {}

// Derived kinds of button come through here with their own kind, which later selects their skin
// and their property keys. The button starts as its own listener.
Button::Button(int32_t kind, const char* name, ParentControl* parent)
    : SkinnedControl(kind, name, parent, false), widget_(createDirectXWidget(this)) {
    listener_ = this;
    set_clickSound("store/sounds/sfx_menu_click");
    set_disabledSound("store/sounds/sfx_nothing");
}

Button::~Button() = default;

WString Button::get_caption() const {
    const char16_t* text = caption_.get_text();
    return text != nullptr ? WString(text) : WString();
}

// A region belongs to the texture it was set with, so a new glyph always starts unregioned, even
// when loading fails. A null path removes the glyph and counts as success.
bool Button::set_glyph(const char* path) {
    regionOn_ = false;
    if (path == nullptr) {
        glyph_ = nullptr;
        return true;
    }
    glyph_ = ContentManager::getInstance()->LoadTexture2D(path, false);
    return glyph_ != nullptr;
}

bool Button::set_disabledGlyph(const char* path) {
    disabledGlyph_ = path != nullptr ? ContentManager::getInstance()->LoadTexture2D(path, false) : nullptr;
    return disabledGlyph_ != nullptr;
}

bool Button::set_glyphTexture(Texture* texture) {
    glyph_ = texture;
    regionOn_ = false;
    return true;
}

// The rectangle is in texels of the texture, not in 0 to 1 coordinates. It is stored even with a
// null texture, for which the result is false.
bool Button::set_glyphRegion(Texture* texture, float left, float top, float right, float bottom) {
    glyph_ = texture;
    region_ = Rect(left, top, right, bottom);
    regionOn_ = true;
    return texture != nullptr;
}

// Keys must match exactly and unknown ones are ignored. A glyph that fails to load is not reported
// here, since the setters' results are dropped.
void Button::SetProperty(const char* name, const char* value) {
    // Layouts spell the check button's key in lower case.
    const char* glyphScaleKey = kind_ == kKindCheckButton ? "glyphscale" : "glyphScale";
    if (std::strcmp(name, "caption") == 0) {
        const WString text = utf8ToWideString(value);
        caption_.set_text(text.c_str());
    } else if (std::strcmp(name, "glyph") == 0) {
        set_glyph(value);
    } else if (std::strcmp(name, glyphScaleKey) == 0) {
        glyphScale_ = Scheme::parseNumber(value);
    } else if (std::strcmp(name, "glyph-disabled") == 0) {
        set_disabledGlyph(value);
    }
}

// When no skin control is found, the elements set earlier stay in use.
void Button::SetSkin(SkinContainer* skin, const char* skinName) {
    SkinControl* control = SkinContainer::findForWidget(skin, kind_, skinName, "GUI::Button::SetSkin()");
    if (control == nullptr) {
        return;
    }
    SetElementsSkin(control->GetElement("button-body"));
}

// Nothing is drawn until a skin state is current, because the caption takes its font from it. The
// main glyph also gates the disabled one: without glyph_, disabledGlyph_ is not shown.
void Button::Draw() {
    if (!visible_ || current_ == nullptr) {
        return;
    }
    if (widget_ != nullptr) {
        widget_->Draw();
    }
    if (glyph_ != nullptr) {
        // A billboard shows the disabled glyph while disabled even when there is none.
        Texture* shown = enabled_ ? glyph_ : disabledGlyph_;
        // On the screen a disabled button without a disabled glyph keeps its normal one. In the
        // world shown stays null, and the quad is then drawn untextured.
        if (positioning_ != kWorld && !enabled_ && disabledGlyph_ == nullptr) {
            shown = glyph_;
        }
        // The region applies to the disabled glyph too, scaled by that texture's own size, so both
        // textures need the same atlas layout.
        drawGlyph(shown, regionOn_, true);
    }
    drawCaption(true);
}

// Draws the body alone, without glyph or caption.
void Button::DrawColoured(uint32_t argb) {
    if (widget_ != nullptr) {
        widget_->DrawColoured(argb);
    }
}

// A centred square scaled from the shorter side, so the glyph keeps its shape on a wide button.
// For 200 x 100 and a scale of 0.5 the side is 50, starting 75 from the left and 25 from the top.
Rect Button::get_glyphRect() {
    const Rect r = GetAbsoluteRect();
    const float w = r.right - r.left;
    const float h = r.bottom - r.top;
    const float side = std::min(w, h) * glyphScale_;
    const float left = r.left + w / 2.0f - side / 2.0f;
    const float top = r.top + h / 2.0f - side / 2.0f;
    return Rect(left, top, left + side, top + side);
}

// Without a region this is the whole texture in texels, so callers get the same units either way.
Rect Button::get_glyphRegion() const {
    if (glyph_ == nullptr) {
        return Rect(0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (regionOn_) {
        return region_;
    }
    return Rect(0.0f, 0.0f, float(glyph_->getWidth()), float(glyph_->getHeight()));
}

Matrix4f Button::billboardView() const {
    const Matrix4f* view = get_viewMatrix();
    return view != nullptr ? *view : Matrix4f();
}

void Button::drawGlyph(Texture* texture, bool useRegion, bool clearReducible) {
    float uLeft = 0.0f, vTop = 0.0f, uRight = 1.0f, vBottom = 1.0f;
    // A texture without a size would mean dividing by zero below, so it keeps the full 0 to 1
    // range.
    if (useRegion && texture != nullptr && texture->getWidth() > 0 && texture->getHeight() > 0) {
        const float tw = float(texture->getWidth());
        const float th = float(texture->getHeight());
        // A region is a cell of an atlas: read half a texel inside its border, where smooth
        // filtering takes in nothing of the neighbouring cell.
        uLeft = (region_.left + 0.5f) / tw;
        // For a region from 0 to 32 in a texture 64 texels wide or high, the coordinates run from
        // 0.5 / 64 to 31.5 / 64, about 0.008 to 0.492.
        vTop = (region_.top + 0.5f) / th;
        uRight = (region_.right - 0.5f) / tw;
        vBottom = (region_.bottom - 0.5f) / th;
    }
    if (positioning_ == kWorld) {
        Vector3f corners[4];
        Renderer::getBillboardCorners(Vector3f(x_, y_, z_), billboardView(), width_, height_, corners);
        // Bottom-left, top-left, top-right, bottom-right; a region is seen mirrored on a billboard.
        const Vector3f quad[4] = {corners[3], corners[1], corners[0], corners[2]};
        if (useRegion) {
            std::swap(uLeft, uRight);
        }
        // These follow the corner order of quad: bottom-left, top-left, top-right, bottom-right.
        // Changing one order without the other would twist the picture.
        const float u[4] = {uLeft, uLeft, uRight, uRight};
        const float v[4] = {vBottom, vTop, vTop, vBottom};
        drawGlyphQuad(texture, quad, u, v, clearReducible);
        return;
    }
    const Rect q = get_glyphRect();
    const Vector3f quad[4] = {Vector3f(q.left, q.bottom, 0.0f), Vector3f(q.left, q.top, 0.0f),
                              Vector3f(q.right, q.top, 0.0f), Vector3f(q.right, q.bottom, 0.0f)};
    const float u[4] = {uLeft, uLeft, uRight, uRight};
    const float v[4] = {vBottom, vTop, vTop, vBottom};
    drawGlyphQuad(texture, quad, u, v, clearReducible);
}

// Corners and coordinates are matched by index and must start at the bottom-left and go round by
// way of the top-left, as the fixed index list expects. Without a renderer or a free chunk the
// glyph is skipped for this call.
void Button::drawGlyphQuad(Texture* texture, const Vector3f corners[4], const float u[4], const float v[4],
                           bool clearReducible) {
    Renderer* renderer = Screen::renderer();
    if (renderer == nullptr) {
        return;
    }
    DirectXGeometryChunk* chunk = renderer->addChunk();
    if (chunk == nullptr) {
        return;
    }
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {corners[i].x, corners[i].y, corners[i].z, u[i], v[i]};
    }
    // Two triangles sharing the diagonal from bottom-left (0) to top-right (2); on the screen both
    // wind clockwise.
    static const uint16_t kIndices[6] = {3, 0, 2, 2, 0, 1};
    chunk->setVertexData(vertices, 0x102, sizeof(Vertex), 4, true);
    chunk->setIndexData(kIndices, false, 6, true);
    ChunkMaterial& material = chunk->getDefaultMaterial();
    material.setTexturing(texture != nullptr);
    material.setLighting(false);
    material.setBlend(true);
    // With depth off the glyph lies over what was drawn earlier, so it relies on Draw putting the
    // body first.
    material.setDepth(false, false);
    if (texture != nullptr) {
        if (clearReducible) {
            texture->setReducible(false);
        }
        material.setDiffuseTexture(texture->getHandle(), gfx::Address::Clamp);
    }
    chunk->draw(2);
}

void Button::drawCaption(bool fadeWithOpacity) {
    const char16_t* text = caption_.get_text();
    if (current_->font == nullptr || text == nullptr || *text == 0) {
        return;
    }
    Font* font = current_->font;
    if (positioning_ == kWorld) {
        if (!fadeWithOpacity) {
            drawCaption3D(font);
            return;
        }
        const uint32_t colour = font->get_colour();
        // Opacity replaces the font's own alpha instead of multiplying it, and is expected to lie
        // between 0 and 1. At 0.5 the alpha is 127, so 0xFF102030 becomes 0x7F102030.
        font->set_colour((colour & 0x00FFFFFFu) | (uint32_t(opacity_ * 255.0f) << 24));
        drawCaption3D(font);
        font->set_colour(colour);
        return;
    }
    if (!fadeWithOpacity) {
        caption_.Draw(font, get_innerRect());
        return;
    }
    const uint32_t colour = font->get_colour();
    font->set_colour((colour & 0x00FFFFFFu) | (uint32_t(opacity_ * 255.0f) << 24));
    caption_.Draw(font, get_innerRect());
    // The font comes from the skin state, not from this button, so the old colour must return or
    // the fade would carry over to the next text drawn with it.
    font->set_colour(colour);
}

void Button::drawCaption3D(Font* font) {
    // The billboard, inset along the view's right and up axes as the 2-D caption is inset.
    const float leftInset = width_ * innerMargins_.left;
    // The right margin is a share of what the left one leaves. With a width of 100 and both
    // margins 0.1, the insets are 10 and 9, the text is 81 wide and its centre moves 0.5 to the
    // right.
    const float rightInset = (width_ - leftInset) * innerMargins_.right;
    const float topInset = height_ * innerMargins_.top;
    const float bottomInset = (height_ - topInset) * innerMargins_.bottom;
    const Matrix4f view = billboardView();
    // The view's right and up axes are read across its rows, at every fourth element, and
    // normalized so that the insets keep their length in world units.
    const Vector3f right = Vector3f(view[0], view[4], view[8]).normalized();
    const Vector3f up = Vector3f(view[1], view[5], view[9]).normalized();
    const Vector3f centre = Vector3f(x_, y_, z_) + right * ((leftInset - rightInset) / 2.0f) +
                            up * ((bottomInset - topInset) / 2.0f);
    Vector3f corners[4];
    Renderer::getBillboardCorners(centre, view, width_ - leftInset - rightInset,
                                  height_ - topInset - bottomInset, corners);
    // Top-right, top-left, bottom-right: the text runs from the top-left along the right axis.
    caption_.Draw3D(font, corners[0], corners[1], corners[2]);
}

}  // namespace tesk::GUI
