/*
 * Applies priority and processor changes to the calling thread through the system's nice value and
 * affinity calls. The requested priority is remembered per thread, while the note that a refusal
 * was logged is shared by the whole process.
 */
#include "platform/ThreadControl.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/Log.h"

namespace platform {
namespace {

thread_local int currentPriority = ThreadControl::kPriorityNormal;
// Atomic because several threads may be refused at once; exchange lets just one of them log.
std::atomic<bool> refusalLogged{false};

}  // namespace

int ThreadControl::priority() {
    return currentPriority;
}

bool ThreadControl::setPriority(int priority) {
    // 15 and above give -20, 1 to 14 give -5, and 0 or below gives 0.
    const int nice = priority >= kPriorityTimeCritical ? kNiceTimeCritical
                     : priority > kPriorityNormal      ? kNiceHighest
                                                       : 0;
    // On this system a thread id names one thread to setpriority, not the whole process.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) != 0 && !refusalLogged.exchange(true)) {
        tesk::Log::info("ThreadControl::setPriority() Priority %i refused by the system (%s); running unchanged\n",
                        priority, std::strerror(errno));
    }
    // Stored even after a refusal, so priority() reports what was asked for, not what the system
    // granted.
    currentPriority = priority;
    return true;
}

uint64_t ThreadControl::setAffinity(uint64_t mask) {
    cpu_set_t previous;
    CPU_ZERO(&previous);
    // The old set has to be read before the change, since it is the return value.
    if (mask == 0 || pthread_getaffinity_np(pthread_self(), sizeof(previous), &previous) != 0) {
        return 0;
    }
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    for (int cpu = 0; cpu < 64; ++cpu) {
        if ((mask >> cpu) & 1) {
            CPU_SET(cpu, &wanted);
        }
    }
    if (pthread_setaffinity_np(pthread_self(), sizeof(wanted), &wanted) != 0) {
        return 0;
    }
    // Only processors 0 to 63 fit into the returned mask.
    uint64_t old = 0;
    for (int cpu = 0; cpu < 64; ++cpu) {
        if (CPU_ISSET(cpu, &previous)) {
            old |= uint64_t{1} << cpu;
        }
    }
    return old;
}

}  // namespace platform
