#pragma once
// Finds files below a root folder the way the content tree is addressed: names compare without
// regard to case (an exact-case match wins), "\" counts as "/", and each folder is listed once
// and kept sorted, so repeated lookups touch no disk. The content tree does not change while the
// game runs; a file added after its folder was listed is not seen. Safe to call from any thread.
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tesk {

class FileResolver {
public:
    // Lookup failures, numbered as the log lines report them.
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;

    // root: the folder relative names start from; "" is the working folder.
    explicit FileResolver(std::string root);

    // The name as it exists on disk when a regular file exists at exactly this name; "" else.
    std::string findExact(const std::string& name);
    // The first regular file whose name starts with the pattern's last part, in the pattern's
    // folder: a file named exactly so first, then "stem.ext" (one more extension), then any
    // other, each in sorted order. "" when none (error set to kFileNotFound or kPathNotFound).
    std::string findPrefix(const std::string& pattern, int& error);
    // The path to open for a name that the lookups returned.
    std::string fullPath(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        std::string folded;
        bool directory = false;
    };
    using Listing = std::vector<Entry>;

    // Lists the folder on first use; entries sorted by folded name.
    const Listing& listing(const std::string& folder);
    // The folder as it exists on disk (the same spelling style as given), or false.
    bool resolveFolder(const std::string& folder, std::string& real);
    static const Entry* findEntry(const Listing& entries, const std::string& name, bool directory);

    std::string root_;
    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
};

}  // namespace tesk
