#pragma once
// The screen manager's states and commands. Scenes and menus post these numbers; the
// numbering is shared with every screen and scene that posts a command: do not renumber.
#include <cstdint>

namespace vek {

enum ScreenState : int32_t {
    kStateLogos = 0,
    kStateLoading = 1,
    kStateStartupFadeOut = 2,
    kStateStoryBehindLoading = 3,
    kStateSceneBehindLoading = 4,
    kStateWaitForKey = 5,
    kStateLoadingFadeOut = 6,
    kStateStartupFadeIn = 7,
    kStateMainMenu = 8,
    kStateHub = 9,
    kStateOptions = 10,
    kStateAnimalBook = 11,
    kStateAchievementsBook = 12,
    kStateGameScene = 13,
    kStateCloudsClosing = 14,
    kStateCloudsOpening = 15,
};

enum ScreenCommand : int32_t {
    kCommandLoadingWindow = 0,
    kCommandNothing = 1,
    kCommandMainMenu = 2,
    kCommandHub = 3,
    kCommandCloudsToHub = 4,
    kCommandQuickScene4 = 5,
    kCommandQuickScene5 = 6,
    kCommandQuickScene6 = 7,
    kCommandQuickScene7 = 8,
    kCommandPlayTown = 9,
    kCommandPlayGrandFarm = 10,
    kCommandPlayPlayerFarm = 11,
    kCommandPlayVillage = 12,
    kCommandCloudsToMap = 13,
    kCommandNone = 14,
    kCommandOptions = 15,
    kCommandStartupFadeOut = 16,
    kCommandStoryFadeOut = 17,
    kCommandStartupFadeIn = 18,
    kCommandNewGame = 19,
    kCommandSceneFadeOut = 20,
    kCommandQuickScene6NoWait = 21,
    kCommandAnimalBook = 22,
    kCommandAchievementsBook = 23,
    kCommandFirstStory = 24,
    kCommandLastStory = 41,
    kCommandCredits = 42,
};

}  // namespace vek
