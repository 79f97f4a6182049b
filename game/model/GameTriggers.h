#pragma once
// The trigger table of a scene: named triggers keyed by the hash of their name, offered every
// game event (GameTriggers::Event) in ascending hash order. Owns its triggers; handlers are
// not owned.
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
    // The game's events. Level scripts name them by number: the values never change.
    enum Event {
        kEventTime = 0,
        kEventItemCount = 1,
        kEventFieldProduct = 2,
        kEventComboOrBonus = 3,
        kEventMoles = 4,
        kEventShootingTarget = 5,
        kEventBearRemoved = 6,
        kEventHudControl = 7,
        kEventShopAndTransport = 8,
        kEventLoad = 9,
        kEventBriefingStep = 10,
        kEventLevel = 11,  // start, finish or leave
        kEventMoney = 12,
        kEventBuildingBought = 13,
        kEventProductLost = 14,
        kEventTransportUpgraded = 15,
        kEventCollectionPiece = 16,
        kEventBuildingClicked = 17,
        kEventProductCollected = 18,
        kEventNoGrass = 19,
        kEventProductionStarted = 20,
        kEventAnimalBought = 21,
    };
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

    // Offers an event to every unfired trigger; events outside the list fire nothing.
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
