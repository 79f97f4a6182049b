/*
 * Opens the OpenAL device through ALUT, makes sounds from resource bytes and runs the thread that
 * keeps them going. Creation picks a decoder by resource kind or leading bytes and lists the
 * result; the thread then walks that list, lets each sound advance itself and passes the category
 * volume and window fade down to it. The list and the fade are guarded by soundLock_, which the
 * WAV and Ogg sounds share by reference, so none of them may outlive the manager. Teardown order
 * matters: thread, then sounds, then device.
 */
#include "sound/al/OpenALSoundManager.h"

#include <AL/al.h>
#include <AL/alut.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/Log.h"
#include "core/ProcessEnd.h"
#include "core/ScopedLock.h"
#include "resource/ResourceData.h"
#include "sound/EmptySound.h"
#include "sound/al/OggSound.h"
#include "sound/al/WavSound.h"

namespace tesk {

// The sound thread and its stop handshake. Shared with the process-end step, which may run
// after the manager is gone: it then finds the thread joined already.
struct OpenALSoundManager::Thread {
    // Held for the whole join, so a second caller of halt() waits until the thread has ended. It
    // must differ from waitMutex, which the thread itself needs in order to finish.
    std::mutex joinMutex;
    std::thread thread;
    std::mutex waitMutex;
    std::condition_variable wake;
    // Guarded by waitMutex. Once set it stays set, so a Thread runs only once.
    bool stopRequested = false;

    void run(OpenALSoundManager* manager) {
        std::unique_lock<std::mutex> lock(waitMutex);
        while (!stopRequested) {
            // Released during the pass, so that halt() can set the flag without waiting for
            // update().
            lock.unlock();
            manager->update();
            lock.lock();
            // The predicate is tested before sleeping, so a stop requested during update() ends
            // the loop at once although its notify found nobody waiting.
            wake.wait_for(lock, std::chrono::milliseconds(kUpdatePeriodMs), [this] { return stopRequested; });
        }
    }

    // Asks the thread to end and waits until it has; nothing when it is not running.
    void halt() {
        std::lock_guard<std::mutex> join(joinMutex);
        if (!thread.joinable()) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(waitMutex);
            stopRequested = true;
        }
        wake.notify_all();
        // The caller must not hold soundLock_: the thread may be waiting for it in update(), and
        // the join would then never return.
        thread.join();
    }

    bool running() {
        std::lock_guard<std::mutex> join(joinMutex);
        return thread.joinable();
    }
};

OpenALSoundManager::OpenALSoundManager(Device device) {
    Initialization(device);
}

OpenALSoundManager::~OpenALSoundManager() {
    // The thread walks sounds_, so it ends before they are deleted; the sounds release OpenAL
    // objects, so they go before alutExit() destroys the context.
    stopThread();
    deleteSounds();
    shutdown();
}

// initialized_ turns true only at the very end, so each early return leaves a manager that hands
// out empty sounds.
void OpenALSoundManager::Initialization(Device device) {
    type_ = kTypeOpenAL;
    soundVolume_.store(1.0f);
    musicVolume_.store(0.7f);
    if (device == Device::None) {
        Log::warning("OpenALSoundManager::Initialization() Initialization failed\n");
        return;
    }
    if (!alutInit(nullptr, nullptr)) {
        Log::warning("OpenALSoundManager::Initialization() Initialization failed\n");
        const ALenum error = alutGetError();
        if (error != ALUT_ERROR_NO_ERROR) {
            Log::warning("OpenALSoundManager::Initialization() Alut error: %s\n", alutGetErrorString(error));
        }
        return;
    }
    // Set before the error check below, so that shutdown() still calls alutExit() if that check
    // gives up.
    alutStarted_ = true;
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        Log::error("OpenALSoundManager::Initialization() Initialization failed with error #%d\n", error);
        return;
    }
    thread_ = std::make_shared<Thread>();
    thread_->thread = std::thread(&Thread::run, thread_.get(), this);
    // The game ends by ending the process: the thread must not be inside OpenAL then.
    ProcessEnd::addStopStep([thread = thread_] { thread->halt(); });
    initialized_ = true;
}

void OpenALSoundManager::stopThread() {
    if (thread_) {
        thread_->halt();
    }
}

bool OpenALSoundManager::isThreadRunning() const {
    return thread_ && thread_->running();
}

void OpenALSoundManager::shutdown() {
    // The destructor has already stopped the thread when it gets here; halt() then finds nothing
    // to join.
    stopThread();
    initialized_ = false;
    if (alutStarted_) {
        alutExit();
        alutStarted_ = false;
    }
}

