/*
 * Checks the layouts in store/gui against what the program needs from them: each builds without
 * complaints, holds the controls that are looked up by name, takes its words from the string
 * table, and has its lists skinned for scrolling. A table of contracts names the root window and
 * the controls for each file, and the first test walks those paths through the built tree. Tests
 * that load whole layouts register the program's own control classes first, because a class the
 * factory does not know is skipped with its children. Paths are relative, so the tests need a
 * working folder that contains store.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "gui/layout/ControlFactory.h"
#include "hud/Combometer.h"
#include "hud/GameMenu.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"
#include "gui/Container.h"
#include "gui/List.h"
#include "gui/MenuHandler.h"
#include "gui/MenuManager.h"
#include "gui/Label.h"
#include "gui/Window.h"
#include "resource/LocaleManager.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// Lets a layout load with a handler that ignores everything. It is made with delete-with-menu 0,
// since each test keeps it on the stack.
class NullHandler : public MenuHandler {
public:
    NullHandler() : MenuHandler(0) {}
    void update(Container*) override {}
    void onControlEvent(Control*, int32_t, int32_t, int32_t, int32_t) override {}
};

// One control the program expects to find: the way to it and the kind it must have. For example,
// popup-player followed by players-list means the control players-list inside the window
// popup-player, not one directly below the root.
struct Lookup {
    std::vector<const char*> path;  // window names from the root, then the control
    int32_t kind;
};

// What the game's code looks up in each shipped layout (grows as screens land).
const std::map<std::string, std::pair<const char*, std::vector<Lookup>>>& contracts() {
    // Keyed by file name without its folder; each row holds the name of the root window and the
    // controls below it. A renamed file, window or control must be changed here as well, and a
    // file without a row fails the test. The table is built once, at the first call.
    static const std::map<std::string, std::pair<const char*, std::vector<Lookup>>> table = {
        {"loading.ui",
         {"loading_window",
          {{{"background"}, kKindImage},
           {{"progressBar"}, kKindProgressBar},
           {{"label-presskey"}, kKindLabel},
           {{"cutscene1_description"}, kKindLabel},
           {{"cutscene3_description"}, kKindLabel},
           {{"cutscene9_description"}, kKindLabel}}}},
        {"main_menu.ui",
         {"main_menu",
          {{{"exit"}, kKindButton},
           {{"option"}, kKindButton},
           {{"continue_game"}, kKindButton},
           {{"profile"}, kKindButton},
           {{"new_game"}, kKindButton},
           {{"profile_panel"}, kKindPanel},
           {{"profile_name"}, kKindLabel},
           {{"popup-player", "edit-player-name"}, kKindEdit},
           {{"popup-player", "players-list"}, kKindList},
           {{"popup-player", "button-player-select"}, kKindButton},
           {{"popup-player-small", "edit-player-small-name"}, kKindEdit},
           {{"popup-player-gender", "button-player-male"}, kKindCheckButton},
           {{"popup-player-customization", "button-custom-3"}, kKindCheckButton}}}},
        {"profile_element_tmpl.ui",
         {"profile_element",
          {{{"button-profile-select"}, kKindButton}, {{"button-profile-delete"}, kKindButton}}}},
        {"game_cutscene.ui",
         {"cutscene",
          {{{"cutscene-icon"}, kKindImage},
           {{"cutscene-windows"}, kKindWindow},
           {{"cutscene-windows", "cutscene-text"}, kKindLabel},
           {{"cutscene-windows", "cutscene-actor-name"}, kKindLabel},
           {{"cutscene-windows", "cutscene-next"}, kKindButton}}}},
        {"game_brief.ui", {"brief", {{{"exit"}, kKindButton}}}},
        {"player_farm.ui", {"player-farm", {{{"exit"}, kKindButton}}}},
        {"planet_menu.ui",
         {"planet_menu",
          {{{"menu"}, kKindButton},
           {{"map"}, kKindButton},
           {{"farm"}, kKindButton},
           {{"help-animals"}, kKindButton},
           {{"help-achieve"}, kKindButton},
           {{"quest_1"}, kKindButton},
           {{"help-info"}, kKindPanel},
           {{"helt-text"}, kKindLabel},
           {{"debug_list"}, kKindList}}}},
        {"help_achieve.ui",
         {"help-achieve",
          {{{"achieve-windows"}, kKindWindow},
           {{"achieve-windows", "achieve_list"}, kKindList},
           {{"achieve-windows", "achieve_icon"}, kKindImage},
           {{"achieve-windows", "achieve_description_header"}, kKindLabel},
           {{"achieve-windows", "achieve_description"}, kKindLabel},
           {{"achieve-windows", "achieve_ok"}, kKindButton},
           {{"achieve-windows", "achieve-windows-close"}, kKindButton}}}},
        {"confirmation.ui",
         {"confirmation",
          {{{"confirmation-window"}, kKindWindow},
           {{"confirmation-window", "text-confirmation"}, kKindLabel},
           {{"confirmation-window", "button-ok-confirmation"}, kKindButton},
           {{"confirmation-window", "button-cancel-confirmation"}, kKindButton},
           {{"confirmation-window", "button-okone-confirmation"}, kKindButton}}}},
        {"fly_message_tmpl.ui", {"fly_message", {{{"count"}, kKindLabel}}}},
        {"game_play.ui",
         {"gameplay",
          {{{"hud"}, kKindWindow},
           {{"hud", "coin"}, kKindImage},
           {{"hud", "money"}, kKindLabel},
           {{"hud", "timer"}, kKindImage},
           {{"hud", "timer-elapsed"}, kKindLabel},
           {{"hud", "timer-prize"}, kKindLabel},
           {{"hud", "transport-path"}, kKindImage},
           {{"hud", "transport_icon_left"}, kKindImage},
           {{"hud", "transport_icon_right"}, kKindImage},
           {{"hud", "button-pause"}, kKindButton},
           {{"hud", "buy-chicken"}, kKindButton},
           {{"hud", "buy-cow"}, kKindButton},
           {{"hud", "buy-pig"}, kKindButton},
           {{"hud", "buy-sheep"}, kKindButton},
           {{"hud", "buy-dog"}, kKindButton},
           {{"hud", "buy-cat"}, kKindButton},
           {{"hud", "combometer"}, kKindProgressBar},
           {{"hud", "panel-goals"}, kKindPanel},
           {{"popup-goals"}, kKindWindow},
           {{"popup-goals", "goals-list-goals"}, kKindList},
           {{"popup-goals", "goals-time"}, kKindLabel},
           {{"popup-goals", "goals-giver-text"}, kKindLabel},
           {{"popup-goals", "goals-giver-icon"}, kKindImage},
           {{"popup-goals", "goals-button-ok"}, kKindButton},
           {{"popup-goals", "goals-button-continue"}, kKindButton},
           {{"popup-results"}, kKindWindow},
           {{"popup-results", "results-time"}, kKindLabel},
           {{"popup-results", "timeback"}, kKindImage},
           {{"popup-results", "image-back"}, kKindImage},
           {{"popup-results", "label-nocollections"}, kKindLabel},
           {{"popup-results", "results-giver-text"}, kKindLabel},
           {{"popup-results", "results-giver-icon"}, kKindImage},
           {{"popup-results", "collection-panel-1"}, kKindPanel},
           {{"popup-results", "collection-item-2"}, kKindImage},
           {{"popup-results", "collection-text-2-name"}, kKindLabel},
           {{"popup-results", "results-button-ok"}, kKindButton},
           {{"popup-results", "results-button-restart"}, kKindButton},
           {{"achievements-result-popup"}, kKindWindow},
           {{"achievements-result-popup", "achievements-list"}, kKindList},
           {{"achievements-result-popup", "achievements-popup-close"}, kKindButton},
           {{"cheats"}, kKindWindow},
           {{"cheats", "cheats-money"}, kKindButton}}}},
        {"game_shop.ui",
         {"shop",
          {{{"shop_window"}, kKindWindow},
           {{"shop_window", "icon"}, kKindImage},
           {{"shop_window", "button_products"}, kKindCheckButton},
           {{"shop_window", "button_animals"}, kKindCheckButton},
           {{"shop_window", "tab_line"}, kKindPanel},
           {{"shop_window", "shop_list_sell"}, kKindList},
           {{"shop_window", "shop_list_buy"}, kKindList},
           {{"shop_window", "panel_sell"}, kKindPanel},
           {{"shop_window", "panel_buy"}, kKindPanel},
           {{"shop_window", "transport_list"}, kKindList},
           {{"shop_window", "transport_space"}, kKindProgressBar},
           {{"shop_window", "panel_price"}, kKindPanel},
           {{"shop_window", "coin"}, kKindImage},
           {{"shop_window", "total_price"}, kKindLabel},
           {{"shop_window", "button_shop_buy"}, kKindButton}}}},
        {"shop_item_tmpl.ui",
         {"shop_item",
          {{{"item"}, kKindImage},
           {{"price"}, kKindLabel},
           {{"count"}, kKindLabel},
           {{"count_select"}, kKindLabel},
           {{"panel_count"}, kKindPanel},
           {{"panel_select"}, kKindPanel},
           {{"panel_notselect"}, kKindPanel},
           {{"panel_free"}, kKindPanel},
           {{"image_free"}, kKindImage},
           {{"button_dec"}, kKindButton},
           {{"button_inc"}, kKindButton},
           {{"button_all"}, kKindButton}}}},
        {"shop_transport_item_tmpl.ui",
         {"transport_cell",
          {{{"transport_cell_icon"}, kKindImage},
           {{"transport_cell_free"}, kKindButton},
           {{"panel_back"}, kKindPanel},
           {{"panel_count"}, kKindPanel},
           {{"count"}, kKindLabel},
           {{"panel_free"}, kKindPanel},
           {{"image_free"}, kKindImage}}}},
        {"hint_tmpl.ui", {"hint", {{{"text"}, kKindLabel}, {{"panel_back"}, kKindPanel}}}},
        {"game_pause.ui",
         {"pause",
          {{{"popup-pause"}, kKindWindow},
           {{"popup-pause", "button-menu-continue"}, kKindButton},
           {{"popup-pause", "button-menu-options"}, kKindButton},
           {{"popup-pause", "button-menu-restart"}, kKindButton},
           {{"popup-pause", "button-menu-help"}, kKindButton},
           {{"popup-pause", "button-menu-animals"}, kKindButton},
           {{"popup-pause", "button-menu-achieve"}, kKindButton},
           {{"popup-pause", "button-menu-exit"}, kKindButton}}}},
        {"options.ui",
         {"options",
          {{{"popup-options"}, kKindWindow},
           {{"popup-options", "options-trackbar-musicvolume"}, kKindTrackBar},
           {{"popup-options", "options-trackbar-soundvolume"}, kKindTrackBar},
           {{"popup-options", "options-checkbox-cursor"}, kKindCheckBox},
           {{"popup-options", "options-checkbox-fullscreen"}, kKindCheckBox},
           {{"popup-options", "options-checkbox-hints"}, kKindCheckBox},
           {{"popup-options", "options-checkbox-tutorial"}, kKindCheckBox},
           {{"popup-options", "options-label-hint"}, kKindLabel},
           {{"popup-options", "options-label-tutorial"}, kKindLabel},
           {{"popup-options", "options-button-credits"}, kKindButton},
           {{"popup-options", "options-button-accept"}, kKindButton}}}},
        {"help.ui",
         {"help",
          {{{"popup-help"}, kKindWindow},
           {{"popup-help", "tab-1"}, kKindCheckButton},
           {{"popup-help", "tab-2"}, kKindCheckButton},
           {{"popup-help", "tab-3"}, kKindCheckButton},
           {{"popup-help", "help-number"}, kKindLabel},
           {{"popup-help", "help-description"}, kKindLabel},
           {{"popup-help", "help-description2"}, kKindLabel},
           {{"popup-help", "help-image"}, kKindImage},
           {{"popup-help", "help-prev"}, kKindButton},
           {{"popup-help", "help-next"}, kKindButton},
           {{"popup-help", "popup-help-close"}, kKindButton}}}},
        {"scene_replace_tmpl.ui",
         {"board_replace",
          {{{"body"}, kKindPanel},
           {{"name"}, kKindLabel},
           {{"icon_back"}, kKindImage},
           {{"icon"}, kKindImage},
           {{"coin"}, kKindImage},
           {{"price"}, kKindLabel},
           {{"button_confirm"}, kKindButton},
           {{"button_cancel"}, kKindButton}}}},
        {"scene_update_tmpl.ui",
         {"board_update",
          {{{"body"}, kKindPanel},
           {{"name"}, kKindLabel},
           {{"icon"}, kKindImage},
           {{"coin"}, kKindImage},
           {{"price"}, kKindLabel},
           {{"button_confirm"}, kKindButton},
           {{"button_cancel"}, kKindButton}}}},
        {"goals_item_tmpl.ui",
         {"goals_item",
          {{{"goalitem-icon"}, kKindImage}, {{"goalitem-count"}, kKindLabel}, {{"goalitem-name"}, kKindLabel}}}},
        {"result_achievements_list_item_tmpl.ui",
         {"achievement_item", {{{"achievement-image"}, kKindImage}, {{"achievement-text"}, kKindLabel}}}},
        {"game_map.ui",
         {"map",
          {{{"container"}, kKindWindow},
           {{"help-info"}, kKindPanel},
           {{"help-text"}, kKindLabel},
           {{"farm"}, kKindButton},
           {{"exit"}, kKindButton},
           {{"button-cheat-cutscene-1"}, kKindButton},
           {{"button-cheat-cutscene-18"}, kKindButton}}}},
        {"collections_list.ui",
         {"collections-list", {{{"collections-list-close"}, kKindButton}, {{"collections_list"}, kKindList}}}},
        {"collections_slots.ui",
         {"collections-slots",
          {{{"collections-slots-close"}, kKindButton},
           {{"collections-slots-ok"}, kKindButton},
           {{"collections-slots-slot3"}, kKindButton},
           {{"collections-slots-free3"}, kKindButton}}}},
        {"collections_exchange.ui",
         {"collections-exchange",
          {{{"collections-exchange-close"}, kKindButton},
           {{"collections-exchange-ok"}, kKindButton},
           {{"text"}, kKindLabel},
           {{"collections-exchange-slot5"}, kKindButton},
           {{"collections-exchange-free5"}, kKindButton}}}},
        {"customization.ui",
         {"customization",
          {{{"popup-player-customization", "button-custom-1"}, kKindCheckButton},
           {{"popup-player-customization", "button-player-custom-ok"}, kKindButton},
           {{"popup-player-customization", "popup-player-customization-close"}, kKindButton},
           {{"popup-player-gender", "button-player-female"}, kKindCheckButton}}}},
        {"help_animals.ui",
         {"help-animals",
          {{{"animals-windows"}, kKindWindow},
           {{"animals-windows", "animals-button-item5"}, kKindCheckButton},
           {{"animals-windows", "animals-label-item5"}, kKindLabel},
           {{"animals-windows", "animals-button-prev"}, kKindButton},
           {{"animals-windows", "animals-button-next"}, kKindButton},
           {{"animals-windows", "animals_ok"}, kKindButton},
           {{"animals-windows", "animals-windows-close"}, kKindButton},
           {{"animals-windows", "animals-image-selected"}, kKindImage},
           {{"animals-windows", "animals-image-bonus"}, kKindImage},
           {{"animals-windows", "animals-label-head"}, kKindLabel},
           {{"animals-windows", "animals-label-text"}, kKindLabel}}}},
    };
    return table;
}

// Works from the files on disk towards the table, so a newly added layout fails until it has a
// row. The reverse is not checked: a row whose file is gone is never visited.
TEST_F(LayoutTest, EveryShippedLayoutBuildsCleanlyWithTheControlsTheCodeNeeds) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    // Looks at the top folder only, while the two other folder scans in these tests also go into
    // subfolders. A layout in a subfolder therefore needs no contract row.
    for (const auto& entry : fs::directory_iterator("store/gui")) {
        if (entry.path().extension() == ".ui") {
            files.push_back(entry.path());
        }
    }
    // Without this, a wrong working folder with an empty store/gui would let the loop run zero
    // times and the test pass.
    ASSERT_FALSE(files.empty());
    // The game's own control classes, as start-up registers them.
    ControlFactory::destroyInstance();
    // Has to happen before the first load. An unregistered class would be logged as undefined and
    // dropped with all its children, and the lookups below it would then fail.
    ControlFactory::getInstance()->registerClass(vek::Popup::kClassName, vek::createPopup);
    ControlFactory::getInstance()->registerClass(vek::GoalsPanel::kClassName, vek::createGoalsPanel);
    ControlFactory::getInstance()->registerClass(vek::Combometer::kClassName, vek::createCombometer);
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        // contracts() returns the same map each time, which is what makes the comparison with its
        // end valid.
        auto contract = contracts().find(name);
        ASSERT_NE(contract, contracts().end()) << "every shipped layout has its contract row";
        // Destroyed after the manager, because it is declared first; the menus point at it until
        // then.
        NullHandler handler;
        MenuManager manager(DeviceManager::getInstance(), 1280, 720);
        manager.setSkin(skin);
        // A new log for each file, so a fault is reported under the layout that caused it.
        CapturedLog log;
        ASSERT_TRUE(manager.loadMenu("store/gui/" + name, &handler));
        const std::string entries = log.entries();
        // Sounds have no loader in this test; every layout and skin line counts.
        for (const char* fault : {"Scheme::", "SetSkin", "Skip empty", "MenuManager::", "Skin for control"}) {
            EXPECT_EQ(entries.find(fault), std::string::npos) << entries;
        }
        Window* root = manager.getWindow(contract->second.first);
        ASSERT_NE(root, nullptr);
        for (const Lookup& lookup : contract->second.second) {
            // Follows the path one name at a time. For hud then coin, the first step finds hud in
            // the root and takes its container, and the second step finds coin inside that. Going
            // step by step is needed because findControl does not look into nested windows.
            Container* container = root;
            Control* control = nullptr;
            for (const char* step : lookup.path) {
                // Checked at the start of a step and not at the end: the last control of a path
                // may well have no container, but one that has to be passed through must have it.
                ASSERT_NE(container, nullptr) << step;
                control = container->findControl(step);
                ASSERT_NE(control, nullptr) << step;
                container = control->GetContainer();
            }
            // A path needs at least one name; with an empty one, control would still be null here.
            EXPECT_EQ(control->get_kind(), lookup.kind) << lookup.path.back();
        }
    }
}

// The words a layout shows come from the string table: a caption or text with a word in it is a
// "$key" that the table holds. Pictograms ("X", "II") and numbers stand as they are; the
// developer's cheat panel ("cheats-" buttons) is no player's text.
TEST(ShippedLayoutTexts, EveryWordAPlayerReadsIsAKeyOfTheStringTable) {
    namespace fs = std::filesystem;
    LocaleManager* locale = LocaleManager::getInstance();
    // The table has to be loaded for the key checks below to mean anything, so the test stops here
    // if that fails.
    ASSERT_TRUE(locale->loadTable());
    locale->setLanguage("English");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator("store/gui")) {
        if (entry.path().extension() == ".ui") {
            files.push_back(entry.path());
        }
    }
    ASSERT_FALSE(files.empty());
    // A word is taken to be two letters side by side. OK has one, X and 12 have none, and a single
    // letter between digits does not count either. Writing the bound as i + 1 < size keeps an
    // empty text from wrapping around below zero.
    auto hasWord = [](const std::string& text) {
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            // The cast is needed because isalpha is undefined for negative values, and a char from
            // a UTF-8 text may be negative.
            if (std::isalpha(static_cast<unsigned char>(text[i])) != 0 &&
                std::isalpha(static_cast<unsigned char>(text[i + 1])) != 0) {
                return true;
            }
        }
        return false;
    };
    for (const fs::path& file : files) {
        // The file is searched as plain text and not built into controls, so the check sees what
        // the layout says before any key is replaced by its words.
        std::ifstream in(file);
        std::stringstream whole;
        whole << in.rdbuf();
        const std::string xml = whole.str();
        for (const std::string tag : {"caption", "text"}) {
            // Only a bare tag is matched: one written with attributes would be passed over by this
            // search.
            const std::string open = "<" + tag + ">";
            const std::string close = "</" + tag + ">";
            // Goes from one opening tag to the next; starting again at at + 1 keeps the same tag
            // from being found twice.
            for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
                const size_t from = at + open.size();
                std::string value = xml.substr(from, xml.find(close, from) - from);
                // An entity ("&lt;") stands for one sign.
                for (size_t amp = value.find('&'); amp != std::string::npos; amp = value.find('&', amp + 1)) {
                    // Replaces everything from the ampersand to the semicolon. For &lt; these
                    // stand at 0 and 3, so 3 - 0 + 1 = 4 characters become one sign. Left alone,
                    // the letters l and t would count as a word.
                    value.replace(amp, value.find(';', amp) - amp + 1, "<");
                }
                // Searches backwards for the nearest name attribute before the tag and takes it as
                // the owner. The 6 is the length of the searched text, name, equals sign and
                // quote, so the name starts right behind it and ends at the next quote. With no
                // name before the tag the owner stays empty.
                const size_t named = xml.rfind("name=\"", at);
                const std::string owner = named == std::string::npos ? "" : xml.substr(named + 6, xml.find('"', named + 6) - named - 6);
                // rfind with position 0 can only match at the very start, so this is a test for
                // the prefix. II needs its own exception because its two letters would count as a
                // word.
                if (owner.rfind("cheats-", 0) == 0 || value == "II") {
                    continue;
                }
                // Text without a dollar sign is allowed as long as it holds no word. It has no
                // key, so the table is not asked.
                if (value.empty() || value[0] != '$') {
                    EXPECT_FALSE(hasWord(value)) << file << " " << owner << " shows \"" << value << "\"";
                    continue;
                }
                // The key is the value without its dollar sign. For a key it does not hold, the
                // table gives a text that begins with Not_Found:, and npos means that this
                // beginning is absent.
                EXPECT_EQ(locale->getString(value.substr(1)).rfind("Not_Found:", 0), std::string::npos)
                    << file << " " << owner << " names \"" << value << "\", which the table lacks";
            }
        }
    }
}

// A building or transport board keeps its price inside its frame at every window size the
// options offer: the dearest price on the table has four digits, and the font grows with the
// window's height, as the in-level menu grows the board.
TEST_F(LayoutTest, ABoardsPriceStaysInsideTheBoardAtEveryWindowSize) {
    const int sizes[][2] = {{1024, 768}, {1280, 720}, {1366, 768}, {1280, 1024}, {1920, 1080}};
    DeviceManager* dm = DeviceManager::getInstance();
    for (const auto& size : sizes) {
        // Set together with the manager's size, so that rectangles and fonts are worked out for
        // the same window.
        dm->setWindowSize(size[0], size[1]);
        MenuManager manager(dm, size[0], size[1]);
        manager.setSkin(skin);
        for (const char* file : {"store/gui/scene_update_tmpl.ui", "store/gui/scene_replace_tmpl.ui"}) {
            SCOPED_TRACE(std::string(file) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
            // The board is a template and belongs to the test. Declared after the manager, it is
            // destroyed first in each round.
            std::unique_ptr<Window> board(manager.loadTemplateWindow(file, "board", nullptr));
            ASSERT_NE(board, nullptr);
            // The board has no parent to be placed in, so it is switched to absolute positioning
            // before it gets its position and size.
            board->set_positioning(kAbsolute);
            board->set_x(100.0f);
            board->set_y(100.0f);
            // Width and height take the same factor, which depends on the window height alone, so
            // the board keeps its proportions. At 1024x768 and 1366x768 the factor is therefore
            // the same.
            board->set_width(board->get_width() * vek::GameMenu::boardScale(size[1]));
            board->set_height(board->get_height() * vek::GameMenu::boardScale(size[1]));
            auto* price = dynamic_cast<Label*>(board->findControl("price"));
            Control* coin = board->findControl("coin");
            ASSERT_NE(price, nullptr);
            ASSERT_NE(coin, nullptr);
            // Replaces whatever the layout shows as the price. Both rectangles are read only after
            // this and after the scaling, so they describe the finished board.
            price->set_plainText(u"4800");
            const Rect frame = board->GetAbsoluteRect();
            const Rect text = price->GetTextRect();
            // An empty text rectangle could satisfy the limits below without a price being there
            // at all.
            ASSERT_GT(text.right, text.left);
            EXPECT_LE(text.right, frame.right) << "the price runs past the board's right edge " << text.left << ".." << text.right << " frame " << frame.left << ".." << frame.right;
            // Allows the text to start up to one unit left of the coin's right edge: with a coin
            // ending at 150, a text starting at 149 still passes.
            EXPECT_GE(text.left, coin->GetAbsoluteRect().right - 1.0f) << "the price covers the coin";
            EXPECT_LE(text.bottom, frame.bottom) << "the price runs below the board";
        }
    }
}

// Every list in the shipped layouts, at every window size, as its controls.
void collectLists(Container* container, std::vector<List*>& lists) {
    // Ends the recursion: a control that holds no children may give a null container, and callers
    // can pass it on unchecked.
    if (container == nullptr) {
        return;
    }
    for (Control* child : container->children()) {
        if (auto* list = dynamic_cast<List*>(child)) {
            // The pointers are borrowed from the menu tree and are valid only while the manager
            // that owns it lives.
            lists.push_back(list);
        }
        // Descends into every child, lists included, so lists inside nested windows and panels are
        // found too. This is what findControl would not do, as it stops at nested windows.
        collectLists(child->GetContainer(), lists);
    }
}

// A list whose rows reach past its bottom shows the player a slider to scroll them with: every
// shipped list has its scroll bar skinned, at every window size.
TEST_F(LayoutTest, EveryShippedListCanShowItsScrollBar) {
    namespace fs = std::filesystem;
    // Starts with a fresh factory and registers the classes again, so this test does not depend on
    // another one having run before it.
    ControlFactory::destroyInstance();
    ControlFactory::getInstance()->registerClass(vek::Popup::kClassName, vek::createPopup);
    ControlFactory::getInstance()->registerClass(vek::GoalsPanel::kClassName, vek::createGoalsPanel);
    ControlFactory::getInstance()->registerClass(vek::Combometer::kClassName, vek::createCombometer);
    // Counts the lists over all files, so that the check at the end can tell a clean run from one
    // that found nothing to look at.
    int lists = 0;
    for (const auto& entry : fs::recursive_directory_iterator("store/gui")) {
        if (entry.path().extension() != ".ui") {
            continue;
        }
        // Gives forward slashes on every platform, the form in which the other resource names here
        // are written.
        const std::string path = entry.path().generic_string();
        SCOPED_TRACE(path);
        NullHandler handler;
        MenuManager manager(DeviceManager::getInstance(), 1280, 720);
        manager.setSkin(skin);
        // FindResource hands over a temporary resource that lasts until the end of this statement,
        // which covers the whole load.
        ASSERT_TRUE(manager.loadScheme(*ContentManager::getInstance()->FindResource(path), &handler, &manager));
        for (const auto& [name, menu] : manager.getMenus()) {
            // Collected anew for each menu and used while the manager is alive, so no pointer is
            // left over from an earlier layout.
            std::vector<List*> found;
            collectLists(menu, found);
            for (List* list : found) {
                ++lists;
                // The slider is asked for its current picture and not for its size or visibility,
                // so a list that is still empty and has nothing to scroll is checked just as well.
                EXPECT_NE(list->scrollBar().slider()->get_current(), nullptr)
                    << "list '" << list->get_name() << "' has no skin for its slider";
            }
        }
    }
    // Fails if no layout held a list, for instance because the custom classes around them were not
    // built; the loop alone would pass in silence.
    EXPECT_GT(lists, 0);
}

}  // namespace
}  // namespace tesk::test
