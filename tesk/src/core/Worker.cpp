/*
 * Runs a derived object's run() on a detachable thread; start() detaches first because assigning
 * over a joinable std::thread terminates the program.
 */
#include "core/Worker.h"

namespace tesk {

Worker::~Worker() {
    closeThread();
}

void Worker::start() {
    closeThread();
    thread_ = std::thread(&Worker::threadProc, this);
}

void Worker::closeThread() {
    if (thread_.joinable()) {
        thread_.detach();
    }
}

void Worker::threadProc(Worker* worker) {
    worker->run();
}

}  // namespace tesk
