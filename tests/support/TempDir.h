#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes out of scope.
#include <filesystem>
#include <string>

namespace tesk::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "quorlund");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Path of a file or folder inside this folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace tesk::test
