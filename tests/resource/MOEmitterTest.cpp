// Particle effects on model tags: the emitter follows its tag through the model's animation,
// transform and scale (and the renderer's current matrix), restarts on the same name, stays
// silent for an unknown one and gives its emitter back to the particle manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ModelFixtures.h"
#include "graphics/MP_Emitter.h"
#include "graphics/MP_Manager.h"
#include "graphics/RenderTestHost.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/EmitterMap.h"
#include "resource/MOEmitter.h"
#include "resource/MOModel.h"
#include "resource/MOSkeletalAnimation.h"
#include "support/CapturedLog.h"

namespace tesk::test {
namespace {

// "dot": one still particle at the start that lives long, so it marks where the emitter was
// when the effect began. "puff": a one-shot burst that is over after 0.3 s.
const std::string kLibrary = R"(<ptc version="1">
  <emitter name="dot" texture="soft.png" burst="1" max="1" life="100 100" speed="0 0" size="1 1"/>
  <emitter name="puff" texture="spark.png" loop="0" duration="0.1" burst="5" max="5" life="0.2 0.2" size="1 1"/>
</ptc>)";

// The child joint of twoJoints() slides along x by one unit per frame, ten frames a second.
std::unique_ptr<MOSkeletalAnimation> slide() {
    auto animation = std::make_unique<MOSkeletalAnimation>();
    animation->setAnimationName("walk");
    animation->setTiming(0, 10);
    for (int frame = 0; frame < 10; ++frame) {
        MOSkeleton pose = twoJoints();
        pose.joints[1].position = {static_cast<float>(frame), 0, 1};
        animation->addFrame(pose);
    }
    return animation;
}

class MOEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        particles.initialize(1.0f, 0.1f);
        ASSERT_GT(particles.loadEmitters(kLibrary.data(), kLibrary.size(), "fixture.ptc"), 0);
        particles.getKit().closeAllFiles();
        particles.stopAll();
        templates = particles.getEmitterCount();
        ASSERT_TRUE(load(model));
    }

    bool load(MOModel& target, Renderer* renderer = nullptr) {
        ModelWriter writer;
        writer.skeleton = twoJoints();
        writer.meshes.push_back({"body", "", quad("body", 0.0f, 1)});
        writer.tags.push_back(tag("head", {0, 0, 0.5f}, 2));
        MOTag big = tag("big", {0, 0, 0}, MOTag::kNoParentBone);
        big.scale = {2, 2, 2};
        writer.tags.push_back(big);
        auto source = record("store/models/fixture.mob", writer.toBinary());
        return target.loadFromResource(*source, ModelServices{nullptr, renderer}) &&
               target.AddAnimation(walk.get());
    }

    Vector3f kitPosition(const MOEmitter& emitter) const {
        return emitter.getParticleEmitter()->getPosition();
    }
    Vector3f firstParticle(const MOEmitter& emitter) {
        float xyz[3] = {-1, -1, -1};
        EXPECT_TRUE(particles.getKit().particlePosition(emitter.getParticleEmitter()->getHandle(), 0, xyz));
        return {xyz[0], xyz[1], xyz[2]};
    }

    CapturedLog log;
    MP_Manager particles;
    int templates = 0;
    std::unique_ptr<MOSkeletalAnimation> walk = slide();
    MOModel model;
};

