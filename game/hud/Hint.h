#pragma once
// The game's tooltip and hint window: a small framed window that shows a title, up to two
// text lines, up to three item pictures with backgrounds, arrows, clock and timer pictures, a
// cup or the storage chart, arranged by one of sixteen fixed layouts (HintKind 0 to 15).
// The user creates it with a parent container, hides it, adds it to that container, then
// chooses a kind, fills the parts and shows it. placeAt and showDelayed show it after a delay
// of 1000 ms of real time. Owned by the container it was added to; owns its parts (which are
// no container's children); pictures, the skin and the profile are only referenced.
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/CompositePart.h"
#include "gui/Window.h"

namespace tesk {
class Texture;
namespace GUI {
class Image;
class Label;
class SkinContainer;
}  // namespace GUI
}  // namespace tesk

namespace vek {

class ProfileManager;

enum HintKind : int32_t {
    kHintProduction = 0,
    kHintTwoColumns = 1,
    kHintStorage = 2,
    kHintAnimalInfo = 3,
    kHintCaptionText = 4,
    kHintWell = 5,
    kHintWellTop = 6,
    kHintShopOneInput = 7,
    kHintShopTwoInputs = 8,
    kHintLargeCaption = 9,
    kHintLevel = 10,
    kHintArrowText = 11,
    kHintBubble = 12,
    kHintTextFractions = 13,
    kHintQueuedOne = 14,
    kHintQueuedTwo = 15
};

class Hint : public tesk::GUI::Window {
public:
    static constexpr int kAppearDelayMs = 1000;
    static constexpr const char* kSkinFile = "store/gui/vek.moss";
    static constexpr const char* kStorageAtlas = "store/textures/ui/icons/items_storage";
    static constexpr int kStorageCells = 50;
    static constexpr int kStorageCellPixels = 48;

    explicit Hint(tesk::GUI::Container* parent);
    ~Hint() override;

    void Draw() override;
    void set_visible(bool visible) override;
    void SetSkin(tesk::GUI::SkinContainer* skin, const char* skinName) override;
    // Children are laid out in the hint's own rectangle.
    void getRect(tesk::Rect& out) override;

    void setKind(int32_t kind);
    void layout();
    void setMedalStyle(int32_t style);

    // Texts: "$key"s are localised, nothing else is read in them.
    void setTitle(const char16_t* text);
    void setHeader(const char16_t* text) { setTitle(text); }
    void setText1(const char16_t* text);
    void setText2(const char16_t* text);
    // "%M:%S" of the time (hours dropped, clamped to 23:59:59).
    void setTime(uint32_t milliseconds);
    void setTime1(uint32_t milliseconds) { setTime(milliseconds); }
    void setBestTime(uint32_t milliseconds) { setTime(milliseconds); }
    void setTime2(uint32_t milliseconds);

    // Item pictures by type code; 0 clears the picture. The set forms lay the hint out again.
    void setIcon1(int id);
    void setIcon2(int id);
    void setIcon3(int id);
    void putIcon1(int id);
    void putIcon2(int id);
    void putIcon3(int id);
    void setItemIcon(int id);
    void setSecondItemIcon(int id);
    void setAchievementIcon(int index);
    void clearIcons();

    // Next to a screen point (pixels), shown after the appear delay.
    void placeAt(float x, float y);
    // A text bubble at a screen point.
    void showAt(float x, float y, const char16_t* text);
    void showDelayed();
    void show(bool visible);
    // The rectangle the visible content takes on screen (see the medal styles).
    tesk::Rect getContentRect();

    // The profile whose storage the chart shows (null: the game's).
    void setProfile(ProfileManager* profile) { profile_ = profile; }

    int32_t getKind() const { return kind_; }
    int32_t getMedalStyle() const { return medalStyle_; }
    bool isPending() const { return pending_; }
    int32_t getAppearDelay() const { return appearDelay_; }
    tesk::GUI::Label* getTitle() const { return title_.get(); }
    tesk::GUI::Label* getText1() const { return text1_.get(); }
    tesk::GUI::Label* getText2() const { return text2_.get(); }
    // Index 1 to 3.
    tesk::GUI::Image* getIcon(int index) const { return icons_[size_t(index - 1)].get(); }
    tesk::GUI::Image* getBack(int index) const { return backs_[size_t(index - 1)].get(); }
    tesk::GUI::Image* getArrow(int index) const { return arrows_[size_t(index - 1)].get(); }
    tesk::GUI::Image* getTimer(int index) const { return timers_[size_t(index - 1)].get(); }
    tesk::GUI::Image* getRing(int index) const { return rings_[size_t(index - 1)].get(); }
    tesk::GUI::Image* getClock() const { return clock_.get(); }
    tesk::GUI::Image* getCup() const { return cup_.get(); }
    tesk::GUI::Image* getStorageCell() const { return storageCell_.get(); }
    const tesk::GUI::CompositePart& getSmallWood() const { return smallWood_; }
    // The storage cells of the last chart drawn, in drawing order: x, y (fractions) and the
    // atlas cell (column, row).
    struct StorageCell {
        float x, y;
        int column, row;
    };
    const std::vector<StorageCell>& getLastStorageCells() const { return lastCells_; }

private:
    void drawStorageChart();
    void layoutLevelCard();
    void layoutQueuedCard();
    void layoutProductionCard();
    // The width a one-line text takes in its label's letters, in pixels.
    static float textWidth(tesk::GUI::Label& label);
    void skinTitle(const char* skinName);
    // Places a picture as a square in pixels, its top and height given in fractions of the
    // hint's height and its centre in fractions of its width: the hint's fractions stretch with
    // the window, a picture must not. Call after the hint has its size.
    void placeSquare(tesk::GUI::Control* control, float centreX, float top, float height);
    void setIconTexture(int index, tesk::Texture* texture);
    void showIcons(const std::array<bool, 3>& shown);
    bool isSmallScreen() const;
    // The pixel size of the rectangle the hint is placed in (the window's without a parent).
    void parentSize(float& width, float& height) const;

    int32_t kind_ = 0;
    tesk::GUI::CompositePart background_;
    tesk::GUI::CompositePart smallWood_;
    std::unique_ptr<tesk::GUI::Label> title_;
    std::unique_ptr<tesk::GUI::Label> text1_;
    std::unique_ptr<tesk::GUI::Label> text2_;
    std::array<std::unique_ptr<tesk::GUI::Image>, 3> backs_;
    std::unique_ptr<tesk::GUI::Image> lineAcross_;
    std::unique_ptr<tesk::GUI::Image> lineDown_;
    std::array<std::unique_ptr<tesk::GUI::Image>, 2> rings_;
    std::unique_ptr<tesk::GUI::Image> clock_;
    std::unique_ptr<tesk::GUI::Image> cup_;
    std::array<std::unique_ptr<tesk::GUI::Image>, 2> arrows_;
    std::array<std::unique_ptr<tesk::GUI::Image>, 2> timers_;
    std::array<std::unique_ptr<tesk::GUI::Image>, 3> icons_;
    std::unique_ptr<tesk::GUI::Image> storageCell_;
    tesk::Texture* storageAtlas_ = nullptr;
    tesk::GUI::SkinContainer* skin_ = nullptr;
    int32_t medalStyle_ = 0;
    float margins_[4] = {15, 10, 15, 10};
    bool pending_ = false;
    int32_t appearDelay_ = 0;
    ProfileManager* profile_ = nullptr;
    std::vector<StorageCell> lastCells_;
};

}  // namespace vek
