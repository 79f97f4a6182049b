#pragma once
// Small path, file and process helpers for the content manager and the profile code. Content
// paths may be written with "/" or "\\"; the file functions read "\\" as "/", since no file
// of the game has a backslash in its name.
#include <cstddef>
#include <string>

namespace tesk {

// The path up to and including its last "/" or "\\"; "" when it has none or is null.
std::string getDirectory(const char* path);
std::string getDirectory(const std::string& path);

// A copy with every "/" replaced by "\\".
std::string toBackslashes(std::string path);

// True when the status of the file (or folder) can be read.
bool fileExists(const std::string& path);
// True when the file was removed.
bool deleteFile(const std::string& path);

// The system's folder for temporary files, with a trailing "/".
std::string getTempPath();
// The folder of the running executable, without a trailing "/"; "" when it cannot be read.
std::string getModuleDirectory();
// The current folder, or "" when it cannot be read.
std::string getCurrentDirectory();

void zeroMemory(void* block, size_t size);
// Waits 500 ms; returns true (a wait step for loops that poll a lost device).
bool sleepHalfSecond();
void sleepMilliseconds(unsigned milliseconds);

}  // namespace tesk
