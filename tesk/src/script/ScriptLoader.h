#pragma once
// The content manager's loader for scripts: ContentManager::LoadScript hands it the record of
// the name, and it makes a new Script (owned by LoadScript's caller) that finds its modules
// through the same manager.
#include "resource/IContentLoader.h"

namespace tesk {

class ContentManager;

class ScriptLoader : public IContentLoader {
public:
    // content must outlive every script this loader makes.
    explicit ScriptLoader(ContentManager& content) : content_(content) {}

    // Installs a script loader into content.
    static void registerWith(ContentManager& content);

    IContent* load(ResourceData& record, const LoadOptions& options) override;

private:
    ContentManager& content_;
};

}  // namespace tesk
