/*
 * Draws a skinned control as a grid of 4 by 4 vertices, nine patches in which the borders can keep
 * their size while the middle stretches. build computes the screen rectangle, then the vertex
 * positions, then the texture coordinates, and the later steps use results of the earlier ones.
 * Draw and DrawColoured both go through BuildVertices and differ in the index table and material:
 * one is textured with the control's opacity, the other a solid colour. The vertices are kept in
 * the widget, so a step that skips a case leaves the values of the previous build in place.
 */
#include "gui/DirectXWidget.h"

#include <algorithm>
#include <cmath>

#include "core/DeviceManager.h"
#include "core/MathFunctions.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "gui/MaterialColour.h"
#include "gui/ParentControl.h"
#include "gui/Screen.h"
#include "gui/SkinnedControl.h"
#include "gui/skin/SkinState.h"
#include "platform/gfx/Types.h"

namespace tesk::GUI {

namespace {

// Builds two triangles for each of the nine cells, 54 indices in all. Both variants cover the same
// cells with the same winding and differ in the shared edge: for cell 0 the triangles are 0,1,4
// and 5,4,1, or 1,5,0 and 5,4,0.
std::array<uint16_t, 54> makeIndices(bool otherDiagonal) {
    std::array<uint16_t, 54> out{};
    size_t n = 0;
    // The top left vertex of each cell. 3, 7 and 11 are missing because they lie in the last
    // column and have no cell to their right.
    for (uint16_t i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        const uint16_t tri[6] = {otherDiagonal ? uint16_t(i + 1) : i,
                                 otherDiagonal ? uint16_t(i + 5) : uint16_t(i + 1),
                                 otherDiagonal ? i : uint16_t(i + 4),
                                 uint16_t(i + 5),
                                 uint16_t(i + 4),
                                 otherDiagonal ? i : uint16_t(i + 1)};
        for (uint16_t v : tri) {
            out[n++] = v;
        }
    }
    return out;
}

// A t outside 0 to 1 lands on p or q instead of running past them.
float lerpClamped(float p, float q, float t) { return p + (q - p) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// Built on the first call and shared by all widgets, so the data pointer passed to a chunk stays
// valid.
const std::array<uint16_t, 54>& DirectXWidget::indices() {
    static const std::array<uint16_t, 54> table = makeIndices(false);
    return table;
}

// Returns null under another renderer, so the caller has to check the result.
std::unique_ptr<Widget> createDirectXWidget(SkinnedControl* control) {
    if (DeviceManager::getInstance()->getRendererType() != DeviceManager::kRendererDirect3D9) {
        return nullptr;
    }
    return std::make_unique<DirectXWidget>(control);
}

// Returns false, with the vertices untouched, when the control has no current skin state.
// get_positioning is used rather than the stored mode, so an anchored control is laid out in
// pixels.
bool DirectXWidget::build() {
    SkinnedControl& c = *control_;
    const SkinState* state = c.get_current();
    if (state == nullptr) {
        return false;
    }
    const int32_t positioning = c.get_positioning();
    const int32_t* border = state->borders;

    // Step 1: the screen rectangle.
    float left, top, right, bottom;
    if (positioning == kPercents || positioning == kNone) {
        const Rect p = c.GetControlAbsoluteRect();
        const float pw = p.right - p.left;
        const float ph = p.bottom - p.top;
        left = c.get_x() * pw + p.left + float(insets[0]);
        top = c.get_y() * ph + p.top + float(insets[1]);
        // The right edge is measured from the inset left edge, so insets[0] shifts the rectangle
        // and insets[2] narrows it. For a width of 100 at 0 with both at 4, left is 4 and right is
        // 100 + 4 - 4 = 100.
        right = c.get_width() * pw + left - float(insets[2]);
        bottom = c.get_height() * ph + top - float(insets[3]);
    } else if (positioning == kProjected) {
        Renderer* renderer = Screen::renderer();
        Vector3f out;
        if (renderer != nullptr) {
            renderer->project(Vector3f(c.get_x(), c.get_y(), c.get_z()), out, c.get_worldMatrix(),
                              c.get_viewMatrix(), c.get_projectionMatrix());
        }
        // Stored without the screen offset, which step 2 adds to the columns and rows. Insets do
        // not apply in this mode.
        c.set_projected(out.x, out.y);
        left = out.x - c.get_width() / 2.0f;
        right = out.x + c.get_width() / 2.0f;
        top = out.y - c.get_height() / 2.0f;
        bottom = out.y + c.get_height() / 2.0f;
    } else {
        left = c.get_x() + float(insets[0]);
        top = c.get_y() + float(insets[1]);
        right = c.get_width() + left - float(insets[2]);
        bottom = c.get_height() + top - float(insets[3]);
    }

    // Step 2: positions.
    ParentControl* parent = c.get_parent();
    const bool flat = positioning == kPercents || positioning == kAbsolute || positioning == kProjected;
    // A flat control inside a parent placed in the world lies in the parent's plane. The quad is
    // centred on the parent's position, so just the size of the rectangle from step 1 matters
    // here, not its place.
    if (flat && parent != nullptr && parent->getPositioning() == kWorld) {
        Matrix3f r;
        parent->getRotation(r);
        Vector3f p;
        parent->getPosition(p);
        const float* m = r.m;
        const float hw = (right - left) / 2.0f;
        const float hh = (bottom - top) / 2.0f;
        const Vector3f X(m[0], m[3], m[6]);
        const Vector3f Y(m[1], m[4], m[7]);
        const Vector3f corners[4] = {p + X * hw + Y * hh, p - X * hw + Y * hh, p + X * hw - Y * hh,
                                     p - X * hw - Y * hh};
        // Maps the 16 vertices onto four corners. Only the middle cell (5, 6, 9, 10) keeps an
        // area; the border cells collapse and draw nothing.
        const int quadrant[16] = {0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3};
        for (int k = 0; k < 16; ++k) {
            const Vector3f& v = corners[quadrant[k]];
            vertices_[size_t(k)].x = v.x;
            vertices_[size_t(k)].y = v.y;
            vertices_[size_t(k)].z = v.z;
        }
    } else if (flat) {
        float cols[4], rows[4];
        // In orientation 1 the border values move round by one side: border[0] is at the top,
        // border[1] left, border[2] at the bottom and border[3] right. Otherwise they run left,
        // top, right, bottom.
        if (c.get_orientation() == 1) {
            cols[0] = left;
            cols[1] = left + float(border[1]);
            cols[2] = right - float(border[3]);
            cols[3] = right;
            rows[0] = top;
            rows[1] = top + float(border[0]);
            rows[2] = bottom - float(border[2]);
            rows[3] = bottom;
            // Keeps the rows in order when the control is shorter than its borders. With top 0,
            // bottom 10 and borders 8 and 6, the inner rows start at 8 and 4 and both end at 4, so
            // the patches do not overlap.
            if (rows[1] > rows[2]) {
                rows[1] = rows[2];
            }
            if (rows[1] > bottom) {
                rows[1] = rows[2] = bottom;
            }
            // With a bottom border of 14 on that height of 10, the inner rows would sit at -4,
            // above the control; both are moved to the top edge.
            if (top > rows[2]) {
                rows[1] = rows[2] = top;
            }
        } else {
            cols[0] = left;
            cols[1] = left + float(border[0]);
            cols[2] = right - float(border[2]);
            cols[3] = right;
            rows[0] = top;
            rows[1] = top + float(border[1]);
            rows[2] = bottom - float(border[3]);
            rows[3] = bottom;
        }
        float z = c.get_z();
        // The point's depth was used up by the projection, so z becomes 0 and x and y are now
        // window coordinates plus the offset.
        if (positioning == kProjected) {
            for (int i = 0; i < 4; ++i) {
                cols[i] += c.get_screenOffsetX();
                rows[i] += c.get_screenOffsetY();
            }
            z = 0.0f;
        }
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                Vertex& v = vertices_[size_t(4 * r + col)];
                v.x = cols[col];
                v.y = rows[r];
                v.z = z;
            }
        }
    } else if (positioning == kWorld || positioning == kNone) {
        // The quad faces the camera: its axes are the camera's right and up directions, read from
        // the view matrix. They are normalized so that scaling in the matrix does not change the
        // control's size.
        const Matrix4f* view = c.get_viewMatrix();
        const Matrix4f identity;
        const float* m = (view != nullptr ? view : &identity)->data();
        const Vector3f X = Vector3f(m[0], m[4], m[8]).normalized();
        const Vector3f Y = Vector3f(m[1], m[5], m[9]).normalized();
        Vector3f p(left, top, c.get_z());
        if (parent != nullptr) {
            // Replaces the start point taken from step 1, so with a parent the rectangle supplies
            // just the width and height. Position then comes from the parent, shifted by half its
            // size times x and y.
            parent->getPosition(p);
            Rect pr;
            parent->getRect(pr);
            p.z -= (pr.bottom - pr.top) / 2.0f * c.get_y();
            p.x -= (pr.right - pr.left) / 2.0f * c.get_x() - float(border[0] / 2);
        }
        const float hw = (right - left) / 2.0f;
        const float hh = (bottom - top) / 2.0f;
        const float inner = hw - float(border[0] + border[2]) / 2.0f;
        // The columns run from +X to -X and together span the full width. For a width of 100 with
        // borders 10 and 20, inner is 35 and the offsets are 55, 35, -35 and -45.
        const float colOffset[4] = {inner + float(border[2]), inner, -inner, -(inner + float(border[0]))};
        // The outer rows have no height in this mode, so only the left, middle and right patches
        // of the middle row are visible.
        const float rowOffset[4] = {hh, hh, -hh, -hh};
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                const Vector3f v = p + X * colOffset[col] + Y * rowOffset[r];
                Vertex& out = vertices_[size_t(4 * r + col)];
                out.x = v.x;
                out.y = v.y;
                out.z = v.z;
            }
        }
    }

    // Step 3: texture coordinates.
    const auto& uv = state->uv;
    const int32_t orientation = c.get_orientation();
    auto plain = [&]() {
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                const int k = 4 * r + col;
                // Orientation 1 turns the skin by reading the table across its other axis: the top
                // left vertex takes pair 15, the top right 3, the bottom left 12 and the bottom
                // right 0.
                const int pair = orientation == 1 ? 15 - 4 * col - r : k;
                vertices_[size_t(k)].u = uv[pair][0];
                vertices_[size_t(k)].v = uv[pair][1];
            }
        }
    };
    if (mapping_ == kMappingPlain) {
        if (orientation == 0 || orientation == 1) {
            plain();
        }
    } else if (mapping_ == kMappingTiled) {
        const Texture* texture = state->texture;
        // A missing texture or a zero size falls back to 1, which avoids a division by zero.
        const float tw = texture != nullptr && texture->getWidth() > 0 ? float(texture->getWidth()) : 1.0f;
        const float th = texture != nullptr && texture->getHeight() > 0 ? float(texture->getHeight()) : 1.0f;
        for (int k = 0; k < 16; ++k) {
            // Repeats the texture at its own size: a control 256 wide with a texture 64 wide turns
            // a u of 1 into 4. Coordinates above 1 need the wrap address mode that Draw selects
            // for this mapping.
            vertices_[size_t(k)].u = uv[k][0] * (right - left) / tw;
            vertices_[size_t(k)].v = uv[k][1] * (bottom - top) / th;
        }
    } else if (mapping_ == kMappingFillBar) {
        const float u0 = uv[0][0], u1 = uv[1][0], u2 = uv[2][0], u3 = uv[3][0];
        // The texture span of the whole bar. It is a divisor below, so when it is 0 neither branch
        // runs and the coordinates are left as they were.
        const float total = u3 - u0;
        float a = std::fabs(u1 - u0);
        if (a == 0.0f) {
            a = u0;
        }
        float b = std::fabs(u3 - u2);
        if (b == 0.0f) {
            b = u3;
        }
        if (orientation == 0 && total != 0.0f) {
            const float maxWidth = float(c.get_maxWidth());
            const float r = maxWidth != 0.0f ? c.get_width() / maxWidth : 0.0f;
            // World columns run from +X to -X, so the order of the u values is reversed to match.
            const bool mirrored = positioning == kWorld || positioning == kNone;
            const float columnU[4] = {mirrored ? u3 : u0, mirrored ? b * r / total * u2 : a * r / total * u1,
                                      mirrored ? a * r / total * u1 : b * r / total * u2, mirrored ? u0 : u3};
            for (int k = 0; k < 16; ++k) {
                vertices_[size_t(k)].u = columnU[k % 4];
                vertices_[size_t(k)].v = uv[k][1];
            }
        } else if (orientation == 1 && total != 0.0f) {
            // Supplies v for the turned skin; the u values it writes are replaced row by row
            // below.
            plain();
            const float maxHeight = float(c.get_maxHeight());
            // The filled share of the bar, its current height against the maximum. A maximum of 0
            // counts as empty instead of dividing by zero.
            const float rv = maxHeight != 0.0f ? c.get_height() / maxHeight : 0.0f;
            const float an = a / total, bn = b / total;
            float rowU[4];
            // The bar grows upward: the bottom row holds the start of the texture and the rows
            // above it are chosen by how full the bar is.
            rowU[3] = u0;
            if (rv <= an) {
                const float t = an != 0.0f ? rv / an : 1.0f;
                // Still within the first border, so a part of it is shown. With u0 = 0, u1 = 0.25
                // and a total of 1, a share of 0.125 gives t = 0.5 and u = 0.125 for the upper
                // three rows.
                rowU[0] = rowU[1] = rowU[2] = lerpClamped(u0, u1, t);
            } else if (rv < (1.0f - (an + bn)) + an) {
                rowU[2] = u1;
                rowU[1] = u2;
                const float borderRight = float(border[2]);
                // Uses the height of the top row of patches from step 2, so the positions must
                // already be in place. A zero border gives t = 1 and thus the whole end cap.
                const float t = borderRight != 0.0f ? (vertices_[4].y - vertices_[0].y) / borderRight : 1.0f;
                rowU[0] = lerpClamped(u2, u3, t);
            } else {
                rowU[2] = u1;
                rowU[1] = u2;
                rowU[0] = u3;
            }
            for (int k = 0; k < 16; ++k) {
                vertices_[size_t(k)].u = rowU[k / 4];
            }
        }
    }
    return true;
}

