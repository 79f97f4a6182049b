/*
 * Shows one page of the help book at a time by filling the controls of the owner's pop-up. Clicks
 * on tabs and arrows, and every new showing, end in showPage, which sets the tab buttons, page
 * number, text, picture and arrows together. The pop-up is looked up afresh for each page, so no
 * control pointer is held between calls.
 */
#include "screens/Help.h"

#include <cstring>

#include "core/WString.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "screens/IHelpController.h"

namespace vek {

namespace {

using tesk::GUI::Control;

// The order is the page order and the index is the page number less one: page 21, the first of tab
// 2, is entry 20, "help_page_8_1", and page 30, the first of tab 3, is entry 29, "help_page_11_1".
// Inserting a page shifts the numbers below, and kPages must change with it.
constexpr const char* kPageNames[Help::kPages] = {
    "help_page_1_1",  "help_page_1_2",  "help_page_2_1",  "help_page_2_2",  "help_page_3_1",  "help_page_4_1",
    "help_page_4_2",  "help_page_4_3",  "help_page_5_1",  "help_page_5_2",  "help_page_6_1",  "help_page_6_2",
    "help_page_6_3",  "help_page_6_4",  "help_page_6_5",  "help_page_7_1",  "help_page_7_2",  "help_page_7_3",
    "help_page_7_4",  "help_page_7_5",  "help_page_8_1",  "help_page_8_2",  "help_page_8_3",  "help_page_9_1",
    "help_page_9_2",  "help_page_9_3",  "help_page_9_4",  "help_page_10_1", "help_page_10_2", "help_page_11_1",
    "help_page_11_2", "help_page_12_1", "help_page_12_2", "help_page_13_1", "help_page_13_2", "help_page_14_1",
    "help_page_14_2", "help_page_14_3", "help_page_14_4"};
// First pages of the second and third tabs.
constexpr int kTwoFirst = 21;
constexpr int kThreeFirst = 30;
// The one page whose text needs the taller label.
constexpr int kLongPage = 31;
constexpr const char* kPopup = "popup-help";

}  // namespace

Help::Help(IHelpController& owner) : tesk::GUI::MenuHandler(1), owner_(owner) {}

const char* Help::pageName(int index) { return index >= 0 && index < kPages ? kPageNames[index] : nullptr; }

void Help::showPage(int page) {
    if (page < 1 || page > kPages) {
        return;
    }
    Control* popup = owner_.getHelpControl(kPopup);
    tesk::GUI::Container* controls = popup != nullptr ? popup->GetContainer() : nullptr;
    // With no pop-up or container every lookup gives null, so the steps below are skipped and only
    // page_ changes.
    auto find = [controls](const char* name) { return controls != nullptr ? controls->findBelow(name) : nullptr; };
    // The tab follows from the page, so leafing from 20 to 21 moves the check mark to tab 2, and
    // from 29 to 30 to tab 3.
    const int tab = page >= kThreeFirst ? 3 : (page >= kTwoFirst ? 2 : 1);
    for (int t = 1; t <= 3; ++t) {
        const std::string name = "tab-" + std::to_string(t);
        if (auto* button = dynamic_cast<tesk::GUI::CheckButton*>(find(name.c_str()))) {
            button->set_checked(t == tab);
        }
    }
    if (auto* number = dynamic_cast<tesk::GUI::Label*>(find("help-number"))) {
        number->set_text(u"%d/%d", page, kPages);
    }
    // Never null here: the range check at the top leaves indexes 0 to 38.
    const char* name = pageName(page - 1);
    // Widening char by char is enough because the names are plain ASCII. Page 1 gives the key
    // "$help_page_1_1".
    const tesk::WString key = u"$" + tesk::WString(name, name + std::strlen(name));
    const bool longPage = page == kLongPage;
    // Two labels share the text area: the one that fits the page is filled and shown, the other
    // hidden, so the texts never overlap.
    if (auto* shown = dynamic_cast<tesk::GUI::Label*>(find(longPage ? "help-description2" : "help-description"))) {
        shown->set_text(key.c_str());
        shown->set_visible(true);
    }
    if (Control* hidden = find(longPage ? "help-description" : "help-description2")) {
        hidden->set_visible(false);
    }
    if (auto* image = dynamic_cast<tesk::GUI::Image*>(find("help-image"))) {
        image->set_image((std::string(kPictureFolder) + name).c_str());
    }
    if (Control* previous = find("help-prev")) {
        // The arrows stop at the ends: "help-prev" is disabled on page 1 and "help-next" on page
        // 39.
        previous->set_enabled(page >= 2);
    }
    if (Control* next = find("help-next")) {
        next->set_enabled(page <= kPages - 1);
    }
    page_ = page;
}

void Help::onShow() {
    tab_ = 0;
    showPage(1);
}

void Help::onControlEvent(Control* control, int32_t event, int32_t, int32_t, int32_t) {
    if (control == nullptr || event != tesk::GUI::kEventClick || control->get_name() == nullptr) {
        return;
    }
    const std::string name = control->get_name();
    if (name == "tab-1") {
        tab_ = 0;
        showPage(1);
    } else if (name == "tab-2") {
        tab_ = 1;
        showPage(kTwoFirst);
    } else if (name == "tab-3") {
        tab_ = 2;
        showPage(kThreeFirst);
    } else if (name == "help-prev") {
        // No bounds check is needed, since showPage ignores 0 and 40 and leaves the current page
        // as it is.
        showPage(page_ - 1);
    } else if (name == "help-next") {
        showPage(page_ + 1);
    } else if (name == "popup-help-close") {
        // The book does not hide the pop-up itself; it asks the owner to.
        owner_.showHelp(false);
    }
}

}  // namespace vek
