#include "platform/TerminationWatch.h"

#include <semaphore.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/Log.h"

namespace platform {

namespace {

// What a signal handler may touch: lock-free flags, a semaphore and the handlers it chains to.
// The activity note is for the main thread and the watchdog only, under its own lock.
struct WatchState {
    std::atomic<bool> installed{false};
    std::atomic<bool> requested{false};
    sem_t wake;
    struct sigaction previous[2];
    std::mutex activityLock;
    std::string activity;
};

WatchState& state() {
    static WatchState* watch = new WatchState();
    return *watch;
}

constexpr int kSignals[2] = {SIGINT, SIGTERM};

void onTermination(int number, siginfo_t* info, void* context) {
    WatchState& watch = state();
    const int slot = number == SIGINT ? 0 : 1;
    if (!watch.requested.exchange(true)) {
        sem_post(&watch.wake);
    }
    const struct sigaction& before = watch.previous[slot];
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
        before.sa_sigaction(number, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN && before.sa_handler != nullptr) {
        before.sa_handler(number);
    }
    // With nobody else to hear it, the request ends the process through the watchdog.
}

void watchdog(std::function<void()> endProcess, uint32_t graceMs) {
    WatchState& watch = state();
    while (sem_wait(&watch.wake) != 0) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(graceMs));
    std::string activity;
    {
        std::lock_guard<std::mutex> lock(watch.activityLock);
        activity = watch.activity;
    }
    if (activity.empty()) {
        tesk::Log::warning(
            "TerminationWatch::watchdog() The game did not end within %u ms of the termination request; "
            "ending it now\n",
            graceMs);
    } else {
        tesk::Log::error(
            "TerminationWatch::watchdog() The game did not end within %u ms of the termination request: "
            "%s had not returned; ending it now\n",
            graceMs, activity);
    }
    endProcess();
}

}  // namespace

void TerminationWatch::install(std::function<void()> endProcess, uint32_t graceMs) {
    WatchState& watch = state();
    if (watch.installed.exchange(true)) {
        return;
    }
    sem_init(&watch.wake, 0, 0);
    std::thread(watchdog, std::move(endProcess), graceMs).detach();
    for (int slot = 0; slot < 2; ++slot) {
        // A game started with Ctrl+C ignored (a script's background job) keeps ignoring it, as
        // command-line programs do; a kill still ends it.
        struct sigaction current {};
        if (kSignals[slot] == SIGINT && sigaction(SIGINT, nullptr, &current) == 0 &&
            (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) {
            watch.previous[slot] = current;
            continue;
        }
        struct sigaction action {};
        action.sa_sigaction = onTermination;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[slot], &action, &watch.previous[slot]);
    }
}

TerminationWatch::Activity::Activity(std::string what) {
    WatchState& watch = state();
    std::lock_guard<std::mutex> lock(watch.activityLock);
    previous_ = std::move(watch.activity);
    watch.activity = std::move(what);
}

TerminationWatch::Activity::~Activity() {
    WatchState& watch = state();
    std::lock_guard<std::mutex> lock(watch.activityLock);
    watch.activity = std::move(previous_);
}

}  // namespace platform
