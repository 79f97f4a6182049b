/*
 * Drives three windows from one value, state_, which clicks in onControlEvent and timed steps in
 * update move between showcase, exchange and list. A click on a slot puts its number in
 * currentSlot_ and opens the list in the matching mode; picking there fills that slot and returns
 * to the screen it came from. An exchange runs over several updates: the offered pieces are copied
 * to given_, exchange_ is redrawn at random, and when the time is up both are settled with the
 * profile. load must run first, as controls are looked up by name in the loaded layouts.
 */
#include "screens/CollectionsMenu.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DeviceManager.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Panel.h"
#include "gui/Window.h"
#include "hud/IconTables.h"
#include "hud/NotifyControl.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"

namespace vek {

namespace {

constexpr const char* kListWindow = "collections-list";
constexpr const char* kSlotsWindow = "collections-slots";
constexpr const char* kExchangeWindow = "collections-exchange";
constexpr const char* kEmptySlot = "store/textures/ui/icons/collection/set/empty";
constexpr const char* kArrow = "exchange-arrow";
constexpr int32_t kExchangeWindowIndex = 4;
constexpr int32_t kScreenSideBottom = 3;

// Both tables are fractions of the row's width. A piece is 0.1415 wide, so the first runs from
// 0.0409 to 0.1824, and its badge, starting at 0.1520, straddles that right edge.
constexpr float kPieceX[5] = {0.0409f, 0.2339f, 0.4269f, 0.6199f, 0.8129f};
constexpr float kCountX[5] = {0.1520f, 0.3450f, 0.5380f, 0.7368f, 0.9298f};

bool named(const char* name, const char* expected) {
    return std::strcmp(name, expected) == 0;
}

// The number after the prefix when the name is the prefix and digits only; -1 otherwise.
int32_t numbered(const char* name, const char* prefix) {
    const size_t length = std::strlen(prefix);
    // The bare prefix is refused here because the digit loop would let it through and atoi would
    // give 0, a number that button_trade_0 really uses.
    if (std::strncmp(name, prefix, length) != 0 || name[length] == '\0') {
        return -1;
    }
    for (const char* c = name + length; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return -1;
        }
    }
    return std::atoi(name + length);
}

uint32_t realNow() {
    return tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).total;
}

// Sizes and positions are fractions of the parent, 1.0 being all of it. The concrete type is
// returned, so a caller can create, place and go on setting up a control without a cast.
template <class T>
T* place(T* control, tesk::GUI::Container* parent, float x, float y, float width, float height) {
    control->set_positioning(tesk::GUI::kPercents);
    control->set_x(x);
    control->set_y(y);
    control->set_width(width);
    control->set_height(height);
    parent->addChild(control);
    return control;
}

}  // namespace

// With no function given, random_ falls back to tesk::randomInt, so shuffle can call it without a
// check. The menu manager takes the window size as it is at this moment.
CollectionsMenu::CollectionsMenu(ProfileManager& profile, std::function<int(int, int)> random)
    : MenuHandler(0),
      profile_(profile),
      random_(random ? std::move(random) : [](int min, int max) { return tesk::randomInt(min, max); }),
      menus_(std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(),
                                                      tesk::DeviceManager::getInstance()->getWindowWidth(),
                                                      tesk::DeviceManager::getInstance()->getWindowHeight())),
      sounds_(std::make_unique<tesk::SoundBank>()) {
    menus_->setGameSkin();
    setMenuManager(menus_.get());
}

// The notifications go while menus_ still exists, since members are destroyed only after this
// body; the arrow made in onControlEvent was given a control that belongs to a window of menus_.
CollectionsMenu::~CollectionsMenu() {
    clearNotifications();
    clearHints();
}

void CollectionsMenu::load() {
    menus_->onApplicationInit();
    menus_->loadMenu("store/gui/collections_slots.ui", this);
    menus_->loadMenu("store/gui/collections_exchange.ui", this);
    menus_->loadMenu("store/gui/collections_list.ui", this);
    sounds_->LoadSound("store/sounds/sfx_element_swap", "sfx_element_swap");
    sounds_->LoadSound("store/sounds/sfx_element_get", "sfx_element_get");
    // Clearing comes after the layouts are loaded, because it also puts the empty picture on the
    // slot buttons and hides the controls that free a slot.
    clearShowcase();
    clearExchange();
}

