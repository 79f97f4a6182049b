/*
 * Fills a 3-D level map with controls and turns clicks on them into menu actions. After load has
 * read the layouts, onShow adds one hint to the map window, and buildMap adds a portrait, a frame
 * and a grid of level buttons for one giver; clearMap takes these away again but keeps the hint. A
 * level button carries the level's index in its name, and onControlEvent reads it back from there
 * to start the level or describe it in the hint. Progress comes from the profile, while commands
 * and actions leave through message_, which is checked for null before each use.
 */
#include "screens/MapMenu.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/Utf.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/Control.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Panel.h"
#include "gui/Window.h"
#include "hud/Hint.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "screens/IMainMenu.h"
#include "screens/ScreenCodes.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"

namespace vek {

namespace {

// Each length counts the prefix without its terminator, 13 and 22 characters here. Change a prefix
// and its length together, because numberAfter starts reading right at that offset.
constexpr const char* kLevelPrefix = "button-level-";
constexpr size_t kLevelPrefixLength = 13;
constexpr const char* kCheatPrefix = "button-cheat-cutscene-";
constexpr size_t kCheatPrefixLength = 22;
constexpr int32_t kKeyEsc = 27;

// One giver's row: the name completes the portrait's control name, dx and dy shift the frame and
// grid from the giver's spot in the same units as kCellPixels, and columns is the width of a full
// row.
struct Giver {
    const char* name;
    float dx;
    float dy;
    int32_t columns;
};

// Indexed by giver number, so the order matters: gridOffset singles out number 4, and spotGiver
// singles out numbers 0 and 7.
constexpr Giver kGiverTable[MapMenu::kGivers] = {
    {"granddad", -130, 0, 3}, {"grandma", 130, 0, 3},   {"pet", 175, 0, 5},
    {"head", -50, 135, 5},    {"confect", -50, 135, 5}, {"mayor", 50, 135, 5},
    {"chef", 70, 135, 5},     {"trader", 0, 110, 3},    {"alien", 0, 110, 5},
};

// A bare prefix with no number behind it passes too; numberAfter then answers -1 and the callers
// check for that.
bool hasPrefix(const char* name, const char* prefix, size_t length) {
    return name != nullptr && std::strncmp(name, prefix, length) == 0;
}

// The decimal number after the prefix; -1 when there is none.
int32_t numberAfter(const char* name, size_t length) {
    // Call this after hasPrefix has matched, since the name must be at least length characters
    // long. "button-level-12" gives 12; a sign or a letter after the prefix gives -1, because the
    // first character has to be a digit.
    const char* digits = name + length;
    if (*digits < '0' || *digits > '9') {
        return -1;
    }
    return std::atoi(digits);
}

bool isExit(const char* name) {
    return name != nullptr && std::strcmp(name, "exit") == 0;
}

int32_t windowWidth() {
    return tesk::DeviceManager::getInstance()->getWindowWidth();
}
int32_t windowHeight() {
    return tesk::DeviceManager::getInstance()->getWindowHeight();
}

}  // namespace

MapMenu::MapMenu(IMainMenu* message, ProfileManager& profile)
    : MenuHandler(0),
      message_(message),
      profile_(profile),
      sounds_(std::make_unique<tesk::SoundBank>()),
      menus_(std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), windowWidth(),
                                                      windowHeight())) {
    menus_->setGameSkin();
    // "theme1" is the key under which playMusic and stopMusic look the track up.
    sounds_->LoadSound(kMusic, "theme1");
}

// Defined here and not in the header, where SoundBank and MenuManager are just forward declared:
// the unique_ptr members need the complete types to delete them.
MapMenu::~MapMenu() = default;

// Both layouts get this object as their handler. The container can be looked up once "map" is
// loaded, so its visibility is set last.
void MapMenu::load() {
    menus_->onApplicationInit();
    menus_->loadMenu(kLayout, this);
    menus_->loadMenu("store/gui/confirmation.ui", this);
    menus_->switchMenu("map");
    // The container is a bare window without a skin of its own, which the loader leaves hidden.
    if (tesk::GUI::Control* container = findControl("container")) {
        container->set_visible(true);
    }
}

tesk::GUI::Control* MapMenu::findControl(const char* name) const {
    tesk::GUI::Window* map = menus_->getWindow("map");
    return map != nullptr ? map->findControl(name) : nullptr;
}

tesk::GUI::Container* MapMenu::mapContainer() const {
    tesk::GUI::Control* container = findControl("container");
    return container != nullptr ? container->GetContainer() : nullptr;
}

