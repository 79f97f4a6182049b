#pragma once
// The game's start-up as a test environment makes it: the renderer handed to the device
// manager for a window of that size, and the game's loaders, texts, skin and HUD control
// classes registered on the content manager. For environments made once per test program.
#include <memory>

namespace tesk {
class DirectX9SceneManager;
class SoundManager;
}  // namespace tesk

namespace vek::test {

// Starts the renderer, gives it to the device manager and registers what the game's content
// needs; the renderer stays the device manager's. Returns it.
tesk::DirectX9SceneManager* installGame(std::unique_ptr<tesk::DirectX9SceneManager> renderer, int width, int height,
                                        tesk::SoundManager& sound);

}  // namespace vek::test