// A closed screen's window stays its menu manager's active menu, and a menu manager draws and
// feeds its active menu whatever the window's own visible flag says: closed, nothing is drawn
// and nothing takes the pointer.
void CollectionsMenu::draw() {
    if (state_ != kClosed) {
        menus_->draw();
    }
}

bool CollectionsMenu::onPointerMove(int32_t x, int32_t y) {
    if (state_ == kClosed) {
        return false;
    }
    menus_->onPointerMove(x, y);
    return menus_->isPointerOverGui();
}

bool CollectionsMenu::onPointerUp(int32_t x, int32_t y, int32_t button) {
    if (state_ == kClosed) {
        return false;
    }
    menus_->onPointerUp(x, y, button);
    return menus_->isPointerOverGui();
}

bool CollectionsMenu::onPointerDown(int32_t x, int32_t y, int32_t button) {
    if (state_ == kClosed) {
        return false;
    }
    menus_->onPointerDown(x, y, button);
    return menus_->isPointerOverGui();
}

tesk::GUI::Control* CollectionsMenu::find(const char* window, const char* name) const {
    tesk::GUI::Window* menu = menus_->getWindow(window);
    return menu != nullptr ? menu->findControl(name) : nullptr;
}

tesk::GUI::List* CollectionsMenu::list() const {
    // dynamic_cast passes null through, so one null test by the caller covers a missing window, a
    // missing control and a control of another type.
    return dynamic_cast<tesk::GUI::List*>(find(kListWindow, "collections_list"));
}

void CollectionsMenu::open(const char* window) {
    menus_->switchMenu(window);
    if (tesk::GUI::Window* menu = menus_->getWindow(window)) {
        // hide cleared this flag when the window was last closed, so it is set again after the
        // switch.
        menu->set_visible(true);
    }
}

void CollectionsMenu::hide(const char* window) {
    if (tesk::GUI::Window* menu = menus_->getWindow(window)) {
        menu->set_visible(false);
    }
}

void CollectionsMenu::play(const char* sound) {
    if (tesk::Sound* found = sounds_->getSound(sound)) {
        found->play();
    }
}

bool CollectionsMenu::isInShowcase(int32_t set) const {
    for (int32_t slot : showcase_) {
        // Empty slots hold 0, so without the first test set 0, which setOfPiece gives for no
        // piece, would count as placed whenever a slot is free.
        if (set != 0 && slot == set) {
            return true;
        }
    }
    return false;
}

// Opening leaves showcase_ alone, so a set picked from the list joins those already placed.
// Closing empties it, so the sets must be handed to the profile before this is called with false.
void CollectionsMenu::showSlots(bool show) {
    if (show) {
        if (state_ != kShowcase) {
            state_ = kShowcase;
            open(kSlotsWindow);
        }
        return;
    }
    clearShowcase();
    state_ = kClosed;
    hide(kSlotsWindow);
}

void CollectionsMenu::resetExchangeTexts() {
    if (auto* ok = dynamic_cast<tesk::GUI::Button*>(find(kExchangeWindow, "collections-exchange-ok"))) {
        ok->set_caption(u"$collections_exchange_begin");
    }
    if (auto* text = dynamic_cast<tesk::GUI::Label*>(find(kExchangeWindow, "text"))) {
        text->set_text(u"$collections_exchange_title_begin");
    }
}

// Opening keeps exchange_, so pieces chosen earlier survive the trip to the list. Closing empties
// the slots; the profile changes only in update's kShuffleOver step, so leaving in the middle of a
// shuffle costs no piece.
void CollectionsMenu::showExchange(bool show) {
    if (show) {
        state_ = kExchange;
        open(kExchangeWindow);
        return;
    }
    clearExchange();
    resetExchangeTexts();
    state_ = kClosed;
    hide(kExchangeWindow);
}

void CollectionsMenu::showList(bool show) {
    if (show) {
        state_ = kListView;
        buildList(kModeView);
        open(kListWindow);
        return;
    }
    state_ = kClosed;
    hide(kListWindow);
    if (tesk::GUI::List* rows = list()) {
        rows->DeleteAll();
    }
}

void CollectionsMenu::closeList() {
    // showList(false) sets state_ to kClosed, so the old state is kept here; without it the way
    // back to the exchange or the showcase would be lost.
    const int32_t from = state_;
    if (from == kListView || from == kListForExchange || from == kListForShowcase) {
        showList(false);
    }
    if (from == kListForExchange) {
        showExchange(true);
    } else if (from == kListForShowcase) {
        showSlots(true);
    }
}

