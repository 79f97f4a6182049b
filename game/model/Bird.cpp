/*
 * Moves a model along a path's tag: update looks the tag up, and draw advances path and model only
 * while one is found.
 */
#include "model/Bird.h"

#include "core/DeviceManager.h"
#include "model/FieldEntityTools.h"

namespace vek {

Bird::~Bird() {
    path_.reset();
}

void Bird::setPath(std::unique_ptr<tesk::MOModel> model, std::unique_ptr<tesk::MOModel> path,
                   const std::string& tagName) {
    model_ = std::move(model);
    path_ = std::move(path);
    tagName_ = tagName;
    // The old tag belonged to the replaced path, so nothing is drawn until update finds one again.
    tag_ = nullptr;
}

void Bird::update() {
    tag_ = model_ && path_ ? followPathTag(*model_, *path_, tagName_) : nullptr;
}

void Bird::draw(bool) {
    if (!model_ || !path_ || tag_ == nullptr) {
        return;
    }
    const float frame = tesk::DeviceManager::getInstance()->getFrameTime();
    path_->update(frame / 15.0f);
    model_->update(frame);
    model_->draw();
}

}  // namespace vek
