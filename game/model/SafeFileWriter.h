#pragma once
// Replaces a file so that a crash, a full disk or a failed write never leaves it half
// written: the bytes go to "<path>.tmp" in the same folder, are flushed to disk, and the
// temporary file is renamed over the old one, so the name holds the old or the new content,
// whole. (The folder itself is not flushed: after a crash the rename may be undone, leaving
// the old file.) On request the old file is kept as "<path>.bak". Every failure is one log
// line and leaves the old file as it was.
#include <cstddef>
#include <string>

namespace vek {

class SafeFileWriter {
public:
    static constexpr const char* kTempSuffix = ".tmp";
    static constexpr const char* kBackupSuffix = ".bak";

    static bool write(const std::string& path, const void* bytes, size_t size, bool keepBackup);

    static std::string tempPath(const std::string& path) { return path + kTempSuffix; }
    static std::string backupPath(const std::string& path) { return path + kBackupSuffix; }
};

}  // namespace vek
