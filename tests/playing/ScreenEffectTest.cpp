// The screen effect as the level's step drives it on the real-time clock, its suspension by the
// pause, the cheat key, the driven-off mole's flying reward and the HUD's control events.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "PlayingScene.h"
#include "gui/Control.h"
#include "gui/Label.h"
#include "gui/Window.h"
#include "hud/NotifyControl.h"
#include "model/GameTrigger.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "resource/MOModel.h"

namespace vek::test {
namespace {

// These tests move the clock by chosen amounts, run one scene update and read back what changed.
// The screen effect passes through numbered states: 2 closes in, 3 moves to the point, 4 lasts one
// step, 5 pulses, 7 fades, 8 lasts one step and 0 is off. A requested start or stop shows up only
// after an update, except when leaving the pause, which restarts the effect at once. The remaining
// tests use the same running level for the cheat key, a mole's reward and control events.
class ScreenEffectTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        // The effect is timed on the real clock, so the clocks must be running before a test
        // starts to step them.
        for (int clock : {tesk::Timer::kWorldClock, tesk::Timer::kRealClock, tesk::Timer::kLevelClock}) {
            tesk::Timer::getInstance()->start(clock);
        }
        tick(0);
        // Escape leads to the pause from the play status, which the pause tests count on.
        scene->setStatus(GAME_STATUS_PLAY);
    }
    // Real-time ms later, one step.
    void stepAfter(uint32_t ms) {
        // The clock moves before the update so that the update sees the elapsed time. With 0 ms it
        // is an update alone, enough for a pending start or stop to take hold.
        tick(ms);
        scene->update();
    }
    // The key code travels in the upper 16 bits of the first argument; 27 is Escape.
    void esc() { scene->onKeyUp(27u << 16, 0, 0); }
};

