// Start of the sound fuzz programs: a quiet process whose sound manager plays through OpenAL
// Soft's silent null driver. The manager lives as long as the program.
#pragma once

#include <cstdlib>

#include "QuietProcess.h"
#include "sound/al/OpenALSoundManager.h"

inline tesk::OpenALSoundManager* startNullSoundManager(const char* name) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    quietProcess(name);
    return new tesk::OpenALSoundManager();
}