// When build fails the record is left without new vertex data.
void DirectXWidget::BuildVertices(Geometry& record) {
    if (!build()) {
        return;
    }
    record.setVertexData(vertices_.data(), kVertexFormat, sizeof(Vertex), 16, true);
}

void DirectXWidget::Draw() {
    SkinnedControl& c = *control_;
    const SkinState* state = c.get_current();
    if (state == nullptr || !c.isDrawable()) {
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
    chunk->setIndexData(indices().data(), false, 54, false);
    BuildVertices(*chunk);
    // Opacity must lie between 0 and 1, or the shifted value would spill out of the alpha byte.
    // 0.5 gives 127 and the colour 0x7FFFFFFF, whose white part leaves the texture's colours
    // unchanged.
    const uint32_t alpha = uint32_t(c.get_opacity() * 255.0f);
    Texture* texture = state->texture;
    if (texture != nullptr) {
        texture->setAddressMode(mapping_ == kMappingTiled ? Texture::kAddressWrap : Texture::kAddressClamp);
    }
    ScreenLook look;
    look.colour = toMaterialColour((alpha << 24) | 0x00FFFFFFu);
    look.texture = texture != nullptr ? texture->getHandle() : nullptr;
    look.address = mapping_ == kMappingTiled ? gfx::Address::Wrap : gfx::Address::Clamp;
    chunk->getDefaultMaterial().setScreenLook(look);
    chunk->draw(2);
}

// Fills the control's shape with one opaque colour: the alpha of argb is overridden, and the
// control's opacity and texture play no part.
void DirectXWidget::DrawColoured(uint32_t argb) {
    SkinnedControl& c = *control_;
    if (c.get_current() == nullptr || !c.isDrawable()) {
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
    BuildVertices(*chunk);
    // The same cells split along the other diagonal, built once on the first coloured draw.
    static const std::array<uint16_t, 54> otherDiagonal = makeIndices(true);
    chunk->setIndexData(otherDiagonal.data(), false, 54, true);
    ScreenLook look;
    look.colour = toMaterialColour(argb | 0xFF000000u);
    look.address = gfx::Address::Clamp;
    // With blending off, the colour replaces what is behind it.
    look.blend = false;
    look.texturing = false;
    chunk->getDefaultMaterial().setScreenLook(look);
    chunk->draw(2);
}

}  // namespace tesk::GUI
