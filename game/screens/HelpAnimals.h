#pragma once
// The animal book: the animals whose first-time hints the player has seen (all of them with
// hints off), five to a page, with the selected one's title, description and bonus picture.
// Each animal plays its idle (or walk) animation into a 512 x 512 render target of its own,
// which its button and the large picture show; where render targets cannot be made the book
// shows the big creature icons instead. Owned by the screen manager, the in-level menu or the
// farm hub; owns its pictures, the three mole instances and, when it was given none, its menu
// manager; the cached models belong to the content manager; controller, menu manager and
// profile are borrowed and outlive it. Main thread only, with the device manager's renderer.
#include <array>
#include <cstdint>
#include <memory>

#include "core/Matrix4f.h"
#include "gui/MenuHandler.h"
#include "hud/IGameBook.h"

namespace tesk {
class MOModel;
class Renderer;
class Texture;
namespace GUI {
class Control;
class MenuManager;
}  // namespace GUI
}  // namespace tesk

namespace vek {

class IHelpAnimalsController;
class ProfileManager;

class HelpAnimals : public tesk::GUI::MenuHandler, public IGameBook {
public:
    static constexpr int32_t kAnimals = 10;
    static constexpr int32_t kPage = 5;
    static constexpr int32_t kPicture = 512;
    static constexpr const char* kLayout = "store/gui/help_animals.ui";
    // Type codes in book order.
    static constexpr int32_t kTypes[kAnimals] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};

    // controller and menus may be null: the book then closes itself only and makes its own menus.
    // renderer: where the pictures are made and drawn (null: the device manager's).
    HelpAnimals(IHelpAnimalsController* controller, tesk::GUI::MenuManager* menus, ProfileManager& profile,
                tesk::Renderer* renderer = nullptr);
    ~HelpAnimals() override;

    void load() override;
    void draw() override;
    void onShow() override;
    void update(tesk::GUI::Container* menu) override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    bool onPointerMove(int32_t x, int32_t y) override;
    bool onPointerUp(int32_t x, int32_t y, int32_t button) override;
    bool onPointerDown(int32_t x, int32_t y, int32_t button) override;
    void onResize(int32_t width, int32_t height) override;

    void show(bool open) override;
    bool isShown() const override { return shown_; }
    void showButtons();
    void showDetail(int32_t type);
    // Draws one animal into its picture; nothing without render targets or for other types.
    void renderAnimal(int32_t type);

    // Whether the animal is in the book, and how many are.
    bool isInBook(int32_t type) const;
    int32_t countInBook() const;
    static int32_t indexOf(int32_t type);

    int32_t getPageStart() const { return pageStart_; }
    int32_t getSelected() const { return selected_; }
    bool hasRenderTargets() const { return !noRenderTarget_; }
    bool isRenderAllPending() const { return renderAll_; }
    tesk::Texture* getPicture(int32_t index) const { return pictures_[static_cast<size_t>(index)].get(); }
    tesk::GUI::MenuManager& menus() { return *menus_; }
    // A control of the book's window by name, or null.
    tesk::GUI::Control* find(const char* name) const;

private:
    void loadModels();
    tesk::MOModel* modelOf(int32_t type) const;

    IHelpAnimalsController* controller_;
    ProfileManager& profile_;
    tesk::Renderer* renderer_;
    int32_t pageStart_ = 0;
    std::array<std::unique_ptr<tesk::Texture>, kAnimals> pictures_;
    std::array<tesk::MOModel*, 7> animals_{};
    std::array<std::unique_ptr<tesk::MOModel>, 3> moles_;
    tesk::MOModel* moleGround_ = nullptr;
    tesk::MOModel* moleHelmet_ = nullptr;
    tesk::MOModel* moleBucket_ = nullptr;
    int32_t selected_ = 0;
    bool noRenderTarget_ = false;
    bool shown_ = false;
    tesk::GUI::MenuManager* menus_;
    std::unique_ptr<tesk::GUI::MenuManager> ownMenus_;
    bool renderAll_ = false;
};

}  // namespace vek
