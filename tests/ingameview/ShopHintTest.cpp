// The shop's tooltip at the window's size (QUORLUND_VIEW_SIZE; the test command runs this program
// at every size the options offer), with the real shop layout over the first level: wherever the
// pointer rests on a row of goods, a filled cell of the truck or the load's bar, the tooltip lies
// inside the window and covers neither what the pointer is over nor any of the shop's buttons
// (the row's "+", "-" and "all" among them). A row's tooltip is saved for review.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FarmGlEnvironment.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "hud/GameMenu.h"
#include "hud/ShopUI.h"
#include "model/ProfileManager.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

std::string rectText(const tesk::Rect& r) {
    return "(" + std::to_string(int(r.left)) + ", " + std::to_string(int(r.top)) + ", " +
           std::to_string(int(r.right)) + ", " + std::to_string(int(r.bottom)) + ")";
}

// The visible buttons below a container, with their names.
void visibleButtons(tesk::GUI::Container& container, const tesk::GUI::Control* skip,
                    std::vector<tesk::GUI::Control*>& out) {
    for (tesk::GUI::Control* child : container.children()) {
        if (child == nullptr || child == skip || !child->isVisible()) {
            continue;
        }
        if (dynamic_cast<tesk::GUI::Button*>(child) != nullptr) {
            out.push_back(child);
        }
        if (child->IsContainer() && child->GetContainer() != nullptr) {
            visibleButtons(*child->GetContainer(), skip, out);
        }
    }
}

class ShopHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlEnvironment& env = GlEnvironment::get();
        ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
        profile = ProfileManager::getInstance();
        profile->resetProgress();
        profile->setCurrentLevel("1_warm_welcome");
        profile->setTutorialOff(1);
        scene = std::make_unique<FarmScene>(kLocationGrandFarm);
        scene->load();
        profile->setTransportLevel(ProfileManager::kTruck, 1);
        profile->setExtraStorageCapacity(200);
        // Ten goods: every column of the list, its last row partly.
        for (int uid = 301; uid <= 310; ++uid) {
            profile->setItemCount(uid, 3);
        }
        profile->loadTransportMax(ProfileManager::kTruck, 301);
        profile->loadTransportMax(ProfileManager::kTruck, 304);
        scene->setStatus(GAME_STATUS_PLAY);
        menu().showHud(true);
        menu().showShop(1);
        env.host->onDraw = [this] { scene->frame(); };
        frames(3);
    }
    void TearDown() override {
        GlEnvironment::get().host->onDraw = nullptr;
        scene.reset();
        profile->setTutorialOff(0);
    }
    GameMenu& menu() { return *scene->getMenu(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(GlEnvironment::get().renderer->renderFrame(), 0);
        }
    }
    // The pointer comes from outside the shop's window onto a point, as a player moves it.
    void pointAt(float x, float y) {
        menu().onPointerMove(1, 1);
        menu().onPointerMove(static_cast<int32_t>(x), static_cast<int32_t>(y));
        frames(1);
    }
    // The tooltip for the pointer at a point over a control: shown, inside the window, clear of
    // that control and of every button of the shop.
    void checkHint(const std::string& what, tesk::GUI::Control* over, float x, float y) {
        tesk::GUI::Control* hint = menu().find("shop", "shop_hint");
        ASSERT_NE(hint, nullptr);
        const std::string where = what + " at " + std::to_string(int(x)) + ", " + std::to_string(int(y));
        ASSERT_TRUE(hint->isVisible()) << where;
        tesk::GUI::Control* bubble = hint->GetContainer()->findControl("panel_back");
        ASSERT_NE(bubble, nullptr);
        const tesk::Rect b = bubble->GetAbsoluteRect();
        EXPECT_TRUE(b.right > b.left && b.bottom > b.top) << where;
        EXPECT_TRUE(b.left >= 0.0f && b.top >= 0.0f && b.right <= float(kWidth) && b.bottom <= float(kHeight))
            << where << ": the tooltip at " << rectText(b);
        const tesk::Rect o = over->GetAbsoluteRect();
        EXPECT_FALSE(b.left < o.right && o.left < b.right && b.top < o.bottom && o.top < b.bottom)
            << where << ": the tooltip " << rectText(b) << " covers what the pointer is over " << rectText(o);
        auto* window = dynamic_cast<tesk::GUI::Container*>(menu().find("shop", "shop_window"));
        ASSERT_NE(window, nullptr);
        std::vector<tesk::GUI::Control*> buttons;
        visibleButtons(*window, hint, buttons);
        for (tesk::GUI::Control* button : buttons) {
            const tesk::Rect r = button->GetAbsoluteRect();
            EXPECT_FALSE(b.left < r.right && r.left < b.right && b.top < r.bottom && r.top < b.bottom)
                << where << ": the tooltip " << rectText(b) << " covers " << button->get_name() << " " << rectText(r);
        }
        ++checked;
    }
    // The pointer at nine points of a control, each followed by the tooltip's check.
    void hover(const std::string& what, tesk::GUI::Control* control) {
        ASSERT_NE(control, nullptr) << what;
        const tesk::Rect r = control->GetAbsoluteRect();
        for (const float fx : {0.15f, 0.5f, 0.85f}) {
            for (const float fy : {0.15f, 0.5f, 0.85f}) {
                const float x = r.left + (r.right - r.left) * fx, y = r.top + (r.bottom - r.top) * fy;
                pointAt(x, y);
                checkHint(what, control, x, y);
            }
        }
    }

    ProfileManager* profile = nullptr;
    std::unique_ptr<FarmScene> scene;
    int checked = 0;
};

TEST_F(ShopHintTest, TheTooltipKeepsClearOfTheShopsButtonsAndInsideTheWindow) {
    tesk::test::CapturedLog log;
    for (int uid = 301; uid <= 310; ++uid) {
        const std::string name = "item_" + std::to_string(uid);
        hover(name, menu().find("shop", name.c_str()));
        if (uid == 301) {
            pointAt(menu().find("shop", name.c_str())->GetAbsoluteRect().left + 20.0f,
                    menu().find("shop", name.c_str())->GetAbsoluteRect().top + 20.0f);
            savePicture("shop_hint.ppm");
        }
    }
    hover("the load's bar", menu().find("shop", "transport_space"));
    hover("a filled cell", menu().find("shop", "transport_item"));
    EXPECT_EQ(checked, 12 * 9);
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << faults(log.entries());
}

}  // namespace
}  // namespace vek::test