void CollectionsMenu::closeExchange() {
    // The arrow can live for 2000 ms and points at a slot of this window, so it is removed before
    // the window is hidden.
    remove(kArrow);
    showExchange(false);
}

void CollectionsMenu::back() {
    switch (state_) {
        case kClosed:
            break;
        case kShowcase:
            showSlots(false);
            break;
        case kListView:
        case kListForExchange:
        case kListForShowcase:
            closeList();
            break;
        // The states left over all belong to the exchange, from choosing pieces to the finished
        // result, so going back works at every step of it.
        default:
            closeExchange();
            break;
    }
}

// currentSlot_ must be set before the list opens: a click on a piece carries only the piece, and
// setExchangeSlot puts it in whatever slot is current.
void CollectionsMenu::openListForExchange() {
    state_ = kListForExchange;
    buildList(kModeExchange);
    open(kListWindow);
}

void CollectionsMenu::openListForShowcase() {
    state_ = kListForShowcase;
    buildList(kModeShowcase);
    open(kListWindow);
}

void CollectionsMenu::setShowcaseSlot(int32_t set) {
    // Slots count from 1 and the array from 0, so slot 3 is showcase_[2]. currentSlot_ may come
    // from the digits of a control's name or from setCurrentSlot unchecked; this test keeps the
    // write inside the array.
    if (currentSlot_ < 1 || currentSlot_ > kShowcaseSlots) {
        return;
    }
    showcase_[static_cast<size_t>(currentSlot_ - 1)] = set;
    const std::string n = std::to_string(currentSlot_);
    if (auto* slot =
            dynamic_cast<tesk::GUI::Button*>(find(kSlotsWindow, ("collections-slots-slot" + n).c_str()))) {
        if (set != 0) {
            slot->set_glyphTexture(getCollectionSetIcon(set));
        } else {
            slot->set_glyph(kEmptySlot);
        }
    }
    if (tesk::GUI::Control* free = find(kSlotsWindow, ("collections-slots-free" + n).c_str())) {
        // The control that frees a slot is shown just while there is something in the slot to
        // remove.
        free->set_visible(set != 0);
    }
}

// Changes the slot and its picture only, not the profile. It serves both the player's choice and
// shuffle, which sets currentSlot_ to each filled slot in turn.
void CollectionsMenu::setExchangeSlot(int32_t piece) {
    if (currentSlot_ < 1 || currentSlot_ > kExchangeSlots) {
        return;
    }
    exchange_[static_cast<size_t>(currentSlot_ - 1)] = piece;
    const std::string n = std::to_string(currentSlot_);
    if (auto* slot = dynamic_cast<tesk::GUI::Button*>(
            find(kExchangeWindow, ("collections-exchange-slot" + n).c_str()))) {
        if (piece != 0) {
            slot->set_glyphTexture(getCollectionItemIcon(piece));
        } else {
            slot->set_glyph(kEmptySlot);
        }
    }
    if (tesk::GUI::Control* free = find(kExchangeWindow, ("collections-exchange-free" + n).c_str())) {
        free->set_visible(piece != 0);
    }
}

void CollectionsMenu::clearShowcase() {
    // setShowcaseSlot works on currentSlot_, so the member itself is the loop counter. Left at 4
    // after the loop, it would make the next setShowcaseSlot do nothing, hence the saved value.
    const int32_t current = currentSlot_;
    for (currentSlot_ = 1; currentSlot_ <= kShowcaseSlots; ++currentSlot_) {
        setShowcaseSlot(0);
    }
    currentSlot_ = current;
}

void CollectionsMenu::clearExchange() {
    const int32_t current = currentSlot_;
    for (currentSlot_ = 1; currentSlot_ <= kExchangeSlots; ++currentSlot_) {
        setExchangeSlot(0);
    }
    currentSlot_ = current;
}

// Offered and placed pieces are still counted in the profile, so they are taken off here. With 3
// owned and the piece in two exchange slots, kModeExchange shows 1; once that is offered too it
// shows 0 and buildList disables the button, so no more can be offered than are owned.
int32_t CollectionsMenu::shownCount(int32_t piece, int32_t mode) const {
    int32_t count = profile_.getCollectionPieceCount(piece);
    if (mode == kModeExchange) {
        for (int32_t slot : exchange_) {
            count -= slot == piece ? 1 : 0;
        }
    } else if (mode == kModeShowcase && isInShowcase(setOfPiece(piece))) {
        // A placed set uses one of each of its five pieces: a player with two of each still sees 1
        // beside them.
        count -= 1;
    }
    return count;
}

