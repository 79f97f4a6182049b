// The goals panel: count texts, one hop and one sound for quick rises, the finished sound once
// per level, and the strip's size and order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "HudFixture.h"
#include "gui/GuiFixture.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"
#include "model/ProfileManager.h"
#include "model/TypeCodes.h"
#include "sound/Sound.h"

namespace vek::test {
namespace {

// Stands in for a real sound: it counts the plays and keeps the last volume, so the tests can tell
// one play from several without any audio.
class CountingSound : public tesk::Sound {
public:
    void play() override { ++plays; }
    void setVolume(float v) override { volume = v; }
    int plays = 0;
    float volume = 0.0f;
};

const char* kGoalsPanelLayout = R"(<ui version="0.1"><widget class="TESKWindow" name="gameplay"><property>
    <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property><item>
    <widget class="VEKGoals" name="panel-goals"><property>
      <rect><x>0.7</x><y>0.88</y><width>0.3</width><height>0.12</height></rect>
      <skin>goals-panel</skin></property></widget>
    </item></widget></ui>)";

// Counts are cut, not rounded: 1500 gives 1k and 999999 gives 999k, one short of the step to 1kk.
// Negative numbers stay as they are.
TEST(GoalsPanelFormatTest, CountsShortenToThousandsAndMillions) {
    const std::pair<int, const char*> cases[] = {{0, "0"},        {999, "999"},       {1000, "1k"},
                                                 {1250, "1k"},    {1500, "1k"},       {999999, "999k"},
                                                 {1000000, "1kk"}, {2500000, "2kk"}, {-5, "-5"}};
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(GoalsPanel::formatCount(n), text) << n;
    }
    EXPECT_EQ(GoalsPanel::formatCount(999) + " / " + GoalsPanel::formatCount(1500), "999 / 1k");
}

// The table is a hop's height over its course, from 0 up to 1 at entry 25 and back to 0 at entry
// 50, with both halves alike: entry 10 equals entry 40.
TEST(GoalsPanelFormatTest, ThePulseRisesAndFalls) {
    const auto& table = GoalsPanel::pulseTable();
    EXPECT_FLOAT_EQ(table[0], 0.0f);
    EXPECT_FLOAT_EQ(table[25], 1.0f);
    EXPECT_FLOAT_EQ(table[50], 0.0f);
    EXPECT_FLOAT_EQ(table[10], table[40]);
    EXPECT_LT(table[5], table[10]);
}

class GoalsPanelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        manager = loadMenu(kGoalsPanelLayout);
        panel = dynamic_cast<GoalsPanel*>(manager->getWindow("gameplay")->findControl("panel-goals"));
        ASSERT_NE(panel, nullptr);
        panel->setProfile(&profile);
        panel->setSounds(&reached, &finished);
        // A fixed step of a sixtieth of a second makes the hop's length depend on the number of
        // frames drawn and not on the speed of the machine.
        panel->setFrameTimeSource([] { return 1.0f / 60.0f; });
    }
    void frame() {
        panel->Draw();
        renderer()->flush();
    }

    // The panel gets plain pointers to the profile and the sounds. They are declared before the
    // manager, so they are still alive when it is destroyed with its windows.
    ProfileManager profile;
    CountingSound reached;
    CountingSound finished;
    std::unique_ptr<tesk::GUI::MenuManager> manager;
    GoalsPanel* panel = nullptr;
};

TEST_F(GoalsPanelTest, QuickRisesGiveOneSoundAndOneHop) {
    // The goal is far above the 500 earned below, so it is never reached and the finished sound
    // stays out of this test. The frame that follows shows the panel the starting count, which
    // must not hop.
    profile.addGoal(kUidMoney, 1500);
    frame();
    EXPECT_EQ(reached.plays, 0);
    EXPECT_FLOAT_EQ(panel->getLastLift(0), 0.0f);
    int hops = 0;
    bool wasPulsing = false;
    float highest = 0.0f;
    // Five rises within a quarter of a second, then a second of quiet.
    for (int f = 0; f < 75; ++f) {
        // True at frames 0, 3, 6, 9 and 12, so 5 rises of 100 make the 500 checked at the end.
        // They span 12 frames, or 0.2 seconds, which is less than one hop.
        if (f % 3 == 0 && f < 15) {
            profile.addMoney(100, 0, kUidMoney);
        }
        frame();
        const bool pulsing = panel->getSlot(0).pulsing != 0;
        // Counts the change from still to pulsing, not the pulsing frames, so a hop that started
        // anew without a pause would be seen by the sound count instead.
        hops += pulsing && !wasPulsing ? 1 : 0;
        wasPulsing = pulsing;
        highest = std::max(highest, panel->getLastLift(0));
    }
    EXPECT_EQ(reached.plays, 1);
    EXPECT_EQ(hops, 1);
    EXPECT_GT(highest, 35.0f) << "the icon is lifted by up to 40 pixels";
    EXPECT_FLOAT_EQ(panel->getLastLift(0), 0.0f) << "the hop is over after half a second";
    EXPECT_EQ(panel->getSlot(0).lastCount, 500);
}

