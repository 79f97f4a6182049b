#pragma once
// What the profile manager tells the running level about the player's accounts, and the one
// question it asks (may money change?). The play scene implements it and registers itself
// with ProfileManager::setHandler for its lifetime; the profile manager does not own it.
#include <cstdint>

namespace vek {

class IGameHandler {
public:
    virtual ~IGameHandler() = default;

    virtual void onTransportLoadChanged(int type, int uid, int count) = 0;
    virtual void onTransportSent(int type) = 0;
    // After the load was paid or delivered and the goals were checked.
    virtual void onTransportReturned(int type) = 0;
    // Before the load is paid or delivered.
    virtual void onTransportArrived(int type) = 0;
    virtual void onEntityUnlocked(int uid) = 0;
    // One call per delivered piece.
    virtual void addEntity(int uid) = 0;
    // One call per animal sold by truck.
    virtual void removeEntity(int uid) = 0;
    virtual void onItemCountChanged(int uid, int count) = 0;
    virtual void onCollectionPiece(int piece) = 0;
    virtual void onAchievement(int id) = 0;
    virtual void onMoneyChanged(int money) = 0;
    // Asked before every money change; reason as in MoneyReason.
    virtual bool approveMoneyChange(int amount, int reason, int uid) = 0;
};

}  // namespace vek
