/*
 * Draws one texture, or a pixel region of it, as a two-triangle quad. Draw asks get_drawRect for
 * the screen rectangle and get_drawCoords for the matching texture corners, and both work from the
 * same fit mode: fitting whole changes the rectangle, cropping changes the coordinates, stretching
 * changes neither. Corners run bottom-left, top-left, top-right, bottom-right throughout, and the
 * vertex, index and crop tables depend on that order. Nothing is cached between draws, so a change
 * of texture, region or size shows in the next one.
 */
#include "gui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "gui/MaterialColour.h"
#include "gui/ParentControl.h"
#include "gui/Screen.h"
#include "platform/gfx/Types.h"
#include "resource/ContentManager.h"

namespace tesk::GUI {

namespace {

// The field order and the 20-byte size must stay in step with the format and stride given to
// setVertexData in Draw.
struct Vertex {
    float x, y, z, u, v;
};

// Each row gives the texture corner shown at each quad corner and is the row before it shifted by
// one place. In row 1 the texture's top-left (0, 0) lands on the quad's top-right, a quarter turn
// clockwise.
constexpr std::array<std::array<Vector2f, 4>, 4> kTurns = {{
    {Vector2f(0, 1), Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1)},
    {Vector2f(1, 1), Vector2f(0, 1), Vector2f(0, 0), Vector2f(1, 0)},
    {Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1), Vector2f(0, 0)},
    {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)},
}};

}  // namespace

Image::Image(const char* name, ParentControl* parent)
    : Control(kKindImage, name, parent), corners_(kTurns[0]) {}

bool Image::set_image(const char* path) {
    // Switched off so that the pixel region of an earlier texture is not applied to the new one;
    // set_texture does the same.
    regionOn_ = false;
    texture_ = path != nullptr ? ContentManager::getInstance()->LoadTexture2D(path, false) : nullptr;
    return texture_ != nullptr;
}

bool Image::set_texture(Texture* texture) {
    regionOn_ = false;
    texture_ = texture;
    return texture_ != nullptr;
}

// The rectangle is in texels and is divided by the texture's size only when coordinates are asked
// for.
bool Image::set_textureRegion(Texture* texture, float left, float top, float right, float bottom) {
    region_ = Rect(left, top, right, bottom);
    regionOn_ = true;
    texture_ = texture;
    return texture_ != nullptr;
}

void Image::set_rotation(int32_t turns) {
    if (turns >= 0 && turns <= 3) {
        corners_ = kTurns[size_t(turns)];
    }
}

// Neither name nor a "fit" value may be null, since both go to strcmp. An unknown fit word selects
// stretching.
void Image::SetProperty(const char* name, const char* value) {
    if (std::strcmp(name, "image") == 0) {
        set_image(value);
    } else if (std::strcmp(name, "fit") == 0) {
        set_fit(std::strcmp(value, "crop") == 0    ? kFitCrop
                : std::strcmp(value, "whole") == 0 ? kFitWhole
                                                   : kFitStretch);
    }
}

Rect Image::get_drawRect() {
    const Rect room = roomRect();
    float pictureWidth = 0.0f, pictureHeight = 0.0f;
    const float width = room.right - room.left;
    const float height = room.bottom - room.top;
    // Without a texture or a measurable size there are no proportions to keep, so the full room is
    // returned; this also keeps the divisions below away from zero.
    if (fit_ != kFitWhole || width <= 0.0f || height <= 0.0f || !shownSize(pictureWidth, pictureHeight)) {
        return room;
    }
    // The smaller scale is the one at which both sides fit. A 50x50 picture in a 200x100 room gets
    // min(4, 2) = 2, so it is drawn 100x100 and starts 50 pixels in from the left.
    const float scale = std::min(width / pictureWidth, height / pictureHeight);
    const float x = room.left + (width - pictureWidth * scale) * 0.5f;
    const float y = room.top + (height - pictureHeight * scale) * 0.5f;
    return Rect(x, y, x + pictureWidth * scale, y + pictureHeight * scale);
}

bool Image::shownSize(float& width, float& height) const {
    if (texture_ == nullptr) {
        return false;
    }
    // Spans of the picture along the quad's width (bottom-left to bottom-right) and height
    // (bottom-left to top-left), in texels, so that regions and quarter turns are measured alike.
    const std::array<Vector2f, 4> uv = get_textureCoords();
    const float tw = float(texture_->getWidth());
    const float th = float(texture_->getHeight());
    // A quarter turn swaps the sides by itself: for a 64x32 texture at turn 1 the bottom edge runs
    // along v only, which gives a width of 32 and a height of 64.
    width = std::hypot((uv[3].x - uv[0].x) * tw, (uv[3].y - uv[0].y) * th);
    height = std::hypot((uv[1].x - uv[0].x) * tw, (uv[1].y - uv[0].y) * th);
    return width > 0.0f && height > 0.0f;
}

// In percent mode positions and sizes are fractions of the parent: x_ = 0.25 in a parent 400 wide
// that starts at 100 gives 200. In absolute mode they are pixels, used without the parent's
// offset.
Rect Image::roomRect() {
    if (positioning_ == kPercents) {
        Rect p;
        if (parent_ != nullptr) {
            parent_->getRect(p);
        }
        const float pw = p.right - p.left;
        const float ph = p.bottom - p.top;
        const float x = x_ * pw + p.left;
        const float y = y_ * ph + p.top;
        return Rect(x, y, x + width_ * pw, y + height_ * ph);
    }
    if (positioning_ == kAbsolute) {
        return Rect(x_, y_, x_ + width_, y_ + height_);
    }
    return GetAbsoluteRect();
}

