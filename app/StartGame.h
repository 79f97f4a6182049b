#pragma once
// The program's start-up sequence: reads the command line, wires the game's device
// callbacks, applies the saved full screen, loads the texts and the language, chooses the
// window size, keeps to one running copy, creates the GUI root with the game's control
// classes and runs the device manager. Everything it makes lives until the process ends.
#include <string>
#include <vector>

namespace quorlund {

class StartGame {
public:
    // The window size before the screen or the command line changes it.
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // args: the command line without the program's name. Ends the process with exit code 0
    // once the device manager has run; returns only when another copy of the game is running.
    static void startGame(const std::vector<std::string>& args);
};

}  // namespace quorlund