// Runs its body once: a later show finds hint_ set and returns. If the container is missing, hint_
// stays null and the next show tries again. The hint is hidden before it joins the container, so
// it first appears when a control is hovered.
void MapMenu::onShow() {
    tesk::GUI::Container* container = mapContainer();
    if (hint_ != nullptr || container == nullptr) {
        return;
    }
    hint_ = new Hint(container);
    hint_->Hide();
    container->addChild(hint_);
    hint_->setKind(kHintLevel);
}

void MapMenu::draw() {
    menus_->draw();
}

// The move is passed on first, so the answer describes the pointer's new position. The two button
// handlers below follow the same order.
bool MapMenu::onPointerMove(int32_t x, int32_t y) {
    menus_->onPointerMove(x, y);
    return menus_->isPointerOverGui();
}

bool MapMenu::onPointerUp(int32_t x, int32_t y, int32_t button) {
    menus_->onPointerUp(x, y, button);
    return menus_->isPointerOverGui();
}

bool MapMenu::onPointerDown(int32_t x, int32_t y, int32_t button) {
    menus_->onPointerDown(x, y, button);
    return menus_->isPointerOverGui();
}

// A track that the bank does not return leaves the map silent without an error; stopMusic
// tolerates the same case.
void MapMenu::playMusic() {
    if (tesk::Sound* theme = sounds_->getSound("theme1")) {
        theme->playLooped();
    }
}

void MapMenu::stopMusic() {
    if (tesk::Sound* theme = sounds_->getSound("theme1")) {
        theme->stop();
    }
}

void MapMenu::setWorldMatrix(const tesk::Matrix4f& matrix) {
    if (tesk::GUI::Container* container = mapContainer()) {
        container->setWorldMatrix(matrix);
    }
}

void MapMenu::setViewMatrix(const tesk::Matrix4f& matrix) {
    if (tesk::GUI::Container* container = mapContainer()) {
        container->setViewMatrix(matrix);
    }
}

void MapMenu::setProjectionMatrix(const tesk::Matrix4f& matrix) {
    if (tesk::GUI::Container* container = mapContainer()) {
        container->setProjectionMatrix(matrix);
    }
}

// Detaching the hint before removeAll keeps it out of the removal, so hint_ stays usable; adding
// it back afterwards lets it draw with the map again. Before the first onShow there is no hint,
// and both steps are skipped.
void MapMenu::clearMap() {
    tesk::GUI::Container* container = mapContainer();
    if (container == nullptr) {
        return;
    }
    // The hint lives in the same container and outlasts every rebuild.
    if (hint_ != nullptr) {
        container->detachChild(hint_);
    }
    container->removeAll();
    if (hint_ != nullptr) {
        container->addChild(hint_);
    }
}

const char* MapMenu::giverName(int32_t giver) {
    return giver >= 0 && giver < kGivers ? kGiverTable[giver].name : "";
}

// A number outside the table gets 1 column, not 0, so the result can serve as a divisor.
int32_t MapMenu::giverColumns(int32_t giver) {
    return giver >= 0 && giver < kGivers ? kGiverTable[giver].columns : 1;
}

// Example for giver 2, whose full row is 5: at 1024 x 768 the ratio is about 1.33, below 1.7, so 3
// levels give 3 columns and 7 levels give 5. At 1920 x 1080 the ratio is about 1.78, and 3 levels
// still give 5. Zero levels return the full row, so the answer is never 0, and a height of 0
// counts as wide.
int32_t MapMenu::gridColumns(int32_t giver, size_t levels, int32_t width, int32_t height) {
    const int32_t columns = giverColumns(giver);
    // Narrower than 16:9 the givers stand closer together than their full rows are wide: a short
    // row keeps only the columns it fills, so the frames beside neighbouring givers stay apart.
    const bool narrow = height > 0 && static_cast<float>(width) / static_cast<float>(height) < kWideAspect;
    if (!narrow || levels == 0 || levels >= static_cast<size_t>(columns)) {
        return columns;
    }
    return static_cast<int32_t>(levels);
}

// Both outputs are written before the range check, so the caller gets 0, 0 for an unknown giver
// and never an unset value.
void MapMenu::gridOffset(int32_t giver, int32_t width, int32_t height, float& dx, float& dy) {
    dx = 0.0f;
    dy = 0.0f;
    if (giver < 0 || giver >= kGivers) {
        return;
    }
    dx = kGiverTable[giver].dx;
    dy = kGiverTable[giver].dy;
    // One window size has its own value: giver 4 moves from -50 to -75 at exactly 1024 x 768,
    // while dy keeps its table value.
    if (giver == 4 && width == 1024 && height == 768) {
        dx = -75.0f;
    }
}

