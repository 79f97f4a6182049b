#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "core/Variable.h"
#include "core/Utf.h"
#include "graphics/Camera.h"
#include "graphics/Lights.h"
#include "graphics/Texture.h"
#include "graphics/IParticleStep.h"
#include "graphics/MP_Device_WRAP.h"
#include "graphics/MP_Manager.h"
#include "graphics/RenderTestHost.h"
#include "support/BackBufferPicture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "gui/font/Font.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Hint.h"
#include "hud/Popup.h"
#include "level/GameStatus.h"
#include "screens/AchievementsMenu.h"
#include "story/BriefMenu.h"
#include "story/SceneGameBrief.h"
#include "story/Trail.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "platform/Cursor.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Surface.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ModelLoader.h"
#include "resource/ResourceData.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
using tesk::test::Rgb;

// The game's particle manager as the renderer steps it, counting the particles it draws.
class DrawnParticles : public tesk::IParticleStep {
public:
    void setViewMatrix(const tesk::Matrix4f& view) override { manager().setViewMatrix(view); }
    void updateByTimer() override { manager().updateByTimer(); }
    int render() override {
        const int drawn = manager().render();
        count += drawn;
        return drawn;
    }
    int getEmitterCount() const override { return manager().getEmitterCount(); }
    int getActiveEmitterCount() const override { return manager().getActiveEmitterCount(); }
    int count = 0;

private:
    static tesk::MP_Manager& manager() { return *tesk::MP_Manager::getInstance(); }
};

// The real renderer over llvmpipe with the game's content manager bound to it, and the particle
// device and library as start-up makes them: made once per program and kept (the content
// manager keeps pointers into it).
struct GlEnvironment {
    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::test::RenderTestHost> host;
    // Owned by the device manager, so that the GUI's text reaches it.
    tesk::DirectX9SceneManager* renderer = nullptr;
    std::unique_ptr<tesk::OpenALSoundManager> sound;
    std::unique_ptr<tesk::MP_Device_WRAP> particleDevice;
    DrawnParticles particles;

    GlEnvironment() {
        window = std::make_unique<tesk::gfx::OffscreenWindow>(kWidth, kHeight);
        host = std::make_unique<tesk::test::RenderTestHost>(kWidth, kHeight, window->getNativeWindow());
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(host.get());
        owned->loadDirect3D();
        owned->onApplicationInit();
        renderer = owned.get();
        tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
        device->setWindowSize(kWidth, kHeight);
        device->setRenderer(std::move(owned));
        device->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        tesk::ScriptLoader::registerWith(*content);
        tesk::TextureLoader::registerWith(*content, renderer, [] { return -1; });
        tesk::ModelLoader::registerAll(*content, renderer);
        tesk::SoundLoader::registerWith(*content, *sound);
        tesk::GUI::FontLoader::registerWith(*content);
        tesk::GUI::SkinLoader::registerWith(*content);
        // Start-up loads the skin and the texts before any scene.
        content->LoadSkin("store/gui/vek.moss");
        // The farm menu's question is the game's wooden pop-up, registered as start-up does.
        tesk::GUI::ControlFactory::getInstance()->registerClass(Popup::kClassName, createPopup);
        tesk::LocaleManager::getInstance()->loadTable();
        particleDevice = std::make_unique<tesk::MP_Device_WRAP>(*renderer, *content, kWidth, kHeight);
        particleDevice->create();
        tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
        renderer->setParticleStep(&particles);
    }
    static GlEnvironment& get() {
        static GlEnvironment* environment = new GlEnvironment();
        return *environment;
    }
};

class ViewScene : public SceneGameBrief {
public:
    // withMenu: the brief menu the game makes, on the shipped layouts.
    explicit ViewScene(int32_t kind, bool withMenu = false) : SceneGameBrief(nullptr, kind), withMenu_(withMenu) {}
    using SceneGameBrief::setHoveredId;

protected:
    tesk::Renderer* renderer() const override { return GlEnvironment::get().renderer; }
    int32_t windowWidth() const override { return kWidth; }
    int32_t windowHeight() const override { return kHeight; }
    float frameTime() const override { return 1.0f / 30.0f; }
    float clockDelta() const override { return 33.0f; }
    std::unique_ptr<BriefMenu> createMenu() override { return withMenu_ ? SceneGameBrief::createMenu() : nullptr; }

private:
    bool withMenu_;
};

Rgb pixel(int x, int y) { return tesk::test::backBufferPixel(*GlEnvironment::get().renderer, x, y); }

// Draws the scene frame after frame with a clock the test turns, 50 ms a frame. While it lives
// the host draws the scene; when it goes, also when a test stops early, the host draws nothing
// and the timer lets go of the ticks.
class SteppedFrames {
public:
    enum class Clock { kReal, kWorld };

