#pragma once
// Replaces a file so that a crash, a full disk or a failed write never leaves it half
// written: the bytes go to "<path>.tmp" in the same folder, are flushed to disk, and the
// temporary file is renamed over the old one, so the name holds the old or the new content,
// whole. (The folder itself is not flushed: after a crash the rename may be undone, leaving
// the old file.) On request the old file is kept as "<path>.bak": a copy of it, written and
// flushed under "<path>.bak.tmp" and renamed over the old backup, so that once a backup exists
// one exists at every instant, and it is always a file of its own (never a second name of the
// file, which damage to the file in place would reach too). A temporary name left by a write
// cut off is never read as the file, and the next write replaces it. Every failure is one log
// line and leaves the old file as it was.
#include <cstddef>
#include <functional>
#include <string>

namespace vek {

class SafeFileWriter {
public:
    static constexpr const char* kTempSuffix = ".tmp";
    static constexpr const char* kBackupSuffix = ".bak";

    // The points a write passes, in order (the backup's three only when a backup is kept): each
    // is passed once what it names is done (BackupWritten: the copy's bytes are on the disk).
    enum class Step { TempCreated, TempWritten, BackupCreated, BackupWritten, BackupReplaced, Replaced };
    // Test seam: called at every step; false stops the write there as a kill would, leaving
    // every file as it is at that point. Main thread only; empty: none.
    using StepHook = std::function<bool(Step)>;
    static void setStepHook(StepHook hook);

    static bool write(const std::string& path, const void* bytes, size_t size, bool keepBackup);
    // The same for a caller that says what the write was for: a failure of the file's own write
    // is not logged but described in `failure` ("Can't create '<path>.tmp': ..."), which is
    // empty when the write succeeded or the test hook stopped it.
    static bool write(const std::string& path, const void* bytes, size_t size, bool keepBackup,
                      std::string& failure);

    static std::string tempPath(const std::string& path) { return path + kTempSuffix; }
    static std::string backupPath(const std::string& path) { return path + kBackupSuffix; }
    static std::string backupTempPath(const std::string& path) { return tempPath(backupPath(path)); }
};

}  // namespace vek
