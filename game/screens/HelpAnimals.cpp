/*
 * Runs a picture book of animals on top of a GUI layout. The constructor makes one render-target
 * texture per row of kBook and loads the models; load then brings in the layout, and showButtons
 * and showDetail fill its controls from kBook. A clicked button leads back to its row through
 * bytes stored on it, and showDetail makes that row's type the selection. update draws the models
 * into the textures: one full pass after renderAll_ is set, then just the selected animal each
 * time. If the first texture can't be made, no models are loaded and the controls get icons.
 */
#include "screens/HelpAnimals.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/Quaternionf.h"
#include "core/Timer.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/IconTables.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "screens/IHelpAnimalsController.h"

namespace vek {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kGenRenderTarget = 4;

// One row of the book. A row's index, not its type, picks its texture and its model slot and is
// what a button carries: type 9 sits in row 7, for example.
struct Animal {
    int32_t type;
    // File names without folder or extension; shipped and animate add the folders.
    const char* model;
    const char* animation;
    // The clip name given to play, separate from the animation's file name.
    const char* play;
    int32_t hint;  // the first-time hint that puts it in the book; -1: always in
    // The camera's z when the picture is drawn; ty and tz shift the model itself.
    float distance;
    float ty;
    float tz;
    const char16_t* head;
    const char16_t* text;
    const char* bonus;  // null: no bonus picture
};

// The three moles must stay last: loadModels and modelOf split the table at row 7, with rows 0 to
// 6 in animals_ and rows 7 to 9 in moles_. The order must also match kTypes in the header.
constexpr Animal kBook[HelpAnimals::kAnimals] = {
    {1, "chicken", "chicken_idle", "idle", -1, 100, 0, -12, u"$animal_info_chicken_head",
     u"$animal_info_chicken_text", "store/textures/ui/icons/drop/bonus_egg"},
    {2, "cow", "cow_idle", "idle", 11, 600, 16, -88, u"$animal_info_cow_head", u"$animal_info_cow_text",
     "store/textures/ui/icons/drop/bonus_nut_paste"},
    {3, "dog", "dog_idle", "idle", 15, 365, 0, -55, u"$animal_info_dog_head", u"$animal_info_dog_text",
     "store/textures/ui/icons/drop/bonus_sweater"},
    {4, "pig", "pig_idle", "idle", 12, 400, 22, -64, u"$animal_info_pig_head", u"$animal_info_pig_text",
     "store/textures/ui/icons/drop/bonus_egg"},
    {5, "bear", "bear_walk", "walk", 10, 600, 0, -108, u"$animal_info_bear_head", u"$animal_info_bear_text",
     nullptr},
    {6, "cat", "cat_idle", "idle", 14, 300, 12, -48, u"$animal_info_cat_head", u"$animal_info_cat_text",
     "store/textures/ui/icons/drop/bonus_nut_paste"},
    {7, "sheep", "sheep_idle", "idle", 13, 300, 12, -48, u"$animal_info_sheep_head",
     u"$animal_info_sheep_text", "store/textures/ui/icons/drop/bonus_sweater"},
    {9, "mole", "mole_shake_off", "shake_off", 16, 340, 0, -32, u"$animal_info_mole_easy_head",
     u"$animal_info_mole_easy_text", nullptr},
    {10, "mole", "mole_idle", "idle", 17, 340, 0, -32, u"$animal_info_mole_mid_head",
     u"$animal_info_mole_mid_text", nullptr},
    {11, "mole", "mole_shake_off", "shake_off", 18, 340, 0, -32, u"$animal_info_mole_hard_head",
     u"$animal_info_mole_hard_text", nullptr},
};

tesk::ContentManager& content() {
    return *tesk::ContentManager::getInstance();
}

// The control must not be null. Its name may be, and strcmp can't take a null, hence the first
// test.
bool named(const tesk::GUI::Control* control, const char* name) {
    return control->get_name() != nullptr && std::strcmp(control->get_name(), name) == 0;
}

// A shipped model (cached) with its animation playing in a loop; null when not shipped.
tesk::MOModel* shipped(const std::string& name) {
    const std::string path = "store/models/" + name;
    // The check needs the .mob extension, while LoadModel gets the path without it.
    if (!content().fileExists(path + ".mob")) {
        return nullptr;
    }
    return content().LoadModel(path);
}

// Takes null so that the result of shipped can be passed straight in. The animation is added
// before play asks for its clip by name.
void animate(tesk::MOModel* model, const Animal& animal) {
    if (model == nullptr) {
        return;
    }
    model->AddAnimation(content().LoadAnimation(std::string("store/models/animation/") + animal.animation));
    model->play(animal.play);
    model->setLoop(true);
}

}  // namespace

