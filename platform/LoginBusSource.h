#pragma once
// The session source of a Linux desktop: the login manager's signals on the system bus (its
// session's Lock and Unlock, and PrepareForSleep before and after the machine sleeps), read
// through libsystemd's sd-bus without blocking. Owns its bus connection; main thread only.
#include <deque>
#include <memory>
#include <string>

#include "platform/SessionSource.h"

struct sd_bus;
struct sd_bus_slot;

namespace platform {

class LoginBusSource : public SessionSource {
public:
    // The source on the system bus, or null (one information line in the log) when there is no
    // bus or no login manager to listen to: the game then goes on without these signals.
    static std::unique_ptr<SessionSource> open();
    ~LoginBusSource() override;
    LoginBusSource(const LoginBusSource&) = delete;
    LoginBusSource& operator=(const LoginBusSource&) = delete;

    bool poll(SessionSignal& out) override;
    bool isLocked() const override { return locked_; }

private:
    LoginBusSource() = default;
    // Subscribes to the signals; false with the reason in why.
    bool subscribe(std::string& why);
    // The bus's callbacks, defined with the bus types in the source file.
    struct Handlers;
    friend struct Handlers;

    sd_bus* bus_ = nullptr;
    sd_bus_slot* lockSlot_ = nullptr;
    sd_bus_slot* unlockSlot_ = nullptr;
    sd_bus_slot* sleepSlot_ = nullptr;
    std::deque<SessionSignal> waiting_;
    bool locked_ = false;
};

}  // namespace platform
