// Each finished cut scene played headless on the shipped content (Mesa llvmpipe, 1/30 s frames)
// with its real dialogue window: "next" is clicked through the menu's pointer route, every line
// must show in its table's order with its speaker on screen, the bars must frame the picture, the
// last frame must be black and the scene must hand over once. A second pass skips at a random
// frame. Each run writes a contact sheet "contact-sheets/<cut scene>.png" to the build folder.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../graphics/RenderTestHost.h"
#include "../../tools/pictures/Canvas.h"
#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "core/Utf.h"
#include "graphics/Camera.h"
#include "graphics/MP_Manager.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/TextureLoader.h"
#include "gui/Container.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/skin/SkinLoader.h"
#include "hud/Popup.h"
#include "level/GameStatus.h"
#include "model/ProfileManager.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/OffscreenWindow.h"
#include "platform/gfx/Surface.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "script/ScriptLoader.h"
#include "sound/SoundLoader.h"
#include "sound/al/OpenALSoundManager.h"
#include "story/BriefMenu.h"
#include "story/CutScenePlayer.h"
#include "story/CutsceneMenu.h"
#include "story/SceneGameBrief.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// A small 16:9 window: every check reads the picture's shape (bars, black, speakers in view), and
// the software renderer draws it in a quarter of the time of a 1280 x 720 one.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Half the window in each direction, so a thumbnail keeps the 16:9 shape and its sampling lands on
// whole pixels, taking every second one.
constexpr int kThumbWidth = 320;
constexpr int kThumbHeight = 180;
constexpr int kCaption = 22;
// Whole milliseconds for the tick clock, slightly under the 1/30 s step the scene is given: over
// 90 frames the clock gains 2970 ms while the scene steps through 3 s.
constexpr uint32_t kFrameMs = 33;

// Everything a scene needs around it, built once per process and shared by the tests. The engine's
// managers are singletons, so a second World would register the loaders and replace the renderer
// over the first one's.
struct World {
    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::test::RenderTestHost> host;
    // Borrowed: the device manager owns the scene manager once the constructor has moved it there.
    // Kept because grab() needs the DirectX 9 type to reach the device.
    tesk::DirectX9SceneManager* direct = nullptr;
    std::unique_ptr<tesk::OpenALSoundManager> sound;
    // The time the engine's timer reads, in milliseconds. It stands still until a test adds
    // kFrameMs, so slow rendering cannot change what a scene does.
    uint32_t now = 1000;

    World() {
        // The window comes first because the host is built on its native handle.
        window = std::make_unique<tesk::gfx::OffscreenWindow>(kWidth, kHeight);
        host = std::make_unique<tesk::test::RenderTestHost>(kWidth, kHeight, window->getNativeWindow());
        tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
        dm->setWindowSize(kWidth, kHeight);
        auto owned = std::make_unique<tesk::DirectX9SceneManager>(host.get());
        // The raw pointer is taken before the move below empties the unique_ptr.
        direct = owned.get();
        owned->loadDirect3D();
        owned->onApplicationInit();
        dm->setRenderer(std::move(owned));
        dm->setRendererType(tesk::DeviceManager::kRendererDirect3D9);
        // The world is z-up, as the hub's frame leaves the renderer before any story scene.
        dm->getRenderer()->setUpDirection(0.0f, 0.0f, 1.0f);
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        // The popup class and the loaders are registered before anything is loaded through the
        // content manager; the libraries, the text table and the menu at the end of this
        // constructor rely on them.
        tesk::GUI::ControlFactory::getInstance()->registerClass(Popup::kClassName, createPopup);
        tesk::GUI::FontLoader::registerWith(*content);
        tesk::GUI::SkinLoader::registerWith(*content);
        tesk::ScriptLoader::registerWith(*content);
        tesk::TextureLoader::registerWith(*content, dm->getRenderer(), [] { return -1; });
        tesk::ModelLoader::registerAll(*content, dm->getRenderer());
        sound = std::make_unique<tesk::OpenALSoundManager>();
        tesk::SoundLoader::registerWith(*content, *sound);
        tesk::MP_Manager::getInstance()->loadDefaultLibrary(*content);
        tesk::LocaleManager::getInstance()->loadTable(*content);
        // The expected lines are read from this same locale manager, so the texts compared in the
        // tests follow whatever language is chosen here.
        tesk::LocaleManager::getInstance()->setLanguage("English");
        tesk::Timer* timer = tesk::Timer::getInstance();
        // Installed before the clocks start, so that they begin on the simulated time. The lambda
        // holds this World's address, which stays valid because get() never deletes the object.
        timer->setTickSource([this] { return now; });
        timer->start(tesk::Timer::kRealClock);
        timer->start(tesk::Timer::kWorldClock);
        // The skin's fonts report their atlas sizes once, as at the game's start-up.
        BriefMenu(nullptr).load();
    }
    // Hands out the pointer itself by reference: get() can fill it in, and the environment can see
    // whether a World exists without creating one.
    static World*& instance() {
        static World* world = nullptr;
        return world;
    }
    // Builds the World on first use. The tests check for missing content before they call this, so
    // a run in which they are all skipped opens neither window nor sound device. The object is
    // left alive until the process ends.
    static World& get() {
        if (instance() == nullptr) {
            instance() = new World();
        }
        return *instance();
    }
    tesk::Renderer* renderer() const { return tesk::DeviceManager::getInstance()->getRenderer(); }
};

