// Notifications on a hand-driven real-time clock and identity matrices (world point (0, 0, 0)
// projects to the middle of the screen): queued message windows in turn, a message linked to
// an arrow, flying numbers, frozen arrows, and an entity destroyed under its arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "HudFixture.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "hud/Hint.h"
#include "hud/UINotifications.h"
#include "model/Entity.h"
#include "resource/MOModel.h"

namespace vek::test {
namespace {

// Rectangles are shares of the parent, and both windows fill the screen. At 1280 by 720 the button
// therefore spans x 128 to 256 and y 576 to 648. The last test looks it up by name and expects an
// arrow at its right edge.
const char* kNotificationsLayout = R"(<ui version="0.1"><widget class="TESKWindow" name="gameplay"><property>
    <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property><item>
    <widget class="TESKWindow" name="hud"><property>
      <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect><visible>true</visible></property><item>
      <widget class="TESKButton" name="buy-chicken"><property>
        <rect><x>0.1</x><y>0.8</y><width>0.1</width><height>0.1</height></rect></property></widget>
    </item></widget>
    </item></widget></ui>)";

// Loaded into the same manager after the gameplay layout, so the tests run with a second top-level
// window present.
const char* kShopLayout = R"(<ui version="0.1"><widget class="TESKWindow" name="shop"><property>
    <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property></widget></ui>)";

// An entity at a point, with no model extents.
class PointEntity : public Entity {
public:
    // The place is kept in the model's transform, so a model is made just to carry the
    // translation.
    explicit PointEntity(const tesk::Vector3f& at) : Entity(kItem) {
        model_ = std::make_unique<tesk::MOModel>();
        model_->transform.setTranslation(at);
    }
    void draw(bool) override {}
};

class NotificationsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        manager = loadMenu(kNotificationsLayout);
        ASSERT_TRUE(manager->loadScheme(*layout(kShopLayout), nullptr, manager.get()));
        notes.setMenuManager(manager.get());
        hud = notes.getWindow(0);
        ASSERT_NE(hud, nullptr);
    }
    // The clock moves first, so the update sees the new time. With ms 0 the update runs at an
    // unchanged time, and with animate false the arrows hold still while time still passes.
    void frame(bool animate = true, uint32_t ms = 16) {
        tick(ms);
        notes.update(animate);
    }

    // Declared before notes, which holds a raw pointer to it: members are destroyed in reverse
    // order, so the manager outlives the notifications.
    std::unique_ptr<tesk::GUI::MenuManager> manager;
    UINotifications notes;
    tesk::GUI::Window* hud = nullptr;
};

