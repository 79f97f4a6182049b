/*
 * Fills a grid with one row per achievement and shows the details of the selected one. Opening
 * rebuilds the rows from the profile and then selects the first, so load must have put the layout
 * into the menu manager before. Rows are found again by name, not by kept pointers, which lets the
 * grid be rebuilt freely. Without a controller the book starts and switches its menu manager
 * itself.
 */
#include "screens/HelpAchieve.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "gui/CheckButton.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/IconTables.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"
#include "screens/IHelpAchieveController.h"

namespace vek {

namespace {

using tesk::GUI::Control;

// Ties rows to achievements: buildList appends the index to it, select looks the row up by that
// name, and onControlEvent reads the index back.
constexpr const char* kItemPrefix = "achieve_item_";
// Inset, size and inset add up to 1 (0.0461 + 0.9078 + 0.0461), which leaves an equal margin on
// both sides of the button.
constexpr float kButtonInset = 0.04609929f;
constexpr float kButtonSize = 0.9078014f;

}  // namespace

// Whether the manager is borrowed or its own, gui_ points to it, so the other methods need no
// distinction. Making its own needs an existing device manager for the window size.
HelpAchieve::HelpAchieve(IHelpAchieveController* controller, tesk::GUI::MenuManager* gui, ProfileManager& profile)
    : tesk::GUI::MenuHandler(0), controller_(controller), profile_(profile) {
    if (gui == nullptr) {
        tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
        ownGui_ = std::make_unique<tesk::GUI::MenuManager>(device, device->getWindowWidth(), device->getWindowHeight());
        ownGui_->setGameSkin();
        gui = ownGui_.get();
    }
    gui_ = gui;
}

HelpAchieve::~HelpAchieve() = default;

tesk::GUI::Window* HelpAchieve::bookWindow() const {
    return dynamic_cast<tesk::GUI::Window*>(find("achieve-windows"));
}

// Searches only below this book's menu, so equal names in other menus of a shared manager are not
// hit. Gives null while the layout is not loaded.
Control* HelpAchieve::find(const char* name) const {
    tesk::GUI::Window* menu = gui_->findMenu(kMenu);
    return menu != nullptr ? menu->findBelow(name) : nullptr;
}

void HelpAchieve::load() {
    // A null controller means the book stands alone: it initialises the GUI before loading and
    // switches to its menu afterwards. With a controller both steps are left out.
    if (controller_ == nullptr) {
        gui_->onApplicationInit();
    }
    if (!gui_->loadMenu(kLayout, this)) {
        tesk::Log::error("HelpAchieve::load() Layout '%s' not loaded\n", kLayout);
        return;
    }
    buildList();
    if (controller_ == nullptr) {
        gui_->switchMenu(kMenu);
    }
}

void HelpAchieve::buildList() {
    auto* list = dynamic_cast<tesk::GUI::List*>(find("achieve_list"));
    if (list == nullptr) {
        return;
    }
    // Every opening comes through here, so the old rows must go first or the grid would hold each
    // achievement twice.
    list->DeleteAll();
    list->GetContainer()->setHandler(this);
    list->set_layout(tesk::GUI::List::kGrid);
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    // Only a window of exactly 1280 by 1024 gets the lower cells; other sizes, even of the same
    // shape, use the normal height.
    const bool square = device->getWindowWidth() == 1280 && device->getWindowHeight() == 1024;
    const float cellHeight = square ? kCellHeightSquare : kCellHeight;
    list->set_cellSize(kCellWidth, cellHeight);
    for (int i = 0; i < kAchievements; ++i) {
        const std::string name = kItemPrefix + std::to_string(i);
        auto* row = new tesk::GUI::Window(name.c_str(), list->GetContainer());
        row->set_visible(true);
        row->set_limited(true);
        row->set_width(kCellWidth);
        row->set_height(cellHeight);
        // The rows carry the index in their name, while every inner button is just called
        // "button". A click reported under that inner name selects nothing.
        row->setHandler(this);
        auto* button = new tesk::GUI::CheckButton("button", row);
        button->set_x(kButtonInset);
        button->set_y(kButtonInset);
        button->set_width(kButtonSize);
        button->set_height(kButtonSize);
        const bool earned = profile_.isAchievementUnlocked(i);
        // Skin and icon both depend on the earned state and are set only here, so an achievement
        // earned while the book is open changes its button at the next rebuild.
        button->SetSkin(gui_->getSkin(), earned ? "checkbutton-achieve" : "checkbutton-achieve-disabled");
        button->set_glyphTexture(earned ? getAchievementIcon(i) : getAchievementIconDisabled(i));
        row->addChild(button);
        list->AddItem(row);
    }
}

void HelpAchieve::select(int index) {
    if (index < 0 || index >= kAchievements) {
        return;
    }
    if (auto* icon = dynamic_cast<tesk::GUI::Image*>(find("achieve_icon"))) {
        icon->set_texture(profile_.isAchievementUnlocked(index) ? getAchievementIcon(index)
                                                                 : getAchievementIconDisabled(index));
    }
    if (auto* header = dynamic_cast<tesk::GUI::Label*>(find("achieve_description_header"))) {
        header->set_text(achievementNameKey(index).c_str());
    }
    if (auto* description = dynamic_cast<tesk::GUI::Label*>(find("achieve_description"))) {
        description->set_text(achievementDescriptionKey(index).c_str());
    }
    // The old row is cleared before the new one is checked. The order matters when both are the
    // same: select(0) with row 0 selected clears it, then checks it again.
    for (const auto& [row, checked] : {std::pair{selected_, false}, std::pair{index, true}}) {
        const std::string name = kItemPrefix + std::to_string(row);
        auto* window = dynamic_cast<tesk::GUI::Window*>(find(name.c_str()));
        if (auto* button = window != nullptr ? dynamic_cast<tesk::GUI::CheckButton*>(window->findControl("button")) : nullptr) {
            button->set_checked(checked);
        }
    }
    // Updated last, because the loop above still needs the previous selection to clear it.
    selected_ = index;
}

// Rebuilding comes before selecting, as select(0) has to check a button of the new grid. Closing
// this way does not notify the controller; only a click on the closing controls does.
void HelpAchieve::show(bool open) {
    if (open) {
        buildList();
        select(0);
    }
    shown_ = open;
    if (tesk::GUI::Window* window = bookWindow()) {
        window->set_visible(open);
    }
}

void HelpAchieve::onControlEvent(Control* control, int32_t event, int32_t, int32_t, int32_t) {
    if (control == nullptr || event != tesk::GUI::kEventClick || control->get_name() == nullptr) {
        return;
    }
    const char* name = control->get_name();
    if (std::strcmp(name, "achieve_ok") == 0 || std::strcmp(name, "achieve-windows-close") == 0) {
        if (tesk::GUI::Window* window = bookWindow()) {
            window->set_visible(false);
        }
        // The book is already hidden and marked as closed when the controller is told, so code run
        // from there sees the final state.
        shown_ = false;
        if (controller_ != nullptr) {
            controller_->closeHelpAchieve();
        }
    } else if (std::strncmp(name, kItemPrefix, std::strlen(kItemPrefix)) == 0) {
        // "achieve_item_12" gives 12. A number outside 0 to 33 is ignored by select, while a name
        // with no digits after the prefix reads as 0.
        select(std::atoi(name + std::strlen(kItemPrefix)));
    }
}

void HelpAchieve::draw() { gui_->draw(); }

// The event goes to the GUI first; the result then tells whether the pointer is over the GUI, not
// whether a control reacted. The two button methods work the same way.
bool HelpAchieve::onPointerMove(int32_t x, int32_t y) {
    gui_->onPointerMove(x, y);
    return gui_->isPointerOverGui();
}

bool HelpAchieve::onPointerUp(int32_t x, int32_t y, int32_t button) {
    gui_->onPointerUp(x, y, button);
    return gui_->isPointerOverGui();
}

bool HelpAchieve::onPointerDown(int32_t x, int32_t y, int32_t button) {
    gui_->onPointerDown(x, y, button);
    return gui_->isPointerOverGui();
}

}  // namespace vek