Person MapMenu::spotGiver(int32_t giver) const {
    // The one who gives the level open here: the helper's levels at grandma's spot show the helper.
    for (const LevelInfo* level : profile_.getLevelsByGiver(giver)) {
        // The first unlocked, unfinished level in the profile's order decides and ends the search.
        // Faces::levelGiver is passed index + 1, a number counted from 1.
        if (level->isUnlocked() && !level->isCompleted()) {
            return Faces::levelGiver(level->index + 1, level->giver);
        }
    }
    // A lid the profile does not know counts as not locked, so the spot then falls through to its
    // usual person.
    const auto locked = [this](int32_t lid) {
        const LevelInfo* level = profile_.getLevelByLid(lid);
        return level != nullptr && !level->isUnlocked();
    };
    if (giver == 0 && locked(13)) {
        return Person::Player;
    }
    if (giver == 7 && locked(20)) {
        return Person::Grandpa;
    }
    return Faces::spotPerson(giver);
}

// The order of the tests is the rule: a locked level looks locked whatever medal bits it carries,
// and gold wins when both medal bits are set.
const char* MapMenu::levelSkin(uint32_t flags) {
    if ((flags & LevelInfo::kUnlocked) == 0) {
        return "button-map-locked";
    }
    if ((flags & LevelInfo::kGold) != 0) {
        return "button-map-gold";
    }
    if ((flags & LevelInfo::kSilver) != 0) {
        return "button-map-silver";
    }
    // A level finished without a medal looks finished, not like one never played.
    return (flags & LevelInfo::kCompleted) != 0 ? "button-map-done" : "button-map-new";
}

// Unlike levelSkin this ignores the lock: a locked level and an open, unfinished one both give 1,
// while a level finished without a medal gives 0.
int32_t MapMenu::medalStyle(uint32_t flags) {
    if ((flags & LevelInfo::kGold) != 0) {
        return 3;
    }
    if ((flags & LevelInfo::kSilver) != 0) {
        return 2;
    }
    return (flags & LevelInfo::kCompleted) != 0 ? 0 : 1;
}

