/*
 * Builds a new material for each load, fills it from the record and returns it whatever came of
 * the reading.
 */
#include "resource/MaterialLoader.h"

#include "resource/MOMaterial.h"

namespace tesk {

IContent* MaterialLoader::load(ResourceData& record, const LoadOptions& /*options*/) {
    auto* material = new MOMaterial();
    material->LoadFromResource(record, services_);
    return material;
}

}  // namespace tesk
