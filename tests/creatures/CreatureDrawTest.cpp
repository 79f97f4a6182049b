// A creature drawn into the recording device with the shipped models and sounds that record
// what they were told: the hen's drawn size, the two depth passes, the boxed bear's single pass, the landing voice,
// the box's knocks and the one voice of a death.
#include "../entities/FarmFixture.h"
#include "CreatureFixture.h"
#include "platform/gfx/Types.h"
#include "script/ScriptLoader.h"

namespace vek::test {
namespace {

using tesk::gfx::RecordingDevice;
namespace RS = tesk::gfx::RS;

class CreatureDraw : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        tesk::ScriptLoader::registerWith(*tesk::ContentManager::getInstance());
        field = std::make_unique<FakeField>(*tesk::ContentManager::getInstance());
        field->profile.setStorageLevel(1);
    }
    void TearDown() override {
        field.reset();
        FarmTest::TearDown();
    }
    // The depth comparison of each draw of the creature's own model (its vertex count).
    std::vector<uint32_t> modelPasses(Creature& creature) {
        std::vector<uint32_t> passes;
        for (const RecordingDevice::DrawRecord& draw : device->getDraws()) {
            if (draw.primitiveCount == static_cast<uint32_t>(creature.getModel()->getFirstMesh()->getFaceCount())) {
                passes.push_back(draw.renderStates[RS::ZFunc]);
            }
        }
        return passes;
    }

    std::unique_ptr<FakeField> field;
};

TEST_F(CreatureDraw, TwoDepthPassesAndTheComparisonRestored) {
    Creature* cow = field->place(Creature::kCow, 0, 0, false);
    cow->setAction(Creature::kHold);
    device->setRenderState(RS::ZFunc, 4);
    device->clearRecords();
    field->frame(clock);
    EXPECT_EQ(modelPasses(*cow), (std::vector<uint32_t>{6, 2}));
    uint32_t after = 0;
    device->getRenderState(RS::ZFunc, after);
    EXPECT_EQ(after, 4u);
}

// The hen is drawn half as large again as its mesh so it reads from the play camera: its
// picture, shadow, pick circle and landing puff grow with it, its steering radius does not,
// and drawn it stays the smallest farm animal.
TEST_F(CreatureDraw, TheHenIsDrawnLargerWhileItSteersAtItsMeshSize) {
    Creature* hen = field->place(Creature::kChicken, 0, 0, false);
    Creature* pig = field->place(Creature::kPig, 300, 0, false);
    ASSERT_NE(hen->getModel(), nullptr);
    ASSERT_NE(pig->getModel(), nullptr);
    const tesk::MOModel& mesh = *hen->getModel();
    EXPECT_FLOAT_EQ(hen->getDrawnScale(), 1.5f);
    EXPECT_FLOAT_EQ(hen->getModel()->scale.z, 1.5f);
    ASSERT_NE(hen->getAppearModel(), nullptr);
    EXPECT_FLOAT_EQ(hen->getAppearModel()->scale.x, 1.5f);
    EXPECT_FLOAT_EQ(hen->getShadowSize(), mesh.getMaxSize() * 1.5f + 10.0f);
    EXPECT_FLOAT_EQ(hen->getRadius(), mesh.getMaxSizeXY() * 0.5f) << "steering keeps the mesh's radius";
    std::vector<PickCircle> circles;
    hen->collectPickCircles(circles);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_FLOAT_EQ(circles[0].radius, mesh.getMaxSizeXY() * 0.75f);
    EXPECT_FLOAT_EQ(pig->getDrawnScale(), 1.0f);
    EXPECT_FLOAT_EQ(pig->getShadowSize(), pig->getModel()->getMaxSize() + 10.0f);

    const float drawnHen = mesh.getMaxSizeZ() * hen->getDrawnScale();
    EXPECT_GE(drawnHen, 40.0f);
    for (int kind : {Creature::kPig, Creature::kSheep, Creature::kCow}) {
        Creature* other = field->place(kind, -300, 0, false);
        ASSERT_NE(other->getModel(), nullptr) << kind;
        EXPECT_LT(drawnHen * 1.15f, other->getModel()->getMaxSizeZ() * other->getDrawnScale()) << kind;
    }
}

TEST_F(CreatureDraw, ABoxedBearIsDrawnOnceInsideItsBox) {
    Creature* bear = field->place(Creature::kBear, 0, 0, false);
    bear->setAction(Creature::kHold);
    for (int click = 0; click < 6; ++click) {
        bear->click();
    }
    device->clearRecords();
    field->frame(clock);
    EXPECT_EQ(modelPasses(*bear), std::vector<uint32_t>{6});
    EXPECT_GT(device->getDraws().size(), 1u) << "the box is drawn too";
    EXPECT_EQ(bear->getModel()->getCurrentAnimation()->GetName(), "fear_2");
}

TEST_F(CreatureDraw, LandingVoiceBoxKnocksAndOneVoiceOfDeath) {
    Creature* bear = field->place(Creature::kBear, 0, 0, true);
    field->run(clock, 200);
    ASSERT_EQ(bear->getPosition().z, 0.0f);
    FakeSound* growl = sounds->find("sfx_bear_1");
    FakeSound* fall = sounds->find("sfx_bear_fall");
    ASSERT_NE(growl, nullptr);
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(growl->plays.size(), 1u) << "the landing voice, once";
    EXPECT_EQ(fall->plays.size(), 1u);
    FakeSound* knock = sounds->find("sfx_bear_box");
    ASSERT_NE(knock, nullptr);
    bear->click();
    EXPECT_EQ(knock->plays.size(), 1u);
    bear->click();
    EXPECT_EQ(knock->plays.size(), 1u) << "not while it still knocks";

    Creature* cow = field->place(Creature::kCow, 300, 0, false);
    FakeSound* first = sounds->find("sfx_cow_1");
    FakeSound* second = sounds->find("sfx_cow_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->plays.clear();
    first->playing = false;
    cow->Die();
    EXPECT_EQ(first->plays.size() + second->plays.size(), 1u);
    cow->Die();
    EXPECT_EQ(first->plays.size() + second->plays.size(), 1u) << "none while one is playing";
}

}  // namespace
}  // namespace vek::test
