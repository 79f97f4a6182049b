#pragma once
// The player profiles of this user: up to ten files "<folder>/users/<id>.sav", the one used
// last (remembered in "<folder>/lastprofile") and the current one. Owns its entries; a file
// that cannot be read is moved to "<folder>/damaged/" (never deleted) and, when a backup of
// it exists, the backup takes its place; a backup whose file is missing is listed and restored.
// A damaged file that cannot be moved (a read-only folder) is reported once: until it changes,
// later reads take its backup straight away.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/WString.h"
#include "model/ProfileArchive.h"
#include "model/ProfileEntry.h"

namespace vek {

class MultiProfile {
public:
    static constexpr size_t kMaxProfiles = 10;

    MultiProfile() = default;
    // Writes the last-profile file when a folder was scanned and the current profile is no
    // longer the one the scan chose.
    virtual ~MultiProfile();
    MultiProfile(const MultiProfile&) = delete;
    MultiProfile& operator=(const MultiProfile&) = delete;

    // Makes the entry current (null: none).
    virtual void selectProfile(ProfileEntry* entry);

    // Lists the profiles of `folder` (creating "<folder>/users" when missing) and selects the
    // one used last.
    void scanProfiles(const std::string& folder);
    // Reads a profile file's name into a new entry; false (logged, file set aside) on failure.
    bool loadProfileEntry(const std::string& path);
    void readLastProfile();
    bool writeLastProfile();

    // Null (logged) for an empty name, a name in use, or a full list. Writes no file.
    ProfileEntry* createProfile(const tesk::WString& name);
    void deleteProfile(uint32_t id);

    ProfileEntry* findProfileByName(const tesk::WString& name) const;
    ProfileEntry* findProfileByPath(const std::string& path) const;
    ProfileEntry* findProfileById(uint32_t id) const;

    ProfileEntry* getCurrentProfile() const { return current_; }
    size_t getProfileCount() const { return entries_.size(); }
    ProfileEntry* getProfile(size_t index) const {
        return index < entries_.size() ? entries_[index].get() : nullptr;
    }
    bool isDamaged() const { return damaged_; }
    void clearDamaged() { damaged_ = false; }
    const std::string& getFolder() const { return folder_; }

    static uint32_t profileId(const tesk::WString& name);
    std::string profilePath(uint32_t id) const;
    std::string lastProfilePath() const { return folder_ + "/lastprofile"; }

protected:
    // Reads a profile file and hands it to `accept`, which takes it whole or not at all. When
    // the file or `accept` fails: the damaged flag is set, the file is set aside, and its
    // backup is tried and, when accepted, restored under the file's name. A file that reads
    // well and whose backup is the same file under a second name gets a backup of its own.
    bool readProfileFile(const std::string& path, const std::function<bool(ProfileArchive&)>& accept);
    void setAside(const std::string& path);
    void removeEntry(ProfileEntry* entry);

private:
    // A damaged file that stayed in place, as it was when found: size and write time.
    struct Unmoved {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
    };
    // Whether path is a damaged file found before and left unchanged since.
    bool isKnownDamaged(const std::string& path) const;
    // A backup that is the profile's own file under a second name (a hard link, as a tool or a
    // save that linked its backup leaves it) shares every change made to the file in place,
    // damage included: it is replaced by a copy. Two separate files are left as they are. A
    // copy that can't be made (a read-only folder) is reported once and not tried again while
    // this list lives.
    void separateBackup(const std::string& path);

    bool damaged_ = false;
    std::string folder_;
    // The current profile's path as the scan chose it ("" for none).
    std::string scannedChoice_;
    std::map<std::string, Unmoved> unmoved_;
    // Profiles whose backup is their own file under a second name and could not be copied.
    std::set<std::string> unseparated_;
    ProfileEntry* current_ = nullptr;
    std::vector<std::unique_ptr<ProfileEntry>> entries_;
};

}  // namespace vek