HelpAnimals::HelpAnimals(IHelpAnimalsController* controller, tesk::GUI::MenuManager* menus,
                         ProfileManager& profile, tesk::Renderer* renderer)
    : MenuHandler(0),
      controller_(controller),
      profile_(profile),
      renderer_(renderer != nullptr ? renderer : tesk::DeviceManager::getInstance()->getRenderer()),
      menus_(menus) {
    // Without a menu manager from the caller the book makes one of the window's size. ownMenus_
    // keeps it alive; the rest of the code goes through menus_ in both cases.
    if (menus_ == nullptr) {
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        ownMenus_ = std::make_unique<tesk::GUI::MenuManager>(dm, dm->getWindowWidth(), dm->getWindowHeight());
        ownMenus_->setGameSkin();
        menus_ = ownMenus_.get();
    }
    tesk::Renderer* r = renderer_;
    for (int32_t i = 0; i < kAnimals; ++i) {
        pictures_[static_cast<size_t>(i)].reset(r != nullptr ? r->createTexture(false) : nullptr);
        tesk::Texture* picture = pictures_[static_cast<size_t>(i)].get();
        if (picture == nullptr || !picture->GenTexture(kPicture, kPicture, kGenRenderTarget)) {
            // The first texture decides for the whole book. Returning here skips loadModels, so
            // every model pointer stays null and modelOf returns null for each type. A null
            // renderer ends up here too.
            if (i == 0) {
                tesk::Log::getInstance()->warning(
                    "HelpAnimals::HelpAnimals() No render target: the book shows icons\n");
                noRenderTarget_ = true;
                pictures_[0].reset();
                return;
            }
        }
    }
    loadModels();
}

// Defined here because the unique_ptr members need the complete Texture, MOModel and MenuManager
// types, which the header just declares.
HelpAnimals::~HelpAnimals() = default;

// Rows 0 to 6 use the cached models directly. The three mole rows share one cached model, so each
// gets an instance of its own: rows 7 and 9 play shake_off, row 8 plays idle, and they advance
// separately. Models that aren't shipped leave null slots.
void HelpAnimals::loadModels() {
    for (int32_t i = 0; i < 7; ++i) {
        animals_[static_cast<size_t>(i)] = shipped(kBook[i].model);
        animate(animals_[static_cast<size_t>(i)], kBook[i]);
    }
    if (tesk::MOModel* mole = shipped("mole")) {
        for (int32_t i = 0; i < 3; ++i) {
            moles_[static_cast<size_t>(i)] = mole->createInstance();
            animate(moles_[static_cast<size_t>(i)].get(), kBook[7 + i]);
        }
    }
    // One copy of each prop serves all the moles; renderAnimal places it anew just before drawing
    // it.
    moleGround_ = shipped("mole_ground");
    moleHelmet_ = shipped("mole_helmet");
    moleBucket_ = shipped("mole_bucket");
}

// Turns a type code into a row of kBook: 9 gives 7, while 8 and 0, which no row has, give -1.
int32_t HelpAnimals::indexOf(int32_t type) {
    for (int32_t i = 0; i < kAnimals; ++i) {
        if (kBook[i].type == type) {
            return i;
        }
    }
    return -1;
}

tesk::MOModel* HelpAnimals::modelOf(int32_t type) const {
    const int32_t index = indexOf(type);
    if (index < 0) {
        return nullptr;
    }
    // Row 8, for example, is moles_[1]. The result may be null, which callers take as "show the
    // icon" or "draw nothing".
    return index < 7 ? animals_[static_cast<size_t>(index)] : moles_[static_cast<size_t>(index - 7)].get();
}

bool HelpAnimals::isInBook(int32_t type) const {
    const int32_t index = indexOf(type);
    // A negative hint needs no profile entry, so the chicken is in the book from the start and
    // countInBook is at least 1.
    return index >= 0 && (kBook[index].hint < 0 || profile_.isHintShown(kBook[index].hint));
}

int32_t HelpAnimals::countInBook() const {
    int32_t count = 0;
    for (const Animal& animal : kBook) {
        count += isInBook(animal.type) ? 1 : 0;
    }
    return count;
}

