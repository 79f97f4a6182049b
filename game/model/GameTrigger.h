#pragma once
// One named trigger: waits for an event under a comparison, fires once, keeps what fired it
// and calls its handler. Owned by its GameTriggers table.
#include <cstdint>
#include <string>

#include "core/Variable.h"

namespace vek {

class ITriggerHandler;

struct GameTrigger {
    std::string name;
    uint32_t hash = 0;
    int32_t event = 0;
    int32_t op = 0;
    int32_t value = 0;
    // Compared with the event's value; for time triggers the world time at creation.
    tesk::Variable argument;
    uint8_t fired = 0;
    tesk::Variable resultA;
    tesk::Variable resultB;
    ITriggerHandler* handler = nullptr;

    // Lets the trigger fire again.
    void rearm() {
        fired = 0;
        resultA.clear();
    }
};

}  // namespace vek