// The sound device closes before the process ends: OpenAL's own clean-up at exit races its mixer.
class WorldEnvironment : public ::testing::Environment {
public:
    // Runs after the last test. It asks instance() and not get(), which would build a whole World
    // just to close its sound. The rest of the World is left as it is.
    void TearDown() override {
        if (World::instance() != nullptr) {
            World::instance()->sound.reset();
        }
    }
};
// Registered during static initialisation, before the tests start. GoogleTest takes ownership of
// the environment and deletes it, so nothing here may; the constant merely gives the call a place
// to run.
const ::testing::Environment* const kWorldEnvironment = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

// The real scene with its two time sources replaced by fixed steps, so that a given frame number
// means the same moment in every run, however long the software renderer takes.
class RunScene : public SceneGameBrief {
public:
    explicit RunScene(int32_t kind) : SceneGameBrief(nullptr, kind) {}

protected:
    float frameTime() const override { return 1.0f / 30.0f; }
    // In milliseconds, and the same amount that the tests add to World::now before each frame;
    // change one and the scene's clock drifts from the timer's.
    float clockDelta() const override { return static_cast<float>(kFrameMs); }
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// One cell of the contact sheet. writeSheet() copies the pixels by the thumbnail constants without
// checking their size, so a Shot should come from thumbnail().
struct Shot {
    std::vector<uint8_t> pixels;  // kThumbWidth x kThumbHeight RGBA
    std::string caption;
};

// The frame as RGBA, top row first.
std::vector<uint8_t> grab() {
    // Full size and zeroed from the start, so a caller can still index the frame with at() when
    // the read-back reports a failure.
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
    tesk::gfx::Device* device = World::get().direct->getDevice();
    tesk::gfx::Surface* target = nullptr;
    tesk::gfx::Surface* copy = nullptr;
    if (tesk::gfx::failed(device->getRenderTarget(0, &target)) ||
        tesk::gfx::failed(device->createOffscreenPlainSurface(kWidth, kHeight, tesk::gfx::Format::X8R8G8B8,
                                                             tesk::gfx::Pool::SystemMem, &copy))) {
        ADD_FAILURE() << "no read-back";
        return frame;
    }
    // The render target is copied to a system-memory surface first, because that one can be locked
    // and read by the CPU.
    device->getRenderTargetData(target, copy);
    tesk::gfx::LockedRect locked;
    if (!tesk::gfx::failed(copy->lockRect(&locked, nullptr, tesk::gfx::Lock::ReadOnly))) {
        for (int y = 0; y < kHeight; ++y) {
            // Rows are stepped by the surface's pitch, which may be larger than kWidth * 4 when
            // the driver pads them; the output is packed tightly.
            const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* out = &frame[(size_t(y) * kWidth + size_t(x)) * 4];
                // X8R8G8B8 lies in memory as blue, green, red, unused. Bytes 10, 20, 30, x
                // therefore become 30, 20, 10, 255; alpha is set by hand since the fourth byte
                // carries no meaning.
                out[0] = row[x * 4 + 2];
                out[1] = row[x * 4 + 1];
                out[2] = row[x * 4];
                out[3] = 255;
            }
        }
        copy->unlockRect();
    }
    // Both surfaces came with a reference that belongs to this function, the render target
    // included, so each is released here.
    copy->release();
    target->release();
    return frame;
}

