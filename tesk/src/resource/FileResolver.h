#pragma once
// Finds files below a root folder the way the content tree is addressed: names compare without
// regard to case (an exact-case match wins), "\" counts as "/", and each folder's listing is kept
// sorted and read again when the folder's modification time changes. A hit trusts a listing
// checked within the last moments; a miss always checks again, so a file just written is found.
// Safe to call from any thread.
#include <chrono>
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
    struct CachedListing {
        Listing entries;
        long long seconds = -1;
        long long nanoseconds = -1;
        bool listed = false;
        std::chrono::steady_clock::time_point checkedAt;
    };

    // The folder's entries sorted by folded name, listed again when the folder changed; verify
    // checks the folder's time even when it was checked a moment ago.
    const Listing& listing(const std::string& folder, bool verify);
    // The folder as it exists on disk (the same spelling style as given), or false.
    bool resolveFolder(const std::string& folder, std::string& real, bool verify);
    std::string lookupExact(const std::string& name, bool verify);
    std::string lookupPrefix(const std::string& pattern, int& error, bool verify);
    static const Entry* findEntry(const Listing& entries, const std::string& name, bool directory);

    std::string root_;
    std::mutex mutex_;
    std::unordered_map<std::string, CachedListing> listings_;
};

}  // namespace tesk
