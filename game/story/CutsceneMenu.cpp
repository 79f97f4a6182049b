/*
 * Runs the dialogue box of the cut scenes and the help notes: its text in pages, the speaker's
 * name and portrait, the black bars, the fade and the question before skipping. Calls such as
 * showDialog() and typeText() mostly leave a request in state_; update() turns it into a running
 * animation, animate(), called from draw(), moves that to its end state, and the next update()
 * settles it to idle. Clicks arrive in onControlEvent(), which turns pages or sets flags that the
 * owner fetches with the consume methods. load() has to come first, since controls are looked up
 * by name in the loaded layouts and a missing one is skipped.
 */
#include "story/CutsceneMenu.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/ClearPlace.h"
#include "hud/ClickableAreas.h"
#include "hud/Faces.h"
#include "hud/Popup.h"
#include "hud/IconTables.h"
#include "hud/UINotifications.h"
#include "model/ProfileManager.h"
#include "screens/ScreenQuad.h"

namespace vek {

namespace {

using tesk::GUI::Control;

constexpr const char* kCutscene = "cutscene";
constexpr const char* kConfirmation = "confirmation";
constexpr const char* kPanel = "cutscene-windows";
constexpr const char* kNextButton = "cutscene-next";
// The notification list's number of the window "cutscene"; the arrow stands right of its
// target (screen side 2) and points left at it.
constexpr int32_t kArrowWindow = 3;
constexpr int32_t kArrowRightOfTarget = 2;
// Room kept between a note's box and the window's edge, in pixels.
constexpr float kNoteEdge = 8.0f;
// The heights between the top and bottom edges a note's box may take, as steps of that span.
constexpr int kNoteHeightSteps = 24;
// Controls this large are a screen's backgrounds and frames, not things a player looks for.
constexpr float kBackdropShare = 0.2f;

// The portrait's slide by frame: 0 is fully out to the left, 1 is its place. It reaches 1 at frame
// 25 and settles at 0.959359, so the portrait rests slightly left of its place; see
// restingPortraitShift().
constexpr std::array<float, CutsceneMenu::kFrames> kPortraitCurve = {
    0,        0.004672, 0.018176, 0.039744, 0.068608, 0.104,    0.145152, 0.191296, 0.241664, 0.295488,
    0.352,    0.410432, 0.470016, 0.529984, 0.589568, 0.648,    0.704512, 0.758336, 0.808704, 0.854848,
    0.896,    0.931392, 0.960256, 0.981824, 0.995328, 1,        0.997899, 0.992359, 0.984527, 0.975549,
    0.966571, 0.958739, 0.9532,   0.951098, 0.951957, 0.954006, 0.956451, 0.9585,   0.959359};
constexpr std::array<float, CutsceneMenu::kFrames> kScaleCurve = {
    0,        0.006011, 0.023291, 0.050714, 0.087153, 0.13148,  0.18257,  0.239294, 0.300526, 0.365139,
    0.432006, 0.5,      0.567994, 0.634861, 0.699474, 0.760706, 0.81743,  0.86852,  0.912847, 0.949286,
    0.976709, 0.993989, 1,        0.979263, 0.933642, 0.88802,  0.867283, 0.874322, 0.889807, 0.905293,
    0.912332, 0.912332, 0.912332, 0.912332, 0.912332, 0.912332, 0.912332, 0.912332, 0.912332};
// The box stays fully transparent through frame 10 and is opaque from about frame 30. All three
// tables are read with the same frame index, so they must stay in step.
constexpr std::array<float, CutsceneMenu::kFrames> kOpacityCurve = {
    0,        0,        0,        0,        0,        0,        0,        0,        0,        0,
    0,        0.00725,  0.028,    0.06075,  0.104,    0.15625,  0.216,    0.28175,  0.352,    0.42525,
    0.5,      0.57475,  0.648,    0.71825,  0.784,    0.84375,  0.896,    0.93925,  0.972,    0.99275,
    1,        0.999998, 0.999994, 0.999986, 0.999975, 0.999961, 0.999943, 0.999922, 0.999898};

// Speaker names by id 1..18 (null: the name is left as it was).
constexpr const char16_t* kSpeakerNames[19] = {nullptr,          u"$npc_granddad", u"$npc_grandma", nullptr,
                                               u"$npc_elder",    u"$npc_confectioner", u"$npc_mayor",
                                               u"$npc_chef",     u"$npc_trader",   u"$npc_alien",  u"$npc_robot",
                                               nullptr,          nullptr,          nullptr,        nullptr,
                                               nullptr,          nullptr,          nullptr,        nullptr};

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The opening box shows its text from the frame it has grown to nearly its resting size, so that
// neither shows without the other.
constexpr float kTextScale = 0.9f;

// The box at a scale of its animation, grown about the middle of its place.
void placePanel(Control& panel, float scale, float left, float top) {
    // The box is taken as 778 by 196 on a screen of 1280 by 720, and half of what it lacks in size
    // is added on each side. At scale 0.5 the left edge moves in by 389 / 1280 / 2, about 0.152.
    // The growth stays centred only while kPanelWidth and kPanelHeight are these same shares of
    // the screen.
    panel.set_width(CutsceneMenu::kPanelWidth * scale);
    panel.set_height(CutsceneMenu::kPanelHeight * scale);
    panel.set_x((778.0f - 778.0f * scale) / 1280.0f * 0.5f + left);
    panel.set_y((196.0f - 196.0f * scale) / 720.0f * 0.5f + top);
}

}  // namespace

// A null device or profile is replaced by the shared instance. The window size is raised to at
// least 1, so the menu manager never gets a zero size.
CutsceneMenu::CutsceneMenu(GameController* scene, tesk::DeviceManager* device, ProfileManager* profile)
    : tesk::GUI::MenuHandler(0),
      scene_(scene),
      device_(device != nullptr ? device : tesk::DeviceManager::getInstance()),
      profile_(profile != nullptr ? profile : ProfileManager::getInstance()) {
    menus_ = std::make_unique<tesk::GUI::MenuManager>(device_, std::max(1, device_->getWindowWidth()),
                                                      std::max(1, device_->getWindowHeight()));
    menus_->setGameSkin();
    notifications_ = std::make_unique<UINotifications>();
    notifications_->setMenuManager(menus_.get());
}

CutsceneMenu::~CutsceneMenu() = default;

void CutsceneMenu::load() {
    menus_->onApplicationInit();
    // This object is passed as the handler of both layouts, so the buttons of the box and of the
    // confirmation are both answered in onControlEvent().
    menus_->loadMenu("store/gui/game_cutscene.ui", this);
    menus_->loadMenu("store/gui/confirmation.ui", this);
    if (Control* icon = control(kCutscene, "cutscene-icon")) {
        // The portrait's height on the screen comes from the layout, and setPanelPlace() may
        // change it later. portraitRestTop_ keeps the layout's own value.
        portraitRestTop_ = icon->get_y();
        portraitWidth_ = icon->get_width();
        portraitHeight_ = icon->get_height();
        portraitTop_ = portraitRestTop_;
    }
    nextClicked_ = false;
    skipConfirmed_ = false;
    confirmationShown_ = false;
}

// Looks in the window itself first and then one level down, in the containers among its children.
// The result is null when the window or the control is not there, so callers test it before use.
Control* CutsceneMenu::control(const char* window, const char* name) const {
    tesk::GUI::Window* menu = menus_->findMenu(window);
    if (menu == nullptr) {
        return nullptr;
    }
    if (Control* found = menu->findControl(name)) {
        return found;
    }
    for (Control* child : menu->children()) {
        if (child->IsContainer() && child->GetContainer() != nullptr) {
            if (Control* found = child->GetContainer()->findControl(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

tesk::GUI::Label* CutsceneMenu::textLabel() const {
    // A control of another type gives null here, just as a missing one does.
    return dynamic_cast<tesk::GUI::Label*>(control(kCutscene, "cutscene-text"));
}

std::u16string CutsceneMenu::shownText() const {
    const tesk::GUI::Label* label = textLabel();
    return label != nullptr && label->get_text() != nullptr ? std::u16string(label->get_text()) : std::u16string();
}

// ---------------------------------------------------------------------------------------------

void CutsceneMenu::addNextArrow() {
    // showDialog() comes here on each opening, and this test keeps a second arrow from being
    // added.
    if (notifications_->hasNotification(kNextArrow)) {
        return;
    }
    // Without the layout there is nothing to point at; the menu manager has reported it.
    if (Control* next = control(kCutscene, kNextButton)) {
        notifications_->addControlArrow(kArrowWindow, kNextArrow, nullptr, next, kArrowRightOfTarget);
    }
}

void CutsceneMenu::showNextArrow(bool shown) {
    if (Control* arrow = control(kCutscene, kNextArrow)) {
        arrow->set_visible(shown);
    }
}

// Opens or closes the box for a help note, without black bars. Only a request is stored in state_;
// the box itself changes when update() next runs.
void CutsceneMenu::showDialog(bool show) {
    if (show) {
        addNextArrow();
        if (Control* skip = control(kCutscene, "cutscene-text-skip")) {
            skip->set_visible(false);
        }
        // The arrow stays hidden while the box grows. update() shows it once the box is open, if
        // nextShown_ asks for it.
        showNextArrow(false);
        mode_ = kModeHelp;
        menus_->switchMenu(kCutscene);
        letterbox_ = kLetterboxOff;
        state_ = kOpenRequested;
    } else {
        mode_ = kModeNone;
        letterbox_ = kLetterboxOff;
        state_ = kCloseRequested;
        showNextArrow(false);
    }
}

void CutsceneMenu::setDialogText(const tesk::WString& text, bool showNext) {
    speaker_ = 0;
    // The mode has to be set before typeText(), which in help mode changes the speaker at once
    // instead of sliding the portrait out and in.
    mode_ = kModeHelp;
    pendingSpeaker_ = kRobot;
    typeText(kRobot, text);
    if (Control* next = control(kCutscene, kNextButton)) {
        next->set_visible(showNext);
    }
    // The wish is kept for a box that is not open yet: update() passes it to showNextArrow() when
    // it reaches kOpened. A box already in view gets its arrow right below.
    nextShown_ = showNext;
    if (panelVisible_) {
        showNextArrow(showNext);
    }
}

void CutsceneMenu::enableDialogWindow(bool enable) {
    if (Control* panel = control(kCutscene, kPanel)) {
        panel->SetProperty("closebutton", enable ? "false" : "true");
    }
}

void CutsceneMenu::beginDialog() {
    mode_ = kModeCutscene;
    menus_->switchMenu(kCutscene);
    // The bars start only from the off state, so further lines of the same scene do not make them
    // grow again.
    if (letterbox_ == kLetterboxOff) {
        letterbox_ = kLetterboxOpening;
        letterboxProgress_ = 0.0f;
    }
}

void CutsceneMenu::showCutsceneDialog(bool show) {
    beginDialog();
    // The state is overwritten just below, which would lose a speaker change that typeText() has
    // asked for. The new speaker is therefore put in place here, and the portrait enters together
    // with the box.
    if (state_ == kSpeakerChangeRequested) {
        setSpeaker(pendingSpeaker_);
    }
    state_ = show ? kOpenRequested : kCloseRequested;
}

// Puts a new text in the box and works out its first page. The text is laid out in the label and
// its area compared with the label's own; if it is too large, it is cut at a blank. The characters
// stay hidden until draw() sets the count.
void CutsceneMenu::typeText(int32_t speaker, const tesk::WString& text) {
    nextClicked_ = false;
    shownCharacters_ = 0.0f;
    tesk::GUI::Label* label = textLabel();
    if (label != nullptr) {
        // A box about to open or still growing pages its text as it will stand at rest.
        Control* panel = control(kCutscene, kPanel);
        const bool growing = panel != nullptr && (state_ == kOpenRequested || state_ == kOpening);
        const std::array<float, 4> now = growing ? std::array<float, 4>{panel->get_x(), panel->get_y(),
                                                                       panel->get_width(), panel->get_height()}
                                                 : std::array<float, 4>{};
        if (growing) {
            // The label is measured with the panel at its resting scale. While the box grows it is
            // smaller, and the text would be cut into pages that are too short. The real place is
            // put back after measuring.
            placePanel(*panel, kScaleCurve.back(), panelLeft_, panelTop_);
        }
        label->set_text(text.c_str());
        // The text is measured with the count at -1; it goes back to 0 once the page is known.
        label->set_count(-1);
        const tesk::Rect own = label->tesk::GUI::Control::GetAbsoluteRect();
        const tesk::Rect laid = label->GetTextRect();
        const float area = (own.right - own.left) * (own.bottom - own.top);
        float textArea = (laid.right - laid.left) * (laid.bottom - laid.top);
        // Pages are cut from the text the label gives back, not from the argument, since the two
        // can differ.
        const tesk::WString laidOut = label->get_text() != nullptr ? tesk::WString(label->get_text()) : tesk::WString();
        if (area > 0.0f && textArea > area) {
            fullText_ = laidOut;
            totalLength_ = static_cast<int32_t>(fullText_.size());
            pageEnd_ = 0;
            // Blanks are tried from the end towards the start, so the first page that fits is also
            // the longest. The search begins at the last character but one, so a blank at the very
            // end is not taken as a break. Each try lays the shorter text out again.
            for (int32_t at = totalLength_ - 2; at > 0; --at) {
                if (fullText_[static_cast<size_t>(at)] != u' ') {
                    continue;
                }
                const tesk::WString page = fullText_.substr(0, static_cast<size_t>(at));
                label->set_plainText(page.c_str());
                const tesk::Rect r = label->GetTextRect();
                textArea = (r.right - r.left) * (r.bottom - r.top);
                pageEnd_ = at;
                if (textArea <= area) {
                    break;
                }
            }
            // No blank gave a page that fits, so the paging starts from the first character, and
            // showNextPage() cuts by length instead.
            if (textArea > area) {
                pageEnd_ = 0;
            }
            pageLength_ = pageEnd_;
            const tesk::WString page = fullText_.substr(0, static_cast<size_t>(pageEnd_));
            label->set_plainText(page.c_str());
        } else {
            // Equal values of totalLength_ and pageEnd_ mean that no page follows, so a click on
            // the fully shown text counts as "next".
            totalLength_ = 0;
            pageEnd_ = 0;
            pageLength_ = static_cast<int32_t>(laidOut.size());
        }
        if (growing) {
            panel->set_x(now[0]);
            panel->set_y(now[1]);
            panel->set_width(now[2]);
            panel->set_height(now[3]);
        }
    } else {
        totalLength_ = 0;
        pageEnd_ = 0;
        pageLength_ = static_cast<int32_t>(text.size());
    }
    if (label != nullptr) {
        label->set_count(0);
    }
    // In a cut scene changeSpeaker() only asks for the change, and it overwrites state_. A box
    // that is to open as well needs showCutsceneDialog() after this call.
    if (mode_ == kModeHelp) {
        setSpeaker(speaker);
    } else {
        changeSpeaker(speaker);
    }
}

// Shows the text from pageEnd_ on. Unlike the first page, later ones are cut by a number of
// characters, kPageCut, and not by measuring.
void CutsceneMenu::showNextPage() {
    tesk::GUI::Label* label = textLabel();
    const int32_t start = pageEnd_;
    // What is left fits on one page. Setting pageEnd_ to the full length marks it as the last one.
    if (totalLength_ - start <= kPageCut) {
        const tesk::WString rest = fullText_.substr(static_cast<size_t>(start));
        pageLength_ = static_cast<int32_t>(rest.size());
        pageEnd_ = totalLength_;
        if (label != nullptr) {
            label->set_plainText(rest.c_str());
        }
    } else {
        int32_t blank = start + kPageCut;
        // Goes back from the longest allowed page to the nearest blank, so that no word is split.
        // The index is inside the text, because more than kPageCut characters are left on this
        // path.
        while (blank > start && fullText_[static_cast<size_t>(blank)] != u' ') {
            --blank;
        }
        // No blank after the page's own first one: cut at the page length, so the text moves on.
        if (blank <= start) {
            blank = start + kPageCut;
        }
        // The blank itself begins the following page. With start at 40 and the blank at 95, this
        // page holds the 55 characters 40 to 94 and the next one starts at 95.
        const tesk::WString page = fullText_.substr(static_cast<size_t>(start), static_cast<size_t>(blank - start));
        pageLength_ = blank - start;
        pageEnd_ = blank;
        if (label != nullptr) {
            label->set_plainText(page.c_str());
        }
    }
    shownCharacters_ = 0.0f;
    if (label != nullptr) {
        label->set_count(0);
    }
}

// Reading the flag clears it, so one click is reported to one caller only. consumeSkipClick()
// works the same way.
bool CutsceneMenu::consumeNextClick() {
    const bool clicked = nextClicked_;
    nextClicked_ = false;
    return clicked;
}

bool CutsceneMenu::consumeSkipClick() {
    const bool confirmed = skipConfirmed_;
    skipConfirmed_ = false;
    return confirmed;
}

// Returns true only if the question was open and has now been closed, so the caller can tell
// whether the call had an effect.
bool CutsceneMenu::cancelSkipConfirmation() {
    if (!confirmationShown_) {
        return false;
    }
    confirmationShown_ = false;
    menus_->switchMenu(kCutscene);
    return true;
}

void CutsceneMenu::showSkipConfirmation(bool show) {
    tesk::GUI::Window* window = menus_->findMenu(kConfirmation);
    auto* panel = dynamic_cast<tesk::GUI::Window*>(control(kConfirmation, "confirmation-window"));
    if (!show) {
        if (panel != nullptr) {
            panel->set_visible(false);
        }
        confirmationShown_ = false;
        return;
    }
    // Both the outer window and the panel inside it get this object as handler, so that clicks on
    // the two buttons reach onControlEvent().
    if (window != nullptr) {
        window->setHandler(this);
    }
    if (panel != nullptr) {
        panel->setHandler(this);
        panel->set_visible(true);
    }
    if (auto* text = dynamic_cast<tesk::GUI::Label*>(control(kConfirmation, "text-confirmation"))) {
        text->set_text(mode_ == kModeHelp ? u"$tutorial_ask_confirm" : u"$cutscene_skip");
    }
    // While this is set, draw() switches to the confirmation on each frame.
    confirmationShown_ = true;
}

void CutsceneMenu::setSpeakerName(int32_t id) {
    auto* name = dynamic_cast<tesk::GUI::Label*>(control(kCutscene, "cutscene-actor-name"));
    if (name == nullptr) {
        return;
    }
    // The player's name comes from the profile and is set as plain text, while the other names are
    // "$" keys given to set_text().
    if (id == kPlayer || id == 12) {
        const tesk::WString player = profile_->getPlayerName();
        name->set_plainText(player.c_str());
    } else if (id >= 1 && id <= 18 && kSpeakerNames[id] != nullptr) {
        name->set_text(kSpeakerNames[id]);
    }
}

std::string CutsceneMenu::portraitOf(int32_t id) const {
    if (id == kPlayer) {
        // The player has no fixed portrait: Faces gives the id that stands for him in this
        // profile.
        id = Faces(*profile_).speakerOf(Person::Player);
    }
    return npcPortraitPath(id);
}

// Changes name and portrait at once, without a slide. An empty path clears the picture, so the
// former speaker's face does not stay beside the new name.
void CutsceneMenu::setSpeaker(int32_t id) {
    setSpeakerName(id);
    speaker_ = id;
    auto* icon = dynamic_cast<tesk::GUI::Image*>(control(kCutscene, "cutscene-icon"));
    if (icon == nullptr) {
        return;
    }
    const std::string portrait = portraitOf(id);
    if (portrait.empty()) {
        icon->set_texture(nullptr);
    } else {
        icon->set_image(portrait.c_str());
    }
}

void CutsceneMenu::changeSpeaker(int32_t id) {
    // The same speaker going on talking starts no slide.
    if (id == speaker_) {
        return;
    }
    setSpeakerName(id);
    // Only the name changes now. The portrait waits in pendingSpeaker_ until the old one has slid
    // out, and speaker_ stays 0 until setSpeaker() puts the new one in.
    speaker_ = 0;
    pendingSpeaker_ = id;
    state_ = kSpeakerChangeRequested;
}

void CutsceneMenu::setTextVisible(bool visible) {
    tesk::GUI::Label* label = textLabel();
    if (label == nullptr) {
        return;
    }
    label->set_visible(visible);
    if (!visible) {
        label->set_count(0);
    }
}

// ---------------------------------------------------------------------------------------------

void CutsceneMenu::onControlEvent(Control* c, int32_t event, int32_t, int32_t, int32_t) {
    // The name is tested for null because a std::string must not be built from a null pointer.
    if (event != tesk::GUI::kEventClick || c == nullptr || c->get_name() == nullptr) {
        return;
    }
    const std::string name = c->get_name();
    if (name == kNextButton) {
        tesk::GUI::Label* label = textLabel();
        // A click on "next" does the first of three things that applies: it completes the page,
        // turns to the next page, or reports the click to the owner. As draw() shows the whole
        // page, the first applies only between setting a page and the next draw.
        if (shownCharacters_ < static_cast<float>(pageLength_)) {
            shownCharacters_ = static_cast<float>(pageLength_);
            if (label != nullptr) {
                label->set_count(pageLength_);
            }
        } else if (pageEnd_ != totalLength_) {
            showNextPage();
        } else {
            nextClicked_ = true;
        }
    } else if (name == "cutscene-skip") {
        // This button passes over the remaining pages and counts as "next" at once, whatever is
        // still unread.
        nextClicked_ = true;
    } else if (name == "cutscene-windows-close") {
        showSkipConfirmation(true);
    } else if (name == "button-ok-confirmation") {
        // Only the flag is set, and the question stays open; the owner fetches the answer with
        // consumeSkipClick().
        skipConfirmed_ = true;
    } else if (name == "button-cancel-confirmation") {
        confirmationShown_ = false;
        menus_->switchMenu(kCutscene);
    }
}

bool CutsceneMenu::onPointerMove(int32_t x, int32_t y) {
    menus_->onPointerMove(x, y);
    // The test comes after the event has been passed on, so the answer describes the menus as the
    // event has left them.
    return menus_->isPointerOverGui();
}

bool CutsceneMenu::onPointerUp(int32_t x, int32_t y, int32_t button) {
    menus_->onPointerUp(x, y, button);
    return menus_->isPointerOverGui();
}

bool CutsceneMenu::onPointerDown(int32_t x, int32_t y, int32_t button) {
    menus_->onPointerDown(x, y, button);
    return menus_->isPointerOverGui();
}

void CutsceneMenu::update(tesk::GUI::Container*) {
    notifications_->update(true);
    Control* panel = control(kCutscene, kPanel);
    Control* icon = control(kCutscene, "cutscene-icon");
    tesk::GUI::Label* label = textLabel();
    auto show = [](Control* c, bool visible) {
        if (c != nullptr) {
            c->set_visible(visible);
        }
    };
    // Time runs from 0 to one frame short of the full duration. Opening counts up to this value
    // and closing counts down from it.
    const float maximum = duration_ - frameLength_;
    switch (state_) {
        // The text is cleared with the box, so an old line is not seen when it opens again.
        case kClosed:
            animating_ = false;
            show(panel, false);
            show(icon, false);
            if (label != nullptr) {
                label->set_plainText(u"");
            }
            panelVisible_ = false;
            state_ = kIdle;
            break;
        case kOpened:
            show(panel, true);
            show(icon, true);
            show(label, true);
            animating_ = false;
            panelVisible_ = true;
            state_ = kIdle;
            showNextArrow(nextShown_);
            break;
        case kCloseRequested:
            show(label, false);
            show(panel, true);
            show(icon, true);
            // Closing plays the opening curves backwards: it starts at the last frame, with
            // direction_ 1 making animate() count down.
            time_ = maximum;
            animating_ = portraitAnimated_ = windowAnimated_ = true;
            direction_ = 1;
            panelVisible_ = true;
            state_ = kClosing;
            break;
        case kOpenRequested:
            show(label, false);
            showNextArrow(false);
            direction_ = 0;
            time_ = 0.0f;
            animating_ = portraitAnimated_ = windowAnimated_ = true;
            panelVisible_ = true;
            state_ = kOpening;
            break;
        case kSpeakerChangeRequested:
            show(label, true);
            time_ = maximum;
            animating_ = portraitAnimated_ = true;
            // Only the portrait moves when the speaker changes; the box and its text stay in
            // place.
            windowAnimated_ = false;
            direction_ = 1;
            state_ = kSpeakerLeaving;
            break;
        case kSpeakerSwitched:
            time_ = 0.0f;
            direction_ = 0;
            animating_ = portraitAnimated_ = true;
            windowAnimated_ = false;
            // The picture is changed here because the portrait is at frame 0, as far out to the
            // left as it goes. It then slides back in with the new face.
            setSpeaker(pendingSpeaker_);
            state_ = kSpeakerEntering;
            break;
        case kSpeakerChanged:
            show(label, true);
            animating_ = false;
            state_ = kIdle;
            break;
        // The moving states are left alone here; animate() ends them.
        default:
            break;
    }
}

void CutsceneMenu::animate() {
    // The clock's milliseconds are turned into seconds.
    const float dt = tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).delta / 1000.0f;
    const float maximum = duration_ - frameLength_;
    time_ = std::clamp(direction_ == 0 ? time_ + dt : time_ - dt, 0.0f, maximum);
    Control* panel = control(kCutscene, kPanel);
    Control* icon = control(kCutscene, "cutscene-icon");
    switch (state_) {
        case kOpening:
            if (panel != nullptr) {
                panel->set_visible(true);
            }
            if (icon != nullptr) {
                icon->set_visible(true);
            }
            if (time_ >= maximum) {
                // The end state is set here, but update() is what reacts to it. Until then the
                // time stays clamped, so the last frame is simply drawn again.
                time_ = maximum;
                state_ = kOpened;
            }
            break;
        case kClosing:
            if (time_ <= 0.0f) {
                time_ = 0.0f;
                state_ = kClosed;
            }
            break;
        case kSpeakerLeaving:
            if (time_ <= 0.0f) {
                state_ = kSpeakerSwitched;
            }
            break;
        case kSpeakerEntering:
            if (time_ >= maximum) {
                time_ = maximum;
                state_ = kSpeakerChanged;
            }
            break;
        default:
            break;
    }
    // The two frames on either side of the current time are blended by f. The remainder keeps both
    // indices inside the tables, even when the upper one is rounded up past the end.
    const int32_t frame = static_cast<int32_t>(std::floor(frameRate_ * time_)) % kFrames;
    const int32_t next = static_cast<int32_t>(std::ceil(frameRate_ * time_)) % kFrames;
    const float f = std::fmod(time_, frameLength_) / frameLength_;
    if (portraitAnimated_ && icon != nullptr) {
        // The portrait covers the step between two frames in the first quarter of it and then
        // holds, while the box below uses the whole step.
        const float v = lerp(kPortraitCurve[frame], kPortraitCurve[next], std::clamp(4.0f * f, 0.0f, 1.0f));
        // A curve value of 0 puts the portrait 0.4 of the screen left of its place, and 1 puts it
        // there exactly. The last value, 0.959359, leaves it about 0.016 to the left.
        icon->set_x(portraitLeft_ + (v >= 1.0f ? 0.0f : v <= 0.0f ? -0.4f : -0.4f + 0.4f * v));
    }
    if (windowAnimated_ && panel != nullptr) {
        const float s = lerp(kScaleCurve[frame], kScaleCurve[next], f);
        placePanel(*panel, s, panelLeft_, panelTop_);
        panel->set_opacity(lerp(kOpacityCurve[frame], kOpacityCurve[next], f));
        // The text appears between frames 17 and 18, where the scale goes from 0.86852 to 0.912847
        // and passes 0.9. It stays visible when the scale dips below 0.9 again, since nothing here
        // hides it.
        if (tesk::GUI::Label* label = textLabel(); label != nullptr && state_ == kOpening && s >= kTextScale) {
            label->set_visible(true);
        }
    }
}

float CutsceneMenu::restingBoxMarginX() {
    // The room on each side between the full box and the resting one: (1 - 0.912332) / 2, about
    // 4.4 percent of the width.
    return (1.0f - kScaleCurve.back()) * kPanelWidth * 0.5f;
}

float CutsceneMenu::restingBoxMarginY() {
    return (1.0f - kScaleCurve.back()) * kPanelHeight * 0.5f;
}

float CutsceneMenu::restingPortraitShift() {
    // How far left of its place the portrait rests: 0.4 - 0.4 * 0.959359, about 0.016 of the
    // screen's width.
    return 0.4f - 0.4f * kPortraitCurve.back();
}

void CutsceneMenu::setPanelPlace(float left, float top, float portraitTop, float portraitLeft) {
    if (left == panelLeft_ && top == panelTop_ && portraitTop == portraitTop_ && portraitLeft == portraitLeft_) {
        return;
    }
    // A panel at rest moves at once; one that grows or shrinks takes the place from its animation.
    if (Control* panel = control(kCutscene, kPanel)) {
        // The box is moved by the difference between the new and the old place, which keeps the
        // offset its scale has given it.
        panel->set_x(panel->get_x() + left - panelLeft_);
        panel->set_y(panel->get_y() + top - panelTop_);
    }
    if (Control* icon = control(kCutscene, "cutscene-icon")) {
        icon->set_y(portraitTop);
        icon->set_x(icon->get_x() + portraitLeft - portraitLeft_);
    }
    // The fields are stored last, because the moves above need the old values to work out the
    // difference.
    portraitLeft_ = portraitLeft;
    panelLeft_ = left;
    panelTop_ = top;
    portraitTop_ = portraitTop;
}

// The note's box stays in its own place while that leaves the screen shown in sight; else it
// goes down to the window's bottom edge, up to its top place or to the top edge, then to the heights
// between, then to the same heights at the window's right and left edges: the first of them clear of
// what the player reads and clicks there. Where none is, it takes the one that hides the least of
// the screen's push buttons (its OK, close, Exchange) and the portrait, among those the least of
// what the player reads first (the title, the first row of cards and their names), and then the
// least of its other texts and choices. The portrait stays where it stands.
void CutsceneMenu::keepNoteClearOf(tesk::GUI::Container* shown) {
    const float w = static_cast<float>(std::max(1, device_->getWindowWidth()));
    const float h = static_cast<float>(std::max(1, device_->getWindowHeight()));
    Control* icon = control(kCutscene, "cutscene-icon");
    std::vector<tesk::Rect> areas;
    std::vector<tesk::Rect> buttons;
    std::vector<tesk::Rect> firsts;
    // A control counts as background from a fifth of the window's area: 184320 pixels in a window
    // of 1280 by 720. The three lists are filled apart because they are ranked apart below.
    ClickableAreas::collect(shown, kBackdropShare * w * h, areas, &buttons, &firsts);
    if (icon != nullptr && icon->isVisible()) {
        // The portrait is ranked with the buttons, so the box avoids covering it as firmly as it
        // avoids them.
        buttons.push_back(icon->GetAbsoluteRect());
    }
    Control* arrow = control(kCutscene, kNextArrow);
    // The arrow at "next" reaches out past the box's right edge, the logs of its header over its
    // top edge (they are placed once the box has been drawn).
    const float arrowWidth = arrow != nullptr ? arrow->GetAbsoluteRect().right - arrow->GetAbsoluteRect().left : 0.0f;
    float above = 0.0f;
    if (auto* box = dynamic_cast<Popup*>(control(kCutscene, kPanel));
        box != nullptr && box->hasHeader() && box->getLeftOrnament() != nullptr) {
        const tesk::Rect log = box->getLeftOrnament()->GetAbsoluteRect();
        if (log.bottom > log.top) {
            above = std::max(0.0f, box->GetAbsoluteRect().top - log.top);
        }
    }
    // The top edge is lowered by the logs' height as well, so that they stay on the screen. With
    // logs 12 pixels high in a window of 720, the highest top is 20 / 720, about 0.028.
    const float highest = (kNoteEdge + above) / h;
    const float lowest = 1.0f - kPanelHeight - kNoteEdge / h;
    // The order matters: the places are tried in turn, and the box's usual place comes first.
    std::vector<float> tops = {kPanelLowTop, lowest, kPanelHighTop, highest};
    // A book leaves room between its cards and its OK only for a box at about the right height.
    for (int step = 1; step < kNoteHeightSteps; ++step) {
        // Step 12 of 24 lies halfway between the two edges. The ends are left out, since they are
        // in the list already.
        tops.push_back(highest + (lowest - highest) * static_cast<float>(step) / kNoteHeightSteps);
    }
    // The right-hand place leaves room for the arrow too: with a box of 778 pixels and an arrow of
    // 50 in a window of 1280, the box starts at 444. In a window too narrow for that, it starts at
    // the edge margin.
    const float lefts[] = {kPanelLeft, std::max(kNoteEdge, w - kNoteEdge - arrowWidth - kPanelWidth * w) / w, kNoteEdge / w};
    std::vector<std::pair<float, float>> spots;
    std::vector<std::vector<tesk::Rect>> places;
    for (const float left : lefts) {
        for (const float top : tops) {
            const tesk::Rect box(left * w, top * h - above, (left + kPanelWidth) * w, (top + kPanelHeight) * h);
            spots.emplace_back(left, top);
            // A place is two rectangles, the box with the logs above it and the arrow beside it,
            // so the empty corner over the arrow does not count as covered. Both lists grow
            // together, because the index chosen below is used in spots.
            places.push_back({box, tesk::Rect(box.right, top * h, box.right + arrowWidth, box.bottom)});
        }
    }
    const auto& [left, top] = spots[ClearPlace::chooseRanked(places, {buttons, firsts, areas})];
    // The portrait's present height is passed back in, so only the box moves up or down.
    setPanelPlace(left, top, icon != nullptr ? icon->get_y() : getPortraitTop());
}

void CutsceneMenu::drawLetterbox() {
    const tesk::Timer::Clock& real = tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock);
    if (letterbox_ == kLetterboxShown) {
        letterboxProgress_ = 1.0f;
    } else if (letterbox_ == kLetterboxOpening || letterbox_ == kLetterboxClosing) {
        // The bars speed up as they open, up to 1/30 per frame. With 16 ms frames the first step
        // is 0.008, and the limit is reached at a progress of about 0.25.
        const float step = std::clamp(real.delta / 2000.0f + letterboxProgress_ / 10.0f, 0.0f, 1.0f / 30.0f);
        if (letterbox_ == kLetterboxOpening) {
            letterboxProgress_ += step;
            if (letterboxProgress_ >= 1.0f) {
                letterbox_ = kLetterboxShown;
            }
        } else {
            letterboxProgress_ -= step;
            const float frameTime = std::clamp(device_->getFrameTime(), 0.0f, 1.0f);
            // While the bars close, the screen also fades to black: 255 / 340 gives 0.75 of summed
            // frame time from clear to full.
            fade_ = std::clamp(fade_ + 340.0f * frameTime, 0.0f, 255.0f);
            // Both have to be finished before the bars are off. If the bars are gone first, the
            // progress runs below 0, which the clamp on the bar height absorbs.
            if (letterboxProgress_ <= 0.0f && fade_ >= 255.0f) {
                letterbox_ = kLetterboxOff;
                letterboxProgress_ = 0.0f;
            }
        }
    }
    tesk::Renderer* renderer = device_->getRenderer();
    if (renderer == nullptr) {
        return;
    }
    const float w = static_cast<float>(device_->getWindowWidth());
    const float h = static_cast<float>(device_->getWindowHeight());
    // Each bar takes up to a tenth of the window's height: 72 pixels of 720.
    const float bar = 0.1f * h * std::clamp(letterboxProgress_, 0.0f, 1.0f);
    renderer->setOrthoPixel(static_cast<int>(w), static_cast<int>(h), -1.0f, 1.0f);
    queueScreenQuad(*renderer, tesk::Rect(-1.0f, 0.0f, w, bar), 0xFF000000u, nullptr);
    queueScreenQuad(*renderer, tesk::Rect(-1.0f, h - bar, w, h), 0xFF000000u, nullptr);
    renderer->applyCamera();
}

void CutsceneMenu::draw() {
    if (Control* panel = control(kCutscene, kPanel)) {
        // The visibility is set again on each frame from panelVisible_, which only update()
        // changes in this code; animate() may then show an opening box.
        panel->set_visible(panelVisible_);
    }
    if (animating_) {
        animate();
    }
    if (tesk::GUI::Label* label = textLabel()) {
        // The whole page is shown on each draw, so the count of 0 set by typeText() or
        // showNextPage() lasts only until here.
        shownCharacters_ = static_cast<float>(pageLength_);
        label->set_count(pageLength_);
    }
    if (letterbox_ != kLetterboxOff) {
        // The bars are queued before the menus and the fade after them, so the box stands over the
        // bars and the fade covers both.
        drawLetterbox();
    }
    if (confirmationShown_) {
        // Switching on each frame keeps the question in front, even when beginDialog() has
        // switched to the box in the meantime.
        menus_->switchMenu(kConfirmation);
    }
    menus_->draw();
    tesk::Renderer* renderer = device_->getRenderer();
    if (fade_ > 0.0f && renderer != nullptr) {
        const int w = device_->getWindowWidth();
        const int h = device_->getWindowHeight();
        renderer->setOrthoPixel(w, h, -1.0f, 1.0f);
        queueScreenQuad(*renderer, tesk::Rect(0.0f, 0.0f, float(w), float(h)),
                        static_cast<uint32_t>(fade_) << 24, nullptr);
        renderer->applyCamera();
    }
}

}  // namespace vek