void MapMenu::buildMap(int32_t giver, const tesk::Vector3f& spot, const std::vector<LevelInfo*>& levels) {
    tesk::GUI::Container* container = mapContainer();
    // Turning away an empty list here keeps rows at 1 or more, so the divisions below cannot meet
    // a zero.
    if (container == nullptr || giver < 0 || giver >= kGivers || levels.empty()) {
        return;
    }
    tesk::GUI::SkinContainer* skin = menus_->getSkin();
    // Example for giver 0 with 7 levels: 3 columns and ceil(7 / 3) = 3 rows, so each cell is 0.33
    // of the list in both directions. The list becomes 150 x 150 and the panel around it 160 x
    // 160. Using 0.99 instead of 1 keeps a full row of cells slightly narrower than the list.
    const int32_t columns = gridColumns(giver, levels.size(), windowWidth(), windowHeight());
    const int32_t rows = static_cast<int32_t>(std::ceil(static_cast<float>(levels.size()) / columns));
    const float cellWidth = 0.99f / static_cast<float>(columns);
    const float cellHeight = 0.99f / static_cast<float>(rows);
    float dx = 0.0f;
    float dy = 0.0f;
    gridOffset(giver, windowWidth(), windowHeight(), dx, dy);
    // A grid that drops columns keeps its left edge: the level buttons stay where a full row has them.
    dx -= static_cast<float>((giverColumns(giver) - columns) * kCellPixels) / 2.0f;
    // Portrait, panel and list share one 3-D point; just their screen offsets keep them apart, and
    // the portrait has none.
    auto place = [&spot](tesk::GUI::Control* control) {
        control->set_x(spot.x);
        control->set_y(spot.y);
        control->set_z(spot.z);
        control->set_positioning(tesk::GUI::kProjected);
    };

    // The result, such as "button-granddad", matches none of the names onControlEvent acts on, so
    // the portrait is there to be looked at.
    const std::string buttonName = std::string("button-") + giverName(giver);
    auto* portrait = new tesk::GUI::Button(buttonName.c_str(), container);
    portrait->set_focusable(false);
    place(portrait);
    portrait->set_width(85.0f);
    portrait->set_height(85.0f);
    portrait->SetSkin(skin, "button-quests");
    Faces(profile_).show(spotGiver(giver), portrait);
    container->addChild(portrait);

    const std::string panelName = "panel_" + std::to_string(giver);
    auto* panel = new tesk::GUI::Panel(panelName.c_str(), container);
    place(panel);
    panel->set_width(static_cast<float>(kCellPixels * columns + 10));
    panel->set_height(static_cast<float>(kCellPixels * rows + 10));
    panel->set_visible(true);
    panel->SetSkin(skin, "panel-map");
    panel->set_screenOffset(dx - 1.25f, dy - 1.25f);
    container->addChild(panel);

    const std::string listName = "list-" + std::to_string(giver);
    auto* list = new tesk::GUI::List(listName.c_str(), container);
    // The level buttons live in the list's own container, not in the map's. This handler has to be
    // set there for their clicks and hovers to reach onControlEvent.
    list->GetContainer()->setHandler(this);
    list->set_layout(2);
    place(list);
    list->set_width(static_cast<float>(kCellPixels * columns));
    list->set_height(static_cast<float>(kCellPixels * rows));
    list->set_visible(true);
    list->set_cellSize(cellWidth, cellHeight);
    list->set_screenOffset(dx, dy);
    list->set_scrollBarShown(false);
    container->addChild(list);

    // The caption counts 1, 2, 3 within this giver's grid, while the name holds the global index.
    // A level of index 12 that comes first here reads "1" and is named "button-level-12"; the
    // handler goes by the name.
    int32_t place_in_list = 1;
    for (const LevelInfo* level : levels) {
        const std::string name = kLevelPrefix + std::to_string(level->index);
        auto* button = new tesk::GUI::Button(name.c_str(), list->GetContainer());
        button->set_x(0.0f);
        button->set_y(0.0f);
        button->set_z(0.0f);
        button->set_positioning(tesk::GUI::kPercents);
        button->set_width(cellWidth);
        button->set_height(cellHeight);
        button->set_caption(u"%d", place_in_list++);
        button->SetSkin(skin, levelSkin(level->flags));
        button->set_enabled(level->isUnlocked());
        button->set_innerMargins(tesk::Rect(0.0f, -0.1f, 0.0f, 0.0f));
        list->AddItem(button);
    }
}

// Works on the buttons that exist now and leaves the profile's flags alone, so a later clearMap
// and buildMap bring back the usual captions, skins and locks.
void MapMenu::showCheatPanel() {
    for (int32_t n = 1; n <= kCheatButtons; ++n) {
        const std::string name = kCheatPrefix + std::to_string(n);
        if (tesk::GUI::Control* button = findControl(name.c_str())) {
            button->set_visible(true);
        }
    }
    tesk::GUI::Container* container = mapContainer();
    if (container == nullptr) {
        return;
    }
    tesk::GUI::SkinContainer* skin = menus_->getSkin();
    for (int32_t giver = 0; giver < kGivers; ++giver) {
        const std::string listName = "list-" + std::to_string(giver);
        tesk::GUI::Control* list = container->findControl(listName.c_str());
        // A giver whose grid has not been built has no list and is skipped.
        if (list == nullptr || list->GetContainer() == nullptr) {
            continue;
        }
        for (tesk::GUI::Control* child : list->GetContainer()->children()) {
            // The kind is tested before the static_cast below, which does no check of its own.
            if (child->get_kind() != tesk::GUI::kKindButton ||
                !hasPrefix(child->get_name(), kLevelPrefix, kLevelPrefixLength)) {
                continue;
            }
            auto* button = static_cast<tesk::GUI::Button*>(child);
            const int32_t index = numberAfter(child->get_name(), kLevelPrefixLength);
            // The place within the grid gives way to the global number: index 12 now reads "13".
            button->set_caption(u"%u", static_cast<uint32_t>(index + 1));
            button->set_enabled(true);
            button->SetSkin(skin, "button-map-new");
        }
    }
}

