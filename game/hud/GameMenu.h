#pragma once
// The user interface of a running level: the HUD window "gameplay" with its panel "hud", the
// pause menu, the options, the help pop-up, the confirmation questions, the goals and results
// pop-ups, the shop, the world-anchored building boards and bars, the board and hover hints, the cheat
// panel and the tutorial's dialogue window (the base). The play scene owns it, draws it every
// frame, hands it the pointer first and calls its operations as the game status changes; the
// menu talks back through the scene's status stack (GameController) and its IGameUICallback.
//
// Owns its HUD menu manager (and through it the windows, the shop, pause, options and help book
// handlers and the two hints) and the books it is given (animal book, achievements book,
// collections screen), each of which may be missing; borrows the scene, the callback and the
// profile. Every operation the scene calls is virtual so that scene tests can record it. Main
// thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Rect.h"
#include "core/Vector3f.h"
#include "core/WString.h"
#include "hud/IGameBook.h"
#include "hud/UINotifications.h"
#include "screens/IHelpController.h"
#include "screens/IOptionsController.h"
#include "story/CutsceneMenu.h"

namespace tesk {
class DeviceManager;
class Renderer;
namespace GUI {
class Container;
class Control;
class MenuManager;
class ProgressBar;
class Window;
}  // namespace GUI
}  // namespace tesk

