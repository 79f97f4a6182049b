#pragma once
// The content manager's loader of animations: skeletal for ".mobsa" and ".moxsa", per-vertex for
// ".mobva", ".vobva" and ".moxva". A failed load builds nothing. Stateless.
#include "resource/IContentLoader.h"

namespace tesk {

class AnimationLoader : public IContentLoader {
public:
    IContent* load(ResourceData& record, const LoadOptions& options) override;
};

}  // namespace tesk