TEST_F(ScreenEffectTest, ClosesInMovesToItsPointPulsesAndFades) {
    scene->startScreenEffect(300.0f, 200.0f, 100.0f, 1000);
    stepAfter(0);  // starts over the whole window from its centre
    EXPECT_EQ(scene->getScreenEffectState(), 2);
    EXPECT_FLOAT_EQ(scene->getScreenEffectAlpha(), 0.5f);
    // The start size is five window widths, 6400, which puts the edge far outside the picture.
    EXPECT_FLOAT_EQ(scene->getScreenEffectSize(), 1280.0f * 5.0f);
    EXPECT_FLOAT_EQ(scene->getScreenEffectCurrent().x, 640.0f);
    EXPECT_FLOAT_EQ(scene->getScreenEffectCurrent().y, 400.0f);

    stepAfter(500);  // half-way closed in
    // The size changes linearly with time: half of the 1000 ms gives 6400 - 3150 = 3250.
    EXPECT_NEAR(scene->getScreenEffectSize(), 6400.0f + (100.0f - 6400.0f) * 0.5f, 1e-2f);
    stepAfter(500);
    EXPECT_EQ(scene->getScreenEffectState(), 3);
    EXPECT_FLOAT_EQ(scene->getScreenEffectSize(), 100.0f);

    stepAfter(500);  // half-way from the centre to the point
    // The move is linear too and takes another 1000 ms, so half-way the point is at 470, 300.
    EXPECT_NEAR(scene->getScreenEffectCurrent().x, 640.0f + (300.0f - 640.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(scene->getScreenEffectCurrent().y, 400.0f + (200.0f - 400.0f) * 0.5f, 1e-3f);
    stepAfter(500);
    EXPECT_EQ(scene->getScreenEffectState(), 4);
    stepAfter(16);
    EXPECT_EQ(scene->getScreenEffectState(), 5);
    EXPECT_FLOAT_EQ(scene->getScreenEffectCurrent().x, 300.0f);

    // The pulse swings around the size by at most 25.
    float low = 1e9f, high = -1e9f;
    // 200 steps of 16 ms make 3.2 seconds, long enough for the pulse to reach both ends, 75 and
    // 125.
    for (int frame = 0; frame < 200; ++frame) {
        stepAfter(16);
        low = std::min(low, scene->getScreenEffectSize());
        high = std::max(high, scene->getScreenEffectSize());
    }
    EXPECT_NEAR(high, 125.0f, 0.5f);
    EXPECT_NEAR(low, 75.0f, 0.5f);

    scene->stopScreenEffect();
    stepAfter(0);
    EXPECT_EQ(scene->getScreenEffectState(), 7);
    stepAfter(500);
    // The fade starts from the working alpha of 0.5, so half of its second leaves 0.25.
    EXPECT_NEAR(scene->getScreenEffectAlpha(), 0.25f, 1e-4f);
    stepAfter(500);
    EXPECT_EQ(scene->getScreenEffectState(), 8);
    stepAfter(16);
    EXPECT_EQ(scene->getScreenEffectState(), 0);
    EXPECT_FLOAT_EQ(scene->getScreenEffectAlpha(), 0.0f);
}

TEST_F(ScreenEffectTest, ThePauseFadesItOutAndTheReturnStartsItAgain) {
    scene->startScreenEffect(300.0f, 200.0f, 100.0f, 400);
    // Closing in and moving take 400 ms each here, so 2000 ms is ample to reach the pulse.
    for (int frame = 0; frame < 10; ++frame) {
        stepAfter(200);
    }
    ASSERT_EQ(scene->getScreenEffectState(), 5);
    esc();  // to the pause, whose step suspends the effect
    ASSERT_EQ(scene->getStatus(), GAME_STATUS_PAUSE);
    stepAfter(16);
    EXPECT_TRUE(scene->isScreenEffectSuspended());
    // The effect was started with 400, but the suspension fades it over a full second of its own.
    EXPECT_EQ(scene->getScreenEffectDuration(), 1000);
    for (int frame = 0; frame < 10; ++frame) {
        stepAfter(200);
    }
    EXPECT_EQ(scene->getScreenEffectState(), 0);
    // The flag outlives the fade: the effect is off by now, and the flag is what tells the return
    // to play that there is something to start again.
    EXPECT_TRUE(scene->isScreenEffectSuspended());

    esc();  // back to play: the effect starts again at its point
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_PLAY);
    EXPECT_FALSE(scene->isScreenEffectSuspended());
    EXPECT_EQ(scene->getScreenEffectState(), 2);
    for (int frame = 0; frame < 20; ++frame) {
        stepAfter(200);
    }
    EXPECT_EQ(scene->getScreenEffectState(), 5);
    EXPECT_FLOAT_EQ(scene->getScreenEffectCurrent().x, 300.0f);
}

// A lesson asks for the stop in every frame of its step: the fade still ends after its second.
TEST_F(ScreenEffectTest, AStopAskedEveryFrameFadesOutOnce) {
    scene->startScreenEffect(300.0f, 200.0f, 100.0f, 400);
    for (int frame = 0; frame < 10; ++frame) {
        stepAfter(200);
    }
    ASSERT_EQ(scene->getScreenEffectState(), 5);
    // 25 steps of 50 ms make 1250 ms, just past the one-second fade. If each request restarted the
    // fade, it would never get further than 50 ms and the state would stay at 7.
    for (int frame = 0; frame < 25; ++frame) {
        scene->stopScreenEffect();
        stepAfter(50);
    }
    EXPECT_EQ(scene->getScreenEffectState(), 0);
    EXPECT_FLOAT_EQ(scene->getScreenEffectAlpha(), 0.0f);
}

TEST_F(ScreenEffectTest, NoEffectStaysOff) {
    stepAfter(16);
    // Pausing with no effect running must not mark one as suspended, or the second Escape would
    // start an effect nobody asked for.
    esc();
    stepAfter(16);
    esc();
    EXPECT_EQ(scene->getScreenEffectState(), 0);
    EXPECT_FALSE(scene->isScreenEffectSuspended());
}

TEST_F(ScreenEffectTest, F1OpensTheCheatPanelOnlyWithTheMarkerFile) {
    const uint32_t f1 = 112u << 16;
    // A marker left behind by an interrupted run would open the panel and fail the first check.
    std::remove(SceneGamePlay::kCheatMarker);
    scene->onKeyUp(f1, 0, 0);
    EXPECT_FALSE(scene->menu().isCheatPanelShown());
    {
        // The inner block closes the file before the key is sent. Nothing is written to it, as its
        // presence is enough.
        std::ofstream marker(SceneGamePlay::kCheatMarker);
    }
    scene->onKeyUp(f1, 0, 0);
    EXPECT_TRUE(scene->menu().isCheatPanelShown());
    scene->onKeyUp(f1, 0, 0);
    EXPECT_FALSE(scene->menu().isCheatPanelShown());
    std::remove(SceneGamePlay::kCheatMarker);
}

TEST_F(ScreenEffectTest, ADrivenOffMolePaysAndShowsItsRewardFlying) {
    struct Case {
        int kind;
        int reward;
        const char16_t* text;
    };
    for (const Case& c : {Case{0, 20, u"+20"}, Case{1, 35, u"+35"}, Case{2, 50, u"+50"}}) {
        SCOPED_TRACE(c.kind);
        scene->clearEntities();
        scene->menu().clearNotifications();
        // Chance and counts must be set before the item is registered, because registering it is
        // what brings the mole. With a chance of 1 and a single mole of one kind, the outcome is
        // certain.
        scene->setMoleChance(1.0f);
        std::array<int32_t, 3> counts{};
        counts[static_cast<size_t>(c.kind)] = 1;
        scene->setMoleCounts(counts);
        scene->registerItem(std::make_unique<Item>(301, profile));
        ASSERT_EQ(scene->getMolesAndTargets().size(), 1u);
        auto* mole = dynamic_cast<Mole*>(scene->getMolesAndTargets().front().get());
        ASSERT_NE(mole, nullptr);
        while (mole->getHitsLeft() > 0) {
            mole->click();
        }
        // The money is read after the last hit and before any frame, so the difference below is
        // what the mole pays on its way out.
        const int money = profile->getMoney();
        for (int frame = 0; frame < 2000 && !scene->getMolesAndTargets().empty(); ++frame) {
            tick(50);
            // Its animations run as it is drawn, which needs the device's renderer.
            for (tesk::MOModel* model : {mole->getModel(), mole->getGroundModel()}) {
                // The models get the same 50 ms as the clock, in seconds. Without this the
                // animations would stand still, as nothing is drawn here.
                if (model != nullptr) {
                    model->update(0.05f);
                }
            }
            scene->processStatus();
        }
        ASSERT_TRUE(scene->getMolesAndTargets().empty());
        EXPECT_EQ(profile->getMoney(), money + c.reward);
        const NotifyControl* fly = nullptr;
        // Notifications were cleared at the start of the case, so a flying message found here
        // belongs to this mole.
        for (const NotifyControl* note : scene->menu().notifications()) {
            if (note->getKind() == kNotifyFlyMessage) {
                fly = note;
            }
        }
        ASSERT_NE(fly, nullptr);
        ASSERT_NE(fly->getWindow(), nullptr);
        auto* label = dynamic_cast<tesk::GUI::Label*>(fly->getWindow()->findControl("count"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(std::u16string(label->get_text()), std::u16string(c.text));
    }
}

TEST_F(ScreenEffectTest, ControlEventsUseTheControlAndTheEventOnly) {
    GameTrigger* click = watch("click", 7, 0, tesk::Variable("button-pause"));
    GameTrigger* enter = watch("enter", 7, 1, tesk::Variable("button-pause"));
    tesk::GUI::Control pause(0, "button-pause", nullptr);
    // A control without a name must pass through the event handling without matching a trigger.
    tesk::GUI::Control unnamed(0, nullptr, nullptr);
    scene->onUIEvent(&unnamed, 1, 0, 0, 0);
    scene->onUIEvent(&pause, 4, 3, 4, 5);  // leaving fires nothing
    EXPECT_FALSE(click->fired);
    EXPECT_FALSE(enter->fired);
    // Event 3 is the entering and event 1 the click. The differing last three arguments have no
    // bearing on which trigger fires.
    scene->onUIEvent(&pause, 3, 12, 34, 0);
    EXPECT_TRUE(enter->fired);
    EXPECT_FALSE(click->fired);
    scene->onUIEvent(&pause, 1, 12, 34, 1);
    EXPECT_TRUE(click->fired);
}

}  // namespace
}  // namespace vek::test
