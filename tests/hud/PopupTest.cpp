// The game pop-up: ornaments and header placed by the window width, the close button that
// sticks out of the corner and still takes the pointer, the layout switches, and the set of
// locked control names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/MenuHandler.h"
#include "hud/LockedControls.h"

namespace vek::test {
namespace {

class RecordingHandler : public tesk::GUI::MenuHandler {
public:
    RecordingHandler() : MenuHandler(0) {}
    void update(tesk::GUI::Container*) override {}
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t, int32_t, int32_t) override {
        if (event == tesk::GUI::kEventClick && control != nullptr && control->get_name() != nullptr) {
            clicks.emplace_back(control->get_name());
        }
    }
    std::vector<std::string> clicks;
};

std::string shopLayout(const char* header) {
    return std::string(R"(<ui version="0.1"><widget class="TESKWindow" name="shop"><property>
        <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property><item>
        <widget class="VEKPopup" name="shop_window"><property>
          <rect><x>0.25</x><y>0.3</y><width>0.5</width><height>0.5</height></rect>
          <skin>popup-wood</skin><caption>Shop</caption><closebutton>true</closebutton>
          <header>)") + header + R"(</header><visible>true</visible></property></widget>
        </item></widget></ui>)";
}

class PopupTest : public HudTest {};

// The banner spreads with the window: its strip as wide as half the window, and one log across
// it, two halves at their picture's shape meeting in the middle, a tenth of the window high where
// half the strip leaves them room; strip and log stand above the top by the window's height.
TEST_F(PopupTest, OrnamentsSpreadWithTheWindowWidth) {
    for (const auto& [width, height, b] : {std::tuple{1024, 768, 252}, std::tuple{1280, 720, 316}, std::tuple{1920, 1080, 476}}) {
        tesk::DeviceManager::getInstance()->setWindowSize(width, height);
        auto manager = loadMenu(shopLayout("true"));
        auto* popup = dynamic_cast<Popup*>(manager->getWindow("shop")->findControl("shop_window"));
        ASSERT_NE(popup, nullptr);
        popup->layout();
        const tesk::Rect r = popup->GetAbsoluteRect();
        const float w = r.right - r.left;
        const float k = float(height) / 720.0f;
        const float middle = w / 2 + r.left + 8;
        EXPECT_FLOAT_EQ(popup->getHeader()->get_x(), w / 2 - float(b) + r.left + 8);
        EXPECT_NEAR(popup->getHeader()->get_y(), r.top - 75 * k, 0.01f) << width;
        EXPECT_NEAR(popup->getHeader()->get_width(), float(width) * 0.49062f, 0.01f);
        const tesk::Rect left = popup->getLeftOrnament()->GetAbsoluteRect();
        const tesk::Rect right = popup->getRightOrnament()->GetAbsoluteRect();
        const float length = std::min(0.1f * float(height) * Popup::kDecorAspect, float(b));
        // The flat ends, short of the pictures' edges, meet in the middle.
        const float past = Popup::kDecorFlatEnd * length;
        EXPECT_NEAR(left.right - past, middle, 0.01f) << width << ": the halves meet in the middle";
        EXPECT_NEAR(right.left + past, middle, 0.01f) << width;
        EXPECT_NEAR(left.right - left.left, length, 0.01f) << width;
        EXPECT_NEAR(right.right - right.left, length, 0.01f) << width;
        EXPECT_NEAR(left.bottom - left.top, length / Popup::kDecorAspect, 0.01f) << width;
        EXPECT_NEAR(right.top, left.top, 0.01f) << width;
        EXPECT_NEAR((left.top + left.bottom) / 2.0f, r.top - 35 * k + 0.05f * float(height), 0.01f) << width;
    }
}

// Where the body shows something over the log (the shop's money), the halves end a gap clear of it
// on both sides, mirror images about the middle.
TEST_F(PopupTest, TheLogPartsAroundWhatTheBodyShowsOverIt) {
    auto manager = loadMenu(shopLayout("true"));
    auto* popup = dynamic_cast<Popup*>(manager->getWindow("shop")->findControl("shop_window"));
    ASSERT_NE(popup, nullptr);
    popup->layout();
    const tesk::Rect r = popup->GetAbsoluteRect();
    const float middle = (r.left + r.right) / 2 + 8;
    const tesk::Rect whole = popup->getLeftOrnament()->GetAbsoluteRect();
    auto* money = new tesk::GUI::Image("money", &popup->getBody());
    money->set_positioning(tesk::GUI::kAbsolute);
    money->set_rect(middle - 60.0f, whole.top + 5.0f, middle + 20.0f, whole.top + 30.0f);
    popup->addToBody(money);
    popup->layout();
    const tesk::Rect left = popup->getLeftOrnament()->GetAbsoluteRect();
    const tesk::Rect right = popup->getRightOrnament()->GetAbsoluteRect();
    const float gap = Popup::kLogGap * 0.1f * 720.0f;
    const float past = Popup::kDecorFlatEnd * (left.right - left.left);
    EXPECT_NEAR(left.right - past, middle - 60.0f - gap, 0.01f);
    EXPECT_NEAR(right.left + past, middle + 60.0f + gap, 0.01f);
    EXPECT_NEAR(left.left, whole.left, Popup::kDecorFlatEnd * (whole.right - whole.left))
        << "the log's end stays where the whole log has it";
    EXPECT_NEAR(right.right - right.left, left.right - left.left, 0.01f);
    EXPECT_NEAR((left.top + left.bottom) / 2.0f, (whole.top + whole.bottom) / 2.0f, 0.01f);
}

TEST_F(PopupTest, TheCloseButtonSticksOutAndTakesTheClick) {
    RecordingHandler handler;
    auto manager = loadMenu(shopLayout("true"), &handler);
    manager->switchMenu("shop");
    manager->draw();
    auto* popup = dynamic_cast<Popup*>(manager->getWindow("shop")->findControl("shop_window"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->hasCloseButton());
    tesk::GUI::Button* close = popup->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_STREQ(close->get_name(), "shop_window-close");
    EXPECT_EQ(popup->findControl("shop_window-close"), close);
    EXPECT_TRUE(close->isVisible());

    const tesk::Rect r = popup->GetAbsoluteRect();
    const tesk::Rect c = close->GetAbsoluteRect();
    EXPECT_FLOAT_EQ(c.left, r.right - 47);
    EXPECT_FLOAT_EQ(c.top, r.top - 36);
    EXPECT_NEAR(c.right - c.left, 86.0f, 0.01f);
    EXPECT_NEAR(c.bottom - c.top, 86.0f, 0.01f);

    // A point of the button outside the pop-up's own rectangle: right of it and above it.
    const int x = int(r.right + 20);
    const int y = int(r.top - 20);
    manager->onPointerMove(x, y);
    manager->onPointerDown(x, y, 1);
    manager->onPointerUp(x, y, 1);
    // The button hears it inside the pop-up; the menu then hears the pop-up itself.
    EXPECT_EQ(handler.clicks, (std::vector<std::string>{"shop_window-close", "shop_window"}));
}

TEST_F(PopupTest, HeaderOffDrawsNoHeaderOrnamentsOrCaption) {
    auto withHeader = loadMenu(shopLayout("true"));
    auto* on = dynamic_cast<Popup*>(withHeader->getWindow("shop")->findControl("shop_window"));
    auto withoutHeader = loadMenu(shopLayout("yes"));
    auto* off = dynamic_cast<Popup*>(withoutHeader->getWindow("shop")->findControl("shop_window"));
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(on->hasHeader());
    EXPECT_FALSE(off->hasHeader()) << "only \"true\" switches the header on";
    device->clearRecords();
    on->Draw();
    renderer()->flush();
    const size_t drawsWith = device->getDraws().size();
    device->clearRecords();
    off->Draw();
    renderer()->flush();
    const size_t drawsWithout = device->getDraws().size();
    // Header strip, two ornaments and the caption's glyphs.
    EXPECT_GE(drawsWith, drawsWithout + 4) << drawsWith << " against " << drawsWithout;
    EXPECT_EQ(log.entries().find("Popup::SetSkin"), std::string::npos) << log.entries();
}

TEST_F(PopupTest, AMissingSkinIsLogged) {
    Popup popup("lonely", nullptr);
    popup.SetSkin(skin, "no-such-popup");
    EXPECT_NE(log.entries().find("vek::Popup::SetSkin() Skin 'no-such-popup' not found in container"),
              std::string::npos)
        << log.entries();
}

TEST(LockedControlsTest, OnlyTheShopCloseButtonIsLockedAndUnlocked) {
    LockedControls* locked = LockedControls::getInstance();
    EXPECT_EQ(locked, LockedControls::getInstance());
    EXPECT_FALSE(locked->isLocked("shop_window-close"));
    locked->lockShopClose();
    EXPECT_TRUE(locked->isLocked("shop_window-close"));
    EXPECT_FALSE(locked->isLocked("shop_window"));
    EXPECT_FALSE(locked->isLocked("shop_window-close2"));
    locked->lockShopClose();
    locked->unlockShopClose();
    EXPECT_FALSE(locked->isLocked("shop_window-close"));
}

}  // namespace
}  // namespace vek::test
