/*
 * Picks the animation class by the record's kind, lets it read itself from the record and gives it
 * to the caller, or gives null.
 */
#include "resource/AnimationLoader.h"

#include <memory>

#include "core/Log.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/MOSkeletalAnimation.h"
#include "resource/ResourceData.h"

namespace tesk {

IContent* AnimationLoader::load(ResourceData& record, const LoadOptions& /*options*/) {
    std::unique_ptr<MOAnimation> animation;
    switch (record.getKind()) {
        case ResourceKind::Mobsa:
        case ResourceKind::Moxsa:
            animation = std::make_unique<MOSkeletalAnimation>();
            break;
        case ResourceKind::Vobva:
        case ResourceKind::Mobva:
        case ResourceKind::Moxva:
            animation = std::make_unique<MOPervertexAnimation>();
            break;
        default:
            Log::error("ContentManager::LoadAnimation() Unknown animation type '%s'\n", record.getName());
            return nullptr;
    }
    // On a failed read the unique_ptr still holds the half-read animation and frees it; only full
    // success reaches release(), which passes ownership on.
    if (!animation->LoadFromResource(record)) {
        return nullptr;
    }
    return animation.release();
}

}  // namespace tesk
