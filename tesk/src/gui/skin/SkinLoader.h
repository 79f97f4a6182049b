#pragma once
// The content manager's builder of skins: a skin container read from the record (a missing
// or refused file still gives a skin, which the manager keeps). The manager owns the skins and
// must outlive them.
#include "resource/IContentLoader.h"

namespace tesk::GUI {

class SkinLoader : public IContentLoader {
public:
    explicit SkinLoader(ContentManager& content) : content_(content) {}
    static void registerWith(ContentManager& manager);

    IContent* load(ResourceData& record, const LoadOptions& options) override;

private:
    ContentManager& content_;
};

}  // namespace tesk::GUI
