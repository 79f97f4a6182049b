#pragma once
// The engine's minimal thread object: a derived class implements run() and calls start();
// run() then executes on a new thread. The base has no stop request and no lock: the derived
// class decides when run() returns and guards what it shares (see ScopedLock).
#include <thread>

namespace tesk {

class Worker {
public:
    Worker() = default;
    virtual ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Lets go of any earlier thread, then runs run() on a new one.
    void start();
    // Lets go of the held thread, if any; nothing waits for it.
    void closeThread();

protected:
    virtual void run() = 0;

private:
    static void threadProc(Worker* worker);

    std::thread thread_;
};

}  // namespace tesk