// Searches the root window, then "animals-windows", then that control's container. Null comes back
// while the layout isn't loaded; callers rely on dynamic_cast passing null through, so a layout
// lacking a control just skips that step.
tesk::GUI::Control* HelpAnimals::find(const char* name) const {
    tesk::GUI::Window* root = menus_->getWindow("help-animals");
    if (root == nullptr) {
        return nullptr;
    }
    if (named(root, name)) {
        return root;
    }
    tesk::GUI::Control* book = root->findControl("animals-windows");
    if (book == nullptr || book->GetContainer() == nullptr) {
        return nullptr;
    }
    return named(book, name) ? book : book->GetContainer()->findControl(name);
}

void HelpAnimals::load() {
    // With no controller the book stands alone, so it starts the menu manager itself and, once the
    // layout is loaded, switches to its own menu.
    if (controller_ == nullptr) {
        menus_->onApplicationInit();
    }
    menus_->loadMenu(kLayout, this);
    if (controller_ == nullptr) {
        menus_->switchMenu("help-animals");
    }
    showButtons();
    // showButtons doesn't touch check marks, so the first button's mark is cleared here;
    // showDetail sets them once something is selected.
    if (auto* first = dynamic_cast<tesk::GUI::CheckButton*>(find("animals-button-item1"))) {
        first->set_checked(false);
    }
    renderAll_ = true;
}

// Opening selects type 1, the chicken, which is in the book whatever the profile says. Closing
// keeps the selection. The controller isn't told from here, unlike on a click on a close button.
void HelpAnimals::show(bool open) {
    showButtons();
    if (open) {
        showDetail(1);
    }
    shown_ = open;
    if (tesk::GUI::Control* book = find("animals-windows")) {
        book->set_visible(open);
    }
    renderAll_ = true;
}

void HelpAnimals::onShow() {
    // Back to the first row; the selection stays as it was.
    pageStart_ = 0;
    renderAll_ = true;
    showButtons();
}

void HelpAnimals::onResize(int32_t /*width*/, int32_t /*height*/) {
    // A Direct3D 9 device reset, which a resize can bring, loses what render targets hold, so all
    // pictures are drawn again.
    renderAll_ = true;
}

void HelpAnimals::draw() {
    menus_->draw();
}

bool HelpAnimals::onPointerMove(int32_t x, int32_t y) {
    menus_->onPointerMove(x, y);
    // Asked after the event is passed on, so the answer reflects any change the event made. It
    // covers all of the menu manager's GUI, not just the book.
    return menus_->isPointerOverGui();
}

bool HelpAnimals::onPointerUp(int32_t x, int32_t y, int32_t button) {
    menus_->onPointerUp(x, y, button);
    return menus_->isPointerOverGui();
}

bool HelpAnimals::onPointerDown(int32_t x, int32_t y, int32_t button) {
    menus_->onPointerDown(x, y, button);
    return menus_->isPointerOverGui();
}

// The full pass includes animals not yet in the book, so a picture is ready when its animal
// appears. Afterwards the unselected pictures stand still on their last frame. With nothing
// selected, selected_ is 0 and renderAnimal returns at once.
void HelpAnimals::update(tesk::GUI::Container* /*menu*/) {
    if (renderAll_) {
        for (const Animal& animal : kBook) {
            renderAnimal(animal.type);
        }
        renderAll_ = false;
    } else {
        renderAnimal(selected_);
    }
}

// Fills the slots from row pageStart_ on, leaving out animals not in the book, so slot b and row
// index drift apart. With hints 15 and 12 shown and pageStart_ 0, slots 1, 2 and 3 get rows 0, 2
// and 3 (chicken, dog, pig), and slots 4 and 5 are emptied.
void HelpAnimals::showButtons() {
    int32_t b = 1;
    for (int32_t index = pageStart_; index < kAnimals && b <= kPage; ++index) {
        const Animal& animal = kBook[index];
        if (!isInBook(animal.type)) {
            continue;
        }
        const std::string n = std::to_string(b);
        if (auto* button = dynamic_cast<tesk::GUI::CheckButton*>(find(("animals-button-item" + n).c_str()))) {
            // An animal without its picture (no render target, or its model not shipped) shows its icon.
            tesk::Texture* picture = pictures_[static_cast<size_t>(index)].get();
            const bool live = !noRenderTarget_ && modelOf(animal.type) != nullptr && picture != nullptr;
            button->set_glyphTexture(live ? picture : getCreatureBigIcon(animal.type));
            // The row index travels as raw bytes; showDetail and onControlEvent check the size and
            // read it back to learn which animal the slot holds.
            button->set_userData(&index, sizeof(index));
            button->set_enabled(true);
        }
        if (auto* label = dynamic_cast<tesk::GUI::Label*>(find(("animals-label-item" + n).c_str()))) {
            label->set_text(entityTextKey(animal.type).c_str());
        }
        ++b;
    }
    for (; b <= kPage; ++b) {
        const std::string n = std::to_string(b);
        if (auto* button = dynamic_cast<tesk::GUI::CheckButton*>(find(("animals-button-item" + n).c_str()))) {
            button->set_enabled(false);
            // Without its bytes an empty slot can't be taken for the animal it held before.
            button->ClearUserData();
            button->set_glyphTexture(nullptr);
        }
        if (auto* label = dynamic_cast<tesk::GUI::Label*>(find(("animals-label-item" + n).c_str()))) {
            label->set_text(u"");
        }
    }
    if (tesk::GUI::Control* prev = find("animals-button-prev")) {
        prev->set_enabled(pageStart_ > 0);
    }
    if (tesk::GUI::Control* next = find("animals-button-next")) {
        next->set_enabled(pageStart_ < countInBook() - kPage);
    }
}