std::array<Vector2f, 4> Image::get_textureCoords() const {
    // The zero-size test guards the divisions below. The quarter turn in corners_ is used on this
    // path only; a region returns its own upright corners.
    if (!regionOn_ || texture_ == nullptr || texture_->getWidth() == 0 || texture_->getHeight() == 0) {
        return corners_;
    }
    const float tw = float(texture_->getWidth());
    const float th = float(texture_->getHeight());
    return {Vector2f(region_.left / tw, region_.bottom / th), Vector2f(region_.left / tw, region_.top / th),
            Vector2f(region_.right / tw, region_.top / th),
            Vector2f(region_.right / tw, region_.bottom / th)};
}

// The inset comes after cropping, so it moves the corners really drawn. A whole texture needs
// none, because Draw clamps addressing at its edges.
std::array<Vector2f, 4> Image::get_drawCoords() {
    std::array<Vector2f, 4> uv = cropped();
    if (regionOn_ && texture_ != nullptr && texture_->getWidth() > 0 && texture_->getHeight() > 0) {
        // A region is a cell of an atlas: smooth filtering at its very border would mix in a line
        // of the neighbouring cell, so it is read from half a texel inside.
        const float halfU = 0.5f / float(texture_->getWidth());
        const float halfV = 0.5f / float(texture_->getHeight());
        const Vector2f middle((uv[0].x + uv[2].x) * 0.5f, (uv[0].y + uv[2].y) * 0.5f);
        for (Vector2f& corner : uv) {
            // Comparing with the middle moves a corner inward whichever side it is on. For a
            // region 0 to 16 of a 64-texel width, u goes from 0 and 0.25 to about 0.008 and 0.242.
            corner.x += corner.x < middle.x ? halfU : -halfU;
            corner.y += corner.y < middle.y ? halfV : -halfV;
        }
    }
    return uv;
}

std::array<Vector2f, 4> Image::cropped() {
    std::array<Vector2f, 4> uv = get_textureCoords();
    const Rect r = get_drawRect();
    const float quadWidth = r.right - r.left;
    const float quadHeight = r.bottom - r.top;
    float pictureWidth = 0.0f, pictureHeight = 0.0f;
    if (fit_ != kFitCrop || quadWidth <= 0.0f || quadHeight <= 0.0f || !shownSize(pictureWidth, pictureHeight)) {
        return uv;
    }
    // The quad's sides as steps in texture space; working along them lets the same arithmetic crop
    // a turned picture.
    const Vector2f across(uv[3].x - uv[0].x, uv[3].y - uv[0].y);
    const Vector2f up(uv[1].x - uv[0].x, uv[1].y - uv[0].y);
    // Compares the quad's shape with the picture's. A square picture in a 200x100 quad gives 2, so
    // the full width is kept and half the height, v from 0.25 to 0.75. At least one of the two
    // shares stays 1.
    const float ratio = (quadWidth / quadHeight) / (pictureWidth / pictureHeight);
    const float keepAcross = std::min(1.0f, ratio);
    const float keepUp = std::min(1.0f, 1.0f / ratio);
    const Vector2f middle((uv[0].x + uv[2].x) * 0.5f, (uv[0].y + uv[2].y) * 0.5f);
    // Bottom-left, top-left, top-right, bottom-right: their sides of the middle.
    constexpr float kSideAcross[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    constexpr float kSideUp[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
    for (size_t i = 0; i < 4; ++i) {
        const float a = kSideAcross[i] * keepAcross;
        const float u = kSideUp[i] * keepUp;
        uv[i] = Vector2f(middle.x + a * across.x + u * up.x, middle.y + a * across.y + u * up.y);
    }
    return uv;
}

void Image::Draw() {
    if (texture_ == nullptr || !visible_) {
        return;
    }
    Renderer* renderer = Screen::renderer();
    if (renderer == nullptr) {
        return;
    }
    DirectXGeometryChunk* chunk = renderer->addChunk();
    if (chunk == nullptr) {
        return;
    }
    const Rect r = get_drawRect();
    const std::array<Vector2f, 4> uv = get_drawCoords();
    const Vertex vertices[4] = {{r.left, r.bottom, 0.0f, uv[0].x, uv[0].y},
                                {r.left, r.top, 0.0f, uv[1].x, uv[1].y},
                                {r.right, r.top, 0.0f, uv[2].x, uv[2].y},
                                {r.right, r.bottom, 0.0f, uv[3].x, uv[3].y}};
    static const uint16_t kIndices[6] = {3, 0, 2, 2, 0, 1};
    chunk->setVertexData(vertices, 0x102, sizeof(Vertex), 4, true);
    chunk->setIndexData(kIndices, false, 6, true);
    ScreenLook look;
    // Opacity becomes the alpha byte over white, rounded down: 0.5 gives 0x7FFFFFFF. The shift
    // relies on opacity_ lying between 0 and 1.
    look.colour = toMaterialColour((uint32_t(opacity_ * 255.0f) << 24) | 0x00FFFFFFu);
    look.texture = texture_->getHandle();
    look.address = gfx::Address::Clamp;
    look.depth = true;  // an image keeps the draw record's depth switches
    chunk->getDefaultMaterial().setScreenLook(look);
    chunk->draw(2);
    renderer->flush();
}

}  // namespace tesk::GUI
