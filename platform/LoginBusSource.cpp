/*
 * Turns the login manager's D-Bus signals into SessionSignal values that the caller takes one at a
 * time. open() builds a source and lets subscribe() connect, find this process's session object,
 * read the present lock state and register three signal matches. From then on poll() drives the
 * bus: sd_bus_process() runs the callbacks in Handlers, which update locked_ and append to
 * waiting_, and poll() hands out the front of that queue. No thread runs here, so the state behind
 * isLocked() moves on only while poll() is being called.
 */
#include "platform/LoginBusSource.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstring>

#include "core/Log.h"

namespace platform {

namespace {

constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";
// The start waits at most this long for the login manager's answers.
constexpr uint64_t kCallTimeoutUs = 1000000;

// Prefers the text that came with the bus error. Without one, result is a negative errno value, as
// sd-bus returns it, so it is negated for strerror.
std::string errorText(int result, const sd_bus_error& error) {
    if (error.message != nullptr) {
        return error.message;
    }
    return std::strerror(-result);
}

}  // namespace

struct LoginBusSource::Handlers {
    static int onSessionSignal(sd_bus_message* message, void* self, sd_bus_error*) {
        auto* source = static_cast<LoginBusSource*>(self);
        // Both session matches share this callback and subscribe to Lock and Unlock alone, so a
        // member that is not "Lock" means Unlock.
        const bool lock = std::strcmp(sd_bus_message_get_member(message), "Lock") == 0;
        source->locked_ = lock;
        source->waiting_.push_back(lock ? SessionSignal::Lock : SessionSignal::Unlock);
        return 0;
    }
    static int onPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*) {
        auto* source = static_cast<LoginBusSource*>(self);
        // sd-bus stores a D-Bus boolean ("b") in an int; a C++ bool here would be written past its
        // end.
        int sleeping = 0;
        if (sd_bus_message_read(message, "b", &sleeping) >= 0) {
            source->waiting_.push_back(sleeping != 0 ? SessionSignal::Sleep : SessionSignal::Wake);
        }
        return 0;
    }
};

std::unique_ptr<SessionSource> LoginBusSource::open() {
    // The constructor is private, so make_unique cannot reach it. If subscribe() fails halfway,
    // this owner's destructor releases whatever was already opened.
    std::unique_ptr<LoginBusSource> source(new LoginBusSource());
    std::string why;
    if (!source->subscribe(why)) {
        tesk::Log::info("LoginBusSource::open() Session lock and sleep are not watched: %s\n", why);
        return nullptr;
    }
    return source;
}

LoginBusSource::~LoginBusSource() {
    // The callbacks hold a raw pointer to this object, so the matches go before the connection
    // closes. Slots that were never filled are null, which sd-bus accepts.
    sd_bus_slot_unref(lockSlot_);
    sd_bus_slot_unref(unlockSlot_);
    sd_bus_slot_unref(sleepSlot_);
    sd_bus_flush_close_unref(bus_);
}

bool LoginBusSource::subscribe(std::string& why) {
    int result = sd_bus_open_system(&bus_);
    if (result < 0) {
        why = std::string("no system bus (") + std::strerror(-result) + ")";
        return false;
    }
    sd_bus_set_method_call_timeout(bus_, kCallTimeoutUs);
    // The signals of this process's own session come on that session's object.
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    result = sd_bus_call_method(bus_, kLogin, kManagerPath, kManager, "GetSessionByPID", &error, &reply, "u",
                                uint32_t(getpid()));
    std::string sessionPath;
    if (result >= 0) {
        const char* path = nullptr;
        // path points into the reply's own memory, so it is copied to sessionPath before the reply
        // is released below.
        if (sd_bus_message_read(reply, "o", &path) >= 0 && path != nullptr) {
            sessionPath = path;
        }
    } else {
        why = "no login session (" + errorText(result, error) + ")";
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    if (sessionPath.empty()) {
        if (why.empty()) {
            why = "no login session";
        }
        return false;
    }
    // The signals report changes only, so a session that is already locked is learned from this
    // property. If it cannot be read, locked_ stays false and the subscription still goes on.
    int locked = 0;
    if (sd_bus_get_property_trivial(bus_, kLogin, sessionPath.c_str(), kSession, "LockedHint", &error, 'b',
                                    &locked) >= 0) {
        locked_ = locked != 0;
    }
    sd_bus_error_free(&error);
    result = sd_bus_match_signal(bus_, &lockSlot_, kLogin, sessionPath.c_str(), kSession, "Lock",
                                 &Handlers::onSessionSignal, this);
    if (result >= 0) {
        result = sd_bus_match_signal(bus_, &unlockSlot_, kLogin, sessionPath.c_str(), kSession, "Unlock",
                                     &Handlers::onSessionSignal, this);
    }
    if (result >= 0) {
        result = sd_bus_match_signal(bus_, &sleepSlot_, kLogin, kManagerPath, kManager, "PrepareForSleep",
                                     &Handlers::onPrepareForSleep, this);
    }
    if (result < 0) {
        why = std::string("the login manager's signals cannot be watched (") + std::strerror(-result) + ")";
        return false;
    }
    return true;
}

bool LoginBusSource::poll(SessionSignal& out) {
    // Each call handles at most one bus message; a few per frame keeps the frame short.
    for (int handled = 0; waiting_.empty() && handled < 8; ++handled) {
        // Zero means that nothing is left to do and a negative value that the bus failed; both end
        // the loop. A message that queues no signal still uses up one of the eight turns.
        if (sd_bus_process(bus_, nullptr) <= 0) {
            break;
        }
    }
    if (waiting_.empty()) {
        return false;
    }
    out = waiting_.front();
    waiting_.pop_front();
    return true;
}

}  // namespace platform
