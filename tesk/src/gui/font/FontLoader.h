#pragma once
// The content manager's builder of glyph sets: a set is built from an open font file at the
// asked pixel size; a cached set serves every request up to its size and is rebuilt in place,
// larger, when a larger size is asked. A set whose file could not be read serves every request
// as it is (empty), so that the file is reported once. The manager owns the sets.
#include "resource/IContentLoader.h"

namespace tesk::GUI {

class FontLoader : public IContentLoader {
public:
    static void registerWith(ContentManager& manager);

    IContent* load(ResourceData& record, const LoadOptions& options) override;
    bool serves(IContent& cached, const LoadOptions& options) override;
    bool rebuild(IContent& cached, ResourceData& record, const LoadOptions& options) override;
};

}  // namespace tesk::GUI