    SteppedFrames(ViewScene& scene, Clock clock) {
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return ticks_; });
        if (clock == Clock::kWorld) {
            // The particle manager steps by the clock's growth since its last step, so each run
            // starts beyond where the last one could have ended.
            static uint32_t start = 0;
            start += 10000000;
            timer->start(tesk::Timer::kWorldClock);
            timer->clock(tesk::Timer::kWorldClock).total = start;
        } else {
            timer->start(tesk::Timer::kRealClock);
        }
        GlEnvironment::get().host->onDraw = [this, &scene] {
            ticks_ += 50;
            tesk::Timer::getInstance()->update();
            scene.frame();
        };
    }
    ~SteppedFrames() {
        GlEnvironment::get().host->onDraw = nullptr;
        tesk::Timer::getInstance()->reset();
    }
    SteppedFrames(const SteppedFrames&) = delete;
    SteppedFrames& operator=(const SteppedFrames&) = delete;

    // False at the first frame the renderer fails.
    bool draw(int count) {
        for (int i = 0; i < count; ++i) {
            if (GlEnvironment::get().renderer->renderFrame() != 0) {
                return false;
            }
        }
        return true;
    }

private:
    uint32_t ticks_ = 1000;
};

// The last frame as a binary PPM in the build folder, for review.
void savePicture(const std::string& file) {
    tesk::test::saveBackBufferPpm(*GlEnvironment::get().renderer, kWidth, kHeight, file);
}

// Where the farm shows the point `at` (in the farm's units) in a drawn frame, in window pixels;
// false when the frame was not drawn.
bool pointOnScreen(ViewScene& scene, const tesk::Vector3f& at, int32_t& x, int32_t& y) {
    GlEnvironment& env = GlEnvironment::get();
    tesk::Vector3f onScreen;
    const tesk::Matrix4f identity;
    env.host->onDraw = [&] {
        scene.frame();
        env.renderer->setupCamera(scene.getCamera());
        env.renderer->project(at, onScreen, &identity, nullptr, nullptr);
    };
    const bool drawn = env.renderer->renderFrame() == 0;
    env.host->onDraw = [&scene] { scene.frame(); };
    x = static_cast<int32_t>(onScreen.x);
    y = static_cast<int32_t>(onScreen.y);
    return drawn;
}

// Where the farm shows its tag `name`, as above; false also when the farm has no such tag.
bool tagOnScreen(ViewScene& scene, const char* name, int32_t& x, int32_t& y) {
    tesk::MOTag* tag = scene.getLocationModel() != nullptr ? scene.getLocationModel()->getTag(name) : nullptr;
    return tag != nullptr && pointOnScreen(scene, tag->position, x, y);
}

// The player's character in every outfit, child and grown-up, and the story's characters, in
// two rows drawn by a story scene without a place, for review: each must stand in its place.
TEST(StoryLineUp, EveryCharacterStandsInItsPlace) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    const std::vector<std::vector<const char*>> rows = {
        {"npc_male", "npc_male_hawaii", "npc_male_cowboy", "npc_female", "npc_female_hawaii", "npc_female_cowgirl",
         "npc_boy", "npc_girl", "npc_helper_2"},
        {"npc_grandpa", "npc_grandma", "npc_cook", "npc_mayor", "npc_trader", "npc_confect", "npc_elder", "npc_alien",
         "npc_helper_1"}};
    const char* const pictures[] = {"story_lineup_player.ppm", "story_lineup_cast.ppm"};
    const float spacing = 60.0f;
    for (size_t row = 0; row < rows.size(); ++row) {
        ViewScene scene(19);
        scene.load();
        scene.update();
        const float first = -spacing * static_cast<float>(rows[row].size() - 1) / 2.0f;
        std::vector<std::unique_ptr<tesk::MOModel>> people;
        for (const char* stem : rows[row]) {
            std::unique_ptr<tesk::MOModel> model = content->CreateModel(std::string("store/models/") + stem + ".mob");
            ASSERT_NE(model, nullptr) << stem;
            model->AddAnimation(content->LoadAnimation(std::string("store/models/animation/") + stem + "_idle.mobsa"));
            model->play("idle");
            model->transform.setTranslation({first + spacing * static_cast<float>(people.size()), 0, 0});
            scene.setCast(static_cast<int>(people.size()), model.get());
            people.push_back(std::move(model));
        }
        const tesk::Vector3f eye{0, -640, 120};
        const tesk::Vector3f target{0, 0, 50};
        scene.setZoomPresets(eye, target, eye, target);
        scene.setCamera(eye.x, eye.y, eye.z, target.x, target.y, target.z, 45.0f);
        env.host->onDraw = [&] { scene.frame(); };
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(env.renderer->renderFrame(), 0);
        }
        savePicture(pictures[row]);
        const Rgb sky = pixel(kWidth / 2, 4);
        for (size_t i = 0; i < people.size(); ++i) {
            tesk::Vector3f screen;
            const tesk::Matrix4f identity;
            env.renderer->setupCamera(scene.getCamera());
            env.renderer->project(tesk::Vector3f(first + spacing * static_cast<float>(i), 0, 55), screen, &identity,
                                  nullptr, nullptr);
            EXPECT_NE(pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)), sky) << rows[row][i];
        }
        env.host->onDraw = nullptr;
        for (int slot = 0; slot < SceneGameBrief::kCastSlots; ++slot) {
            scene.setCast(slot, nullptr);
        }
    }
}