// No bounds check: x must be within 0 to kWidth - 1 and y within 0 to kHeight - 1. Pixel (320, 1)
// starts at byte (1 * 640 + 320) * 4 = 3840.
Rgb at(const std::vector<uint8_t>& frame, int x, int y) {
    const uint8_t* p = &frame[(size_t(y) * kWidth + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

// Near-black counts too, which leaves room for small rounding in the renderer. All three channels
// must be under 20: (19, 19, 19) is dark, (0, 0, 20) is not.
bool dark(Rgb c) { return c.r < 20 && c.g < 20 && c.b < 20; }

Shot thumbnail(const std::vector<uint8_t>& frame, const std::string& caption) {
    Shot shot;
    shot.caption = caption;
    shot.pixels.resize(size_t(kThumbWidth) * kThumbHeight * 4);
    for (int y = 0; y < kThumbHeight; ++y) {
        for (int x = 0; x < kThumbWidth; ++x) {
            // Nearest pixel, no averaging: thumbnail pixel (10, 5) takes frame pixel (20, 10). The
            // multiplication comes first because x / kThumbWidth alone would be 0 in integers.
            const int sx = x * kWidth / kThumbWidth;
            const int sy = y * kHeight / kThumbHeight;
            std::copy_n(&frame[(size_t(sy) * kWidth + size_t(sx)) * 4], 4, &shot.pixels[(size_t(y) * kThumbWidth + size_t(x)) * 4]);
        }
    }
    return shot;
}

// Thumbnails in rows of four, each with its caption underneath.
void writeSheet(const std::vector<Shot>& shots, const std::string& name) {
    const int columns = 4;
    // Rounded up so that a part-filled last row gets its space: 9 shots give (9 + 3) / 4 = 3 rows.
    const int rows = static_cast<int>((shots.size() + columns - 1) / columns);
    const int cellHeight = kThumbHeight + kCaption;
    const int width = columns * kThumbWidth;
    // At least one row, so that an empty list still makes an image with a valid height, 1280 x 202
    // here.
    const int height = std::max(1, rows) * cellHeight;
    // Filled with 255, opaque white, which is what the unused cells of the last row show.
    std::vector<uint8_t> sheet(size_t(width) * height * 4, 255);
    for (size_t i = 0; i < shots.size(); ++i) {
        // Shot 5 goes to column 1 of row 1: left = 320, top = 202.
        const int left = static_cast<int>(i % columns) * kThumbWidth;
        const int top = static_cast<int>(i / columns) * cellHeight;
        for (int y = 0; y < kThumbHeight; ++y) {
            // One thumbnail row at a time, since neighbouring rows of a cell lie a whole sheet
            // width apart in the buffer.
            std::copy_n(&shots[i].pixels[size_t(y) * kThumbWidth * 4], kThumbWidth * 4,
                        &sheet[(size_t(top + y) * width + size_t(left)) * 4]);
        }
        // The caption is drawn on a canvas of its own, as wide as the cell, and its rows are then
        // copied in directly below the thumbnail's.
        quorlund::pictures::Canvas caption(kThumbWidth, kCaption);
        caption.fill(0xff202020);
        caption.text(shots[i].caption, 4, 16, 13, 0xffffffff);
        const std::vector<uint8_t> text = caption.rgba();
        for (int y = 0; y < kCaption; ++y) {
            std::copy_n(&text[size_t(y) * kThumbWidth * 4], kThumbWidth * 4,
                        &sheet[(size_t(top + kThumbHeight + y) * width + size_t(left)) * 4]);
        }
    }
    // Relative to the working directory. A folder that already exists is no error, so repeated
    // runs simply overwrite their sheets.
    std::filesystem::create_directories("contact-sheets");
    png_image image{};
    // libpng's simplified API checks this version field, and the rest of the struct must start
    // zeroed, hence the empty braces above.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const std::string path = "contact-sheets/" + name + ".png";
    // The call returns 0 on failure. The second 0 is the row stride and means tightly packed rows,
    // which is how the sheet is laid out.
    EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, sheet.data(), 0, nullptr), 0) << path;
}

tesk::GUI::Control* findIn(tesk::GUI::Container* container, const char* name) {
    // Ends the recursion: a child without a container of its own passes null here.
    if (container == nullptr) {
        return nullptr;
    }
    // The container's own lookup goes first, then each child's subtree in order, so with duplicate
    // names the first match on that path wins.
    if (tesk::GUI::Control* found = container->findControl(name)) {
        return found;
    }
    for (tesk::GUI::Control* child : container->children()) {
        if (tesk::GUI::Control* found = findIn(child->GetContainer(), name)) {
            return found;
        }
    }
    return nullptr;
}

tesk::GUI::Control* control(BriefMenu& menu, const char* window, const char* name) {
    // Gives null both for an unknown window and for an unknown control. clickOn() turns that into
    // a failure, shownText() into an empty text.
    tesk::GUI::Window* root = menu.menus().findMenu(window);
    return root != nullptr ? findIn(root, name) : nullptr;
}

// A click on a control of the menu through the scene's pointer route.
void clickOn(SceneGameBrief& scene, tesk::GUI::Control* target) {
    // A fatal assertion returns from this helper only; the calling test carries on with its next
    // statement.
    ASSERT_NE(target, nullptr);
    const tesk::Rect r = target->GetAbsoluteRect();
    // The middle of the control, cut to whole pixels: edges at 100 and 141 give 120. Move, press
    // and release all use this one point, so the press and the release fall on the same control.
    const auto x = static_cast<int32_t>((r.left + r.right) / 2.0f);
    const auto y = static_cast<int32_t>((r.top + r.bottom) / 2.0f);
    scene.onPointerMove(x, y);
    scene.onPointerDown(x, y, 1);
    scene.onPointerUp(x, y, 1);
}

// One expected line of dialogue. The speaker is the number the menu reports; the key carries a
// leading "$" that has to be skipped (key + 1) before the text is looked up.
struct Line {
    int32_t speaker;
    const char* key;
};

// One row of the table at the end. The name becomes both the test's suffix and the sheet's file
// name, so it must be unique and hold only letters, digits and underscores.
struct CutSceneRun {
    const char* name;
    // The scene's own number, which differs from the one in its name: "cut_scene_4" is kind 12.
    // slotOf() branches on it as well.
    int32_t kind;
    // In the order they must appear. Empty for a scene without dialogue, which is then checked for
    // its ending alone.
    std::vector<Line> lines;
    // The limit for the whole scene at 30 frames a second, so 1800 is one minute. The skip test
    // also draws its frame from the first quarter of it.
    int maxFrames;
    // Content another part of the story ships; the run waits for it.
    std::vector<const char*> needs;
};

// The first piece of content a run needs that the build does not hold, or "".
std::string missingContent(const CutSceneRun& run) {
    // Paths are relative to the working directory. The first missing one is enough, as it is just
    // named in the skip message.
    for (const char* file : run.needs) {
        if (!std::filesystem::exists(file)) {
            return file;
        }
    }
    return "";
}

// The cast slot (1-based) that each speaker stands in, per cut scene.
int slotOf(int32_t kind, int32_t speaker) {
    // At the player's farm and in the village the player stands in slot 2 or 1.
    if (kind == 12 || kind == 23) {
        return speaker == CutScenePlayer::kPlayer ? 2 : 1;
    }
    if (kind == 26) {
        // A single cast slot, whoever speaks.
        return 1;
    }
    if (kind == 17 || kind == 18 || kind == 14 || kind == 15) {
        return speaker == CutScenePlayer::kPlayer ? 1 : 2;
    }
    if (kind == 16) {
        return speaker == CutScenePlayer::kPlayer ? 1 : speaker == CutScenePlayer::kChef ? 2 : 3;
    }
    if (kind == 24) {
        switch (speaker) {
            case CutScenePlayer::kMayor: return 2;
            case CutScenePlayer::kAlien: return 5;
            case CutScenePlayer::kGranddad: return 7;
            case CutScenePlayer::kTrader: return 8;
            default: return 9;
        }
    }
    // The remaining kinds share one layout. Several speakers map to slot 4, which works because no
    // run that gets here has more than one speaker besides 11, 1 and 2.
    switch (speaker) {
        case CutScenePlayer::kGranddad: return 1;
        case CutScenePlayer::kGrandma: return 2;
        case CutScenePlayer::kPlayer: return 3;
        case CutScenePlayer::kRobot: return 4;
        case CutScenePlayer::kTrader: return 4;
        case CutScenePlayer::kAlien: return 4;
        // No slot known. Callers subtract 1 to index the cast, so a new speaker needs its case
        // here before it appears in a run's lines.
        default: return 0;
    }
}

std::u16string shownText(BriefMenu& menu) {
    // The cast yields null for a missing control as well as for one that is not a label; both read
    // as an empty text, the same as a label with no text set.
    auto* label = dynamic_cast<tesk::GUI::Label*>(control(menu, "cutscene", "cutscene-text"));
    return label != nullptr && label->get_text() != nullptr ? std::u16string(label->get_text()) : u"";
}

// Where a point of the stage shows in the window, through the scene's camera.
tesk::Vector3f onWindow(SceneGameBrief& scene, const tesk::Vector3f& point) {
    tesk::Renderer* r = World::get().renderer();
    // The camera is set on every call because it moves during a scene and project() works with the
    // renderer's current one.
    r->setupCamera(scene.getCamera());
    // The points passed in are already in world space, so the world transform is the identity.
    const tesk::Matrix4f identity;
    tesk::Vector3f screen;
    r->project(point, screen, &identity, nullptr, nullptr);
    return screen;
}

// The player's character stands clear of the dialogue's panel where it rests: from its feet to
// its chest above the panel's top edge, or beside it.
void expectClearOfPanel(SceneGameBrief& scene, tesk::MOModel* model, const char* line) {
    ASSERT_NE(model, nullptr) << line;
    // The panel's constants are fractions of the window; multiplied by its size they can be
    // compared with the projected pixels.
    const float top = CutsceneMenu::kPanelLowTop * kHeight;
    const float left = CutsceneMenu::kPanelLeft * kWidth;
    const float right = (CutsceneMenu::kPanelLeft + CutsceneMenu::kPanelWidth) * kWidth;
    const tesk::Vector3f feet = onWindow(scene, model->transform.getTranslation());
    // The world is z-up and the model's origin is taken as its feet, so 60 units along z gives the
    // chest.
    const tesk::Vector3f chest = onWindow(scene, model->transform.getTranslation() + tesk::Vector3f(0, 0, 60));
    // Feet and chest must both lie beyond the same edge; a figure leaning across the edge does not
    // count as beside the panel.
    const bool beside = std::max(feet.x, chest.x) < left || std::min(feet.x, chest.x) > right;
    // Window y grows downwards, so a smaller y is higher up. Testing the feet is enough for the
    // upright figure, since its chest shows above them.
    EXPECT_TRUE(beside || feet.y < top) << line << ": the player's feet at " << feet.x << ", " << feet.y
                                        << " behind the panel from " << top;
}

bool onScreen(SceneGameBrief& scene, tesk::MOModel* model) {
    // A missing cast member counts as off screen, so the caller's expectation fails with the
    // line's key in its message.
    if (model == nullptr) {
        return false;
    }
    tesk::Renderer* r = World::get().renderer();
    r->setupCamera(scene.getCamera());
    const tesk::Matrix4f identity;
    tesk::Vector3f screen;
    const tesk::Vector3f chest = model->transform.getTranslation() + tesk::Vector3f(0, 0, 60);
    r->project(chest, screen, &identity, nullptr, nullptr);
    // Besides the window's edges, the depth must lie between the near and far planes, which rules
    // out a point behind the camera. Only the position is judged, not whether something stands in
    // front of it.
    return screen.x > 0 && screen.x < kWidth && screen.y > 0 && screen.y < kHeight && screen.z > 0 && screen.z < 1;
}

void prepareProfile() {
    // The profile is a singleton that outlives each scene; resetting it keeps one test's progress
    // from changing the next.
    ProfileManager* profile = ProfileManager::getInstance();
    profile->resetProgress();
    profile->setCharacter(0);
}

// Holds no state of its own: each test takes its row from GetParam() and the shared engine from
// World::get().
class CutSceneRunTest : public ::testing::TestWithParam<CutSceneRun> {};

TEST_P(CutSceneRunTest, PlaysThroughOnItsClicksAndHandsOverOnce) {
    const CutSceneRun& run = GetParam();
    if (const std::string missing = missingContent(run); !missing.empty()) {
        GTEST_SKIP() << "'" << missing << "' is not shipped yet";
    }
    World& world = World::get();
    ASSERT_NE(world.window->getNativeWindow(), nullptr) << world.window->error();
    prepareProfile();
    // Opened before the scene is built, so that the messages of its loading are captured too.
    tesk::test::CapturedLog log;
    // Declared outside the block so that the sheet can be written after the scene is gone. A
    // failed EXPECT still gets its sheet; a failed ASSERT leaves the test before that.
    std::vector<Shot> shots;
    {
        RunScene scene(run.kind);
        scene.load();
        ASSERT_NE(scene.getMenu(), nullptr);
        ASSERT_NE(scene.getCutScenePlayer(), nullptr);
        BriefMenu& menu = *scene.getMenu();
        CutScenePlayer& player = *scene.getCutScenePlayer();
        // Drawing drives the scene: each renderFrame() in the loop below runs one scene.frame()
        // through this hook.
        world.host->onDraw = [&] { scene.frame(); };
        std::vector<std::u16string> texts;
        for (const Line& line : run.lines) {
            // Same index as run.lines; the + 1 drops the key's "$".
            texts.push_back(tesk::LocaleManager::getInstance()->getText(line.key + 1));
        }
        // Also the index of the next line to wait for. It moves on by exact match alone, so a line
        // that is left out or comes early stalls it, and the count after the loop fails.
        size_t shown = 0;  // lines seen so far
        int lineFrame = 0;
        // No phase seen yet; any other value in the first frame counts as a change and gets a
        // shot.
        int lastPhase = -1;
        int ends = 0;
        bool barsChecked = false;
        std::vector<uint8_t> frame;
        int f = 0;
        for (; f < run.maxFrames; ++f) {
            // The order matters: the tick moves, the timer picks it up, and only then is the frame
            // drawn with the new time.
            world.now += kFrameMs;
            tesk::Timer::getInstance()->update();
            ASSERT_EQ(world.renderer()->renderFrame(), tesk::gfx::Err::Ok);
            const float seconds = static_cast<float>(f) / 30.0f;
            char clock[32];
            std::snprintf(clock, sizeof clock, "%.1f s", seconds);
            // Looked at before anything else, so the frame grabbed here is the last one, which is
            // judged for blackness after the loop. The break holds ends at 0 or 1; that nothing is
            // handed over again shows in the extra frame further down.
            if (scene.getStatus() == GAME_STATUS_START_GAME_AFTER_CUT_SCENE) {
                ++ends;
                frame = grab();
                shots.push_back(thumbnail(frame, std::string(clock) + "  end"));
                break;
            }
            // Every three seconds while a stage plays.
            for (int k = 1; k <= CutScenePlayer::kStages; ++k) {
                // Frames 45, 135, 225 and so on, which is 1.5 s, 4.5 s, 7.5 s. The first playing
                // stage gives the label and the break prevents a second shot of the same frame.
                if (player.stage(k) != nullptr && player.stage(k)->isPlaying() && f % 90 == 45) {
                    frame = grab();
                    shots.push_back(thumbnail(frame, std::string(clock) + "  stage " + std::to_string(k)));
                    break;
                }
            }
            if (player.phase() != lastPhase) {
                lastPhase = player.phase();
                frame = grab();
                shots.push_back(thumbnail(frame, std::string(clock) + "  phase " + std::to_string(lastPhase)));
            }
            const std::u16string text = shownText(menu);
            if (shown < texts.size() && menu.isDialogShown() && text == texts[shown]) {
                const Line& line = run.lines[shown];
                // A speaker still waiting to take over goes before the current one; 0 means that
                // none is waiting.
                EXPECT_EQ(menu.getPendingSpeaker() != 0 ? menu.getPendingSpeaker() : menu.getSpeaker(), line.speaker)
                    << line.key;
                // slotOf() counts from 1 and getCast() from 0: slot 2 is getCast(1).
                EXPECT_TRUE(onScreen(scene, scene.getCast(slotOf(run.kind, line.speaker) - 1))) << line.key << " speaker on screen";
                // The player arrives in the first cut scene and talks all through it.
                if (run.kind == 8) {
                    expectClearOfPanel(scene, scene.getCast(slotOf(run.kind, CutScenePlayer::kPlayer) - 1), line.key);
                }
                frame = grab();
                shots.push_back(thumbnail(frame, std::string(clock) + "  " + (line.key + 1)));
                // Once per run, at the first line. Row 1 and row 358 are each one pixel in from
                // the picture's edge, at the middle column.
                if (!barsChecked) {
                    barsChecked = true;
                    EXPECT_TRUE(dark(at(frame, kWidth / 2, 1))) << "the top bar";
                    EXPECT_TRUE(dark(at(frame, kWidth / 2, kHeight - 2))) << "the bottom bar";
                }
                ++shown;
                lineFrame = f;
            }
            // Read a line for a second and a half, then "next".
            if (shown > 0 && menu.isDialogShown() && f - lineFrame == 45) {
                clickOn(scene, control(menu, "cutscene", "cutscene-next"));
            }
        }
        EXPECT_EQ(shown, run.lines.size()) << "every line shows in its order";
        EXPECT_EQ(ends, 1) << "ends within " << run.maxFrames << " frames";
        // The check below indexes into the frame, which stays empty if no shot was ever taken.
        ASSERT_FALSE(frame.empty());
        // Cut scene 4 hands over without waiting for the fade.
        if (run.kind != 12) {
            EXPECT_TRUE(dark(at(frame, kWidth / 2, kHeight / 2))) << "the last frame is black";
        }
        // The hand-over stays: one more frame changes nothing.
        const size_t depth = scene.statusStack().size();
        world.now += kFrameMs;
        tesk::Timer::getInstance()->update();
        ASSERT_EQ(world.renderer()->renderFrame(), tesk::gfx::Err::Ok);
        EXPECT_EQ(scene.statusStack().size(), depth);
        EXPECT_EQ(scene.getStatus(), GAME_STATUS_START_GAME_AFTER_CUT_SCENE);
        // The hook refers to the scene of this block, so it is removed before the scene is
        // destroyed.
        world.host->onDraw = nullptr;
        // The cut scene's load and play add nothing but the grand farm's loading notes; the menu's
        // teardown notes come after.
        const std::string entries = log.entriesWithoutWarnings(tesk::test::CapturedLog::grandFarmSteps());
        // Warnings are searched after the expected farm notes are filtered out, errors in the
        // unfiltered log, so that the filter can never hide an error.
        EXPECT_EQ(entries.find("class=\"warning\""), std::string::npos) << entries;
        EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
    }
    writeSheet(shots, run.name);
}

TEST_P(CutSceneRunTest, EscAnsweredWithOkSkipsAtAnyFrame) {
    const CutSceneRun& run = GetParam();
    if (const std::string missing = missingContent(run); !missing.empty()) {
        GTEST_SKIP() << "'" << missing << "' is not shipped yet";
    }
    World& world = World::get();
    ASSERT_NE(world.window->getNativeWindow(), nullptr) << world.window->error();
    prepareProfile();
    // Seeded by the kind, 8 * 7919 = 63352 for the first row, so the frame differs between scenes
    // but a failure repeats on the next run.
    std::mt19937 random(run.kind * 7919u);
    // Both ends are included: 1800 frames give 5 to 450. Starting at 5 leaves the scene a few
    // frames to get going, and a quarter of the limit aims well before its natural end.
    const int at = std::uniform_int_distribution<int>(5, run.maxFrames / 4)(random);
    RunScene scene(run.kind);
    scene.load();
    ASSERT_NE(scene.getMenu(), nullptr);
    world.host->onDraw = [&] { scene.frame(); };
    // Stays -1 if the scene never hands over, which the comparison at the end then reports.
    int ended = -1;
    // The skip needs three frames after the key; the rest is slack, and a skip that does not work
    // stops here rather than playing the scene out.
    for (int f = 0; f < at + 30; ++f) {
        world.now += kFrameMs;
        tesk::Timer::getInstance()->update();
        ASSERT_EQ(world.renderer()->renderFrame(), tesk::gfx::Err::Ok);
        // Checked before the input below, so a key or click sent in one frame can take effect in
        // the next at the earliest.
        if (scene.getStatus() == GAME_STATUS_START_GAME_AFTER_CUT_SCENE) {
            ended = f;
            break;
        }
        if (f == at) {
            // The key code travels in the upper 16 bits; 27 is Esc.
            scene.onKeyUp(27u << 16, 0, 0);
        }
        // Two frames after the key, so the confirmation window has been drawn before its button is
        // looked up and clicked.
        if (f == at + 2) {
            clickOn(scene, control(*scene.getMenu(), "confirmation", "button-ok-confirmation"));
        }
    }
    // With at = 100: Esc after frame 100, OK after frame 102, hand-over seen in frame 103.
    EXPECT_EQ(ended, at + 3) << "the skip ends the frame after the answer (at " << at << ")";
    world.host->onDraw = nullptr;
}

// Each row runs both tests above, with its name as the suffix. The fields are name, kind, lines,
// frame limit and needed files. The speakers are plain numbers that must agree with the constants
// of CutScenePlayer, and a scene whose cast stands differently needs its own branch in slotOf().
INSTANTIATE_TEST_SUITE_P(
    CutScenes, CutSceneRunTest,
    ::testing::Values(CutSceneRun{"cut_scene_1",
                          8,
                          {{11, "$cut_scene_1_text_1"},
                           {1, "$cut_scene_1_text_2"},
                           {2, "$cut_scene_1_text_3"},
                           {11, "$cut_scene_1_text_4"},
                           {2, "$cut_scene_1_text_5"},
                           {2, "$cut_scene_1_text_6"},
                           {10, "$cut_scene_1_text_7"},
                           {11, "$cut_scene_1_text_8"}},
                          1800,
                          {}},
                      CutSceneRun{"cut_scene_2",
                                  9,
                                  {{11, "$cut_scene_2_text_1"},
                                   {1, "$cut_scene_2_text_2"},
                                   {11, "$cut_scene_2_text_3"},
                                   {1, "$cut_scene_2_text_4"},
                                   {2, "$cut_scene_2_text_5"},
                                   {11, "$cut_scene_2_text_6"}},
                                  1800,
                                  {"store/models/ufo_glow.mob"}},
                      CutSceneRun{"cut_scene_2_5",
                                  10,
                                  {{11, "$cut_scene_2a_text_1"}, {1, "$cut_scene_2a_text_2"}},
                                  1200,
                                  {"store/models/ufo_glow.mob"}},
                      CutSceneRun{"cut_scene_3",
                                  11,
                                  {{8, "$cut_scene_3_text_1"},
                                   {1, "$cut_scene_3_text_2"},
                                   {8, "$cut_scene_3_text_3"},
                                   {1, "$cut_scene_3_text_4"},
                                   {8, "$cut_scene_3_text_5"},
                                   {11, "$cut_scene_3_text_6"},
                                   {8, "$cut_scene_3_text_7"}},
                                  1500,
                                  {}},
                      CutSceneRun{"cut_scene_4_5",
                                  13,
                                  {{11, "$cut_scene_4_5_text_1"},
                                   {2, "$cut_scene_4_5_text_2"},
                                   {11, "$cut_scene_4_5_text_3"},
                                   {1, "$cut_scene_4_5_text_4"},
                                   {2, "$cut_scene_4_5_text_5"}},
                                  1200,
                                  {"store/models/smoke_tube.mob"}},
                      CutSceneRun{"cut_scene_16", 25, {}, 600, {"store/models/shovel.mob"}},
                      CutSceneRun{"cut_scene_11",
                                  20,
                                  {{11, "$cut_scene_11_text_1"},
                                   {2, "$cut_scene_11_text_2"},
                                   {1, "$cut_scene_11_text_3"},
                                   {11, "$cut_scene_11_text_4"},
                                   {2, "$cut_scene_11_text_5"},
                                   {1, "$cut_scene_11_text_6"},
                                   {11, "$cut_scene_11_text_7"},
                                   {1, "$cut_scene_11_text_8"},
                                   {2, "$cut_scene_11_text_9"}},
                                  2000,
                                  {"store/models/ufo_sparks.mob", "store/models/ground_ufo.mob"}},
                      CutSceneRun{"cut_scene_12",
                                  21,
                                  {{1, "$cut_scene_12_text_1"},
                                   {11, "$cut_scene_12_text_2"},
                                   {9, "$cut_scene_12_text_3"},
                                   {1, "$cut_scene_12_text_4"},
                                   {11, "$cut_scene_12_text_5"},
                                   {9, "$cut_scene_12_text_6"},
                                   {11, "$cut_scene_12_text_7"}},
                                  1500,
                                  {"store/models/npc_helper_1.mob", "store/models/ground_ufo.mob"}},
                      CutSceneRun{"cut_scene_13",
                                  22,
                                  {{9, "$cut_scene_13_text_1"},
                                   {11, "$cut_scene_13_text_2"},
                                   {1, "$cut_scene_13_text_3"},
                                   {9, "$cut_scene_13_text_4"},
                                   {11, "$cut_scene_13_text_5"},
                                   {9, "$cut_scene_13_text_6"},
                                   {11, "$cut_scene_13_text_7"},
                                   {1, "$cut_scene_13_text_8"},
                                   {9, "$cut_scene_13_text_9"},
                                   {11, "$cut_scene_13_text_10"},
                                   {9, "$cut_scene_13_text_11"},
                                   {11, "$cut_scene_13_text_12"}},
                                  2200,
                                  {"store/models/npc_helper_1.mob"}},
                      CutSceneRun{"cut_scene_4", 12, {{11, "$cut_scene_4_text_1"}, {8, "$cut_scene_4_text_2"}}, 900, {}},
                      CutSceneRun{"cut_scene_8",
                                  17,
                                  {{4, "$cut_scene_8_text_1"},
                                   {11, "$cut_scene_8_text_2"},
                                   {4, "$cut_scene_8_text_3"},
                                   {11, "$cut_scene_8_text_4"}},
                                  1000,
                                  {}},
                      CutSceneRun{"cut_scene_9",
                                  18,
                                  {{11, "$cut_scene_9_text_1"},
                                   {5, "$cut_scene_9_text_2"},
                                   {11, "$cut_scene_9_text_3"},
                                   {5, "$cut_scene_9_text_4"}},
                                  1500,
                                  {}},
                      CutSceneRun{"cut_scene_5",
                                  14,
                                  {{6, "$cut_scene_5_text_1"}, {11, "$cut_scene_5_text_2"}, {6, "$cut_scene_5_text_3"}},
                                  900,
                                  {}},
                      CutSceneRun{"cut_scene_6", 15, {{7, "$cut_scene_6_text_1"}, {11, "$cut_scene_6_text_2"}}, 800, {}},
                      CutSceneRun{"cut_scene_7", 16, {{6, "$cut_scene_7_text_1"}, {7, "$cut_scene_7_text_2"}}, 800, {}},
                      CutSceneRun{"cut_scene_intro",
                                  26,
                                  {{11, "$cutscene_intro_text_1"}, {11, "$cutscene_intro_text_2"}},
                                  800,
                                  {"store/models/photo.mob"}},
                      CutSceneRun{"cut_scene_14", 23, {{11, "$cut_scene_14_text_1"}}, 1200, {"store/models/ufo_glow.mob"}},
                      CutSceneRun{"cut_scene_15",
                                  24,
                                  {{6, "$cut_scene_15_text_1"},
                                   {9, "$cut_scene_15_text_2"},
                                   {6, "$cut_scene_15_text_3"},
                                   {1, "$cut_scene_15_text_4"},
                                   {8, "$cut_scene_15_text_5"},
                                   {6, "$cut_scene_15_text_6"},
                                   {8, "$cut_scene_15_text_7"},
                                   {6, "$cut_scene_15_text_8"},
                                   {6, "$cut_scene_15_text_9"}},
                                  1500,
                                  {"store/cut_scenes/cut_scene_15/stage_1.mob"}},
                      // The outro says nothing: it dances while the credits roll, then bows.
                      CutSceneRun{"cut_scene_outro", 27, {}, 1500, {"store/models/dance/npc_mayor.mob"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vek::test