void CollectionsMenu::buildList(int32_t mode) {
    tesk::GUI::List* rows = list();
    if (rows == nullptr) {
        return;
    }
    tesk::GUI::SkinContainer* skin = menus_->getSkin();
    // Counts, icons and enabled buttons depend on the mode, the slots and the profile at this
    // moment, so the rows are made anew on every call and do not follow later changes.
    rows->Clear();
    rows->GetContainer()->setHandler(this);
    rows->set_layout(2);
    rows->set_cellSize(0.9448f, 0.7048f);
    for (int32_t set = 1; set <= kSets; ++set) {
        // Names count from 0 and sets from 1: set 3 gets the suffix 2, and onControlEvent adds the
        // 1 back when button_trade_2 is clicked.
        const std::string s = std::to_string(set - 1);
        auto* row = new tesk::GUI::Window(("collection_" + s).c_str(), rows->GetContainer());
        row->set_positioning(tesk::GUI::kPercents);
        row->set_x(0.0351f);
        row->set_y(0.0952f);
        row->set_width(0.9448f);
        row->set_height(0.7048f);
        row->set_visible(true);
        row->set_limited(true);
        row->setHandler(this);
        rows->AddItem(row);

        auto panel = [&](const char* name, const char* skinName, float x, float y, float w, float h) {
            auto* part = place(new tesk::GUI::Panel((name + s).c_str(), row), row, x, y, w, h);
            part->SetSkin(skin, skinName);
            part->set_focusable(false);
        };
        panel("panel_back_", "panel-back-2", 0.0222f, 0.0f, 0.9532f, 0.9865f);
        panel("panel_info_", "panel-collections-info", 0.2515f, 0.7162f, 0.4737f, 0.2568f);
        panel("panel_front_", "panel-collections-front", 0.0f, 0.1216f, 1.0f, 0.5811f);

        int32_t counts[5] = {};
        bool allOwned = true;
        for (int32_t k = 1; k <= 5; ++k) {
            // Set 3 holds the pieces 5 * 2 + 1 = 11 to 15; setOfPiece is the reverse, (15 - 1) / 5
            // + 1 = 3.
            counts[k - 1] = shownCount(5 * (set - 1) + k, mode);
            allOwned = allOwned && counts[k - 1] > 0;
        }
        auto* trade = place(new tesk::GUI::Button(("button_trade_" + s).c_str(), row), row, 0.7661f, 0.7703f,
                            0.1871f, 0.1486f);
        trade->SetSkin(skin, "button-small");
        trade->set_caption(u"$trade_in");
        bool tradable = profile_.isCollectionComplete(set);
        if (mode == kModeShowcase) {
            // The counts alone would not stop a set from being placed twice: with two of each
            // piece they still show 1 after the first time, so isInShowcase is asked as well.
            tradable = tradable && allOwned && !isInShowcase(set);
        }
        trade->set_enabled(tradable);
        trade->set_visible(mode == kModeShowcase);

        for (int32_t k = 1; k <= 5; ++k) {
            const int32_t piece = 5 * (set - 1) + k;
            const std::string suffix = s + "_" + std::to_string(k);
            auto* button = place(new tesk::GUI::Button(("collection_slot_" + suffix).c_str(), row), row,
                                 kPieceX[k - 1], 0.1757f, 0.1415f, 0.3270f);
            button->SetSkin(skin, "button-icons");
            // The button carries its piece counted from 0, so piece 11 is stored as 10;
            // onControlEvent adds the 1 back.
            const int32_t data = piece - 1;
            button->set_userData(&data, sizeof(data));
            const bool usable = mode == kModeExchange && counts[k - 1] > 0;
            // The disabled icon appears only in kModeExchange, for a piece with none left to
            // offer. The other two modes keep the normal icon even at a count of 0, though their
            // buttons are disabled as well.
            button->set_glyphTexture(mode == kModeExchange && !usable ? getCollectionItemIconDisabled(piece)
                                                                      : getCollectionItemIcon(piece));
            button->set_enabled(usable);

            auto* round = place(new tesk::GUI::Image(("collection_round_" + suffix).c_str(), row), row,
                                kCountX[k - 1], 0.4054f, 0.0573f, 0.1324f);
            round->set_image("store/textures/ui/round");
            // The row takes the list's shape, which the window's gives it: stretched over its room
            // the badge would be an oval, kept whole it is round on every window.
            round->set_fit(tesk::GUI::Image::kFitWhole);
            round->set_focusable(false);
            auto* count = place(new tesk::GUI::Label(("collection_count_" + suffix).c_str(), row), row,
                                kCountX[k - 1], 0.4054f, 0.0573f, 0.1324f);
            count->SetSkin(skin, "label-default");
            count->set_text(u"%d", counts[k - 1]);
            count->set_focusable(false);
            auto* name = place(new tesk::GUI::Label(("collection_piece_" + suffix).c_str(), row), row,
                               kPieceX[k - 1], 0.5f, 0.1404f, 0.1757f);
            name->SetSkin(skin, "label-default");
            name->set_text(collectionPieceKey(piece).c_str());
            name->set_focusable(false);
        }
        auto* title = place(new tesk::GUI::Label(("collection_name_" + s).c_str(), row), row, 0.0234f, 0.0f,
                            0.9532f, 0.1216f);
        title->SetSkin(skin, "label-default");
        title->set_text(collectionNameKey(set).c_str());
        title->set_focusable(false);
        auto* about = place(new tesk::GUI::Label(("collection_about_" + s).c_str(), row), row, 0.3015f,
                            0.7162f, 0.3737f, 0.2568f);
        about->SetSkin(skin, "label-default");
        about->set_text(collectionAboutKey(set).c_str());
        about->set_focusable(false);
    }
}

