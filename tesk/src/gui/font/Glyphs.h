#pragma once
// A glyph set: the fixed GUI character set of one font file rasterised at one pixel size into
// an 8-bit atlas 256 pixels wide, with a record per glyph, and the text layout over it
// (measuring, line breaking, alignment) that submits quads to the renderer's draw queue.
// Owns its tables and its atlas texture; the content manager owns the set.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Rect.h"
#include "core/Vector3f.h"
#include "core/WString.h"
#include "resource/IContent.h"

namespace tesk {
class ResourceData;
class Texture;
}  // namespace tesk

namespace tesk::GUI {

class Glyphs : public IContent {
public:
    struct Glyph {
        float u0 = 0.0f;
        float u1 = 0.0f;
        float vTop = 0.0f;
        float advance = 0.0f;
    };

    static constexpr int kGlyphCount = 276;
    static constexpr int kAtlasWidth = 256;
    // The fixed line step of text in rectangles, in font pixels.
    static constexpr float kLineStep = 32.0f;

    // The GUI character set in glyph order.
    static const std::vector<char16_t>& characterSet();

    // Builds the atlas at pixelSize from the font bytes of resource (logged failures, naming the
    // font file, leave an empty set). The texture is made only when the device has a Direct3D
    // renderer.
    Glyphs(int pixelSize, ResourceData& resource);
    ~Glyphs() override;
    // Takes over the other set's atlas, tables and metrics (the cache regrows a set in place).
    Glyphs& operator=(Glyphs&& other) noexcept;

    virtual float MeasureText(float scale, WStringView text) const;
    virtual float MeasureTextF(float scale, const char16_t* format) const;
    virtual float MeasureTextN(float scale, WStringView text, int count) const;

    // The record of a code unit; null when the set is empty or the unit is beyond the table.
    const Glyph* GetGlyph(char16_t unit) const;
    float get_lineHeight(float scale) const { return float(cellHeight_) * scale; }

    void DrawLine(uint32_t colour, float x, float y, float scale, WStringView text) const;
    void DrawLineClipped(uint32_t colour, float x, float y, float scale, WStringView text, const Rect& clip) const;
    Rect GetTextRect(float scale, const Rect& rect, WStringView text, int alignment, int count) const;
    void DrawTextInRect(uint32_t colour, float scale, WStringView text, const Rect& rect, int alignment, int count,
                        int verticalAlignment) const;
    Rect GetCharRect(float scale, const Rect& rect, WStringView text, int index) const;
    void DrawLine3D(uint32_t colour, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2,
                    WStringView text) const;

    static bool isQuadVisible(const Rect& quad, const Rect& clip);

    bool isEmpty() const { return records_.empty(); }
    // The font file itself could not be read (damaged, or no font): no size would build.
    bool isUnreadable() const { return unreadable_; }
    int getGlyphCount() const { return int(records_.size()); }
    int getPixelSize() const { return pixelSize_; }
    int getCellHeight() const { return cellHeight_; }
    int getAtlasHeight() const { return atlasHeight_; }
    uint32_t getHighestCodePoint() const { return highest_; }
    Texture* getTexture() const { return texture_.get(); }
    // The 8-bit atlas as built (kept for read-back and tests).
    const std::vector<uint8_t>& getPixels() const { return pixels_; }

private:
    struct Placed {
        float x, y;
        const Glyph* glyph;
    };
    // The shared layout of text in a rectangle; calls place(x, y, glyph) per placed character.
    template <class Place>
    void layout(float scale, const Rect& rect, WStringView text, int alignment, int count, bool centred,
                Place&& place) const;
    void submit(uint32_t colour, float scale, const Placed* quads, size_t count) const;
    void build(int pixelSize, ResourceData& resource);

    std::vector<Glyph> records_;
    std::vector<int32_t> table_;
    uint32_t highest_ = 0;
    std::unique_ptr<Texture> texture_;
    std::vector<uint8_t> pixels_;
    int pixelSize_ = 0;
    int cellHeight_ = 0;
    int atlasHeight_ = 0;
    float cellHeightUv_ = 0.0f;
    bool unreadable_ = false;
};

}  // namespace tesk::GUI
