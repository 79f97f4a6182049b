/*
 * Connects skin reading to the content manager, which keeps the registered loader and calls load
 * for skin records.
 */
#include "gui/skin/SkinLoader.h"

#include <memory>

#include "gui/skin/SkinContainer.h"
#include "resource/ContentManager.h"

namespace tesk::GUI {

void SkinLoader::registerWith(ContentManager& manager) {
    manager.registerLoader(ContentType::Skin, std::make_shared<SkinLoader>(manager));
}

IContent* SkinLoader::load(ResourceData& record, const LoadOptions& /*options*/) {
    auto* skin = new SkinContainer(content_);
    // The result is not needed here: the skin remembers it for isRefused.
    skin->LoadFromFile(record);
    return skin;
}

}  // namespace tesk::GUI
