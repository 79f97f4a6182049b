/*
 * Runs the title menu: its sliding buttons, the animated sign, the profile list, the steps that
 * make a new profile and the questions put to the player. onShow lays the menu out for the current
 * profile, update advances the blink and slide state machines, and draw renders the sign. Clicks
 * and Escape arrive in onControlEvent, which opens or closes pop-ups, changes the profile data or
 * posts a command to the owner. The gender, outfit, typed name and pending question are kept in
 * members between events, so each step relies on the one before having set them.
 */
#include "screens/MainMenuScreen.h"

#include <algorithm>
#include <cstring>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/MemoryTracker.h"
#include "core/Timer.h"
#include "core/Vector2f.h"
#include "graphics/Renderer.h"
#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/Edit.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "screens/IMainMenu.h"
#include "screens/ScreenCodes.h"
#include "sound/Sound.h"

namespace vek {

namespace {

using tesk::GUI::Control;
using tesk::GUI::Window;

constexpr const char* kMainMenu = "main_menu";
constexpr const char* kConfirmationMenu = "confirmation";
constexpr const char* kProfileRow = "store/gui/profile_element_tmpl.ui";
// syncMainButtons disables these five together while a pop-up is open, so a click cannot reach the
// menu underneath.
constexpr const char* kMainButtons[] = {"option", "exit", "continue_game", "profile", "new_game"};
// The pop-ups, the one drawn on top first: the outfit and gender steps open from a name pop-up.
constexpr const char* kPopups[] = {"popup-player-customization", "popup-player-gender", "popup-player",
                                   "popup-player-small"};
// Both choice steps share one blink, so runBlink flips the outfit and gender buttons alike,
// whichever step asked for it.
constexpr const char* kChoiceButtons[] = {"button-custom-1", "button-custom-2", "button-custom-3",
                                          "button-player-male", "button-player-female"};
constexpr const char* kOutfitButtons[] = {"button-custom-1", "button-custom-2", "button-custom-3"};
// The row is gender_ - 1 and the column is the outfit button's index: gender_ 2 with the third
// button gives [1][2], the female cowboy. The column order must match kOutfitButtons.
constexpr const char* kOutfitGlyphs[2][3] = {
    {"store/textures/ui/icons/characters/male_farmer", "store/textures/ui/icons/characters/male_hawaii",
     "store/textures/ui/icons/characters/male_cowboy"},
    {"store/textures/ui/icons/characters/female_farmer", "store/textures/ui/icons/characters/female_hawaii",
     "store/textures/ui/icons/characters/female_cowboy"}};
constexpr int32_t kEscape = 27;
constexpr int32_t kFirstLevelLid = 1;

// Slide order: "new_game", "profile", "continue_game".
constexpr const char* kSlideButtons[3] = {"new_game", "profile", "continue_game"};

// Asks the container itself first, then goes depth-first through children that are containers of
// kind 0. A null container gives null, so a lookup made while the menu window is absent fails
// quietly, and callers test the result. If a name occurs twice, the first one met wins.
Control* findIn(tesk::GUI::Container* container, const char* name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (Control* found = container->findControl(name)) {
        return found;
    }
    for (Control* child : container->children()) {
        if (child->get_kind() == 0 && child->IsContainer()) {
            if (Control* found = findIn(child->GetContainer(), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

uint32_t realNow() { return tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).total; }

// Reads back the profile id that fillProfileList stored on a row's button. Missing data, or data
// of another size, gives 0, which finishProfile also uses for "no profile". memcpy is used because
// the byte buffer promises no alignment for a uint32_t.
uint32_t idOf(const Control* control) {
    const std::vector<uint8_t>* data = control->get_userData();
    uint32_t id = 0;
    if (data != nullptr && data->size() == sizeof id) {
        std::memcpy(&id, data->data(), sizeof id);
    }
    return id;
}

}  // namespace

// An empty endProcess is replaced by a default here, so the exit answer can call endProcess_
// without a test; calling an empty std::function would throw.
MainMenuScreen::MainMenuScreen(IMainMenu& owner, ProfileManager& profile, tesk::GUI::MenuManager& gui,
                               std::function<void()> endProcess)
    : tesk::GUI::MenuHandler(1),
      owner_(owner),
      profile_(profile),
      gui_(gui),
      endProcess_(endProcess ? std::move(endProcess) : [] { tesk::tesk_report_leaks(); }) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    logo_ = content->LoadModel("store/models/logo");
    effects_ = content->LoadModel("store/models/logo_effects");
    const struct {
        tesk::MOModel* model;
        const char* prefix;
    } models[] = {{logo_, "store/models/animation/logo_"}, {effects_, "store/models/animation/logo_effects_"}};
    // The prefix and the name make the path, for instance "store/models/animation/logo_wiggle".
    // Each model begins in the looping wiggle; the first onShow replaces it with "start", and a
    // model that has no "start" simply goes on wiggling.
    for (const auto& entry : models) {
        if (entry.model == nullptr) {
            continue;
        }
        for (const char* name : {"wiggle", "start", "finish"}) {
            entry.model->AddAnimation(content->LoadAnimation(std::string(entry.prefix) + name));
        }
        if (entry.model->getAnimation("wiggle") != nullptr) {
            entry.model->SetAnimation("wiggle");
            entry.model->setPlaying(true);
            entry.model->setLoop(true);
        }
    }
    logoSound_ = content->LoadSound("store/sounds/sfx_logo_sound.wav");
}

MainMenuScreen::~MainMenuScreen() = default;

Window* MainMenuScreen::menu() const { return gui_.findMenu(kMainMenu); }

Control* MainMenuScreen::find(const char* name) const { return findIn(menu(), name); }

void MainMenuScreen::setChecked(const char* name, bool checked) {
    if (auto* button = dynamic_cast<tesk::GUI::CheckButton*>(find(name))) {
        button->set_checked(checked);
    }
}

bool MainMenuScreen::firstLevelCompleted() const {
    const LevelInfo* first = profile_.getLevelByLid(kFirstLevelLid);
    return first != nullptr && first->isCompleted();
}

// hasProfile_ is a cached answer that the layout and the slide both read, so it must be refreshed
// before either depends on it.
void MainMenuScreen::refreshHasProfile() { hasProfile_ = profile_.getCurrentProfile() != nullptr; }

void MainMenuScreen::onShow() {
    // The entrance animation belongs to the first showing only. Looping is turned off because draw
    // waits for the sign to stop playing before it goes over to the wiggle.
    if (!shownBefore_) {
        speed_ = 1.0f;
        for (tesk::MOModel* model : {effects_, logo_}) {
            if (model != nullptr && model->getAnimation("start") != nullptr) {
                model->setLoop(false);
                model->SetAnimation("start");
                model->setPlaying(true);
            }
        }
        shownBefore_ = true;
    }
    refreshHasProfile();
    Control* panel = find("profile_panel");
    auto* name = dynamic_cast<tesk::GUI::Label*>(find("profile_name"));
    if (panel != nullptr) {
        panel->set_visible(hasProfile_);
    }
    if (name != nullptr) {
        name->set_visible(hasProfile_);
        if (hasProfile_) {
            // A typed name is shown as it was typed: never read as a format or a text key.
            const tesk::WString player = profile_.getCurrentProfile()->name;
            name->set_plainText(player.c_str());
        }
    }
    const tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    const int w = device->getWindowWidth();
    const int h = device->getWindowHeight();
    // These two window sizes get flatter buttons: the side buttons are 0.0842 high instead of
    // 0.1042, and "continue_game" 0.1019 instead of 0.1319.
    const bool low = (w == 1280 && h == 1024) || (w == 1024 && h == 768);
    const float sideHeight = low ? 0.08416667f : 0.104166664f;
    // The row stays centred on 0.5 either way. Without a profile "new_game" ends at 0.3203 +
    // 0.1641 = 0.4844 and "profile" starts at 0.5156. With one, they move apart to 0.2148 and
    // 0.6211, leaving room for "continue_game" between 0.4063 and 0.5938.
    const float newX = hasProfile_ ? 0.21484375f : 0.3203125f;
    const float profileX = hasProfile_ ? 0.62109375f : 0.515625f;
    auto place = [this](const char* button, float x, float y, float width, float height) {
        if (Control* c = find(button)) {
            c->set_x(x);
            c->set_y(y);
            c->set_width(width);
            c->set_height(height);
        }
    };
    if (hasProfile_) {
        place("continue_game", 0.40625f, 0.6875f, 0.1875f, low ? 0.10194445f : 0.13194445f);
    }
    place("profile", profileX, 0.7013889f, 0.1640625f, sideHeight);
    place("new_game", newX, 0.7013889f, 0.1640625f, sideHeight);
    // State 4 means the slide is over, so only "continue_game" has to follow the profile. In any
    // other state all three are hidden until runSlide has placed them; otherwise they would show
    // at their end positions before the slide begins.
    if (slideState_ == 4) {
        if (Control* c = find("continue_game")) {
            c->set_visible(hasProfile_);
        }
    } else {
        for (const char* button : kSlideButtons) {
            if (Control* c = find(button)) {
                c->set_visible(false);
            }
        }
    }
    // The side buttons start outside the 0 to 1 range, "new_game" exactly one button width
    // (0.1640625) left of 0, and "continue_game" rises from one full height below its place.
    // Without a profile the third slide is all zero, which is harmless because placeButtons keeps
    // that button hidden. The order must match kSlideButtons.
    slides_[0] = {-0.1640625f, 0.7013889f, newX, 0.7013889f};
    slides_[1] = {1.1640625f, 0.7013889f, profileX, 0.7013889f};
    slides_[2] = hasProfile_ ? Slide{0.4062f, 1.6875f, 0.40625f, 0.6875f} : Slide{0.0f, 0.0f, 0.0f, 0.0f};
    fillProfileList();
    gender_ = 0;
    outfit_ = 0;
}

void MainMenuScreen::onHide() {
    // The shared question hides and shows through this handler too: a pop-up stays open across
    // it, and closes only when the menu is left for another screen.
    const Window* next = gui_.getPending();
    // With no pending menu the screen counts as left, so the pop-up closes in that case too.
    if (next == nullptr || (next != gui_.findMenu(kConfirmationMenu) && next != menu())) {
        showPlayerPopup(false);
    }
    // State 3 makes the next runSlide put the buttons straight at their end places, so coming back
    // to the menu does not replay the slide.
    slideState_ = 3;
}

// Returns the first visible entry in kPopups order, which is what lets closeTopDialog close the
// uppermost box first. Null means the bare menu.
const char* MainMenuScreen::openPopup() const {
    for (const char* name : kPopups) {
        if (Control* popup = find(name); popup != nullptr && popup->isVisible()) {
            return name;
        }
    }
    return nullptr;
}

bool MainMenuScreen::isConfirmationOpen() const {
    const Window* window = gui_.findMenu(kConfirmationMenu);
    if (window == nullptr) {
        return false;
    }
    // While a menu switch is pending, its target decides: a question about to open already counts
    // as open, and one about to be left no longer does. The active menu matters only when nothing
    // is pending.
    return gui_.getPending() != nullptr ? gui_.getPending() == window : gui_.getActive() == window;
}

void MainMenuScreen::placeButtons(float t, bool visibleAll) {
    for (size_t i = 0; i < slides_.size(); ++i) {
        Control* c = find(kSlideButtons[i]);
        if (c == nullptr) {
            continue;
        }
        const tesk::Vector2f start(slides_[i].startX, slides_[i].startY);
        const tesk::Vector2f end(slides_[i].endX, slides_[i].endY);
        const tesk::Vector2f at = tesk::Vector2f::lerp(start, end, t);
        c->set_x(at.x);
        c->set_y(at.y);
        if (visibleAll) {
            c->set_visible(i < 2 || hasProfile_);
        }
    }
}

// Draws the eye to the choice buttons when OK is pressed with nothing chosen. State 1 arms it, 2
// holds them checked and 3 unchecked, each for a little over kBlinkMs; after kBlinks rounds it
// rests in 4 with the buttons unchecked. Only the look changes: gender_ and outfit_ are not
// touched.
void MainMenuScreen::runBlink(uint32_t now) {
    switch (blinkState_) {
        case 1:
            blinkCount_ = 0;
            blinkState_ = 2;
            blinkTime_ = now;
            break;
        case 2:
            for (const char* name : kChoiceButtons) {
                setChecked(name, true);
            }
            if (now - blinkTime_ > kBlinkMs) {
                blinkState_ = 3;
                blinkTime_ = now;
            }
            break;
        case 3:
            for (const char* name : kChoiceButtons) {
                setChecked(name, false);
            }
            if (now - blinkTime_ > kBlinkMs) {
                ++blinkCount_;
                blinkTime_ = now;
                blinkState_ = blinkCount_ < kBlinks ? 2 : 4;
            }
            break;
        default:
            break;
    }
}

// State 0 lets one update pass, 1 sets the buttons at their start points and notes the time, 2
// moves them, 3 snaps them to the end and 4 rests. Setting state 3 from elsewhere therefore cuts a
// running slide short.
void MainMenuScreen::runSlide(uint32_t now) {
    switch (slideState_) {
        case 0:
            slideState_ = 1;
            break;
        case 1:
            placeButtons(0.0f, true);
            slideState_ = 2;
            slideStart_ = now;
            break;
        case 2: {
            // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 10 is 16.
            // The min keeps a late frame from carrying the buttons past their end points.
            const float t = std::min(1.0f, static_cast<float>(now - slideStart_) / static_cast<float>(kSlideMs));
            placeButtons(t, false);
            if (t >= 1.0f) {
                slideState_ = 3;
            }
            break;
        }
        case 3:
            placeButtons(1.0f, true);
            slideState_ = 4;
            break;
        default:
            break;
    }
}

void MainMenuScreen::update(tesk::GUI::Container*) {
    // Opens the way for the next Escape press; onControlEvent sets the flag so that later
    // deliveries before this update are ignored.
    escapeAnswered_ = false;
    const uint32_t now = realNow();
    runBlink(now);
    runSlide(now);
}

void MainMenuScreen::draw() {
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    tesk::Renderer* renderer = device->getRenderer();
    if (renderer == nullptr) {
        return;
    }
    const int w = device->getWindowWidth();
    const int h = device->getWindowHeight();
    renderer->setOrthoPixel(w, h, -100.0f, 700.0f);
    renderer->pushMatrix();
    renderer->loadIdentity();
    renderer->translateBy(float(w) * 0.5f, 0.0f, 0.0f);
    // On the two tallest windows the sign hangs lower, on posts long enough to reach the top edge.
    if ((w == 1280 && h == 1024) || (w == 1920 && h == 1080)) {
        renderer->translateBy(0.0f, kSignLowering, 0.0f);
    }
    // The sound waits until the sign is past frame 15. logoSoundPlayed_ keeps it to one play,
    // since the looping wiggle could pass that frame again.
    if (logo_ != nullptr && logoSound_ != nullptr && !logoSound_->queryPlaying() && logo_->getFrame() > 15 &&
        !logoSoundPlayed_) {
        logoSound_->play();
        logoSound_->setVolume(2.0f);
        logoSoundPlayed_ = true;
    }
    // The sign alone decides when the entrance is over, and both models are switched in the same
    // frame so that their wiggles start together.
    if (logo_ != nullptr && !logo_->isPlaying() && logo_->getAnimation("wiggle") != nullptr) {
        for (tesk::MOModel* model : {logo_, effects_}) {
            if (model != nullptr && model->getAnimation("wiggle") != nullptr) {
                model->setLoop(true);
                model->SetAnimation("wiggle");
                model->setPlaying(true);
            }
        }
        speed_ = 1.0f;
    }
    // The clock's delta is divided by 1000 to give seconds, so a delta of 16 at speed 1 advances
    // the animations by 0.016.
    const float dt = tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).delta / 1000.0f * speed_;
    for (tesk::MOModel* model : {effects_, logo_}) {
        if (model != nullptr) {
            model->update(dt);
            model->draw();
        }
    }
    // Undoes the push above, then sets the camera and a shallow pixel projection again for
    // whatever is drawn after the sign. The early return for a null renderer comes before the
    // push, so the matrix stack stays balanced.
    renderer->popMatrix();
    renderer->applyCamera();
    renderer->setOrthoPixel(w, h, -1.0f, 1.0f);
}

void MainMenuScreen::fillProfileList() {
    auto* list = dynamic_cast<tesk::GUI::List*>(find("players-list"));
    if (list == nullptr) {
        return;
    }
    // The list is rebuilt from nothing on each showing, so rows do not pile up and deleted
    // profiles drop out. This screen is the handler of the container and of each row, which is how
    // row clicks come to onControlEvent.
    list->Clear();
    list->GetContainer()->setHandler(this);
    list->set_layout(tesk::GUI::List::kGrid);
    list->set_cellSize(0.94363f, 0.18384f);
    for (size_t i = 0; i < profile_.getProfileCount(); ++i) {
        const ProfileEntry* entry = profile_.getProfile(i);
        const std::string rowName = "profile_" + std::to_string(entry->id);
        Window* row = gui_.loadTemplateWindow(kProfileRow, rowName.c_str(), this);
        if (row == nullptr) {
            continue;
        }
        row->set_parent(list->GetContainer());
        if (auto* select = dynamic_cast<tesk::GUI::Button*>(row->findControl("button-profile-select"))) {
            select->set_plainCaption(entry->name.c_str());
            // The id travels with the button, because every row uses the same button names and a
            // click could not otherwise tell which profile is meant. It must be stored at exactly
            // the size idOf expects.
            select->set_userData(&entry->id, sizeof entry->id);
        }
        if (Control* remove = row->findControl("button-profile-delete")) {
            remove->set_userData(&entry->id, sizeof entry->id);
        }
        list->AddItem(row);
    }
}

// Fills the shared question window for one kind and switches to it. confirmation_ remembers the
// kind, since the answer buttons have the same names for every question. A missing window leaves
// confirmation_ unchanged and only logs.
void MainMenuScreen::showConfirmation(int32_t kind) {
    Window* window = gui_.findMenu(kConfirmationMenu);
    if (window == nullptr) {
        tesk::Log::error("MainMenuScreen::showConfirmation() No confirmation window\n");
        return;
    }
    window->setHandler(this);
    auto* inner = dynamic_cast<Window*>(window->findControl("confirmation-window"));
    if (inner != nullptr) {
        inner->setHandler(this);
    }
    confirmation_ = kind;
    struct Question {
        int32_t kind;
        const char16_t* text;
        bool okCancel;
    };
    // The last column picks the buttons: true shows OK and Cancel, false a single OK. It must
    // agree with the range test in asksOkOrCancel, or Escape would take the wrong branch.
    static constexpr Question kQuestions[] = {
        {kConfirmExit, u"$final_exit_confirm", true},       {kConfirmNewGame, u"$new_confirm", true},
        {kConfirmDelete, u"$profile_delete_confirm", true}, {kConfirmSelect, u"$profile_select_confirm", true},
        {kConfirmSameName, u"$same_name_note", false},      {kConfirmEmptyName, u"$empty_name", false},
        {kConfirmProfilesMax, u"$profiles_max", false},     {kConfirmCorrupted, u"$corrupted_file", false},
        {kConfirmSaveFailed, u"$profile_save_failed", false},
    };
    Control* text = inner != nullptr ? inner->findControl("text-confirmation") : nullptr;
    for (const Question& question : kQuestions) {
        if (question.kind != kind) {
            continue;
        }
        if (auto* label = dynamic_cast<tesk::GUI::Label*>(text)) {
            if (kind == kConfirmSelect && profileToSelect_ != nullptr) {
                // The name goes into the localised question as it stands, never read as a key.
                label->set_text(question.text);
                // The localised text is read back from the label and its first "%s" replaced by
                // the name: "Play as %s?" with Ann becomes "Play as Ann?". A text without the mark
                // is shown unchanged.
                tesk::WString sentence = label->get_text() != nullptr ? label->get_text() : u"";
                const size_t at = sentence.find(u"%s");
                if (at != tesk::WString::npos) {
                    sentence.replace(at, 2, profileToSelect_->name);
                }
                label->set_plainText(sentence.c_str());
            } else {
                label->set_text(question.text);
            }
        }
        const struct {
            const char* name;
            bool shown;
        } buttons[] = {{"button-ok-confirmation", question.okCancel},
                       {"button-cancel-confirmation", question.okCancel},
                       {"button-okone-confirmation", !question.okCancel}};
        for (const auto& button : buttons) {
            if (Control* c = inner != nullptr ? inner->findControl(button.name) : nullptr) {
                c->set_visible(button.shown);
            }
        }
    }
    if (inner != nullptr) {
        inner->set_visible(true);
    }
    gui_.switchMenu(kConfirmationMenu);
}

void MainMenuScreen::syncMainButtons() {
    // Whatever closed last, the buttons under a pop-up that is still open stay deaf.
    const bool enabled = openPopup() == nullptr;
    for (const char* name : kMainButtons) {
        if (Control* c = find(name)) {
            c->set_enabled(enabled);
        }
    }
}

// Shared by both name boxes. Hiding needs no more than the visible flag, and the main buttons are
// then synced even if the pop-up was not found. On showing, offerName false leaves the edit's text
// alone, which the ways back from a later step use to keep a typed name.
void MainMenuScreen::showNamePopup(const char* popupName, const char* editName, bool show, bool offerName) {
    auto* popup = dynamic_cast<Window*>(find(popupName));
    if (!show) {
        if (popup != nullptr) {
            popup->set_visible(false);
        }
        syncMainButtons();
        return;
    }
    if (popup == nullptr) {
        return;
    }
    if (auto* parent = dynamic_cast<tesk::GUI::Container*>(popup->get_parent())) {
        parent->setFocus(popup);
    }
    if (auto* edit = dynamic_cast<tesk::GUI::Edit*>(popup->findControl(editName))) {
        if (offerName) {
            edit->suggest(u"$default_name_entry");
        }
        popup->setFocus(edit);
    }
    popup->setFocusLocked(true);
    owner_.postCommand(kCommandMainMenu);
    popup->set_visible(true);
    // Must follow the change of visibility, because syncMainButtons looks at which pop-ups are
    // visible.
    syncMainButtons();
}

void MainMenuScreen::showPlayerPopup(bool show) { showNamePopup("popup-player", "edit-player-name", show); }

void MainMenuScreen::showSmallPlayerPopup(bool show) {
    showNamePopup("popup-player-small", "edit-player-small-name", show);
}

// Opening through here forgets any earlier choice. The way back from the outfit step calls
// showGenderStep instead, so the chosen gender survives.
void MainMenuScreen::showGenderPopup(bool show) {
    if (show) {
        gender_ = 0;
        setChecked("button-player-male", false);
        setChecked("button-player-female", false);
    }
    showGenderStep(show);
}

void MainMenuScreen::showGenderStep(bool show) {
    if (Control* popup = find("popup-player-gender")) {
        popup->set_visible(show);
    }
    syncMainButtons();
}

void MainMenuScreen::showOutfitPopup(bool show) {
    if (show) {
        outfit_ = 0;
        for (int i = 0; i < 3; ++i) {
            auto* button = dynamic_cast<tesk::GUI::CheckButton*>(find(kOutfitButtons[i]));
            if (button == nullptr) {
                continue;
            }
            button->set_checked(false);
            // Pictures depend on the gender, so they are set on each opening. The test also guards
            // the table index: gender_ 0 would give row -1.
            if (gender_ == 1 || gender_ == 2) {
                button->set_glyph(kOutfitGlyphs[gender_ - 1][i]);
            }
        }
    }
    if (Control* popup = find("popup-player-customization")) {
        popup->set_visible(show);
    }
    syncMainButtons();
}

// Takes the typed name through its checks: empty, too many profiles, name already in use. Each
// failure puts up its notice and leaves the name pop-up open. The profile itself is made only in
// finishProfile, so backing out before then leaves nothing to undo.
void MainMenuScreen::create(const char* editName, const char* popupName) {
    auto* edit = dynamic_cast<tesk::GUI::Edit*>(find(editName));
    const tesk::WString typed = edit != nullptr ? edit->get_typed() : tesk::WString();
    if (typed.empty()) {
        showConfirmation(kConfirmEmptyName);
        return;
    }
    enteredName_ = typed;
    if (profile_.getProfileCount() >= MultiProfile::kMaxProfiles) {
        showConfirmation(kConfirmProfilesMax);
        return;
    }
    if (profile_.findProfileByName(enteredName_) != nullptr) {
        showConfirmation(kConfirmSameName);
        return;
    }
    if (Control* popup = find(popupName)) {
        popup->set_visible(false);
    }
    // Remembers which name box was used, so that closeGenderPopup can return to the same one.
    nameInSmallPopup_ = std::strcmp(popupName, "popup-player-small") == 0;
    showGenderPopup(true);
}

void MainMenuScreen::finishProfile() {
    ProfileEntry* previous = profile_.getCurrentProfile();
    // The id is noted before createProfile, so the player's profile can be looked up again should
    // the creation fail; 0 stands for none.
    const uint32_t previousId = previous != nullptr ? previous->id : 0;
    if (!profile_.createProfile(enteredName_)) {
        // Nothing half-made stays: the new entry goes and the player's own profile comes back.
        if (ProfileEntry* made = profile_.findProfileByName(enteredName_)) {
            profile_.deleteProfile(made->id);
        }
        profile_.selectProfile(previousId != 0 ? profile_.findProfileById(previousId) : nullptr);
        tesk::Log::error("MainMenuScreen::onControlEvent() The new profile could not be saved\n");
        showOutfitPopup(false);
        showConfirmation(kConfirmSaveFailed);
        return;
    }
    // Packs both choices into one number from 0 to 5: male with outfit 1 gives 0, female with
    // outfit 3 gives 1 * 3 + 2 = 5. Both must be chosen by now, which the two OK buttons see to by
    // blinking instead of going on.
    profile_.setCharacter((gender_ - 1) * 3 + (outfit_ - 1));
    showOutfitPopup(false);
    owner_.postCommand(kCommandNewGame);
}

void MainMenuScreen::continueGame() {
    showPlayerPopup(false);
    owner_.postCommand(firstLevelCompleted() ? kCommandHub : kCommandNewGame);
}

// Relies on the four OK/Cancel kinds being numbered in one unbroken run from kConfirmExit to
// kConfirmSelect; a new kind of question has to respect that.
bool MainMenuScreen::asksOkOrCancel(int32_t kind) { return kind >= kConfirmExit && kind <= kConfirmSelect; }

void MainMenuScreen::cancelConfirmation() {
    if (confirmation_ == kConfirmExit || confirmation_ == kConfirmNewGame) {
        owner_.postCommand(kCommandMainMenu);
    } else if (confirmation_ == kConfirmDelete || confirmation_ == kConfirmSelect) {
        // Back to the Players box as the player left it, a name typed there included.
        showNamePopup("popup-player", "edit-player-name", true, false);
    }
}

void MainMenuScreen::acknowledgeConfirmation() {
    if (confirmation_ >= kConfirmSameName && confirmation_ <= kConfirmSaveFailed) {
        owner_.postCommand(kCommandMainMenu);
    }
}

void MainMenuScreen::closeGenderPopup() {
    // One step back: the name box the name was typed in, with the name still in it.
    showGenderPopup(false);
    if (nameInSmallPopup_) {
        showNamePopup("popup-player-small", "edit-player-small-name", true, false);
    } else {
        showNamePopup("popup-player", "edit-player-name", true, false);
    }
}

void MainMenuScreen::closeOutfitPopup() {
    // One step back, with the gender still chosen.
    showOutfitPopup(false);
    showGenderStep(true);
}

void MainMenuScreen::closeTopDialog() {
    // Escape answers the box the player looks at, as its own close or cancel button would; only
    // the bare menu asks whether to leave the game.
    if (isConfirmationOpen()) {
        if (asksOkOrCancel(confirmation_)) {
            cancelConfirmation();
        } else {
            acknowledgeConfirmation();
        }
        return;
    }
    const char* popup = openPopup();
    if (popup == nullptr) {
        showConfirmation(kConfirmExit);
    } else if (std::strcmp(popup, "popup-player-customization") == 0) {
        closeOutfitPopup();
    } else if (std::strcmp(popup, "popup-player-gender") == 0) {
        closeGenderPopup();
    } else if (std::strcmp(popup, "popup-player") == 0) {
        showPlayerPopup(false);
    } else {
        showSmallPlayerPopup(false);
    }
}

void MainMenuScreen::onControlEvent(Control* control, int32_t event, int32_t a, int32_t, int32_t) {
    // The key code sits in the upper 16 bits of a, so Escape arrives as 27 << 16 = 1769472 plus
    // whatever the lower half holds. The unsigned cast keeps the shift from dragging in a sign
    // bit.
    if (event == tesk::GUI::kEventKeyUp && (static_cast<uint32_t>(a) >> 16) == kEscape) {
        // A key reaches this handler once from each open window it passes through: one press
        // closes one box.
        if (!escapeAnswered_) {
            escapeAnswered_ = true;
            closeTopDialog();
        }
        return;
    }
    // The name is tested for null because building a std::string from a null pointer is undefined.
    if (event != tesk::GUI::kEventClick || control == nullptr || control->get_name() == nullptr) {
        return;
    }
    const std::string name = control->get_name();
    if (name == "exit") {
        showConfirmation(kConfirmExit);
        slideState_ = 3;
    } else if (name == "option") {
        owner_.postCommand(kCommandOptions);
        slideState_ = 3;
    } else if (name == "continue_game") {
        continueGame();
    } else if (name == "profile") {
        showPlayerPopup(true);
    } else if (name == "new_game") {
        // Starting anew wipes the progress of an existing profile, so that asks first; with no
        // profile there is nothing to lose and the small name box opens at once.
        refreshHasProfile();
        if (hasProfile_) {
            showConfirmation(kConfirmNewGame);
        } else {
            showSmallPlayerPopup(true);
        }
    } else if (name == "button-profile-select") {
        // Must be set before showConfirmation, which puts this profile's name into the question.
        profileToSelect_ = profile_.findProfileById(idOf(control));
        showConfirmation(kConfirmSelect);
    } else if (name == "button-profile-delete") {
        profileToDelete_ = idOf(control);
        showConfirmation(kConfirmDelete);
    } else if (name == "button-player-create") {
        create("edit-player-name", "popup-player");
    } else if (name == "button-player-small-create") {
        create("edit-player-small-name", "popup-player-small");
    } else if (name == "button-player-male" || name == "button-player-female") {
        const bool male = name == "button-player-male";
        setChecked("button-player-male", male);
        setChecked("button-player-female", !male);
        gender_ = male ? 1 : 2;
    } else if (name == "button-player-gender-ok") {
        if (gender_ == 0) {
            blinkState_ = 1;
        } else {
            showGenderPopup(false);
            showOutfitPopup(true);
        }
    } else if (name == "popup-player-gender-close") {
        closeGenderPopup();
    } else if (name == "button-custom-1" || name == "button-custom-2" || name == "button-custom-3") {
        // The last character of the button name is the outfit number, so "button-custom-2" gives
        // 2. Outfits count from 1 because 0 means none chosen.
        const int32_t chosen = name.back() - '0';
        for (int i = 0; i < 3; ++i) {
            setChecked(kOutfitButtons[i], i + 1 == chosen);
        }
        outfit_ = chosen;
    } else if (name == "button-player-custom-ok") {
        if (outfit_ == 0) {
            blinkState_ = 1;
        } else {
            finishProfile();
        }
    } else if (name == "popup-player-customization-close") {
        closeOutfitPopup();
    } else if (name == "button-player-select") {
        // Without a chosen profile the hub would run with nobody to save the progress to.
        if (profile_.getCurrentProfile() != nullptr) {
            owner_.postCommand(kCommandHub);
        }
    } else if (name == "button-player-cancel" || name == "popup-player-close") {
        showPlayerPopup(false);
    } else if (name == "popup-player-small-close") {
        showSmallPlayerPopup(false);
    } else if (name == "button-cancel-confirmation") {
        cancelConfirmation();
    } else if (name == "button-okone-confirmation") {
        acknowledgeConfirmation();
    } else if (name == "button-ok-confirmation") {
        // The meaning of OK comes from confirmation_, set when the question was shown. Kinds with
        // a single button are answered in acknowledgeConfirmation, so they do nothing here.
        switch (confirmation_) {
            case kConfirmExit:
                endProcess_();
                break;
            case kConfirmNewGame:
                profile_.resetProgress();
                owner_.postCommand(kCommandNewGame);
                break;
            case kConfirmDelete:
                profile_.deleteProfile(profileToDelete_);
                owner_.postCommand(kCommandMainMenu);
                break;
            case kConfirmSelect: {
                profile_.selectProfile(profileToSelect_);
                profileToSelect_ = nullptr;
                // The flag is read and then cleared, so damage found on this selection is reported
                // once and does not carry over to the next. The notice takes the place of going
                // straight into the game.
                const bool damaged = profile_.isDamaged();
                profile_.clearDamaged();
                if (damaged) {
                    showConfirmation(kConfirmCorrupted);
                } else {
                    continueGame();
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace vek
