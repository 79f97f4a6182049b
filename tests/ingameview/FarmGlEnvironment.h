#pragma once
// The level over llvmpipe as the game builds it: the real renderer owned by the device manager,
// the game's loaders, texts, skin and control classes (made once per program and kept), a play
// scene with its real menu and books on that renderer, and the frame's pixels and pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/DeviceManager.h"
#include "graphics/RenderTestHost.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/Control.h"
#include "gui/skin/SkinContainer.h"
#include "hud/GameMenu.h"
#include "level/SceneGamePlay.h"
#include "platform/Cursor.h"
#include "platform/gfx/OffscreenWindow.h"
#include "resource/ContentManager.h"
#include "sound/al/OpenALSoundManager.h"
#include "support/GameEnvironment.h"
#include "support/BackBufferPicture.h"

namespace vek::test {

using tesk::test::Rgb;

// The window's size: 1280 x 720, or the one QUORLUND_VIEW_SIZE names ("1920x1080"), so that a
// person can review the level's screens at each size the game offers; the pictures then carry
// the size in their names.
struct ViewSize {
    int width = 1280;
    int height = 720;
    std::string suffix;
    ViewSize() {
        const char* named = std::getenv("QUORLUND_VIEW_SIZE");
        int w = 0, h = 0;
        if (named != nullptr && std::sscanf(named, "%dx%d", &w, &h) == 2 && w >= 640 && h >= 480) {
            width = w;
            height = h;
            suffix = "_" + std::to_string(w) + "x" + std::to_string(h);
        }
    }
};
inline const ViewSize kView;
inline const int kWidth = kView.width;
inline const int kHeight = kView.height;

// The real renderer over llvmpipe, owned by the device manager as in the game, with the game's
// loaders, texts, skin and control classes: made once per program and kept.
struct GlEnvironment {
    std::unique_ptr<tesk::gfx::OffscreenWindow> window;
    std::unique_ptr<tesk::test::RenderTestHost> host;
    tesk::DirectX9SceneManager* renderer = nullptr;
    std::unique_ptr<tesk::OpenALSoundManager> sound;

    GlEnvironment() {
        window = std::make_unique<tesk::gfx::OffscreenWindow>(kWidth, kHeight);
        host = std::make_unique<tesk::test::RenderTestHost>(kWidth, kHeight, window->getNativeWindow());
        sound = std::make_unique<tesk::OpenALSoundManager>();
        renderer = installGame(std::make_unique<tesk::DirectX9SceneManager>(host.get()), kWidth, kHeight, *sound);
    }
    static GlEnvironment& get() {
        static GlEnvironment* environment = new GlEnvironment();
        return *environment;
    }
};

// The game's play scene: its menu and books are the ones a level makes.
class FarmScene : public SceneGamePlay {
public:
    explicit FarmScene(int32_t location) : SceneGamePlay(nullptr, location) {}

protected:
    tesk::Renderer* renderer() const override { return GlEnvironment::get().renderer; }
    int32_t windowWidth() const override { return kWidth; }
    int32_t windowHeight() const override { return kHeight; }
    float frameTime() const override { return 1.0f / 30.0f; }
    tesk::SoundManager* soundManager() const override { return GlEnvironment::get().sound.get(); }
    std::unique_ptr<platform::Cursor> loadCursor(const std::string&) override { return nullptr; }
    int musicRoll() override { return 80; }
};

inline Rgb pixel(int x, int y) { return tesk::test::backBufferPixel(*GlEnvironment::get().renderer, x, y); }

// The last frame as a binary PPM in the build folder, for review.
inline void savePicture(const std::string& file) {
    const size_t dot = file.rfind('.');
    tesk::test::saveBackBufferPpm(*GlEnvironment::get().renderer, kWidth, kHeight,
                                  file.substr(0, dot) + kView.suffix + file.substr(dot));
}

inline void centreOf(tesk::GUI::Control* control, int& x, int& y) {
    const tesk::Rect r = control->GetAbsoluteRect();
    x = static_cast<int>((r.left + r.right) / 2.0f);
    y = static_cast<int>((r.top + r.bottom) / 2.0f);
}

// The log's errors and warnings without the engine's start-up diagnostics and the animals'
// start and end lines (warnings by design).
// From the level's start to play: waits for its goals pop-up and clicks its OK as the player does,
// again while the pop-up still slides in under the pointer; one `frame` a step.
template <typename Frame>
void passGoalsScreen(SceneGamePlay& scene, Frame frame) {
    for (int i = 0; i < 100 && scene.getStatus() != GAME_STATUS_GOALS_SCREEN; ++i) {
        frame();
    }
    ASSERT_EQ(scene.getStatus(), GAME_STATUS_GOALS_SCREEN);
    for (int i = 0; i < 200 && scene.getStatus() != GAME_STATUS_PLAY; ++i) {
        if (scene.getStatus() == GAME_STATUS_GOALS_SCREEN) {
            int x = 0, y = 0;
            centreOf(scene.getMenu()->hud("goals-button-ok"), x, y);
            scene.onPointerMove(x, y);
            frame();
            scene.onPointerDown(x, y, 1);
            scene.onPointerUp(x, y, 1);
        }
        frame();
    }
    ASSERT_EQ(scene.getStatus(), GAME_STATUS_PLAY);
}

inline std::string faults(const std::string& log) {
    std::string found;
    for (const char* kind : {"error", "warning"}) {
        const std::string marker = std::string("<li class=\"") + kind + "\">";
        for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
            const std::string entry = log.substr(at, log.find("</li>", at) - at);
            if (entry.find("Creature::init() AI initialization") == std::string::npos &&
                entry.find("Creature::~Creature()") == std::string::npos) {
                found += entry + "\n";
            }
        }
    }
    return found;
}

}  // namespace vek::test