void CollectionsMenu::onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t /*a*/, int32_t /*b*/,
                                     int32_t /*c*/) {
    if (event != tesk::GUI::kEventClick || control == nullptr || control->get_name() == nullptr) {
        return;
    }
    const char* name = control->get_name();
    if (named(name, "collections-list-close")) {
        closeList();
    } else if (named(name, "collections-exchange-close")) {
        closeExchange();
    } else if (named(name, "collections-slots-close")) {
        showSlots(false);
    } else if (const int32_t n = numbered(name, "button_trade_"); n >= 0) {
        // The conditions are tested again at the click, so a set that is incomplete or already
        // placed is refused whatever the button shows.
        if (state_ == kListForShowcase && profile_.isCollectionComplete(n + 1) && !isInShowcase(n + 1)) {
            // The list's rows are not deleted on this path, so the clicked button still exists
            // when its handler returns; the next buildList clears them.
            showSlots(true);
            setShowcaseSlot(n + 1);
        }
    } else if (std::strncmp(name, "collection_slot_", 16) == 0) {
        // These names end in set and piece, as in collection_slot_2_1, and numbered would refuse
        // the second underscore, so the piece is read from the user data. 16 is the length of the
        // prefix.
        const std::vector<uint8_t>* data = control->get_userData();
        if (state_ == kListForExchange && data != nullptr && data->size() == sizeof(int32_t)) {
            int32_t index = 0;
            // The size was checked above, so all the bytes copied exist; copying also avoids
            // reading an integer through a byte pointer that may not be aligned for it.
            std::memcpy(&index, data->data(), sizeof(index));
            setExchangeSlot(index + 1);
            showExchange(true);
        }
    } else if (const int32_t slot = numbered(name, "collections-slots-slot"); slot >= 1) {
        currentSlot_ = slot;
        openListForShowcase();
    } else if (const int32_t freed = numbered(name, "collections-slots-free"); freed >= 1) {
        currentSlot_ = freed;
        setShowcaseSlot(0);
    } else if (named(name, "collections-slots-ok")) {
        // Empty slots are skipped and so set no pending collection. This loop must come before
        // showSlots(false), which resets showcase_ to zeros.
        for (int32_t i = 0; i < kShowcaseSlots; ++i) {
            if (showcase_[static_cast<size_t>(i)] != 0) {
                profile_.setPendingCollection(i, showcase_[static_cast<size_t>(i)]);
            }
        }
        profile_.activatePendingCollections();
        showSlots(false);
    } else if (const int32_t put = numbered(name, "collections-exchange-slot"); put >= 1) {
        // Slots answer only in kExchange, so the offer cannot change once the exchange has been
        // started.
        if (state_ == kExchange) {
            currentSlot_ = put;
            openListForExchange();
        }
    } else if (const int32_t emptied = numbered(name, "collections-exchange-free"); emptied >= 1) {
        if (state_ == kExchange) {
            currentSlot_ = emptied;
            setExchangeSlot(0);
        }
    } else if (named(name, "collections-exchange-ok")) {
        if (state_ == kExchange) {
            bool filled = false;
            for (int32_t piece : exchange_) {
                filled = filled || piece != 0;
            }
            if (filled) {
                // Only the state changes here; the next update takes the start time and the copy
                // of the offered pieces.
                state_ = kExchangeStarted;
            } else if (!hasNotification(kArrow)) {
                // With nothing offered, an arrow points to the first slot instead. The test above
                // keeps repeated clicks from adding a second arrow while one is there.
                if (NotifyControl* arrow = addControlArrow(
                        kExchangeWindowIndex, kArrow, nullptr,
                        find(kExchangeWindow, "collections-exchange-slot1"), kScreenSideBottom)) {
                    arrow->setLife(kArrowLifeMs);
                }
            }
        } else if (state_ == kShuffleOver || state_ == kExchangeDone) {
            resetExchangeTexts();
            clearExchange();
            state_ = kExchange;
        }
    }
}

