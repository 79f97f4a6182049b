// Entry of quorlund: runs from its own folder, where the content tree store/ lies.
#include <filesystem>
#include <string>
#include <vector>

#include "StartGame.h"
#include "core/Log.h"
#include "core/ProcessEnd.h"

int main(int argc, char** argv) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::current_path(exe.parent_path(), error);
    }
    quorlund::StartGame::startGame(std::vector<std::string>(argv + 1, argv + argc));
    tesk::Log::warning("Execution finished.\n");
    // Like every other end of the game: no teardown of what the libraries brought up.
    tesk::ProcessEnd::now(0);
}