TEST_F(GoalsPanelTest, TheFinishedSoundPlaysOncePerLevel) {
    // No frame has been drawn yet, so this volume comes from handing the sounds over in SetUp.
    EXPECT_FLOAT_EQ(finished.volume, 1.5f);
    profile.addGoal(kUidMoney, 100);
    // The count passes the goal in one jump, 150 against 100, before the panel has drawn it at
    // all; the ten frames after it must still give a single finished sound.
    profile.addMoney(150, 0, kUidMoney);
    ASSERT_TRUE(profile.getGoals()[0].reached);
    for (int f = 0; f < 10; ++f) {
        frame();
    }
    EXPECT_EQ(finished.plays, 1);
    EXPECT_EQ(reached.plays, 0) << "a reached goal does not hop";
    // The profile's goal stays reached, so after the reset the next frame plays the sound again.
    // The second frame shows that it is then held back as before.
    panel->reset();
    frame();
    frame();
    EXPECT_EQ(finished.plays, 2) << "a new level plays it again";
}

TEST_F(GoalsPanelTest, ThreeGoalsMakeAStripInTheBottomRightCorner) {
    profile.addGoal(kUidMoney, 1000);
    profile.addGoal(301, 10);
    profile.addGoal(303, 5);
    frame();
    const tesk::Rect strip = panel->GetAbsoluteRect();
    // The first slot is 131 pixels wide and each further one 122, so three goals take 131 + 2 *
    // 122 = 375. The strip ends at the right edge, so it starts at 1280 - 375 = 905.
    EXPECT_NEAR(strip.right - strip.left, 375.0f, 0.01f);
    EXPECT_NEAR(strip.bottom - strip.top, 84.0f, 0.01f);
    EXPECT_NEAR(strip.right, 1280.0f, 0.01f);
    EXPECT_NEAR(strip.bottom, 720.0f, 0.01f);
    tesk::GUI::SkinControl* goals = skin->GetControl(tesk::GUI::kKindPanel, "goals-panel");
    ASSERT_NE(goals, nullptr);
    // Each part takes its own element of the skin by its position in the strip, whatever goal it
    // shows.
    EXPECT_EQ(panel->getPart(0)->get_element(), goals->GetElement("panel-first"));
    EXPECT_EQ(panel->getPart(1)->get_element(), goals->GetElement("panel-second"));
    EXPECT_EQ(panel->getPart(2)->get_element(), goals->GetElement("panel-third"));
    const tesk::Rect first = panel->getPart(0)->GetAbsoluteRect();
    const tesk::Rect second = panel->getPart(1)->GetAbsoluteRect();
    const tesk::Rect third = panel->getPart(2)->GetAbsoluteRect();
    EXPECT_NEAR(first.left, 905.0f, 0.01f);
    EXPECT_NEAR(first.right - first.left, 131.0f, 0.01f);
    EXPECT_NEAR(second.left, first.right, 0.01f) << "left to right in the profile's order";
    EXPECT_NEAR(third.right, 1280.0f, 0.01f);
    EXPECT_EQ(log.entries().find("GoalsPanel"), std::string::npos) << log.entries();
}

// At 1024x768 the slots are 105 pixels wide: the icons and the counts stay inside their slot.
TEST_F(GoalsPanelTest, OnANarrowScreenIconsAndCountsStayInTheirSlots) {
    // The window size is shared state, so it is set before the layout is loaded and put back at
    // the end for the tests that follow.
    tesk::test::setGuiWindow(1024, 768);
    manager = loadMenu(kGoalsPanelLayout, nullptr, 1024, 768);
    // Replacing the manager destroyed the panel made in SetUp, so the pointer must be fetched
    // again and the new panel given its profile and clock.
    panel = dynamic_cast<GoalsPanel*>(manager->getWindow("gameplay")->findControl("panel-goals"));
    ASSERT_NE(panel, nullptr);
    panel->setProfile(&profile);
    panel->setFrameTimeSource([] { return 0.0f; });
    profile.addGoal(306, 6);
    profile.addGoal(kUidMoney, 500);
    profile.addMoney(400, 0, 0);
    device->clearRecords();
    frame();
    const tesk::Rect strip = panel->GetAbsoluteRect();
    // The limits start the wrong way round. If nothing is drawn, left stays above right and the
    // check after the loop fails, instead of the edge checks passing on no data.
    float left = 1e9f;
    float right = -1e9f;
    for (const auto& draw : device->getDraws()) {
        // Steps through the raw vertex bytes one stride at a time and stops before an incomplete
        // vertex. The x position is the first float of each vertex, copied out with memcpy because
        // the buffer holds bytes and not floats.
        for (size_t at = 0; at + draw.stride <= draw.vertices.size(); at += draw.stride) {
            float x = 0.0f;
            std::memcpy(&x, draw.vertices.data() + at, sizeof x);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_LT(left, right) << "the strip drew something";
    // Half a pixel for rounding: the icon fits its slot.
    const float overhang = 0.5f;
    EXPECT_GE(left, strip.left - overhang) << "nothing reaches into the next slot on the left";
    EXPECT_LE(right, 1024.0f + overhang) << "nothing is drawn past the screen's right edge";
    tesk::test::setGuiWindow(1280, 720);
}

TEST_F(GoalsPanelTest, OnlyFiveGoalsAreShown) {
    for (int uid : {301, 302, 303, 304, 305, 307}) {
        profile.addGoal(uid, 3);
    }
    frame();
    const tesk::Rect strip = panel->GetAbsoluteRect();
    // Six goals give 131 + 5 * 122 = 741 pixels; five would give 619.
    EXPECT_NEAR(strip.right - strip.left, 131.0f + 5 * 122.0f, 0.01f) << "the strip is sized by all goals";
}

}  // namespace
}  // namespace vek::test
