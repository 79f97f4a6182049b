// Every shipped layout as it loads, at every window size the options offer (the per-size variants
// picked as the game picks them): no text of a card overlaps a picture or another text or leaves
// the card, every picture keeps the proportions of its file and every round button its circle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "core/DeviceManager.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/ScrollBar.h"
#include "gui/Window.h"
#include "hud/HudFixture.h"
#include "hud/LayoutFit.h"
#include "hud/Popup.h"
#include "model/ProfileManager.h"
#include "resource/LocaleManager.h"
#include "screens/HelpAchieve.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

// Pictures made to carry text: the main menu's landscape.
const std::set<std::string> kBackdrops = {"store/textures/ui/loadings/loading_picture"};

class LayoutFitTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        tesk::LocaleManager* locale = tesk::LocaleManager::getInstance();
        ASSERT_TRUE(locale->loadTable());
        locale->setLanguage("English");
    }
    void TearDown() override {
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
        // Later tests find the skin of the fixture's window in the cache.
        reloadSkinWithAtlasSizes();
        HudTest::TearDown();
    }
    void eachShippedLayout(const std::function<void(Control&, const std::string&)>& check) {
        test::eachShippedLayout(
            [this] {
                reloadSkinWithAtlasSizes();
                return skin;
            },
            [&](Control& window, const std::string& where, const OfferedSize&) { check(window, where); });
    }
};

TEST_F(LayoutFitTest, NoTextOfAShippedLayoutOverlapsOrLeavesItsCardAndNothingChangesShape) {
    eachShippedLayout([](Control& window, const std::string& where) {
        expectCardsFit(cardsOf(window, true), where, kBackdrops);
        expectShapesKept(window, where, true);
    });
}

// The speaker's name, empty in its layout, as the dialogue fills it.
void nameTheSpeaker(Control& control) {
    if (nameOf(&control) == "cutscene-actor-name") {
        static_cast<tesk::GUI::Label&>(control).set_plainText(u"Robo");
    }
    if (control.GetContainer() != nullptr) {
        for (Control* child : control.GetContainer()->children()) {
            nameTheSpeaker(*child);
        }
    }
    if (auto* popup = dynamic_cast<Popup*>(&control)) {
        for (Control* child : popup->getBody().children()) {
            nameTheSpeaker(*child);
        }
    }
}

// A pop-up's title, a box's title label and the dialogue's speaker stand on their box's middle
// at every window size.
TEST_F(LayoutFitTest, EveryTitleStandsOnTheMiddleOfItsBox) {
    eachShippedLayout([](Control& window, const std::string& where) {
        nameTheSpeaker(window);
        expectTitlesCentred(cardsOf(window, true), where);
    });
}

Control* findInBook(tesk::GUI::Container* container, const std::string& name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (Control* found = container->findControl(name.c_str())) {
        return found;
    }
    for (Control* child : container->children()) {
        if (Control* found = findInBook(child->GetContainer(), name)) {
            return found;
        }
    }
    return nullptr;
}

// The trophies book scrolled to its end as a player does, by the wheel and by one drag of its bar
// (the slider taken by its middle and pulled to the bar's end, or a little past it), shows its
// last row whole inside the list at every window size.
TEST_F(LayoutFitTest, TheTrophiesBooksLastRowIsReachableWhole) {
    ProfileManager profile;
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    for (const OfferedSize& size : kOfferedSizes) {
        const std::string at = " at " + sizeText(size);
        device->setWindowSize(size.width, size.height);
        reloadSkinWithAtlasSizes();
        tesk::GUI::MenuManager gui(device, size.width, size.height);
        gui.setGameSkin();
        gui.setSkin(skin);
        HelpAchieve book(nullptr, &gui, profile);
        book.load();
        gui.switchMenu(HelpAchieve::kMenu);
        book.show(true);
        gui.draw();
        auto* list =
            dynamic_cast<tesk::GUI::List*>(findInBook(gui.findMenu(HelpAchieve::kMenu), "achieve_list"));
        ASSERT_NE(list, nullptr) << at;
        const tesk::Rect frame = list->GetAbsoluteRect();
        const int32_t x = int32_t((frame.left + frame.right) / 2.0f),
                      y = int32_t((frame.top + frame.bottom) / 2.0f);
        const auto wheel = [&](int32_t button) {
            for (int step = 0; step < 40; ++step) {
                gui.onPointerMove(x, y);
                gui.onPointerUp(x, y, button);
                gui.draw();
            }
        };
        const auto expectLastRowWhole = [&](const std::string& how) {
            EXPECT_FLOAT_EQ(list->scrollBar().get_position(), 1.0f) << how << at;
            for (int index = 30; index < 34; ++index) {
                Control* row =
                    findInBook(gui.findMenu(HelpAchieve::kMenu), "achieve_item_" + std::to_string(index));
                ASSERT_NE(row, nullptr) << at;
                Control* button = row->GetContainer()->findControl("button");
                ASSERT_NE(button, nullptr) << at;
                EXPECT_TRUE(row->isVisible()) << how << at << ": trophy " << index;
                EXPECT_TRUE(inside(button->GetAbsoluteRect(), frame))
                    << how << at << ": trophy " << index << " " << rectText(button->GetAbsoluteRect())
                    << " is cut by the list " << rectText(frame);
            }
        };
        wheel(5);
        expectLastRowWhole("scrolled by the wheel");
        // Dragged from the top: the slider pulled to the bar's end, then 40 pixels past it.
        const tesk::GUI::ScrollBar& bar = list->scrollBar();
        for (const bool past : {false, true}) {
            wheel(4);
            ASSERT_FLOAT_EQ(bar.get_position(), 0.0f) << at;
            const tesk::Rect slider = bar.slider()->GetAbsoluteRect();
            const tesk::Rect track = const_cast<tesk::GUI::ScrollBar&>(bar).GetAbsoluteRect();
            const int32_t grabX = int32_t((slider.left + slider.right) / 2.0f);
            const int32_t grabY = int32_t((slider.top + slider.bottom) / 2.0f);
            const int32_t endY = int32_t(std::ceil(track.bottom)) + (past ? 40 : 0);
            device->dispatchPointerButton(grabX, grabY, 1, 0);
            gui.onPointerMove(grabX, grabY);
            gui.onPointerDown(grabX, grabY, 1);
            for (int step = 1; step <= 8; ++step) {
                const int32_t to = grabY + (endY - grabY) * step / 8;
                device->dispatchPointerMove(grabX, to);
                gui.onPointerMove(grabX, to);
                gui.draw();
            }
            device->dispatchPointerButton(grabX, endY, 1, 1);
            gui.onPointerUp(grabX, endY, 1);
            gui.draw();
            expectLastRowWhole(past ? "dragged past the bar's end" : "dragged to the bar's end");
        }
    }
}

}  // namespace
}  // namespace vek::test