void CollectionsMenu::shuffle() {
    const int32_t current = currentSlot_;
    for (int32_t i = 1; i <= kExchangeSlots; ++i) {
        // given_ and not exchange_ decides which slots take part, and slots that were empty at the
        // start stay empty.
        const int32_t given = given_[static_cast<size_t>(i - 1)];
        if (given == 0) {
            continue;
        }
        const int32_t shown = exchange_[static_cast<size_t>(i - 1)];
        int32_t drawn = given;
        // Drawing again until the piece differs from both makes each step visibly change and never
        // returns the piece given: with 7 given and 12 shown, 7 and 12 are rejected and 30 is
        // kept. random_ must be able to return some third number, or the loop does not end.
        while (drawn == given || drawn == shown) {
            drawn = random_(1, kPieces);
        }
        currentSlot_ = i;
        setExchangeSlot(drawn);
    }
    currentSlot_ = current;
    play("sfx_element_swap");
}

void CollectionsMenu::update(tesk::GUI::Container* /*menu*/) {
    UINotifications::update(true);
    const uint32_t now = realNow();
    switch (state_) {
        case kExchangeStarted:
            exchangeStart_ = now;
            lastShuffle_ = now;
            if (tesk::GUI::Control* ok = find(kExchangeWindow, "collections-exchange-ok")) {
                ok->set_enabled(true);
            }
            state_ = kShuffling;
            // Copied before the first shuffle overwrites exchange_, since given_ is what the
            // player pays at the end.
            given_ = exchange_;
            break;
        case kShuffling:
            // True from 5000 ms on. The unsigned difference holds when the clock wraps: from
            // 4294967000 to 4704 it is 296 + 4704 = 5000.
            if (now - exchangeStart_ > kShuffleMs - 1) {
                state_ = kShuffleOver;
            }
            // Tested even when the time has just run out: if one long frame uses up all 5000 ms,
            // the pieces are still shuffled once, so a given piece is never handed back as its own
            // replacement.
            if (now - lastShuffle_ > kShuffleStepMs - 1) {
                lastShuffle_ = now;
                shuffle();
            }
            break;
        case kShuffleOver:
            if (auto* ok =
                    dynamic_cast<tesk::GUI::Button*>(find(kExchangeWindow, "collections-exchange-ok"))) {
                ok->set_enabled(true);
                ok->set_caption(u"$collections_exchange_complete");
            }
            if (auto* text = dynamic_cast<tesk::GUI::Label*>(find(kExchangeWindow, "text"))) {
                text->set_text(u"$collections_exchange_title_complete");
            }
            play("sfx_element_get");
            // Each filled slot loses its given piece and gains the one now shown in it. state_
            // moves on in the same call, so this happens once per exchange.
            for (int32_t i = 0; i < kExchangeSlots; ++i) {
                if (given_[static_cast<size_t>(i)] != 0) {
                    profile_.takeCollectionPiece(given_[static_cast<size_t>(i)]);
                    profile_.addCollectionPiece(exchange_[static_cast<size_t>(i)]);
                }
            }
            state_ = kExchangeDone;
            break;
        default:
            break;
    }
}

}  // namespace vek