// The story's props in a row, each playing its own animation, for review; the tiny ones are
// shown larger.
TEST(StoryLineUp, EveryPropStandsInItsPlace) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    struct Prop {
        const char* stem;
        const char* animation;  // file below store/models/animation/
        const char* play;
        float scale;
    } const props[] = {
        {"smoke_tube", "smoke_tube.mobva", "process", 1.0f},  {"ufo_glow", "ufo_glow_steal.mobva", "steal_cycle", 0.6f},
        {"ufo_sparks", "ufo_sparks.mobva", "process", 1.0f},  {"ground_ufo", "ground_ufo.mobva", "process", 0.6f},
        {"shovel", nullptr, nullptr, 1.0f},                    {"photo", nullptr, nullptr, 4.0f},
        {"qs_player_farm_kite", "qs_player_farm_kite.mobva", "process", 0.5f},
    };
    ViewScene scene(19);
    scene.load();
    scene.update();
    const float spacing = 110.0f;
    const float first = -spacing * 3.0f;
    std::vector<std::unique_ptr<tesk::MOModel>> models;
    for (const Prop& prop : props) {
        std::unique_ptr<tesk::MOModel> model = content->CreateModel(std::string("store/models/") + prop.stem + ".mob");
        ASSERT_NE(model, nullptr) << prop.stem;
        if (prop.animation != nullptr) {
            ASSERT_TRUE(model->AddAnimation(content->LoadAnimation(std::string("store/models/animation/") + prop.animation)))
                << prop.stem;
            model->play(prop.play);
            model->setLoop(true);
            model->update(0.5f);
        }
        model->scale = {prop.scale, prop.scale, prop.scale};
        model->transform.setTranslation({first + spacing * static_cast<float>(models.size()), 0,
                                         prop.stem == std::string("shovel") || prop.stem == std::string("photo") ? 90.0f : 20.0f});
        scene.setCast(static_cast<int>(models.size()), model.get());
        models.push_back(std::move(model));
    }
    const tesk::Vector3f eye{0, -760, 260};
    const tesk::Vector3f target{0, 0, 40};
    scene.setZoomPresets(eye, target, eye, target);
    scene.setCamera(eye.x, eye.y, eye.z, target.x, target.y, target.z, 45.0f);
    env.host->onDraw = [&] { scene.frame(); };
    ASSERT_EQ(env.renderer->renderFrame(), 0);
    savePicture("story_lineup_props.ppm");
    env.host->onDraw = nullptr;
    for (int slot = 0; slot < SceneGameBrief::kCastSlots; ++slot) {
        scene.setCast(slot, nullptr);
    }
}

// A footprint and a car track drawn on the plain background, seen from above.
TEST(StoryGroundMarks, AFootprintAndATrackShowWhereTheyLie) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ViewScene scene(19);
    scene.load();
    scene.update();
    tesk::MOModel walker;
    tesk::MOTag* foot = walker.addTag("tag_foot_l");
    foot->position = {0, 0, 2};
    int32_t flags = 0;
    scene.trackFootprints(walker, tesk::ContentManager::getInstance()->LoadTexture2D("store/textures/footprint/npc_trail.png", true),
                          flags);
    ASSERT_EQ(scene.footprints().size(), 1u);
    auto trail = std::make_unique<Trail>();
    trail->setUp(0, 0, 1);
    trail->setHalfWidth(12);
    trail->setColour(0xffffffffu);
    trail->loadTexture();
    ASSERT_NE(trail->getTexture(), nullptr);
    for (int x = -160; x <= 160; x += 20) {
        trail->addPoint(static_cast<float>(x), 80, 0);
    }
    scene.setTrail(0, std::move(trail));
    const tesk::Vector3f eye{0, -260, 420};
    const tesk::Vector3f target{0, 20, 0};
    scene.setZoomPresets(eye, target, eye, target);
    scene.setCamera(eye.x, eye.y, eye.z, target.x, target.y, target.z, 45.0f);
    env.host->onDraw = [&] { scene.frame(); };
    ASSERT_EQ(env.renderer->renderFrame(), 0);
    savePicture("story_ground_marks.ppm");
    env.renderer->setupCamera(scene.getCamera());
    const tesk::Matrix4f identity;
    const Rgb background = pixel(4, 4);
    for (const tesk::Vector3f& mark : {tesk::Vector3f{0, -9, 2}, tesk::Vector3f{-60, 80, 0}, tesk::Vector3f{60, 80, 0}}) {
        tesk::Vector3f screen;
        env.renderer->project(mark, screen, &identity, nullptr, nullptr);
        EXPECT_NE(pixel(static_cast<int>(screen.x), static_cast<int>(screen.y)), background) << mark.x << "," << mark.y;
    }
    env.host->onDraw = nullptr;
}

