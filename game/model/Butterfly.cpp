/*
 * Carries a looping model along a second model that serves only as its path and is not drawn.
 * update() looks up the path tag, and draw() then advances both animations, so the path stands
 * still while nothing is drawn.
 */
#include "model/Butterfly.h"

#include "core/DeviceManager.h"
#include "core/Format.h"
#include "model/FieldEntityTools.h"

namespace vek {

Butterfly::Butterfly(int number) : Entity(kButterfly) {
    const char* caller = "Butterfly::Butterfly()";
    model_ = loadFieldModel(caller, tesk::format("store/models/butterfly_%i.mob", number),
                            {tesk::format("store/models/animation/butterfly_fly_%i", number)});
    if (model_) {
        model_->play(tesk::format("fly_%i", number));
        model_->setLoop(true);
    }
    path_ = loadFieldModel(caller, "store/models/butterfly_path",
                           {"store/models/animation/butterfly_path.moxva"});
    if (path_) {
        path_->play("process");
        path_->setLoop(true);
    }
    // The number picks model, animation and tag together, so 3 gives butterfly_tag_3.
    tagName_ = tesk::format("butterfly_tag_%i", number);
}

Butterfly::~Butterfly() {
    path_.reset();
}

void Butterfly::update() {
    tag_ = model_ && path_ ? followPathTag(*model_, *path_, tagName_) : nullptr;
}

void Butterfly::draw(bool) {
    // The tag is null until update() has run, so a draw before that shows nothing and advances
    // neither animation.
    if (!model_ || !path_ || tag_ == nullptr) {
        return;
    }
    const float frame = tesk::DeviceManager::getInstance()->getFrameTime();
    path_->update(frame / 15.0f);
    model_->update(frame);
    model_->scale = {1.5f, 1.5f, 1.5f};
    model_->draw();
}

// Uses the same radius of 70 as collectPickCircles(), so both picking ways agree.
void Butterfly::drawPickShape() {
    tesk::Renderer* r = renderer();
    if (r != nullptr && model_) {
        drawPickSphere(*r, pickId_, model_->transform, 70.0f);
    }
}

void Butterfly::collectPickCircles(std::vector<PickCircle>& out) {
    if (model_) {
        const tesk::Vector3f at = model_->transform.getTranslation();
        out.push_back(PickCircle{70.0f, at.x, at.y, at.z, pickId_});
    }
}

}  // namespace vek
