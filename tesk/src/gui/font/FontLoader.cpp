/*
 * Builds glyph sets for the content manager, tells whether a cached set is large enough for a
 * request, and refills one that is too small.
 */
#include "gui/font/FontLoader.h"

#include <memory>

#include "gui/font/Glyphs.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"

namespace tesk::GUI {

void FontLoader::registerWith(ContentManager& manager) {
    manager.registerLoader(ContentType::Font, std::make_shared<FontLoader>());
}

IContent* FontLoader::load(ResourceData& record, const LoadOptions& options) {
    if (!record.isOpen()) {
        return nullptr;
    }
    return new Glyphs(options.pixelSize, record);
}

bool FontLoader::serves(IContent& cached, const LoadOptions& options) {
    // A file that could not be read (reported when it was) reads no better at another size.
    const Glyphs& glyphs = static_cast<Glyphs&>(cached);
    // A set built at 32 pixels serves a request for 24 but not one for 48.
    return glyphs.isUnreadable() || glyphs.getPixelSize() >= options.pixelSize;
}

bool FontLoader::rebuild(IContent& cached, ResourceData& record, const LoadOptions& options) {
    if (!record.isOpen()) {
        return false;
    }
    Glyphs larger(options.pixelSize, record);
    if (larger.isEmpty()) {
        return false;
    }
    // Moving into the existing object keeps its address, so fonts that point to it stay valid; an
    // empty result has already returned above and left the old glyphs in place.
    static_cast<Glyphs&>(cached) = std::move(larger);
    return true;
}

}  // namespace tesk::GUI
