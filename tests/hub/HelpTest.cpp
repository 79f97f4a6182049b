// The help book over the shipped help layout: pages, tabs, the long page and the ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DeviceManager.h"
#include "gui/CheckButton.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/HudFixture.h"
#include "resource/LocaleManager.h"
#include "screens/Help.h"
#include "screens/IHelpController.h"

namespace vek {
namespace {

using tesk::GUI::Control;

// The fixture is itself the book's controller: Help looks up its controls through getHelpControl
// and reports closing through showHelp, so no separate stub is needed.
class HelpTest : public test::HudTest, public IHelpController {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        tesk::LocaleManager::getInstance()->loadTable();
        book = new Help(*this);
        gui = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), 1280, 720);
        gui->setSkin(skin);
        ASSERT_TRUE(gui->loadMenu("store/gui/help.ui", book));
        // From here the window owns the book, and resetting the GUI in TearDown deletes it. The
        // test must not delete it or use the pointer afterwards.
        gui->findMenu("help")->setOwnsHandler(true);
        // Called by hand, so each test starts on page 1 of an opened book.
        book->onShow();
    }
    void TearDown() override {
        gui.reset();
        HudTest::TearDown();
    }
    void showHelp(bool open) override { shown = open; }
    Control* getHelpControl(const std::string& name) override {
        return gui->findMenu("help")->findControl(name.c_str());
    }

    // The book's controls sit inside the pop-up, one level below the menu window that
    // getHelpControl searches.
    Control* find(const char* name) { return getHelpControl("popup-help")->GetContainer()->findControl(name); }
    // The event goes directly to the book, even for a disabled control, which lets a test check
    // the book's own page limits.
    void click(const char* name) { book->onControlEvent(find(name), tesk::GUI::kEventClick, 0, 0, 0); }
    // Collects the numbers of the checked tabs as decimal digits: none gives 0, tab 2 alone gives
    // 2, tabs 1 and 3 together give 13. Expecting a single digit therefore also proves that the
    // other tabs are unchecked.
    int checkedTab() {
        int checked = 0;
        for (int t = 1; t <= 3; ++t) {
            auto* tab = dynamic_cast<tesk::GUI::CheckButton*>(find(("tab-" + std::to_string(t)).c_str()));
            checked = tab != nullptr && tab->is_checked() ? checked * 10 + t : checked;
        }
        return checked;
    }
    std::u16string text(const char* name) {
        auto* label = dynamic_cast<tesk::GUI::Label*>(find(name));
        return label != nullptr && label->get_text() != nullptr ? label->get_text() : u"";
    }

    std::unique_ptr<tesk::GUI::MenuManager> gui;
    Help* book = nullptr;
    // Starts true so that a false value can only come from the book calling showHelp.
    bool shown = true;
};

// Names are indexed from 0 while showPage counts from 1: index 20 is page 21 and index 38 is page
// 39, the last. An index outside 0 to 38 gives null.
TEST(HelpPages, NamesAndTheirEnds) {
    EXPECT_STREQ(Help::pageName(0), "help_page_1_1");
    EXPECT_STREQ(Help::pageName(20), "help_page_8_1");
    EXPECT_STREQ(Help::pageName(29), "help_page_11_1");
    EXPECT_STREQ(Help::pageName(30), "help_page_11_2");
    EXPECT_STREQ(Help::pageName(38), "help_page_14_4");
    EXPECT_EQ(Help::pageName(-1), nullptr);
    EXPECT_EQ(Help::pageName(39), nullptr);
}

