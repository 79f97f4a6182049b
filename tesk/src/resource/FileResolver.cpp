/*
 * Turns a requested name into the spelling found on disk by walking its folders one part at a time
 * through cached, sorted listings. The public finds take the mutex and try twice: first with
 * recently checked listings, then, on a miss, with each folder's time checked again. The private
 * helpers expect the mutex to be held, since they refill listings and hand out references into
 * them. Results stay relative to the root unless the request was absolute, and fullPath makes them
 * openable.
 */
#include "resource/FileResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace tesk {

namespace {

// A folder whose time is at least this old has settled.
constexpr long long kSettledSeconds = 2;
// How long a hit trusts a folder's listing without looking at the folder's time again.
constexpr auto kRecheckPeriod = std::chrono::milliseconds(100);

// Folds ASCII letters only; other bytes compare as they are. Entries and search keys must both go
// through this function, or the binary searches would miss.
std::string fold(const std::string& text) {
    std::string folded = text;
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return folded;
}

std::string normalise(const std::string& name) {
    std::string out = name;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Splits "a/b/c" into its folder "a/b" (or "" / "/") and its last part "c".
void splitLast(const std::string& name, std::string& folder, std::string& last) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        last = name;
    } else {
        folder = name.substr(0, slash == 0 ? 1 : slash);
        last = name.substr(slash + 1);
    }
}

}  // namespace

FileResolver::FileResolver(std::string root) : root_(std::move(root)) {}

std::string FileResolver::fullPath(const std::string& name) const {
    if (root_.empty() || (!name.empty() && name[0] == '/')) {
        return name;
    }
    return root_ + "/" + name;
}

// Returns the cached entries if they were checked within the recheck period, else compares the
// folder's time and reads the folder again only when that differs. The reference stays valid as
// other folders are added, but a later refill of the same folder replaces the entries.
const FileResolver::Listing& FileResolver::listing(const std::string& folder, bool verify) {
    CachedListing& cached = listings_[folder];
    // A steady clock, so setting the system time cannot stretch or cut the recheck period.
    const auto now = std::chrono::steady_clock::now();
    if (!verify && cached.listed && now - cached.checkedAt < kRecheckPeriod) {
        return cached.entries;
    }
    cached.listed = true;
    cached.checkedAt = now;
    const std::string path = folder.empty() ? (root_.empty() ? "." : root_) : fullPath(folder);
    struct stat folderInfo {};
    const bool exists = stat(path.c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode);
    // A missing folder is recorded as -1, the same as a fresh cache entry, so it yields an empty
    // listing without being opened. A folder that vanishes later differs from its stored time and
    // has its old entries cleared.
    const long long seconds = exists ? static_cast<long long>(folderInfo.st_mtim.tv_sec) : -1;
    const long long nanoseconds = exists ? static_cast<long long>(folderInfo.st_mtim.tv_nsec) : -1;
    if (cached.seconds == seconds && cached.nanoseconds == nanoseconds) {
        return cached.entries;
    }
    cached.seconds = seconds;
    cached.nanoseconds = nanoseconds;
    Listing& entries = cached.entries;
    entries.clear();
    if (DIR* dir = exists ? opendir(path.c_str()) : nullptr) {
        while (const dirent* item = readdir(dir)) {
            const std::string name = item->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            bool directory = item->d_type == DT_DIR;
            // Some file systems do not report a type, and a link must be judged by its target, so
            // both are looked up with stat. A dangling link is neither a folder nor a regular file
            // and is dropped.
            if (item->d_type == DT_UNKNOWN || item->d_type == DT_LNK) {
                struct stat info {};
                directory = stat((path + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
                if (!directory && !S_ISREG(info.st_mode)) {
                    continue;
                }
            } else if (!directory && item->d_type != DT_REG) {
                continue;
            }
            entries.push_back({name, fold(name), directory});
        }
        closedir(dir);
    }
    // The binary searches rely on this order. Ties between names differing only in case are
    // settled by the exact name, so the choice does not depend on the order the disk returns.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
    });
    // Folder times are coarse: a folder changed just now may change again within the same tick
    // without its time moving, so such a listing is read again next time.
    timespec wallClock{};
    clock_gettime(CLOCK_REALTIME, &wallClock);
    // A folder changed at second 1000 and read at 1001 is not settled (1 < 2), while one read at
    // 1002 is. The mark is -2 and not -1, because -1 stands for a missing folder: if this one were
    // then deleted, the times would match and its old entries would live on.
    if (exists && static_cast<long long>(wallClock.tv_sec) - seconds < kSettledSeconds) {
        cached.seconds = -2;
    }
    return entries;
}

