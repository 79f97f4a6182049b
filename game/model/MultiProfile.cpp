/*
 * Keeps the list of saved players in step with the files on disk and picks which one starts as
 * current. A scan gathers file names, passes each through loadProfileEntry to readProfileFile, and
 * then lets readLastProfile choose among the entries that loaded. The same reading path serves
 * both a file and its backup, with the caller's callback deciding whether the content is taken.
 * Entry pointers given out are borrowed: they die with removeEntry or the next scan. What is
 * remembered about damaged and unseparated files outlives a rescan.
 */
#include "model/MultiProfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/Log.h"
#include "core/MurmurHash3.h"
#include "model/ProfileContainer.h"
#include "model/SafeFileWriter.h"
#include "model/WholeFile.h"

namespace vek {
namespace {

using tesk::Log;
namespace fs = std::filesystem;

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test must come first: with 3 characters against a suffix of 4, the unsigned
    // subtraction would wrap to a huge position and compare would throw.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// With no current profile the path counts as empty, so deleting the profile the scan chose also
// differs from scannedChoice_ and is written.
MultiProfile::~MultiProfile() {
    // A plain load changes nothing to remember, and may have been made on a read-only folder.
    if (!folder_.empty() && (current_ ? current_->path : std::string()) != scannedChoice_) {
        writeLastProfile();
    }
}

// The id depends on the name alone: the seed is fixed at 0 and the comparison is exact, so the
// same name gives the same id, and thus the same file name, on every run.
uint32_t MultiProfile::profileId(const tesk::WString& name) {
    std::vector<uint8_t> bytes;
    bytes.reserve(name.size() * 2);
    for (char16_t unit : name) {
        // Low byte first, whatever the machine's own byte order: the letter A (0x0041) goes in as
        // 41 00. Changing this order would change the ids and detach new saves from the existing
        // file names.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    uint32_t id = 0;
    tesk::MurmurHash3_x86_32(bytes.data(), static_cast<int>(bytes.size()), 0, &id);
    return id;
}

std::string MultiProfile::profilePath(uint32_t id) const {
    return folder_ + "/users/" + std::to_string(id) + ".sav";
}

// Stores the pointer without checking it, so the entry must belong to this list; removeEntry and
// scanProfiles are what reset it before the entry is freed.
void MultiProfile::selectProfile(ProfileEntry* entry) {
    current_ = entry;
}

void MultiProfile::scanProfiles(const std::string& folder) {
    folder_ = folder;
    // Cleared before the entries, since it points into them.
    current_ = nullptr;
    scannedChoice_.clear();
    entries_.clear();
    const std::string users = folder_ + "/users";
    std::error_code error;
    if (!fs::is_directory(users, error)) {
        fs::create_directories(users, error);
        if (error) {
            Log::error("MultiProfile::scanProfiles() Can't create folder '%s': %s\n", users, error.message());
        }
        // A folder just created holds nothing to list: the scan ends with no entries, no current
        // profile and an empty scanned choice.
        return;
    }
    std::vector<std::string> names;
    std::vector<std::string> backedUp;
    for (fs::directory_iterator it(users, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        // Our own temporary and backup files are not profiles.
        if (endsWith(name, SafeFileWriter::kBackupSuffix)) {
            // The suffix is cut off to get the name of the profile the backup belongs to, which is
            // compared with the listed names once the whole folder has been read.
            backedUp.push_back(
                name.substr(0, name.size() - std::string(SafeFileWriter::kBackupSuffix).size()));
            continue;
        }
        if (endsWith(name, SafeFileWriter::kTempSuffix)) {
            continue;
        }
        names.push_back(name);
    }
    if (error) {
        Log::error("MultiProfile::scanProfiles() Can't list folder '%s': %s\n", users, error.message());
    }
    // A profile whose file is gone (set aside, or lost while a full disk stopped its restore)
    // lives on in its backup: reading it restores it.
    for (const std::string& name : backedUp) {
        // A backup whose profile file is present adds nothing here, or the same profile would be
        // loaded twice.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            Log::warning("MultiProfile::scanProfiles() Profile '%s' is missing; its backup is read\n",
                         users + "/" + name);
            names.push_back(name);
        }
    }
    // Directory order is unspecified. Sorting fixes which of two files with the same player name
    // is kept and which entry is the fallback choice. The order is that of text: 10.sav comes
    // before 9.sav.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // A file that fails is left out of the list and the scan goes on with the next.
        loadProfileEntry(users + "/" + name);
    }
    if (!entries_.empty()) {
        readLastProfile();
    }
}

// Call it once for a path: a profile already listed would meet its own name as a duplicate, be
// refused and have its file set aside.
bool MultiProfile::loadProfileEntry(const std::string& path) {
    tesk::WString name;
    // The callback can run twice, first on the file and then on its backup, so it fills the outer
    // name only when it accepts.
    const bool read = readProfileFile(path, [&](ProfileArchive& archive) {
        tesk::WString found;
        if (!archive.readWString(found) || found.empty()) {
            Log::error("MultiProfile::loadProfileEntry() Profile '%s' has no player name\n", path);
            return false;
        }
        if (findProfileByName(found)) {
            Log::error("MultiProfile::loadProfileEntry() Profile '%s' repeats the name of another profile\n",
                       path);
            return false;
        }
        name = std::move(found);
        return true;
    });
    if (!read) {
        return false;
    }
    auto entry = std::make_unique<ProfileEntry>();
    // The id comes from the name inside the file, not from the file name, so a renamed file keeps
    // its player's id while path stays as found. It is computed before the name is moved away
    // below.
    entry->id = profileId(name);
    entry->path = path;
    entry->name = std::move(name);
    entries_.push_back(std::move(entry));
    return true;
}

// Returns true once accept has taken the content, from the file or its backup, even if restoring
// the file fails. With neither on disk it returns false and leaves the damaged flag alone.
bool MultiProfile::readProfileFile(const std::string& path,
                                   const std::function<bool(ProfileArchive&)>& accept) {
    std::error_code error;
    const bool knownDamaged = isKnownDamaged(path);
    if (!knownDamaged && fs::exists(path, error)) {
        ProfileArchive archive;
        if (loadProfileFile(archive, path) && accept(archive)) {
            separateBackup(path);
            return true;
        }
        damaged_ = true;
        Log::warning("Profile '%s' loading failed\n", path);
        setAside(path);
        std::error_code sizeError;
        std::error_code timeError;
        // setAside returns no result, so the path is examined again: after a successful move both
        // queries fail and nothing is recorded; a file still in place is remembered by size and
        // write time.
        const Unmoved found{fs::file_size(path, sizeError), fs::last_write_time(path, timeError)};
        if (!sizeError && !timeError) {
            unmoved_[path] = found;
        }
    }
    const std::string backup = SafeFileWriter::backupPath(path);
    std::vector<uint8_t> bytes;
    // The backup is held in memory whole because the same bytes are parsed first and then written
    // out as the restored file.
    if (!fs::exists(backup, error) || !WholeFile::read(backup, bytes)) {
        return false;
    }
    ProfileArchive archive;
    if (!readProfileBytes(archive, bytes.data(), bytes.size(), backup) || !accept(archive)) {
        Log::warning("Profile '%s' loading failed\n", backup);
        setAside(backup);
        return false;
    }
    if (knownDamaged) {
        // Its restore failed and was reported when the damage was found.
        return true;
    }
    if (!SafeFileWriter::write(path, bytes.data(), bytes.size(), false)) {
        // The backup still holds the profile; the next save writes its file again.
        Log::warning(
            "MultiProfile::readProfileFile() Profile '%s' is read from its backup but could not be "
            "restored\n",
            path);
        return true;
    }
    Log::warning("MultiProfile::readProfileFile() Profile '%s' was restored from its backup\n", path);
    return true;
}

void MultiProfile::separateBackup(const std::string& path) {
    const std::string backup = SafeFileWriter::backupPath(path);
    std::error_code error;
    // A missing backup also ends here, as equivalent then reports an error and gives false.
    if (unseparated_.count(path) != 0 || !fs::equivalent(path, backup, error)) {
        return;
    }
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!WholeFile::read(path, bytes)) {
        failure = "Can't read '" + path + "': " + std::strerror(errno);
    } else if (SafeFileWriter::write(backup, bytes.data(), bytes.size(), false, failure)) {
        Log::info("MultiProfile::readProfileFile() Profile '%s' and its backup were one file: the backup is a copy of "
                  "its own now\n",
                  path);
        return;
    }
    // The scan and the load both read the profile: one line says it, not one a read.
    unseparated_.insert(path);
    if (!failure.empty()) {
        Log::warning(
            "MultiProfile::readProfileFile() Profile '%s' and its backup are one file, and making the backup "
            "a file of its own failed (%s): the profile loads anyway, with a backup that shares any "
            "damage to the file\n",
            path, failure);
    }
}

