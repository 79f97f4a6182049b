// What the animals lay, clicked as a player clicks it: the pointer moved onto the product where
// it shows, a frame drawn under it, and pressed, through the play scene's own input road with
// the game's HUD, on the third level's shipped farm at every window size the game
// offers. One click where a laid product shows collects it, whether it lies at its animal's feet
// or an animal stands over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "PlayingScene.h"
#include "core/Random.h"
#include "graphics/Camera.h"
#include "gui/Control.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/LevelInfo.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"

namespace vek::test {
namespace {

struct ClickWindow {
    int width;
    int height;
};

constexpr uint32_t kClickFrameMs = 50;

// The play scene with the game's own HUD, at the window size of the test environment.
class ProductClickScene : public SceneGamePlay {
public:
    explicit ProductClickScene(int32_t location) : SceneGamePlay(nullptr, location) {}

protected:
    tesk::Renderer* renderer() const override { return PlayEnvironment::get().renderer.get(); }
    int32_t windowWidth() const override { return PlayEnvironment::get().host.getWindowWidth(); }
    int32_t windowHeight() const override { return PlayEnvironment::get().host.getWindowHeight(); }
    float frameTime() const override { return kClickFrameMs / 1000.0f; }
    tesk::SoundManager* soundManager() const override { return PlayEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }
};

// The box an animal's meshes fill on the field, as drawn (its scale, turn and place).
struct FieldBox {
    tesk::Vector3f low{1e9f, 1e9f, 1e9f};
    tesk::Vector3f high{-1e9f, -1e9f, -1e9f};
};

FieldBox drawnBox(const tesk::MOModel& model) {
    FieldBox box;
    for (int index = 0; index < model.getMeshCount(); ++index) {
        const tesk::MOMesh* mesh = model.getWrappedMeshAt(index)->getMesh();
        for (int corner = 0; corner < 8; ++corner) {
            const tesk::Vector3f local((corner & 1) != 0 ? mesh->boxMax.x : mesh->boxMin.x,
                                       (corner & 2) != 0 ? mesh->boxMax.y : mesh->boxMin.y,
                                       (corner & 4) != 0 ? mesh->boxMax.z : mesh->boxMin.z);
            const tesk::Vector3f scaled(local.x * model.scale.x, local.y * model.scale.y,
                                        local.z * model.scale.z);
            const tesk::Matrix4f& m = model.transform;
            const tesk::Vector3f at(scaled.x * m[0] + scaled.y * m[4] + scaled.z * m[8] + m[12],
                                    scaled.x * m[1] + scaled.y * m[5] + scaled.z * m[9] + m[13],
                                    scaled.x * m[2] + scaled.y * m[6] + scaled.z * m[10] + m[14]);
            box.low = {std::min(box.low.x, at.x), std::min(box.low.y, at.y), std::min(box.low.z, at.z)};
            box.high = {std::max(box.high.x, at.x), std::max(box.high.y, at.y), std::max(box.high.z, at.z)};
        }
    }
    return box;
}

// Whether the line of sight from the eye to the point passes through the box.
bool blocks(const FieldBox& box, const tesk::Vector3f& eye, const tesk::Vector3f& point) {
    float enter = 0.0f;
    float leave = 1.0f;
    const float from[3] = {eye.x, eye.y, eye.z};
    const float to[3] = {point.x, point.y, point.z};
    const float low[3] = {box.low.x, box.low.y, box.low.z};
    const float high[3] = {box.high.x, box.high.y, box.high.z};
    for (int axis = 0; axis < 3; ++axis) {
        const float span = to[axis] - from[axis];
        if (std::fabs(span) < 1e-6f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        float a = (low[axis] - from[axis]) / span;
        float b = (high[axis] - from[axis]) / span;
        if (a > b) {
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

// The middle of the product as drawn: its place raised by half its drawn height.
tesk::Vector3f drawnMiddle(const Item& product) {
    const tesk::MOModel& model = *product.getModel();
    return model.transform.getTranslation() +
           tesk::Vector3f(0.0f, 0.0f, 0.5f * model.getMaxSizeZ() * model.scale.z);
}

class ProductClickTest : public PlaySceneFixture, public ::testing::WithParamInterface<ClickWindow> {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        ASSERT_TRUE(PlayEnvironment::get().shareRendererWithDeviceManager());
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return now_; });
        timer->start(tesk::Timer::kRealClock);
        tesk::Random::getInstance()->seed(2718);
        profile->setTutorialOff(1);
        hintsWereOff_ = profile->areHintsOff();
        profile->setHintsOff(1);
        resizeTo(GetParam().width, GetParam().height);
        profile->setCurrentLevel("3_milk_for_the_village");
        const LevelInfo* record = profile->getLevelByName("3_milk_for_the_village");
        ASSERT_NE(record, nullptr);
        scene_ = std::make_unique<ProductClickScene>(locationOfScene(record->scene));
        scene_->load();
        // Thieves would carry the products off before the clicks.
        scene_->setMoleChance(0.0f);
        ASSERT_NO_FATAL_FAILURE(playPastTheGoals());
    }
    void TearDown() override {
        scene_.reset();
        profile->setHintsOff(hintsWereOff_ ? 1 : 0);
        resizeTo(1280, 800);
        tesk::Timer::getInstance()->reset();
    }
    static void resizeTo(int width, int height) {
        PlayEnvironment& environment = PlayEnvironment::get();
        environment.host.setSize(width, height);
        tesk::DeviceManager::getInstance()->setWindowSize(width, height);
        environment.renderer->resetDevice();
    }
    void frame() {
        now_ += kClickFrameMs;
        tesk::Timer::getInstance()->update();
        scene_->frame();
    }
    // The goals screen's OK clicked where it stands, then the level plays.
    void playPastTheGoals() {
        for (int i = 0; i < 200 && scene_->getStatus() != GAME_STATUS_PLAY; ++i) {
            tesk::GUI::Control* ok = scene_->getMenu()->hud("goals-button-ok");
            if (scene_->getStatus() == GAME_STATUS_GOALS_SCREEN && ok != nullptr && ok->isVisible()) {
                const tesk::Rect at = ok->GetAbsoluteRect();
                clickAt(static_cast<int32_t>((at.left + at.right) / 2.0f),
                           static_cast<int32_t>((at.top + at.bottom) / 2.0f));
            }
            frame();
        }
        ASSERT_EQ(scene_->getStatus(), GAME_STATUS_PLAY);
    }
    // Where a point of the farm shows in the window, through the camera of the last frame.
    tesk::Vector3f onScreen(const tesk::Vector3f& point) const {
        tesk::Renderer& renderer = *PlayEnvironment::get().renderer;
        tesk::Matrix4f world;
        tesk::Matrix4f view;
        tesk::Matrix4f projection;
        renderer.getMatrix(tesk::Renderer::kWorld, world);
        renderer.getMatrix(tesk::Renderer::kView, view);
        renderer.getMatrix(tesk::Renderer::kProjection, projection);
        renderer.applyCamera();
        const tesk::Matrix4f identity;
        tesk::Vector3f screen;
        renderer.project(point, screen, &identity, nullptr, nullptr);
        renderer.setMatrix(tesk::Renderer::kWorld, world);
        renderer.setMatrix(tesk::Renderer::kView, view);
        renderer.setMatrix(tesk::Renderer::kProjection, projection);
        return screen;
    }
    void clickAt(int32_t x, int32_t y) {
        scene_->onPointerMove(x, y);
        frame();
        scene_->onPointerDown(x, y, 1);
        scene_->onPointerUp(x, y, 1);
    }
    // The pointer rests on the far bare field for a frame, away from every product.
    void restAway() {
        const tesk::Vector3f away = onScreen({0.0f, 330.0f, 0.0f});
        scene_->onPointerMove(static_cast<int32_t>(away.x), static_cast<int32_t>(away.y));
        frame();
    }
    Creature* standingAnimal(int32_t type, float x, float y) {
        Creature* animal = scene_->addCreature(type);
        animal->setPosition(x, y, 0.0f);
        animal->standOnGround();
        return animal;
    }
    void leaveTheFieldEmpty() {
        for (Creature* animal : scene_->getCreatures()) {
            animal->Die();
        }
        for (int i = 0; i < 5 && !scene_->getCreatures().empty(); ++i) {
            frame();
        }
        ASSERT_TRUE(scene_->getCreatures().empty());
    }
    // The pick ids of the products on the field (ids never repeat within a scene).
    std::set<uint32_t> productsNow() const {
        std::set<uint32_t> now;
        for (const auto& item : scene_->getItems()) {
            if (!item->isGrass()) {
                now.insert(item->getPickId());
            }
        }
        return now;
    }
    // The product is collected by one click where its middle shows.
    void expectCollectedByOneClick(Item& product, const std::string& what) {
        const int type = product.getType();
        const int before = profile->getItemCount(type);
        ASSERT_TRUE(product.isPickable()) << what;
        ASSERT_NO_FATAL_FAILURE(restAway());
        const tesk::Vector3f at = onScreen(drawnMiddle(product));
        ASSERT_GT(at.x, 0.0f) << what;
        ASSERT_LT(at.x, static_cast<float>(GetParam().width)) << what;
        clickAt(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
        EXPECT_EQ(profile->getItemCount(type), before + 1)
            << what << " clicked at (" << at.x << ", " << at.y << "), hovered " << scene_->getHoveredId();
        EXPECT_FALSE(product.isPickable()) << what;
    }

    std::unique_ptr<ProductClickScene> scene_;
    uint32_t now_ = 1000;
    bool hintsWereOff_ = false;
};

TEST_P(ProductClickTest, EachAnimalsProductIsCollectedByOneClickWhereItShows) {
    struct Layer {
        int32_t type;
        const char* name;
        int32_t action;
        float x;
        float y;
    };
    // As the behaviour script lays: the cow and the pig rest after laying, the others walk on.
    // A hen at the fence nearest the camera.
    const float nearFence = scene_->getFieldRect().top + 15.0f;
    const Layer layers[] = {
        {Creature::kChicken, "hen", Creature::kLayAndWalk, 0.0f, 0.0f},
        {Creature::kCow, "cow", Creature::kLayAndRest, 0.0f, 0.0f},
        {Creature::kPig, "pig", Creature::kLayAndRest, 0.0f, 0.0f},
        {Creature::kSheep, "sheep", Creature::kLayAndWalk, 0.0f, 0.0f},
        {Creature::kChicken, "hen at the near fence", Creature::kLayAndWalk, -200.0f, nearFence}};
    // One animal on the field at a time: another within reach would stop it laying.
    ASSERT_NO_FATAL_FAILURE(leaveTheFieldEmpty());
    for (const Layer& layer : layers) {
        SCOPED_TRACE(layer.name);
        Creature& animal = *standingAnimal(layer.type, layer.x, layer.y);
        frame();
        const std::set<uint32_t> before = productsNow();
        animal.playAnimation("drop");
        animal.setAction(layer.action);
        Item* laid = nullptr;
        for (int i = 0; i < 100 && laid == nullptr; ++i) {
            frame();
            for (const auto& item : scene_->getItems()) {
                if (!item->isGrass() && before.count(item->getPickId()) == 0) {
                    laid = item.get();
                }
            }
        }
        ASSERT_NE(laid, nullptr) << "nothing laid";
        const tesk::Rect field = scene_->getFieldRect();
        const tesk::Vector3f at = laid->getPosition();
        EXPECT_TRUE(at.x >= field.left && at.x <= field.right && at.y >= field.top && at.y <= field.bottom)
            << "off the field at (" << at.x << ", " << at.y << ")";
        ASSERT_NO_FATAL_FAILURE(expectCollectedByOneClick(*laid, layer.name));
        ASSERT_NO_FATAL_FAILURE(leaveTheFieldEmpty());
    }
}

// An animal that walks onto a product hides it: the click lands on the animal where the product
// lies, and collects the product (animals but bears are not picked).
TEST_P(ProductClickTest, OneClickCollectsAProductTheCowStandsOver) {
    ASSERT_NO_FATAL_FAILURE(leaveTheFieldEmpty());
    Creature* cow = standingAnimal(Creature::kCow, 60.0f, 120.0f);
    cow->setAction(Creature::kHold);
    frame();
    scene_->layProduct(301, cow->getPosition());
    Item& egg = *scene_->getItems().back();
    frame();
    ASSERT_TRUE(blocks(drawnBox(*cow->getModel()), scene_->getCamera()->getPosition(), drawnMiddle(egg)))
        << "the cow stands over the egg";
    expectCollectedByOneClick(egg, "the egg under the cow");
}

INSTANTIATE_TEST_SUITE_P(OfferedSizes, ProductClickTest,
                         ::testing::Values(ClickWindow{1280, 720}, ClickWindow{1920, 1080},
                                           ClickWindow{1366, 768}, ClickWindow{1280, 1024},
                                           ClickWindow{1024, 768}),
                         [](const ::testing::TestParamInfo<ClickWindow>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vek::test
