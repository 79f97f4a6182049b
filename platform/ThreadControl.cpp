#include "platform/ThreadControl.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>

#include "core/Log.h"

namespace platform {
namespace {

thread_local int currentPriority = ThreadControl::kPriorityNormal;
std::atomic<bool> refusalLogged{false};

}  // namespace

int ThreadControl::priority() { return currentPriority; }

bool ThreadControl::setPriority(int priority) {
    sched_param param{};
    int policy = SCHED_OTHER;
    if (priority >= kPriorityTimeCritical) {
        policy = SCHED_FIFO;
        param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    } else if (priority > kPriorityNormal) {
        policy = SCHED_RR;
        param.sched_priority = sched_get_priority_min(SCHED_RR);
    }
    const int result = pthread_setschedparam(pthread_self(), policy, &param);
    if (result != 0 && !refusalLogged.exchange(true)) {
        tesk::Log::warning("ThreadControl::setPriority() Priority %i refused by the system (%i); running unchanged\n",
                           priority, result);
    }
    currentPriority = priority;
    return true;
}

uint64_t ThreadControl::setAffinity(uint64_t mask) {
    cpu_set_t previous;
    CPU_ZERO(&previous);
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
    uint64_t old = 0;
    for (int cpu = 0; cpu < 64; ++cpu) {
        if (CPU_ISSET(cpu, &previous)) {
            old |= uint64_t{1} << cpu;
        }
    }
    return old;
}

}  // namespace platform
