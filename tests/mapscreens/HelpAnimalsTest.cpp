// The animal book over the shipped layout on the recording renderer: who is in the book with
// hints on and off, paging, the detail of every animal, the selection kept across pages, the
// icons where render targets cannot be made, and closing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../graphics/RenderTestHost.h"
#include "MapFixture.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "hud/IconTables.h"
#include "screens/HelpAnimals.h"
#include "screens/IHelpAnimalsController.h"
#include "support/FakeRenderer.h"

namespace vek::test {
namespace {

using tesk::GUI::CheckButton;

// Drives the animal book through its own calls and control events, then checks what its controls
// show. All tests but the closing one go through make(), which leaves a loaded, drawn and shown
// book; they then click controls by name and read the result back with page(), typeOn() and
// text(). Hint flags set in the profile before make() are picked up there, while later changes
// need showButtons(). The closing test builds its book by hand, because make() passes neither a
// controller nor a menu manager, and counts the calls its controller receives.
struct CountingController : IHelpAnimalsController {
    void closeHelpAnimals() override { ++closed; }
    int closed = 0;
};

class HelpAnimalsTest : public MapFixture {
protected:
    // The book may have been given a pointer to the menu manager, so it goes first. Both go before
    // the base fixture pops the content group and shuts down the world they were loaded in.
    void TearDown() override {
        book.reset();
        gui.reset();
        MapFixture::TearDown();
    }
    // The null controller and menu manager make the book stand alone. A renderer passed in must
    // outlive the book.
    void make(tesk::Renderer* renderer = nullptr) {
        book = std::make_unique<HelpAnimals>(nullptr, nullptr, profile, renderer);
        book->load();
        book->draw();
        book->show(true);
    }
    // Buttons are numbered from 1 to kPage, not from 0.
    CheckButton* item(int b) {
        return dynamic_cast<CheckButton*>(book->find(("animals-button-item" + std::to_string(b)).c_str()));
    }
    // A button carries the index of its animal in kTypes, not the type itself. A button without
    // user data gives 0, the value page() also uses for a disabled button.
    int typeOn(int b) {
        const std::vector<uint8_t>* data = item(b)->get_userData();
        if (data == nullptr) {
            return 0;
        }
        int32_t index = 0;
        // The user data is a vector of bytes, so the index is copied out instead of being read
        // through a cast pointer. The vector has to hold at least four bytes.
        std::memcpy(&index, data->data(), sizeof(index));
        return HelpAnimals::kTypes[index];
    }
    std::u16string text(const char* name) {
        auto* label = dynamic_cast<tesk::GUI::Label*>(book->find(name));
        return label != nullptr && label->get_text() != nullptr ? label->get_text() : u"<none>";
    }
    // Hands the event straight to the book without asking whether the control is enabled, so a
    // click on a disabled button still reaches the handler. The paging test relies on this.
    void click(const char* name) {
        tesk::GUI::Control* control = book->find(name);
        ASSERT_NE(control, nullptr) << name;
        book->onControlEvent(control, tesk::GUI::kEventClick, 0, 0, 0);
    }
    // One entry per button, with 0 for a disabled one: {1, 0, 0, 0, 0} is a page with the hen
    // alone.
    std::vector<int> page() {
        std::vector<int> types;
        for (int b = 1; b <= HelpAnimals::kPage; ++b) {
            types.push_back(item(b)->isEnabled() ? typeOn(b) : 0);
        }
        return types;
    }

    // Made on first use, so tests that need no menu manager never create one.
    tesk::GUI::MenuManager& menus() {
        if (!gui) {
            gui = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), 1280, 720);
            gui->setSkin(skin);
        }
        return *gui;
    }

    std::unique_ptr<tesk::GUI::MenuManager> gui;
    std::unique_ptr<HelpAnimals> book;
};

