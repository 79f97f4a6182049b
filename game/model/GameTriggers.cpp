/*
 * Keeps a table of named one-shot conditions and tests them against game events. addTrigger()
 * stores a condition under the hash of its name; fireEvent() reads the world clock once, walks the
 * table in key order and asks matches() about the unfired triggers of that event. A match is
 * marked fired, gets its results filled in and goes to its handler. How an event's integer and
 * value are compared and stored depends on its group, so groupOf() steers both matches() and the
 * result switch in fireEvent().
 */
#include "model/GameTriggers.h"

#include "core/MurmurHash3.h"
#include "core/Timer.h"
#include "model/ITriggerHandler.h"

namespace vek {
namespace {

using tesk::Variable;
using tesk::VariableType;

// Value and ValueSwapped both compare the event's integer with the trigger's value and differ only
// in the order of the two results. Argument needs an equal integer and then compares the event's
// value with the trigger's argument.
enum class Group { Time, Value, ValueSwapped, Argument };

Group groupOf(int event) {
    switch (event) {
        case GameTriggers::kEventTime:
            return Group::Time;
        case GameTriggers::kEventComboOrBonus:
        case GameTriggers::kEventCollectionPiece:
        case GameTriggers::kEventProductionStarted:
            return Group::ValueSwapped;
        case GameTriggers::kEventItemCount:
        case GameTriggers::kEventFieldProduct:
        case GameTriggers::kEventMoles:
        case GameTriggers::kEventHudControl:
        case GameTriggers::kEventShopAndTransport:
        case GameTriggers::kEventLoad:
        case GameTriggers::kEventLevel:
        case GameTriggers::kEventBuildingClicked:
        case GameTriggers::kEventAnimalBought:
            return Group::Argument;
        default:
            return Group::Value;
    }
}

template <typename T>
bool compareOrdered(int op, const T& left, const T& right) {
    switch (op) {
        case GameTriggers::kEqual:
            return left == right;
        case GameTriggers::kNotEqual:
            return left != right;
        case GameTriggers::kLess:
            return left < right;
        case GameTriggers::kGreater:
            return left > right;
        case GameTriggers::kLessOrEqual:
            return left <= right;
        case GameTriggers::kGreaterOrEqual:
            return left >= right;
        case GameTriggers::kAlways:
            return true;
        default:
            return false;
    }
}

uint32_t worldTime() {
    return tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).total;
}

}  // namespace

uint32_t GameTriggers::hashName(const std::string& name) {
    return tesk::MurmurHash3_x86_32(std::string_view(name), 0);
}

bool GameTriggers::compare(int op, const Variable& left, const Variable& right) {
    if (op == kAlways) {
        return true;
    }
    if (left.getType() == VariableType::Int) {
        return compareOrdered(op, left.getInt(), right.getInt());
    }
    if (left.getType() == VariableType::String) {
        // Texts: "at least" is the strict test, as for "after".
        return compareOrdered(op == kGreaterOrEqual ? kGreater : op, left.getString(), right.getString());
    }
    return false;
}

GameTrigger* GameTriggers::addTrigger(const std::string& name, int event, int op, int value,
                                      const Variable& argument) {
    const uint32_t hash = hashName(name);
    if (const auto it = triggers_.find(hash); it != triggers_.end()) {
        // Only the fired mark is reset: the old results, handler and comparison stay, and a time
        // trigger goes on counting from its first creation.
        it->second->fired = 0;
        return it->second.get();
    }
    auto trigger = std::make_unique<GameTrigger>();
    trigger->name = name;
    trigger->hash = hash;
    trigger->event = event;
    trigger->op = op;
    trigger->value = value;
    trigger->argument = event == kEventTime ? Variable(worldTime()) : argument;
    GameTrigger* added = trigger.get();
    triggers_[hash] = std::move(trigger);
    return added;
}