// The credits with a clock the test turns: engine-clock milliseconds and device seconds a frame.
class CreditsScene : public SceneGameBrief {
public:
    // kind: the credits, or the outro (27), whose dance the text rolls over.
    explicit CreditsScene(int32_t kind = kCredits) : SceneGameBrief(nullptr, kind) {}
    float clockMs = 33.0f;
    float frameSeconds = 1.0f / 30.0f;

protected:
    tesk::Renderer* renderer() const override { return GlEnvironment::get().renderer; }
    int32_t windowWidth() const override { return kWidth; }
    int32_t windowHeight() const override { return kHeight; }
    float frameTime() const override { return frameSeconds; }
    float clockDelta() const override { return clockMs; }
    std::unique_ptr<BriefMenu> createMenu() override { return nullptr; }
};

// How many pixels of the last frame within the rectangle are near white; one read of the frame.
int whitePixels(int left, int top, int right, int bottom) {
    tesk::gfx::Device* device = GlEnvironment::get().renderer->getDevice();
    tesk::gfx::Surface* target = nullptr;
    tesk::gfx::Surface* copy = nullptr;
    if (tesk::gfx::failed(device->getRenderTarget(0, &target))) {
        return 0;
    }
    int count = 0;
    if (!tesk::gfx::failed(device->createOffscreenPlainSurface(kWidth, kHeight, tesk::gfx::Format::X8R8G8B8,
                                                               tesk::gfx::Pool::SystemMem, &copy))) {
        tesk::gfx::LockedRect locked;
        if (!tesk::gfx::failed(device->getRenderTargetData(target, copy)) &&
            !tesk::gfx::failed(copy->lockRect(&locked, nullptr, tesk::gfx::Lock::ReadOnly))) {
            for (int y = std::max(0, top); y < std::min(kHeight, bottom); ++y) {
                const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
                for (int x = std::max(0, left); x < std::min(kWidth, right); ++x) {
                    count += row[x * 4] > 200 && row[x * 4 + 1] > 200 && row[x * 4 + 2] > 200 ? 1 : 0;
                }
            }
            copy->unlockRect();
        }
        copy->release();
    }
    target->release();
    return count;
}

tesk::GUI::Font* skinFont() {
    auto* skin = tesk::ContentManager::getInstance()->LoadSkin("store/gui/vek.moss");
    return skin != nullptr ? skin->getDefaultFont() : nullptr;
}