void HelpAnimals::showDetail(int32_t type) {
    // Set even for a type without a row; the controls then keep their earlier content and update
    // draws nothing.
    selected_ = type;
    const int32_t index = indexOf(type);
    if (index < 0) {
        return;
    }
    if (auto* image = dynamic_cast<tesk::GUI::Image*>(find("animals-image-selected"))) {
        tesk::Texture* picture = pictures_[static_cast<size_t>(index)].get();
        const bool live = !noRenderTarget_ && modelOf(type) != nullptr && picture != nullptr;
        image->set_texture(live ? picture : getCreatureBigIcon(type));
    }
    const Animal& animal = kBook[index];
    if (auto* head = dynamic_cast<tesk::GUI::Label*>(find("animals-label-head"))) {
        head->set_text(animal.head);
    }
    if (auto* text = dynamic_cast<tesk::GUI::Label*>(find("animals-label-text"))) {
        text->set_text(animal.text);
    }
    if (auto* bonus = dynamic_cast<tesk::GUI::Image*>(find("animals-image-bonus"))) {
        // Hidden for rows without a bonus, or the previous animal's picture would stay.
        bonus->set_visible(animal.bonus != nullptr);
        if (animal.bonus != nullptr) {
            bonus->set_image(animal.bonus);
        }
    }
    // Makes the slots act as a radio group: each filled slot is checked or unchecked by comparing
    // its row's type with the selection, so the old mark goes as the new one comes. If the
    // selected animal is on another page, no slot is checked.
    for (int32_t b = 1; b <= kPage; ++b) {
        auto* button =
            dynamic_cast<tesk::GUI::CheckButton*>(find(("animals-button-item" + std::to_string(b)).c_str()));
        const std::vector<uint8_t>* data = button != nullptr ? button->get_userData() : nullptr;
        if (data == nullptr || data->size() != sizeof(int32_t)) {
            continue;
        }
        int32_t at = 0;
        // Copied out because a byte vector can't be read through an int32_t pointer without
        // breaking the aliasing rules.
        std::memcpy(&at, data->data(), sizeof(at));
        button->set_checked(at >= 0 && at < kAnimals && kBook[at].type == type);
    }
}

void HelpAnimals::onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t /*a*/, int32_t /*b*/,
                                 int32_t /*c*/) {
    if (event != tesk::GUI::kEventClick || control == nullptr || control->get_name() == nullptr) {
        return;
    }
    if (named(control, "animals_ok") || named(control, "animals-windows-close")) {
        if (tesk::GUI::Control* book = find("animals-windows")) {
            book->set_visible(false);
        }
        shown_ = false;
        if (controller_ != nullptr) {
            controller_->closeHelpAnimals();
        }
        return;
    }
    const bool next = named(control, "animals-button-next");
    const bool prev = named(control, "animals-button-prev");
    if (next || prev) {
        // Paging moves by one row, not by five. The last start is row 5, from which rows 5 to 9
        // fill the five slots when all ten animals are in the book.
        if (next && pageStart_ < kPage) {
            ++pageStart_;
        } else if (prev && pageStart_ > 0) {
            --pageStart_;
        }
        showButtons();
        // The slots now hold other animals, so the check marks must be worked out again; 0 means
        // nothing has been selected yet.
        if (selected_ != 0) {
            showDetail(selected_);
        }
        return;
    }
    // 19 is the length of the prefix, so the slot number after it is ignored; the row comes from
    // the button's bytes.
    if (std::strncmp(control->get_name(), "animals-button-item", 19) == 0) {
        const std::vector<uint8_t>* data = control->get_userData();
        if (data != nullptr && data->size() == sizeof(int32_t)) {
            int32_t at = 0;
            std::memcpy(&at, data->data(), sizeof(at));
            if (at >= 0 && at < kAnimals) {
                showDetail(kBook[at].type);
            }
        }
    }
}

