/*
 * Checks how the emitter manager loads, finds, copies, deletes and steps its emitters, without any
 * renderer. An emitter is known by its handle, which the manager and the particle kit below it
 * share, so the tests act through the manager or the emitter and then ask the kit what happened.
 * Loaded emitters wait for a restart, which the first update carries out, so particles exist only
 * after it. Time comes either as an explicit step in milliseconds or from the world clock of the
 * global timer.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Timer.h"
#include "graphics/MP_Copy.h"
#include "graphics/MP_Emitter.h"
#include "graphics/MP_Manager.h"

namespace tesk::test {
namespace {

// "dart": one particle at the start flying up at 1000 units/s for a long life, so its height
// tells the time the emitter was advanced by. "puff": a one-shot burst.
const std::string kParticleLibrary = R"(<ptc version="1">
  <emitter name="dart" texture="soft.png" burst="1" max="1" life="100 100" speed="1000 1000"
           direction="0 1 0" size="1 1"/>
  <folder name="fx">
    <emitter name="puff" texture="spark.png" loop="0" duration="0.1" burst="5" max="5" life="0.2 0.2" size="1 1"/>
  </folder>
</ptc>)";

class ParticleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager.initialize(1.0f, 0.1f);
        ASSERT_GT(manager.loadEmitters(kParticleLibrary.data(), kParticleLibrary.size(), "fixture.ptc"), 0);
        // The kit's files are closed straight after loading, so every test also shows that the
        // emitters work without them.
        manager.getKit().closeAllFiles();
        dart = manager.getEmitterByName("dart");
        puff = manager.getEmitterByName("puff");
        ASSERT_NE(dart, nullptr);
        ASSERT_NE(puff, nullptr);
    }
    // The timer is one object for the whole process. Without the reset, a clock total set here
    // would leak into the next test and alter its first step.
    void TearDown() override { Timer::getInstance()->reset(); }

    // Reads the y of the emitter's particle 0. At 1000 units per second the dart climbs one unit
    // per millisecond, so the height is the time since its birth in milliseconds. It fails the
    // test if the kit has no such particle.
    float height(MP_Emitter* emitter) {
        float p[3] = {0, 0, 0};
        EXPECT_TRUE(manager.getKit().particlePosition(emitter->getHandle(), 0, p));
        return p[1];
    }

    MP_Manager manager;
    // Both pointers come from the manager by name. Once an emitter is deleted by its handle, its
    // pointer must no longer be used.
    MP_Emitter* dart = nullptr;
    MP_Emitter* puff = nullptr;
};

TEST_F(ParticleManagerTest, LoadsEveryEmitterOfEveryFolderRunningWithARestartPending) {
    EXPECT_EQ(manager.getEmitterCount(), 2);
    EXPECT_EQ(manager.getActiveEmitterCount(), 2);
    EXPECT_TRUE(dart->isRestartPending());
    EXPECT_TRUE(dart->isAtlasReady());
    const int first = manager.firstEmitter();
    EXPECT_EQ(first, dart->getHandle());
    EXPECT_EQ(manager.nextEmitter(first), puff->getHandle());
    // Zero ends the walk over the emitters. It is also the answer for an unknown handle, so a loop
    // stops in both cases, and zero cannot serve as a valid handle.
    EXPECT_EQ(manager.nextEmitter(puff->getHandle()), 0);
    EXPECT_EQ(manager.nextEmitter(12345), 0);
    manager.stopAll();
    EXPECT_EQ(manager.getActiveEmitterCount(), 0);
    MP_Manager empty;
    EXPECT_EQ(empty.firstEmitter(), 0);
    // Text that cannot be parsed loads nothing and is reported as 0, the same value that SetUp
    // treats as a failure.
    EXPECT_EQ(empty.loadEmitters("<nonsense", 9, "nonsense.ptc"), 0);
}

TEST_F(ParticleManagerTest, ClockStepsAboveHalfASecondOrStandingStillAdvanceByOneHundredthMs) {
    Timer::Clock& clock = Timer::getInstance()->clock(Timer::kWorldClock);
    // The test writes the clock's total directly, in milliseconds, so the size of each step is
    // exact and does not depend on the speed of the machine.
    clock.total = 100;
    manager.updateByTimer();  // restarts: the dart is born at the end of the step
    EXPECT_NEAR(height(dart), 0.0f, 1e-3f);
    // A step of 50 ms is used as it is and lifts the dart from 0 to 50. The two steps that follow,
    // of 0 ms and 650 ms, each count as 0.01 ms and give 50.01 and 50.02. A long pause therefore
    // does not make the effects jump ahead.
    clock.total = 150;
    manager.updateByTimer();
    EXPECT_NEAR(height(dart), 50.0f, 1e-3f);
    manager.updateByTimer();  // same time: 0.01 ms
    EXPECT_NEAR(height(dart), 50.01f, 1e-3f);
    clock.total = 800;  // 650 ms later: 0.01 ms
    manager.updateByTimer();
    EXPECT_NEAR(height(dart), 50.02f, 1e-3f);
}

TEST_F(ParticleManagerTest, DeleteFindAndGrowByHandle) {
    const int copy = manager.duplicateEmitter(dart->getHandle());
    ASSERT_NE(copy, 0);
    EXPECT_EQ(manager.getEmitterByName("dart"), dart);  // the first added wins
    // The duplicate has a handle of its own but the same copy object as the original, and the same
    // name. That is why the lookup by name finds it as soon as the original is deleted.
    EXPECT_EQ(manager.getEmitter(copy)->getCopy(), dart->getCopy());
    EXPECT_EQ(manager.duplicateEmitter(999), 0);
    EXPECT_EQ(manager.deleteEmitter(dart->getHandle()), MP_Manager::kSuccess);
    EXPECT_EQ(manager.getEmitterByName("dart"), manager.getEmitter(copy));
    EXPECT_EQ(manager.deleteEmitter(copy), MP_Manager::kSuccess);
    EXPECT_EQ(manager.deleteEmitter(copy), MP_Manager::kFailure);
    // Only the puff is left. Handles out of range, below zero or equal to the capacity of 10, give
    // null instead of reading past the table.
    EXPECT_EQ(manager.getEmitterCount(), 1);
    EXPECT_EQ(manager.getEmitter(-1), nullptr);
    EXPECT_EQ(manager.getEmitter(10), nullptr);

    EXPECT_EQ(manager.getCapacity(), 10);
    manager.addEmitter(new MP_Emitter(25, manager));
    // Handle 25 does not fit into 10 places, so the table grows, and to 30 rather than to the 26
    // that would just be enough.
    EXPECT_EQ(manager.getCapacity(), 30);
    EXPECT_NE(manager.getEmitter(25), nullptr);
}

TEST_F(ParticleManagerTest, InterruptPlaysOutThenStopsAndStopFromInterruptLeavesTheKitAlone) {
    particles::ParticleKit& kit = manager.getKit();
    manager.update(10.0);
    EXPECT_EQ(kit.liveCount(puff->getHandle()), 5);
    puff->setState(MP_Emitter::kInterrupt);
    EXPECT_TRUE(kit.getInterrupt(puff->getHandle()));
    puff->setState(MP_Emitter::kStop);
    // A stop that follows an interrupt changes the emitter's state but does not clear the kit, so
    // the five particles stay. They go when the emitter is set running again, which resets it.
    EXPECT_EQ(kit.liveCount(puff->getHandle()), 5);  // not stopped by the kit

    puff->setState(MP_Emitter::kUpdate);  // back to the start state
    EXPECT_FALSE(kit.getInterrupt(puff->getHandle()));
    EXPECT_EQ(kit.liveCount(puff->getHandle()), 0);
    manager.update(10.0);
    puff->setState(MP_Emitter::kInterrupt);
    // The particles live for 200 ms. After this step of 100 ms they are still alive and the
    // interrupt goes on; the next 150 ms take them past their life, and the emitter then stops by
    // itself.
    manager.update(100.0);
    EXPECT_EQ(puff->getState(), MP_Emitter::kInterrupt);
    manager.update(150.0);
    EXPECT_EQ(puff->getState(), MP_Emitter::kStop);

    // A finished one-shot plays again when set running.
    puff->setState(MP_Emitter::kUpdate);
    manager.update(10.0);
    EXPECT_EQ(kit.liveCount(puff->getHandle()), 5);
}

TEST_F(ParticleManagerTest, PositionDirectionAndScaleReachTheKitWhateverItsModes) {
    particles::ParticleKit& kit = manager.getKit();
    // With the mode switched off, the position must still arrive, and the mode must be found
    // switched off afterwards. A caller's choice of mode thus survives a move of the emitter.
    kit.setPositionMode(dart->getHandle(), false);
    dart->setPosition({1.0f, 2.0f, 3.0f});
    dart->movePosition({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(dart->getPosition(), Vector3f(2.0f, 3.0f, 4.0f));
    EXPECT_FALSE(kit.getPositionMode(dart->getHandle()));
    kit.setDirectionMode(dart->getHandle(), false);
    dart->setDirection({0.0f, 0.0f, 1.0f, 0.0f});
    EXPECT_EQ(dart->getDirection(), Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));
    // A negative scale is ignored and leaves the 1.0 that was there, while a positive one is
    // taken.
    dart->setScale(-1.0f);
    EXPECT_FLOAT_EQ(dart->getScale(), 1.0f);
    dart->setScale(3.0f);
    EXPECT_FLOAT_EQ(dart->getScale(), 3.0f);
}

}  // namespace
}  // namespace tesk::test