// The credits ride the town with the four walkers, roll the text up in white over the dark
// overlay, leave the shared font as they found it, and end alone once the text has left the
// window and the overlay has turned black.
TEST(StoryCredits, TheTextRollsUpAndTheCreditsEndAlone) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    tesk::GUI::Font* font = skinFont();
    ASSERT_NE(font, nullptr);
    font->set_colour(0xff123456u);
    font->set_outlineColour(0xff00ff00u);
    font->set_outlineWidth(3.0f);
    tesk::test::CapturedLog log;
    CreditsScene scene;
    scene.load();
    EXPECT_FLOAT_EQ(scene.getCreditsTop(), 1.1f * kHeight);
    EXPECT_FLOAT_EQ(scene.getOverlayAlpha(), 120.0f);
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    const char* const walkers[] = {"npc_elder", "npc_trader", "npc_mayor", "npc_cook"};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(scene.getCast(slot), content->LoadModel(std::string("store/models/") + walkers[slot] + ".mob"))
            << walkers[slot];
        EXPECT_NE(scene.getWalker(slot), nullptr) << walkers[slot];
    }
    env.host->onDraw = [&] { scene.frame(); };
    // Two seconds of engine time a frame bring the text on screen soon.
    scene.clockMs = 2000.0f;
    const tesk::Vector3f eyeBefore = scene.getCamera()->getPosition();
    int frames = 0;
    while (scene.getCreditsTop() > kHeight / 4 && frames < 100) {
        ASSERT_EQ(env.renderer->renderFrame(), 0);
        ++frames;
    }
    savePicture("story_credits_text.ppm");
    EXPECT_NE(scene.getCamera()->getPosition(), eyeBefore) << "the camera rides the credits path";
    EXPECT_EQ(font->get_colour(), 0xff123456u);
    EXPECT_EQ(font->get_outlineColour(), 0xff00ff00u);
    EXPECT_FLOAT_EQ(font->get_outlineWidth(), 3.0f);
    const tesk::Rect text = scene.getCreditsRect();
    const float textHeight = text.bottom - text.top;
    ASSERT_GT(textHeight, 100.0f) << "the credits run over several lines";
    // White letters on the first line, somewhere across the middle of the window.
    const int firstLine = static_cast<int>(scene.getCreditsTop() + 2.0f * 60.0f);
    const int white = whitePixels(kWidth / 4, firstLine - 40, 3 * kWidth / 4, firstLine + 60);
    EXPECT_GT(white, 20) << "the credits text shows";
    EXPECT_NE(scene.getStatus(), GAME_STATUS_EXIT);
    // The overlay turns black only once the text has left the window.
    while (scene.getOverlayAlpha() <= 120.0f && frames < 200) {
        EXPECT_NE(scene.getStatus(), GAME_STATUS_EXIT);
        ASSERT_EQ(env.renderer->renderFrame(), 0);
        ++frames;
    }
    EXPECT_LT(scene.getCreditsTop(), -textHeight);
    scene.frameSeconds = 0.25f;
    int fading = 0;
    while (scene.getStatus() != GAME_STATUS_EXIT && fading < 200) {
        ASSERT_EQ(env.renderer->renderFrame(), 0);
        ++fading;
    }
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_EXIT);
    // The rest of 135 steps of alpha at 50 a second, a quarter of a second a frame.
    EXPECT_NEAR(fading, 11, 1);
    EXPECT_FLOAT_EQ(scene.getOverlayAlpha(), 255.0f);
    EXPECT_EQ(log.entries().find("class=\"warning\""), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
    env.host->onDraw = nullptr;
}