// A record needs no removal when the file is repaired or replaced: found at 900 bytes and now 912,
// it no longer matches and the file is read afresh. A file that has vanished gives an error and
// counts as not known.
bool MultiProfile::isKnownDamaged(const std::string& path) const {
    const auto found = unmoved_.find(path);
    if (found == unmoved_.end()) {
        return false;
    }
    std::error_code sizeError;
    std::error_code timeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    const fs::file_time_type written = fs::last_write_time(path, timeError);
    return !sizeError && !timeError && size == found->second.size && written == found->second.written;
}

void MultiProfile::setAside(const std::string& path) {
    // Before any scan folder_ is empty, so the damaged folder is placed beside the file itself.
    // Otherwise it lies next to users, outside the folder the scan lists.
    const std::string folder =
        folder_.empty() ? fs::path(path).parent_path().string() + "/damaged" : folder_ + "/damaged";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        Log::error("MultiProfile::setAside() Can't create folder '%s': %s; '%s' stays where it is\n", folder,
                   error.message(), path);
        return;
    }
    const std::string base =
        folder + "/" + fs::path(path).filename().string() + "." + std::to_string(std::time(nullptr));
    std::string target = base;
    // A rename can replace an existing target, so a free name is sought first: a second 7.sav set
    // aside within the same second T becomes 7.sav.T-1, a third 7.sav.T-2.
    for (int n = 1; fs::exists(target, error); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, error);
    if (error) {
        Log::error("MultiProfile::setAside() Can't move '%s' to '%s': %s\n", path, target, error.message());
        return;
    }
    Log::warning("MultiProfile::setAside() Unreadable profile '%s' was moved to '%s'\n", path, target);
}

