// Entry of quorlund: runs from its own folder, where the content tree store/ lies.
#include <unistd.h>

#include <filesystem>

#include "core/Log.h"

int main(int argc, char** argv) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::current_path(exe.parent_path(), error);
    }
    tesk::Log::info("Quorlund started\n");
    return 0;
}