TEST_F(NotificationsTest, QueuedMessagesTakeTurns) {
    notes.addAchievementHint("first", u"Airborne", 0);
    notes.addAchievementHint("second", u"All in", 1);
    notes.addAchievementHint("third", u"Banker", 2);
    // All three are listed at once; waiting shows only in the visibility of their windows.
    ASSERT_EQ(notes.hints().size(), 3u);
    Hint* first = notes.findHint("first")->getHint();
    Hint* second = notes.findHint("second")->getHint();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_FLOAT_EQ(first->get_x(), 1.0f - first->get_width()) << "top right corner";

    const float h = first->get_height();
    EXPECT_FLOAT_EQ(first->get_opacity(), 0.0f) << "unseen before its entry";
    frame();
    EXPECT_FLOAT_EQ(first->get_y(), 0.0f) << "comes in at its place in the corner";
    EXPECT_FLOAT_EQ(first->get_opacity(), 0.0f) << "from nothing";
    float lastY = first->get_y();
    float lastOpacity = first->get_opacity();
    uint32_t firstGone = 0;
    bool rested = false;
    bool left = false;
    // The bound turns a stuck message into a failure at the firstGone check instead of an endless
    // loop. In full steps of 0.0135, coming in takes about 75 frames, 3000 ms of rest at 16 ms
    // takes 188 and leaving about 75 more: some 338 of the 400.
    for (int f = 0; f < 400 && firstGone == 0; ++f) {
        frame();
        // Asked before anything reads the window: once the entry is gone, neither its state nor
        // the pointer first is touched again, and lastY keeps the last place seen.
        if (notes.findHint("first") == nullptr) {
            firstGone = realTotal();
            break;
        }
        const int32_t state = notes.findHint("first")->getSlideState();
        // The entry's rules hold only until the first resting frame, since rested is set at the
        // end of the loop body and stays set.
        if (!rested && state == NotifyControl::kSlidingIn) {
            EXPECT_FLOAT_EQ(first->get_y(), 0.0f) << "frame " << f << ": whole in the window while it comes in";
            EXPECT_LE(first->get_opacity() - lastOpacity, 0.0135f + 1e-6f) << "frame " << f;
            EXPECT_GE(first->get_opacity(), lastOpacity) << "frame " << f;
        }
        if (state == NotifyControl::kSlidingOut) {
            // It leaves up out of the window, at most 0.0135 of its height a frame.
            EXPECT_LE(std::fabs(first->get_y() - lastY), 0.0135f * h + 1e-6f) << "frame " << f;
            left = true;
        }
        lastY = first->get_y();
        lastOpacity = first->get_opacity();
        rested = rested || state == NotifyControl::kResting;
        // Reached only while the first message is still listed, so the second must stay hidden
        // through the whole exit, not just the rest.
        EXPECT_FALSE(second->isVisible());
    }
    EXPECT_TRUE(rested);
    EXPECT_TRUE(left);
    EXPECT_LT(lastY, -0.9f * h) << "gone up out of the window";
    ASSERT_NE(firstGone, 0u);
    EXPECT_TRUE(second->isVisible()) << "the next one shows when the first is gone";
    EXPECT_EQ(hud->getRemovedCount() > 0, true) << "the first window left its container";

    // The second one's 3000 ms start when it shows and has come all in.
    uint32_t resting = 0;
    uint32_t leaving = 0;
    for (int f = 0; f < 600 && leaving == 0; ++f) {
        frame();
        // Needs no null check as long as the message passes through its sliding-out state: the
        // loop ends on the first such frame, while the entry is still listed.
        const int32_t state = notes.findHint("second")->getSlideState();
        if (state == NotifyControl::kResting && resting == 0) {
            resting = realTotal();
        }
        if (state == NotifyControl::kSlidingOut) {
            leaving = realTotal();
        }
    }
    EXPECT_GT(resting, firstGone);
    // States are sampled once a frame, so 3000 ms shows as 188 frames, or 3008 ms; the upper bound
    // leaves about two frames more. Had the message never left, leaving would be 0 and the
    // unsigned difference would wrap to a huge number, which the upper bound catches.
    EXPECT_GE(leaving - resting, 3000u);
    EXPECT_LE(leaving - resting, 3050u);
}