// WCAG's relative luminance of a colour.
double luminance(const Rgb& colour) {
    double sum = 0.0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (size_t i = 0; i < 3; ++i) {
        const double c = colour[i] / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

class CreditsContrastTest : public ::testing::TestWithParam<int32_t> {};

// The credits text, thin white letters, reads over the town's snow: in every band of one line's
// height across the text, the brightest letters against the band's middle brightness (mostly
// what lies behind the letters) reach the contrast asked of body text, 4.5 to 1.
TEST_P(CreditsContrastTest, EveryLineStandsOutFromTheSnowBehindIt) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    CreditsScene scene(GetParam());
    scene.load();
    env.host->onDraw = [&] { scene.frame(); };
    scene.clockMs = 2000.0f;
    int frames = 0;
    while (scene.getCreditsTop() > kHeight / 4 && frames < 100) {
        ASSERT_EQ(env.renderer->renderFrame(), 0);
        ++frames;
    }
    // A last frame with the text held still, so that it lies where the frame shows it.
    scene.clockMs = 0.0f;
    ASSERT_EQ(env.renderer->renderFrame(), 0);
    env.host->onDraw = nullptr;
    savePicture("story_credits_contrast_" + std::to_string(GetParam()) + ".ppm");
    const std::vector<Rgb> pixels = tesk::test::backBufferPixels(*env.renderer, kWidth, kHeight);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    const tesk::Rect text = scene.getCreditsRect();
    const int top = static_cast<int>(scene.getCreditsTop());
    const int bottom = std::min(kHeight, top + static_cast<int>(text.bottom - text.top));
    constexpr int kBand = 17;
    int lines = 0;
    for (int band = std::max(0, top); band + kBand <= bottom; band += kBand) {
        std::vector<double> values;
        for (int y = band; y < band + kBand; ++y) {
            for (int x = static_cast<int>(text.left); x < static_cast<int>(text.right); ++x) {
                values.push_back(luminance(pixels[static_cast<size_t>(y * kWidth + x)]));
            }
        }
        std::sort(values.begin(), values.end());
        const double letters = values[values.size() - 1 - values.size() / 500];
        const double behind = values[values.size() / 2];
        if (letters < 0.6) {
            continue;  // a gap between lines
        }
        ++lines;
        EXPECT_GE((letters + 0.05) / (behind + 0.05), 4.5) << "the band at y " << band;
    }
    EXPECT_GT(lines, 3) << "the credits text shows";
}

INSTANTIATE_TEST_SUITE_P(RollingText, CreditsContrastTest, ::testing::Values(27, SceneGameBrief::kCredits),
                         [](const auto& info) { return info.param == 27 ? "Outro" : "Credits"; });

struct Place {
    int32_t kind;
    const char* picture;
};

// A first-time note on the farm shows its text, looked up once. (Before the test below, which
// marks the farm's notes as read.)
TEST(StoryFarm, AFirstVisitsNoteShowsItsText) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ViewScene scene(SceneGameBrief::kPlayerFarm);
    scene.load();
    scene.update();
    ASSERT_NE(scene.getFarmMenu(), nullptr);
    scene.fireEvent(10, 1, tesk::Variable());  // the gallery is clicked
    {
        // The dialogue slides in on the real-time clock.
        SteppedFrames frames(scene, SteppedFrames::Clock::kReal);
        ASSERT_TRUE(frames.draw(60));
        savePicture("story_farm_note.ppm");
    }
    // The note waits for "next": the red arrow points at it from its right.
    tesk::GUI::Window* dialogue = scene.getFarmMenu()->menus().findMenu("cutscene");
    ASSERT_NE(dialogue, nullptr);
    tesk::GUI::Control* arrow = dialogue->findControl("help_next_arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    tesk::GUI::Control* next = nullptr;
    for (tesk::GUI::Control* child : dialogue->children()) {
        if (child->GetContainer() != nullptr && next == nullptr) {
            next = child->GetContainer()->findControl("cutscene-next");
        }
    }
    ASSERT_NE(next, nullptr);
    EXPECT_GE(arrow->GetAbsoluteRect().left, next->GetAbsoluteRect().right - 1.0f);
    EXPECT_LE(arrow->GetAbsoluteRect().right, static_cast<float>(kWidth)) << "within the window";
    const std::u16string shown = scene.getFarmMenu()->shownText();
    EXPECT_EQ(std::u16string::npos, shown.find(u"Not_Found")) << tesk::toNarrowString(shown);
    const tesk::WString note = tesk::LocaleManager::getInstance()->getText("description_22");
    EXPECT_NE(std::u16string::npos, shown.find(std::u16string(note.c_str()).substr(0, 10))) << tesk::toNarrowString(shown);
    EXPECT_TRUE(scene.getFarmMenu()->isHelpDialogShown());
}

// The menus draw flat after the farm; the pick that follows the frame still finds the building
// under the pointer. A pointer that comes to rest on a building in one move lights it and names it
// from that frame, with no further move; at rest over the sky, nothing glows and no name shows
// (one jump of the pointer left the last building lit and named until the next move).
TEST(StoryFarm, ThePointerOverABuildingHoversItWithTheMenusDrawn) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ViewScene scene(SceneGameBrief::kPlayerFarm);
    scene.load();
    scene.update();
    ASSERT_NE(scene.getLocationModel(), nullptr);
    ASSERT_NE(scene.getFarmMenu(), nullptr);
    const char* const tags[] = {"tag_farm_gallery", "tag_farm_shop", "tag_farm_home", "tag_farm_paddock",
                                "tag_farm_barn"};
    for (int building = 0; building < SceneGameBrief::kHotspots; ++building) {
        SCOPED_TRACE(tags[building]);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(tagOnScreen(scene, tags[building], x, y));
        // The frame after a move picks what lies under the pointer and lights it.
        scene.onPointerMove(x, y);
        ASSERT_EQ(env.renderer->renderFrame(), 0);
        EXPECT_EQ(scene.getHoveredId(), SceneGameBrief::kHoveredHotspot + building) << x << ", " << y;
        for (int other = 0; other < SceneGameBrief::kHotspots; ++other) {
            ASSERT_NE(scene.buildingMaterial(other), nullptr);
            EXPECT_FLOAT_EQ(scene.buildingMaterial(other)->highlight, other == building ? 1.5f : 0.0f) << other;
        }
        ASSERT_NE(scene.getFarmMenu()->getHoverHint(), nullptr);
        EXPECT_TRUE(scene.getFarmMenu()->getHoverHint()->isVisible());
        if (building == 0) {
            savePicture("story_farm_glow.ppm");
        }
    }
    scene.onPointerMove(kWidth / 2, 4);
    ASSERT_EQ(env.renderer->renderFrame(), 0);
    for (int building = 0; building < SceneGameBrief::kHotspots; ++building) {
        EXPECT_FLOAT_EQ(scene.buildingMaterial(building)->highlight, 0.0f) << building;
    }
    EXPECT_FALSE(scene.getFarmMenu()->getHoverHint()->isVisible());
    env.host->onDraw = nullptr;
}