const FileResolver::Entry* FileResolver::findEntry(const Listing& entries, const std::string& name,
                                                   bool directory) {
    const std::string folded = fold(name);
    // Jumps to the first entry with this folded name, then walks the run of equal ones. With
    // README and readme on disk, asking for Readme gives README, which sorts first.
    auto it = std::lower_bound(entries.begin(), entries.end(), folded,
                               [](const Entry& entry, const std::string& key) { return entry.folded < key; });
    const Entry* best = nullptr;
    for (; it != entries.end() && it->folded == folded; ++it) {
        if (it->directory != directory) {
            continue;
        }
        if (it->name == name) {
            return &*it;
        }
        if (!best) {
            best = &*it;
        }
    }
    return best;
}

bool FileResolver::resolveFolder(const std::string& folder, std::string& real, bool verify) {
    // An absolute folder starts from "/", and start then skips that slash; a relative one starts
    // empty, which listing takes as the root.
    real.assign(!folder.empty() && folder[0] == '/' ? 1 : 0, '/');
    size_t start = real.size();
    while (start < folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) {
            end = folder.size();
        }
        const std::string part = folder.substr(start, end - start);
        start = end + 1;
        // Doubled slashes and "." parts are skipped. A ".." part finds no entry, since listings
        // leave it out, so such a name fails to resolve.
        if (part.empty() || part == ".") {
            continue;
        }
        // The entry points into the cached listing, so its name is copied into real before the
        // next part asks for another listing.
        const Entry* entry = findEntry(listing(real, verify), part, true);
        if (!entry) {
            return false;
        }
        if (!real.empty() && real != "/") {
            real += "/";
        }
        real += entry->name;
    }
    return true;
}

std::string FileResolver::findExact(const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex_);
    std::string found = lookupExact(name, false);
    return found.empty() ? lookupExact(name, true) : found;
}

std::string FileResolver::findPrefix(const std::string& pattern, int& error) {
    std::lock_guard<std::mutex> guard(mutex_);
    std::string found = lookupPrefix(pattern, error, false);
    // The second pass sets error afresh, so the caller sees the outcome of the verified lookup.
    return found.empty() ? lookupPrefix(pattern, error, true) : found;
}

std::string FileResolver::lookupExact(const std::string& name, bool verify) {
    std::string folder, last, real;
    splitLast(normalise(name), folder, last);
    // A name ending in a slash has no last part and so names no file.
    if (last.empty() || !resolveFolder(folder, real, verify)) {
        return "";
    }
    const Entry* entry = findEntry(listing(real, verify), last, false);
    if (!entry) {
        return "";
    }
    // The root folder already ends in a slash, so none is added there; otherwise "/" would become
    // "//".
    return real.empty() ? entry->name : (real == "/" ? "/" : real + "/") + entry->name;
}

std::string FileResolver::lookupPrefix(const std::string& pattern, int& error, bool verify) {
    std::string folder, last, real;
    splitLast(normalise(pattern), folder, last);
    if (!resolveFolder(folder, real, verify)) {
        error = kPathNotFound;
        return "";
    }
    const Listing& entries = listing(real, verify);
    const std::string stem = fold(last);
    auto it = std::lower_bound(entries.begin(), entries.end(), stem,
                               [](const Entry& entry, const std::string& key) { return entry.folded < key; });
    // Ranks: the name itself, then "stem.ext", then longer names that merely start alike.
    const Entry* best = nullptr;
    int bestRank = 3;
    // Names sharing the stem lie side by side in sorted order, so the walk stops at the first that
    // does not begin with it.
    for (; it != entries.end() && it->folded.compare(0, stem.size(), stem) == 0; ++it) {
        if (it->directory) {
            continue;
        }
        // For the stem HERO, "hero" ranks 0, "hero.dds" 1, and both "hero.tar.gz" and "hero2.dds"
        // rank 2.
        int rank = 2;
        if (it->folded.size() == stem.size()) {
            rank = 0;
        } else if (it->folded[stem.size()] == '.' &&
                   it->folded.find('.', stem.size() + 1) == std::string::npos) {
            rank = 1;
        }
        // Strictly lower, so among equal ranks the first in sorted order stays.
        if (rank < bestRank) {
            best = &*it;
            bestRank = rank;
        }
    }
    if (!best) {
        error = kFileNotFound;
        return "";
    }
    error = 0;
    return real.empty() ? best->name : (real == "/" ? "/" : real + "/") + best->name;
}

}  // namespace tesk