void expectNear(const Vector3f& actual, const Vector3f& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(MOEmitterTest, FollowsItsAnimatedTagThroughTheModelTransformAndScale) {
    model.transform.setTranslation({10, 20, 0});
    model.scale = {2, 2, 2};
    model.play("walk");
    model.setLoop(true);
    MOEmitter emitter(&model, "head", &particles);
    emitter.setParticlesEffectName("dot");
    emitter.setActive(true);

    // The head tag rides the child joint: (frame, 0, 1.5) in the model, doubled, then moved.
    struct Step {
        float dt;
        Vector3f world;
    } steps[] = {
        {0.0f, {10, 20, 3}},
        {0.25f, {15, 20, 3}},  // halfway between frames 2 and 3
        {0.4f, {23, 20, 3}},   // frame 6.5
        {0.5f, {13, 20, 3}},   // wrapped to frame 1.5
    };
    bool first = true;
    for (const Step& step : steps) {
        model.update(step.dt);
        emitter.update();
        expectNear(kitPosition(emitter), step.world, "emitter at the tag");
        if (first) {
            // The particle of the first frame is born where the tag was then.
            particles.update(0.0);
            expectNear(firstParticle(emitter), step.world, "first particle at the tag");
            first = false;
        }
    }
    // Particles already out stay where they were born; the emitter alone moves.
    expectNear(firstParticle(emitter), {10, 20, 3}, "the old particle stays");
}

TEST_F(MOEmitterTest, TheRenderersCurrentMatrixPlacesTheModel) {
    RenderTestHost host(64, 64);
    DirectX9SceneManager renderer(&host, new gfx::RecordingInterface());
    ASSERT_TRUE(renderer.loadDirect3D());
    ASSERT_TRUE(renderer.onApplicationInit());
    MOModel drawn;
    ASSERT_TRUE(load(drawn, &renderer));
    drawn.transform.setTranslation({1, 2, 3});
    MOEmitter emitter(&drawn, "big", &particles);
    emitter.setParticlesEffectName("dot");
    emitter.setActive(true);

    const size_t depth = renderer.getMatrixStack().size();
    renderer.pushMatrix();
    renderer.translate(100, 0, 0);  // the owner draws inside its own transform
    emitter.update();
    renderer.popMatrix();

    expectNear(kitPosition(emitter), {101, 2, 3}, "owner's matrix, then the model's");
    EXPECT_EQ(renderer.getMatrixStack().size(), depth);
    // The tag's scale (2, 2, 2) runs the effect at scale 2.
    EXPECT_FLOAT_EQ(emitter.getParticleEmitter()->getScale(), 2.0f);
}

TEST_F(MOEmitterTest, SameNameRestartsUnknownNameStaysSilentAndEmittersAreGivenBack) {
    {
        MOEmitter emitter(&model, "head", &particles);
        emitter.setParticlesEffectName("puff");
        MP_Emitter* first = emitter.getParticleEmitter();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(particles.getEmitterCount(), templates + 1);
        emitter.setActive(true);
        particles.update(0.0);
        EXPECT_EQ(particles.getKit().liveCount(first->getHandle()), 5);

        emitter.setParticlesEffectName("puff");
        EXPECT_EQ(emitter.getParticleEmitter(), first) << "the running emitter is reused";
        EXPECT_EQ(particles.getEmitterCount(), templates + 1);
        EXPECT_EQ(particles.getKit().liveCount(first->getHandle()), 0) << "and restarted";

        // A name the library lacks drops the old effect and leaves nothing to drive.
        emitter.setParticlesEffectName("nope");
        EXPECT_EQ(emitter.getParticleEmitter(), nullptr);
        EXPECT_EQ(particles.getEmitterCount(), templates);
        EXPECT_NE(log.entries().find("MOTag::setParticlesEffectName() Effect 'nope' did not found"),
                  std::string::npos);
        MOEmitter silent(&model, "head", &particles);
        silent.setParticlesEffectName("nope");
        silent.setActive(true);
        silent.setMode(MOEmitter::kModeLoop);
        silent.update();
        EXPECT_FALSE(silent.isActive());
        EXPECT_EQ(silent.getMode(), MOEmitter::kModeOnce);

        emitter.setParticlesEffectName("dot");
        EXPECT_EQ(particles.getEmitterCount(), templates + 1);
    }
    EXPECT_EQ(particles.getEmitterCount(), templates) << "destruction gives the emitter back";
    EXPECT_EQ(log.entries().find("Emitter deletion problem"), std::string::npos);
}

TEST_F(MOEmitterTest, ModesChooseLoopingAndAOneShotStopsAtItsEnd) {
    MOEmitter looped(&model, "head", &particles);
    looped.setParticlesEffectName("puff");
    looped.setMode(MOEmitter::kModeLoop);
    MOEmitter once(&model, "head", &particles);
    once.setParticlesEffectName("dot");
    once.setMode(MOEmitter::kModeOnce);
    const particles::ParticleKit& kit = particles.getKit();
    EXPECT_TRUE(kit.isLooping(looped.getParticleEmitter()->getHandle()));
    EXPECT_FALSE(kit.isLooping(once.getParticleEmitter()->getHandle()));

    MOEmitter shot(&model, "head", &particles);
    shot.setParticlesEffectName("puff");
    shot.setMode(MOEmitter::kModeOnce);
    shot.setActive(true);
    EXPECT_TRUE(shot.isActive());
    for (int frame = 0; frame < 10; ++frame) {
        shot.update();
        particles.update(50.0);
    }
    EXPECT_EQ(shot.getParticleEmitter()->getState(), MP_Emitter::kStop);
    EXPECT_EQ(particles.getActiveEmitterCount(), 2) << "only the two never-activated copies are pending";
}

TEST_F(MOEmitterTest, MapActivatesUpdatesReplacesAndDeletesItsEmitters) {
    model.play("walk");
    EmitterMap map;
    auto make = [&](const char* effect) {
        auto emitter = std::make_unique<MOEmitter>(&model, "head", &particles);
        emitter->setParticlesEffectName(effect);
        return emitter;
    };
    map.set("a", make("dot"));
    map.set("b", make("puff"));
    EXPECT_EQ(map.set("c", nullptr), nullptr);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(particles.getEmitterCount(), templates + 2);

    map.activateAll();
    EXPECT_TRUE(map.get("a")->isActive());
    EXPECT_TRUE(map.get("b")->isActive());
    model.update(0.25f);
    map.updateAll();
    expectNear(kitPosition(*map.get("a")), {2.5f, 0, 1.5f}, "updated with the tag");
    map.deactivateAll();
    EXPECT_EQ(map.get("a")->getParticleEmitter()->getState(), MP_Emitter::kStop);

    map.set("a", make("puff"));  // the old "a" goes back to the manager
    EXPECT_EQ(particles.getEmitterCount(), templates + 2);
    EXPECT_EQ(map.get("a")->getEffectName(), "puff");
    map.deleteAll();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(particles.getEmitterCount(), templates);
    EXPECT_EQ(map.get("a"), nullptr);
}

}  // namespace
}  // namespace tesk::test