TEST_F(NotificationsTest, AMessageLinkedToAnArrowShowsAndGoesWithIt) {
    // Takes the first turn, so that the linked message has to wait and the arrow's hidden phase
    // can be seen.
    notes.addAchievementHint("busy", u"Before", 3);
    NotifyControl* arrow = notes.addArrow(100, 0, 0, 301, 0, "egg-arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->getArrow()->isVisible());
    notes.addItemHint("eggs", u"Eggs!", 301, arrow);
    EXPECT_EQ(arrow->getLife(), 0u) << "the arrow now lives as long as its message";
    frame();
    EXPECT_FALSE(arrow->isVisible()) << "hidden while the message waits";
    EXPECT_FALSE(arrow->getArrow()->isVisible());
    for (int f = 0; f < 600 && notes.findHint("busy") != nullptr; ++f) {
        frame();
        // Asked again after the frame, because that frame may have ended the first message and
        // already shown the arrow.
        if (notes.findHint("busy") != nullptr) {
            EXPECT_FALSE(arrow->getArrow()->isVisible()) << "frame " << f;
        }
    }
    EXPECT_TRUE(arrow->isVisible()) << "shown with its message";
    EXPECT_TRUE(arrow->getArrow()->isVisible());
    for (int f = 0; f < 600 && notes.findHint("eggs") != nullptr; ++f) {
        frame();
    }
    EXPECT_EQ(notes.findHint("eggs"), nullptr);
    // The arrow may outlast its message by one update, so it is looked up by name only after
    // another frame.
    frame();
    EXPECT_EQ(notes.findNotification("egg-arrow"), nullptr) << "removed with its message";
}

TEST_F(NotificationsTest, AFlyingNumberRisesFadesAndGoesAfterASecond) {
    notes.addFlyMessage(0, 0, 0, u"+5");
    ASSERT_EQ(notes.notifications().size(), 1u);
    tesk::GUI::Window* message = notes.notifications()[0]->getWindow();
    ASSERT_NE(message, nullptr);
    auto* count = dynamic_cast<tesk::GUI::Label*>(message->findControl("count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(std::u16string(count->get_text()), u"+5");
    // A frame of no time places the window without moving it: the projected middle, 640 by 360,
    // before any rise or fade.
    frame(true, 0);
    EXPECT_NEAR(message->get_x() * 1280.0f, 640.0f, 0.5f);
    EXPECT_NEAR(message->get_y() * 720.0f, 360.0f, 0.5f);
    // Stops 10 ms short of the end: risen 99 pixels to y 261, opacity 2010 / 3000 = 0.67.
    frame(true, 990);
    ASSERT_EQ(notes.notifications().size(), 1u);
    EXPECT_NEAR(message->get_y() * 720.0f, 360.0f - 99.0f, 0.5f) << "100 pixels a second";
    EXPECT_NEAR(message->get_opacity(), (3000.0f - 990.0f) / 3000.0f, 1e-4f);
    // The last update still sets the opacity for the full 1000 ms, 2000 / 3000, before the number
    // leaves the list.
    frame(true, 10);
    EXPECT_TRUE(notes.notifications().empty()) << "gone at 1000 ms, two thirds faded";
    EXPECT_NEAR(message->get_opacity(), 2.0f / 3.0f, 1e-4f);
}

// The flying numbers are unnamed, as is the partner of a message with nothing linked: the
// message must end alone.
TEST_F(NotificationsTest, AMessageWithNothingLinkedEndsAlone) {
    notes.addItemHint("eggs", u"Eggs!", 301, nullptr);
    notes.addFlyMessage(0, 0, 0, u"+20");
    frame();
    notes.findHint("eggs")->markForRemoval();
    frame();
    EXPECT_EQ(notes.findHint("eggs"), nullptr);
    ASSERT_EQ(notes.notifications().size(), 1u) << "the flying number flies on";
    EXPECT_FALSE(notes.notifications()[0]->isRemoved());
    // The two frames before this took 16 ms each, so the number is 932 ms old here and still
    // flies; the next 100 ms bring it to 1032, past its second.
    frame(true, 900);
    EXPECT_EQ(notes.notifications().size(), 1u);
    frame(true, 100);
    EXPECT_TRUE(notes.notifications().empty()) << "and goes at its own second";
}

TEST_F(NotificationsTest, FrozenArrowsStandStill) {
    NotifyControl* world = notes.addWorldArrow("field", u"Look here", 0, 0, 0, 0);
    NotifyControl* point = notes.addPointArrow(1, "button", u"Press", 1, 330, 150, 400, 300);
    ASSERT_NE(world, nullptr);
    ASSERT_NE(point, nullptr);
    // One frozen frame puts the arrows in place; later frames are compared with it.
    frame(false);
    const float worldY = world->getArrow()->get_y();
    const float pointY = point->getArrow()->get_y();
    EXPECT_FLOAT_EQ(worldY, 360.0f - 64.0f) << "side 0: above the point, no bob";
    for (int f = 0; f < 30; ++f) {
        frame(false);
        EXPECT_FLOAT_EQ(world->getArrow()->get_y(), worldY);
        EXPECT_FLOAT_EQ(point->getArrow()->get_y(), pointY);
    }
    EXPECT_FALSE(world->getHint()->isVisible()) << "a world arrow's bubble hides";
    EXPECT_TRUE(point->getHint()->isVisible()) << "a menu arrow's text shows";

    // The smallest y, which is the highest point on the screen, as y grows downwards. The 120
    // frames cover 1920 ms, and asking for 40 of the 50 pixels allows for a peak that falls
    // between frames.
    float lowest = worldY;
    for (int f = 0; f < 120; ++f) {
        frame(true);
        lowest = std::min(lowest, world->getArrow()->get_y());
    }
    EXPECT_LT(lowest, worldY - 40.0f) << "animated arrows bob up to 50 pixels";
    EXPECT_TRUE(world->getHint()->isVisible());
    EXPECT_FALSE(point->getHint()->isVisible());
}

TEST_F(NotificationsTest, AnEntityDestroyedUnderItsArrowTakesTheArrowAlong) {
    auto entity = std::make_unique<PointEntity>(tesk::Vector3f(0, 0, 0));
    NotifyControl* arrow = notes.addEntityArrow("pointer", nullptr, entity.get(), 0, 330, 150);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(entity->getRelatedCount(), 1u);
    frame();
    frame();
    EXPECT_NE(notes.findNotification("pointer"), nullptr) << "it never expires by itself";
    // The entity's end clears the arrow's pointer at once, but the arrow itself stays listed until
    // the next update. That is why it is read before the frame and only looked up by name after
    // it.
    entity.reset();
    EXPECT_EQ(arrow->getEntity(), nullptr);
    frame();
    EXPECT_EQ(notes.findNotification("pointer"), nullptr);

    // A list that goes first unregisters from the entities it follows.
    auto other = std::make_unique<PointEntity>(tesk::Vector3f(0, 0, 0));
    {
        // Destroyed at the end of the block while the entity lives on; the count falling from 1 to
        // 0 shows that the entity keeps no link to a dead arrow.
        UINotifications shortLived;
        shortLived.setMenuManager(manager.get());
        ASSERT_NE(shortLived.addEntityArrow("p", nullptr, other.get(), 1, 0, 0), nullptr);
        EXPECT_EQ(other->getRelatedCount(), 1u);
    }
    EXPECT_EQ(other->getRelatedCount(), 0u);
}

TEST_F(NotificationsTest, RefusedAndRemovedNotifications) {
    EXPECT_EQ(notes.addArrow(1, 2, 3, 0, 0, "none"), nullptr);
    EXPECT_TRUE(notes.notifications().empty());
    EXPECT_EQ(notes.addPointArrow(3, "cut", nullptr, 1, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(notes.addControlArrow(5, "far", nullptr, hud, 2), nullptr);
    EXPECT_NE(log.entries().find("UINotifications::addPointArrow()"), std::string::npos);
    EXPECT_NE(log.entries().find("UINotifications::addControlArrow()"), std::string::npos);

    NotifyControl* a = notes.addWorldArrow("twin", nullptr, 0, 0, 0, 0);
    NotifyControl* b = notes.addWorldArrow("twin", nullptr, 0, 0, 0, 1);
    // Removing by name takes one match, the earliest added, and leaves the twin. From here on a is
    // only compared, not followed.
    notes.remove("twin");
    ASSERT_EQ(notes.notifications().size(), 1u);
    EXPECT_EQ(notes.notifications()[0], b);
    EXPECT_NE(a, b);
    notes.remove("nobody");
    EXPECT_EQ(notes.notifications().size(), 1u);

    // No frame runs before the checks, so the call itself must place the arrow. Side 2 puts its
    // left edge at the button's right edge, x 256, and its top 32 pixels above the button's
    // middle: 612 - 32 = 580.
    NotifyControl* control = notes.addControlArrow(0, "buy", u"Buy a hen", hud->findControl("buy-chicken"), 2);
    ASSERT_NE(control, nullptr);
    const tesk::Rect target = hud->findControl("buy-chicken")->GetAbsoluteRect();
    EXPECT_FLOAT_EQ(control->getArrow()->get_x(), target.right) << "placed at once beside its control";
    EXPECT_FLOAT_EQ(control->getArrow()->get_y(), (target.top + target.bottom) / 2 - 32);
    EXPECT_EQ(control->getHint(), nullptr) << "only the planet menu gets a bubble";
    notes.clearNotifications();
    EXPECT_TRUE(notes.notifications().empty());
}

}  // namespace
}  // namespace vek::test