// Every building's front is picked as itself: the barn's lower wall (the gate's pick, which comes
// first, took it), the gate's posts and rails and the cows behind it as the gate.
TEST(StoryFarm, EachBuildingsFrontIsPickedAsItself) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ViewScene scene(SceneGameBrief::kPlayerFarm);
    scene.load();
    scene.update();
    env.host->onDraw = [&scene] { scene.frame(); };
    ASSERT_EQ(env.renderer->renderFrame(), 0);
    struct Spot {
        const char* what;
        tesk::Vector3f at;  // a point of its drawn front, in the farm's units
        int building;       // in the hotspots' order: gallery, shop, house, gate, barn
    };
    constexpr int kGate = 3;
    constexpr int kBarn = 4;
    const Spot spots[] = {
        {"barn, low left", {-820, 290, 30}, kBarn},     {"barn, low middle", {-700, 300, 30}, kBarn},
        {"barn, low right", {-580, 320, 30}, kBarn},    {"barn, middle", {-700, 300, 110}, kBarn},
        {"gate, left post", {-420, -120, 60}, kGate},   {"gate, right post", {-260, -120, 60}, kGate},
        {"gate, top rail", {-340, -120, 100}, kGate},   {"a cow in the paddock", {-340, -360, 40}, kGate},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(pointOnScreen(scene, spot.at, x, y));
        scene.onPointerMove(x, y);
        ASSERT_EQ(env.renderer->renderFrame(), 0);
        EXPECT_EQ(scene.getHoveredId(), SceneGameBrief::kHoveredHotspot + spot.building) << "at " << x << ", " << y;
    }
    env.host->onDraw = nullptr;
}

// The player's own farm lies under the farm menu: a click on a building opens its screen, Esc
// closes that screen first and only then leaves the farm.
TEST(StoryFarm, BuildingsOpenTheirScreensAndEscClosesThemBeforeLeaving) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    tesk::test::CapturedLog log;
    // The farm's first-time notes (hints 35 to 40) have been read: a click goes to the farm.
    for (int hint = 35; hint <= 40; ++hint) {
        ProfileManager::getInstance()->setHintShown(hint);
    }
    ViewScene scene(SceneGameBrief::kPlayerFarm);
    scene.load();
    scene.update();
    ASSERT_NE(scene.getFarmMenu(), nullptr);
    EXPECT_EQ(scene.getMenu(), nullptr) << "the farm menu takes the brief menu's place";
    struct Row {
        int32_t hotspot;  // in the scene's order: gallery, shop, home, paddock, barn
        int32_t screen;
    };
    const Row rows[] = {{0, AchievementsMenu::kAchieveBook},
                        {1, AchievementsMenu::kCollectionExchange},
                        {2, AchievementsMenu::kCustomization},
                        {3, AchievementsMenu::kAnimalBook},
                        {4, AchievementsMenu::kCollectionList}};
    constexpr uint32_t kEsc = 27u << 16;
    for (const Row& row : rows) {
        scene.setHoveredId(SceneGameBrief::kHoveredHotspot + row.hotspot);
        scene.onPointerUp(kWidth / 2, kHeight / 2, 1);
        EXPECT_EQ(scene.getFarmMenu()->getOpenSubScreen(), row.screen) << "hotspot " << row.hotspot;
        scene.onKeyUp(kEsc, 0, 0);
        EXPECT_FALSE(scene.getFarmMenu()->isSubScreenOpen()) << "hotspot " << row.hotspot;
        EXPECT_NE(scene.getStatus(), GAME_STATUS_EXIT) << "Esc closed the screen, not the farm";
    }
    scene.onKeyUp(kEsc, 0, 0);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_EXIT);
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
}

class StoryPlaceTest : public ::testing::TestWithParam<Place> {};

// Each place from its first camera preset: ground fills the bottom, characters stand.
TEST_P(StoryPlaceTest, ThePlaceIsDrawn) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ProfileManager* profile = ProfileManager::getInstance();
    // Levels up to the lids where the last characters join, so that every place shows its
    // whole cast.
    std::string levels = "<levels>";
    for (int lid : {8, 21, 36, 51, 66, 81, 90}) {
        levels += "<level lid=\"" + std::to_string(lid) + "\" name=\"view_" + std::to_string(lid) + "\"/>";
    }
    tesk::ResourceData table("store/levels.xml", levels + "</levels>");
    profile->updateData(table);
    profile->resetProgress();
    for (LevelInfo* level : profile->getAllLevels()) {
        level->flags |= LevelInfo::kUnlocked;
    }
    {
        tesk::test::CapturedLog log;
        ViewScene scene(GetParam().kind);
        scene.load();
        scene.update();
        ASSERT_NE(scene.emitters().get("root"), nullptr) << "the place's particles";
        // The grand farm notes its loading steps as warnings by design.
        const std::string entries = log.entriesWithoutWarnings(tesk::test::CapturedLog::grandFarmSteps());
        EXPECT_EQ(entries.find("class=\"warning\""), std::string::npos) << entries;
        EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
        ASSERT_NE(scene.getLocationModel(), nullptr);
        env.particles.count = 0;
        {
            // Two seconds of the world clock, on which the particles rise and fall.
            SteppedFrames frames(scene, SteppedFrames::Clock::kWorld);
            ASSERT_TRUE(frames.draw(40));
        }
        savePicture(GetParam().picture);
        EXPECT_GT(env.particles.count, 0) << "the place's particles are drawn";
        EXPECT_NE(pixel(kWidth / 2, kHeight - 8), (Rgb{0x00, 0xa2, 0xe8})) << "the ground is drawn";
        env.host->onDraw = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Places, StoryPlaceTest,
                         ::testing::Values(Place{4, "story_town.ppm"}, Place{5, "story_grand_farm.ppm"},
                                           Place{6, "story_player_farm.ppm"}, Place{7, "story_village.ppm"},
                                           Place{30, "story_credits.ppm"}),
                         [](const auto& info) { return std::to_string(info.param.kind); });