TEST_F(HelpAnimalsTest, WithHintsOnTheBookHoldsTheAnimalsMetSoFar) {
    make();
    ASSERT_NE(item(1), nullptr);
    EXPECT_TRUE(book->isShown());
    EXPECT_TRUE(book->find("animals-windows")->isVisible());
    EXPECT_EQ(book->countInBook(), 1);
    EXPECT_EQ(page(), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(item(2)->get_glyph(), nullptr);
    EXPECT_EQ(text("animals-label-item2"), u"");
    EXPECT_FALSE(book->find("animals-button-next")->isEnabled());
    // The flags change behind the book's back, so showButtons() has to run before the page is read
    // again. Three hints add three animals to the one already there.
    for (int hint : {11, 10, 17}) {
        profile.setHintShown(hint);
    }
    book->showButtons();
    EXPECT_EQ(book->countInBook(), 4);
    EXPECT_EQ(page(), (std::vector<int>{1, 2, 5, 10, 0}));
    EXPECT_EQ(text("animals-label-item4"), u"Mole");
}

TEST_F(HelpAnimalsTest, WithHintsOffEveryAnimalIsInAndPagingMovesByOne) {
    profile.setHintsOff(1);
    make();
    EXPECT_EQ(book->countInBook(), 10);
    EXPECT_EQ(page(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(book->find("animals-button-prev")->isEnabled());
    EXPECT_TRUE(book->find("animals-button-next")->isEnabled());
    click("animals-button-next");
    EXPECT_EQ(page(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(book->find("animals-button-prev")->isEnabled());
    // The start is 1 here, so four of these clicks bring it to 5 and the other four must leave it
    // there. With ten animals and five buttons, 10 - 5 = 5 is the last start that fills the page.
    for (int i = 0; i < 8; ++i) {
        click("animals-button-next");
    }
    EXPECT_EQ(book->getPageStart(), 5);
    EXPECT_EQ(page(), (std::vector<int>{6, 7, 9, 10, 11}));
    EXPECT_FALSE(book->find("animals-button-next")->isEnabled());
    click("animals-button-prev");
    EXPECT_EQ(book->getPageStart(), 4);
    // The menu becoming active starts at the first page again.
    book->onShow();
    EXPECT_EQ(book->getPageStart(), 0);
}

TEST_F(HelpAnimalsTest, EveryAnimalShowsItsDetail) {
    profile.setHintsOff(1);
    make();
    struct Case {
        int type;
        const char16_t* head;
        bool bonus;
    };
    const Case cases[] = {
        {1, u"Hen", true},    {2, u"Cow", true},        {3, u"Dog", true},   {4, u"Pig", true},
        {5, u"Bear", false},  {6, u"Cat", true},        {7, u"Sheep", true}, {9, u"Young mole", false},
        {10, u"Mole", false}, {11, u"Old mole", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        book->showDetail(c.type);
        EXPECT_EQ(book->getSelected(), c.type);
        EXPECT_EQ(text("animals-label-head"), c.head);
        EXPECT_EQ(text("animals-label-text").find(u"Not_Found"), std::u16string::npos);
        auto* bonus = dynamic_cast<tesk::GUI::Image*>(book->find("animals-image-bonus"));
        EXPECT_EQ(bonus->isVisible(), c.bonus);
        if (c.bonus) {
            EXPECT_TRUE(bonus->has_texture());
        }
        auto* picture = dynamic_cast<tesk::GUI::Image*>(book->find("animals-image-selected"));
        // Pictures are fetched by the index that indexOf() gives, not by type.
        EXPECT_EQ(picture->get_texture(), book->getPicture(HelpAnimals::indexOf(c.type)));
    }
    // A type outside the book changes nothing shown.
    book->showDetail(8);
    EXPECT_EQ(text("animals-label-head"), u"Old mole");
}

// The bonus picture beside a farm animal is what the first of its kind may bring; the page's text
// says so, so that a jar beside "gives milk" is no riddle.
TEST_F(HelpAnimalsTest, TheTextNamesTheBonusPictureBesideIt) {
    profile.setHintsOff(1);
    make();
    // The failure message narrows these names character by character, which works because they are
    // plain ASCII.
    const std::pair<int, std::u16string> cases[] = {{1, u"brown egg"}, {2, u"nut paste"}, {7, u"sweater"}};
    for (const auto& [type, bonus] : cases) {
        book->showDetail(type);
        EXPECT_TRUE(book->find("animals-image-bonus")->isVisible()) << type;
        EXPECT_NE(text("animals-label-text").find(bonus), std::u16string::npos)
            << type << " does not name its " << std::string(bonus.begin(), bonus.end());
    }
}

TEST_F(HelpAnimalsTest, PagingKeepsTheSelection) {
    profile.setHintsOff(1);
    make();
    EXPECT_EQ(book->getSelected(), 1);
    EXPECT_TRUE(item(1)->is_checked());
    click("animals-button-item4");
    EXPECT_EQ(book->getSelected(), 4);
    EXPECT_TRUE(item(4)->is_checked());
    EXPECT_FALSE(item(1)->is_checked());
    // Two steps move the page from {1, 2, 3, 4, 5} to {3, 4, 5, 6, 7}, so type 4 goes from the
    // fourth button to the second. The check mark has to follow the animal and not stay on the
    // button.
    click("animals-button-next");
    click("animals-button-next");
    EXPECT_EQ(book->getSelected(), 4);
    EXPECT_EQ(typeOn(2), 4);
    EXPECT_TRUE(item(2)->is_checked());
    EXPECT_FALSE(item(4)->is_checked());
}

TEST_F(HelpAnimalsTest, WithoutRenderTargetsTheBookShowsBigIcons) {
    profile.setHintsOff(1);
    tesk::test::RenderTestHost host(1280, 720);
    tesk::test::FakeRenderer bare(&host);
    make(&bare);
    EXPECT_FALSE(book->hasRenderTargets());
    EXPECT_EQ(book->getPicture(0), nullptr);
    EXPECT_EQ(item(1)->get_glyph(), getCreatureBigIcon(1));
    // Two null pointers would pass the comparison above, so the icon itself is checked too.
    EXPECT_NE(item(1)->get_glyph(), nullptr);
    EXPECT_EQ(item(5)->get_glyph(), getCreatureBigIcon(5));
    auto* picture = dynamic_cast<tesk::GUI::Image*>(book->find("animals-image-selected"));
    EXPECT_EQ(picture->get_texture(), getCreatureBigIcon(1));
    book->renderAnimal(1);  // nothing to draw into
    // The renderer is local to this test and would be gone before TearDown() runs, so the book
    // using it is released here.
    book.reset();
}

TEST_F(HelpAnimalsTest, ClosingHidesTheBookAndTellsTheController) {
    CountingController controller;
    book = std::make_unique<HelpAnimals>(&controller, &menus(), profile);
    book->load();
    menus().switchMenu("help-animals");
    book->show(true);
    click("animals_ok");
    EXPECT_FALSE(book->isShown());
    EXPECT_FALSE(book->find("animals-windows")->isVisible());
    EXPECT_EQ(controller.closed, 1);
    // The first close hid the book, so it is shown again to try the other closing button; the
    // count then goes from 1 to 2.
    book->show(true);
    click("animals-windows-close");
    EXPECT_EQ(controller.closed, 2);
}

}  // namespace
}  // namespace vek::test
