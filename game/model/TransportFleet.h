#pragma once
// The farm's two transports (type 1 truck, 2 plane): level, trips, the time a trip started and
// the load, line by line, with the capacities and trip times of each level. What a load is
// worth and what arriving does are the profile manager's; other types read as empty.
#include <cstdint>
#include <vector>

#include "model/TransportLoadLine.h"

namespace vek {

class TransportFleet {
public:
    static constexpr int kTruck = 1;
    static constexpr int kPlane = 2;
    static constexpr int kTypes = 3;

    static bool isValid(int type) { return type == kTruck || type == kPlane; }

    void reset();

    int level(int type) const { return isValid(type) ? transports_[type].level : 0; }
    void setLevel(int type, int level);
    // Sets the level of any type 0..2 (the level scripts may name type 0). Precondition: 0..2.
    void setLevelOfType(int type, int level) { transports_[type].level = static_cast<uint8_t>(level); }
    int tripCount(int type) const { return isValid(type) ? transports_[type].trips : 0; }
    // 0 while the transport is at home.
    uint32_t startTime(int type) const { return isValid(type) ? transports_[type].startTime : 0; }
    bool isReady(int type) const;

    // 0 below level 1 or above level 4.
    int capacity(int type) const;
    int slotCount(int type) const;
    // The trip time of the level, before any collection's bonus.
    float levelTripTime(int type) const;

    const std::vector<TransportLoadLine>& load(int type) const {
        return transports_[isValid(type) ? type : 0].load;
    }
    int loadSize(int type) const;
    int loadCount(int type, int uid) const;
    // Adds one piece of `uid` taking `size` units: its new count on the line, 0 when it does not
    // fit (capacity or free lines).
    int addPiece(int type, int uid, int size);
    // Takes one piece of `uid` off its line (the line goes at count 0): the line's new count, -1
    // when no line holds it.
    int removePiece(int type, int uid, int size);
    bool removeLineAt(int position, int type);
    void clearLoad(int type);
    void removeLines(int type, int uid);

    // Sends a valid transport off at `now` (a start at 0 counts as 1: 0 means at home).
    void start(int type, uint32_t now);
    // Marks a valid transport at home.
    void arrive(int type) { transports_[type].startTime = 0; }
    // Hands over the load of a valid transport, which is left empty.
    std::vector<TransportLoadLine> takeLoad(int type);

private:
    struct Transport {
        uint32_t startTime = 0;
        std::vector<TransportLoadLine> load;
        uint8_t level = 0;
        uint8_t trips = 0;
    };

    bool hasLevel(int type) const {
        return isValid(type) && transports_[type].level >= 1 && transports_[type].level <= 4;
    }

    Transport transports_[kTypes];
};

}  // namespace vek