// The quick scenes of the town, the grand farm and the village, with the brief menu the game
// makes: its "exit" leaves the place, as Esc does.
TEST(StoryQuickScenes, ExitLeavesThePlace) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    for (int32_t kind : {SceneGameBrief::kTown, SceneGameBrief::kGrandFarm, SceneGameBrief::kVillage}) {
        SCOPED_TRACE(kind);
        ViewScene scene(kind, true);
        scene.load();
        ASSERT_NE(scene.getMenu(), nullptr);
        scene.update();
        env.host->onDraw = [&] { scene.frame(); };
        ASSERT_EQ(env.renderer->renderFrame(), 0);
        env.host->onDraw = nullptr;
        tesk::GUI::Window* brief = scene.getMenu()->menus().findMenu("brief");
        ASSERT_NE(brief, nullptr);
        tesk::GUI::Control* exit = brief->findControl("exit");
        ASSERT_NE(exit, nullptr);
        ASSERT_TRUE(exit->isVisible());
        const tesk::Rect r = exit->GetAbsoluteRect();
        const auto x = static_cast<int32_t>((r.left + r.right) / 2.0f);
        const auto y = static_cast<int32_t>((r.top + r.bottom) / 2.0f);
        scene.onPointerMove(x, y);
        scene.onPointerDown(x, y, 1);
        scene.onPointerUp(x, y, 1);
        EXPECT_EQ(scene.getStatus(), GAME_STATUS_EXIT);
    }
}

// The snow of the town falls behind the menus: a question over the square shows no flake, the
// same with the particles drawn as without them.
TEST(StoryQuickScenes, ParticlesFallBehindTheMenus) {
    GlEnvironment& env = GlEnvironment::get();
    ASSERT_NE(env.window->getNativeWindow(), nullptr) << env.window->error();
    ViewScene scene(SceneGameBrief::kTown, true);
    scene.load();
    ASSERT_NE(scene.getMenu(), nullptr);
    scene.update();
    scene.getMenu()->askSkip();
    env.particles.count = 0;
    SteppedFrames frames(scene, SteppedFrames::Clock::kWorld);
    ASSERT_TRUE(frames.draw(60));
    ASSERT_GT(env.particles.count, 0);
    savePicture("story_town_question.ppm");
    tesk::GUI::Window* question = scene.getMenu()->menus().findMenu("confirmation");
    ASSERT_NE(question, nullptr);
    tesk::GUI::Control* panel = question->findControl("confirmation-window");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    // The panel's inside, clear of its frame and its buttons' rims.
    const tesk::Rect r = panel->GetAbsoluteRect();
    const int left = static_cast<int>(r.left + 0.1f * (r.right - r.left));
    const int right = static_cast<int>(r.right - 0.1f * (r.right - r.left));
    const int top = static_cast<int>(r.top + 0.3f * (r.bottom - r.top));
    const int bottom = static_cast<int>(r.top + 0.55f * (r.bottom - r.top));
    const auto inside = [&] {
        const std::vector<Rgb> frame = tesk::test::backBufferPixels(*env.renderer, kWidth, kHeight);
        std::vector<Rgb> pixels;
        for (int y = top; y < bottom && !frame.empty(); ++y) {
            for (int x = left; x < right; ++x) {
                pixels.push_back(frame[static_cast<size_t>(y * kWidth + x)]);
            }
        }
        return pixels;
    };
    const std::vector<Rgb> withParticles = inside();
    env.renderer->setOptionBool(tesk::Renderer::kOptionParticles, false);
    ASSERT_TRUE(frames.draw(1));
    const std::vector<Rgb> without = inside();
    env.renderer->setOptionBool(tesk::Renderer::kOptionParticles, true);
    EXPECT_TRUE(withParticles == without) << "a flake shows over the question";
}

}  // namespace
}  // namespace vek::test