void MapMenu::onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b,
                             int32_t /*c*/) {
    if (event == tesk::GUI::kEventKeyUp) {
        // The key code sits in the upper 16 bits of a, hence the shift. Key events are dealt with
        // before the control is looked at, so Escape works with a null control too.
        if ((static_cast<uint32_t>(a) >> 16) == kKeyEsc && message_ != nullptr) {
            message_->postCommand(kCommandCloudsToHub);
        }
        return;
    }
    const char* name = control != nullptr ? control->get_name() : nullptr;
    if (name == nullptr) {
        return;
    }
    const bool level = hasPrefix(name, kLevelPrefix, kLevelPrefixLength);
    const int32_t index = level ? numberAfter(name, kLevelPrefixLength) : -1;
    switch (event) {
        case tesk::GUI::kEventClick:
            // Cheat buttons are numbered from 1, so the first one sends 30 + 1 = 31 and the
            // eighteenth 48. That stays clear of plain 30, which the hub's "map" button sends.
            if (hasPrefix(name, kCheatPrefix, kCheatPrefixLength)) {
                const int32_t story = numberAfter(name, kCheatPrefixLength);
                if (story >= 0 && message_ != nullptr) {
                    message_->menuAction(story + kActionStoryBase, 0);
                }
            } else if (level && index >= 0) {
                // Recorded before the level is looked up, so the click counts even when the index
                // turns out to have no level.
                profile_.setHintShown(kMapHint);
                const char* levelName = profile_.getNameByIndex(index);
                if (levelName == nullptr) {
                    tesk::Log::getInstance()->warning("MapMenu::onControlEvent() No level of index %d\n",
                                                      index);
                    return;
                }
                // The level is made current before the action goes out, so whatever the action
                // starts can already read it from the profile.
                profile_.setCurrentLevel(levelName);
                if (message_ != nullptr) {
                    message_->menuAction(profile_.getLocationByIndex(index), 0);
                }
            } else if (std::strcmp(name, "farm") == 0) {
                if (message_ != nullptr) {
                    message_->menuAction(kActionFarm, 0);
                }
            } else if (isExit(name) && message_ != nullptr) {
                message_->postCommand(kCommandCloudsToHub);
            }
            break;
        case tesk::GUI::kEventEnter:
            if (level && index >= 0) {
                showLevelHint(index, a, b);
            } else if (isExit(name) && hint_ != nullptr) {
                // Positions are fractions of the window: a pointer at x = 620 in a window 1280
                // wide gives 640 / 1280 = 0.5. This first placement ignores the window's edges;
                // the next move event goes through placeHint, which respects them.
                hint_->set_x(static_cast<float>(a + 20) / static_cast<float>(windowWidth()));
                hint_->set_y(static_cast<float>(b + 20) / static_cast<float>(windowHeight()));
                hint_->set_visible(true);
                hint_->setMedalStyle(1);
                if (hint_->getTitle() != nullptr) {
                    hint_->getTitle()->set_text(u"$globe_button");
                }
            }
            break;
        case tesk::GUI::kEventMove:
            if ((level || isExit(name)) && hint_ != nullptr) {
                hint_->show(true);
                placeHint(a, b);
            }
            break;
        case tesk::GUI::kEventLeave:
            if ((level || isExit(name)) && hint_ != nullptr) {
                hint_->show(false);
            }
            break;
        default:
            break;
    }
}

// Placing comes last because placeHint measures the hint's content rectangle, which should already
// hold this level's texts and medal.
void MapMenu::showLevelHint(int32_t index, int32_t x, int32_t y) {
    LevelInfo* level = profile_.getLevelByIndex(index);
    if (hint_ == nullptr || level == nullptr) {
        return;
    }
    hint_->show(true);
    const tesk::WString title = tesk::toWideString(level->localizedName);
    hint_->setHeader(title.c_str());
    hint_->setBestTime(level->bestTime);
    hint_->setMedalStyle(medalStyle(level->flags));
    placeHint(x, y);
}

// Needs a hint; the callers check hint_ first. Example for x with a window 1280 wide and a hint
// 200 wide: at pointer x = 1100, 250 exceeds the 180 left over, so the hint goes left to (1100 -
// 200 - 20) / 1280 = 0.6875; at 500 it goes right to 520 / 1280, about 0.41. The vertical rule is
// the same and is decided separately.
void MapMenu::placeHint(int32_t x, int32_t y) {
    const tesk::Rect content = hint_->getContentRect();
    const float w = content.right - content.left;
    const float h = content.bottom - content.top;
    const float width = static_cast<float>(windowWidth());
    const float height = static_cast<float>(windowHeight());
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    hint_->set_y(h + 50.0f > height - fy ? (fy - h - 20.0f) / height : (fy + 20.0f) / height);
    hint_->set_x(w + 50.0f > width - fx ? (fx - w - 20.0f) / width : (fx + 20.0f) / width);
}

}  // namespace vek
