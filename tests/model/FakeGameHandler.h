#pragma once
// Stands in for the play scene: records every report of the profile manager as a line of
// text ("item 301 5") and answers money approvals from a switch.
#include <string>
#include <vector>

#include "core/Format.h"
#include "model/IGameHandler.h"

namespace vek::test {

class FakeGameHandler : public IGameHandler {
public:
    void onTransportLoadChanged(int type, int uid, int count) override {
        log(tesk::format("load %d %d %d", type, uid, count));
    }
    void onTransportSent(int type) override { log(tesk::format("sent %d", type)); }
    void onTransportReturned(int type) override { log(tesk::format("returned %d", type)); }
    void onTransportArrived(int type) override { log(tesk::format("arrived %d", type)); }
    void onEntityUnlocked(int uid) override { log(tesk::format("unlocked %d", uid)); }
    void addEntity(int uid) override { log(tesk::format("add %d", uid)); }
    void removeEntity(int uid) override { log(tesk::format("remove %d", uid)); }
    void onItemCountChanged(int uid, int count) override { log(tesk::format("item %d %d", uid, count)); }
    void onCollectionPiece(int piece) override { log(tesk::format("piece %d", piece)); }
    void onAchievement(int id) override { log(tesk::format("achievement %d", id)); }
    void onMoneyChanged(int money) override { log(tesk::format("money %d", money)); }
    bool approveMoneyChange(int amount, int reason, int uid) override {
        log(tesk::format("approve %d %d %d", amount, reason, uid));
        return approve;
    }

    void log(const std::string& line) { calls.push_back(line); }
    // The calls since the last take, and forget them.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    bool approve = true;
    std::vector<std::string> calls;
};

}  // namespace vek::test
