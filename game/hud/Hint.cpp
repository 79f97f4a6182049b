#include "hud/Hint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "core/TimeFormat.h"
#include "core/Timer.h"
#include "graphics/Texture.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Screen.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinState.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"
#include "hud/IconTables.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"

namespace vek {

using tesk::Rect;
using tesk::GUI::Control;
using tesk::GUI::Image;
using tesk::GUI::Label;
using tesk::GUI::Screen;

namespace {

constexpr const char* kUi = "store/textures/ui/";
constexpr const char* kBack = "store/textures/ui/hints/back";
constexpr const char* kLineHorizontal = "store/textures/ui/line_horizontal";
constexpr const char* kLineVertical = "store/textures/ui/line_vertical";
constexpr const char* kRound = "store/textures/ui/hints/round";
constexpr const char* kPling = "store/textures/ui/hints/pling";
constexpr const char* kClock = "store/textures/ui/hints/clock";
constexpr const char* kGoldCup = "store/textures/ui/hints/gold_cup";
constexpr const char* kSilverCup = "store/textures/ui/hints/silver_cup";
constexpr const char* kArrowGreen = "store/textures/ui/hints/arrow_green";
constexpr const char* kHintPlus = "store/textures/ui/hint_plus";
constexpr const char* kHintArrow = "store/textures/ui/hint_arrow";
constexpr const char* kTimer = "store/textures/ui/hints/timer";

// The recipe cards (kinds 7 and 8), in fractions of the card: the pictures' top and height, the
// plus sign's and arrow's height, the counts' line under the ingredients, and the pictures'
// centres.
constexpr float kRecipeTop = 0.3f;
constexpr float kRecipeSide = 0.5f;
constexpr float kRecipeSign = 0.22f;
constexpr float kRecipeCountTop = 0.8f;
constexpr float kRecipeCountHeight = 0.17f;
constexpr float kRecipeFirst = 0.33f;
constexpr float kRecipeLast = 0.67f;
constexpr std::array<float, 3> kRecipeThree = {0.2116f, 0.5018f, 0.792f};

// The level card (kind 10): its height in fractions of the window, as the map's and the hub's
// hints have it; its least width; the cup's and the clock's sides, the row's top, the margins and
// the gaps between the row's parts, in fractions of its height.
constexpr float kLevelCardHeight = 0.15f;
constexpr float kLevelCardWidth = 0.1695f;
constexpr float kLevelCardCup = 0.54f;
constexpr float kLevelCardClock = 0.36f;
constexpr float kLevelCardRowTop = 0.38f;
constexpr float kLevelCardMargin = 0.1f;
constexpr float kLevelCardGap = 0.08f;

// The production card (kind 0), in its rings' sides: the margins round it, the gaps between its
// parts, the arrow's and the timer's height; the timer picture's width to height and where the
// time starts on it (right of its clock), in fractions of its width.
constexpr float kProductionMargin = 0.1f;
constexpr float kProductionGap = 0.12f;
constexpr float kProductionArrow = 0.6f;
constexpr float kProductionTimer = 0.36f;
constexpr float kTimerAspect = 128.0f / 40.0f;
constexpr float kTimerFace = 0.22f;

// The queued messages (kinds 14 and 15), in fractions of their own height: the margins round the
// text and the pictures, the pictures' least and greatest side; the blinking ring on a picture's
// lower right, in fractions of the picture's side.
constexpr float kQueuedMargin = 0.08f;
constexpr float kQueuedLeastPicture = 0.42f;
constexpr float kQueuedMostPicture = 0.62f;
constexpr float kQueuedRing = 0.354f;
constexpr float kQueuedRingLeft = 0.6456f;
constexpr float kQueuedRingTop = 0.3645f;

// A cell of the storage chart, in fractions of the chart.
constexpr float kStorageCellWidth = 0.0956522f;
constexpr float kStorageCellHeight = 0.178378f;

// Storage-atlas cells (column, row) of the goods 301..325; -1 where an item has none.
constexpr int kNoCell = -1;
constexpr std::array<std::array<int, 2>, 25> kStorageCellsOf = {{
    {0, 0}, {0, 1}, {2, 0}, {5, 0}, {3, 0}, {kNoCell, kNoCell}, {4, 0}, {1, 3}, {1, 0}, {0, 2}, {4, 1}, {2, 1},
    {4, 3}, {1, 1}, {3, 1}, {1, 2}, {2, 2}, {2, 3}, {4, 2}, {3, 3}, {5, 2}, {5, 3}, {0, 3}, {5, 1}, {3, 2}}};
constexpr int kBearColumn = 0;
constexpr int kBearRow = 4;

void place(Control* c, float x, float y, float w, float h) {
    c->set_x(x);
    c->set_y(y);
    c->set_width(w);
    c->set_height(h);
}

std::unique_ptr<Image> makeImage(tesk::GUI::Container* owner, const char* picture) {
    auto image = std::make_unique<Image>(nullptr, owner);
    if (picture != nullptr) {
        image->set_image(picture);
    }
    return image;
}

void drawWithOpacity(Control* c, float opacity, bool withOpacity) {
    if (withOpacity) {
        c->set_opacity(opacity);
    }
    if (c->isVisible()) {
        c->Draw();
    }
}

}  // namespace

Hint::Hint(tesk::GUI::Container* parent)
    : tesk::GUI::Window("", parent),
      background_(tesk::GUI::kKindWindow, static_cast<tesk::GUI::Container*>(this)),
      smallWood_(tesk::GUI::kKindPanel, static_cast<tesk::GUI::Container*>(this)) {
    tesk::GUI::Container* self = this;
    title_ = std::make_unique<Label>(nullptr, self);
    text1_ = std::make_unique<Label>(nullptr, self);
    text2_ = std::make_unique<Label>(nullptr, self);
    for (auto& back : backs_) {
        back = makeImage(self, kBack);
    }
    lineAcross_ = makeImage(self, kLineHorizontal);
    lineDown_ = makeImage(self, kLineVertical);
    for (auto& ring : rings_) {
        ring = makeImage(self, kRound);
    }
    clock_ = makeImage(self, kClock);
    cup_ = makeImage(self, kGoldCup);
    for (auto& arrow : arrows_) {
        arrow = makeImage(self, kArrowGreen);
    }
    for (auto& timer : timers_) {
        timer = makeImage(self, kTimer);
    }
    for (auto& icon : icons_) {
        icon = makeImage(self, nullptr);
    }
    storageCell_ = makeImage(self, nullptr);
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    storageAtlas_ = content->LoadTexture2D(kStorageAtlas, true);
    skin_ = content->LoadSkin(kSkinFile);
    SetSkin(skin_, "popup-hint-wood");
    for (Label* label : {title_.get(), text1_.get(), text2_.get()}) {
        label->SetSkin(skin_, "label-default");
    }
    if (tesk::GUI::SkinControl* small = tesk::GUI::SkinContainer::findForWidget(
            skin_, tesk::GUI::kKindPanel, "popup-hint-wood-small", "vek::Hint::Hint()")) {
        smallWood_->SetElementsSkin(small->GetElement("panel-body"));
    }
    place(&smallWood_.control(), 0, 0, 1, 1);
}

Hint::~Hint() = default;

void Hint::getRect(Rect& out) { out = GetAbsoluteRect(); }

void Hint::SetSkin(tesk::GUI::SkinContainer* skin, const char* skinName) {
    tesk::GUI::SkinControl* control = tesk::GUI::SkinContainer::findForWidget(
        skin, tesk::GUI::kKindWindow, skinName, "vek::Hint::SetSkin()");
    if (control == nullptr) {
        return;
    }
    background_->SetElementsSkin(control->GetElement("popup-body"));
}

void Hint::skinTitle(const char* skinName) { title_->SetSkin(skin_, skinName); }

void Hint::placeSquare(Control* control, float centreX, float top, float height) {
    const Rect r = GetAbsoluteRect();
    const float w = r.right - r.left;
    const float width = w > 0.0f ? height * (r.bottom - r.top) / w : height;
    place(control, centreX - width / 2.0f, top, width, height);
}

void Hint::parentSize(float& width, float& height) const {
    Rect parent;
    if (parent_ != nullptr) {
        parent_->getRect(parent);
    }
    width = parent.right - parent.left > 0.0f ? parent.right - parent.left : Screen::width();
    height = parent.bottom - parent.top > 0.0f ? parent.bottom - parent.top : Screen::height();
}

bool Hint::isSmallScreen() const {
    const int sw = int(Screen::width());
    const int sh = int(Screen::height());
    return (sw == 1024 && sh == 768) || (sw == 1280 && sh == 1024);
}

void Hint::setKind(int32_t kind) {
    kind_ = kind;
    const bool small = isSmallScreen();
    switch (kind) {
        case kHintProduction:
            for (auto& icon : icons_) {
                icon->set_visible(true);
            }
            break;
        case kHintTwoColumns:
            icons_[0]->set_visible(true);
            icons_[2]->set_visible(true);
            icons_[1]->set_visible(false);
            break;
        case kHintStorage:
            for (auto& icon : icons_) {
                icon->set_visible(false);
            }
            break;
        case kHintAnimalInfo:
            set_width(0.2234f);
            set_height(0.4403f);
            icons_[0]->set_visible(true);
            place(icons_[0].get(), 0.5035f, 0.1356f, 0.4476f, 0.4038f);
            icons_[2]->set_visible(true);
            place(icons_[2].get(), 0.5035f, 0.5615f, 0.4476f, 0.4038f);
            skinTitle("label-default");
            place(title_.get(), 0.0490f, 0.0536f, 0.9021f, 0.0757f);
            text1_->set_visible(true);
            text1_->set_localText(u"$animal_buy_info_product");
            place(text1_.get(), 0.0490f, 0.1356f, 0.4476f, 0.4038f);
            text2_->set_visible(true);
            text2_->set_localText(u"$animal_buy_info_feel");
            place(text2_.get(), 0.0490f, 0.5615f, 0.4476f, 0.4038f);
            break;
        case kHintCaptionText:
            set_width(0.2234f);
            set_height(0.1986f);
            skinTitle("label-default");
            place(title_.get(), 0.0315f, 0.1748f, 0.9371f, 0.1678f);
            text1_->set_visible(true);
            place(text1_.get(), 0.0490f, 0.3706f, 0.8986f, 0.5385f);
            break;
        case kHintWell:
            set_width(0.2234f);
            set_height(small ? 0.15f : 0.1986f);
            skinTitle("label-default");
            place(title_.get(), 0.0315f, 0.1748f, 0.9371f, 0.1678f);
            showIcons({true, false, false});
            // The well's picture fills the card below the title, inside it.
            placeSquare(icons_[0].get(), 0.5f, 0.38f, 0.56f);
            break;
        case kHintWellTop:
            set_width(0.2234f);
            set_height(small ? 0.22f : 0.28f);
            skinTitle("label-default");
            place(title_.get(), 0.0315f, 0.0898f, 0.9371f, 0.0878f);
            text1_->set_visible(true);
            place(text1_.get(), 0.0490f, 0.2556f, 0.8986f, 0.1385f);
            showIcons({true, false, false});
            placeSquare(icons_[0].get(), 0.5f, 0.43f, 0.52f);
            break;
        case kHintShopOneInput:
            set_width(0.2234f);
            set_height(small ? 0.15f : 0.1986f);
            skinTitle("label-default");
            place(title_.get(), 0.0315f, 0.1748f, 0.9371f, 0.1678f);
            title_->set_plainText(u"");
            arrows_[1]->set_image(kHintArrow);
            showIcons({true, false, true});
            // The pictures keep their square and the count stands under its ingredient.
            placeSquare(icons_[0].get(), kRecipeFirst, kRecipeTop, kRecipeSide);
            placeSquare(arrows_[1].get(), 0.5f, kRecipeTop + (kRecipeSide - kRecipeSign) / 2.0f, kRecipeSign);
            placeSquare(icons_[2].get(), kRecipeLast, kRecipeTop, kRecipeSide);
            place(text1_.get(), kRecipeFirst - 0.1172f, kRecipeCountTop, 0.2343f, kRecipeCountHeight);
            text1_->set_plainText(u"");
            break;
        case kHintShopTwoInputs:
            set_width(0.2234f);
            set_height(small ? 0.15f : 0.1986f);
            skinTitle("label-default");
            place(title_.get(), 0.0315f, 0.1748f, 0.9371f, 0.1678f);
            title_->set_plainText(u"");
            arrows_[0]->set_image(kHintPlus);
            arrows_[1]->set_image(kHintArrow);
            showIcons({true, true, true});
            for (int i = 0; i < 3; ++i) {
                placeSquare(icons_[size_t(i)].get(), kRecipeThree[i], kRecipeTop, kRecipeSide);
            }
            for (int i = 0; i < 2; ++i) {
                placeSquare(arrows_[size_t(i)].get(), (kRecipeThree[i] + kRecipeThree[i + 1]) / 2.0f,
                            kRecipeTop + (kRecipeSide - kRecipeSign) / 2.0f, kRecipeSign);
            }
            place(text1_.get(), kRecipeThree[0] - 0.1172f, kRecipeCountTop, 0.2343f, kRecipeCountHeight);
            place(text2_.get(), kRecipeThree[1] - 0.1172f, kRecipeCountTop, 0.2343f, kRecipeCountHeight);
            text1_->set_plainText(u"");
            text2_->set_plainText(u"");
            break;
        default:
            break;
    }
    layout();
}

void Hint::layout() {
    const bool small = isSmallScreen();
    switch (kind_) {
        case kHintProduction:
            set_x(0.4008f);
            set_y(0.2778f);
            set_width(0.1992f);
            skinTitle("label-default");
            layoutProductionCard();
            break;
        case kHintTwoColumns:
            set_x(0.2320f);
            set_y(0.3917f);
            set_width(0.2867f);
            set_height(0.3194f);
            for (Control* c : {static_cast<Control*>(icons_[0].get()), static_cast<Control*>(backs_[0].get())}) {
                place(c, 0.1226f, 0.2609f, 0.2452f, 0.3913f);
            }
            for (Control* c : {static_cast<Control*>(icons_[2].get()), static_cast<Control*>(backs_[2].get())}) {
                place(c, 0.6294f, 0.2609f, 0.2452f, 0.3913f);
            }
            place(arrows_[0].get(), 0.3624f, 0.2478f, 0.2725f, 0.4348f);
            place(arrows_[1].get(), 0.3624f, 0.6348f, 0.2725f, 0.4348f);
            place(timers_[0].get(), 0.0763f, 0.7522f, 0.3379f, 0.1783f);
            place(timers_[1].get(), 0.5886f, 0.7522f, 0.3379f, 0.1783f);
            skinTitle("label-default");
            place(title_.get(), 0.0f, 0.0467f, 1.0f, 0.1267f);
            place(text1_.get(), 0.1853f, 0.7870f, 0.1962f, 0.1130f);
            place(text2_.get(), 0.6976f, 0.7870f, 0.1962f, 0.1130f);
            break;
        case kHintStorage: {
            // As high as makes its cells square: a cell shows a square picture of its goods.
            set_width(0.2695f);
            float pw = 0.0f, ph = 0.0f;
            parentSize(pw, ph);
            set_height(0.2695f * pw * (kStorageCellWidth / kStorageCellHeight) / ph);
            break;
        }
        case kHintLargeCaption:
            set_width(0.1695f);
            set_height(0.15f);
            skinTitle("label-large");
            place(title_.get(), 0.0184f, 0.4074f, 0.9585f, 0.1944f);
            break;
        case kHintLevel:
            cup_->set_image(kGoldCup);
            skinTitle("label-default");
            layoutLevelCard();
            break;
        case kHintArrowText:
            set_width(330.0f);
            set_height(143.0f);
            skinTitle("label-default");
            place(title_.get(), 0.0757f, 0.1818f, 0.8333f, 0.6084f);
            break;
        case kHintBubble:
            set_focusable(false);
            set_width(0.33f * Screen::width());
            set_height(0.25f * Screen::height());
            skinTitle("label-default");
            place(title_.get(), 0, 0, 1, 1);
            smallWood_->set_visible(true);
            smallWood_->set_anchor(title_.get());
            smallWood_->set_anchorMargins(margins_[0], margins_[1], margins_[2], margins_[3]);
            smallWood_->set_anchored(true);
            break;
        case kHintTextFractions:
            set_width(0.2578f);
            set_height(0.1986f);
            skinTitle("label-default");
            place(title_.get(), 0.0757f, 0.1818f, 0.8333f, 0.6084f);
            break;
        case kHintQueuedOne:
            set_width(0.2578f);
            set_height(small ? 0.15f : 0.1986f);
            skinTitle("label-medium");
            rings_[0]->set_image(kPling);
            rings_[0]->set_effect(tesk::GUI::kEffectBlink);
            layoutQueuedCard();
            break;
        case kHintQueuedTwo:
            set_width(0.2578f);
            set_height(small ? 0.15f : 0.1986f);
            skinTitle("label-default");
            for (auto& ring : rings_) {
                ring->set_image(kPling);
                ring->set_effect(tesk::GUI::kEffectBlink);
            }
            layoutQueuedCard();
            break;
        default:
            break;
    }
}

void Hint::setMedalStyle(int32_t style) {
    medalStyle_ = style;
    skinTitle(style == 1 ? "label-large" : "label-default");
    switch (style) {
        case 0:
            cup_->set_visible(false);
            clock_->set_visible(true);
            text1_->set_visible(true);
            break;
        case 1:
            clock_->set_visible(false);
            text1_->set_visible(false);
            cup_->set_visible(false);
            break;
        case 2:
        case 3:
            cup_->set_visible(true);
            cup_->set_image(style == 2 ? kSilverCup : kGoldCup);
            clock_->set_visible(true);
            text1_->set_visible(true);
            break;
        default:
            break;
    }
    if (style == 1) {
        smallWood_->set_visible(true);
        smallWood_->set_anchor(title_.get());
        smallWood_->set_anchorMargins(margins_[0], margins_[1], margins_[2], margins_[3]);
        smallWood_->set_anchored(true);
    } else if (style >= 0 && style <= 3) {
        smallWood_->set_visible(true);
        smallWood_->set_anchored(false);
        place(&smallWood_.control(), 0, 0, 1, 1);
    }
    if (kind_ == kHintLevel) {
        layoutLevelCard();
    }
}

// The level card is laid out in pixels from what it shows: laid out in fractions of the window,
// the clock and the cup would take the window's shape, the cup run off the card and a time wider
// than its box be set as two lines, above the clock's middle and into it. The card grows to hold
// the title on one line and the row of clock, time and cup.
void Hint::layoutLevelCard() {
    float pw = 0.0f, ph = 0.0f;
    parentSize(pw, ph);
    const float h = kLevelCardHeight * ph;
    const float margin = kLevelCardMargin * h;
    const float gap = kLevelCardGap * h;
    const float cup = kLevelCardCup * h;
    const float clock = kLevelCardClock * h;
    const bool timed = medalStyle_ == 0 || medalStyle_ == 2 || medalStyle_ == 3;
    const bool cupShown = medalStyle_ == 2 || medalStyle_ == 3;
    const float timeWidth = timed ? textWidth(*text1_) : 0.0f;
    const float row = timed ? clock + gap + timeWidth + (cupShown ? gap + cup : 0.0f) : 0.0f;
    const float w = std::max({kLevelCardWidth * pw, textWidth(*title_) + 2.0f * margin, row + 2.0f * margin});
    set_width(w / pw);
    set_height(kLevelCardHeight);
    if (!timed) {
        place(title_.get(), margin / w, 0.4074f, 1.0f - 2.0f * margin / w, 0.1944f);
        return;
    }
    place(title_.get(), margin / w, 0.1296f, 1.0f - 2.0f * margin / w, 0.1944f);
    // The row's middle, and where the clock starts: at the margin beside a cup, else the clock
    // and the time stand together in the middle.
    const float middle = kLevelCardRowTop + kLevelCardCup / 2.0f;
    const float clockLeft = cupShown ? margin : (w - row) / 2.0f;
    place(clock_.get(), clockLeft / w, middle - kLevelCardClock / 2.0f, clock / w, kLevelCardClock);
    const float timeLeft = clockLeft + clock + gap;
    const float timeRight = cupShown ? w - margin - cup - gap : timeLeft + timeWidth;
    place(text1_.get(), timeLeft / w, middle - 0.1f, (timeRight - timeLeft) / w, 0.2f);
    if (cupShown) {
        place(cup_.get(), (w - margin - cup) / w, kLevelCardRowTop, cup / w, kLevelCardCup);
    }
}

// A message's text stands at the top of its box in as many lines as it takes, its pictures square
// in the room below it: laid out in fractions, a text of two lines would run up onto the box's
// frame and the pictures take the window's shape and reach its bottom edge. A long text makes the
// box taller rather than the pictures too small to read.
void Hint::layoutQueuedCard() {
    float pw = 0.0f, ph = 0.0f;
    parentSize(pw, ph);
    const float partHeight = (isSmallScreen() ? 0.15f : 0.1986f) * ph;
    const float margin = kQueuedMargin * partHeight;
    const float w = get_width() * pw;
    // The text's lines measured in a box as tall as the card, then the box made as tall as they are.
    set_height(partHeight / ph);
    place(title_.get(), 0.0291f, margin / partHeight, 0.9417f, 1.0f - 2.0f * margin / partHeight);
    const Rect lines = title_->GetTextRect();
    const float textHeight = lines.bottom > lines.top ? lines.bottom - lines.top : 0.0f;
    const float leastPicture = kQueuedLeastPicture * partHeight;
    const float h = std::max(partHeight, margin + textHeight + margin + leastPicture + margin);
    set_height(h / ph);
    place(title_.get(), 0.0291f, margin / h, 0.9417f, textHeight / h);
    const float pictureTop = margin + textHeight + margin;
    const float side = std::min(h - margin - pictureTop, kQueuedMostPicture * partHeight);
    const bool two = kind_ == kHintQueuedTwo;
    const float top = pictureTop + (h - margin - pictureTop - side) / 2.0f;
    // The pictures' centres across the card, and each one's blinking ring on its lower right.
    const std::array<float, 2> centres = two ? std::array<float, 2>{0.3366f, 0.6408f} : std::array<float, 2>{0.4952f, 0.0f};
    const std::array<Image*, 2> pictures = {icons_[0].get(), icons_[2].get()};
    for (size_t i = 0; i < (two ? 2u : 1u); ++i) {
        placeSquare(pictures[i], centres[i], top / h, side / h);
        const float ringSide = kQueuedRing * side;
        const float left = centres[i] * w - side / 2.0f + kQueuedRingLeft * side;
        place(rings_[i].get(), left / w, (top + kQueuedRingTop * side) / h, ringSide / w, ringSide / h);
    }
}

// The production card in pixels, from the width the card is given: a title line, the ingredients'
// rings on the left (two stacked for two ingredients), the product's ring on the right and the
// arrow in the room between them, the timer with the time below. Laid out in fractions of the
// window, the rings and the arrow would take the window's shape (flattened on 4:3 and 5:4
// windows), the arrow lie over the rings' edges and two ingredients stand crowded between the
// title and the timer; the card is as tall as it needs.
void Hint::layoutProductionCard() {
    float pw = 0.0f, ph = 0.0f;
    parentSize(pw, ph);
    const float w = get_width() * pw;
    const bool two = icons_[1]->has_texture();
    // Across: margin, ring, gap, arrow, gap, ring, margin, in rings' sides.
    const float ring = w / (2.0f * kProductionMargin + 2.0f + 2.0f * kProductionGap + kProductionArrow);
    const float margin = kProductionMargin * ring;
    const float gap = kProductionGap * ring;
    const tesk::GUI::SkinState* state = title_->get_current();
    const float line = state != nullptr && state->font != nullptr ? state->font->get_lineHeight() : 0.25f * ring;
    const float timer = kProductionTimer * ring;
    const float rings = two ? 2.0f * ring + gap : ring;
    const float h = margin + line + gap + rings + gap + timer + margin;
    set_height(h / ph);
    const auto put = [&](Control* control, float left, float top, float width, float height) {
        place(control, left / w, top / h, width / w, height / h);
    };
    put(title_.get(), 0.0f, margin, w, line);
    const float top = margin + line + gap;
    const float right = w - margin - ring;
    const float outputTop = top + (rings - ring) / 2.0f;
    // A good and its ring stand together.
    const auto putRing = [&](size_t i, float left, float ringTop, float side) {
        put(icons_[i].get(), left, ringTop, side, side);
        put(backs_[i].get(), left, ringTop, side, side);
    };
    putRing(0, margin, top, ring);
    putRing(2, right, outputTop, ring);
    if (two) {
        putRing(1, margin, top + ring + gap, ring);
    } else {
        putRing(1, 0.0f, 0.0f, 0.0f);
    }
    icons_[1]->set_visible(two);
    backs_[1]->set_visible(two);
    const float arrow = kProductionArrow * ring;
    put(arrows_[0].get(), margin + ring + gap, outputTop + (ring - arrow) / 2.0f, arrow, arrow);
    const float timerWidth = timer * kTimerAspect;
    const float timerLeft = (w - timerWidth) / 2.0f;
    const float timerTop = top + rings + gap;
    put(timers_[0].get(), timerLeft, timerTop, timerWidth, timer);
    // The time on the timer's face, right of its clock.
    put(text1_.get(), timerLeft + kTimerFace * timerWidth, timerTop, (1.0f - kTimerFace - 0.04f) * timerWidth, timer);
    for (Control* c : std::initializer_list<Control*>{icons_[0].get(), icons_[2].get(), backs_[0].get(),
                                                       backs_[2].get(), arrows_[0].get(), timers_[0].get(),
                                                       title_.get(), text1_.get()}) {
        c->set_visible(true);
    }
}

float Hint::textWidth(Label& label) {
    const char16_t* text = label.get_text();
    const tesk::GUI::SkinState* state = label.get_current();
    if (text == nullptr || state == nullptr || state->font == nullptr) {
        return 0.0f;
    }
    // Rounding of the glyphs' places may add a little; a text set as two lines would stand off
    // its place.
    return std::ceil(state->font->GetTextWidth(u"%s", text)) + 2.0f;
}

void Hint::setTitle(const char16_t* text) {
    title_->set_localText(text);
    if (kind_ == kHintLevel) {
        layoutLevelCard();
    } else if (kind_ == kHintQueuedOne || kind_ == kHintQueuedTwo) {
        layoutQueuedCard();
    }
}
void Hint::setText1(const char16_t* text) { text1_->set_localText(text); }
void Hint::setText2(const char16_t* text) { text2_->set_localText(text); }

void Hint::setTime(uint32_t milliseconds) {
    tesk::TimeRecord record;
    tesk::decomposeMilliseconds(milliseconds, record);
    tesk::WString text;
    tesk::formatTime(record, text, "%M:%S");
    text1_->set_plainText(text.c_str());
    if (kind_ == kHintLevel) {
        layoutLevelCard();
    }
}

void Hint::setTime2(uint32_t milliseconds) {
    tesk::TimeRecord record;
    tesk::decomposeMilliseconds(milliseconds, record);
    tesk::WString text;
    tesk::formatTime(record, text, "%M:%S");
    text2_->set_plainText(text.c_str());
}

void Hint::setIconTexture(int index, tesk::Texture* texture) { icons_[size_t(index)]->set_texture(texture); }

void Hint::setIcon1(int id) {
    putIcon1(id);
    layout();
}
void Hint::setIcon2(int id) {
    putIcon2(id);
    layout();
}
void Hint::setIcon3(int id) {
    putIcon3(id);
    layout();
}
void Hint::putIcon1(int id) { setIconTexture(0, id != 0 ? getItemIcon(id) : nullptr); }
void Hint::putIcon2(int id) { setIconTexture(1, id != 0 ? getItemIcon(id) : nullptr); }
void Hint::putIcon3(int id) { setIconTexture(2, id != 0 ? getItemIcon(id) : nullptr); }
void Hint::setItemIcon(int id) { setIconTexture(0, getItemIcon(id)); }
void Hint::setSecondItemIcon(int id) { setIconTexture(2, getItemIcon(id)); }
void Hint::setAchievementIcon(int index) { setIconTexture(0, getAchievementIcon(index)); }

// A kind shows the icons it draws: the hint is reused across kinds, and an earlier kind (the
// short production hint, the storage chart) may have hidden them.
void Hint::showIcons(const std::array<bool, 3>& shown) {
    for (size_t i = 0; i < shown.size(); ++i) {
        icons_[i]->set_visible(shown[i]);
    }
}

void Hint::clearIcons() {
    for (int i = 0; i < 3; ++i) {
        setIconTexture(i, nullptr);
    }
}

Rect Hint::getContentRect() {
    if (kind_ == kHintBubble || medalStyle_ == 0 || medalStyle_ == 1) {
        const Rect t = title_->GetAbsoluteRect();
        return Rect(t.left - margins_[0], t.top - margins_[1], t.right + margins_[2], t.bottom + margins_[3]);
    }
    if (medalStyle_ == 2 || medalStyle_ == 3) {
        return GetAbsoluteRect();
    }
    return Rect(0, 0, 0, 0);
}

void Hint::placeAt(float x, float y) {
    const Rect content = getContentRect();
    const Rect own = GetAbsoluteRect();
    const float cw = content.right - content.left;
    const float ch = content.bottom - content.top;
    const float w = own.right - own.left;
    const float h = own.bottom - own.top;
    const float ix = (w - cw) * 0.5f;
    float px = x + 40.0f - ix;
    const float sw = Screen::width();
    if (px + w - ix >= sw) {
        px -= (px + w - ix) - sw + 20.0f;
    }
    const float py = y + 40.0f - (h - ch) * 0.5f;
    if (get_positioning() == tesk::GUI::kPercents && parent_ != nullptr) {
        // A hint placed in fractions keeps its positioning: the pixel point becomes a fraction.
        Rect p;
        parent_->getRect(p);
        const float pw = p.right - p.left;
        const float ph = p.bottom - p.top;
        set_x(pw > 0 ? (px - p.left) / pw : 0.0f);
        set_y(ph > 0 ? (py - p.top) / ph : 0.0f);
    } else {
        set_x(px);
        set_y(py);
    }
    visible_ = true;
    pending_ = true;
    appearDelay_ = kAppearDelayMs;
}

void Hint::showAt(float x, float y, const char16_t* text) {
    setKind(kHintBubble);
    set_positioning(tesk::GUI::kAbsolute);
    setTitle(text);
    placeAt(x, y);
}

void Hint::showDelayed() {
    visible_ = true;
    pending_ = true;
    appearDelay_ = kAppearDelayMs;
}

void Hint::show(bool visible) {
    if (!visible_) {
        pending_ = false;
        appearDelay_ = 0;
    }
    tesk::GUI::Window::set_visible(visible);
}

void Hint::set_visible(bool visible) {
    if (visible != visible_) {
        show(visible);
    }
}

void Hint::Draw() {
    if (pending_) {
        appearDelay_ -= int32_t(tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).delta);
        if (appearDelay_ > 0) {
            return;
        }
        appearDelay_ = 0;
        pending_ = false;
    }
    if (!visible_) {
        return;
    }
    const float o = opacity_;
    if (kind_ != kHintLevel && kind_ != kHintBubble) {
        background_->set_opacity(o);
        background_.Draw();
    }
    tesk::GUI::Window::Draw();
    Image* back1 = backs_[0].get();
    Image* back2 = backs_[1].get();
    Image* back3 = backs_[2].get();
    Image* icon1 = icons_[0].get();
    Image* icon2 = icons_[1].get();
    Image* icon3 = icons_[2].get();
    Image* arrow1 = arrows_[0].get();
    Image* arrow2 = arrows_[1].get();
    Image* timer1 = timers_[0].get();
    Image* timer2 = timers_[1].get();
    Label* title = title_.get();
    Label* text1 = text1_.get();
    Label* text2 = text2_.get();
    auto draw = [o](std::initializer_list<Control*> parts, bool withOpacity) {
        for (Control* c : parts) {
            drawWithOpacity(c, o, withOpacity);
        }
    };
    switch (kind_) {
        case kHintProduction:
            draw({back1, back2, back3, icon1, icon2, icon3, arrow1, timer1, text1, title}, true);
            break;
        case kHintTwoColumns:
            draw({back1, back3, icon1, icon3, arrow1, timer1, arrow2, timer2, text1, text2, title}, true);
            break;
        case kHintStorage:
            drawStorageChart();
            break;
        case kHintAnimalInfo:
            draw({icon1, icon3, title, text1, text2}, false);
            break;
        case kHintCaptionText:
            draw({title, text1}, false);
            break;
        case kHintWell:
            draw({title, icon1}, false);
            break;
        case kHintWellTop:
            draw({title, text1, icon1}, false);
            break;
        case kHintShopOneInput:
            draw({title, arrow2, icon1, icon3, text1}, false);
            break;
        case kHintShopTwoInputs:
            draw({title, arrow1, arrow2, icon1, icon2, icon3, text1, text2}, false);
            break;
        case kHintLargeCaption:
        case kHintArrowText:
        case kHintTextFractions:
            draw({title}, true);
            break;
        case kHintLevel:
            smallWood_->set_opacity(o);
            smallWood_->Update();
            smallWood_.Draw();
            draw({cup_.get(), clock_.get(), text1, title}, true);
            break;
        case kHintBubble:
            smallWood_->set_opacity(o);
            smallWood_->Update();
            smallWood_.Draw();
            draw({title}, true);
            break;
        case kHintQueuedOne:
            draw({title, icon1, rings_[0].get()}, true);
            break;
        case kHintQueuedTwo:
            draw({title, icon1}, true);
            rings_[0]->set_opacity(o);
            rings_[0]->Update();
            drawWithOpacity(rings_[0].get(), o, false);
            drawWithOpacity(icon3, o, true);
            rings_[1]->set_opacity(o);
            rings_[1]->Update();
            drawWithOpacity(rings_[1].get(), o, false);
            break;
        default:
            break;
    }
}