void HelpAnimals::renderAnimal(int32_t type) {
    const int32_t index = indexOf(type);
    tesk::Renderer* r = renderer_;
    tesk::MOModel* model = modelOf(type);
    if (noRenderTarget_ || index < 0 || r == nullptr || model == nullptr) {
        return;
    }
    tesk::Texture* picture = pictures_[static_cast<size_t>(index)].get();
    if (picture == nullptr || picture->getHandle() == nullptr) {
        return;
    }
    const Animal& animal = kBook[index];
    // Draws still waiting belong to the old target and must go out before the switch.
    r->flush();
    r->setRenderTarget(picture->getHandle());
    tesk::Camera camera(kPicture, kPicture);
    // The camera stands 100 up and looks at the origin, so distance sets the tilt as well as the
    // size: at 100 (chicken) it looks down 45 degrees, at 600 (cow) about 9.
    camera.setPosition({0.0f, 100.0f, animal.distance});
    camera.setTarget({0.0f, 0.0f, 0.0f});
    camera.setUp({0.0f, 1.0f, 0.0f});
    camera.setNear(1.0f);
    camera.setFar(7071.0f);
    camera.setFov(25.0f);
    tesk::Matrix4f transform = tesk::Matrix4f::rotationZ(-kPi / 4.0f);
    transform[12] = 0.0f;
    transform[13] = animal.ty;
    transform[14] = animal.tz;

    // camera is a local object, so the renderer must have its earlier camera back before this
    // method returns.
    tesk::Camera* previous = r->getCamera();
    r->setCamera(&camera);
    r->beginFrame(0);
    // Zero in all channels, alpha included, leaves the area around the animal transparent.
    r->setClearColour(0);
    r->clear();
    r->setUpDirection(0.0f, 1.0f, 0.0f);
    r->begin3D();
    // The GUI draws with depth writes off; the animal's parts need them to hide each other.
    r->setRenderState(tesk::DirectX9SceneManager::kDepthTest, 1);
    r->setRenderState(tesk::DirectX9SceneManager::kDepthWrite, 1);
    r->pushMatrix();
    tesk::Matrix4f world;
    // Two quarter turns common to all animals; the shift of each one is in transform instead.
    tesk::Quaternionf::fromEuler(0.0f, -kPi / 2.0f, kPi / 2.0f).toMatrix(world);
    world[12] = 0.0f;
    world[13] = 0.0f;
    world[14] = 0.0f;
    r->setMatrix(tesk::Renderer::kWorld, world);

    const float dt =
        static_cast<float>(tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).delta) / 1000.0f;
    // Set before each draw, since the models come from the content manager's cache and may have
    // been placed elsewhere.
    model->transform.copy(transform);
    if (type <= 7) {
        model->update(dt);
        model->draw();
    } else if (type == 9) {
        // Slows this mole's clip: a 16 ms frame moves it on by about 8.9 ms, and the two other
        // moles by 8 ms.
        model->update(dt / 1.8f);
        model->draw();
        if (moleGround_ != nullptr) {
            moleGround_->transform.copy(model->transform);
            moleGround_->draw();
        }
    } else {
        model->update(dt * 0.5f);
        model->draw();
        // Without its head tag the prop sits at the mole's own place.
        tesk::MOTag* head = model->getTag("tag_mole_head");
        tesk::Matrix4f at = model->transform;
        if (head != nullptr) {
            tesk::Matrix4f tag;
            head->getMatrix(tag);
            // Combines the tag's place within the model with the model's own, so the prop follows
            // the head as the animation moves it.
            at = tag * model->transform;
        }
        if (moleGround_ != nullptr) {
            moleGround_->transform.copy(model->transform);
            moleGround_->draw();
        }
        // Only types 10 and 11 reach this branch: the bucket goes to 10, the helmet to 11.
        tesk::MOModel* prop = type == 10 ? moleBucket_ : moleHelmet_;
        if (prop != nullptr) {
            prop->transform.copy(at);
            prop->draw();
        }
    }
    r->popMatrix();
    r->endFrame();
    // Puts back what the GUI and the rest of the frame expect: depth writes off, z as up, the
    // earlier camera and the normal target.
    r->setRenderState(tesk::DirectX9SceneManager::kDepthWrite, 0);
    r->setUpDirection(0.0f, 0.0f, 1.0f);
    r->setCamera(previous);
    r->resetRenderTarget();
}

}  // namespace vek