Sound* OpenALSoundManager::CreateSound2D(ResourceData& record) {
    const char* bytes = record.data();
    // Null bytes count as size 0, which keeps createSound() from reading the two leading bytes.
    const size_t size = bytes != nullptr ? static_cast<size_t>(record.getSize()) : 0;
    return createSound(record.getName(), record.getKind(), reinterpret_cast<const uint8_t*>(bytes), size,
                       false);
}

Sound* OpenALSoundManager::CreateSound3D(ResourceData& record) {
    if (!record.isOpen()) {
        Log::error("OpenALSoundManager: Can't load sound from '%s'. Can't open resource.\n",
                   record.getName());
        ScopedLock lock(soundLock_);
        Sound* sound = new EmptySound();
        sounds_.push_back(sound);
        return sound;
    }
    const char* bytes = record.data();
    const size_t size = bytes != nullptr ? static_cast<size_t>(record.getSize()) : 0;
    return createSound(record.getName(), record.getKind(), reinterpret_cast<const uint8_t*>(bytes), size,
                       true);
}

// Returns null, with nothing listed, only when neither kind nor leading bytes are known. A sound
// that fails to load is replaced by an empty one, so the caller still gets an object.
Sound* OpenALSoundManager::createSound(const std::string& name, ResourceKind kind, const uint8_t* data,
                                       size_t size, bool is3D) {
    ScopedLock lock(soundLock_);
    Sound* sound = nullptr;
    if (!initialized_) {
        if (!warnedUninitialized_) {
            Log::warning(
                "OpenALSoundManager::CreateSound2D() Can't load sound from '%s'. OPENAL sound system not "
                "initialized.\n",
                name);
            warnedUninitialized_ = true;
        }
        sound = new EmptySound();
    } else {
        const bool riff = size >= 2 && data[0] == 'R' && data[1] == 'I';
        const bool ogg = size >= 2 && data[0] == 'O' && data[1] == 'g';
        // Either test is enough, and WAV is tried first: a record of kind Wav goes to WavSound
        // even if its bytes start with "Og".
        if (kind == ResourceKind::Wav || riff) {
            auto* wav = new WavSound(name, data, size, soundLock_);
            sound = wav;
            if (!wav->isLoaded()) {
                delete wav;
                sound = new EmptySound();
            }
        } else if (kind == ResourceKind::Ogg || ogg) {
            auto* music = new OggSound(name, data, size, soundLock_);
            sound = music;
            if (!music->isLoaded()) {
                delete music;
                sound = new EmptySound();
            }
        } else {
            return nullptr;
        }
    }
    sound->set3D(is3D);
    // Empty sounds are listed too, so that giving them back frees them.
    sounds_.push_back(sound);
    return sound;
}

// The caller holds soundLock_. A full fade takes 540 steps: with 10 listed sounds that is 54
// passes of update(), roughly 0.27 s at 5 ms each. Full screen jumps straight to the end value.
float OpenALSoundManager::stepActivityFade() {
    const bool active = windowActive_.load();
    if (fullScreen_.load()) {
        activityFade_ = active ? 1.0f : 0.0f;
    } else {
        activityFade_ += active ? kActivityFadeStep : -kActivityFadeStep;
        // Float steps do not add up exactly: within half a step of an end is that end.
        if (activityFade_ < kActivityFadeStep * 0.5f) {
            activityFade_ = 0.0f;
        } else if (activityFade_ > 1.0f - kActivityFadeStep * 0.5f) {
            activityFade_ = 1.0f;
        }
    }
    return activityFade_;
}

float OpenALSoundManager::getActivityFade() const {
    ScopedLock lock(soundLock_);
    return activityFade_;
}

void OpenALSoundManager::update() {
    // The sounds' own methods take this same lock again below, so it has to be re-entrant.
    ScopedLock lock(soundLock_);
    for (Sound* sound : sounds_) {
        sound->update();
        // One fade step per listed sound: the more sounds, the faster the game falls silent.
        const float fade = stepActivityFade();
        switch (sound->getCategory()) {
            case kCategoryEffect:
                sound->setCategoryVolume(soundVolume_.load() * fade);
                break;
            case kCategoryMusic:
                sound->setCategoryVolume(musicVolume_.load() * fade);
                break;
            default:
                continue;
        }
        // Looks idle, but on a sourced sound setVolume() recomputes the gain, which is what sends
        // the new category volume and fade to OpenAL. It follows sound->update() so that a WAV
        // fade advanced in this pass is heard in the same pass.
        sound->setVolume(sound->getVolume());
    }
}

}  // namespace tesk
