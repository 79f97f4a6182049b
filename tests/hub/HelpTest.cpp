// The help book over a pop-up of its own controls: pages, tabs, the long page and the ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/CheckButton.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/HudFixture.h"
#include "screens/Help.h"
#include "screens/IHelpController.h"

namespace vek {
namespace {

using tesk::GUI::Control;

constexpr const char* kPopup = R"(<ui version="0.1"><widget class="TESKWindow" name="popup-help"><property>
  <rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property><item>
  <widget class="TESKCheckButton" name="tab-1"><property><rect><x>0</x><y>0</y><width>0.1</width><height>0.1</height></rect></property></widget>
  <widget class="TESKCheckButton" name="tab-2"><property><rect><x>0.1</x><y>0</y><width>0.1</width><height>0.1</height></rect></property></widget>
  <widget class="TESKCheckButton" name="tab-3"><property><rect><x>0.2</x><y>0</y><width>0.1</width><height>0.1</height></rect></property></widget>
  <widget class="TESKLabel" name="help-number"><property><rect><x>0</x><y>0.2</y><width>0.1</width><height>0.1</height></rect></property></widget>
  <widget class="TESKLabel" name="help-description"><property><rect><x>0</x><y>0.3</y><width>0.5</width><height>0.1</height></rect></property></widget>
  <widget class="TESKLabel" name="help-description2"><property><rect><x>0</x><y>0.3</y><width>0.5</width><height>0.3</height></rect></property></widget>
  <widget class="TESKImage" name="help-image"><property><rect><x>0.5</x><y>0.3</y><width>0.3</width><height>0.3</height></rect></property></widget>
  <widget class="TESKButton" name="help-prev"><property><rect><x>0</x><y>0.9</y><width>0.1</width><height>0.1</height></rect></property></widget>
  <widget class="TESKButton" name="help-next"><property><rect><x>0.9</x><y>0.9</y><width>0.1</width><height>0.1</height></rect></property></widget>
  <widget class="TESKButton" name="popup-help-close"><property><rect><x>0.9</x><y>0</y><width>0.1</width><height>0.1</height></rect></property></widget>
</item></widget></ui>)";

class HelpTest : public test::HudTest, public IHelpController {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        book = new Help(*this);
        gui = loadMenu(kPopup, book);
        book->onShow();
    }
    void TearDown() override {
        gui.reset();
        HudTest::TearDown();
    }
    void showHelp(bool open) override { shown = open; }
    Control* getHelpControl() override { return gui->findMenu("popup-help"); }

    Control* find(const char* name) { return gui->findMenu("popup-help")->findControl(name); }
    void click(const char* name) { book->onControlEvent(find(name), tesk::GUI::kEventClick, 0, 0, 0); }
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
    bool shown = true;
};

TEST(HelpPages, NamesAndTheirEnds) {
    EXPECT_STREQ(Help::pageName(0), "help_page_1_1");
    EXPECT_STREQ(Help::pageName(20), "help_page_8_1");
    EXPECT_STREQ(Help::pageName(29), "help_page_11_1");
    EXPECT_STREQ(Help::pageName(30), "help_page_11_2");
    EXPECT_STREQ(Help::pageName(38), "help_page_14_4");
    EXPECT_EQ(Help::pageName(-1), nullptr);
    EXPECT_EQ(Help::pageName(39), nullptr);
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
    book->onShow();
    EXPECT_EQ(book->getPage(), 1);
}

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
    for (int page : {30, 31, 32}) {
        book->showPage(page);
        const bool second = page == 31;
        EXPECT_EQ(find("help-description2")->isVisible(), second) << page;
        EXPECT_EQ(find("help-description")->isVisible(), !second) << page;
        EXPECT_FALSE(text(second ? "help-description2" : "help-description").empty()) << page;
    }
}

TEST_F(HelpTest, TheLastPageCannotLeafOnAndCloseGoesToTheOwner) {
    book->showPage(39);
    EXPECT_FALSE(find("help-next")->isEnabled());
    click("help-next");
    EXPECT_EQ(book->getPage(), 39);
    book->showPage(0);
    book->showPage(40);
    EXPECT_EQ(book->getPage(), 39);
    click("popup-help-close");
    EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace vek