void MultiProfile::readLastProfile() {
    std::ifstream in(lastProfilePath(), std::ios::binary);
    std::string path;
    if (in) {
        path.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The text must equal an entry's path exactly, with no trimming; a folder spelled differently
    // from last time does not match. A missing or empty file finds no entry, and the first in the
    // list is taken.
    ProfileEntry* entry = findProfileByPath(path);
    // Only chosen here: the owner reads the chosen profile once the list is complete.
    MultiProfile::selectProfile(entry ? entry : (entries_.empty() ? nullptr : entries_.front().get()));
    // Recorded after the choice, so that the destructor writes only if the current profile has
    // changed since.
    scannedChoice_ = current_ ? current_->path : std::string();
}

bool MultiProfile::writeLastProfile() {
    // Without a scanned folder the path would be /lastprofile, at the root of the disk.
    if (folder_.empty()) {
        return false;
    }
    const std::string path = current_ ? current_->path : std::string();
    // Unchanged most of the time (it is written after every save): spare the disk the flush.
    std::ifstream in(lastProfilePath(), std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == path) {
        return true;
    }
    return SafeFileWriter::write(lastProfilePath(), path.data(), path.size(), false);
}

// The new entry is not made current. The returned pointer survives later additions, because the
// vector holds pointers and its growth does not move the entries.
ProfileEntry* MultiProfile::createProfile(const tesk::WString& name) {
    if (name.empty()) {
        Log::error("MultiProfile::createProfile() Empty profile name\n");
        return nullptr;
    }
    if (findProfileByName(name)) {
        Log::error("MultiProfile::createProfile() Profile already exist\n");
        return nullptr;
    }
    // The scan lists whatever it finds without this limit, so the count may already be above ten;
    // hence the comparison is not a plain equality.
    if (entries_.size() >= kMaxProfiles) {
        Log::error("MultiProfile::createProfile() Maximum profiles count reached\n");
        return nullptr;
    }
    const uint32_t id = profileId(name);
    const std::string path = profilePath(id);
    std::error_code error;
    // Another name with the same id, or a file the scan could not move away: never overwrite it.
    if (findProfileById(id) || fs::exists(path, error)) {
        Log::error("MultiProfile::createProfile() Profile file '%s' is in use by another profile\n", path);
        return nullptr;
    }
    auto entry = std::make_unique<ProfileEntry>();
    entry->id = id;
    entry->path = path;
    entry->name = name;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

void MultiProfile::deleteProfile(uint32_t id) {
    ProfileEntry* entry = findProfileById(id);
    if (!entry) {
        return;
    }
    std::error_code error;
    // A profile created but never saved has no file; remove does not treat that as an error, so
    // nothing is logged.
    fs::remove(entry->path, error);
    if (error) {
        Log::error("MultiProfile::deleteProfile() Can't delete '%s': %s\n", entry->path, error.message());
    }
    // The backup must go too: left behind, the next scan would take it for a lost profile and
    // restore it.
    fs::remove(SafeFileWriter::backupPath(entry->path), error);
    // Comes last because it frees the entry whose path is used above. No other profile is selected
    // in its place.
    removeEntry(entry);
}

void MultiProfile::removeEntry(ProfileEntry* entry) {
    if (current_ == entry) {
        current_ = nullptr;
    }
    // Destroys the entry, so the caller's pointer is dead afterwards; a pointer not in the list
    // erases nothing.
    std::erase_if(entries_, [entry](const std::unique_ptr<ProfileEntry>& e) { return e.get() == entry; });
}

ProfileEntry* MultiProfile::findProfileByName(const tesk::WString& name) const {
    for (const auto& entry : entries_) {
        if (entry->name == name) {
            return entry.get();
        }
    }
    return nullptr;
}

ProfileEntry* MultiProfile::findProfileByPath(const std::string& path) const {
    for (const auto& entry : entries_) {
        if (entry->path == path) {
            return entry.get();
        }
    }
    return nullptr;
}

// Gives the first match in list order; createProfile relies on it to refuse a new name whose hash
// equals that of a listed one.
ProfileEntry* MultiProfile::findProfileById(uint32_t id) const {
    for (const auto& entry : entries_) {
        if (entry->id == id) {
            return entry.get();
        }
    }
    return nullptr;
}

}  // namespace vek