// Every page finds its picture and its text in the shipped content.
TEST_F(HelpTest, EveryPageShowsItsPictureAndText) {
    auto* image = dynamic_cast<tesk::GUI::Image*>(find("help-image"));
    ASSERT_NE(image, nullptr);
    for (int page = 1; page <= Help::kPages; ++page) {
        book->showPage(page);
        const char* shown = page == 31 ? "help-description2" : "help-description";
        const std::u16string words = text(shown);
        EXPECT_FALSE(words.empty()) << page;
        // A text that holds this marker is not empty, so the check above would let it pass.
        EXPECT_EQ(words.find(u"Not_Found"), std::u16string::npos) << page;
        EXPECT_TRUE(image->has_texture()) << page;
    }
    // Every control of the layout has its class and skin.
    for (const char* fault : {"Scheme::", "SetSkin", "Skin for control", "Help::"}) {
        // Read after the loop, so faults logged while turning the pages count as well.
        EXPECT_EQ(log.entries().find(fault), std::string::npos) << fault;
    }
}

TEST_F(HelpTest, FirstPageAtEveryShowWithPreviousDisabled) {
    EXPECT_EQ(book->getPage(), 1);
    EXPECT_EQ(checkedTab(), 1);
    EXPECT_EQ(text("help-number"), u"1/39");
    EXPECT_FALSE(find("help-prev")->isEnabled());
    EXPECT_TRUE(find("help-next")->isEnabled());
    click("help-next");
    EXPECT_EQ(book->getPage(), 2);
    EXPECT_TRUE(find("help-prev")->isEnabled());
    // Showing the book again while it stands on page 2 must return it to page 1.
    book->onShow();
    EXPECT_EQ(book->getPage(), 1);
}

// Tab 1 covers pages 1 to 20, tab 2 pages 21 to 29 and tab 3 pages 30 to 39. Stepping from 20 to
// 21 crosses a border without a tab click, so the checked tab has to follow the page.
TEST_F(HelpTest, TabsOpenTheirFirstPagesAndLeafingSwitchesTheCheckedTab) {
    click("tab-2");
    EXPECT_EQ(book->getPage(), 21);
    EXPECT_EQ(checkedTab(), 2);
    click("tab-3");
    EXPECT_EQ(book->getPage(), 30);
    EXPECT_EQ(checkedTab(), 3);
    click("tab-1");
    book->showPage(20);
    EXPECT_EQ(checkedTab(), 1);
    click("help-next");
    EXPECT_EQ(book->getPage(), 21);
    EXPECT_EQ(checkedTab(), 2);
}

TEST_F(HelpTest, PageThirtyOneAloneUsesTheSecondDescription) {
    // The neighbours on both sides are included: page 32 shows that the first description comes
    // back after 31.
    for (int page : {30, 31, 32}) {
        book->showPage(page);
        const bool second = page == 31;
        EXPECT_EQ(find("help-description2")->isVisible(), second) << page;
        EXPECT_EQ(find("help-description")->isVisible(), !second) << page;
        EXPECT_FALSE(text(second ? "help-description2" : "help-description").empty()) << page;
    }
}

// Each level is set up with the money of its own row in the level table, whatever the last one
// left: the money page says so and promises nothing for the next level.
TEST_F(HelpTest, TheMoneyPageSaysEveryLevelStartsWithItsOwnMoney) {
    book->showPage(39);
    const std::u16string words = text("help-description");
    // The failure message cuts each UTF-16 unit down to a char, which is good enough for reading
    // English text but not for comparing it.
    EXPECT_NE(words.find(u"its own money"), std::u16string::npos) << std::string(words.begin(), words.end());
    EXPECT_EQ(words.find(u"next level"), std::u16string::npos) << std::string(words.begin(), words.end());
}

TEST_F(HelpTest, TheLastPageCannotLeafOnAndCloseGoesToTheOwner) {
    book->showPage(39);
    EXPECT_FALSE(find("help-next")->isEnabled());
    // Sent although the button is disabled, so the book itself has to refuse to go past page 39.
    click("help-next");
    EXPECT_EQ(book->getPage(), 39);
    // 0 and 40 lie just outside the valid pages 1 to 39; both are ignored and the current page
    // stays.
    book->showPage(0);
    book->showPage(40);
    EXPECT_EQ(book->getPage(), 39);
    click("popup-help-close");
    EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace vek