namespace vek {

class Entity;
class GameController;
class Help;
class Hint;
class IGameUICallback;
class OptionsMenu;
class PauseUI;
class ProfileManager;
class ShopUI;

// What the play scene puts into the hover hint: the hint's kind, its texts as "$" string keys (a
// building's header is its name key with its level), item icons (type codes, -1 none), the
// board entry (1..3, 0 for none), times in milliseconds and the window fractions of its top
// left corner.
struct HoverHintContent {
    int32_t kind = 0;
    std::string title;
    int32_t level = 0;
    std::string text;
    std::array<int32_t, 3> icons{-1, -1, -1};
    int32_t entry = 0;
    uint32_t time1 = 0;
    uint32_t time2 = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class GameMenu : public IOptionsController, public IHelpController, public CutsceneMenu, public UINotifications {
public:
    // Where the trips of a location go; the HUD shows the matching pictures.
    enum TransportDestination : int32_t { kToCity = 0, kToPlayerFarm = 1, kToVillage = 2, kToGrandFarm = 3 };
    enum ConfirmationKind : int32_t {
        kConfirmNone = 0, kConfirmExit = 1, kConfirmGoalsExit = 2, kConfirmRestart = 3, kConfirmTutorialRestart = 5
    };
    enum WorldItemType : int32_t {
        kBoardReplace = 0, kBoardUpgrade = 1, kBoardReplace2 = 2, kBoardTransport = 3,
        kBarStorage = 4, kBarProduction = 5, kBarWell = 6
    };
    struct WorldItem {
        tesk::GUI::Control* control = nullptr;  // owned by "hud"
        float x = 0.0f, y = 0.0f, z = 0.0f;
        int32_t type = 0;
        bool fixed = false;
        int32_t price = 0;
        int32_t slot = 0;
        int32_t uid = 0;
        uint32_t nameHash = 0;
        // A board asking for its OK is its template's height in pixels. At rest it shows only its
        // picture and price: it is the asking board's part from where its name ends (`restingTop`,
        // a share of that height) to where its buttons begin (`restingShare`), drawn where that
        // part stands on the asking board.
        bool asking = false;
        float askingHeight = 0.0f;
        float restingTop = 0.0f;
        float restingShare = 1.0f;
        // How far below its place the board stands to keep clear of the HUD's buttons, in pixels.
        float drop = 0.0f;
        // What the board upgrades: where a click on it is picked (a world point), the pick's
        // radius and how high the thing reaches above that point. A board at rest stands `lift`
        // pixels above its place to leave it in sight.
        bool hasSubject = false;
        tesk::Vector3f subject;
        float subjectRadius = 0.0f;
        float subjectReach = 0.0f;
        float lift = 0.0f;
    };
    static constexpr uint32_t kBoardConfirmMs = 5000;
    static constexpr uint32_t kBoardHintDelayMs = 1000;
    static constexpr uint32_t kHoverRestMs = 1000;
    static constexpr uint32_t kHoverShownMs = 5000;
    static constexpr uint32_t kHoverClickHiddenMs = 3000;
    // How far (pixels) a hand may move between a press on a board and its release and still be
    // taken as holding still while the board slides.
    static constexpr int32_t kHandSlop = 6;

    // profile and device: null for the process's instances.
    GameMenu(IGameUICallback* callback, GameController* scene, ProfileManager* profile = nullptr,
             tesk::DeviceManager* device = nullptr);
    ~GameMenu() override;
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    // The books the level opens over its pause (the animal book, the achievements book) and at
    // its start (the collections showcase); given before load, which loads them. A missing one
    // leaves its pause entry leading straight back to the pause.
    void setBooks(std::unique_ptr<IGameBook> animals, std::unique_ptr<IGameBook> achievements,
                  std::unique_ptr<IGameBook> collections);

    // Life cycle and drawing.
    void load() override;
    // Draws the HUD, then what the scene lays between it and the lesson's dialogue (the dim
    // layer around a control a lesson points at), then the dialogue and the open book.
    void draw() override;
    void setDrawnUnderDialogue(std::function<void()> drawUnder) { drawnUnderDialogue_ = std::move(drawUnder); }
    void update(tesk::GUI::Container* menu) override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    bool onPointerMove(int32_t x, int32_t y) override;
    bool onPointerUp(int32_t x, int32_t y, int32_t button) override;
    bool onPointerDown(int32_t x, int32_t y, int32_t button) override;
    void onResize(int32_t width, int32_t height) override;

    // Windows and pop-ups.
    virtual void showPause(bool shown);
    virtual void showOptions(bool shown);
    void leaveOptions();
    void closeOptions() override;
    void acceptOptions() override;
    tesk::GUI::Control* getOptionsControl(const std::string& name) override;
    void showHelp(bool shown) override;
    tesk::GUI::Control* getHelpControl(const std::string& name) override;
    virtual void showHelpAnimals(bool shown);
    virtual void showHelpAchieve(bool shown);
    virtual void showCollections(bool shown);
    void closeCollectionsIfDone();
    virtual void showShop(int32_t mode);
    // The tutorial selects a row by its uid.
    virtual void selectShopItem(int32_t uid);
    // Whether the shop's window is the one on screen (also under a lesson's box).
    bool isShopShown() const;
    virtual void showHud(bool shown);
    virtual void showCombometer(bool shown);
    virtual void setComboPercent(int32_t percent);
    virtual void setTransportIcons(int32_t destination);
    virtual void setMoneyX(float x);
    virtual void setHudMatrix1(const tesk::Matrix4f& matrix);
    virtual void setHudMatrix2(const tesk::Matrix4f& matrix);
    virtual void setHudMatrix3(const tesk::Matrix4f& matrix);
    void toggleCheatPanel();
    // Adds an arrow at a HUD control unless a notification of that name exists; it lives 5 s.
    void addControlArrow(int32_t window, const std::string& name, const char16_t* text, tesk::GUI::Control* control,
                         int32_t side);

    // Confirmation questions.
    virtual void confirmExit(bool ask);
    virtual void confirmGoalsExit(bool ask);
    virtual void confirmRestart(bool ask);
    virtual void confirmTutorialRestart(bool ask);

    // The tutorial's dialogue.
    virtual void openTutorialDialog(bool open);
    virtual void showTutorialDialog(const tesk::WString& text, bool showNext);
    virtual bool consumeDialogNext();
    bool isTutorialDialogShown() const;
    // The status the tutorial's dialogue stands in for while it is open (7 before the first).
    int32_t getDialogSavedStatus() const { return savedStatus_; }

    // Per-frame HUD setters.
    virtual void setPrizeTimer(int32_t kind);
    virtual void setTransportPathState(int32_t state);
    virtual void updateBuyButtons();

    // The hover hint: the scene decides what it shows, the frame step times it. The pointer
    // position is in pixels over the field.
    virtual void setPointerPosition(float x, float y);
    virtual void armHoverHint();
    virtual bool canShowHoverHint() const;
    virtual void beginHoverHint(float x, float y);
    virtual void hideHoverHint();
    virtual void hideHoverHintOnClick();
    // Fills the hint, places its top left corner at the content's fractions and shows it.
    virtual void showHoverHint(const HoverHintContent& content);
    // The hint's size as fractions of the window (0 before the menu is loaded).
    float getHoverHintWidth() const;
    float getHoverHintHeight() const;
    const HoverHintContent& getHoverHintContent() const { return hoverContent_; }

    // World-anchored boards and bars.
    virtual tesk::GUI::ProgressBar* addProgressBar(const char* name, float x, float y, float z, int32_t type);
    virtual tesk::GUI::Window* addBoard(int32_t slot, int32_t uid, float x, float y, float z, int32_t type,
                                        int32_t price, bool fixed);
    virtual void clearWorldItems();
    WorldItem* findWorldItem(uint32_t nameHash);
    virtual void layoutWorldItems(float zoom);
    // Back at rest: its buttons and name hidden, the board as short as its picture and price.
    void resetBoard(WorldItem& item);
    // The rectangle a board takes, or would take, on the screen while it asks for its OK, in
    // pixels.
    static tesk::Rect askingRect(const WorldItem& item);
    // Tells the board what it upgrades (see `WorldItem::subject`); a null board is ignored.
    void setBoardSubject(const tesk::GUI::Control* board, const tesk::Vector3f& pick, float radius, float reach);
    // Where a board's subject stands on the screen, from the top of it down to where a click
    // picks it, as wide as its pick, in pixels; the board must have a subject.
    static tesk::Rect subjectRect(tesk::Renderer& renderer, const WorldItem& item);
    // Moves each board sideways, as large as when it asks, into the window and off the combo
    // meter and its labels; run every frame, first of the boards' moves.
    void keepBoardsInView();
    // Moves each board at rest that, as large as when it asks, stands over its building, truck or
    // plane (between the top of it and the point it is picked at, as wide as its pick) up until
    // the board's bottom clears that top and the boards that stay where they are, as far as the
    // window's top allows; a board asking keeps its place. Run every frame, before the HUD
    // buttons' drop.
    void keepBoardsOffTheirSubjects();
    // Moves each board that would stand over one of the HUD's buttons down until it clears
    // them all; run every frame.
    void keepBoardsOffHudButtons();
    // Anchored by its centre, a board is moved down by this, in pixels, so that its picture and
    // price stand at one place at rest and while it asks.
    static float growth(const WorldItem& item);
    // Whether a point of the window lies on a board the HUD shows: the board takes it, whatever
    // its state, and nothing of the field behind it does.
    bool isOverBoard(int32_t x, int32_t y) const;
    // Whether the pointer, where the HUD last saw it, rests on a board.
    bool isPointerOnBoard() const { return handX_ >= 0 && handY_ >= 0 && isOverBoard(handX_, handY_); }
    // Boards are laid out for a window 768 pixels high and grow with its height, as the fonts do.
    static float boardScale(int32_t windowHeight);
    void showBoardHint(int32_t slot, int32_t uid, float x, float y);
    void scheduleBoardHint();
    void hideBoardHint();
    static int32_t buildingProduct(int32_t uid);
    static int32_t buildingIngredient(int32_t uid);
    static int32_t buildingSecondIngredient(int32_t uid);
    static int32_t buildingParamByLevel(int32_t uid);

    // Goals and results.
    virtual void showGoals(int32_t mode);
    void addGoalRow(tesk::GUI::Control* list, int32_t uid, int32_t count);
    virtual void showResults(bool shown);
    virtual void clearCollectionRewards();
    virtual void addCollectionReward(int32_t piece);
    virtual void showAchievementsResult();
    virtual void clearAchievementsResult();
    virtual void addAchievementResult(int32_t index);

    // The HUD manager's window of the farm in play: the HUD, its pop-ups and the boards.
    static constexpr const char* kGameplay = "gameplay";
    // Lookups: a control anywhere below the named window of the HUD manager (null when missing).
    tesk::GUI::Control* find(const char* window, const char* name) const;
    tesk::GUI::Control* hud(const char* name) const { return find(kGameplay, name); }
    tesk::GUI::MenuManager& hudMenus() { return *hudMenus_; }
    ProfileManager* profile() const { return profile_; }
    GameController* scene() const { return scene_; }
    IGameUICallback* callback() const { return callback_; }

    // The tutorial's side of the dialogue and its arrows. The dialogue text is a "$" key, with
    // the next button only when freeze is set; next and a confirmed skip are each reported once.
    virtual void showTutorialDialog(const std::string& key, bool freeze);
    virtual bool consumeSkipClick();
    virtual void enableDialogWindow(bool enable);
    // Arrows and notes by name (texts are "$" keys or empty); a name already present is left as
    // it is. Sides: 0 below, 1 above, 2 left, 3 right of the point; width and height size the
    // text bubble. A control target is one of the HUD or shop controls the tutorial points at
    // (1001..1302); a missing control shows nothing.
    using UINotifications::addEntityArrow;
    using UINotifications::addWorldArrow;
    using UINotifications::addItemHint;
    virtual void addEntityArrow(const std::string& name, const std::string& text, Entity* entity, int32_t side,
                                int32_t width, int32_t height);
    virtual void addWorldArrow(const std::string& name, const std::string& text, const tesk::Vector3f& point,
                               int32_t side);
    virtual void addControlArrow(const std::string& name, const std::string& text, int32_t target, int32_t width,
                                 int32_t height);
    void addItemHint(const std::string& name, const std::string& text, int32_t icon);
    // The absolute rectangle of a control target in pixels; false when it is not on screen.
    virtual bool findControlRect(int32_t target, tesk::Rect& rect) const;
    // Refills the shop's lists after a change of the load.
    virtual void fillShopLists();
    // The control of a tutorial target (null when it is missing).
    tesk::GUI::Control* findTargetControl(int32_t target) const;
    // The HUD's hint windows and arrows, where the play scene posts its notices.
    virtual UINotifications* getNotifications() { return this; }
    // Where the scene's things stand: the foot of a tutorial target on the farm and its height
    // (world units), false when the farm has none. Set by the scene; without it the lessons keep
    // only the HUD's and the shop's controls in sight.
    using TargetPlaces = std::function<bool(int32_t target, tesk::Vector3f& foot, float& height)>;
    void setTargetPlaces(TargetPlaces places) { targetPlaces_ = std::move(places); }
    // The text key the lesson's box speaks now ("" before the first).
    const std::string& getLessonKey() const { return lessonKey_; }
    // What the lesson's box must leave in sight: what its arrows point at (with the arrows) and
    // what its text speaks of, in window pixels.
    std::vector<tesk::Rect> lessonAreas() const;
    // What the lesson's box covers where it rests (its panel and its portrait); empty while no
    // lesson speaks.
    std::vector<tesk::Rect> lessonBoxes() const;
    // What an arrow's bubble or a board's card must leave in sight on the screen shown now: the
    // HUD's or the shop's buttons and texts, the boards, the truck and the plane, and what the
    // lessons' arrows point at. Without `vehicles`, the truck and the plane are left out; given
    // `buttons`, the plain push buttons go there instead.
    std::vector<tesk::Rect> clickableAreas(bool vehicles = true, std::vector<tesk::Rect>* buttons = nullptr) const;
    // Where the combo meter and its numbers were last drawn, in window pixels; false while it is
    // hidden.
    bool comboMeterArea(tesk::Rect& area) const;
    // Where the goals' cards were last drawn, in window pixels; read rather than clicked, they
    // still must not be hidden. Empty while the goals are not shown.
    std::vector<tesk::Rect> goalCardRects() const;

    int32_t getTransportIcons() const { return transportDestination_; }
    bool isCombometerShown() const { return combometerShown_; }
    bool isLoaded() const { return loaded_; }
    int32_t getConfirmationKind() const { return confirmationKind_; }
    int32_t getGoalsMode() const { return goalsMode_; }
    int32_t getPrizeKind() const { return prizeKind_; }
    int32_t getPathState() const { return pathState_; }
    int32_t getCollectionRewards() const { return collectionRewards_; }
    uint32_t getConfirmingBoard() const { return confirmingBoard_; }
    bool isBoardHintArmed() const { return boardHintArmed_; }
    bool isHoverShown() const { return hoverShown_; }
    bool isHoverSuppressed() const { return hoverSuppressed_; }
    bool isHoverHiddenByClick() const { return hoverHiddenByClick_; }
    uint32_t getRestTime() const { return restTime_; }
    bool areOptionsShown() const { return optionsShown_; }
    bool isCheatPanelShown() const { return cheatPanelShown_; }
    const std::vector<WorldItem>& worldItems() const { return worldItems_; }
    Hint* getBoardHint() const { return boardHint_; }
    Hint* getHoverHint() const { return hoverHint_; }
    PauseUI* getPauseUI() const { return pause_; }
    OptionsMenu* getOptionsMenu() const { return options_; }
    ShopUI* getShop() const { return shop_; }
    Help* getHelp() const { return help_; }
    IGameBook* getAnimalBook() const { return animals_.get(); }
    IGameBook* getAchievementsBook() const { return achievements_.get(); }
    IGameBook* getCollections() const { return collections_.get(); }

private:
    // Moves the lesson's box off what it speaks of and what its arrows point at.
    void placeLessonPanel();
    // One message speaks at a time: a lesson arrow's bubble waits while the lesson's box speaks,
    // and otherwise stands where it hides nothing the player needs.
    void keepBubblesClear();
    bool targetArea(int32_t target, tesk::Rect& area) const;
    void setStatus(int32_t status);
    int32_t status() const;
    uint32_t now() const;
    uint32_t levelTime() const;
    void askConfirmation(const char16_t* text, int32_t kind);
    void frameStep();
    void updateWorldItems();
    void updateBuyButtonStates();
    void onBoardClick(const char* name, bool transport);
    void onCheatClick(const char* name, tesk::GUI::Control* control);
    bool onHudClick(const char* name);
    void onConfirmationClick(const char* name);
    // The board grows by its name above its picture and its buttons' row below, its picture and
    // price kept in place, or goes back to rest.
    void setBoardAsking(WorldItem& item, bool asking);
    void setBoardButtonsShown(const WorldItem& item, bool shown);
    tesk::GUI::Control* boardChild(const WorldItem& item, const char* part) const;
    bool isPointerOn(const WorldItem& item) const;
    void setControlEnabled(tesk::GUI::Control* control, bool enabled);
    void show(const char* window, const char* name, bool shown);
    bool fillGiver(const char* iconName, const char* textName, bool results);
    IGameBook* bookOf(int32_t status) const;
    // The window's handler goes with the window; without the window it is deleted here.
    template <class Handler>
    void handOver(const char* window, Handler*& handler);
    bool routeBook(IGameBook* book, int32_t type, int32_t x, int32_t y, int32_t button);
    // Whether the pointer belongs to the dialogue while a lesson waits for the player to act:
    // over one of its visible buttons, or anywhere while its skip question is up. Elsewhere
    // its panel leaves the field under it to the player (the well can lie under it).
    bool takesDialoguePointer(int32_t x, int32_t y);
    void followPressedBoard(int32_t& x, int32_t& y, int32_t button);
    // Puts the hover hint at its asked top left corner (window fractions), or at another corner
    // round the pointer where that one hides what the player reads or clicks.
    void placeHoverHint(float x, float y);

    IGameUICallback* callback_;
    GameController* scene_;
    ProfileManager* profile_;
    tesk::DeviceManager* device_;
    std::unique_ptr<tesk::GUI::MenuManager> hudMenus_;
    std::function<void()> drawnUnderDialogue_;
    TargetPlaces targetPlaces_;
    std::string lessonKey_;
    // The place the lesson's box took for its text (an index of its places).
    size_t lessonPlace_ = 0;
    PauseUI* pause_ = nullptr;
    OptionsMenu* options_ = nullptr;
    ShopUI* shop_ = nullptr;
    Help* help_ = nullptr;
    float pathFadeStart_ = 0.0f;
    int32_t pathState_ = -2;
    bool cheatPanelShown_ = false;
    int32_t prizeKind_ = -1;
    bool boardHintArmed_ = false;
    uint32_t boardHintArmedAt_ = 0;
    Hint* boardHint_ = nullptr;
    Hint* hoverHint_ = nullptr;
    HoverHintContent hoverContent_;
    bool hoverSuppressed_ = false;
    bool hoverHiddenByClick_ = false;
    bool hoverArmed_ = false;
    bool hoverShown_ = false;
    uint32_t restTime_ = 0;
    uint32_t hoverTime_ = 0;
    float lastPointerX_ = 0.0f, lastPointerY_ = 0.0f;
    float pointerX_ = 0.0f, pointerY_ = 0.0f;
    int32_t goalsMode_ = 0;
    std::vector<WorldItem> worldItems_;
    int32_t savedStatus_ = 7;
    bool tutorialDialogOpen_ = false;
    int32_t confirmationKind_ = kConfirmNone;
    std::unique_ptr<IGameBook> collections_;
    int32_t collectionRewards_ = 1;
    std::unique_ptr<IGameBook> achievements_;
    std::unique_ptr<IGameBook> animals_;
    uint32_t confirmingBoard_ = 0;
    uint32_t confirmClickedAt_ = 0;
    // Where the pointer last was over the HUD, in pixels (-1: not seen yet).
    int32_t handX_ = -1, handY_ = -1;
    // The board part under the last press, where on it the press landed and where the pointer
    // was: a board slides with the camera, and a release is taken where the board has gone.
    std::string pressedBoardPart_;
    float pressedOffsetX_ = 0.0f, pressedOffsetY_ = 0.0f;
    int32_t pressedAtX_ = 0, pressedAtY_ = 0;
    bool tutorialWasOn_ = false;
    bool optionsShown_ = false;
    int32_t transportDestination_ = kToCity;
    bool combometerShown_ = true;
    bool loaded_ = false;
};

}  // namespace vek
