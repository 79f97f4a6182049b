/*
 * Connects scripts to the content manager: it installs the loader and builds a Script from a found
 * resource record.
 */
#include "script/ScriptLoader.h"

#include <memory>

#include "resource/ContentManager.h"
#include "script/Script.h"

namespace tesk {

void ScriptLoader::registerWith(ContentManager& content) {
    content.registerScriptLoader(std::make_shared<ScriptLoader>(content));
}

IContent* ScriptLoader::load(ResourceData& record, const LoadOptions&) {
    // release() gives up ownership, so the caller must delete the returned object.
    return Script::createFromResource(record, &content_).release();
}

}  // namespace tesk