GameTrigger* GameTriggers::getTrigger(const std::string& name) const {
    const auto it = triggers_.find(hashName(name));
    return it == triggers_.end() ? nullptr : it->second.get();
}

bool GameTriggers::setHandler(const std::string& name, ITriggerHandler* handler) {
    GameTrigger* trigger = getTrigger(name);
    if (!trigger) {
        return false;
    }
    trigger->handler = handler;
    return true;
}

bool GameTriggers::removeTrigger(const std::string& name) {
    return triggers_.erase(hashName(name)) != 0;
}

void GameTriggers::clear() {
    triggers_.clear();
}

void GameTriggers::removeByPrefix(const std::string& prefix) {
    std::erase_if(triggers_, [&prefix](const auto& entry) {
        const std::string& name = entry.second->name;
        // Prefix "goal_" removes "goal_1" but also the shorter name "go"; an empty prefix compares
        // zero characters and so removes every trigger.
        const size_t length = std::min(name.size(), prefix.size());
        return name.compare(0, length, prefix, 0, length) == 0;
    });
}

bool GameTriggers::matches(const GameTrigger& trigger, int event, int integer, const Variable& value,
                           uint32_t now) const {
    switch (groupOf(event)) {
        case Group::Time: {
            // The unsigned difference survives a wrap of the clock: start 4294967290 and now 10
            // give 16. Widening to int64_t then lets it be compared with the signed value without
            // converting that to unsigned.
            const int64_t elapsed = static_cast<uint32_t>(now - trigger.argument.getUInt());
            if (trigger.op == kLessOrEqual) {
                return elapsed <= trigger.value;
            }
            if (trigger.op == kGreaterOrEqual) {
                return elapsed >= trigger.value;
            }
            // Other ops, even kAlways, never fire a time trigger.
            return false;
        }
        case Group::Value:
        case Group::ValueSwapped:
            return compare(trigger.op, Variable(static_cast<int32_t>(integer)),
                           Variable(static_cast<int32_t>(trigger.value)));
        case Group::Argument:
            // With value 301, argument 5 and op kGreater, integer 301 with value 6 matches;
            // integer 302 fails whatever its value.
            return integer == trigger.value && compare(trigger.op, value, trigger.argument);
    }
    return false;
}

void GameTriggers::fireEvent(int event, int integer, const Variable& value) {
    if (event < 0 || event >= kEventCount) {
        return;
    }
    const uint32_t now = worldTime();
    // Walked by key, so handlers may add, re-arm or remove other triggers on the way.
    for (auto it = triggers_.begin(); it != triggers_.end();) {
        const uint32_t key = it->first;
        GameTrigger& trigger = *it->second;
        if (trigger.event == event && !trigger.fired && matches(trigger, event, integer, value, now)) {
            // Marked before the handler runs, so a nested fireEvent() cannot fire it twice and a
            // rearm() inside the handler is not overwritten.
            trigger.fired = 1;
            switch (groupOf(event)) {
                case Group::Time:
                    trigger.resultA = Variable(now);
                    break;
                case Group::Value:
                    trigger.resultA = Variable(static_cast<int32_t>(integer));
                    trigger.resultB = value;
                    break;
                case Group::ValueSwapped:
                    trigger.resultA = value;
                    trigger.resultB = Variable(static_cast<int32_t>(integer));
                    break;
                case Group::Argument:
                    trigger.resultA = value;
                    break;
            }
            callHandler(trigger);
        }
        // The iterator may be dead after a handler's removals, so the search restarts from the
        // saved key. A trigger added by the handler meets this same event only if its hash is
        // greater than key.
        it = triggers_.upper_bound(key);
    }
}

void GameTriggers::callHandler(GameTrigger& trigger) {
    // Without a handler the trigger still counts as fired and keeps its results, which
    // getTrigger() can reach.
    if (trigger.handler) {
        trigger.handler->onTrigger(trigger);
    }
}

}  // namespace vek
