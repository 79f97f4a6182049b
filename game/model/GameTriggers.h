#pragma once
// The trigger table of a scene: named triggers keyed by the hash of their name, offered every
// game event in ascending hash order. Owns its triggers; handlers are not owned.
// Events (fireEvent): 0 time, 1 item count, 2 product on the field, 3 combo or bonus, 4 moles,
// 5 shooting target, 6 bear removed, 7 HUD control, 8 shop and transport moments, 9 load,
// 10 briefing step, 11 level start/finish/leave, 12 money, 13 building bought, 14 product
// lost, 15 transport upgraded, 16 collection piece, 17 building clicked, 18 product collected,
// 19 no grass, 20 production started, 21 animal bought.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/Variable.h"
#include "model/GameTrigger.h"

namespace vek {

class ITriggerHandler;

class GameTriggers {
public:
    static constexpr int kEventCount = 22;
    enum Op {
        kEqual = 0,
        kNotEqual = 1,
        kLess = 2,
        kGreater = 3,
        kLessOrEqual = 4,
        kGreaterOrEqual = 5,
        kAlways = 6
    };

    GameTriggers() = default;
    virtual ~GameTriggers() = default;
    GameTriggers(const GameTriggers&) = delete;
    GameTriggers& operator=(const GameTriggers&) = delete;

    // An existing trigger of that name is only re-armed and returned, unchanged otherwise.
    virtual GameTrigger* addTrigger(const std::string& name, int event, int op, int value,
                                    const tesk::Variable& argument);
    virtual GameTrigger* getTrigger(const std::string& name) const;
    virtual bool setHandler(const std::string& name, ITriggerHandler* handler);
    virtual bool removeTrigger(const std::string& name);
    virtual void clear();
    // Removes every trigger whose name and the prefix agree over the shorter length.
    virtual void removeByPrefix(const std::string& prefix);

    // Offers an event to every unfired trigger; events outside 0..21 fire nothing.
    void fireEvent(int event, int integer, const tesk::Variable& value);
    void callHandler(GameTrigger& trigger);

    // left compared with right by op: integers when left is an integer, texts when it is a
    // text, otherwise only op 6 holds.
    static bool compare(int op, const tesk::Variable& left, const tesk::Variable& right);
    static uint32_t hashName(const std::string& name);

    size_t size() const { return triggers_.size(); }

private:
    bool matches(const GameTrigger& trigger, int event, int integer, const tesk::Variable& value,
                 uint32_t now) const;

    std::map<uint32_t, std::unique_ptr<GameTrigger>> triggers_;
};

}  // namespace vek