void Hint::drawStorageChart() {
    lastCells_.clear();
    for (int j = 0; j <= 8; ++j) {
        place(lineDown_.get(), float(j + 1) * kStorageCellWidth + 0.02f, 0.02f, 0.011f, 0.96f);
        lineDown_->Draw();
    }
    for (int j = 0; j <= 3; ++j) {
        place(lineAcross_.get(), 0.02f, float(j + 1) * kStorageCellHeight + 0.054054f, 0.96f, 0.021f);
        lineAcross_->Draw();
    }
    ProfileManager* profile = profile_ != nullptr ? profile_ : ProfileManager::getInstance();
    const int64_t capacity = int64_t(profile->getStorageCapacity()) + profile->getExtraStorageCapacity();
    // Without any capacity there is no share to show (and no end to the cells).
    if (profile->getUsedStorage() == 0 || capacity <= 0) {
        return;
    }
    int k = 0;
    int column = 0;
    int row = 0;
    for (int uid = 301;; ++uid) {
        const bool bear = uid > 328;
        const int item = bear ? kUidBear : uid;
        if (bear) {
            column = kBearColumn;
            row = kBearRow;
        } else if (item <= 325 && kStorageCellsOf[size_t(item - 301)][0] != kNoCell) {
            column = kStorageCellsOf[size_t(item - 301)][0];
            row = kStorageCellsOf[size_t(item - 301)][1];
        }
        const int64_t units = int64_t(profile->getItemCount(item)) * profile->getStorageSize(item);
        int64_t n = int64_t(std::floor(double(units) / double(capacity) * double(kStorageCells) + 0.5));
        if (n == 0 && units > 0) {
            n = 1;
        }
        // A count far beyond the capacity would otherwise draw without end; one item can at most
        // fill the chart.
        n = std::min<int64_t>(n, kStorageCells);
        for (int64_t c = 0; c < n; ++c, ++k) {
            const float x = float(k / 5) * kStorageCellWidth + 0.0289855f;
            const float y = float(k % 5) * kStorageCellHeight + 0.054054f;
            place(storageCell_.get(), x, y, kStorageCellWidth, kStorageCellHeight);
            const float px = float(column * kStorageCellPixels);
            const float py = float(row * kStorageCellPixels);
            storageCell_->set_textureRegion(storageAtlas_, px, py, px + kStorageCellPixels, py + kStorageCellPixels);
            storageCell_->set_opacity(opacity_);
            storageCell_->Draw();
            lastCells_.push_back({x, y, column, row});
        }
        if (k >= kStorageCells || bear) {
            break;
        }
    }
}

}  // namespace vek
