/*
 * Resolves the tag by name at construction, without dereferencing a null model.
 */
#include "resource/MOObject.h"

#include "resource/MOModel.h"

namespace tesk {

MOObject::MOObject(MOModel* model, const std::string& tagName)
    : tag_(model ? model->getTag(tagName) : nullptr), model_(model) {}

}  // namespace tesk
