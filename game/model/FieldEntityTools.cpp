/*
 * Builds model instances from the content manager's masters, places models by the tags of path
 * models and draws pick spheres. A path's tag is read as a matrix within its model, carried into
 * the world by the path's transform, turned, and written to the follower's transform. Nothing is
 * kept between calls.
 */
#include "model/FieldEntityTools.h"

#include "core/Log.h"
#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "graphics/Sphere.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"

namespace vek {

namespace {

constexpr int32_t kRsStageColour = 19;
constexpr int32_t kRsMaterialColours = 20;
constexpr int32_t kRsBlend = 10;
constexpr int32_t kRsTexturing = 13;

}  // namespace

std::unique_ptr<tesk::MOModel> loadFieldModel(const char* caller, const std::string& model,
                                              const std::vector<std::string>& animations) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    tesk::MOModel* master = content->LoadModel(model);
    // A model with tags but no meshes passes, since a path is followed by its tags alone.
    if (master == nullptr || master->getMeshCount() + master->getTagCount() == 0) {
        tesk::Log::warning("%s Model '%s' is missing\n", caller, model);
        return nullptr;
    }
    std::unique_ptr<tesk::MOModel> instance = master->createInstance();
    for (const std::string& name : animations) {
        tesk::MOAnimation* animation = content->LoadAnimation(name);
        if (animation == nullptr || !animation->isPlayable()) {
            tesk::Log::warning("%s Animation '%s' is missing\n", caller, name);
            // A missing animation costs only itself; the instance is still returned with the
            // others.
            continue;
        }
        instance->AddAnimation(animation);
    }
    return instance;
}

float realFrameSeconds() {
    return static_cast<float>(tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).delta) / 1000.0f;
}

tesk::Matrix4f turnedBy(const tesk::Matrix4f& transform, const tesk::Quaternionf& turn) {
    const tesk::Quaternionf rotation = tesk::Quaternionf::fromMatrix(transform).normalized();
    tesk::Matrix4f out = transform;
    tesk::Quaternionf::multiply(turn, rotation).normalized().toMatrix(out);
    // Written back last, so the translation holds whatever toMatrix does to that part of out.
    out.setTranslation(transform.getTranslation());
    return out;
}

tesk::Matrix4f tagTransform(const tesk::MOModel& model, tesk::MOTag* tag) {
    if (tag == nullptr) {
        return tesk::Matrix4f();
    }
    tesk::Matrix4f local;
    tag->getMatrix(local);
    // The tag's matrix stands on the left so that it applies first and the model's transform
    // second, with vectors taken as rows.
    return local * model.transform;
}

tesk::MOTag* followPathTag(tesk::MOModel& model, tesk::MOModel& path, const std::string& tagName) {
    path.update(0.0f);
    tesk::MOTag* tag = path.getTag(tagName);
    if (tag == nullptr) {
        return nullptr;
    }
    constexpr float kHalfPi = 1.57079633f;
    // The transform is replaced as a whole, so a place or turn given to the model earlier is lost.
    model.transform =
        turnedBy(tagTransform(path, tag), tesk::Quaternionf::fromEuler(kHalfPi, 0.0f, -kHalfPi));
    return tag;
}

void drawPickSphere(tesk::Renderer& renderer, uint32_t pickId, const tesk::Matrix4f& at, float size) {
    renderer.pushMatrix();
    renderer.multiplyMatrix(tesk::Renderer::kWorld, at);
    renderer.setRenderState(kRsStageColour, 1);
    renderer.setRenderState(kRsMaterialColours, 1);
    renderer.setRenderState(kRsBlend, 0);
    renderer.setRenderState(kRsTexturing, 0);
    // The same coding as in Entity::drawPickShape: id 0x1234 becomes 0xFF001234. Unlike there, an
    // id of 0 is drawn too, as plain black.
    renderer.setMaterialColour(0xFF000000u | (pickId & 0xFFFFFFu));
    std::unique_ptr<tesk::Sphere> sphere(renderer.createSphere());
    if (sphere) {
        sphere->draw(size);
    }
    renderer.popMatrix();
}

}  // namespace vek
